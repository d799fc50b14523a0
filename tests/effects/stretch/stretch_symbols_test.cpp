// The stretch family's FLA symbols: each keyframe's stored span, tween kind
// and flag, ease, turn, instance name, matrix, alpha form and script, and
// whole projects exported in both document generations.
#include <filesystem>
#include <fstream>

#include "../support/fx_fla_export.h"
#include "../support/fx_player_support.h"
#include "animation/fla_export.h"
#include "core/path.h"
#include "effects/stretch/big_hop_in_effect.h"
#include "effects/stretch/blow_in_effects.h"
#include "effects/stretch/diag_stretch_effect.h"
#include "effects/stretch/elastic_effect.h"
#include "effects/stretch/frequency_effect.h"
#include "effects/stretch/funnel_effects.h"
#include "effects/stretch/hyper_stretch_effect.h"
#include "effects/stretch/low_scale_effect.h"
#include "effects/stretch/pull_back_effect.h"
#include "effects/stretch/pulled_effects.h"
#include "effects/stretch/pump_stretch_effect.h"
#include "effects/stretch/rubber_effect.h"
#include "effects/stretch/scale_in_effect.h"
#include "effects/stretch/squeeze_effect.h"
#include "effects/stretch/stretch_step_effects.h"
#include "effects/stretch/tilted_stretch_effect.h"
#include "effects/stretch/uncompress_effect.h"
#include "effects/stretch/zoom_flash_effect.h"
#include "stretch_support.h"

