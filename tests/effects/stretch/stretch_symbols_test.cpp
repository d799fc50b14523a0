// The stretch family's FLA symbols: each keyframe's stored span, tween kind
// and flag, ease, turn, instance name, matrix, alpha form and script, and
// whole projects exported in both document generations.
#include <filesystem>
#include <fstream>

#include "../support/fx_player_support.h"
#include "animation/fla_export.h"
#include "core/path.h"
#include "effects/stretch/big_hop_in_effect.h"
#include "effects/stretch/blow_in_effects.h"
#include "effects/stretch/diag_stretch_effect.h"
#include "effects/stretch/elastic_effect.h"
#include "effects/stretch/funnel_effects.h"
#include "effects/stretch/hyper_stretch_effect.h"
#include "effects/stretch/low_scale_effect.h"
#include "effects/stretch/pull_back_effect.h"
#include "stretch_support.h"

namespace {

using Lines = std::vector<std::string>;

using namespace stretchtest;

struct SymbolCase {
    Make make;
    const wchar_t* name;
    Lines keyframes; // DumpKeyframe lines
    std::uint32_t size = 24;
};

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

// Every member in one project, exported by both generations of writers:
// each symbol carries its item's index, and olefile lists the file.
TEST(StretchSymbols, ProjectsExportInBothGenerations)
{
    // Each name with its symbol's name before the item's index.
    struct Named {
        const char* name;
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
    };
    EffectRegistry::Get().Reset();
    UseEffectFamilies();
    EffectRegistry::Get().RegisterAll();
    std::vector<fxtest::PlayedItem> items;
    int y = 10;
    for (const Named& n : kNames) {
        items.push_back({.text = "Hip", .x = 10, .y = y, .fx = fxtest::NamedFx(n.name)});
        y += 40;
    }
    fxtest::TempDir dir;
    const auto project = dir.path / "stretch.qlt";
    std::ofstream(project) << fxtest::ProjectXml(400, y + 40, 20, items);
    text_data doc;
    ASSERT_TRUE(playertest::ReadProject(project, doc));
    ASSERT_EQ(doc.ItemCount(), static_cast<int>(std::size(kNames)));
    for (int version : {5, 7}) {
        SCOPED_TRACE(version);
        auto fla = BuildFlaDocument(doc, version);
        ASSERT_NE(fla, nullptr);
        for (std::size_t i = 0; i < std::size(kNames); ++i) {
            const std::wstring name = kNames[i].prefix + std::to_wstring(i);
            bool found = false;
            for (const auto& symbol : fla->symbols)
                found = found || symbol->name == name;
            EXPECT_TRUE(found) << kNames[i].name;
        }
        const auto file = dir.path / ("stretch" + std::to_string(version) + ".fla");
        ASSERT_TRUE(ExportFla(doc, Path(file.wstring()), version));
        const auto listing = dir.path / "listing.txt";
        ASSERT_EQ(
            fxtest::RunProgram(
                {"/usr/bin/python3", std::string(QUILLET_SOURCE_DIR) + "/tests/fla/data/ole_dump.py", file.string()},
                listing),
            0)
            << fxtest::Slurp(listing);
        EXPECT_NE(fxtest::Slurp(listing).find(" stream Contents "), std::string::npos);
    }
    EffectRegistry::Get().Reset();
}

} // namespace
