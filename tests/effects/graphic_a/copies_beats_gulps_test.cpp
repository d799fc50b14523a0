// "Bang", "Boggle", "Creatures", "Dance Beat", "Heart Beat", "Hickup" and
// "Hickup Rotate": their clips read back from real movies, their symbols
// from FLA documents, their actions through an independent decoder, at
// 12 fps and 24 points unless a case says otherwise.
#include <functional>

#include "../support/fx_clip_makers.h"
#include "core/app_services.h"
#include "effects/graphic_a/bang_effect.h"
#include "effects/graphic_a/boggle_effect.h"
#include "effects/graphic_a/creatures_effect.h"
#include "effects/graphic_a/dance_beat_effect.h"
#include "effects/graphic_a/heart_beat_effect.h"
#include "effects/graphic_a/hickup_effects.h"
#include "loops_and_copies_support.h"

namespace {

using namespace loopstest;
using fxtest::ShownAt;
using fxtest::StopFrame;
using fxtest::clips::Maker;

template <class E> Maker With(std::int32_t speed)
{
    return [speed] {
        auto fx = std::make_unique<E>();
        fx->speed = speed;
        return std::unique_ptr<ClipTrackEffect>(std::move(fx));
    };
}

Maker Boggle(std::int32_t shake)
{
    return [shake] {
        auto fx = std::make_unique<BoggleEffect>();
        fx->shake = shake;
        return std::unique_ptr<ClipTrackEffect>(std::move(fx));
    };
}

// One depth's state at a frame: position, scales, alpha (256 opaque).
struct Spot {
    int frame;
    std::uint16_t depth;
    std::int32_t x, y, sx, sy, alpha;
};

struct ClipCase {
    const char* what;
    Maker make;
    std::uint32_t unit_frames, unit_ms;
    int frames; // of the effect clip
    int stop; // -1 for none
    std::vector<Spot> spots;
    std::vector<std::pair<int, std::vector<std::uint16_t>>> depths; // shown at a frame
};

TEST(CopiesBeatsGulps, EffectClipsTimingAndStates)
{
    const ClipCase cases[] = {
        // F = 12: the letter from 1 % and alpha 0.3; the copies go at 13.
        {"bang", With<BangEffect>(1000), 13, 1000, 14, 13,
            {{0, 1, 0, 0, 655, 655, 77}, {12, 1, 0, 0, 65536, 65536, 256}}, {{12, {1, 2, 3, 4, 5}}, {13, {1}}}},
        // At speed 0 the letter stands at once and the copies go at frame 1.
        {"bang 0", With<BangEffect>(0), 1, 0, 2, 1, {{0, 1, 0, 0, 65536, 65536, 256}},
            {{0, {1, 2, 3, 4, 5}}, {1, {1}}}},
        // N = 12 shakes, then M = 4 frames up to 20 times and alpha 0.2, 4 back.
        {"boggle", Boggle(1000), 20, 1600, 21, 20,
            {{16, 1, 0, 0, 1310720, 1310720, 51}, {20, 1, 0, 0, 65536, 65536, 256}}, {}},
        {"boggle no shake", Boggle(0), 8, 600, 9, 8, {{4, 1, 0, 0, 1310720, 1310720, 51}}, {}},
        // F = 4: copies 3 and 4 from 3 to 8, copies 5 and 6 from 7 to 12.
        {"creatures", With<CreaturesEffect>(333), 12, 999, 13, 12, {{4, 1, 0, 0, 65536, 65536, 256}},
            {{2, {1, 2}}, {3, {1, 2, 3, 4}}, {5, {1, 3, 4}}, {7, {1, 3, 4, 5, 6}}, {8, {1, 5, 6}}, {12, {1}}}},
        // At speed 0 only the letter, at rest.
        {"creatures 0", With<CreaturesEffect>(0), 0, 0, 1, 0, {{0, 1, 0, 0, 65536, 65536, 256}}, {{0, {1}}}},
        // U = 12, A = 4: full size over 0-3, 90 % over 4-11, 60 % at 12.
        {"dance beat", With<DanceBeatEffect>(1000), 12, 1000, 13, -1,
            {{3, 1, 0, 0, 65536, 65536, 256}, {4, 1, 0, 0, 58982, 58982, 256}, {11, 1, 0, 0, 58982, 58982, 256},
                {12, 1, 0, 0, 39322, 39322, 256}},
            {}},
        // A = 0: both moves of the first third in frame 0.
        {"dance beat 2", With<DanceBeatEffect>(167), 2, 167, 3, -1,
            {{0, 1, 0, 0, 58982, 58982, 256}, {2, 1, 0, 0, 39322, 39322, 256}}, {}},
        {"dance beat 0", With<DanceBeatEffect>(0), 0, 0, 1, -1, {{0, 1, 0, 0, 65536, 65536, 256}}, {}},
        // F = 2: gulps start at 0, 3, 6, 9 and 12; identity and Stop at 15.
        {"hickup", With<HickupEffect>(200), 15, 1000, 16, 15,
            {{0, 1, 0, 0, 32768, 32768, 256}, {2, 1, 0, 0, 65536, 65536, 256}, {3, 1, 0, 0, 39322, 39322, 256},
                {6, 1, 0, 0, 49152, 49152, 256}, {9, 1, 0, 0, 58982, 58982, 256}, {12, 1, 0, 0, 65536, 65536, 256},
                {14, 1, 0, 0, 131072, 131072, 256}, {15, 1, 0, 0, 65536, 65536, 256}},
            {}},
        {"hickup 0", With<HickupEffect>(0), 5, 0, 6, 5,
            {{0, 1, 0, 0, 32768, 32768, 256}, {1, 1, 0, 0, 39322, 39322, 256}, {2, 1, 0, 0, 49152, 49152, 256},
                {3, 1, 0, 0, 58982, 58982, 256}, {4, 1, 0, 0, 65536, 65536, 256}, {5, 1, 0, 0, 65536, 65536, 256}},
            {}},
        // F = 6: the last gulp ends at 34, the way back at 40.
        {"hickup rotate", With<HickupRotateEffect>(500), 40, 3000, 41, 40,
            {{28, 1, 0, 0, 65536, 65536, 256}, {40, 1, 0, 0, 65536, 65536, 256}}, {}},
    };
    for (const auto& c : cases) {
        auto fx = c.make();
        SwfItem built(*fx);
        EXPECT_EQ(fx->UnitFrames(), c.unit_frames) << c.what;
        EXPECT_EQ(fx->UnitMs(), c.unit_ms) << c.what;
        const DefineSpriteTag& clip = built.Clip(fx->effect_clip_id);
        EXPECT_EQ(clip.frame_count(), c.frames) << c.what;
        EXPECT_EQ(StopFrame(clip), c.stop) << c.what;
        for (const Spot& s : c.spots) {
            const auto shown = ShownAt(clip, s.frame);
            const std::string where = std::string(c.what) + " frame " + std::to_string(s.frame);
            ASSERT_EQ(shown.count(s.depth), 1u) << where;
            const auto& at = shown.at(s.depth);
            EXPECT_EQ(at.x, s.x) << where;
            EXPECT_EQ(at.y, s.y) << where;
            EXPECT_EQ(at.sx, s.sx) << where;
            EXPECT_EQ(at.sy, s.sy) << where;
            EXPECT_EQ(at.alpha, s.alpha) << where;
        }
        for (const auto& [frame, depths] : c.depths)
            EXPECT_EQ(DepthsAt(clip, frame), depths) << c.what << " frame " << frame;
    }
}

// Hickup Rotate turns half a turn in each gulp and snaps upright at the
// next one's start: the moves carry the scale alone.
TEST(CopiesBeatsGulps, HickupRotateSnapsUpright)
{
    HickupRotateEffect fx;
    SwfItem built(fx);
    const DefineSpriteTag& clip = built.Clip(fx.effect_clip_id);
    // Gulp 1 ends at frame 6 at twice 0.5, turned by 180 degrees on both axes.
    const auto end = ShownAt(clip, 6).at(1);
    // trunc(-65536 + 0.5)
    EXPECT_EQ(end.sx, -65535);
    EXPECT_EQ(end.sy, -65535);
    const Lines lines = built.Dump(fx.effect_clip_id);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "7: move d1 t0,0 s39322,39322"), lines.end())
        << ::testing::PrintToString(lines);
    // In the symbol the way back (keyframe 10) turns counter-clockwise over F frames.
    HickupRotateEffect fla_fx;
    FlaItem document(fla_fx);
    const auto& keys = document.Symbol(fla_fx.effect_clip_id).timeline->layers.at(0)->keyframes;
    ASSERT_EQ(keys.size(), 11u);
    EXPECT_EQ(fxtest::DumpKeyframe(*keys[9]), "d5 tween kind6 rot2x0 | c40 @0,0 m-131071,-131071,0,0");
    EXPECT_EQ(fxtest::DumpKeyframe(*keys[1]), "d0 | c40 @0,0 m-65535,-65535,0,0");
}

