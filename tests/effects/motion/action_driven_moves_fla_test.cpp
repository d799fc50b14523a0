// The FLA symbols of the moves driven by frame actions, through the model
// (a 550 x 400 document at 12 fps, a 24-point style): each keyframe's span,
// tween, ease, instance and script lines, and the unit scripts that hand
// each letter its values.
#include <gtest/gtest.h>

#include "../support/fx_build_support.h"
#include "../support/fx_fla_layers.h"
#include "effects/motion/alternate_effect.h"
#include "effects/motion/alternate_random_effect.h"
#include "effects/motion/collision_effect.h"
#include "effects/motion/criss_cross_effect.h"
#include "effects/motion/earthquake_effect.h"
#include "effects/motion/from_anywhere_effect.h"
#include "effects/motion/unravel_effect.h"
#include "fla/fla_document.h"
#include "fla/fla_timeline.h"

namespace {

using V = std::vector<std::string>;
using fxtest::Narrow;

// One item of `text` built into a document; the style's letter symbol is 40.
struct Document {
    FontFixture fonts; // letters 10 points wide: units at x 100, 300, ...
    Font font;
    fxtest::ItemDocument document;
    std::uint16_t item = 0;

    explicit Document(text_fx& fx, const wchar_t* text = L"ab")
    {
        font.SetSize(24);
        fx.SetOutFx(new text_fx);
        item = document.Build(fx, fxtest::ItemFacts(font, text));
        EXPECT_NE(item, 0) << Narrow(fx.build_error);
    }
    const FlaSymbol* Symbol(const std::wstring& name) const { return document.Symbol(name); }
    std::vector<V> Layers(const std::wstring& name) const { return document.Layers(name); }
    std::vector<std::wstring> LayerNames(const std::wstring& name) const { return document.LayerNames(name); }
};

// A keyframe's description begins with `prefix` (the matrix terms after it are the model's).
testing::AssertionResult Begins(const std::string& line, const std::string& prefix)
{
    if (line.rfind(prefix, 0) == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << line << " does not begin with " << prefix;
}

// The script of the item's keyframe that places unit `name`.
std::vector<std::wstring> UnitScript(const FlaSymbol& item, const std::wstring& name)
{
    for (const auto& layer : item.timeline->layers)
        for (const auto& key : layer->keyframes)
            for (const auto& instance : key->instances)
                if (instance->name == name)
                    return key->script->lines;
    return {};
}

TEST(ActionDrivenMovesFla, AlternateKeepsItsTestAndStopsOnASecondLayer)
{
    AlternateEffect fx;
    Document doc(fx, L"abcd");
    const auto layers = doc.Layers(L"Alternate_FX0");
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(doc.LayerNames(L"Alternate_FX0"), (std::vector<std::wstring>{L"Layer 1", L"Layer 2"}));
    EXPECT_EQ(layers[0],
        (V{"d23 tween | c40 'ltr' @0,-2000 ct3:0", "d0 | c40 @0,0", "d23 tween | c40 'ltr' @0,2000 ct3:0",
            "d0 | c40 @0,0"}));
    EXPECT_EQ(layers[1], (V{"d23 {if (altup == 1) {} {gotoAndPlay(26);} {}}", "d24 {stop();}", "d0 {stop();}"}));
    // Unit 3 sets its letter, then altup.
    const FlaSymbol* item = doc.Symbol(L"FX_0");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(UnitScript(*item, L"ltr_3"),
        (std::vector<std::wstring>{L"ltr_3.ltr.dummyletter = \"d\";", L"ltr_3.altup = 1;"}));

    AlternateRandomEffect random;
    Document other(random);
    const auto random_layers = other.Layers(L"Alternate_FX0");
    ASSERT_EQ(random_layers.size(), 2u);
    EXPECT_EQ(random_layers[1].at(0), "d23 {if (random(100) > 50) {} {gotoAndPlay(26);} {}}");
    EXPECT_EQ(
        UnitScript(*other.Symbol(L"FX_0"), L"ltr_1"), (std::vector<std::wstring>{L"ltr_1.ltr.dummyletter = \"b\";"}));
}

TEST(ActionDrivenMovesFla, CollisionMovesItselfFromItsActionsLayer)
{
    CollisionEffect fx;
    Document doc(fx);
    EXPECT_EQ(doc.LayerNames(L"Collision_FX0"), (std::vector<std::wstring>{L"Letter", L"Actions"}));
    const auto layers = doc.Layers(L"Collision_FX0");
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0],
        (V{"d11 tween ease80 | c40 'ltr' @-11000,0 ct3:0", "d6 tween ease-80 | c40 @0,0",
            "d6 tween ease80 | c40 @0,-800", "d2 tween ease-80 | c40 @0,0", "d2 tween ease80 | c40 @0,-400",
            "d1 tween ease-80 | c40 @0,0", "d1 tween ease80 | c40 @0,-200", "d0 | c40 @0,0 {stop();}"}));
    const std::string step = " {xpos = getProperty(this,_x) + bncstp;} {setProperty(this,_x,xpos);}";
    ASSERT_EQ(layers[1].size(), 25u);
    EXPECT_EQ(layers[1][0], "d11");
    EXPECT_EQ(layers[1][1], "d0 {bncstp = bncdst/24;}" + step);
    for (std::size_t k = 2; k < 25; ++k)
        EXPECT_EQ(layers[1][k], "d0" + step) << k;
    // The unit stands at x 0 and learns its distance in pixels.
    const FlaSymbol* item = doc.Symbol(L"FX_0");
    ASSERT_NE(item, nullptr);
    const FlaKeyframe& unit = *item->timeline->layers[1]->keyframes.at(0);
    EXPECT_EQ(unit.instances.at(0)->x, 0);
    EXPECT_EQ(
        unit.script->lines, (std::vector<std::wstring>{L"ltr_1.ltr.dummyletter = \"b\";", L"ltr_1.bncdst = 15;"}));
    EXPECT_EQ(fx.FindFlaUnit(item->timeline->layers[1].get())->x, 300);
}

