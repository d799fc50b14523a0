/*
 * Allocates 32-bit pixel surfaces and blends text into whichever one is current. Creation hands
 * ownership to the caller, while the current port is only a borrowed pointer shared by the
 * functions here without a lock. Text drawing takes its font, colour, bounds and pixels from that
 * port, so a port has to be set first, and it leaves the pen where the next run can start.
 */
#include "core/offscreen.h"

#include <new>

#include "platform/fonts/font_system.h"

namespace {

GWorldPtr g_currentPort = nullptr;

} // namespace

bool CreateOffscreen(GWorldPtr* world, uint16_t width, uint16_t height, uint16_t depth)
{
    if (world == nullptr)
        return false;
    *world = nullptr;
    // The rectangle is signed 16 bit; a larger size cannot be described.
    if (depth != 32 || width == 0 || height == 0 || width > 0x7FFF || height > 0x7FFF)
        return false;
    auto* w = new (std::nothrow) GWorld;
    if (w == nullptr)
        return false;
    w->top = 0;
    w->left = 0;
    w->bottom = int16_t(height);
    w->right = int16_t(width);
    w->depth = 32;
    w->rowBytes = uint32_t(width) * 4;
    w->foreground = RgbColor{0, 0, 0};
    w->background = RgbColor{65535, 65535, 65535};
    try {
        // Filling every byte with 0xFF gives opaque alpha and white at once, matching the
        // background of 65535 per channel.
        w->pixels.assign(size_t(w->rowBytes) * height, 0xFF);
    } catch (const std::bad_alloc&) {
        delete w;
        return false;
    }
    *world = w;
    return true;
}

bool DisposeOffscreen(GWorldPtr* world)
{
    if (world != nullptr) {
        // Compared before the delete, so that later drawing cannot reach freed pixels through the
        // current port.
        if (*world == g_currentPort)
            g_currentPort = nullptr;
        delete *world;
        *world = nullptr;
    }
    return true;
}

GWorldPtr SetCurrentPort(GWorldPtr world)
{
    GWorldPtr previous = g_currentPort;
    g_currentPort = world;
    return previous;
}

GWorldPtr GetCurrentPort() { return g_currentPort; }

void DrawTextAt(int16_t x, int16_t y, const wchar_t* text, int32_t length)
{
    GWorld* port = g_currentPort;
    if (port == nullptr)
        return;
    // The pen moves before the text is checked, so a null or empty text still positions it.
    port->penX = x;
    port->penY = y;
    if (text == nullptr || length <= 0)
        return;
    const int16_t family = port->textFont != 0 ? port->textFont : platform_fonts::SystemFamily();
    const uint32_t size = port->textSize > 0 ? uint32_t(port->textSize) : 12;
    const int32_t width = port->Width(), height = port->Height();
    // Without a usable pixel map the loop still runs, only to advance the pen. The sizes are
    // compared in 64 bits so the product cannot wrap.
    const bool drawable = port->HasPixMap() && width > 0 && height > 0
        && uint64_t(port->rowBytes) >= uint64_t(width) * 4
        && port->pixels.size() >= uint64_t(port->rowBytes) * uint64_t(height);
    const uint8_t colour[3] = {
        uint8_t(port->foreground.red >> 8), uint8_t(port->foreground.green >> 8), uint8_t(port->foreground.blue >> 8)};
    int32_t pen = x;
    for (int32_t i = 0; i < length && text[i] != 0; ++i) {
        platform_fonts::GlyphBitmap glyph;
        if (!platform_fonts::RenderGlyph(family, port->textFace, size, char32_t(text[i]), &glyph))
            continue;
        if (drawable) {
            // Pen coordinates are local to the port; its bounds give the origin.
            const int32_t originX = pen + glyph.left - port->left;
            // Rows count downwards while glyph.top counts up from the baseline: y 20, glyph.top 9
            // and port top 0 start at row 11.
            const int32_t originY = int32_t(y) - glyph.top - port->top;
            for (int32_t gy = 0; gy < glyph.height; ++gy) {
                const int32_t py = originY + gy;
                if (py < 0 || py >= height)
                    continue;
                for (int32_t gx = 0; gx < glyph.width; ++gx) {
                    const int32_t px = originX + gx;
                    if (px < 0 || px >= width)
                        continue;
                    const uint32_t a = glyph.coverage[size_t(gy) * size_t(glyph.width) + size_t(gx)];
                    if (a == 0)
                        continue;
                    uint8_t* p = port->pixels.data() + size_t(py) * port->rowBytes + size_t(px) * 4;
                    // Alpha at p[0] is left alone. Adding 127 rounds to nearest: black at coverage
                    // 128 over 255 gives (0 + 32385 + 127) / 255 = 127.
                    for (int c = 0; c < 3; ++c)
                        p[1 + c] = uint8_t((colour[c] * a + p[1 + c] * (255 - a) + 127) / 255);
                }
            }
        }
        pen += glyph.advance;
    }
    // The pen is summed in 32 bits and clamped here, since a long text could exceed the 16-bit
    // field.
    port->penX = int16_t(pen < INT16_MIN ? INT16_MIN : pen > INT16_MAX ? INT16_MAX : pen);
}
