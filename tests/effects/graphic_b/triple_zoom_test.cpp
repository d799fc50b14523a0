// "Triple Zoom": three copies of every line grow and turn together; the
// two lower ones drift and fade out, the top one rests turned by -5
// degrees and carries the line to the exit effect. Letters 10 points wide
// at 24 points (one em 480 twips, half an em 240), 12 fps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

#include "../../animation/fx_panel_support.h"
#include "../support/fx_build_support.h"
#include "../support/fx_catalogue_support.h"
#include "../support/fx_fla_layers.h"
#include "../support/fx_line_item_builds.h"
#include "../support/fx_movie_replay.h"
#include "effects/exit/explode_effect.h"
#include "effects/exit/fade_out_effect.h"
#include "effects/graphic_b/triple_zoom_effect.h"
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
    Document(text_fx& fx, const wchar_t* text, std::uint32_t halign = 1, std::uint32_t duration = 0)
        : DocumentItem(fx, text, halign, duration)
    {
    }
};

// The "@x,y" of each keyframe of a dumped layer.
Lines Places(const Lines& layer)
{
    Lines places;
    for (const std::string& key : layer) {
        const std::size_t at = key.find(" @");
        places.push_back(at == std::string::npos ? "-" : key.substr(at + 1, key.find(' ', at + 1) - at - 1));
    }
    return places;
}

// The stored span and tween of each keyframe.
Lines Spans(const Lines& layer)
{
    Lines spans;
    for (const std::string& key : layer)
        spans.push_back(key.substr(0, key.find(" |")));
    return spans;
}

TEST(TripleZoom, TheTopCopyGrowsToRestTurnedAndTheOthersGo)
{
    auto writer = RateOnlyWriter(12);
    TripleZoomEffect timing;
    timing.swf_writer = writer.get();
    // 1000 ms: n 12, m 6.
    EXPECT_EQ(timing.UnitFrames(), 36u);
    EXPECT_EQ(timing.UnitMs(), 3000u);

    TripleZoomEffect fx;
    Built b(fx, L"ab");
    // The item sprite is 1, the line sprite 2; every copy starts at a
    // tenth of its size: A at (0, 288), B at (-48, 240), C at (0, 240).
    EXPECT_EQ(b.Frame(0),
        (Lines{"place d1 c2 t0,288 s6554,6554 a26", "place d2 c2 t-48,240 s6554,6554 a26",
            "place d3 c2 t0,240 s6554,6554 a51"}));
    // C is at full size on 12, turned by -5 degrees: cos 5 = 0.99619,
    // sin 5 = 0.08716.
    const Shown top = b.At(12).at(3);
    EXPECT_EQ(top.x, 0);
    EXPECT_EQ(top.y, 240);
    EXPECT_EQ(top.alpha, 256);
    EXPECT_NEAR(top.sx, 65287, 1);
    EXPECT_NEAR(top.sy, 65287, 1);
    EXPECT_NEAR(std::abs(top.r0), 5712, 1);
    EXPECT_LT(b.At(11).at(3).sx, 62000);
    // A and B grow with it to alpha 0.3, then drift; faded out by 35,
    // taken away on 36; C stays.
    EXPECT_EQ(b.At(12).at(1).alpha, 77);
    EXPECT_EQ(b.At(18).at(1).x, 96);
    EXPECT_EQ(b.At(18).at(1).y, 192);
    EXPECT_EQ(b.At(24).at(2).x, -96);
    EXPECT_EQ(b.At(24).at(2).y, 288);
    for (std::uint16_t depth : {1, 2}) {
        EXPECT_GT(b.At(34).at(depth).alpha, 0) << depth;
        EXPECT_EQ(b.At(35).at(depth).alpha, 0) << depth;
        EXPECT_EQ(b.At(36).count(depth), 0u) << depth;
    }
    EXPECT_EQ(b.At(36).count(3), 1u);
    // The line sprite holds its glyphs half an em above their line.
    EXPECT_EQ(b.movie.Sprite(2), (Lines{"0: place d1 c50 t-100,0", "0: place d2 c51 t100,0"}));
}

