// The symbols of the rotation effects that show letter clips, through the
// model (12 fps, item 3, letter symbol 40): each keyframe's span, tween,
// turn, instance and script, layer names; and the state each placement
// records for the exit effect.
#include <gtest/gtest.h>

#include "../bounce/bounce_test_support.h"
#include "../support/fx_clip_makers.h"
#include "effects/rotation/double_dip_effect.h"
#include "effects/rotation/drop_flip_effect.h"
#include "effects/rotation/flip_in_split_effect.h"
#include "effects/rotation/flying_roll_effect.h"
#include "effects/rotation/h_spinner_effect.h"
#include "effects/rotation/kick_in_effect.h"
#include "effects/rotation/multi_skew_effect.h"
#include "effects/rotation/quarter_turn_effect.h"
#include "effects/rotation/revert_effects.h"
#include "effects/rotation/skew_effect.h"
#include "effects/rotation/small_roll_effect.h"
#include "effects/rotation/spin_thru_effect.h"
#include "effects/rotation/spiral_effect.h"
#include "effects/rotation/stair_flip_effect.h"
#include "effects/rotation/turn_in_effects.h"
#include "effects/rotation/turn_up_effect.h"
#include "effects/rotation/twist_effects.h"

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
    // The timeline starts with an empty layer of the document's own name.
    bool empty_first_layer = false;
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

// The document's own stretches: upside down 1.5 wide and 4 high (cos 180°
// × 4 × 65536 + 0.5 truncates to −262143), 100 pixels up, invisible;
// landed at 2.2 × 0.55.
const V kDropFlip = {
    "d15 tween kind6 | c40 'ltr' @0,-2000 m98304,-262143,0,0 ct3:0",
    "d7 tween kind2 | c40 @0,0 m144179,36045,0,0",
    "d0 | c40 @0,0 {stop();}",
};
// Ballooned in 8 frames, settled in 16: 6 × cos −60° = 3, 4 × cos −55° =
// 2.2943, 6 × sin −60° = −5.1962, −4 × sin −55° = 3.2766; alpha 0.2.
const V kKickIn = {
    "d7 tween kind6 | c40 'ltr' @0,0",
    "d15 tween kind6 | c40 @0,0 m196608,150360,-340534,214736 ct3:51",
    "d0 | c40 @0,0 {stop();}",
};
// 4 × 4 turned −120°: 4 × cos = −2, 4 × sin = −3.4641; the ease in stored
// negated.
const V kSmallRoll = {
    "d11 tween kind6 ease80 | c40 'ltr' @-480,120 m-131071,-131071,-227022,227023 ct3:0",
    "d0 | c40 @0,0 {stop();}",
};
// Half as wide in the document, upside down, 240 twips below.
const V kTurnUp = {
    "d11 tween kind6 ease-100 | c40 'ltr' @0,240 m-32767,-65535,0,0 ct3:0",
    "d0 | c40 @0,0 {stop();}",
};
// Spans 6, 24, 12, 6, 12 and 1; the wait is a keyframe without a tween;
// flown to 16 × 7 turned −45° and 25° (16 × cos 45° = 11.3137, 7 × cos 25°
// = 6.3442, 16 × sin −45°, −7 × sin 25° = −2.9583); alphas 0.4, 0.7, 0.9.
const V kFlyingRoll = {
    "d5 tween kind2 ease80 | c40 'ltr' @-400,400 m655360,262144,0,0 ct3:0",
    "d23 | c40 @-400,400 ct3:102",
    "d11 tween kind6 ease80 | c40 @-400,400 ct3:102",
    "d5 tween kind6 ease80 | c40 @1600,800 m741455,415770,-741454,-193876 ct3:179",
    "d11 tween kind2 ease-80 | c40 @1600,800 m720896,720896,0,0 ct3:230",
    "d0 | c40 @0,0 {stop();}",
};
// Heights 1.0 and 0.01 (655.36), upside down where the y axis is at 180°.
const V kHSpinner = {
    "d2 tween kind2 | c40 'ltr' @0,0 m65536,-65535,0,0",
    "d3 tween kind2 | c40 @0,0 m65536,655,0,0",
    "d4 tween kind2 | c40 @0,0",
    "d5 tween kind2 | c40 @0,0 m65536,-654,0,0",
    "d6 tween kind2 | c40 @0,0 m65536,-65535,0,0",
    "d7 tween kind2 | c40 @0,0 m65536,655,0,0",
    "d0 | c40 @0,0 {stop();}",
};
// Legs of 5 frames; the turn-overs one frame each without a tween; on the
// way down the document's heights are 0.5, 0.75 and 0.5.
const V kSpiral = {
    "d4 tween kind2 | c40 'ltr' @0,0",
    "d4 tween kind2 | c40 @0,-600 m49152,32768,0,0 ct3:205",
    "d0 | c40 @0,-1000 m49152,3932,0,0 ct3:154",
    "d4 tween kind2 | c40 @0,-1000 m-49151,-3931,0,0 ct3:154",
    "d4 tween kind2 | c40 @0,-600 m-49151,-32767,0,0 ct3:102",
    "d4 tween kind2 | c40 @0,0 m-49151,-49151,0,0 ct3:64",
    "d4 tween kind2 | c40 @0,600 m-49151,-32767,0,0 ct3:102",
    "d0 | c40 @0,1000 m-49151,-3931,0,0 ct3:154",
    "d4 tween kind2 | c40 @0,1000 m49152,3932,0,0 ct3:154",
    "d4 tween kind2 | c40 @0,600 m49152,32768,0,0 ct3:205",
    "d0 | c40 @0,0 {stop();}",
};
// The wait and the narrowing both name the letter; the flip keyframe is
// still mirrored at 1/24 (−2730.67 + 0.5), the widening starts unmirrored.
const V kRevert = {
    "d5 | c40 'ltr' @0,0 m-65535,65536,0,0",
    "d11 tween kind2 | c40 'ltr' @0,0 m-65535,65536,0,0",
    "d0 | c40 @0,0 m-2730,65536,0,0",
    "d11 tween kind2 | c40 @0,0 m2731,65536,0,0",
    "d0 | c40 @0,0 {stop();}",
};
const V kRevertAtOnce = {
    "d11 tween kind2 | c40 'ltr' @0,0 m-65535,65536,0,0",
    "d0 | c40 @0,0 m-2730,65536,0,0",
    "d11 tween kind2 | c40 @0,0 m2731,65536,0,0",
    "d0 | c40 @0,0 {stop();}",
};
const V kRevert2 = {
    "d5 | c40 'ltr' @0,0 m65536,-65535,0,0",
    "d11 tween kind2 | c40 'ltr' @0,0 m65536,-65535,0,0",
    "d0 | c40 @0,0 m65536,-2730,0,0",
    "d11 tween kind2 | c40 @0,0 m65536,2731,0,0",
    "d0 | c40 @0,0 {stop();}",
};
// Always turned to +180°; the tweens' turn gives the direction. A fifth of
// the size: 13107.2.
V Twist(const std::string& turned, int rotation)
{
    const std::string rot = " rot" + std::to_string(rotation) + "x0";
    return {"d11 tween kind6 ease-80" + rot + " | c40 'ltr' @0,0",
        "d11 tween kind6 ease80" + rot + " | c40 @0,0 m" + turned + ",0,0 ct3:51", "d2 tween kind2 | c40 @0,0",
        "d2 tween kind2 | c40 @0,0 m13107,13107,0,0 ct3:0", "d0 | c40 @0,0 {stop();}"};
}