TEST(ActionDrivenMovesFla, CrissCrossLayersPerCopyAndTheJump)
{
    CrissCrossEffect fx;
    Document doc(fx);
    const auto layers = doc.Layers(L"CrissCross_FX0");
    ASSERT_EQ(layers.size(), 5u);
    EXPECT_EQ(doc.LayerNames(L"CrissCross_FX0").back(), L"Actions");
    // Three keyframes a section: the flight in, its last frame, the frame between sections.
    ASSERT_EQ(layers[0].size(), 12u);
    EXPECT_EQ(V(layers[0].begin(), layers[0].begin() + 4),
        (V{"d10 tween ease-80 | c40 'ltr' @1000,-2100 ct3:26", "d0 | c40 @0,0", "d0 | c40 @0,0",
            "d10 tween ease-80 | c40 'ltr' @1000,2100 ct3:26"}));
    EXPECT_EQ(layers[0].back(), "d0 | c40 @0,0");
    // A copy takes the letter whenever it is shown anew; nothing stands between sections.
    ASSERT_EQ(layers[1].size(), 12u);
    EXPECT_EQ(V(layers[1].begin(), layers[1].begin() + 4),
        (V{"d10 tween ease-80 | c40 'ltr2' @1048,-2148 ct3:0 {ltr2.dummyletter = ltr.dummyletter;}", "d0 | c40 @0,0",
            "d0", "d10 tween ease-80 | c40 'ltr2' @1048,2148 ct3:0 {ltr2.dummyletter = ltr.dummyletter;}"}));
    EXPECT_EQ(layers[3][2], "d0 {stop();}");
    EXPECT_EQ(layers[3].back(), "d0 {stop();}");
    EXPECT_EQ(layers[4], V{"d0 {gotoAndPlay((random(4)*13)+1);}"});
}

TEST(ActionDrivenMovesFla, EarthquakeShakeSymbolLoops)
{
    EarthquakeEffect fx;
    fx.speed = 500; // F 6
    Document doc(fx);
    const FlaSymbol* shake = doc.Symbol(L"EarthquakeShake_FX0");
    ASSERT_NE(shake, nullptr);
    EXPECT_EQ(fx.shake_clip_id, shake->Id());
    EXPECT_EQ(doc.LayerNames(L"EarthquakeShake_FX0"), (std::vector<std::wstring>{L"Letter", L"Layer 2"}));
    const auto layers = doc.Layers(L"EarthquakeShake_FX0");
    EXPECT_EQ(layers[0], V{"d5 | c40 'ltr' @0,0"});
    EXPECT_EQ(layers[1],
        (V{"d4 {setProperty(\"ltr\", _x, random(3)-2);} {setProperty(\"ltr\", _y, random(3)-2);} "
           "{setProperty(\"ltr\", _rotation, random(7)-3);}",
            "d0 {gotoAndPlay(1);}"}));
    const std::string shaker
        = "d5 | c" + std::to_string(shake->Id()) + " 'ltr' @0,0 {ltr.ltr.dummyletter = ltr.dummyletter;} {stop();}";
    EXPECT_EQ(doc.Layers(L"Earthquake_FX0"), std::vector<V>{V{shaker}});
}