namespace {

using Lines = std::vector<std::string>;

using namespace stretchtest;

// One row of the symbol table: a factory, and what the symbol built from its effect must look
// like. The size comes last and has a default, so a row can leave it out.
struct SymbolCase {
    // A factory rather than an effect, so that the table holds no built state and the loop gets a
    // fresh effect for each row.
    Make make;
    // The full symbol name, including the item's index, so the rows here end in 3.
    const wchar_t* name;
    // In a line, d is the span less one (a span of 12 frames reads d11, a single frame d0), @ is
    // the position in twentieths of a point, and m holds 16.16 factors, the two scales first,
    // where 65536 is 1.0. In rot2x0 and rot1x0 the first digit is the direction, 2
    // counter-clockwise and 1 clockwise. A part that does not apply, such as the matrix of an
    // unscaled letter, is left out of the line.
    Lines keyframes; // DumpKeyframe lines
    // The letter's size in points, which the offsets scale with. At 24 points an em is 24 * 20 =
    // 480 units, so the five ems of "Pulled Left" come to 2400; at 12 points the two ems of "Pull
    // Back" come to 480.
    std::uint32_t size = 24;
};

// The matrices combine scale and turn. In "Diagonal Stretch", 633029 / 65536 is 9.659, or 10 * cos
// 15°, and 169619 / 65536 is 2.588, or 10 * sin 15°: ten times the width, turned by 15 degrees.
// The expected numbers fit adding a half and then cutting towards zero, so a negative factor can
// end one unit nearer zero than its positive twin: "Tilted Stretch" has -169619 beside 169620, and
// "Pump Stretch" -32767 beside 32768. Keep that difference when editing rows.
TEST(StretchSymbols, KeyframesOfTheSymbols)
{
    // The item is the project's fourth (index 3); letters are symbol 40.
    // "ct4" is the instance's alpha setting, "ct3" a colour transform.
    const SymbolCase cases[] = {
        {New<BigHopInEffect>, L"BigHopIn_FX3",
            {"d11 tween kind2 ease-100 | c40 'ltr' @-2400,960 m32768,32768,0,0 ct4:0",
                "d5 tween kind2 ease100 | c40 @960,-960 m1310720,98304,0,0",
                "d5 tween kind2 | c40 @0,0 m49152,49152,0,0 ct4:77", "d0 | c40 @0,0 {stop();}"}},
        {New<BlowInEffect>, L"BlowIn_FX3",
            {"d11 tween kind2 | c40 'ltr' @0,0 m1310720,1310720,0,0 ct3:0", "d0 | c40 @0,0 {stop();}"}},
        // The bounce names its symbol as "Blow In" does.
        {New<BlowInBounceEffect>, L"BlowIn_FX3",
            {"d8 tween kind2 ease-80 | c40 'ltr' @0,0 m1310720,1310720,0,0 ct3:0",
                "d2 tween kind2 ease-80 | c40 @0,0 m655,655,0,0 ct3:128", "d0 | c40 @0,0 {stop();}"}},
        // Kind 6, turning counter-clockwise, then clockwise back.
        {New<DiagStretchEffect>, L"DiagStretch_FX3",
            {"d5 tween kind6 rot2x0 | c40 'ltr' @-1000,-1000",
                "d5 tween kind6 rot1x0 | c40 @0,0 m633029,31651,-169619,8481 ct3:102", "d0 | c40 @0,0 {stop();}"}},
        {New<ElasticEffect>, L"Elastic_FX3",
            {"d3 tween kind2 | c40 'ltr' @0,0 m983040,49152,0,0 ct3:0", "d3 tween kind2 | c40 @0,0 m131072,131072,0,0",
                "d3 tween kind2 | c40 @1000,0 ct3:0", "d11 tween kind2 | c40 @0,0",
                "d11 tween kind2 ease80 | c40 @2000,0 m196608,196608,0,0", "d3 tween kind2 | c40 @0,0 m98304,98304,0,0",
                "d3 tween kind2 | c40 @1000,0 m98304,98304,0,0 ct3:0", "d3 tween kind2 | c40 @0,0 m98304,98304,0,0",
                "d0 | c40 @0,0 {stop();}"}},
        {New<FunnelDownEffect>, L"FunnelDown_FX3",
            {"d11 tween kind2 | c40 'ltr' @0,-2000 m655360,65536,0,0 ct3:0", "d0 | c40 @0,0 {stop();}"}},
        {New<FunnelUpEffect>, L"FunnelUp_FX3",
            {"d11 tween kind2 | c40 'ltr' @0,2000 m655360,65536,0,0 ct3:0", "d0 | c40 @0,0 {stop();}"}},
        {New<FunnelLeftEffect>, L"FunnelLeft_FX3",
            {"d11 tween kind2 | c40 'ltr' @2000,0 m65536,655360,0,0 ct3:0", "d0 | c40 @0,0 {stop();}"}},
        {New<FunnelRightEffect>, L"FunnelRight_FX3",
            {"d11 tween kind2 | c40 'ltr' @-2000,0 m65536,655360,0,0 ct3:0", "d0 | c40 @0,0 {stop();}"}},
        {New<HyperStretchEffect>, L"HyperStretch_FX3",
            {"d3 tween kind2 | c40 'ltr' @0,0 m1310720,16384,0,0 ct3:0", "d1 tween kind2 | c40 @0,0 m19661,65536,0,0",
                "d0 | c40 @0,0 {stop();}"}},
        {New<LowScaleEffect>, L"LowScale_FX3",
            {"d11 tween kind6 | c40 'ltr' @0,0 m665923,0,58261,-65535 ct3:0", "d0 | c40 @0,0 {stop();}"}},
        // 12 points; the overshoot reaches -600 here, -360 in the movie.
        {New<PullBackEffect>, L"PullBack_FX3",
            {"d3 tween kind6 ease100 | c40 'ltr' @480,480 m118792,-68280,55393,-387241 ct4:0",
                "d3 tween kind2 ease-100 | c40 @0,0 m13107,65536,0,0",
                "d3 tween kind2 ease100 | c40 @-600,0 m262144,65536,0,0 ct4:102", "d0 | c40 @0,0 {stop();}"},
            12},
        // Kind 6; five ems aside, ten times as wide, alpha 0 by a colour transform.
        {New<PulledLeftEffect>, L"PulledLeft_FX3",
            {"d11 tween kind6 | c40 'ltr' @2400,0 m655360,65536,0,0 ct3:0", "d0 | c40 @0,0 {stop();}"}},
        {New<PulledRightEffect>, L"PulledRight_FX3",
            {"d11 tween kind6 | c40 'ltr' @-2400,0 m655360,65536,0,0 ct3:0", "d0 | c40 @0,0 {stop();}"}},
        // 12 points; spans 12, 9, 7 and 6, kind 6, eases out and in by
        // turns; the first keyframe at half height, the alpha on the instance.
        {New<PumpStretchEffect>, L"PumpStretch_FX3",
            {"d11 tween kind6 ease-100 | c40 'ltr' @0,0 m65536,32768,0,0 ct4:128",
                "d8 tween kind6 ease100 | c40 @-480,-480 m1266058,123167,-339238,44829 ct4:77",
                "d6 tween kind6 ease-100 | c40 @-240,240 m56756,56756,-32767,32768",
                "d5 tween kind6 ease100 | c40 @240,-240 m123167,61584,44829,-22414 ct4:77", "d0 | c40 @0,0 {stop();}"},
            12},
        // The rest of six frames without a tween, the pull naming "ltr"
        // again, the bounces from eight times the height.
        {New<RubberEffect>, L"Rubber_FX3",
            {"d5 | c40 'ltr' @0,0", "d11 tween kind2 | c40 'ltr' @0,0", "d1 tween kind2 | c40 @0,0 m32768,524288,0,0",
                "d1 tween kind2 | c40 @0,0 m65536,45875,0,0", "d1 tween kind2 | c40 @0,0 m65536,111411,0,0",
                "d1 tween kind2 | c40 @0,0 m65536,52429,0,0", "d1 tween kind2 | c40 @0,0 m65536,78643,0,0",
                "d0 | c40 @0,0 {stop();}"}},
        // No turn delay: no resting keyframe.
        {With<RubberEffect>([](RubberEffect& fx) { fx.rubber_delay = 0; }), L"Rubber_FX3",
            {"d11 tween kind2 | c40 'ltr' @0,0", "d1 tween kind2 | c40 @0,0 m32768,524288,0,0",
                "d1 tween kind2 | c40 @0,0 m65536,45875,0,0", "d1 tween kind2 | c40 @0,0 m65536,111411,0,0",
                "d1 tween kind2 | c40 @0,0 m65536,52429,0,0", "d1 tween kind2 | c40 @0,0 m65536,78643,0,0",
                "d0 | c40 @0,0 {stop();}"}},
        {New<ScaleInEffect>, L"ScaleIn_FX3",
            {"d11 tween kind2 | c40 'ltr' @0,0 m655,655,0,0 ct3:0", "d0 | c40 @0,0 {stop();}"}},
        // One frame a step; colour transforms only below full alpha.
        {New<ZoomFlashEffect>, L"ZoomFlash_FX3",
            {"d0 tween kind2 | c40 'ltr' @0,0 m655360,655360,0,0 ct3:0", "d0 tween kind2 | c40 @0,0 m458752,458752,0,0",
                "d0 tween kind2 | c40 @0,0 m425984,425984,0,0 ct3:128", "d0 tween kind2 | c40 @0,0 m393216,393216,0,0",
                "d0 tween kind2 | c40 @0,0 m360448,360448,0,0 ct3:128", "d0 tween kind2 | c40 @0,0 m327680,327680,0,0",
                "d0 tween kind2 | c40 @0,0 m294912,294912,0,0 ct3:128", "d0 tween kind2 | c40 @0,0 m262144,262144,0,0",
                "d0 tween kind2 | c40 @0,0 m229376,229376,0,0 ct3:128", "d0 tween kind2 | c40 @0,0 m196608,196608,0,0",
                "d0 tween kind2 | c40 @0,0 m163840,163840,0,0 ct3:128", "d0 tween kind2 | c40 @0,0 m131072,131072,0,0",
                "d0 tween kind2 | c40 @0,0 m98304,98304,0,0 ct3:128", "d0 | c40 @0,0 {stop();}"}},
        // 20 points; the alpha on the instance; 0.2 is 13107.
        {New<StretchStepEffect>, L"StretchStep_FX3",
            {"d5 tween kind2 | c40 'ltr' @800,-800", "d5 tween kind2 | c40 @400,-800 m13107,294912,0,0 ct4:128",
                "d5 tween kind2 | c40 @0,-800", "d5 tween kind2 | c40 @0,-400 m294912,13107,0,0 ct4:128",
                "d0 | c40 @0,0 {stop();}"},
            20},
        {New<StretchStep2Effect>, L"StretchStep2_FX3",
            {"d11 tween kind2 | c40 'ltr' @800,-800", "d11 tween kind2 | c40 @400,-800 m13107,294912,0,0 ct4:128",
                "d11 tween kind2 | c40 @0,0", "d11 tween kind2 | c40 @0,-400 m294912,13107,0,0 ct4:128",
                "d0 | c40 @0,0 {stop();}"},
            20},
        {New<SqueezeEffect>, L"Squeeze_FX3",
            {"d1 tween kind2 | c40 'ltr' @0,0 m98304,98304,0,0 ct3:0",
                "d1 tween kind2 | c40 @0,0 m98304,32768,0,0 ct3:77",
                "d1 tween kind2 | c40 @0,0 m32768,98304,0,0 ct3:102",
                "d11 tween kind2 | c40 @0,0 m163840,98304,0,0 ct3:128", "d0 | c40 @0,0 {stop();}"}},
        // Kind 6, turning 2, 1, 1, 2; spans 12, 4, 12 and 4.
        {New<TiltedStretchEffect>, L"TiltedStretch_FX3",
            {"d11 tween kind6 ease-100 rot2x0 | c40 'ltr' @0,0",
                "d3 tween kind6 ease100 rot1x0 | c40 @2000,-400 m633029,443120,-169619,118734 ct3:102",
                "d11 tween kind6 ease-100 rot1x0 | c40 @0,0",
                "d3 tween kind6 ease100 rot2x0 | c40 @-2000,400 m633029,443120,169620,-118733 ct3:102",
                "d0 | c40 @0,0 {stop();}"}},
        {New<UncompressEffect>, L"Uncompress_FX3",
            {"d11 tween kind2 | c40 'ltr' @0,0 m524288,65536,0,0 ct3:0", "d0 | c40 @0,0 {stop();}"}},
    };
    // A failed ASSERT leaves the whole test, so the rows after it are not run; a failed EXPECT
    // lets the loop go on to the next row.
    for (const SymbolCase& c : cases) {
        // Declared ahead of the symbol built from it, so the effect outlives that symbol, and its
        // build_error can still be read for the message below.
        auto fx = c.make();
        // The effect's own name and speed go into each message, because the symbol name cannot
        // tell all rows apart: "Blow In" and its bounce share one, and so do the two "Rubber"
        // rows.
        const std::string what = What(*fx);
        // The row's size has to reach the builder, since the expected offsets were worked out for
        // it.
        ClipSymbol built(*fx, 12, c.size);
        // Checked first because a failed build is best explained by the effect's own error text;
        // the pointer checks that follow guard the dereferences after them.
        ASSERT_NE(built.item, 0) << what << ": " << fxtest::Narrow(fx->build_error);
        ASSERT_NE(built.symbol, nullptr) << what;
        EXPECT_EQ(built.symbol->name, c.name) << what;
        const FlaLayer* layer = built.Layer();
        ASSERT_NE(layer, nullptr) << what;
        EXPECT_EQ(layer->name, L"Letter") << what;
        // The whole list is compared at once, so an extra, absent or reordered keyframe fails as
        // surely as a wrong value, and gtest prints both lists.
        EXPECT_EQ(fxtest::DumpLayer(*layer), c.keyframes) << what;
    }
}

// "Frequency" tweens through its 33 heights in the document too, and back
// to the letter's own height over a speed of its own where the movie snaps.
TEST(StretchSymbols, FrequencyKeyframesCarryTheHeights)
{
    // The heights in 16.16 (0.1 is 6554, 1.3 is 85197, ...); 0 for 1.0,
    // where the instance keeps its default matrix.
    constexpr std::int32_t kHeights[] = {196608, 98304, 6554, 19661, 45875, 19661, 6554, 0, 98304, 131072, 98304, 0,
        6554, 32768, 85197, 124518, 163840, 144179, 98304, 52429, 6554, 32768, 72090, 91750, 131072, 157286, 170394,
        235930, 262144, 249037, 196608, 131072, 0};
    // With the default speed each step spans two frames, which is why the tweened lines below
    // start with d1.
    FrequencyEffect fx; // n = 2
    ClipSymbol built(fx);
    ASSERT_NE(built.symbol, nullptr) << fxtest::Narrow(fx.build_error);
    EXPECT_EQ(built.symbol->name, L"Frequency_FX3");
    const FlaLayer* layer = built.Layer();
    ASSERT_NE(layer, nullptr);
    // The letter starts at its own size and is given its instance name here; the keyframes for the
    // heights carry no name.
    Lines want = {"d1 tween kind2 | c40 'ltr' @0,0"};
    // Each height adds one keyframe with the width held at 65536. The 0 entries are markers and
    // not flat letters: they select the line without a matrix, as a scale of 1.0 by 1.0 is not
    // written out.
    for (std::int32_t height : kHeights)
        want.push_back(height == 0 ? std::string("d1 tween kind2 | c40 @0,0")
                                   : "d1 tween kind2 | c40 @0,0 m65536," + std::to_string(height) + ",0,0");
    // The closing keyframe lasts one frame and stops the clip. With the opening line and the 33
    // heights it makes 35 lines.
    want.push_back("d0 | c40 @0,0 {stop();}");
    EXPECT_EQ(fxtest::DumpLayer(*layer), want);

    // Half the heights: 4.0 becomes 2.0, 0.1 becomes 0.05.
    FrequencyEffect half;
    // Has to be set before the symbol is built from this effect, as the heights are worked out
    // during the build.
    half.frequency_scale = 0.5;
    ClipSymbol halved(half);
    // Guards the dereference on the next line.
    ASSERT_NE(halved.Layer(), nullptr);
    const Lines lines = fxtest::DumpLayer(*halved.Layer());
    // Stops the test before the fixed indexes below could run past the end of a shorter list.
    ASSERT_EQ(lines.size(), 35u);
    EXPECT_EQ(lines[3], "d1 tween kind2 | c40 @0,0 m65536,3277,0,0");
    // kHeights[28], the tallest: 262144 (4.0) halved to 131072 (2.0).
    EXPECT_EQ(lines[29], "d1 tween kind2 | c40 @0,0 m65536,131072,0,0");
    // The last height, kHeights[32], is a 0 marker for 1.0. Halved it becomes 0.5, no longer the
    // default, so a matrix of 32768 now appears where the full-size dump has none.
    EXPECT_EQ(lines[33], "d1 tween kind2 | c40 @0,0 m65536,32768,0,0");
}

// Every member in one project, exported by both generations of writers:
// each symbol carries its item's index, and olefile lists the file.
class StretchExport : public fxtest::FlaExportTest { };

// The order of the table matters: a row's position becomes its item's index, and with it the
// number at the end of the expected symbol name. Inserting a row renumbers those after it, with no
// edit needed elsewhere in the test.
TEST_F(StretchExport, ProjectsExportInBothGenerations)
{
    // Each name with its symbol's name before the item's index.
    struct Named {
        // The name the effect is looked up by, also printed when its symbol is not found.
        const char* name;
        // Kept apart from the display name because the two do not always match: "Diagonal Stretch"
        // gives DiagStretch, and "Blow In Bounce" shares the prefix of "Blow In".
        const wchar_t* prefix;
    } const kNames[] = {
        {"Big Hop In", L"BigHopIn_FX"},
        {"Blow In", L"BlowIn_FX"},
        {"Blow In Bounce", L"BlowIn_FX"},
        {"Diagonal Stretch", L"DiagStretch_FX"},
        {"Elastic", L"Elastic_FX"},
        {"Funnel Down", L"FunnelDown_FX"},
        {"Funnel Up", L"FunnelUp_FX"},
        {"Funnel Left", L"FunnelLeft_FX"},
        {"Funnel Right", L"FunnelRight_FX"},
        {"Hyper Stretch", L"HyperStretch_FX"},
        {"Low Scale", L"LowScale_FX"},
        {"Pull Back", L"PullBack_FX"},
        {"Frequency", L"Frequency_FX"},
        {"Pulled Left", L"PulledLeft_FX"},
        {"Pulled Right", L"PulledRight_FX"},
        {"Pump Stretch", L"PumpStretch_FX"},
        {"Rubber", L"Rubber_FX"},
        {"Scale In", L"ScaleIn_FX"},
        {"Zoom Flash", L"ZoomFlash_FX"},
        {"Stretch Step", L"StretchStep_FX"},
        {"Stretch Step 2", L"StretchStep2_FX"},
        {"Squeeze", L"Squeeze_FX"},
        {"Tilted Stretch", L"TiltedStretch_FX"},
        {"Uncompress", L"Uncompress_FX"},
        {"Cross", L"Cross_FX"},
        {"Triple Char", L"TripleChar_FX"},
    };
    // Filled in table order, so that items[i] belongs to kNames[i].
    std::vector<fxtest::PlayedItem> items;
    int y = 10;
    // Items are stacked 40 apart, from y = 10 for the first of the 26 rows to 1010 for the last; y
    // then stands at 1050.
    for (const Named& n : kNames) {
        items.push_back({.text = "Hip", .x = 10, .y = y, .fx = fxtest::NamedFx(n.name)});
        y += 40;
    }
    text_data doc;
    // The 1090 passed as y + 40 lies below the last item and grows with the table. An ASSERT
    // failing inside the helper would only return from the helper, so this wrapper is what keeps
    // the test from exporting a document that was not read properly.
    ASSERT_NO_FATAL_FAILURE(ReadProject("stretch", 400, y + 40, 20, items, doc));
    // The check is handed over as a callback, so the same search serves the documents of both
    // generations.
    ExpectBothGenerations(doc, "stretch", [&](const FlaDocument& fla) {
        for (std::size_t i = 0; i < std::size(kNames); ++i) {
            // The index separates effects that share a prefix: "Blow In" must give BlowIn_FX1 and
            // "Blow In Bounce" BlowIn_FX2. The full name is compared, so StretchStep_FX19 cannot
            // be mistaken for StretchStep2_FX20.
            const std::wstring name = kNames[i].prefix + std::to_wstring(i);
            bool found = false;
            for (const auto& symbol : fla.symbols)
                found = found || symbol->name == name;
            // An EXPECT, so one run reports each name that was not found. Other symbols in the
            // document are ignored, and their order does not matter.
            EXPECT_TRUE(found) << kNames[i].name;
        }
    });
}

} // namespace
