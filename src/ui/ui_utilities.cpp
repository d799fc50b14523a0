/*
 * Sets the theme cursors, reports the main screen's size and turns part of an offscreen world into
 * a picture for a user pane. The cursor calls succeed only when the toolbox returns noErr.
 * CopyPortBitsToWindow copies the pixels, so later drawing in the world shows only after another
 * call.
 */
#include "ui/ui_utilities.h"

#include <algorithm>
#include <memory>

#include "core/offscreen.h"
#include "platform/toolbox/toolbox.h"

bool SetArrowCursor() { return toolbox::SetThemeCursor(toolbox::ThemeCursor::Arrow) == toolbox::noErr; }

bool SetWatchCursor() { return toolbox::SetThemeCursor(toolbox::ThemeCursor::Watch) == toolbox::noErr; }

bool GetMainScreenSize(int32_t& width, int32_t& height)
{
    toolbox::GetMainScreenSize(&width, &height);
    return true;
}

bool GetUseFontPanel() { return false; }

// No panel exists to honour the wish, so there is nothing to keep.
void SetUseFontPanel(bool) { }

bool CopyPortBitsToWindow(const GWorld& source, const toolbox::Rect& source_rect, toolbox::ControlRef pane)
{
    // The loop below reads source.pixels without checks, so a world whose rows or buffer are too
    // short for its size is refused here. The products are taken in 64 bits to keep them from
    // wrapping.
    const int32_t width = source.Width(), height = source.Height();
    if (!pane || !source.HasPixMap() || width <= 0 || height <= 0 || uint64_t(source.rowBytes) < uint64_t(width) * 4
        || source.pixels.size() < uint64_t(source.rowBytes) * uint64_t(height))
        return false;
    // The rectangle in pixel rows and columns of the world, kept inside it.
    const int32_t left = std::clamp(int32_t(source_rect.left) - source.left, 0, width);
    const int32_t top = std::clamp(int32_t(source_rect.top) - source.top, 0, height);
    // The lower bound is left, not 0, so a reversed rectangle comes out empty instead of negative.
    // With the world's left at 10 and a width of 100, a rectangle from 0 to 50 gives columns 0 to
    // 40.
    const int32_t right = std::clamp(int32_t(source_rect.right) - source.left, left, width);
    const int32_t bottom = std::clamp(int32_t(source_rect.bottom) - source.top, top, height);
    if (right == left || bottom == top)
        return false;
    auto picture = std::make_shared<toolbox::Picture>();
    picture->width = right - left;
    picture->height = bottom - top;
    picture->rgba.resize(size_t(picture->width) * size_t(picture->height) * 4);
    uint8_t* out = picture->rgba.data();
    // Source rows start rowBytes apart and may be padded, so the read position is worked out
    // afresh for each row, while out runs straight on through the packed picture.
    for (int32_t y = top; y < bottom; ++y) {
        // The world keeps A, R, G, B; the picture R, G, B, A.
        const uint8_t* in = source.pixels.data() + size_t(y) * source.rowBytes + size_t(left) * 4;
        for (int32_t x = left; x < right; ++x, in += 4, out += 4) {
            out[0] = in[1];
            out[1] = in[2];
            out[2] = in[3];
            out[3] = in[0];
        }
    }
    toolbox::ButtonContent content;
    content.kind = toolbox::ContentKind::Picture;
    content.picture = std::move(picture);
    return toolbox::SetButtonContent(pane, content) == toolbox::noErr;
}
