// The symbols of the rotation effects that show letter clips, through the
// model (12 fps, item 3, letter symbol 40): each keyframe's span, tween,
// turn, instance and script, layer names; and the state each placement
// records for the exit effect.
#include <gtest/gtest.h>

#include "../bounce/bounce_test_support.h"
#include "../support/fx_clip_makers.h"
#include "effects/rotation/double_dip_effect.h"
#include "effects/rotation/flip_in_split_effect.h"
#include "effects/rotation/multi_skew_effect.h"
#include "effects/rotation/quarter_turn_effect.h"
#include "effects/rotation/skew_effect.h"
#include "effects/rotation/spin_thru_effect.h"
#include "effects/rotation/stair_flip_effect.h"
#include "effects/rotation/turn_in_effects.h"

namespace {

using namespace bouncetest;
using V = std::vector<std::string>;
using fxtest::clips::Make;
using fxtest::clips::Maker;
using fxtest::clips::MakeWith;

struct SymbolCase {
    Maker make;
    const wchar_t* name;
    const wchar_t* layer;
    V keys;
};

// 1.25 × cos 45° × 65536 = 57926.2; −57926.2 + 0.5 truncates to −57925.
const V kQuarterTurn = {
    "d11 tween kind6 | c40 'ltr' @0,0 m57926,65536,57926,0",
    "d0 | c40 @0,0 m57926,65536,-57925,0 {stop();}",
};
const V kDoubleQuarterTurn = {
    "d11 tween kind6 | c40 'ltr' @0,0 m57926,65536,57926,0",
    "d11 tween kind6 | c40 @0,0 m57926,65536,-57925,0",
    "d0 | c40 @0,0 m57926,65536,57926,0 {stop();}",
};
// Half transparent through the instance's alpha; the turning phases tween
// clockwise; half a turn at half the size is −32768 + 0.5, truncated.
const V kDoubleDip = {
    "d9 tween kind2 | c40 'ltr' @0,0 ct4:128",
    "d9 tween kind6 rot1x0 | c40 @0,0 m196608,196608,0,0",
    "d9 tween kind2 | c40 @0,0 m-32767,-32767,0,0",
    "d9 tween kind6 rot1x0 | c40 @0,0 m-196607,-196607,0,0",
    "d9 tween kind2 | c40 @0,0 m32768,32768,0,0",
    "d0 | c40 @0,0 {stop();}",
};
// The same invisible streak either way; the tween's turn gives the direction.
V Skew(int rotation)
{
    return {"d23 tween kind6 rot" + std::to_string(rotation) + "x0 | c40 'ltr' @0,0 m52429,-5242879,0,0 ct3:0",
        "d0 | c40 @0,0 {stop();}"};
}
const std::string kShrunk = "d0 | c40 @0,0 m49152,49152,0,0";
const V kMultiSkew = {
    "d5 tween kind6 | c40 'ltr' @0,0 m139023,131072,139023,0",
    kShrunk,
    "d5 tween kind6 | c40 @0,0 m139023,131072,-139022,0",
    kShrunk,
    "d5 tween kind6 | c40 @0,0 m131072,139023,0,139023",
    kShrunk,
    "d5 tween kind6 | c40 @0,0 m131072,139023,0,-139022",
    kShrunk,
    "d5 tween kind6 | c40 @0,0 m141890,81920,-81919,141890",
    kShrunk,
    "d5 tween kind6 | c40 @0,0 m141890,81920,81920,-141889",
    "d0 | c40 @0,0 {stop();}",
};

TEST(RotationFla, EachSymbolHoldsTheKeyframesOfItsClip)
{
    const SymbolCase cases[] = {
        {Make<QuarterTurnEffect>, L"QuarterTurn_FX3", L"Letter", kQuarterTurn},
        {Make<DoubleQuarterTurnEffect>, L"QuarterTurn_FX3", L"Letter", kDoubleQuarterTurn},
        {Make<DoubleDipEffect>, L"DoubleDip_FX3", L"Letter", kDoubleDip},
        {Make<SkewEffect>, L"Skew_FX3", L"Layer 1", Skew(2)},
        {MakeWith<SkewEffect>([](SkewEffect& fx) { fx.cw = true; }), L"Skew_FX3", L"Layer 1", Skew(1)},
        {Make<MultiSkewEffect>, L"MultiSkew_FX3", L"Letter", kMultiSkew},
    };
    for (const SymbolCase& c : cases) {
        auto fx = c.make();
        SCOPED_TRACE(fxtest::Narrow(fx->name));
        FlaBuild build(*fx, 12, 24);
        ASSERT_NE(build.symbol, nullptr);
        EXPECT_EQ(build.symbol->name, c.name);
        EXPECT_EQ(fx->effect_clip_id, build.symbol->Id());
        ASSERT_EQ(build.symbol->timeline->layers.size(), 1u);
        const FlaLayer& layer = *build.symbol->timeline->layers[0];
        EXPECT_EQ(layer.name, c.layer);
        EXPECT_EQ(fxtest::DumpLayer(layer), c.keys);
    }
}

// What a placement recorded: character, place, scales and angles.
std::string Recorded(const PlacedUnit* unit)
{
    if (!unit)
        return "none";
    return std::to_string(unit->character) + " @" + std::to_string(unit->x) + "," + std::to_string(unit->y) + " s"
        + std::to_string(unit->scale_x) + "," + std::to_string(unit->scale_y) + " r" + std::to_string(unit->angle0)
        + "," + std::to_string(unit->angle1);
}

TEST(RotationFla, PlacementsRecordTheStateTheClipRestsIn)
{
    // Letters 10 points wide at size 20: unit 1 at x 300, y 200; the letter
    // clip is 1 in the movie, the letter symbol 40 in the document.
    // Unit 1 starts after the apply delay (200 ms: 2 frames; 500 ms: 6).
    struct Case {
        Maker make;
        const char* state;
        int start, unit_frames;
    } const cases[] = {
        {Make<QuarterTurnEffect>, " s1.250000,1.000000 r-45,0", 2, 12},
        {Make<DoubleQuarterTurnEffect>, " s1.250000,1.000000 r45,0", 2, 24},
        {Make<DoubleDipEffect>, " s1.000000,1.000000 r0,0", 2, 50},
        {Make<FlipInSplitEffect>, " s1.000000,1.000000 r0,0", 2, 24},
        {Make<SkewEffect>, " s1.000000,1.000000 r0,0", 6, 24},
        {Make<SpinThruEffect>, " s1.000000,1.000000 r0,0", 6, 24},
        {Make<StairFlipEffect>, " s1.000000,1.000000 r0,0", 2, 36},
        {Make<TurnInFromLeftEffect>, " s1.000000,1.000000 r0,0", 6, 25},
        {Make<TurnInFromRightEffect>, " s1.000000,1.000000 r0,0", 6, 25},
        {Make<MultiSkewEffect>, " s1.000000,1.000000 r0,0", 2, 41},
    };
    for (const Case& c : cases) {
        FontFixture fonts;
        Font font;
        font.SetSize(20);
        auto fx = c.make();
        SCOPED_TRACE(fxtest::Narrow(fx->name));
        fx->SetOutFx(new text_fx);
        ItemMovie movie;
        const std::uint16_t item = movie.Build(*fx, fxtest::ItemFacts(font, L"ab", 1000, 0));
        ASSERT_NE(item, 0) << fxtest::Narrow(fx->build_error);
        EXPECT_EQ(Recorded(fx->FindSwfUnit(2)), std::string("1 @300,200") + c.state);
        // The unit's instance, named as the standard placement names it,
        // keeps the item running for the unit's time.
        const auto lines = movie.Finish(item);
        const std::string start = std::to_string(c.start) + ": place d2 c2 'ltr_1' t300,200";
        EXPECT_TRUE(Has(lines, start)) << start;
        EXPECT_GE(fxtest::FindSprite(movie.tags, item)->frame_count(), c.start + c.unit_frames + 1);

        auto fla = c.make();
        fla->SetOutFx(new text_fx);
        fxtest::ItemDocument document;
        const std::uint16_t symbol = document.Build(*fla, fxtest::ItemFacts(font, L"ab"));
        ASSERT_NE(symbol, 0) << fxtest::Narrow(fla->build_error);
        const FlaSymbol* built = fxtest::FindSymbol(document.document, symbol);
        ASSERT_NE(built, nullptr);
        FlaLayer* unit = built->timeline->layers.at(1).get();
        EXPECT_EQ(Recorded(fla->FindFlaUnit(unit)), std::string("40 @300,200") + c.state);
        EXPECT_EQ(unit->keyframes.at(1)->script->lines, (std::vector<std::wstring>{L"ltr_1.ltr.dummyletter = \"b\";"}));
    }
}

TEST(RotationFla, BothQuarterTurnsShareTheirSymbolsNameFormat)
{
    QuarterTurnEffect one;
    DoubleQuarterTurnEffect two;
    FlaBuild first(one, 12, 24, 0);
    FlaBuild second(two, 12, 24, 1);
    EXPECT_EQ(first.symbol->name, L"QuarterTurn_FX0");
    EXPECT_EQ(second.symbol->name, L"QuarterTurn_FX1");
}

} // namespace
