// Copies of the letter clip, played: an effect clip holding the letter and
// two copies of it (one from the clip's first frame, one placed later) must
// show each unit's own character in all three places, never the letter
// clip's initial text.
#include <algorithm>

#include "animation/font_registry.h"
#include "animation/fx_symbols.h"
#include "animation/fx_table.h"
#include "animation/text_fx.h"
#include "player_support.h"
#include "swf/actions.h"
#include "swf/control_tags.h"
#include "swf/display_list_tags.h"
#include "swf/do_action_tag.h"
#include "swf/swf_file_writer.h"

using namespace playertest;

namespace {

constexpr int kWidth = 300, kHeight = 220;
constexpr int kLeft = 40, kTop = 10; // the item's place, pixels
constexpr int kRow = 64; // pixels between the letter and each copy
const Rgb kRed{255, 0, 0};

// The letter at rest, a copy below it from the first frame and another
// below that from frame 3.
class CopiesFx : public text_fx {
public:
    CopiesFx() { uses_letter_clip = 1; }
    FxTable Tracks() const
    {
        FxTable t;
        FxTrack letter;
        letter.character = letter_clip_id;
        letter.name = L"ltr";
        t.tracks.push_back(letter);
        for (int k = 1; k <= 2; ++k) {
            FxTrack copy;
            copy.depth = static_cast<std::uint16_t>(1 + k);
            copy.character = letter_clip_id;
            copy.name = L"ltr" + std::to_wstring(1 + k);
            copy.letter = FxTrack::Letter::kCopy;
            copy.start_frame = k == 1 ? 0 : 3;
            copy.start.y = k * kRow * 20;
            t.tracks.push_back(copy);
        }
        return t;
    }
    bool DefineSwfSymbols(text_item*, SwfFileWriter* writer, std::uint16_t* ids) override
    {
        return fxsymbols::DefineSwf(*this,
            {{.kind = FxSymbol::Kind::kLetterClip, .id = &letter_clip_id},
                {.id = &effect_clip_id, .table = [this](FxForm) { return Tracks(); }}},
            writer, ids);
    }
    std::uint16_t PlaceUnitSwf(text_item* item, std::uint32_t i, std::uint16_t glyph, std::uint32_t start,
        std::int32_t x, std::int32_t y, SwfFileWriter* writer) override
    {
        return PlaceLetterSwf(item, i, glyph, start, x, y, writer, false);
    }
};

class LetterCopyPlayer : public PlayerFixture { };

TEST_F(LetterCopyPlayer, EveryCopyShowsItsUnitsCharacter)
{
    TextStyle style;
    ASSERT_TRUE(style.font.SetFamilyByName(L"DejaVu Sans"));
    style.font.SetSize(48);
    style.colour = 0x0000FF; // red
    FontRegistry registry;
    registry.Clear();
    registry.Register(style, std::wstring(L"HI"), FontRegistry::kSwfBuild);
    registry.ResetEmitted();

    SwfFileWriter w(false);
    w.SetMovie(kWidth * 20, kHeight * 20, 12.0f, 6);
    ASSERT_TRUE(w.Begin(At("copies.swf"), false));
    w.AddTag(std::make_unique<SetBackgroundColorTag>(0, 0, 255));
    std::uint16_t ids = 0, depths = 0;
    ASSERT_TRUE(registry.BuildSwfFonts(&w, &ids));
    FxItemFacts facts;
    facts.text = L"HI";
    facts.font = &style.font;
    facts.letter_clip_id = [&](SwfFileWriter* writer, std::uint16_t* counter) {
        return registry.LetterClipId(L'W', style, writer, counter);
    };
    CopiesFx fx;
    fx.apply_delay = 0;
    const std::uint16_t item = fx.BuildItemSwf(facts, nullptr, &w, &ids, &depths);
    ASSERT_NE(item, 0);
    auto place = std::make_unique<PlaceObject2Tag>();
    place->SetCharacterId(item);
    place->depth = 1;
    auto matrix = std::make_unique<SwfMatrix>();
    matrix->translateX = kLeft * 20;
    matrix->translateY = kTop * 20;
    place->SetMatrix(std::move(matrix));
    PlaceObject2::SetName(*place, L"FX_0");
    w.AddTag(std::move(place));
    for (int f = 0; f < 8; ++f)
        w.AddTag(std::make_unique<ShowFrameTag>());
    auto stop = std::make_unique<DoActionTag>();
    stop->AddAction(std::make_unique<ActionStop>());
    w.AddTag(std::move(stop));
    w.AddTag(std::make_unique<ShowFrameTag>());
    w.AddTag(std::make_unique<EndTag>());
    ASSERT_GT(w.End(), 0u);

    Picture pic;
    int status = 0;
    const std::string log = Play("copies.swf", 3000, kWidth, kHeight, pic, status, {"--movie-time"});
    ASSERT_EQ(status, 0) << log;
    EXPECT_FALSE(HasErrors(log)) << log;
    ASSERT_EQ(pic.width, kWidth);

    // Ink of each unit's cell in each row. The copies show what the letter
    // shows, and the narrow "I" holds far less than the "H", which a copy
    // of the letter clip's initial "W" would not.
    std::vector<int> centres;
    for (const auto& [depth, unit] : fx.swf_units)
        centres.push_back(kLeft + unit->x / 20);
    ASSERT_EQ(centres.size(), 2u);
    const int middle = (centres[0] + centres[1]) / 2;
    int ink[3][2] = {};
    for (int row = 0; row < 3; ++row) {
        const int cy = kTop + 24 + row * kRow;
        for (int y = cy - 24; y < cy + 24; ++y)
            for (int x = 0; x < pic.width; ++x)
                if (y >= 0 && y < pic.height && Near(pic.At(x, y), kRed, 60))
                    ++ink[row][x < middle ? 0 : 1];
    }
    EXPECT_GT(ink[0][1], 20);
    EXPECT_LT(ink[0][1] * 10, ink[0][0] * 7) << ink[0][1] << " vs " << ink[0][0];
    for (int row = 1; row < 3; ++row)
        for (int cell = 0; cell < 2; ++cell)
            EXPECT_NEAR(ink[row][cell], ink[0][cell], ink[0][cell] / 10 + 2) << "row " << row << ", cell " << cell;
}

} // namespace
