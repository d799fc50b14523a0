// "Splash In": every line fades in at its size, splashes for a frame to
// twice its width and four times its height, then narrows back, frame by
// frame. Letters 10 points wide at 24 points (one em 480 twips, half an
// em 240), 12 fps.
#include <gtest/gtest.h>

#include <set>

#include "../../animation/fx_panel_support.h"
#include "../support/fx_build_support.h"
#include "../support/fx_catalogue_support.h"
#include "../support/fx_fla_layers.h"
#include "../support/fx_line_item_builds.h"
#include "../support/fx_movie_replay.h"
#include "effects/exit/fade_out_effect.h"
#include "effects/stretch/splash_in_effect.h"
#include "effects/stretch/stretch_catalogue.h"
#include "ui/edit_text.h"

namespace {

using fxtest::ItemDocument;
using fxtest::ItemMovie;
using fxtest::Shown;
using fxtest::ShownAt;
using Lines = std::vector<std::string>;

struct Built : fxtest::BuiltItem {
    Built(text_fx& fx, const wchar_t* text, std::uint32_t halign = 1)
        : BuiltItem(fx, text, halign)
    {
    }
};

struct Document : fxtest::DocumentItem {
    Document(text_fx& fx, const wchar_t* text, std::uint32_t duration = 0)
        : DocumentItem(fx, text, 1, duration)
    {
    }
};

TEST(SplashIn, EachLineFadesInSplashesAndNarrows)
{
    auto writer = RateOnlyWriter(12);
    SplashInEffect timing;
    timing.swf_writer = writer.get();
    // 1000 ms: n 12; 2000 ms is 24 frames, and two more.
    EXPECT_EQ(timing.UnitFrames(), 26u);
    EXPECT_EQ(timing.UnitMs(), 2000u);

    SplashInEffect fx;
    Built b(fx, L"ab");
    // The item sprite is 1, the line sprite 2, half an em down, transparent.
    EXPECT_EQ(b.Frame(0), Lines{"place d1 c2 t0,240 a0"});
    // The alpha alone, a twelfth a frame, full on 12.
    EXPECT_EQ(b.At(6).at(1).alpha, 128);
    EXPECT_EQ(b.At(12).at(1).alpha, 256);
    EXPECT_EQ(b.At(12).at(1).sx, 65536);
    // 13: the splash, two ems down, twice as wide, four times as tall.
    const Shown splash = b.At(13).at(1);
    EXPECT_EQ(splash.x, 0);
    EXPECT_EQ(splash.y, 960);
    EXPECT_EQ(splash.sx, 131072);
    EXPECT_EQ(splash.sy, 262144);
    EXPECT_EQ(splash.alpha, 256);
    // 14 to 25: the width alone, a twelfth a frame, back at its height.
    EXPECT_NEAR(b.At(14).at(1).sx, 125611, 1);
    EXPECT_EQ(b.At(14).at(1).sy, 65536);
    EXPECT_EQ(b.At(14).at(1).y, 240);
    EXPECT_NEAR(b.At(19).at(1).sx, 98304, 1);
    EXPECT_EQ(b.Frame(25), Lines{"move d1 t0,240"});
    EXPECT_TRUE(b.Frame(26).empty() || b.Frame(26)[0].rfind("move", 0) != 0);
    // The line sprite holds its glyphs half an em above their line.
    EXPECT_EQ(b.movie.Sprite(2), (Lines{"0: place d1 c50 t-100,0", "0: place d2 c51 t100,0"}));
}

TEST(SplashIn, LinesRunTogetherEachOnItsOwnWidth)
{
    SplashInEffect fx;
    Built three(fx, L"ab\rcd\ref");
    EXPECT_EQ(three.Frame(0), (Lines{"place d1 c2 t0,240 a0", "place d2 c3 t0,240 a0", "place d3 c4 t0,240 a0"}));
    for (std::uint16_t depth : {1, 2, 3})
        EXPECT_EQ(three.At(13).at(depth).sy, 262144) << depth;
    // Left-aligned, a blank line makes no sprite, and the line after it
    // (800 twips) stands on its own centre.
    SplashInEffect left;
    Built gap(left, L"ab\r\rcdef", 0);
    EXPECT_EQ(gap.Frame(0), (Lines{"place d1 c2 t200,240 a0", "place d2 c3 t400,240 a0"}));
    EXPECT_EQ(gap.movie.Sprite(3).at(0).substr(0, 20), "0: place d1 c52 t-30");
}

TEST(SplashIn, DocumentKeyframes)
{
    // Faded in (n), at full alpha (1), splashed (1), narrowing (n), at rest.
    SplashInEffect fx;
    Document d(fx, L"ab");
    ASSERT_GE(d.layers.size(), 1u);
    const std::string line = " | c" + std::to_string(d.id + 1);
    EXPECT_EQ(d.layers[0],
        (Lines{"d11 tween" + line + " @0,240 ct4:0", "d0" + line + " @0,240",
            "d0" + line + " @0,960 m131072,262144,0,0", "d11 tween kind2" + line + " @0,240 m131072,65536,0,0",
            "d0" + line + " @0,240"}));
    // The rest lasts to the end of the item's duration.
    SplashInEffect held;
    Document h(held, L"ab", 1000);
    EXPECT_EQ(h.layers.at(0).back(), "d12 | c" + std::to_string(h.id + 1) + " @0,240");
}

TEST(SplashIn, NoFramesToFadeStillSplashesAndRests)
{
    SplashInEffect fx;
    fx.speed = 0;
    Built b(fx, L"ab");
    // Opaque at once, splashed on 1, at rest from 2.
    EXPECT_EQ(b.Frame(0), Lines{"place d1 c2 t0,240"});
    EXPECT_EQ(b.At(1).at(1).sy, 262144);
    EXPECT_EQ(b.Frame(2), Lines{"move d1 t0,240"});

    SplashInEffect again;
    again.speed = 0;
    Document d(again, L"ab");
    const std::string line = " | c" + std::to_string(d.id + 1);
    EXPECT_EQ(d.layers.at(0),
        (Lines{"d0" + line + " @0,240", "d0" + line + " @0,960 m131072,262144,0,0", "d0" + line + " @0,240"}));
}

TEST(SplashIn, EachLineLeavesAsAUnit)
{
    SplashInEffect fx;
    fx.SetOutFx(new FadeOutEffect);
    Built b(fx, L"ab\rcd\ref");
    // Entry 26 frames and 12 of duration: the exit starts on 38.
    std::set<std::uint16_t> leaving;
    for (int frame = 38; frame <= fxtest::LastFrame(b.lines); ++frame)
        for (const std::string& line : b.Frame(frame))
            if (line.rfind("move d", 0) == 0)
                leaving.insert(static_cast<std::uint16_t>(std::stoi(line.substr(6))));
    EXPECT_EQ(leaving, (std::set<std::uint16_t>{1, 2, 3}));

    SplashInEffect again;
    again.SetOutFx(new FadeOutEffect);
    Document d(again, L"ab\rcd\ref", 1000);
    ASSERT_GE(d.layers.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_GT(d.layers[k].size(), 5u) << k << ": " << ::testing::PrintToString(d.layers[k]);
}

class SplashInFileTest : public fxtest::FamilyFileTest<RegisterStretchEffects> { };

// Apply, delay and display are written beside the speed, but only the
// speed is read: the lines always enter together.
TEST_F(SplashInFileTest, WritesItsApplyRowsButReadsOnlyTheSpeed)
{
    text_fx* prototype = fxtest::EntryNamed(registry(), L"Splash In");
    ASSERT_NE(prototype, nullptr);
    std::unique_ptr<text_fx> fresh(prototype->Clone());
    EXPECT_EQ(Written(*fresh),
        fxtest::Element("Splash In", "apply=\"all\" apply_delay=\"0\" display=\"left_to_right\" speed=\"1000\""));
    std::unique_ptr<text_fx> read(ReadEffectText(scratch,
        fxtest::Element("Splash In", "apply=\"letter\" apply_delay=\"300\" display=\"random\" speed=\"1500\""), false));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->apply, text_fx::kAll);
    EXPECT_EQ(read->apply_delay, 0u);
    EXPECT_EQ(static_cast<SplashInEffect&>(*read).speed, 1500u);
}

using SplashInPanelTest = FxPanelTest;

TEST_F(SplashInPanelTest, OnlyTheSpeedAndTheExitRows)
{
    SplashInEffect fx;
    Show(fx);
    ASSERT_EQ(fx.panel->param_controls.size(), 2u);
    toolbox::Rect r;
    fx.panel->param_controls[0]->GetBounds(r);
    EXPECT_EQ(fx.panel->param_controls[0]->GetCommandID(), 6000);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.right - r.left, 40);
    auto* field = dynamic_cast<EditText*>(fx.panel->param_controls[1].get());
    ASSERT_NE(field, nullptr);
    field->GetBounds(r);
    EXPECT_EQ(r.left, 58);
    EXPECT_EQ(r.right - r.left, 50);
    EXPECT_EQ(field->GetFilterMode(), kFilterUnsignedDecimal);
    EXPECT_EQ(field->GetText(), L"1.00");
    toolbox::Rect group;
    fx.panel->out_group.GetBounds(group);
    EXPECT_EQ(group.top, 46);
    ASSERT_NE(fx.out_fx, nullptr);
    EXPECT_EQ(fx.out_fx->fx_flags, text_fx::kWholeText);
    EXPECT_TRUE(fx.DestroyControls());
}

} // namespace
