// The in-place effects (fades, blur, flow, pulses, splits, vibrations):
// the keyframe tables of their symbols, what their clips show at the
// frames that matter, and where clip and symbol stop.
#include <functional>
#include <set>

#include "../support/fx_clip_makers.h"
#include "bounce_test_support.h"
#include "effects/bounce/fade_effects.h"
#include "effects/bounce/flow_in_effect.h"
#include "effects/bounce/pulse_effects.h"
#include "effects/bounce/split_effects.h"
#include "effects/bounce/vibration_effects.h"

namespace {

using namespace bouncetest;
using Lines = std::vector<std::string>;
using fxtest::clips::Make;
using fxtest::clips::Maker;
using fxtest::clips::MakeWith;

// How each keyframe's instance carries its alpha: '.' no instance, '0' no
// setting, 'p' a plain alpha setting, 't' a colour transform.
std::string AlphaKinds(const FlaLayer& layer)
{
    std::string kinds;
    for (const auto& k : layer.keyframes) {
        if (k->instances.empty()) {
            kinds += '.';
            continue;
        }
        switch (k->instances.front()->color_transform_kind) {
        case 0: kinds += '0'; break;
        case FlaInstance::kAlphaOnly: kinds += 'p'; break;
        case FlaInstance::kFullTransform: kinds += 't'; break;
        default: kinds += '?';
        }
    }
    return kinds;
}

struct LayerCase {
    std::size_t index;
    const wchar_t* name;
    Lines keyframes;
    const char* alpha_kinds;
};

struct SymbolCase {
    Maker make;
    std::uint32_t item_index;
    const wchar_t* symbol;
    std::size_t layers;
    std::vector<LayerCase> expected;
};

// 12 fps, size 20, the defaults. Copies that are taken away end with an
// empty keyframe; copies have names of their own so each can take the
// unit's letter from "ltr". Layers without a name of their own keep the
// document's default, counted over the symbol's layers.
TEST(InPlaceEffects, KeyframeTablesOfTheSymbols)
{
    const SymbolCase cases[] = {
        {Make<FadeInEffect>, 3, L"FadeIn_FX3", 1,
            {{0, L"Letter", {"12 tween4 ['ltr' 0,0 a0]", "1 [0,0] {stop();}"}, "p0"}}},
        // Wave 0 stands 5 × 100 twips out; wave 1 starts a frame later, one
        // step closer. The letter waits 5 frames, then fades, named both times.
        {Make<XFadeInEffect>, 3, L"XFadeIn_FX3", 21,
            {{0, L"Layer 1", {"11 ['ghost3' -500,-500 a64] {ghost3.dummyletter = ltr.dummyletter;}", "7"}, "t."},
                {2, L"Layer 3", {"11 ['ghost5' 500,500 a64] {ghost5.dummyletter = ltr.dummyletter;}", "7"}, "t."},
                {4, L"Layer 5", {"1", "11 ['ghost8' -400,-400 a64] {ghost8.dummyletter = ltr.dummyletter;}", "6"},
                    ".t."},
                {19, L"Layer 20", {"4", "11 ['ghost26' -100,100 a64] {ghost26.dummyletter = ltr.dummyletter;}", "3"},
                    ".t."},
                {20, L"Letter", {"5 ['ltr' 0,0 a0]", "12 tween4 ['ltr' 0,0 a0]", "1 [0,0] {stop();}"}, "tt0"}}},
        // p = 7, q = 5; the copies' tweens keep the default kind, and the
        // letter, opaque at frame 12, carries the Stop.
        {Make<BlurEffect>, 3, L"Blur_FX3", 3,
            {{0, L"Layer 1", {"7 tween4 ['blr1' 40,0 a0]", "4 tween4 [40,0 a128]", "1 [0,0]", "1"}, "tt0."},
                {1, L"Layer 2", {"7 tween4 ['blr2' -40,0 a0]", "4 tween4 [-40,0 a128]", "1 [0,0]", "1"}, "tt0."},
                {2, L"Letter", {"12 tween4 ['ltr' 0,0 a0]", "1 [0,0] {stop();}"}, "t0"}}},
        {Make<FlowInEffect>, 3, L"FlowIn_FX3", 1,
            {{0, L"Letter", {"12 tween2 ['ltr' -1000,-1000 s196608,196608 a0]", "1 [0,0] {stop();}"}, "t0"}}},
        {Make<PulseEffect>, 3, L"Pulse_FX3", 1,
            {{0, L"Letter", {"6 tween2 ['ltr' 0,0]", "6 tween2 [0,0 s98304,98304 a128]", "1 [0,0] {stop();}"}, "0t0"}}},
        // 13 frames: the shrink takes the odd frame.
        {MakeWith<PulseEffect>([](PulseEffect& e) { e.speed = 1083; }), 3, L"Pulse_FX3", 1,
            {{0, L"Letter", {"6 tween2 ['ltr' 0,0]", "7 tween2 [0,0 s98304,98304 a128]", "1 [0,0] {stop();}"}, "0t0"}}},
        // The letter covers n + 1 frames; the Stop stands at frame n, on the
        // second copy's layer where it is taken away.
        {Make<PulseOutEffect>, 3, L"PulseOut_FX3", 3,
            {{0, L"Letter", {"13 ['ltr' 0,0]"}, "0"},
                {1, L"Layer 2",
                    {"6 tween2 ['pulse1' 0,0 a205] {pulse1.dummyletter = ltr.dummyletter;}",
                        "5 tween2 [-60,-60 s78643,78643 a205]", "1 [0,0 a205]", "1"},
                    "ppp."},
                {2, L"Layer 3",
                    {"6 tween2 ['pulse2' 0,0 a205] {pulse2.dummyletter = ltr.dummyletter;}",
                        "5 tween2 [-80,-80 s85197,85197 a205]", "1 [0,0 a205]", "1 {stop();}"},
                    "ppp."}}},
        // The copy's first keyframe carries a colour transform of alpha 1.0.
        {Make<ZoomInEffect>, 3, L"ZoomIn_FX3", 2,
            {{0, L"Letter", {"6 tween2 ['ltr' 0,0 s655,655 a0]", "7 [0,0]"}, "t0"},
                {1, L"Zoom",
                    {"5", "6 tween2 ['zoomltr' 0,0] {zoomltr.dummyletter = ltr.dummyletter;}",
                        "1 [0,0 s262144,262144 a0]", "1 {stop();}"},
                    ".tt."}}},
        {Make<SplitEffect>, 3, L"Split_FX3", 3,
            {{0, L"Split Up",
                 {"11 tween4 ['split1ltr' 0,0 a128] {split1ltr.dummyletter = ltr.dummyletter;}", "1 [0,-1600 a0]", "1"},
                 "tt."},
                {1, L"Split Down",
                    {"11 tween4 ['split2ltr' 0,0 a128] {split2ltr.dummyletter = ltr.dummyletter;}", "1 [0,1600 a0]",
                        "1"},
                    "tt."},
                {2, L"Letter", {"12 tween4 ['ltr' 0,0 a0]", "1 [0,0] {stop();}"}, "t0"}}},
        // The letter's alpha is a plain setting; the copy is named again on
        // its second keyframe.
        {Make<SplitTallEffect>, 3, L"SplitTall_FX3", 2,
            {{0, L"Letter", {"12 tween4 ['ltr' 0,0 a0]", "1 [0,0] {stop();}"}, "p0"},
                {1, L"Layer 2",
                    {"6 tween2 ['stretchltr' 0,0 a128] {stretchltr.dummyletter = ltr.dummyletter;}",
                        "5 tween2 ['stretchltr' 0,0 s65536,262144 a205]", "1 [0,0 s65536,524288 a0]", "1"},
                    "ppp."}}},
        // "Split Wide" writes the symbol format of "Split Tall".
        {Make<SplitWideEffect>, 4, L"SplitTall_FX4", 2,
            {{0, L"Letter", {"12 tween4 ['ltr' 0,0 a0]", "1 [0,0] {stop();}"}, "p0"},
                {1, L"Layer 2",
                    {"6 tween2 ['stretchltr' 0,0 a128] {stretchltr.dummyletter = ltr.dummyletter;}",
                        "5 tween2 ['stretchltr' 0,0 s262144,65536 a205]", "1 [0,0 s524288,65536 a0]", "1"},
                    "ppp."}}},
        // s = 2: copies from frames 0, 2, 4 and 6, the unit from 8; the
        // copies go at frame 13, where the Stop is.
        {Make<VibeEffect>, 3, L"Vibe_FX3", 5,
            {{0, L"Letter", {"12 tween2 ['ltr' 0,0]", "1 [0,0 s393216,393216 a0]", "1"}, "0p."},
                {1, L"Layer 2",
                    {"2", "10 tween2 ['vibe2' 0,0] {vibe2.dummyletter = ltr.dummyletter;}", "1 [0,0 s294912,294912 a0]",
                        "1"},
                    ".0p."},
                {3, L"Layer 4",
                    {"6", "6 tween2 ['vibe4' 0,0] {vibe4.dummyletter = ltr.dummyletter;}", "1 [0,0 s131072,131072 a0]",
                        "1 {stop();}"},
                    ".0p."},
                {4, L"Layer 5",
                    {"8", "4 tween2 ['vibeltr' 0,0 s49152,49152 a0] {vibeltr.dummyletter = ltr.dummyletter;}",
                        "2 [0,0]"},
                    ".p0"}}},
        // h' = 6, g = 5: the copies start at frames 7, 12, 17 and 22 and
        // tween over f - 1 = 11 frames; the last one's end is the symbol's
        // last frame, 33.
        {Make<VibrationsEffect>, 3, L"Vibrations_FX3", 5,
            {{0, L"Layer 1",
                 {"7", "11 tween2 ['vibr1' 0,0 a128] {vibr1.dummyletter = ltr.dummyletter;}",
                     "1 [0,0 s262144,131072 a0]", "15"},
                 ".tt."},
                {2, L"Layer 3",
                    {"17", "11 tween2 ['vibr3' 0,0 a128] {vibr3.dummyletter = ltr.dummyletter;}",
                        "1 [0,0 s262144,131072 a0]", "5"},
                    ".tt."},
                {3, L"Layer 4",
                    {"22", "11 tween2 ['vibr4' 0,0 a128] {vibr4.dummyletter = ltr.dummyletter;}",
                        "1 [0,0 s262144,131072 a0] {stop();}"},
                    ".tt"},
                {4, L"Letter", {"7 tween2 ['ltr' 0,0 s196608,196608 a0]", "27 [0,0]"}, "t0"}}},
    };
    for (const auto& c : cases) {
        auto fx = c.make();
        FlaBuild build(*fx, 12, 20, c.item_index);
        const std::string what = fxtest::Narrow(fx->name);
        EXPECT_EQ(build.symbol->name, c.symbol) << what;
        ASSERT_EQ(build.symbol->timeline->layers.size(), c.layers) << what;
        for (const auto& l : c.expected) {
            const FlaLayer& layer = *build.symbol->timeline->layers.at(l.index);
            const std::string where = what + " layer " + std::to_string(l.index);
            EXPECT_EQ(layer.name, l.name) << where;
            EXPECT_EQ(DescribeLayer(layer), l.keyframes) << where;
            EXPECT_EQ(AlphaKinds(layer), l.alpha_kinds) << where;
        }
    }
}

// The frame of the symbol's "stop();", found by walking its layers.
int FlaStopFrame(const FlaSymbol& symbol)
{
    int found = -1;
    for (const auto& layer : symbol.timeline->layers) {
        int frame = 0;
        for (const auto& k : layer->keyframes) {
            if (k->script)
                for (const auto& line : k->script->lines)
                    if (line == L"stop();")
                        found = frame;
            frame += k->duration + 1;
        }
    }
    return found;
}

// Symbol and clip stop on the same frame, and there the letter is at rest;
// only the stretching splits' clips wait one frame more before their Stop.
TEST(InPlaceEffects, SymbolsStopWhereTheirClipsStop)
{
    struct Case {
        Maker make;
        int stop;
        int swf_delay = 0;
    };
    const Case cases[] = {
        {Make<FadeInEffect>, 12},
        {Make<XFadeInEffect>, 17},
        {Make<BlurEffect>, 12},
        {Make<FlowInEffect>, 12},
        {Make<PulseEffect>, 12},
        {Make<PulseOutEffect>, 12},
        {Make<ZoomInEffect>, 12},
        {Make<SplitEffect>, 12},
        {Make<SplitTallEffect>, 12, 1},
        {Make<SplitWideEffect>, 12, 1},
        {Make<VibeEffect>, 13},
        {Make<VibrationsEffect>, 33},
    };
    for (const auto& c : cases) {
        auto fx = c.make();
        SwfBuild swf(*fx, 12);
        const std::string what = fxtest::Narrow(fx->name);
        EXPECT_EQ(StopFrame(*swf.clip), c.stop + c.swf_delay) << what;
        auto fx2 = c.make();
        FlaBuild fla(*fx2, 12);
        EXPECT_EQ(FlaStopFrame(*fla.symbol), c.stop) << what;
    }
}

struct ShownCase {
    Maker make;
    std::uint32_t size;
    int frame;
    std::set<std::uint16_t> depths; // every depth shown
    std::uint16_t depth; // and the state of this one
    Shown state;
};

// What the clips show at the frames their descriptions name (12 fps).
TEST(InPlaceEffects, WhatTheClipsShow)
{
    const std::set<std::uint16_t> all_waves
        = {1, 3, 4, 5, 6, 8, 9, 10, 11, 13, 14, 15, 16, 18, 19, 20, 21, 23, 24, 25, 26};
    const ShownCase cases[] = {
        // "X Fade In": wave i at depths 5i + 3 … 5i + 6 from frame i to frame
        // i + 10; size 20 puts wave 0 500 twips out. The letter waits
        // transparent up to frame 5 and is opaque at 17.
        {Make<XFadeInEffect>, 20, 0, {1, 3, 4, 5, 6}, 3, {-500, -500, 65536, 65536, 0, 0, 64}},
        {Make<XFadeInEffect>, 20, 1, {1, 3, 4, 5, 6, 8, 9, 10, 11}, 10, {400, 400, 65536, 65536, 0, 0, 64}},
        {Make<XFadeInEffect>, 20, 10, all_waves, 26, {-100, 100, 65536, 65536, 0, 0, 64}},
        {Make<XFadeInEffect>, 20, 11, {1, 8, 9, 10, 11, 13, 14, 15, 16, 18, 19, 20, 21, 23, 24, 25, 26}, 1,
            {0, 0, 65536, 65536, 0, 0, 128}},
        {Make<XFadeInEffect>, 20, 5, all_waves, 1, {0, 0, 65536, 65536, 0, 0, 0}},
        {Make<XFadeInEffect>, 20, 6, all_waves, 1, {0, 0, 65536, 65536, 0, 0, 21}},
        {Make<XFadeInEffect>, 20, 15, {1}, 1, {0, 0, 65536, 65536, 0, 0, 213}},
        // "Blur": 20 twips aside up to size 9, 40 from size 10; half alpha at
        // frame 7, home at 11, gone at 12.
        {Make<BlurEffect>, 9, 0, {1, 2, 3}, 1, {20, 0, 65536, 65536, 0, 0, 0}},
        {Make<BlurEffect>, 10, 0, {1, 2, 3}, 2, {-40, 0, 65536, 65536, 0, 0, 0}},
        {Make<BlurEffect>, 20, 7, {1, 2, 3}, 1, {40, 0, 65536, 65536, 0, 0, 128}},
        {Make<BlurEffect>, 20, 11, {1, 2, 3}, 2, {0, 0, 65536, 65536, 0, 0, 256}},
        {Make<BlurEffect>, 20, 12, {3}, 3, {0, 0, 65536, 65536, 0, 0, 256}},
        // "Flow In" starts 50 pixels left of and above its place, three
        // times its size, transparent.
        {Make<FlowInEffect>, 20, 0, {1}, 1, {-1000, -1000, 196608, 196608, 0, 0, 0}},
        // "Pulse Out": the copies stand out r1 = -20 × size × 0.15 and
        // r2 = -20 × size × 0.2 at frame 6.
        {Make<PulseOutEffect>, 20, 6, {1, 2, 3}, 2, {-60, -60, 78643, 78643, 0, 0, 205}},
        {Make<PulseOutEffect>, 20, 6, {1, 2, 3}, 3, {-80, -80, 85197, 85197, 0, 0, 205}},
        {Make<PulseOutEffect>, 20, 12, {1}, 1, {0, 0, 65536, 65536, 0, 0, 256}},
        // "Zoom In": the copy comes at frame 5, the letter is whole at 6, the
        // copy four times as large and transparent at 11.
        {Make<ZoomInEffect>, 20, 4, {1}, 1, {0, 0, 43909, 43909, 0, 0, 171}},
        {Make<ZoomInEffect>, 20, 5, {1, 2}, 2, {0, 0, 65536, 65536, 0, 0, 256}},
        {Make<ZoomInEffect>, 20, 6, {1, 2}, 1, {0, 0, 65536, 65536, 0, 0, 256}},
        {Make<ZoomInEffect>, 20, 11, {1, 2}, 2, {0, 0, 262144, 262144, 0, 0, 0}},
        // "Split": 80 pixels up and down by frame 11.
        {Make<SplitEffect>, 20, 0, {1, 2, 3}, 1, {0, 0, 65536, 65536, 0, 0, 128}},
        {Make<SplitEffect>, 20, 11, {1, 2, 3}, 1, {0, -1600, 65536, 65536, 0, 0, 0}},
        {Make<SplitEffect>, 20, 11, {1, 2, 3}, 2, {0, 1600, 65536, 65536, 0, 0, 0}},
        // "Split Tall" / "Split Wide": 4 times at frame 6 (alpha 0.8), 8 at 11.
        {Make<SplitTallEffect>, 20, 6, {1, 2}, 2, {0, 0, 65536, 262144, 0, 0, 205}},
        {Make<SplitTallEffect>, 20, 11, {1, 2}, 2, {0, 0, 65536, 524288, 0, 0, 0}},
        {Make<SplitWideEffect>, 20, 11, {1, 2}, 2, {0, 0, 524288, 65536, 0, 0, 0}},
        // "Vibe": copies from frames 0, 2, 4 and 6; the unit, at depth 6,
        // from 8, at 75 % and transparent; all end at 12.
        {Make<VibeEffect>, 20, 1, {1}, 1, {0, 0, 92843, 92843, 0, 0, 235}},
        {Make<VibeEffect>, 20, 7, {1, 2, 3, 4}, 4, {0, 0, 76459, 76459, 0, 0, 213}},
        {Make<VibeEffect>, 20, 8, {1, 2, 3, 4, 6}, 6, {0, 0, 49152, 49152, 0, 0, 0}},
        {Make<VibeEffect>, 20, 12, {1, 2, 3, 4, 6}, 2, {0, 0, 294912, 294912, 0, 0, 0}},
        // "Vibrations": the unit lands at frame 7; copies from 7, 12, 17 and
        // 22, each gone 11 frames later.
        {Make<VibrationsEffect>, 20, 0, {5}, 5, {0, 0, 196608, 196608, 0, 0, 0}},
        {Make<VibrationsEffect>, 20, 7, {1, 5}, 1, {0, 0, 65536, 65536, 0, 0, 128}},
        {Make<VibrationsEffect>, 20, 17, {1, 2, 3, 5}, 1, {0, 0, 262144, 131072, 0, 0, 0}},
        {Make<VibrationsEffect>, 20, 18, {2, 3, 5}, 5, {0, 0, 65536, 65536, 0, 0, 256}},
        {Make<VibrationsEffect>, 20, 32, {4, 5}, 4, {0, 0, 262144, 131072, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        auto fx = c.make();
        SwfBuild build(*fx, 12, c.size);
        const std::string what
            = fxtest::Narrow(fx->name) + " size " + std::to_string(c.size) + " frame " + std::to_string(c.frame);
        const auto shown = ShownAt(*build.clip, c.frame);
        std::set<std::uint16_t> depths;
        for (const auto& [depth, state] : shown)
            depths.insert(depth);
        EXPECT_EQ(depths, c.depths) << what;
        ASSERT_EQ(shown.count(c.depth), 1u) << what;
        const Shown& s = shown.at(c.depth);
        EXPECT_EQ(s.x, c.state.x) << what;
        EXPECT_EQ(s.y, c.state.y) << what;
        EXPECT_EQ(s.sx, c.state.sx) << what;
        EXPECT_EQ(s.sy, c.state.sy) << what;
        EXPECT_EQ(s.alpha, c.state.alpha) << what;
    }
}

// "Pulse Out"'s copies swell to r1 = trunc(-20 × size × 0.15) and
// r2 = trunc(-20 × size × 0.2), as its symbol's middle keyframes show.
TEST(InPlaceEffects, PulseOutOffsetsFollowTheSize)
{
    const struct {
        std::uint32_t size;
        std::int32_t r1, r2;
    } cases[] = {{20, -60, -80}, {13, -39, -52}};
    for (const auto& c : cases) {
        PulseOutEffect fx;
        FlaBuild build(fx, 12, c.size);
        const auto& layers = build.symbol->timeline->layers;
        ASSERT_EQ(layers.size(), 3u);
        const auto& first = *layers[1]->keyframes.at(1)->instances.at(0);
        const auto& second = *layers[2]->keyframes.at(1)->instances.at(0);
        EXPECT_EQ(first.x, c.r1) << c.size;
        EXPECT_EQ(first.y, c.r1) << c.size;
        EXPECT_EQ(second.x, c.r2) << c.size;
        EXPECT_EQ(second.y, c.r2) << c.size;
    }
}

// "Flow In" writes its start scale in 16.16 (rounded) in both forms, with
// the scale part even at 1.0 and a mirror for a negative factor.
TEST(InPlaceEffects, FlowInStartScales)
{
    const struct {
        double sx, sy;
        std::int32_t x, y;
        std::int32_t fixed_x, fixed_y;
    } cases[] = {
        {1.0, 1.0, 0, 0, 65536, 65536},
        {0.5, 2.25, -50, -50, 32768, 147456},
        // trunc(-65536 + 0.5) is -65535.
        {-1.0, 3.0, 10, -5, -65535, 196608},
    };
    for (const auto& c : cases) {
        FlowInEffect fx;
        fx.flow_sx = c.sx;
        fx.flow_sy = c.sy;
        fx.flow_x = c.x;
        fx.flow_y = c.y;
        const std::string what = std::to_string(c.sx) + " x " + std::to_string(c.sy);
        SwfBuild swf(fx, 12);
        const auto* place = static_cast<const PlaceObject2Tag*>(swf.clip->Tags().at(0));
        ASSERT_NE(place->matrix, nullptr) << what;
        EXPECT_TRUE(place->matrix->hasScale) << what;
        EXPECT_EQ(place->matrix->scaleX, c.fixed_x) << what;
        EXPECT_EQ(place->matrix->scaleY, c.fixed_y) << what;
        EXPECT_EQ(place->matrix->translateX, 20 * c.x) << what;
        EXPECT_EQ(place->matrix->translateY, 20 * c.y) << what;
        FlowInEffect fx2;
        fx2.flow_sx = c.sx;
        fx2.flow_sy = c.sy;
        fx2.flow_x = c.x;
        fx2.flow_y = c.y;
        FlaBuild fla(fx2, 12);
        const auto& first = *fla.symbol->timeline->layers.at(0)->keyframes.at(0)->instances.at(0);
        EXPECT_EQ(first.matrix->scale_x, c.fixed_x) << what;
        EXPECT_EQ(first.matrix->scale_y, c.fixed_y) << what;
        EXPECT_EQ(first.matrix->translate_x, 20 * c.x) << what;
        EXPECT_EQ(first.matrix->translate_y, 20 * c.y) << what;
    }
}

// "Blur" gives both copies and the letter their character from the unit's
// placement, in each form's own order, and its clip copies nothing itself.
TEST(InPlaceEffects, BlurPlacementSetsCopiesAndLetter)
{
    FontFixture fonts;
    Font font;
    font.SetSize(20);
    {
        ItemMovie movie;
        BlurEffect fx;
        const std::uint16_t item
            = fx.BuildItemSwf(Facts(font, L"ab"), nullptr, &movie.writer, &movie.ids, &movie.depths);
        ASSERT_NE(item, 0) << fxtest::Narrow(fx.build_error);
        const Lines lines = movie.Finish(item);
        EXPECT_TRUE(Has(lines,
            "0: do [Push \"ltr_0/blr2:dummyletter\", \"a\"] [SetVariable] "
            "[Push \"ltr_0/blr1:dummyletter\", \"a\"] [SetVariable] "
            "[Push \"ltr_0/ltr:dummyletter\", \"a\"] [SetVariable]"))
            << ::testing::PrintToString(lines);
    }
    {
        BlurEffect fx;
        SwfBuild swf(fx, 12);
        int actions = 0;
        for (const SwfTag* tag : swf.clip->Tags())
            actions += tag->TagCode() == 12;
        EXPECT_EQ(actions, 1); // the Stop alone
    }
    FlaDocument5 document;
    document.SetFrameRate(12);
    BlurEffect fx;
    ASSERT_NE(fx.BuildItemFla(Facts(font, L"ab"), nullptr, &document), 0);
    const FlaKeyframe& first = *document.symbols.back()->timeline->layers.at(0)->keyframes.at(0);
    ASSERT_NE(first.script, nullptr);
    EXPECT_EQ(first.script->lines,
        (std::vector<std::wstring>{L"ltr_0.blr1.dummyletter = \"a\";", L"ltr_0.blr2.dummyletter = \"a\";",
            L"ltr_0.ltr.dummyletter = \"a\";"}));
}

} // namespace