TEST(CopiesBeatsGulps, BangCopiesFlyToTheDiagonals)
{
    BangEffect fx;
    SwfItem built(fx, 20);
    // S = 400 twips at 20 points: the copies head for (-800, -600),
    // (-800, 600), (400, -400) and (400, 400), and every one skews to
    // angle0 80 in the movie. Twelve steps of 800 / 12 or 400 / 12 add up
    // to a hair short of the end, which the twips truncate.
    const std::int32_t ends[4][2] = {{-799, -600}, {-799, 600}, {399, -399}, {399, 399}};
    for (int k = 0; k < 4; ++k) {
        const DefineSpriteTag& copy = built.Clip(fx.anim_ids[k]);
        EXPECT_EQ(copy.frame_count(), 13) << k;
        EXPECT_EQ(StopFrame(copy), 12) << k;
        const auto start = ShownAt(copy, 0).at(1);
        EXPECT_EQ(start.x, 0) << k;
        EXPECT_EQ(start.alpha, 256) << k;
        const auto end = ShownAt(copy, 12).at(1);
        EXPECT_EQ(end.x, ends[k][0]) << k;
        EXPECT_EQ(end.y, ends[k][1]) << k;
        EXPECT_EQ(end.alpha, 0) << k;
        // cos 80° and sin 80° on the x axis only.
        EXPECT_EQ(end.sx, 11380) << k;
        EXPECT_EQ(end.r0, 64540) << k;
        EXPECT_EQ(end.r1, 0) << k;
    }
    // Each copy's placement is followed by its actions; the removals come
    // before the Stop.
    const Lines lines = built.Dump(fx.effect_clip_id);
    const Lines head(lines.begin(), lines.begin() + 3);
    EXPECT_EQ(head[1], "0: place d2 c" + std::to_string(fx.anim_ids[0]) + " 'bltr1'");
    EXPECT_EQ(head[2].substr(0, 5), "0: do");
    const Lines tail(lines.end() - 5, lines.end());
    EXPECT_EQ(tail, (Lines{"13: remove d2", "13: remove d3", "13: remove d4", "13: remove d5", "13: do [Stop]"}));

    const auto actions = ActionsOf(built.Clip(fx.effect_clip_id));
    ASSERT_EQ(actions.size(), 5u);
    EXPECT_EQ(Listing(*actions[0].second),
        (Lines{"Pool 'bltr1/ltr:dummyletter', 'ltr:dummyletter', 'bng', 'bltr1'", "Push c0, c1", "GetVariable",
            "SetVariable", "Push c2, 40", "RandomNumber", "Push 50", "Add2", "SetVariable", "Push c3, f2, c2",
            "GetVariable", "SetProperty", "Push c3, f3, c2", "GetVariable", "SetProperty"}));
    for (int k = 0; k < 4; ++k)
        ExpectDecodes(*actions[k].second, "copy " + std::to_string(k + 1));
}