TEST(ActionDrivenMovesFla, FromAnywhereJumpsAndStopsFromItsActionsLayer)
{
    FromAnywhereEffect fx;
    Document doc(fx);
    const auto layers = doc.Layers(L"FromAnywhere_FX0");
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(doc.LayerNames(L"FromAnywhere_FX0"), (std::vector<std::wstring>{L"Layer 1", L"Actions"}));
    // a 8, b 4 and the rest frame; P is 100 twips in the document.
    ASSERT_EQ(layers[0].size(), 18u);
    EXPECT_TRUE(Begins(layers[0][0], "d7 tween kind6 ease-80 | c40 'ltr' @1000,-2100 m"));
    EXPECT_NE(layers[0][0].find(" ct3:0"), std::string::npos) << layers[0][0];
    EXPECT_TRUE(Begins(layers[0][1], "d3 tween kind6 ease-80 | c40 @0,-100 m"));
    EXPECT_EQ(layers[0][1].find(" ct"), std::string::npos) << layers[0][1];
    EXPECT_EQ(layers[0][2], "d0 | c40 @0,0");
    EXPECT_TRUE(Begins(layers[0][12], "d7 tween kind6 ease-80 | c40 'ltr' @3300,0 m"));
    EXPECT_TRUE(Begins(layers[0][15], "d7 tween kind6 ease-80 | c40 'ltr' @-3300,0 m"));
    EXPECT_EQ(layers[1],
        (V{"d11 {gotoAndPlay((random(6)*13)+1);}", "d12 {stop();}", "d12 {stop();}", "d12 {stop();}", "d12 {stop();}",
            "d12 {stop();}", "d0 {stop();}"}));
}

TEST(ActionDrivenMovesFla, UnravelCarriesItsInnerClipToTheSwing)
{
    UnravelEffect fx;
    Document doc(fx);
    // The inner clip waits upside down, then swings upright over U' = 9 frames.
    const auto inner = doc.Layers(L"Unravel_AnimFX0");
    ASSERT_EQ(inner.size(), 1u);
    ASSERT_EQ(inner[0].size(), 3u);
    EXPECT_TRUE(Begins(inner[0][0], "d0 | c40 'ltr' @-11000,0 m"));
    EXPECT_NE(inner[0][0].find("{stop();}"), std::string::npos);
    EXPECT_TRUE(Begins(inner[0][1], "d8 tween ease-100 | c40 @-7700,0 m"));
    EXPECT_EQ(inner[0][2], "d0 | c40 @0,0 {stop();}");
    // The outer clip holds the inner one at its origin; 165 pixels to go in
    // steps of 55, then the inner clip plays.
    const FlaSymbol* anim = doc.Symbol(L"Unravel_AnimFX0");
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(fx.anim_clip_id, anim->Id());
    const auto outer = doc.Layers(L"Unravel_FX0");
    ASSERT_EQ(outer.size(), 2u);
    EXPECT_EQ(outer[0], V{"d11 | c" + std::to_string(anim->Id()) + " 'ltr' @0,0"});
    EXPECT_EQ(outer[1],
        (V{"d0 {ltr.ltr.dummyletter = ltr.dummyletter;}",
            "d0 {x = getProperty(\"ltr\", _x);} {x += 55;} {setProperty(\"ltr\", _x, x);} {if (x >= 165) {} "
            "{\tsetProperty(\"ltr\", _x, 0);} {\tltr.play();} {\tstop();} {}}",
            "d0 {prevFrame();} {play();}"}));
    // Each unit stands at its own place, as in the movie.
    const FlaSymbol* item = doc.Symbol(L"FX_0");
    const FlaKeyframe& unit = *item->timeline->layers[1]->keyframes.at(0);
    EXPECT_EQ(unit.instances.at(0)->x, fx.FindFlaUnit(item->timeline->layers[1].get())->x);
    EXPECT_NE(unit.instances.at(0)->x, 0);
    EXPECT_EQ(unit.script->lines, std::vector<std::wstring>{L"ltr_1.ltr.dummyletter = \"b\";"});

    // Too short to carry: the inner clip plays at once, and the outer
    // clip's letter lasts the three frames its scripts loop over.
    UnravelEffect quick;
    quick.speed = 100; // U 1
    Document short_doc(quick);
    const auto quick_outer = short_doc.Layers(L"Unravel_FX0");
    ASSERT_EQ(quick_outer.size(), 2u);
    EXPECT_TRUE(Begins(quick_outer[0].at(0), "d2 |"));
    EXPECT_EQ(quick_outer[1].at(1), "d0 {ltr.play();} {stop();}");
}

} // namespace
