// "Twitch": a cycle of 39 frames that never stops, the letter moved half a
// pixel at a time, flashing twice into four faint copies of its own; the
// document's 40 keyframes with the copies on the letter's layer; no values
// in files or the panel.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../../animation/fx_panel_support.h"
#include "../support/fx_catalogue_support.h"
#include "../support/fx_clip_movie.h"
#include "effects/graphic_b/graphic_b_catalogue.h"
#include "effects/graphic_b/twitch_effect.h"
#include "swf/actions.h"
#include "swf/do_action_tag.h"

namespace {

using Lines = std::vector<std::string>;
using fxtest::ClipMovie;
using fxtest::ClipSymbol;

Lines CopyPlacements(int frame, const std::string& letter)
{
    // Copies at 2 and 4 pixels right, then left, each taking the letter.
    Lines lines;
    const int xs[] = {40, 80, -40, -80};
    for (int i = 0; i < 4; ++i) {
        const std::string name = "twitch" + std::to_string(i + 1) + "ltr";
        const std::string f = std::to_string(frame) + ": ";
        lines.push_back(f + "place d" + std::to_string(i + 2) + " c" + letter + " '" + name + "' t"
            + std::to_string(xs[i]) + ",0 a51");
        lines.push_back(f + "do [Push \"" + name + ":dummyletter\", \"ltr:dummyletter\"] [GetVariable] [SetVariable]");
    }
    return lines;
}

TEST(Twitch, ACycleOfThirtyNineFramesThatNeverStops)
{
    // 72 points: the offsets stay half a pixel and the copies 2 and 4
    // pixels whatever the size.
    for (std::uint32_t size : {24u, 72u}) {
        TwitchEffect fx;
        ClipMovie built(fx, 12, size);
        ASSERT_NE(built.clip, nullptr) << fxtest::Narrow(fx.build_error);
        EXPECT_EQ(fx.UnitFrames(), 12u);
        EXPECT_EQ(fx.UnitMs(), 1000u);
        EXPECT_EQ(built.clip->frame_count(), 39);
        EXPECT_EQ(fxtest::StopFrame(*built.clip), -1);
        const Lines dump = fxtest::DumpSprite(*built.clip);
        const std::string c = std::to_string(fx.letter_clip_id);
        // Frame 0: the letter without matrix or colour, then the jump to a
        // random frame of the cycle.
        EXPECT_EQ(fxtest::FrameLines(dump, 0),
            (Lines{"place d1 c" + c + " 'ltr'", "do [Push 30] [RandomNumber] [GotoFrame2]"}));
        EXPECT_EQ(fxtest::FrameLines(dump, 1), Lines{"move d1 t10,10"});
        EXPECT_EQ(fxtest::FrameLines(dump, 5), Lines{"move d1 t-10,0"});
        EXPECT_EQ(fxtest::FrameLines(dump, 38), Lines{"move d1 t10,0"});
        // The flashes: the letter at 20 % (51), then its copies; the frame
        // after, the copies go before the letter comes back to full.
        for (int flash : {6, 22}) {
            Lines want = {std::to_string(flash) + ": move d1 t0,0 a51"};
            const Lines copies = CopyPlacements(flash, c);
            want.insert(want.end(), copies.begin(), copies.end());
            Lines got;
            for (const std::string& line : dump)
                if (line.rfind(std::to_string(flash) + ": ", 0) == 0)
                    got.push_back(line);
            EXPECT_EQ(got, want) << flash;
        }
        EXPECT_EQ(fxtest::FrameLines(dump, 7),
            (Lines{"remove d2", "remove d3", "remove d4", "remove d5", "move d1 t10,10 a256"}));
        EXPECT_EQ(fxtest::FrameLines(dump, 23),
            (Lines{"remove d2", "remove d3", "remove d4", "remove d5", "move d1 t-10,-10 a256"}));
        EXPECT_EQ(fxtest::FrameLines(dump, 8), Lines{"move d1 t-10,0"});
        std::string log;
        EXPECT_TRUE(fxtest::SwfParserReads(built.File(), log)) << log;
    }
}

// The frame-0 jump decodes with the independent decoder as
// gotoAndPlay(random(30)).
TEST(Twitch, TheRandomStartDecodes)
{
    TwitchEffect fx;
    ClipMovie built(fx);
    ASSERT_NE(built.clip, nullptr);
    std::vector<std::uint8_t> bytes;
    bool plays = false;
    for (const SwfTag* tag : built.clip->Tags())
        if (tag->TagCode() == 12) {
            for (const auto& action : static_cast<const DoActionTag&>(*tag).Actions())
                if (action->ActionCode() == 0x9F)
                    plays = static_cast<const ActionGotoFrame2&>(*action).flags == 1;
            const auto more = fxtest::ActionBytes(static_cast<const DoActionTag&>(*tag));
            bytes.insert(bytes.end(), more.begin(), more.end());
        }
    std::string listing;
    EXPECT_EQ(fxtest::DecodeActions(bytes, listing), 0) << listing;
    EXPECT_NE(listing.find("RandomNumber"), std::string::npos) << listing;
    EXPECT_NE(listing.find("GotoFrame2"), std::string::npos) << listing;
    EXPECT_NE(listing.find("SetVariable"), std::string::npos) << listing;
    EXPECT_TRUE(plays) << "the jump plays on";
}

TEST(Twitch, LayersOfTheSymbol)
{
    TwitchEffect fx;
    ClipSymbol built(fx);
    ASSERT_NE(built.symbol, nullptr) << fxtest::Narrow(fx.build_error);
    EXPECT_EQ(built.symbol->name, L"Twitch_FX3");
    const auto& layers = built.symbol->timeline->layers;
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0]->name, L"Letter");
    const Lines letter = fxtest::DumpLayer(*layers[0]);
    ASSERT_EQ(letter.size(), 40u);
    EXPECT_EQ(letter[0], "d0 | c40 'ltr' @0,0");
    EXPECT_EQ(letter[1], "d0 | c40 @10,10");
    EXPECT_EQ(letter[5], "d0 | c40 @-10,0");
    // The extra step.
    EXPECT_EQ(letter[6], "d0 | c40 @0,-10");
    // The flashes: the letter named again at 20 %, the copies beside it.
    for (std::size_t k : {7u, 23u}) {
        EXPECT_EQ(letter[k],
            "d0 | c40 'ltr' @0,0 ct3:51 | c40 'twitch1ltr' @40,0 ct3:51 | c40 'twitch2ltr' @80,0 ct3:51 | c40 "
            "'twitch3ltr' @-40,0 ct3:51 | c40 'twitch4ltr' @-80,0 ct3:51 {twitch1ltr.dummyletter = ltr.dummyletter;} "
            "{twitch2ltr.dummyletter = ltr.dummyletter;} {twitch3ltr.dummyletter = ltr.dummyletter;} "
            "{twitch4ltr.dummyletter = ltr.dummyletter;}")
            << k;
    }
    EXPECT_EQ(letter[8], "d0 | c40 @10,10");
    EXPECT_EQ(letter[24], "d0 | c40 @-10,-10");
    EXPECT_EQ(letter[39], "d0 | c40 @10,0");
    // No "stop();": the symbol loops from its random start.
    for (const std::string& line : letter)
        EXPECT_EQ(line.find("stop();"), std::string::npos) << line;
    EXPECT_EQ(fxtest::DumpLayer(*layers[1]), Lines{"d0 {gotoAndPlay(random(30));}"});
}