TEST(CopiesBeatsGulps, BoggleDrawsItsOffsetsWhenBuilt)
{
    auto offsets = [](std::uint32_t seed) {
        SeedRandom(seed);
        BoggleEffect fx;
        SwfItem built(fx);
        std::vector<std::pair<std::int32_t, std::int32_t>> found;
        const DefineSpriteTag& clip = built.Clip(fx.effect_clip_id);
        for (int frame = 1; frame <= 12; ++frame) {
            const auto at = ShownAt(clip, frame).at(1);
            EXPECT_EQ(at.sx, 65536) << frame;
            found.emplace_back(at.x, at.y);
        }
        return std::make_pair(found, built.Dump(fx.effect_clip_id));
    };
    const auto first = offsets(7);
    // Half the font size: 0 to 240 twips, right and down only.
    for (const auto& [x, y] : first.first) {
        EXPECT_GE(x, 0);
        EXPECT_LE(x, 240);
        EXPECT_GE(y, 0);
        EXPECT_LE(y, 240);
    }
    EXPECT_EQ(offsets(7).second, first.second);
    EXPECT_NE(offsets(8).first, first.first);

    // The symbol: N = 3 one-frame keyframes, each "ltr" at its own offset,
    // then the zoom from frame 3.
    BoggleEffect fx;
    fx.shake = 250;
    FlaItem document(fx);
    const auto lines = fxtest::DescribeLayer(*document.Symbol(fx.effect_clip_id).timeline->layers.at(0));
    ASSERT_EQ(lines.size(), 6u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(lines[i].rfind("1 ['ltr' ", 0), 0u) << lines[i];
    EXPECT_EQ(Lines(lines.begin() + 3, lines.end()),
        (Lines{"4 tween2 ['ltr' 0,0]", "4 tween2 ['ltr' 0,0 s1310720,1310720 a51]", "1 [0,0] {stop();}"}));
}

TEST(CopiesBeatsGulps, HeartBeatLoopsItsBeat)
{
    HeartBeatEffect fx;
    SwfItem built(fx);
    const DefineSpriteTag& beat = built.Clip(fx.beat_anim_id);
    EXPECT_EQ(beat.frame_count(), 12);
    EXPECT_EQ(StopFrame(beat), -1);
    // Step i (1 to 12) stands in frame i - 1: 1.5 - 0.5 i / 12 and 1 - i / 12.
    const struct {
        int frame;
        std::int32_t scale, alpha;
    } steps[] = {{2, 90112, 192}, {5, 81920, 128}, {8, 73728, 64}, {11, 65536, 0}};
    for (const auto& s : steps) {
        const auto at = ShownAt(beat, s.frame).at(1);
        EXPECT_EQ(at.sx, s.scale) << s.frame;
        EXPECT_EQ(at.sy, s.scale) << s.frame;
        EXPECT_EQ(at.alpha, s.alpha) << s.frame;
    }
    const Lines clip = built.Dump(fx.effect_clip_id);
    EXPECT_EQ(clip,
        (Lines{"0: place d1 c1 'ltr'",
            "0: do [Push \"beatltr/ltr:dummyletter\", \"ltr:dummyletter\"] [GetVariable] [SetVariable]",
            "0: place d2 c" + std::to_string(fx.beat_anim_id) + " 'beatltr'"}));
    EXPECT_EQ(built.Clip(fx.effect_clip_id).frame_count(), 1);
    // A beat of no frames: a still copy at full size over the letter.
    HeartBeatEffect still;
    still.speed = 0;
    SwfItem none(still);
    EXPECT_EQ(none.Dump(still.beat_anim_id), (Lines{"0: place d1 c1 'ltr'"}));
}

// The symbols the effect clips place: Bang's copies skew the other way for
// copies 3 and 4 (cos 80 is 11380, sin 80 64540 in 16.16, and trunc(x + 0.5)
// makes sin -80 -64539), Heart Beat's
// beat starts at 150 % and ends transparent, one frame longer than its clip.
TEST(CopiesBeatsGulps, CopyAndBeatSymbols)
{
    BangEffect bang;
    FlaItem bang_built(bang, 20);
    const char* const ends[] = {"-800,-600 s11380,65536 r64540,0 a0", "-800,600 s11380,65536 r64540,0 a0",
        "400,-400 s11380,65536 r-64539,0 a0", "400,400 s11380,65536 r-64539,0 a0"};
    for (int k = 0; k < 4; ++k) {
        const FlaSymbol& copy = bang_built.Symbol(bang.anim_ids[k]);
        EXPECT_EQ(copy.name, L"Bang_Anim" + std::to_wstring(k + 1) + L"FX0");
        EXPECT_EQ(fxtest::DescribeLayer(*copy.timeline->layers.at(0)),
            (Lines{"12 tween6 ['ltr' 0,0]", std::string("1 [") + ends[k] + "] {stop();}"}))
            << k;
    }
    HeartBeatEffect heart;
    FlaItem heart_built(heart);
    const FlaSymbol& beat = heart_built.Symbol(heart.beat_anim_id);
    EXPECT_EQ(beat.name, L"HeartBeatAnim_FX0");
    EXPECT_EQ(fxtest::DescribeLayer(*beat.timeline->layers.at(0)),
        (Lines{"12 tween2 ['ltr' 0,0 s98304,98304]", "1 [0,0 a0]"}));
}

struct SymbolCase {
    const char* what;
    Maker make;
    std::vector<std::pair<std::wstring, Lines>> layers; // name and keyframes
};

TEST(CopiesBeatsGulps, SymbolKeyframes)
{
    const SymbolCase cases[] = {
        // F = 12 at 20 points; the copies' layers span the letter's run.
        {"bang", With<BangEffect>(1000),
            {{L"Letter", {"12 tween2 ['ltr' 0,0 s655,655 a77]", "1 [0,0] {stop();}"}},
                {L"Layer 2",
                    {"12 ['bltr1' 0,0] {bltr1.ltr.dummyletter = ltr.dummyletter;} {bng = random(40) + 50;} "
                     "{setProperty(\"bltr1\", _xscale, bng);} {setProperty(\"bltr1\", _yscale, bng);}"}}}},
        // U = 12: an empty first layer, then 4, 8 and 1 frames.
        {"dance beat", With<DanceBeatEffect>(1000),
            {{L"Layer 1", {}}, {L"Letter", {"4 ['ltr' 0,0]", "8 ['ltr' 0,0 s58982,58982]", "1 [0,0 s39322,39322]"}}}},
        // F = 1, A = 0: the empty keyframe is left out, its name moves on.
        {"dance beat 1", With<DanceBeatEffect>(83),
            {{L"Layer 1", {}}, {L"Letter", {"1 ['ltr' 0,0 s58982,58982]", "1 [0,0 s39322,39322]"}}}},
        {"hickup", With<HickupEffect>(200),
            {{L"Letter",
                {"2 tween2 ['ltr' 0,0 s32768,32768]", "1 [0,0]", "2 tween2 [0,0 s39322,39322]", "1 [0,0 s78643,78643]",
                    "2 tween2 [0,0 s49152,49152]", "1 [0,0 s98304,98304]", "2 tween2 [0,0 s58982,58982]",
                    "1 [0,0 s117965,117965]", "2 tween2 [0,0]", "1 [0,0 s131072,131072]", "1 [0,0] {stop();}"}}}},
        {"hickup 0", With<HickupEffect>(0),
            {{L"Letter",
                {"1 ['ltr' 0,0 s32768,32768]", "1 [0,0 s39322,39322]", "1 [0,0 s49152,49152]", "1 [0,0 s58982,58982]",
                    "1 [0,0]", "1 [0,0] {stop();}"}}}},
        // F = 4: copies 3 and 4 wait 3 frames, 5 and 6 wait 7; the Stop
        // stands where copy 6 goes. Scale terms are s × cos, rotate terms
        // s × sin (the y one negated), in 16.16 rounded: 1.5 × cos 45 is
        // 69511, 1.2 × cos -30 is 68107, 1.1 × cos -60 is 36045.
        {"creatures", With<CreaturesEffect>(333),
            {{L"Letter", {"4 tween6 ['ltr' 0,0 s69511,65536 r69511,0]", "9 [0,0]"}},
                {L"Layer 3",
                    {"3",
                        "4 tween6 ['creature3' 0,0 s65536,69511 r0,-69510] {creature3.dummyletter = ltr.dummyletter;}",
                        "1 [0,0]", "5"}},
                {L"Layer 6",
                    {"7",
                        "4 tween6 ['creature6' 0,0 s68107,36045 r-39321,62431] "
                        "{creature6.dummyletter = ltr.dummyletter;}",
                        "1 [0,0]", "1 {stop();}"}}}},
        {"heart beat", With<HeartBeatEffect>(1000),
            {{L"Letter", {"12 ['ltr' 0,0] {beatltr.ltr.dummyletter = ltr.dummyletter;}"}},
                {L"Layer 2", {"12 ['beatltr' 0,0]"}}}},
    };
    for (const auto& c : cases) {
        auto fx = c.make();
        FlaItem built(*fx, std::string(c.what).rfind("bang", 0) == 0 ? 20 : 24);
        const FlaSymbol& symbol = built.Symbol(fx->effect_clip_id);
        for (const auto& [name, keys] : c.layers) {
            const FlaLayer* found = nullptr;
            for (const auto& layer : symbol.timeline->layers)
                if (layer->name == name)
                    found = layer.get();
            ASSERT_NE(found, nullptr) << c.what << " " << Narrow(name);
            EXPECT_EQ(fxtest::DescribeLayer(*found), keys) << c.what << " " << Narrow(name);
        }
    }
}
} // namespace
