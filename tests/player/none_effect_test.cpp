// An item with the default entry effect "[None]", built through the effect
// base with the font registry's embedded font and letter clips, placed on
// the main timeline and played: every letter of its text must show in its
// box, also after the item has looped.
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

constexpr int kWidth = 400, kHeight = 120;
constexpr int kLeft = 40, kTop = 30; // the item's place, pixels
const Rgb kBackground{0, 0, 255};
const Rgb kRed{255, 0, 0};

std::unique_ptr<DoActionTag> Actions(std::vector<std::unique_ptr<SwfAction>> list)
{
    auto tag = std::make_unique<DoActionTag>();
    for (auto& action : list)
        tag->AddAction(std::move(action));
    return tag;
}

std::unique_ptr<ActionPush> Push(const wchar_t* text) { return std::make_unique<ActionPush>(text); }

class NoneEffectPlayer : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        ASSERT_TRUE(style.font.SetFamilyByName(L"DejaVu Sans"));
        style.font.SetSize(48);
        style.colour = 0x0000FF; // red
    }

    // A movie of `frames` frames whose first frame places the item "Hello"
    // built with `effect`; its last frame traces the item's loop count and
    // stops. Answers the built effect's letter positions (pixels, in the
    // item).
    std::vector<std::pair<int, int>> Write(const std::string& name, NoneEffect& effect, uint32_t loop, int frames)
    {
        FontRegistry registry;
        registry.Clear();
        registry.Register(style, std::wstring(L"Hello") + effect.ExtraChars(), FontRegistry::kSwfBuild);
        registry.ResetEmitted();

        SwfFileWriter w(false);
        w.SetMovie(kWidth * 20, kHeight * 20, 12.0f, 6);
        EXPECT_TRUE(w.Begin(At(name), false));
        w.AddTag(std::make_unique<SetBackgroundColorTag>(0, 0, 255));
        uint16_t ids = 0, depths = 0;
        EXPECT_TRUE(registry.BuildSwfFonts(&w, &ids));

        FxItemFacts facts;
        facts.text = L"Hello";
        facts.font = &style.font;
        facts.duration = 0;
        facts.loop = loop;
        facts.loop_count = 1;
        facts.letter_clip_id = [&](SwfFileWriter* writer, uint16_t* counter) {
            return registry.LetterClipId(L'W', style, writer, counter);
        };
        facts.char_shape_id = [&](uint32_t c, SwfFileWriter* writer, uint16_t* counter) {
            return registry.CharShapeId(wchar_t(c), style, writer, counter);
        };
        const uint16_t item = effect.BuildItemSwf(facts, nullptr, &w, &ids, &depths);
        EXPECT_NE(item, 0) << std::string(effect.build_error.begin(), effect.build_error.end());

        // Frame 0: the item at its place, its loop count reset as the movie's
        // main sprite does when it places an item.
        auto place = std::make_unique<PlaceObject2Tag>();
        place->SetCharacterId(item);
        place->depth = 1;
        auto matrix = std::make_unique<SwfMatrix>();
        matrix->translateX = kLeft * 20;
        matrix->translateY = kTop * 20;
        place->SetMatrix(std::move(matrix));
        PlaceObject2::SetName(*place, L"FX_0");
        w.AddTag(std::move(place));
        auto reset = std::make_unique<ActionPush>(L"FX_0:fxloop");
        reset->AddInteger(0, 0xFFFFFFFF);
        std::vector<std::unique_ptr<SwfAction>> first;
        first.push_back(std::move(reset));
        first.push_back(std::make_unique<ActionSetVariable>());
        w.AddTag(Actions(std::move(first)));
        for (int f = 0; f + 1 < frames; ++f)
            w.AddTag(std::make_unique<ShowFrameTag>());
        std::vector<std::unique_ptr<SwfAction>> last;
        last.push_back(Push(L"fxloop="));
        last.push_back(Push(L"FX_0:fxloop"));
        last.push_back(std::make_unique<ActionGetVariable>());
        last.push_back(std::make_unique<ActionStringAdd>());
        last.push_back(std::make_unique<ActionTrace>());
        last.push_back(std::make_unique<ActionStop>());
        w.AddTag(Actions(std::move(last)));
        w.AddTag(std::make_unique<ShowFrameTag>());
        w.AddTag(std::make_unique<EndTag>());
        EXPECT_GT(w.End(), 0u);

        std::vector<std::pair<int, int>> centres;
        for (const auto& [depth, unit] : effect.swf_units)
            centres.emplace_back(unit->x / 20, unit->y / 20);
        return centres;
    }

    // Every letter shows red pixels about its own centre, each its own
    // letter (the two narrow "l" hold far less red than "H" and "o", which a
    // row of the letter clip's initial "W" would not), and nothing red lies
    // outside the text's box.
    void ExpectEveryLetter(const Picture& pic, const std::vector<std::pair<int, int>>& centres)
    {
        ASSERT_EQ(centres.size(), 5u);
        const int half_line = 24; // half of the 48-point line
        std::vector<int> ink;
        for (size_t i = 0; i < centres.size(); ++i) {
            const int cx = kLeft + centres[i].first, cy = kTop + centres[i].second;
            const int from = i == 0 ? cx - 20 : (cx + kLeft + centres[i - 1].first) / 2;
            const int to = i + 1 == centres.size() ? cx + 20 : (cx + kLeft + centres[i + 1].first) / 2;
            int near_centre = 0, in_cell = 0;
            for (int y = cy - half_line; y < cy + half_line; ++y)
                for (int x = from; x < to; ++x)
                    if (x >= 0 && y >= 0 && x < pic.width && y < pic.height && Near(pic.At(x, y), kRed, 60)) {
                        ++in_cell;
                        if (std::abs(x - cx) <= 8)
                            ++near_centre;
                    }
            EXPECT_GT(near_centre, 10) << "letter " << i << " about " << cx << "," << cy;
            ink.push_back(in_cell);
        }
        EXPECT_LT(ink[2] * 5, ink[0] * 3) << ink[2] << " vs " << ink[0];
        EXPECT_LT(ink[3] * 5, ink[4] * 3) << ink[3] << " vs " << ink[4];
        const int right = kLeft + centres.back().first + 30;
        for (int y = 0; y < pic.height; ++y)
            for (int x = 0; x < pic.width; ++x) {
                const bool inside = x >= kLeft - 4 && x <= right && y >= kTop - 4 && y <= kTop + 2 * half_line + 8;
                if (!inside && Near(pic.At(x, y), kRed, 60)) {
                    ADD_FAILURE() << "red outside the text's box at " << x << "," << y;
                    return;
                }
            }
    }

    TextStyle style;
};

