/*
 * Writes a one-frame SWF movie and stores a check word taken from the finished file. The tags go
 * out in playing order: background, then font, text and placement when there is a message, then
 * the frame and the end. Any step that fails ends the build with false, and the settings are
 * touched only at the very end.
 */
#include "publish/saver_wrapper_movie.h"

#include <cstdint>
#include <memory>

#include "animation/font_registry.h"
#include "animation/static_text_box.h"
#include "animation/text_style.h"
#include "publish/saver_config.h"
#include "publish/screen_saver.h"
#include "swf/control_tags.h"
#include "swf/display_list_tags.h"
#include "swf/swf_file_writer.h"
#include "swf/text_tags.h"

namespace {

const wchar_t kWrapperFileName[] = L"_ssaver.swf";

constexpr std::int32_t kStageWidth = 320; // pixels
constexpr std::int32_t kStageHeight = 240;
// The movie header gets the stage in twips, 320 × 20 = 6400 by 240 × 20 = 4800, while the text box
// is given plain pixels.
constexpr std::int32_t kTwipsPerPixel = 20;
constexpr float kFrameRate = 12;
constexpr std::uint8_t kSwfVersion = 6;
constexpr std::uint32_t kMessagePoints = 16;
constexpr std::uint32_t kWhite = 0xFFFFFF;

// The message's font definition, its text and the placement of the text;
// false when the text could not be built.
bool AddMessage(SwfFileWriter& writer, const std::wstring& message)
{
    Font font;
    font.SetSize(kMessagePoints);
    TextStyle style;
    style.font = font;
    style.colour = kWhite;
    FontRegistry registry;
    // The registry has to know the style and the message before it is asked to build the fonts,
    // and the text is then built from the same registry.
    registry.Register(style, message, FontRegistry::kSwfBuild);

    StaticTextBox box;
    box.SetFont(font);
    box.SetColor(kWhite);
    TextBoxRect rect;
    rect.top = 0;
    rect.left = 0;
    rect.bottom = kStageHeight;
    rect.right = kStageWidth;
    box.SetBounds(rect);
    box.SetAlignment(StaticTextBox::kCenter);
    box.SetBlockAlignment(StaticTextBox::kMiddle);
    box.SetWordWrap(true);
    box.SetText(message);

    // One counter is passed to the fonts and then to the text, so both number their characters
    // from the same sequence.
    std::uint16_t counter = 0;
    if (!registry.BuildSwfFonts(&writer, &counter))
        return false;
    std::unique_ptr<DefineText2Tag> text = box.Build(registry, &writer, &counter);
    if (!text)
        return false;
    // Read before the move below, which leaves the pointer null.
    const std::uint16_t id = text->GetId();
    writer.AddTag(std::move(text));
    auto place = std::make_unique<PlaceObject2Tag>();
    place->SetCharacterId(id);
    place->depth = 1;
    writer.AddTag(std::move(place));
    return true;
}

} // namespace

bool WriteWrapperMovie(screen_saver& settings, const Path& folder)
{
    Path target;
    if (!target.Combine(kWrapperFileName, folder))
        return false;
    SwfFileWriter writer;
    writer.SetMovie(kStageWidth * kTwipsPerPixel, kStageHeight * kTwipsPerPixel, kFrameRate, kSwfVersion);
    if (!writer.Begin(target, true))
        return false;
    writer.AddTag(std::make_unique<SetBackgroundColorTag>(0, 0, 0));
    // A movie abandoned before End leaves nothing behind.
    if (!settings.expire_message.empty() && !AddMessage(writer, settings.expire_message))
        return false;
    writer.AddTag(std::make_unique<ShowFrameTag>());
    writer.AddTag(std::make_unique<EndTag>());
    if (writer.End() == 0)
        return false;
    std::uint32_t check = 0;
    // The word comes from the file on disk, so this has to follow a successful End.
    if (!FileCheckWord(target, &check))
        return false;
    settings.config.wrapper_check = check & settings.config.wrapper_mask;
    return true;
}
