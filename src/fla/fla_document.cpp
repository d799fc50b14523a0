/*
 * Holds a document's default stage settings and converts sizes as they are set. A new document has
 * no page until Reset or a derived AddPage runs, since AddPage is pure virtual and cannot be
 * reached from the base constructor. The stage size is kept in twips, 20 to a pixel.
 */
#include "fla/fla_document.h"

#include <algorithm>
#include <climits>

FlaPage::FlaPage(std::uint32_t page_number)
    : number(page_number)
    , scene_name(L"Scene " + std::to_wstring(page_number))
    , page_name(L"Page " + std::to_wstring(page_number))
{
}

FlaPage::~FlaPage() = default;

FlaPageName::FlaPageName()
{
    PascalFromWide(page_name, L"Page 1");
    PascalFromWide(scene_name, L"Scene 1");
}

FlaDocument::FlaDocument() { SetDefaults(); }

// Pages go first here; left to the members' own destruction, sounds would go first and pages last.
FlaDocument::~FlaDocument()
{
    pages.clear();
    symbols.clear();
    bitmaps.clear();
    sounds.clear();
}

void FlaDocument::SetDefaults()
{
    settings_word = 5;
    setting_bytes[0] = 0;
    setting_bytes[1] = 3;
    setting_bytes[2] = 21;
    format_version = 5;
    stage_width = 6000;
    stage_height = 4000;
    frame_rate = 12;
    background = PackRgba(255, 255, 255, 255);
    second_colour = PackRgba(0, 0, 0, 255);
}

void FlaDocument::Reset()
{
    SetDefaults();
    AddPage();
}

void FlaDocument::SetSize(std::int32_t width, std::int32_t height, int unit)
{
    if (unit == kTwips) {
        stage_width = width;
        stage_height = height;
    } else {
        // Pixels beyond what twips can count in 32 bits stop at the limit.
        auto twips = [](std::int32_t pixels) {
            // Widened before multiplying: 200,000,000 pixels make 4,000,000,000 twips, which the
            // clamp brings down to 2,147,483,647.
            const std::int64_t t = std::int64_t(pixels) * 20;
            return static_cast<std::int32_t>(std::clamp<std::int64_t>(t, INT32_MIN, INT32_MAX));
        };
        stage_width = twips(width);
        stage_height = twips(height);
    }
}

FlaPage* FlaDocument::Page(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= pages.size())
        return nullptr;
    return pages[static_cast<std::size_t>(index)].get();
}
