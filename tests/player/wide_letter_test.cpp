// Letters above U+00FF in a real player: an item of "€Ж" built with the
// default entry effect shows each letter through the letter clip, drawn
// exactly as the glyph sprite of the same character draws it.
#include <algorithm>

#include "animation/font_registry.h"
#include "animation/none_effect.h"
#include "player_support.h"
#include "swf/actions.h"
#include "swf/control_tags.h"
#include "swf/display_list_tags.h"
#include "swf/do_action_tag.h"
#include "swf/swf_file_writer.h"

using namespace playertest;

namespace {

constexpr int kWidth = 300, kHeight = 200;
constexpr int kLeft = 60, kTop = 20; // the item's place, pixels
constexpr int kRow = 100; // pixels between a letter and its reference glyph
const Rgb kRed{255, 0, 0};

std::unique_ptr<PlaceObject2Tag> PlaceAt(std::uint16_t id, std::uint16_t depth, std::int32_t x, std::int32_t y)
{
    auto p = std::make_unique<PlaceObject2Tag>();
    p->SetCharacterId(id);
    p->depth = depth;
    auto m = std::make_unique<SwfMatrix>();
    m->translateX = x;
    m->translateY = y;
    p->SetMatrix(std::move(m));
    return p;
}

// The red pixels of a window, as a mask cut to their own box.
struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
    std::vector<std::vector<bool>> rows;

    Ink(const Picture& pic, int x0, int x1, int y0, int y1)
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (Near(pic.At(x, y), kRed, 60)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                    ++count;
                }
        for (int y = top; y <= bottom; ++y) {
            rows.emplace_back();
            for (int x = left; x <= right; ++x)
                rows.back().push_back(Near(pic.At(x, y), kRed, 60));
        }
    }
    int Width() const { return right < left ? 0 : right - left + 1; }
    int Height() const { return bottom < top ? 0 : bottom - top + 1; }
    bool At(int x, int y) const
    {
        return y >= 0 && y < static_cast<int>(rows.size()) && x >= 0 && x < static_cast<int>(rows[y].size())
            && rows[y][x];
    }
    // Pixels of either mask with no pixel of the other within one pixel,
    // the boxes laid on each other by their top left corners: the player
    // smooths text fields and shapes apart by a pixel at most.
    int Differences(const Ink& other) const { return Unmatched(other) + other.Unmatched(*this); }
    int Unmatched(const Ink& other) const
    {
        int n = 0;
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x) {
                if (!At(x, y))
                    continue;
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx)
                        near = other.At(x + dx, y + dy);
                n += near ? 0 : 1;
            }
        return n;
    }
};

class WideLetterPlayer : public PlayerFixture { };

TEST_F(WideLetterPlayer, LettersAboveLatin1ShowTheirOwnGlyph)
{
    const std::wstring text = L"\u20AC\u0416"; // "€Ж"
    TextStyle style;
    ASSERT_TRUE(style.font.SetFamilyByName(L"DejaVu Sans"));
    style.font.SetSize(48);
    style.colour = 0x0000FF; // red
    NoneEffect effect;
    FontRegistry registry;
    registry.Clear();
    registry.Register(style, text + effect.ExtraChars(), FontRegistry::kSwfBuild);
    registry.ResetEmitted();

    // The production movies are version 5, where strings are single bytes.
    SwfFileWriter w(false);
    w.SetMovie(kWidth * 20, kHeight * 20, 12.0f, 5);
    ASSERT_TRUE(w.Begin(At("wide.swf"), false));
    w.AddTag(std::make_unique<SetBackgroundColorTag>(0, 0, 255));
    std::uint16_t ids = 0, depths = 0;
    ASSERT_TRUE(registry.BuildSwfFonts(&w, &ids));
    FxItemFacts facts;
    facts.text = text;
    facts.font = &style.font;
    facts.letter_clip_id = [&](SwfFileWriter* writer, std::uint16_t* counter) {
        return registry.LetterClipId(L'W', style, writer, counter);
    };
    facts.char_shape_id = [&](std::uint32_t c, SwfFileWriter* writer, std::uint16_t* counter) {
        return registry.CharShapeId(wchar_t(c), style, writer, counter);
    };
    const std::uint16_t item = effect.BuildItemSwf(facts, nullptr, &w, &ids, &depths);
    ASSERT_NE(item, 0) << std::string(effect.build_error.begin(), effect.build_error.end());
    auto place = PlaceAt(item, 1, kLeft * 20, kTop * 20);
    PlaceObject2::SetName(*place, L"FX_0");
    w.AddTag(std::move(place));

    // A row below, each letter's glyph sprite: the reference drawing.
    std::vector<int> centres;
    for (const auto& [depth, unit] : effect.swf_units)
        centres.push_back(kLeft + unit->x / 20);
    ASSERT_EQ(centres.size(), 2u);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::uint16_t glyph = registry.CharShapeId(text[i], style, &w, &ids);
        ASSERT_NE(glyph, 0);
        w.AddTag(PlaceAt(glyph, static_cast<std::uint16_t>(10 + i), centres[i] * 20, (kTop + kRow + 48) * 20));
    }
    for (int f = 0; f < 4; ++f)
        w.AddTag(std::make_unique<ShowFrameTag>());
    auto stop = std::make_unique<DoActionTag>();
    stop->AddAction(std::make_unique<ActionStop>());
    w.AddTag(std::move(stop));
    w.AddTag(std::make_unique<ShowFrameTag>());
    w.AddTag(std::make_unique<EndTag>());
    ASSERT_GT(w.End(), 0u);

    Picture pic;
    int status = 0;
    const std::string log = Play("wide.swf", 1000, kWidth, kHeight, pic, status, {"--movie-time"});
    ASSERT_EQ(status, 0) << log;
    EXPECT_FALSE(HasErrors(log)) << log;
    ASSERT_EQ(pic.width, kWidth);

    const int middle = (centres[0] + centres[1]) / 2;
    const int cells[2][2] = {{0, middle}, {middle, kWidth}};
    for (int i = 0; i < 2; ++i) {
        const Ink shown(pic, cells[i][0], cells[i][1], 0, kTop + kRow - 10);
        const Ink reference(pic, cells[i][0], cells[i][1], kTop + kRow - 10, kHeight);
        ASSERT_GT(reference.count, 100) << "letter " << i;
        EXPECT_GT(shown.count, 100) << "letter " << i << " is missing";
        EXPECT_NEAR(shown.Width(), reference.Width(), 2) << "letter " << i;
        EXPECT_NEAR(shown.Height(), reference.Height(), 2) << "letter " << i;
        EXPECT_LT(shown.Differences(reference) * 10, reference.count) << "letter " << i;
        EXPECT_NEAR((shown.left + shown.right) / 2, centres[i], 12) << "letter " << i;
    }
}

} // namespace