// At the end of their growth (frame 12 at 1000 ms) the three copies stand
// at full size, each turned by its own angle: A (bottom) by -15 degrees,
// B (the middle one) by -10 and C (top) by -5. The terms are the rotation
// rule's for scale 1, worked out by hand: ScaleX = ScaleY = cos a × 65536,
// RotateSkew0 = sin a × 65536 and RotateSkew1 = -sin a × 65536, each +0.5
// and truncated. The document's second keyframes carry the same matrices.
TEST(TripleZoom, EachCopyEndsItsGrowthTurnedByItsOwnAngle)
{
    const struct {
        std::uint16_t depth;
        const char* copy;
        std::int32_t scale, r0, r1;
    } rows[] = {
        {1, "A, -15", 63303, -16961, 16962},
        {2, "B, -10", 64540, -11379, 11380},
        {3, "C, -5", 65287, -5711, 5712},
    };
    TripleZoomEffect fx;
    Built b(fx, L"ab");
    TripleZoomEffect again;
    Document d(again, L"ab");
    ASSERT_GE(d.layers.size(), 3u);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.copy);
        const Shown at = b.At(12).at(row.depth);
        EXPECT_EQ(at.sx, row.scale);
        EXPECT_EQ(at.sy, row.scale);
        EXPECT_EQ(at.r0, row.r0);
        EXPECT_EQ(at.r1, row.r1);
        const Lines& layer = d.layers[row.depth - 1u];
        ASSERT_GE(layer.size(), 2u);
        const std::string matrix = " m" + std::to_string(row.scale) + "," + std::to_string(row.scale) + ","
            + std::to_string(row.r0) + "," + std::to_string(row.r1);
        EXPECT_NE(layer[1].find(matrix), std::string::npos) << layer[1];
    }
}

// While the lower copies drift (moves only, frames 13 to 35) they keep
// their full size and their turn: each axis of the matrix stays 65536
// long, the rotate terms never standing beside a scale left at 1.0.
TEST(TripleZoom, TheLowerCopiesKeepTheirSizeWhileTheyDrift)
{
    TripleZoomEffect fx;
    Built b(fx, L"ab");
    for (int frame = 13; frame <= 35; ++frame)
        for (std::uint16_t depth : {1, 2}) {
            const Shown copy = b.At(frame).at(depth);
            EXPECT_NEAR(std::hypot(copy.sx, copy.r0), 65536, 2) << "depth " << depth << " on " << frame;
            EXPECT_NEAR(std::hypot(copy.sy, copy.r1), 65536, 2) << "depth " << depth << " on " << frame;
            EXPECT_NE(copy.r0, 0) << "depth " << depth << " on " << frame;
        }
}

