// "Equalizer" (12 fps): the bar as wide as the item's "W", the actions clip
// that steps the column at random, the effect clip of growing bars with the
// letter on top, the document's symbols and the panel's row of colours.
#include <string>
#include <vector>

#include "../../animation/fx_panel_support.h"
#include "../bounce/bounce_test_support.h"
#include "effects/graphic_b/equalizer_effect.h"
#include "fla/fla_shape.h"
#include "swf/define_shape_tag.h"
#include "swf/display_list_tags.h"
#include "swf/do_action_tag.h"
#include "swf/swf_shape.h"
#include "swf/swf_values.h"
#include "ui/color_button.h"

namespace {

using namespace bouncetest;
using V = std::vector<std::string>;

// One item "ab" at 20 points whose "W" is 15 points wide (or has no
// outline, its advance 10), built into a movie: the letter clip takes id 1,
// the bar's shape 2, the line clip 3, the actions clip 4, the effect clip 5.
struct EqualizerMovie {
    FontFixture fonts;
    Font font;
    ItemMovie movie;
    std::uint16_t item = 0;

    explicit EqualizerMovie(EqualizerEffect& fx, bool outline = true)
    {
        if (outline)
            fonts.fonts.outline_widths[U'W'] = 15;
        font.SetSize(20);
        fx.SetOutFx(new text_fx);
        item = movie.Build(fx, fxtest::ItemFacts(font, L"ab", 1000, 0));
        EXPECT_NE(item, 0) << fxtest::Narrow(fx.build_error);
        movie.Finish(item);
    }
    const DefineShapeTag* Bar() const
    {
        for (const auto& tag : movie.tags)
            if (tag->TagCode() == 2)
                return static_cast<const DefineShapeTag*>(tag.get());
        return nullptr;
    }
    const DefineSpriteTag* Clip(std::uint16_t id) const { return fxtest::FindSprite(movie.tags, id); }
};

TEST(Equalizer, TheBarIsAsWideAsHalfTheW)
{
    // "W" 15 wide: from 75 to −75 twips, 40 thick; without an outline the
    // advance (10): 50.
    for (const auto& [outline, half] : {std::pair{true, 75}, std::pair{false, 50}}) {
        SCOPED_TRACE(outline);
        EqualizerEffect fx;
        EqualizerMovie m(fx, outline);
        const DefineShapeTag* bar = m.Bar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->GetId(), 2);
        EXPECT_EQ(
            (std::vector<std::int32_t>{bar->bounds->xmin, bar->bounds->ymin, bar->bounds->xmax, bar->bounds->ymax}),
            (std::vector<std::int32_t>{-half, -20, half, 20}));
        const auto& records = bar->shape->records;
        ASSERT_EQ(records.size(), 3u);
        const auto& start = static_cast<const StyleChangeRecord&>(*records[0]);
        EXPECT_EQ(start.moveX, half);
        EXPECT_EQ(start.flags, 15);
        EXPECT_EQ(static_cast<const StraightEdgeRecord&>(*records[1]).dx, -2 * half);
        EXPECT_EQ(bar->shape->fillBits, 15);
        EXPECT_EQ(bar->shape->lineBits, 15);
        EXPECT_EQ(m.movie.Sprite(3), V{"0: place d1 c2"});
    }
}

TEST(Equalizer, BarsGrowFrameByFrameUnderTheLetter)
{
    EqualizerEffect fx;
    EqualizerMovie m(fx);
    EXPECT_EQ(fx.UnitFrames(), 0u);
    EXPECT_EQ(fx.UnitMs(), 1000u);
    const DefineSpriteTag* clip = m.Clip(5);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frame_count(), 5);
    // Bar i on frame i, 80 twips above the one before from 200; the letter
    // 80 higher each frame; the actions clip on top. No Stop.
    EXPECT_EQ(m.movie.Sprite(5),
        (V{"0: place d1 c3 t0,200 a256", "0: place d6 c1 'ltr' t0,0", "0: place d7 c4", "1: place d2 c3 t0,120 a256",
            "1: move d6 t0,-80", "2: place d3 c3 t0,40 a256", "2: move d6 t0,-160", "3: place d4 c3 t0,-40 a256",
            "3: move d6 t0,-240", "4: place d5 c3 t0,-120 a256", "4: move d6 t0,-320"}));
    // Green, green, yellow, yellow, red: each byte 255 as 256.
    std::vector<std::string> bands;
    for (const SwfTag* tag : clip->Tags())
        if (tag->TagCode() == 26) {
            const auto* cx = static_cast<const PlaceObject2Tag*>(tag)->cxformWithAlpha.get();
            if (cx)
                bands.push_back(std::to_string(cx->redMult) + " " + std::to_string(cx->redAdd) + ","
                    + std::to_string(cx->greenAdd) + "," + std::to_string(cx->blueAdd));
        }
    EXPECT_EQ(bands, (V{"0 0,256,0", "0 0,256,0", "0 256,256,0", "0 256,256,0", "0 256,0,0"}));
}