class TwitchFileTest : public fxtest::FamilyFileTest<RegisterGraphicBEffects> { };

// Only the base attributes; the speed stays 1000 when read and is copied.
TEST_F(TwitchFileTest, OnlyTheBaseAttributes)
{
    text_fx* prototype = fxtest::EntryNamed(registry(), L"Twitch");
    ASSERT_NE(prototype, nullptr);
    std::unique_ptr<text_fx> clone(prototype->Clone());
    EXPECT_EQ(
        Written(*clone), fxtest::Element("Twitch", "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\""));
    const std::string element = fxtest::Element("Twitch", "apply=\"word\" apply_delay=\"0\" display=\"random\"");
    std::unique_ptr<text_fx> back(ReadEffectText(scratch, element, false));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Written(*back), element);
    EXPECT_EQ(static_cast<TwitchEffect&>(*back).speed, 1000);
    TwitchEffect slow;
    slow.speed = 2500;
    std::unique_ptr<text_fx> copy(slow.Clone());
    EXPECT_EQ(static_cast<TwitchEffect&>(*copy).speed, 2500);
}

class TwitchPanelTest : public FxPanelTest { };

// No own rows: the exit rows stand 8 below "Display:".
TEST_F(TwitchPanelTest, NoOwnRows)
{
    TwitchEffect fx;
    Show(fx);
    EXPECT_TRUE(fx.panel->param_controls.empty());
    toolbox::Rect group;
    fx.panel->out_group.GetBounds(group);
    EXPECT_EQ(group.top, 58);
    fx.RemoveControls();
}

} // namespace