TEST(RotationFla, EachSymbolHoldsTheKeyframesOfItsClip)
{
    const SymbolCase cases[] = {
        {Make<QuarterTurnEffect>, L"QuarterTurn_FX3", L"Letter", kQuarterTurn},
        {Make<DoubleQuarterTurnEffect>, L"QuarterTurn_FX3", L"Letter", kDoubleQuarterTurn},
        {Make<DoubleDipEffect>, L"DoubleDip_FX3", L"Letter", kDoubleDip},
        {Make<SkewEffect>, L"Skew_FX3", L"Layer 1", Skew(2)},
        {MakeWith<SkewEffect>([](SkewEffect& fx) { fx.cw = true; }), L"Skew_FX3", L"Layer 1", Skew(1)},
        {Make<MultiSkewEffect>, L"MultiSkew_FX3", L"Letter", kMultiSkew},
        {Make<DropFlipEffect>, L"DropFlip_FX3", L"Letter", kDropFlip},
        {Make<KickInEffect>, L"KickIn_FX3", L"Letter", kKickIn},
        {Make<SmallRollEffect>, L"SmallRoll_FX3", L"Letter", kSmallRoll},
        {Make<TurnUpEffect>, L"TurnUp_FX3", L"Letter", kTurnUp},
        {Make<FlyingRollEffect>, L"FlyingRoll_FX3", L"Letter", kFlyingRoll},
        {Make<HSpinnerEffect>, L"HSpinner_FX3", L"Letter", kHSpinner, true},
        {Make<SpiralEffect>, L"Spiral_FX3", L"Letter", kSpiral},
        {Make<RevertEffect>, L"Revert_FX3", L"Letter", kRevert},
        {MakeWith<RevertEffect>([](RevertEffect& fx) { fx.revert_delay = 0; }), L"Revert_FX3", L"Letter",
            kRevertAtOnce},
        {Make<Revert2Effect>, L"Revert2_FX3", L"Letter", kRevert2},
        {Make<TwistEffect>, L"Twist_FX3", L"Letter", Twist("458752,-458751", 1)},
        {MakeWith<TwistEffect>([](TwistEffect& fx) { fx.clockwise = false; }), L"Twist_FX3", L"Letter",
            Twist("458752,-458751", 2)},
        {Make<SwirlEffect>, L"Swirl_FX3", L"Letter", Twist("-458751,458752", 1)},
        {MakeWith<SwirlEffect>([](SwirlEffect& fx) { fx.clockwise = false; }), L"Swirl_FX3", L"Letter",
            Twist("-458751,458752", 2)},
    };
    for (const SymbolCase& c : cases) {
        auto fx = c.make();
        SCOPED_TRACE(fxtest::Narrow(fx->name));
        FlaBuild build(*fx, 12, 24);
        ASSERT_NE(build.symbol, nullptr);
        EXPECT_EQ(build.symbol->name, c.name);
        EXPECT_EQ(fx->effect_clip_id, build.symbol->Id());
        const auto& layers = build.symbol->timeline->layers;
        ASSERT_EQ(layers.size(), c.empty_first_layer ? 2u : 1u);
        if (c.empty_first_layer) {
            EXPECT_EQ(layers[0]->name, L"Layer 1");
            EXPECT_TRUE(layers[0]->keyframes.empty());
        }
        const FlaLayer& layer = *layers.back();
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
        {Make<DropFlipEffect>, " s1.000000,1.000000 r0,0", 2, 24},
        {Make<FlyingRollEffect>, " s1.000000,1.000000 r0,0", 2, 60},
        // 100 ms apart: 1 frame.
        {Make<HSpinnerEffect>, " s1.000000,1.000000 r0,0", 1, 34},
        {Make<Revert2Effect>, " s1.000000,1.000000 r0,0", 2, 31},
        {Make<SwirlEffect>, " s1.000000,1.000000 r0,0", 6, 30},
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
