/*
 * Loads a picture, draws it and a version line into an offscreen world, and copies that world to
 * the window's pane. DrawPicture tries the bundle file first and the resource second, then
 * decodes, builds the world and calls OnDraw for the first copy. Later OnDraw calls reuse the
 * world, which the window owns until the destructor disposes of it.
 */
#include "app/picture_window.h"

#include <charconv>
#include <vector>

#include "core/app_services.h"
#include "core/file_ops.h"
#include "core/offscreen.h"
#include "core/path.h"
#include "core/png_image.h"
#include "ui/ui_utilities.h"

using namespace toolbox;

namespace {

// The picture is our own art of a few hundred pixels; anything far larger in
// its place is not read.
constexpr int64_t kMaxPictureBytes = 8 * 1024 * 1024;

bool ReadBundleFile(const std::wstring& name, std::vector<uint8_t>* bytes)
{
    Path file;
    std::string native;
    return !name.empty() && file.SetToBundleResource(name) && file.GetNativePath(native)
        && ReadRegularFile(native, kMaxPictureBytes, bytes);
}

bool ReadResource(int16_t id, std::vector<uint8_t>* bytes)
{
    AppResourceHandle handle = nullptr;
    if (!GetAppResource(Code("GfXX"), id, &handle))
        return false;
    *bytes = handle->bytes;
    // The bytes were copied out above, so the handle can go; an empty resource counts as not
    // found.
    ReleaseAppResource(handle);
    return !bytes->empty();
}

std::wstring Digits(int32_t value, int width)
{
    char buffer[16];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    std::wstring text(buffer, end);
    // Pads but never cuts: with width 3, 7 gives "007" and 1234 stays "1234"; a negative value is
    // left unpadded.
    if (value >= 0 && text.size() < size_t(width))
        text.insert(0, size_t(width) - text.size(), L'0');
    return text;
}

} // namespace

std::wstring VersionText(int32_t major, int32_t minor)
{
    return L"Version " + Digits(major, 1) + L"." + Digits(minor, 3);
}

PictureWindow::~PictureWindow() { DisposeOffscreen(&world); }

bool PictureWindow::DrawPicture(
    const std::wstring& file_name, int16_t resource_id, int32_t major, int32_t minor, int32_t x, int32_t y)
{
    Center(nullptr);
    std::vector<uint8_t> bytes;
    if (!ReadBundleFile(file_name, &bytes) && !ReadResource(resource_id, &bytes))
        return false;
    PngImage picture;
    // The casts to uint16_t below would wrap a larger side: 65537 would become 1.
    if (!picture.Decode(bytes.data(), bytes.size()) || picture.GetWidth() > 0xFFFF || picture.GetHeight() > 0xFFFF)
        return false;
    GWorld* made = nullptr;
    if (!CreateOffscreen(&made, uint16_t(picture.GetWidth()), uint16_t(picture.GetHeight()), 32))
        return false;
    // The old world goes only once its replacement exists, so a failure above keeps the earlier
    // picture.
    DisposeOffscreen(&world);
    world = made;

    GWorldPtr previous = SetCurrentPort(world);
    picture.DrawToGWorld(*world, 0, 0);
    world->textFont = 0;
    world->textSize = 10;
    const std::wstring version = VersionText(major, minor);
    DrawTextAt(int16_t(x), int16_t(y), version.c_str(), int32_t(version.size()));
    SetCurrentPort(previous);
    OnDraw();
    return true;
}

bool PictureWindow::OnDraw()
{
    ControlRef pane = nullptr;
    // Until DrawPicture has succeeded once there is no world, and nothing is copied.
    if (world && GetControlByID(window, kPicturePaneID, &pane) == noErr)
        CopyPortBitsToWindow(*world, Rect{world->top, world->left, world->bottom, world->right}, pane);
    return false;
}
