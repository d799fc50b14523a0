// The effects whose copies trail or surround the letter: "Lift Shadow",
// "Dimension", "Multi Fly In" and the "Shadow Trail" twins. Every copy has
// a name of its own and takes the letter of "ltr" where it is placed.
#include "effects/motion/dimension_effect.h"
#include "effects/motion/lift_shadow_effect.h"
#include "effects/motion/multi_fly_in_effect.h"
#include "effects/motion/shadow_trail_effects.h"
#include "letter_copies_support.h"

namespace {

using namespace copiestest;
using fxtest::Shown;

std::string CopyLetter(const std::string& name)
{
    return "do [Push \"" + name + ":dummyletter\", \"ltr:dummyletter\"] [GetVariable] [SetVariable]";
}

// 12 fps, 24 points: the shadow stays 100 twips right and down while the
// letter leaves it; its colour is added to a black letter.
TEST(ShadowCopies, LiftShadowLeavesTheShadowBehind)
{
    LiftShadowEffect fx;
    SwfClip build(fx);
    ASSERT_TRUE(build.ok);
    EXPECT_EQ(fx.UnitFrames(), 12u);
    EXPECT_EQ(build.Frame(0),
        (Lines{"place d1 c40 'shadowltr' t100,100 a256", CopyLetter("shadowltr"), "place d2 c40 'ltr' t100,100"}));
    EXPECT_EQ(build.Frame(12), (Lines{"move d2 t0,0", "do [Stop]"}));
    EXPECT_EQ(build.LastFrame(), 12);
    const auto* shadow = static_cast<const PlaceObject2Tag*>(build.clip.Tags().at(0));
    ASSERT_NE(shadow->cxformWithAlpha, nullptr);
    EXPECT_EQ(shadow->cxformWithAlpha->redMult, 0);
    EXPECT_EQ(shadow->cxformWithAlpha->redAdd, 129);
    EXPECT_EQ(shadow->cxformWithAlpha->greenAdd, 129);
    EXPECT_EQ(shadow->cxformWithAlpha->blueAdd, 129);
    const Shown shadow_at_end = At(build, 12, 1);
    EXPECT_EQ(shadow_at_end.x, 100);
    EXPECT_EQ(shadow_at_end.y, 100);

    // The offsets are read crossed: "shadow_x" moves the shadow down.
    fx.shadow_x = 10;
    fx.shadow_y = 0;
    SwfClip crossed(fx);
    EXPECT_EQ(crossed.Frame(0).front(), "place d1 c40 'shadowltr' t0,200 a256");

    // Without frames the letter stands at its place at once, off its shadow.
    fx.speed = 0;
    SwfClip still(fx);
    EXPECT_EQ(still.Frame(0),
        (Lines{
            "place d1 c40 'shadowltr' t0,200 a256", CopyLetter("shadowltr"), "place d2 c40 'ltr' t0,0", "do [Stop]"}));
}

TEST(ShadowCopies, LiftShadowSymbolTintsTheShadow)
{
    LiftShadowEffect fx;
    fx.shadow_color = 0x0000FF; // red
    FlaSymbolBuild build(fx);
    EXPECT_EQ(build.symbol->name, L"LiftShadow_FX3");
    EXPECT_EQ(build.LayerNames(), (std::vector<std::wstring>{L"Shadow", L"Letter"}));
    EXPECT_EQ(build.Layers(),
        (std::vector<Lines>{{"13 ['shadowltr' 100,100] {shadowltr.dummyletter = ltr.dummyletter;}"},
            {"12 tween4 ['ltr' 100,100]", "1 [0,0] {stop();}"}}));
    const FlaInstance& shadow = *build.symbol->timeline->layers[0]->keyframes[0]->instances[0];
    ASSERT_NE(shadow.color_transform, nullptr);
    EXPECT_EQ(shadow.color_transform->red_multiplier, 0);
    EXPECT_EQ(shadow.color_transform->red_add, 256);
    EXPECT_EQ(shadow.color_transform->green_add, 0);
}

// F = 6, h = 480. The letter goes round its diamond; each shadow, larger,
// goes round a wider one; the clip stops before the shadows are taken away.
TEST(ShadowCopies, DimensionCirclesTheDiamonds)
{
    DimensionEffect fx;
    SwfClip build(fx);
    ASSERT_TRUE(build.ok);
    EXPECT_EQ(fx.UnitFrames(), 37u);
    EXPECT_EQ(fx.UnitMs(), 3000u);
    const Lines first = build.Frame(0);
    ASSERT_EQ(first.size(), 9u);
    EXPECT_EQ(first[0], "place d1 c40 'ltr'");
    EXPECT_EQ(first[1], "place d2 c40 'shadow1ltr' a128");
    EXPECT_EQ(first[2], CopyLetter("shadow1ltr"));
    EXPECT_EQ(build.Frame(37), (Lines{"do [Stop]", "remove d2", "remove d3", "remove d4", "remove d5"}));
    EXPECT_EQ(build.LastFrame(), 37);
    const struct {
        int frame;
        std::uint16_t depth;
        std::int32_t x, y;
    } spots[] = {
        {12, 1, -480, 0},
        {18, 1, 0, 480},
        {24, 1, 480, 0},
        {30, 1, 0, 0},
        {6, 2, -9, 0},
        {12, 2, -537, 0},
        {18, 2, 0, 528},
        {24, 2, 537, 0},
        {30, 2, 9, 0},
        {6, 3, -24, 0},
        {6, 4, -33, 0},
        {6, 5, -52, 0},
        {12, 3, -600, 0},
        {12, 4, -657, 0},
        {12, 5, -724, 0},
        {36, 2, 0, 0},
    };
    // Linear runs add their steps one by one and truncate, so a run can
    // end a twip short of its end.
    for (const auto& spot : spots) {
        const Shown s = At(build, spot.frame, spot.depth);
        EXPECT_NEAR(s.x, spot.x, 1) << "frame " << spot.frame << " d" << spot.depth;
        EXPECT_NEAR(s.y, spot.y, 1) << "frame " << spot.frame << " d" << spot.depth;
    }
    // Shadow 0 is 1.2 times as large on its way, and half transparent.
    EXPECT_EQ(At(build, 12, 2).sx, 78643);
    EXPECT_EQ(At(build, 12, 2).alpha, 128);
    EXPECT_EQ(At(build, 36, 2).sx, 65536);
}

TEST(ShadowCopies, DimensionSymbol)
{
    DimensionEffect fx;
    FlaSymbolBuild build(fx);
    EXPECT_EQ(build.symbol->name, L"Dimension_FX3");
    EXPECT_EQ(
        build.LayerNames(), (std::vector<std::wstring>{L"Letter", L"Layer 2", L"Layer 3", L"Layer 4", L"Layer 5"}));
    const auto layers = build.Layers();
    EXPECT_EQ(layers[0],
        (Lines{"6 tween4 ['ltr' 0,0]", "6 tween4 [0,0]", "6 tween4 [-480,0]", "6 tween4 [0,480]", "6 tween4 [480,0]",
            "8 [0,0]"}));
    EXPECT_EQ(layers[1],
        (Lines{"6 tween2 ['shadow1ltr' 0,0 a128] {shadow1ltr.dummyletter = ltr.dummyletter;}",
            "6 tween4 [-9,0 s78643,78643 a128]", "6 tween4 [-537,0 s78643,78643 a128]",
            "6 tween4 [0,528 s78643,78643 a128]", "6 tween4 [537,0 s78643,78643 a128]",
            "6 tween2 [9,0 s78643,78643 a128]", "1 [0,0 a128]"}));
    // Only the outermost shadow's layer goes on to "stop();".
    EXPECT_EQ(Spans(*build.symbol->timeline->layers[3]), (std::vector<int>{6, 6, 6, 6, 6, 6, 1}));
    EXPECT_EQ(Spans(*build.symbol->timeline->layers[4]), (std::vector<int>{6, 6, 6, 6, 6, 6, 1, 1}));
    EXPECT_EQ(layers[4].back(), "1 {stop();}");
}

// m = 6 at the default 500 ms; F = 960 and G = -1440 at 24 points.
TEST(ShadowCopies, MultiFlyInFliesSixTimes)
{
    MultiFlyInEffect fx;
    SwfClip build(fx);
    ASSERT_TRUE(build.ok);
    EXPECT_EQ(fx.UnitFrames(), 36u);
    EXPECT_EQ(fx.UnitMs(), 3000u);
    EXPECT_EQ(At(build, 0, 1).x, -960);
    EXPECT_EQ(At(build, 0, 1).y, -1440);
    EXPECT_EQ(At(build, 0, 1).alpha, 0);
    EXPECT_EQ(fxtest::ShownAt(build.clip, 4).count(2), 0u);
    EXPECT_EQ(At(build, 5, 2).x, -1440);
    EXPECT_EQ(At(build, 5, 2).y, -960);
    EXPECT_TRUE(Has(build.Frame(5), CopyLetter("fly2ltr")));
    EXPECT_EQ(At(build, 23, 5).x, -480);
    EXPECT_EQ(At(build, 23, 5).y, 960);
    EXPECT_EQ(fxtest::ShownAt(build.clip, 28).count(6), 0u);
    EXPECT_EQ(At(build, 29, 6).x, -480);
    EXPECT_EQ(At(build, 29, 6).y, -960);
    EXPECT_TRUE(Has(build.Frame(12), "remove d2"));
    EXPECT_EQ(build.Frame(36).back(), "do [Stop]");
    EXPECT_TRUE(Has(build.Frame(36), "remove d6"));
    EXPECT_EQ(build.LastFrame(), 36);
    EXPECT_EQ(fxtest::ShownAt(build.clip, 36).size(), 1u);

    // m = 1: the copies show up in frames 0 to 4 and the clip stops at 6.
    fx.speed = 83;
    SwfClip quick(fx);
    EXPECT_EQ(At(quick, 0, 2).x, -1440);
    EXPECT_EQ(At(quick, 4, 6).x, -480);
    EXPECT_EQ(quick.LastFrame(), 6);
    EXPECT_EQ(fxtest::StopFrame(quick.clip), 6);
}

TEST(ShadowCopies, MultiFlyInSymbolStopsOnALayerOfItsOwn)
{
    MultiFlyInEffect fx;
    FlaSymbolBuild build(fx);
    EXPECT_EQ(build.symbol->name, L"MultiFlyIn_FX3");
    ASSERT_EQ(build.symbol->timeline->layers.size(), 7u);
    const auto& layers = build.symbol->timeline->layers;
    EXPECT_EQ(layers[0]->name, L"Letter");
    EXPECT_EQ(layers[6]->name, L"Layer 7");
    EXPECT_EQ(Spans(*layers[0]), (std::vector<int>{6, 31}));
    EXPECT_EQ(Spans(*layers[1]), (std::vector<int>{5, 6, 1}));
    EXPECT_EQ(Spans(*layers[5]), (std::vector<int>{29, 6, 1}));
    EXPECT_EQ(fxtest::DescribeLayer(*layers[6]), (Lines{"36", "1 {stop();}"}));
    EXPECT_EQ(Alphas(*layers[1]), (std::vector<int>{-1, 0, 256}));
    const FlaKeyframe& flight = *layers[1]->keyframes[1];
    EXPECT_TRUE(flight.tween_option);
    EXPECT_EQ(flight.tween_kind, 6);
    EXPECT_EQ(flight.instances.front()->name, L"fly2ltr");
}

// m = 12, q = 1, N = 5: copy k at frame k with alphas 0.84 ... 0.2, gone
// 13 frames later.
TEST(ShadowCopies, ShadowTrailFollowsTheLetter)
{
    ShadowTrailEffect fx;
    SwfClip build(fx);
    ASSERT_TRUE(build.ok);
    EXPECT_EQ(fx.UnitFrames(), 18u);
    EXPECT_EQ(fx.UnitMs(), 1501u);
    EXPECT_EQ(build.Frame(0), (Lines{"place d1 c40 'ltr' t-2000,0"}));
    const int alphas[] = {215, 174, 133, 92, 51};
    for (int k = 1; k <= 5; ++k) {
        const std::string name = "trail" + std::to_string(k) + "ltr";
        const std::string depth = std::to_string(k + 1);
        const std::string placed = "place d" + depth + " c40 '" + name + "' t-2000,0 a" + std::to_string(alphas[k - 1]);
        EXPECT_TRUE(Has(build.Frame(k), placed)) << placed;
        EXPECT_TRUE(Has(build.Frame(k), CopyLetter(name))) << k;
        EXPECT_TRUE(Has(build.Frame(k + 13), "remove d" + depth)) << k;
    }
    EXPECT_EQ(build.Frame(18), (Lines{"remove d6", "do [Stop]"}));
    EXPECT_EQ(build.LastFrame(), 18);

    ShadowTrailScaledEffect scaled;
    SwfClip grown(scaled);
    EXPECT_EQ(grown.Frame(0), (Lines{"place d1 c40 'ltr' t-2000,0 s655,655"}));

    // No copies: the letter glides alone and the clip stops a frame later.
    fx.max_shadows = 0;
    SwfClip alone(fx);
    EXPECT_EQ(alone.Frame(13), (Lines{"do [Stop]"}));
    EXPECT_EQ(alone.LastFrame(), 13);

    // So many copies that their depths would pass 16 bits fail the build.
    fx.max_shadows = 70000;
    EXPECT_FALSE(SwfClip(fx).ok);
}

TEST(ShadowCopies, ShadowTrailSymbolStartsCopiesEarlier)
{
    ShadowTrailEffect fx;
    FlaSymbolBuild build(fx);
    EXPECT_EQ(build.symbol->name, L"ShadowTrail_FX3");
    const auto layers = build.Layers();
    ASSERT_EQ(layers.size(), 7u);
    EXPECT_EQ(layers[0], (Lines{"12 tween4 ease100 ['ltr' -2000,0]", "6 [0,0]"}));
    EXPECT_EQ(layers[1],
        (Lines{"1", "12 tween4 ease100 ['trail1ltr' -2000,0 a215] {trail1ltr.dummyletter = ltr.dummyletter;}",
            "1 [0,0 a215]"}));
    EXPECT_EQ(layers[5],
        (Lines{"5", "12 tween4 ease100 ['trail5ltr' -2000,0 a51] {trail5ltr.dummyletter = ltr.dummyletter;}",
            "1 [0,0 a51]"}));
    EXPECT_EQ(layers[6], (Lines{"17", "1 {stop();}"}));
    EXPECT_EQ(build.LayerNames().front(), L"Layer 1");

    // At 30 fps a copy comes every 3 frames: copy 1 at 3 in the clip, at 1
    // in the document.
    ShadowTrailEffect fast;
    SwfClip clip(fast, 30);
    EXPECT_EQ(fxtest::ShownAt(clip.clip, 2).count(2), 0u);
    EXPECT_EQ(At(clip, 3, 2).x, -2000);
    FlaSymbolBuild symbol(fast, 30);
    EXPECT_EQ(Spans(*symbol.symbol->timeline->layers[1]).front(), 1);

    ShadowTrailScaledEffect scaled;
    FlaSymbolBuild grown(scaled);
    EXPECT_EQ(grown.symbol->name, L"ShadowTrail_FX3");
    EXPECT_EQ(grown.Layers()[0].front(), "12 tween2 ease100 ['ltr' -2000,0 s655,655]");
}

} // namespace