TEST_F(NoneEffectPlayer, EveryLetterOfTheItemShowsInItsBox)
{
    NoneEffect effect;
    const auto centres = Write("none.swf", effect, text_fx::kLoopNone, 16);
    const std::vector<std::string> names = TagNames("none.swf");
    // The font and the letter clip come first, then the "[None]" clip (the
    // letter clip and a Stop), the item sprite and the main timeline.
    const std::vector<std::string> head = {"SetBackgroundColor", "DefineFont", "DefineDynamicText", "DefineSprite",
        "PlaceObject", "ShowFrame", "DefineSprite", "PlaceObject", "DoAction", "ShowFrame", "DefineSprite"};
    ASSERT_GT(names.size(), head.size());
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + head.size()), head);
    EXPECT_EQ(std::count(names.begin(), names.end(), "DefineSprite"), 3);
    EXPECT_EQ(std::count(names.begin(), names.end(), "PlaceObject"), 8) << "clips, five letters, the item";

    Picture pic;
    int status = 0;
    const std::string log = Play("none.swf", 4000, kWidth, kHeight, pic, status, {"--movie-time"});
    ASSERT_EQ(status, 0) << log;
    EXPECT_FALSE(HasErrors(log)) << log;
    ASSERT_EQ(pic.width, kWidth);
    EXPECT_TRUE(Near(pic.At(2, 2), kBackground));
    ExpectEveryLetter(pic, centres);
    EXPECT_NE(log.find("fxloop=0"), std::string::npos) << log;
}

TEST_F(NoneEffectPlayer, TheTextShowsAgainAfterTheLoop)
{
    // Looped once more: all letters leave after the first pass, come back in
    // the second, and stay when the count is reached.
    NoneEffect effect;
    const auto centres = Write("again.swf", effect, text_fx::kLoopTimes, 26);
    Picture pic;
    int status = 0;
    const std::string log = Play("again.swf", 6000, kWidth, kHeight, pic, status, {"--movie-time"});
    ASSERT_EQ(status, 0) << log;
    EXPECT_FALSE(HasErrors(log)) << log;
    EXPECT_NE(log.find("fxloop=2"), std::string::npos) << log;
    ExpectEveryLetter(pic, centres);
}

} // namespace
