#pragma once
// The script that tints a ready-made picture when its clip starts: a Color
// object bound to the picture's instance multiplies its red, green and
// blue by the percentages of the effect's colour and adds nothing. The
// movie runs it as actions, the document as frame-script lines.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class DoActionTag;

namespace tint {

// trunc(c / 255 x 100) of the red (low byte), green and blue bytes of a
// colour 0x00BBGGRR; the high byte is ignored.
struct Percentages {
    std::int32_t red = 0;
    std::int32_t green = 0;
    std::int32_t blue = 0;
};
Percentages Of(std::uint32_t colour);

// The actions that tint the instance `target` of the clip they run in.
std::unique_ptr<DoActionTag> Actions(const std::wstring& target, std::uint32_t colour);
// The same as the seven lines of a frame script.
std::vector<std::wstring> ScriptLines(const std::wstring& target, std::uint32_t colour);

} // namespace tint
