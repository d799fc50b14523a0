// The wave effects' FLA symbols: each keyframe's stored span, tween kind
// and flag, instance name, matrix, alpha form and script, and whole
// projects exported in both document generations.
#include <filesystem>
#include <fstream>

#include "../support/fx_fla_export.h"
#include "../support/fx_player_support.h"
#include "animation/fla_export.h"
#include "core/path.h"
#include "cyber_wave_support.h"
#include "effects/cyber_wave/alpha_wave_effect.h"
#include "effects/cyber_wave/fly_in_wave_effect.h"
#include "effects/cyber_wave/ripple_effect.h"
#include "effects/cyber_wave/wave_effect.h"

namespace {

using Lines = std::vector<std::string>;

using namespace cyberwavetest;

struct SymbolCase {
    Maker make;
    const wchar_t* name;
    Lines keyframes; // DumpKeyframe lines
    std::uint32_t size = 24;
};

TEST(CyberWaveSymbols, KeyframesOfTheSymbols)
{
    // The item is the project's fourth (index 3); letters are symbol 40.
    // "ct3" is a colour transform of the instance.
    const SymbolCase cases[] = {
        // Twelve one-frame keyframes without tweens; the arc's eleven name
        // their instance, the last stands at rest with the Stop.
        {Make<WaveEffect>, L"Wave_FX3",
            {"d0 | c40 'ltr' @-1200,0", "d0 | c40 'ltr' @-1140,-120 m62739,62739,18942,-18941",
                "d0 | c40 'ltr' @-1040,-220 m61059,61059,23806,-23805",
                "d0 | c40 'ltr' @-920,-280 m63420,63420,16520,-16519",
                "d0 | c40 'ltr' @-800,-320 m64032,64032,13961,-13960",
                "d0 | c40 'ltr' @-680,-340 m65256,65256,6054,-6053",
                "d0 | c40 'ltr' @-560,-340 m65446,65446,-3429,3430",
                "d0 | c40 'ltr' @-440,-320 m64480,64480,-11717,11718",
                "d0 | c40 'ltr' @-320,-280 m63122,63122,-17623,17624",
                "d0 | c40 'ltr' @-200,-220 m61853,61853,-21660,21661",
                "d0 | c40 'ltr' @-100,-120 m62966,62966,-18173,18174", "d0 | c40 @0,0 {stop();}"}},
        // The first keyframe by its position alone; 40 % as a colour transform.
        {Make<RippleEffect>, L"Ripple_FX3",
            {"d5 tween kind2 | c40 'ltr' @-4000,0", "d5 tween kind2 | c40 @-3000,-1000 m655360,65536,0,0 ct3:102",
                "d5 tween kind2 | c40 @-2000,0", "d5 tween kind2 | c40 @-1000,1000 m655360,65536,0,0 ct3:102",
                "d0 | c40 @0,0 {stop();}"}},
        // No script: the clip plays again.
        {Make<AlphaWaveEffect>, L"AlphaWave_FX3",
            {"d5 tween kind2 | c40 'ltr' @0,0 m131072,32768,0,0",
                "d5 tween kind2 | c40 @-240,0 m98304,229376,0,0 ct3:26", "d0 | c40 @0,0 m131072,16384,0,0"}},
        // Kinds 6, 6, 6, 2, 2, 2 over 4, 3, 9, 6, 8 and 4 frames; the
        // clip's pause becomes a tween from the dot at alpha 0 to the dot
        // without a colour transform.
        {Make<FlyInWaveEffect>, L"FlyInWave_FX3",
            {"d3 tween kind6 | c40 'ltr' @-2400,-480 m957845,957845,221136,-221135 ct3:0",
                "d2 tween kind6 | c40 @-1000,-280 m652343,652343,-62812,62813 ct3:179",
                "d8 tween kind6 | c40 @660,-300 m241305,241305,-102427,102428 ct3:205",
                "d5 tween kind2 | c40 @0,0 m655,655,0,0 ct3:0", "d7 tween kind2 | c40 @0,0 m655,655,0,0",
                "d3 tween kind2 | c40 @0,0 m163840,163840,0,0", "d0 | c40 @0,0 {stop();}"}},
    };
    for (const SymbolCase& c : cases) {
        auto fx = c.make();
        const std::string what = What(*fx);
        ClipSymbol built(*fx, 12, c.size);
        ASSERT_NE(built.item, 0) << what << ": " << fxtest::Narrow(fx->build_error);
        ASSERT_NE(built.symbol, nullptr) << what;
        EXPECT_EQ(built.symbol->name, c.name) << what;
        const FlaLayer* layer = built.Layer();
        ASSERT_NE(layer, nullptr) << what;
        EXPECT_EQ(layer->name, L"Letter") << what;
        EXPECT_EQ(fxtest::DumpLayer(*layer), c.keyframes) << what;
    }
}

// At a speed of no frames the pulse has no runs: the movie's one frame
// shows its start, twice as wide and half as high, and so does the
// document's one keyframe, rather than the pulse's flat end.
TEST(CyberWaveSymbols, AlphaWaveWithoutFramesShowsThePulsesStart)
{
    AlphaWaveEffect fx;
    fx.speed = 0;
    ClipSymbol built(fx, 12);
    ASSERT_NE(built.Layer(), nullptr) << fxtest::Narrow(fx.build_error);
    EXPECT_EQ(fxtest::DumpLayer(*built.Layer()), (Lines{"d0 | c40 'ltr' @0,0 m131072,32768,0,0"}));
}

// The symbols that do not follow the speed or the rate stay as they are.
TEST(CyberWaveSymbols, ConstantSymbolsIgnoreRateAndSpeed)
{
    for (std::uint8_t rate : {1, 24}) {
        WaveEffect wave;
        ClipSymbol wave_built(wave, rate);
        ASSERT_NE(wave_built.Layer(), nullptr) << int(rate);
        EXPECT_EQ(wave_built.Layer()->keyframes.size(), 12u) << int(rate);
        FlyInWaveEffect fly;
        fly.fade_speed = 250;
        ClipSymbol fly_built(fly, rate);
        ASSERT_NE(fly_built.Layer(), nullptr) << int(rate);
        std::vector<int> spans;
        for (const auto& key : fly_built.Layer()->keyframes)
            spans.push_back(key->duration + 1);
        EXPECT_EQ(spans, (std::vector<int>{4, 3, 9, 6, 8, 4, 1})) << int(rate);
    }
}

// Every member in one project, exported by both generations of writers:
// each symbol carries its item's index, and olefile lists the file.
class CyberWaveExport : public fxtest::FlaExportTest { };

TEST_F(CyberWaveExport, ProjectsExportInBothGenerations)
{
    struct Named {
        const char* name;
        const wchar_t* prefix;
    } const kNames[] = {
        {"Wave", L"Wave_FX"},
        {"Ripple", L"Ripple_FX"},
        {"Alpha Wave", L"AlphaWave_FX"},
        {"Fly In Wave", L"FlyInWave_FX"},
    };
    std::vector<fxtest::PlayedItem> items;
    int y = 10;
    for (const Named& n : kNames) {
        items.push_back({.text = "Hip", .x = 10, .y = y, .fx = fxtest::NamedFx(n.name)});
        y += 40;
    }
    text_data doc;
    ASSERT_NO_FATAL_FAILURE(ReadProject("waves", 400, y + 40, 20, items, doc));
    ExpectBothGenerations(doc, "waves", [&](const FlaDocument& fla) {
        for (std::size_t i = 0; i < std::size(kNames); ++i) {
            const std::wstring name = kNames[i].prefix + std::to_wstring(i);
            EXPECT_TRUE(fxtest::SymbolNamed(fla, name) != nullptr) << kNames[i].name;
        }
    });
}

} // namespace
