// The effects whose copies split or shake off the letter: the "Fall Split"
// and "Side Split" twins, the "Shocked" twins and the sprints. Each copy
// has a name of its own and takes the letter of "ltr" where it is placed.
#include "effects/motion/fall_split_effects.h"
#include "effects/motion/shocked_effects.h"
#include "effects/motion/side_split_effects.h"
#include "effects/motion/sprint_effects.h"
#include "letter_copies_support.h"

namespace {

using namespace copiestest;
using fxtest::Shown;

// Compares the clips and symbols of the splitting, shaking and sprinting effects with expected
// frame lines, keyframe spans and alphas. Most tests run a table in which mirrored or related
// effects share one body and differ by a sign or a few end values. Each row is built first as a
// clip, whose frames are checked at the points where copies come and go, and then as a symbol,
// whose layers must tell the same story in spans. CopyLetter supplies the script line expected
// wherever a copy receives its letter.
std::string CopyLetter(const std::string& name)
{
    // The target path is pushed first: GetVariable replaces only the top string with its value,
    // which leaves the path beneath it for SetVariable to use.
    return "do [Push \"" + name + ":dummyletter\", \"ltr:dummyletter\"] [GetVariable] [SetVariable]";
}

// F = 12, D = 1000: the letter lands at 12, where its copy is placed below
// it; the copy is gone at 24, where the clip stops.
TEST(SplitCopies, FallSplitTwins)
{
    // An end_sx of 0 means the final width is not compared; 196608 is three times full size.
    const struct {
        Maker make;
        std::int32_t end_x, end_y, end_sx;
    } cases[] = {
        {Make<FallSplitOffEffect>, 1000, 1000, 0},
        {Make<FallSplitThruEffect>, 0, 1000, 196608},
    };
    for (const auto& c : cases) {
        auto fx = c.make();
        const std::string what = fxtest::Narrow(fx->name);
        SwfClip build(*fx);
        ASSERT_TRUE(build.ok) << what;
        EXPECT_EQ(fx->UnitFrames(), 24u) << what;
        // The letter starts at depth 2, which keeps depth 1 free for the copy to appear beneath
        // it. 6554 is a tenth of 65536.
        EXPECT_EQ(build.Frame(0), (Lines{"place d2 c40 'ltr' t0,-1000 s6554,6554 a0"})) << what;
        const Lines landing = build.Frame(12);
        ASSERT_EQ(landing.size(), 3u) << what;
        EXPECT_EQ(landing[1], CopyLetter("splitltr")) << what;
        EXPECT_EQ(landing[2], "place d1 c40 'splitltr'") << what;
        EXPECT_EQ(build.Frame(24), (Lines{"remove d1", "do [Stop]"})) << what;
        EXPECT_EQ(build.LastFrame(), 24) << what;
        // The copy's linear run adds its steps one by one and truncates.
        const Shown copy = At(build, 23, 1);
        EXPECT_NEAR(copy.x, c.end_x, 1) << what;
        EXPECT_NEAR(copy.y, c.end_y, 1) << what;
        EXPECT_EQ(copy.alpha, 0) << what;
        if (c.end_sx)
            EXPECT_EQ(copy.sx, c.end_sx) << what;

        // Both twins write the symbol name of "Fall Split Off".
        FlaSymbolBuild symbol(*fx);
        EXPECT_EQ(symbol.symbol->name, L"FallSplitOff_FX3") << what;
        EXPECT_EQ(symbol.LayerNames(), (std::vector<std::wstring>{L"Split", L"Letter"})) << what;
        const auto& split = *symbol.symbol->timeline->layers[0];
        // The spans add up to 25 frames, 0 to 24, as in the clip. In the alphas, -1 marks a
        // keyframe that holds no instance: the wait before the landing and the final stop.
        EXPECT_EQ(Spans(split), (std::vector<int>{12, 11, 1, 1})) << what;
        EXPECT_EQ(Alphas(split), (std::vector<int>{-1, 256, 0, -1})) << what;
        EXPECT_EQ(split.keyframes[1]->tween_kind, 6) << what;
        const auto described = fxtest::DescribeLayer(split);
        EXPECT_EQ(described[1], "11 tween6 ['splitltr' 0,0] {splitltr.dummyletter = ltr.dummyletter;}") << what;
        EXPECT_EQ(described[3], "1 {stop();}") << what;
        EXPECT_EQ(symbol.Layers()[1], (Lines{"12 tween2 ['ltr' 0,-1000 s6554,6554 a0]", "13 [0,0]"})) << what;
    }
}

// N = 12, D = 1000, one em 480: "Side Split Left" slides in from the right;
// its copies fly on to the left, one ending below, one above.
TEST(SplitCopies, SideSplitTwins)
{
    // The sign is the direction of travel: the letter starts at -1000 times it and the copies end
    // at 1000 times it. For the left twin that is from 1000 to -1000.
    const struct {
        Maker make;
        std::int32_t sign;
    } cases[] = {{Make<SideSplitLeftEffect>, -1}, {Make<SideSplitRightEffect>, 1}};
    for (const auto& c : cases) {
        auto fx = c.make();
        const std::string what = fxtest::Narrow(fx->name);
        SwfClip build(*fx);
        ASSERT_TRUE(build.ok) << what;
        EXPECT_EQ(fx->UnitFrames(), 24u) << what;
        EXPECT_EQ(fx->UnitMs(), 2000u) << what;
        // Full width but a tenth of the height, at depth 3 so that both copies fit below.
        EXPECT_EQ(
            build.Frame(0), (Lines{"place d3 c40 'ltr' t" + std::to_string(-1000 * c.sign) + ",0 s65536,6554 a0"}))
            << what;
        const Lines arrival = build.Frame(12);
        ASSERT_EQ(arrival.size(), 5u) << what;
        EXPECT_EQ(arrival[1], CopyLetter("splitltr")) << what;
        EXPECT_EQ(arrival[2], "place d1 c40 'splitltr'") << what;
        EXPECT_EQ(arrival[3], CopyLetter("splitltr2")) << what;
        EXPECT_EQ(arrival[4], "place d2 c40 'splitltr2'") << what;
        EXPECT_EQ(build.Frame(24), (Lines{"remove d1", "remove d2", "do [Stop]"})) << what;
        EXPECT_NEAR(At(build, 23, 1).x, 1000 * c.sign, 1) << what;
        // One em at 24 points is 24 * 20 = 480 twips, and positive y points down, so the copy at
        // depth 1 ends below the line and the one at depth 2 above it.
        EXPECT_NEAR(At(build, 23, 1).y, 480, 1) << what;
        EXPECT_NEAR(At(build, 23, 2).x, 1000 * c.sign, 1) << what;
        EXPECT_NEAR(At(build, 23, 2).y, -480, 1) << what;

        FlaSymbolBuild symbol(*fx);
        EXPECT_EQ(symbol.symbol->name, L"SideSplit_FX3") << what;
        EXPECT_EQ(symbol.LayerNames(), (std::vector<std::wstring>{L"Split", L"Split2", L"Letter"})) << what;
        const auto& layers = symbol.symbol->timeline->layers;
        // The first copy's layer ends after 24 frames; the second has one more keyframe, which
        // carries the stop for the whole symbol.
        EXPECT_EQ(Spans(*layers[0]), (std::vector<int>{12, 11, 1})) << what;
        EXPECT_EQ(Spans(*layers[1]), (std::vector<int>{12, 11, 1, 1})) << what;
        EXPECT_EQ(fxtest::DescribeLayer(*layers[1]).back(), "1 {stop();}") << what;
        EXPECT_EQ(fxtest::DescribeLayer(*layers[1])[1],
            "11 tween6 ['splitltr2' 0,0] {splitltr2.dummyletter = ltr.dummyletter;}")
            << what;
        EXPECT_EQ(symbol.Layers()[2],
            (Lines{"12 tween2 ['ltr' " + std::to_string(-1000 * c.sign) + ",0 s65536,6554 a0]", "13 [0,0]"}))
            << what;
    }
}

// 0.7 em on the travelling side: -140 at 10 points, -125 at 9.
TEST(SplitCopies, ShockedOvershootsAndShakesOffCopies)
{
    // Ten points are 200 twips, and 0.7 of that is 140. Nine points are 180 twips with an exact
    // product of 126, while 125 is expected, so this row pins how the value is rounded.
    const struct {
        std::uint32_t size;
        std::int32_t overshoot;
    } sizes[] = {{10, -140}, {9, -125}};
    for (const auto& size : sizes) {
        ShockedLeftEffect fx;
        SwfClip build(fx, 12, size.size);
        // Here the script comes last in the frame, after the place tag, unlike in the split
        // effects. The alpha of 179 is 0.7 of 256.
        EXPECT_EQ(build.Frame(6).back(), CopyLetter("shock1"));
        EXPECT_TRUE(Has(build.Frame(6), "place d1 c40 'shock1' t" + std::to_string(size.overshoot) + ",0 a179"));
    }
    // 500 ms: N = 6, a = b = 1, c = 3. G = -308 at 10 points.
    ShockedLeftEffect left;
    SwfClip build(left, 12, 10);
    ASSERT_TRUE(build.ok);
    EXPECT_EQ(left.UnitFrames(), 12u);
    EXPECT_EQ(left.UnitMs(), 1150u);
    EXPECT_EQ(build.Frame(0), (Lines{"place d4 c40 'ltr' t11000,0 a0"}));
    EXPECT_TRUE(Has(build.Frame(7), "place d2 c40 'shock2' t140,0 a179"));
    EXPECT_TRUE(Has(build.Frame(8), "place d3 c40 'shock3' t-56,0 a179"));
    // The copy has reached the end of its run after c = 3 frames: -140 - 308 = -448. It is removed
    // one frame later, so copies placed at 6, 7 and 8 go at 10, 11 and 12.
    EXPECT_EQ(At(build, 9, 1).x, -448);
    EXPECT_TRUE(Has(build.Frame(10), "remove d1"));
    EXPECT_TRUE(Has(build.Frame(11), "remove d2"));
    EXPECT_EQ(build.Frame(12), (Lines{"remove d3", "do [Stop]"}));
    // The letter comes to rest at N + 3a + 2b = 6 + 3 + 2 = 11, one frame before the Stop.
    EXPECT_NE(At(build, 10, 4).x, 0);
    EXPECT_EQ(At(build, 11, 4).x, 0);

    // "Shocked Right" mirrors every position on the same frames.
    ShockedRightEffect right;
    SwfClip mirrored(right, 12, 10);
    EXPECT_EQ(mirrored.Frame(0), (Lines{"place d4 c40 'ltr' t-11000,0 a0"}));
    EXPECT_TRUE(Has(mirrored.Frame(6), "place d1 c40 'shock1' t140,0 a179"));
    EXPECT_EQ(At(mirrored, 9, 1).x, 448);

    // 1000 ms: N = 12, a = 3, b = 2, c = 7: at rest from 25, U = 26.
    left.speed = 1000;
    // The same sum gives 12 + 9 + 4 = 25 here, again one frame ahead of the Stop at 26.
    SwfClip slow(left, 12, 10);
    EXPECT_EQ(left.UnitFrames(), 26u);
    EXPECT_NE(At(slow, 24, 4).x, 0);
    EXPECT_EQ(At(slow, 25, 4).x, 0);
    EXPECT_EQ(slow.Frame(26), (Lines{"remove d3", "do [Stop]"}));
}

TEST(SplitCopies, ShockedSymbol)
{
    ShockedLeftEffect fx;
    FlaSymbolBuild build(fx, 12, 10);
    EXPECT_EQ(build.symbol->name, L"Shocked_FX3");
    EXPECT_EQ(
        build.LayerNames(), (std::vector<std::wstring>{L"Layer 1", L"Layer 2", L"Layer 3", L"Letter", L"Layer 5"}));
    const auto layers = build.Layers();
    // Six empty frames, three of flight and one at the end make 10, matching the removal of depth
    // 1 at frame 10 of the clip.
    EXPECT_EQ(layers[0],
        (Lines{"6", "3 tween4 ['shock1' -140,0 a179] {shock1.dummyletter = ltr.dummyletter;}", "1 [-448,0 a0]"}));
    // Keyframe 7 spans U - (N + 3a + 2b) + 1 = 2 frames.
    EXPECT_EQ(layers[3],
        (Lines{"6 tween4 ['ltr' 11000,0 a0]", "1 tween4 [-140,0]", "1 tween4 [140,0]", "1 tween4 [-56,0]",
            "1 tween4 [35,0]", "1 tween4 [-35,0]", "2 [0,0]"}));
    EXPECT_EQ(layers[4], (Lines{"12", "1 {stop();}"}));
}

// D1 = 12, D2 = 4: 20 frames; the copy is gone and the clip stops at 19.
TEST(SplitCopies, SprintsTrailACopy)
{
    // The copy starts 96 twips further out than 11000. In the two "From" effects it shares the
    // letter's side; in the two "To Middle" effects it comes from the left while the letter comes
    // from the right.
    const struct {
        Maker make;
        const wchar_t* symbol;
        std::int32_t copy_from, unit_from;
    } cases[] = {
        {Make<SprintFromLeftEffect>, L"SprintFromLeft_FX3", -96 - 11000, -11000},
        {Make<SprintFromRightEffect>, L"SprintFromRight_FX3", 96 + 11000, 11000},
        {Make<SprintToMiddleEffect>, L"SprintToMiddle_FX3", -96 - 11000, 11000},
        {Make<SprintToMiddleHangEffect>, L"SprintToMiddleHang_FX3", -96 - 11000, 11000},
    };
    for (const auto& c : cases) {
        auto fx = c.make();
        const std::string what = fxtest::Narrow(fx->name);
        SwfClip build(*fx);
        ASSERT_TRUE(build.ok) << what;
        EXPECT_EQ(fx->UnitFrames(), 19u) << what;
        EXPECT_EQ(fx->UnitMs(), 1600u) << what;
        const Lines first = build.Frame(0);
        ASSERT_EQ(first.size(), 3u) << what;
        EXPECT_EQ(first[0], CopyLetter("sprintltr")) << what;
        // A search for the prefix at position 0 only is a starts-with test; the scale and alpha
        // that follow are left open.
        EXPECT_EQ(first[1].rfind("place d1 c40 'sprintltr' t" + std::to_string(c.copy_from) + ",0 ", 0), 0u)
            << what << ": " << first[1];
        EXPECT_EQ(first[2].rfind("place d2 c40 'ltr' t" + std::to_string(c.unit_from) + ",0 ", 0), 0u)
            << what << ": " << first[2];
        const Lines last = build.Frame(19);
        ASSERT_EQ(last.size(), 3u) << what;
        EXPECT_EQ(last[0], "remove d1") << what;
        // The letter still moves in the last frame, so this move has to precede the Stop there.
        EXPECT_EQ(last[1].rfind("move d2 ", 0), 0u) << what;
        EXPECT_EQ(last[2], "do [Stop]") << what;
        EXPECT_EQ(build.LastFrame(), 19) << what;

        FlaSymbolBuild symbol(*fx);
        EXPECT_EQ(symbol.symbol->name, c.symbol) << what;
        EXPECT_EQ(symbol.LayerNames(), (std::vector<std::wstring>{L"Sprint", L"Letter"})) << what;
        const auto& layers = symbol.symbol->timeline->layers;
        // The copy's layer covers 19 frames and the letter's 20, because the copy is already
        // removed in frame 19.
        EXPECT_EQ(Spans(*layers[0]), (std::vector<int>{13, 3, 2, 1})) << what;
        // The copy thins out through 0.7, 0.5 and 0.3 of 256 while the letter stays opaque after
        // its entry.
        EXPECT_EQ(Alphas(*layers[0]), (std::vector<int>{0, 179, 128, 77})) << what;
        EXPECT_EQ(Spans(*layers[1]), (std::vector<int>{13, 3, 3, 1})) << what;
        EXPECT_EQ(Alphas(*layers[1]), (std::vector<int>{0, 256, 256, 256})) << what;
        EXPECT_EQ(fxtest::DescribeLayer(*layers[1]).back(), "1 [0,0] {stop();}") << what;
        // With equal easing on the dash the copy and the letter keep pace; the second check rules
        // out both simply being 0.
        EXPECT_EQ(layers[0]->keyframes[0]->ease, layers[1]->keyframes[0]->ease) << what;
        EXPECT_NE(layers[0]->keyframes[0]->ease, 0) << what;
    }
}

} // namespace