// The document's keyframes show each copy's drift exactly as worked out:
// yA0 288, yA2 192, yA3 249, yA4 297, yA5 345, yB4 240, yB5 192; centred,
// xA2 96, xA3 0, xA4 9, xA5 18, xB0 -48, xB2 0, xB3 -96, xB4 -115, xB5 -105.
// Left-aligned the line of 400 twips stands at 200 and every x follows it,
// each value truncated before the next: xB4 = trunc(104 - 19.2) = 84.
TEST(TripleZoom, TheCopiesDriftThroughTheirTable)
{
    const struct {
        std::uint32_t halign;
        Lines a, b, c;
    } cases[] = {
        {1, {"@0,288", "@0,288", "@96,192", "@0,249", "@9,297", "@18,345"},
            {"@-48,240", "@-48,240", "@0,240", "@-96,288", "@-115,240", "@-105,192"}, {"@0,240", "@0,240"}},
        {0, {"@200,288", "@200,288", "@296,192", "@200,249", "@209,297", "@218,345"},
            {"@152,240", "@152,240", "@200,240", "@104,288", "@84,240", "@93,192"}, {"@200,240", "@200,240"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.halign);
        TripleZoomEffect fx;
        Document d(fx, L"ab", c.halign);
        ASSERT_GE(d.layers.size(), 3u);
        EXPECT_EQ(Places(d.layers[0]), c.a);
        EXPECT_EQ(Places(d.layers[1]), c.b);
        EXPECT_EQ(Places(d.layers[2]), c.c);
    }
    // Spans n, m, m, m, m - 1 and 1; A's drift by plain tweens, B's by
    // tweens of kind 6; C rests 4m + 1 frames. Alpha on the instance.
    TripleZoomEffect fx;
    Document d(fx, L"ab");
    EXPECT_EQ(Spans(d.layers[0]), (Lines{"d11 tween kind6", "d5 tween", "d5 tween", "d5 tween", "d4 tween", "d0"}));
    EXPECT_EQ(Spans(d.layers[1]),
        (Lines{"d11 tween kind6", "d5 tween kind6", "d5 tween kind6", "d5 tween kind6", "d4 tween kind6", "d0"}));
    EXPECT_EQ(Spans(d.layers[2]), (Lines{"d11 tween kind6", "d24"}));
    const std::string line = " | c" + std::to_string(d.id + 1);
    EXPECT_EQ(d.layers[0][0], "d11 tween kind6" + line + " @0,288 m6554,6554,0,0 ct4:26");
    EXPECT_NE(d.layers[0][5].find("ct4:0"), std::string::npos) << d.layers[0][5];
    EXPECT_EQ(d.layers[2][1].find(" ct"), std::string::npos) << d.layers[2][1];
}

// The top copy holds its rest in the document until the item's duration
// is over, where the movie's exit starts too.
TEST(TripleZoom, TheDocumentHoldsTheLineForTheItemsDuration)
{
    TripleZoomEffect fx;
    Document d(fx, L"ab", 1, 1000);
    ASSERT_GE(d.layers.size(), 3u);
    EXPECT_EQ(Spans(d.layers[2]), (Lines{"d11 tween kind6", "d36"}));
}

TEST(TripleZoom, EveryLineHasItsThreeCopiesFromTheFirstFrame)
{
    TripleZoomEffect fx;
    Built three(fx, L"ab\rcd\ref");
    Lines placed;
    for (const auto& line : three.Frame(0))
        placed.push_back(line.substr(0, 11));
    EXPECT_EQ(placed,
        (Lines{"place d1 c2", "place d2 c2", "place d3 c2", "place d4 c3", "place d5 c3", "place d6 c3", "place d7 c4",
            "place d8 c4", "place d9 c4"}));
    // The line sprites come before the item sprite.
    std::vector<std::uint16_t> sprites;
    for (const auto& tag : three.movie.tags)
        if (tag->TagCode() == 39)
            sprites.push_back(static_cast<const DefineSpriteTag&>(*tag).GetId());
    EXPECT_EQ(sprites, (std::vector<std::uint16_t>{2, 3, 4, 1}));
    // Each line's unit is its top copy.
    std::set<std::uint16_t> units;
    for (const auto& [depth, placed_unit] : fx.swf_units)
        units.insert(depth);
    EXPECT_EQ(units, (std::set<std::uint16_t>{3, 6, 9}));
}

TEST(TripleZoom, ShortSpeedsEndAtRest)
{
    // n 0: every copy has only its placement; the top one stands at rest
    // at once, the others go on frame 1. n 1: m 0, the drift has no frames.
    for (std::int32_t speed : {0, 83}) {
        SCOPED_TRACE(speed);
        TripleZoomEffect fx;
        fx.speed = speed;
        Built b(fx, L"ab");
        const int rest = speed == 0 ? 0 : 1;
        const Shown top = b.At(rest).at(3);
        EXPECT_EQ(top.alpha, 256);
        EXPECT_NEAR(top.sx, 65287, 1);
        EXPECT_NEAR(std::abs(top.r0), 5712, 1);
        EXPECT_EQ(b.At(1).count(1), 0u);
        EXPECT_EQ(b.At(1).count(2), 0u);

        TripleZoomEffect again;
        again.speed = speed;
        Document d(again, L"ab");
        for (const Lines& layer : d.layers)
            for (const std::string& key : layer)
                EXPECT_NE(key.rfind("d65535", 0), 0u) << key;
        ASSERT_GE(d.layers.size(), 3u);
        EXPECT_NE(d.layers[2].back().find("@0,240"), std::string::npos) << d.layers[2].back();
        EXPECT_EQ(d.layers[2].back().find(" ct"), std::string::npos) << d.layers[2].back();
    }
}

TEST(TripleZoom, AnEmptyTextLeavesOnlyTheLoopActions)
{
    for (const wchar_t* text : {L"", L"\r\r"}) {
        TripleZoomEffect fx;
        Built b(fx, text);
        ASSERT_EQ(b.lines.size(), 1u);
        EXPECT_NE(b.lines[0].find("do [Stop]"), std::string::npos) << b.lines[0];
        EXPECT_EQ(b.movie.ids, 1) << "no line sprite";
    }
}

// Each line's top copy is one unit of the exit effect: three lines fade
// out as three units, in the movie and in the document.
TEST(TripleZoom, EachLineLeavesAsAUnit)
{
    TripleZoomEffect fx;
    fx.SetOutFx(new FadeOutEffect);
    Built b(fx, L"ab\rcd\ref");
    // Entry 36 frames and 12 of duration: the exit starts on 48.
    std::set<std::uint16_t> leaving;
    for (int frame = 48; frame <= fxtest::LastFrame(b.lines); ++frame)
        for (const std::string& line : b.Frame(frame))
            if (line.rfind("move d", 0) == 0)
                leaving.insert(static_cast<std::uint16_t>(std::stoi(line.substr(6))));
    EXPECT_EQ(leaving, (std::set<std::uint16_t>{3, 6, 9}));

    TripleZoomEffect again;
    again.SetOutFx(new FadeOutEffect);
    Document d(again, L"ab\rcd\ref", 1, 1000);
    ASSERT_GE(d.layers.size(), 9u);
    for (std::size_t k = 0; k < 9; ++k) {
        // The top copy's layer goes on past its two keyframes with the
        // exit's; the lower copies' keep their six.
        const std::size_t entry = k % 3 == 2 ? 2 : 6;
        if (k % 3 == 2)
            EXPECT_GT(d.layers[k].size(), entry) << k << ": " << ::testing::PrintToString(d.layers[k]);
        else
            EXPECT_EQ(d.layers[k].size(), entry) << k << ": " << ::testing::PrintToString(d.layers[k]);
    }
}

// An exit that bursts each unit into copies ("Explode") copies what the
// unit shows, its whole line, not a letter clip: each line's copies are
// clips of that line's own sprite.
TEST(TripleZoom, AnExplodingLineBurstsIntoCopiesOfItself)
{
    TripleZoomEffect fx;
    fx.SetOutFx(new ExplodeEffect);
    Built b(fx, L"ab\rcd");
    // The character a placement line shows: "place d3 c12 ..." gives 12.
    const auto character = [](const std::string& line) { return std::stoi(line.substr(line.find(" c") + 2)); };
    // The exit's clip placed at a depth of the item (named after its
    // unit), then the one it shows at depth 1, twice down: burst, fragment,
    // what the fragment shows.
    const auto shown_by = [&](int depth) {
        int clip = 0;
        for (const std::string& line : b.lines)
            if (line.find("place d" + std::to_string(depth) + " c") != std::string::npos
                && line.find("'ltr_") != std::string::npos)
                clip = character(line);
        for (int level = 0; level < 2 && clip != 0; ++level) {
            const Lines sprite = b.movie.Sprite(static_cast<std::uint16_t>(clip));
            clip = 0;
            for (const std::string& line : sprite)
                if (line.rfind("0: place d1 ", 0) == 0)
                    clip = character(line.substr(3));
        }
        return clip;
    };
    // The line sprites are 2 and 3; the top copies stand at depths 3 and 6.
    EXPECT_EQ(shown_by(3), 2) << ::testing::PrintToString(b.lines);
    EXPECT_EQ(shown_by(6), 3);
}

using TripleZoomPanelTest = FxPanelTest;

TEST_F(TripleZoomPanelTest, OnlyTheSpeedAndTheExitRows)
{
    TripleZoomEffect fx;
    Show(fx);
    ASSERT_EQ(fx.panel->param_controls.size(), 2u);
    toolbox::Rect r;
    fx.panel->param_controls[0]->GetBounds(r);
    EXPECT_EQ(fx.panel->param_controls[0]->GetCommandID(), 6000);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 10);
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
    field->SetText(L"0.5", false);
    EXPECT_TRUE(fx.ControlsToParams());
    EXPECT_EQ(fx.speed, 500);
    EXPECT_TRUE(fx.DestroyControls());
}

} // namespace