TEST(Equalizer, TheActionsClipStepsTheColumnAtRandom)
{
    EqualizerEffect fx;
    EqualizerMovie m(fx);
    const DefineSpriteTag* actions = m.Clip(4);
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->frame_count(), 2);
    const V dump = fxtest::DumpSprite(*actions);
    ASSERT_EQ(dump.size(), 2u);
    EXPECT_EQ(dump[1], "1: do [GotoFrame 0] [Play]");
    for (const SwfTag* tag : actions->Tags())
        if (tag->TagCode() == 12) {
            const auto& list = static_cast<const DoActionTag&>(*tag);
            std::string listing;
            EXPECT_EQ(fxtest::DecodeActions(fxtest::ActionBytes(list), listing), 0) << listing;
            if (list.Actions().size() > 2)
                // Past the first branch's 17 bytes, past the second's 12.
                EXPECT_EQ(fxtest::BranchOffsets(list), (std::vector<std::int16_t>{17, 12}));
        }
}

TEST(Equalizer, TheDocumentHoldsAGrowingSetOfBars)
{
    FontFixture fonts;
    fonts.fonts.outline_widths[U'W'] = 15;
    Font font;
    font.SetSize(20);
    EqualizerEffect fx;
    fx.SetOutFx(new text_fx);
    fxtest::ItemDocument document;
    ASSERT_NE(document.Build(fx, fxtest::ItemFacts(font, L"ab")), 0) << fxtest::Narrow(fx.build_error);
    const FlaSymbol* line = document.Symbol(L"Equalizer_Line0");
    const FlaSymbol* actions = document.Symbol(L"Equalizer_Actions0");
    ASSERT_NE(line, nullptr);
    ASSERT_NE(actions, nullptr);
    // The bar from −150 to 150 half-twips, its line style first.
    const FlaShape& shape = *line->timeline->layers.at(0)->keyframes.at(0)->shape;
    ASSERT_EQ(shape.edges.size(), 1u);
    EXPECT_EQ(shape.edges[0]->move_x, -150);
    EXPECT_EQ(shape.edges[0]->anchor_x, 300);
    EXPECT_EQ(shape.line_styles.at(0)->width, 40);
    EXPECT_EQ(document.Layers(L"Equalizer_Actions0"),
        (std::vector<V>{{"d0 {nextstep = random(100);} {if (Number(nextstep)<50) {} {\ttellTarget(\"../\") {} "
                         "{\t\tnextFrame();} {\t}} {} else {} {\ttellTarget(\"../\") {} {\t\tprevFrame();} {\t}} {}}",
            "d0 {gotoAndPlay(1);}"}}));
    const std::string l = std::to_string(line->Id()), a = std::to_string(actions->Id());
    const std::string bar0 = " | c" + l + " @0,200 ct3:256", bar1 = " | c" + l + " @0,120 ct3:256";
    const std::string bar2 = " | c" + l + " @0,40 ct3:256", bar3 = " | c" + l + " @0,-40 ct3:256";
    const std::string bar4 = " | c" + l + " @0,-120 ct3:256";
    EXPECT_EQ(document.Layers(L"Equalizer_FX0"),
        (std::vector<V>{{"d0" + bar0, "d0" + bar0 + bar1, "d0" + bar0 + bar1 + bar2, "d0" + bar0 + bar1 + bar2 + bar3,
                            "d0" + bar0 + bar1 + bar2 + bar3 + bar4},
            {"d0 | c40 'ltr' @0,0", "d0 | c40 'ltr' @0,-80", "d0 | c40 'ltr' @0,-160", "d0 | c40 'ltr' @0,-240",
                "d0 | c40 'ltr' @0,-320"},
            {"d4 | c" + a + " @0,0"}}));
    // Each bar keeps its band's tint.
    const auto& last = *document.Symbol(L"Equalizer_FX0")->timeline->layers.at(0)->keyframes.back();
    std::vector<std::string> tints;
    for (const auto& instance : last.instances)
        tints.push_back(std::to_string(instance->color_transform->red_add) + ","
            + std::to_string(instance->color_transform->green_add) + ","
            + std::to_string(instance->color_transform->blue_add));
    EXPECT_EQ(tints, (V{"0,256,0", "0,256,0", "256,256,0", "256,256,0", "256,0,0"}));
}

using EqualizerPanelTest = FxPanelTest;

TEST_F(EqualizerPanelTest, ThreeColourButtonsAGapApart)
{
    // "Colors:" 40, then three buttons 32 wide, each a gap after the last.
    EqualizerEffect fx;
    fx.line2_color = 0x123456;
    Show(fx);
    EXPECT_EQ(Ids(fx), (std::vector<std::uint32_t>{6000, 6001, 6002, 6003}));
    const std::int16_t lefts[] = {10, 58, 98, 138};
    const std::int16_t widths[] = {40, 32, 32, 32};
    for (std::size_t i = 0; i < 4; ++i) {
        toolbox::Rect r;
        fx.panel->param_controls.at(i)->GetBounds(r);
        EXPECT_EQ(r.left, lefts[i]) << i;
        EXPECT_EQ(r.right - r.left, widths[i]) << i;
        EXPECT_EQ(r.top, 58) << i;
    }
    EXPECT_EQ(static_cast<ColorButton&>(*fx.panel->param_controls.at(2)).GetColor(), 0x123456u);
    static_cast<ColorButton&>(*fx.panel->param_controls.at(3)).SetColor(0x654321, false);
    EXPECT_TRUE(fx.ControlsToParams());
    EXPECT_EQ(fx.line3_color, 0x654321u);
    EXPECT_EQ(fx.line2_color, 0x123456u);
    EXPECT_TRUE(fx.DestroyControls());
}

} // namespace
