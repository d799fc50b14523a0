// Every effect that shows a letter more than once, at speeds that leave
// phases without frames: the clip's last frame shows "ltr" at rest and no
// copy (Lift Shadow keeps its shadow), the Stop stands in that frame, and
// the symbol can still be made.
#include "effects/motion/come_together_effect.h"
#include "effects/motion/come_together_step_effect.h"
#include "effects/motion/dimension_effect.h"
#include "effects/motion/fall_split_effects.h"
#include "effects/motion/lift_shadow_effect.h"
#include "effects/motion/multi_fly_in_effect.h"
#include "effects/motion/shadow_trail_effects.h"
#include "effects/motion/shocked_effects.h"
#include "effects/motion/side_split_effects.h"
#include "effects/motion/sprint_effects.h"
#include "effects/motion/zipper_effect.h"
#include "letter_copies_support.h"

namespace {

using namespace copiestest;

// Builds effects that place copies of a letter and checks the finished result instead of the
// motion on the way. The first test runs a table of makers: each row yields a fresh effect, which
// is built into a clip, replayed to its last frame and then built again as a symbol. The second
// joins the bytecode of a clip's action lists and counts the decoded names. Bent serves the sprint
// rows, which need bend_speed set along with speed.
template <class E> Maker Bent(std::int32_t speed, std::int32_t bend)
{
    // Both values are captured by copy, because the parameters of Bent are gone by the time the
    // loop calls the maker.
    return MakeWith<E>([speed, bend](E& e) {
        e.speed = speed;
        e.bend_speed = bend;
    });
}

TEST(CopiesAtRest, ShortSpeedsEndWithTheLetterAlone)
{
    // The speeds are picked by the frame counts they round to at 12 fps: 83 ms is 0.996 frames and
    // counts as 1, 166 ms is 1.992 and counts as 2, 333 ms is 3.996 and counts as 4. Rows without
    // a third value keep stays at 1, the letter alone.
    const struct {
        Maker make;
        const char* why;
        std::size_t stays = 1; // instances left in the last frame
    } cases[] = {
        {AtSpeed<ComeTogetherEffect>(0), "no slide"},
        {AtSpeed<ComeTogetherStepEffect>(0), "no rise"},
        {AtSpeed<ZipperEffect>(0), "no closing"},
        {AtSpeed<LiftShadowEffect>(0), "no lift", 2},
        {AtSpeed<DimensionEffect>(0), "no legs"},
        {AtSpeed<FallSplitOffEffect>(0), "no fall"},
        {AtSpeed<FallSplitThruEffect>(0), "no fall"},
        {AtSpeed<FallSplitOffEffect>(83), "no split run"},
        {AtSpeed<MultiFlyInEffect>(0), "no flights"},
        {AtSpeed<MultiFlyInEffect>(83), "one-frame flights"},
        {AtSpeed<ShadowTrailEffect>(0), "no glide"},
        {AtSpeed<ShadowTrailScaledEffect>(0), "no glide"},
        {AtSpeed<ShockedLeftEffect>(0), "no flight"},
        {AtSpeed<ShockedRightEffect>(333), "N = 4: no second rebound"},
        {AtSpeed<ShockedLeftEffect>(166), "N = 2: no rebounds"},
        {AtSpeed<SideSplitLeftEffect>(0), "no slide"},
        {AtSpeed<SideSplitRightEffect>(83), "N = 1: no split run"},
        {Bent<SprintFromLeftEffect>(1000, 0), "no swings"},
        {Bent<SprintFromRightEffect>(0, 0), "no swings, a one-frame dash"},
        {Bent<SprintToMiddleEffect>(1000, 166), "D2 = 2: one swing frame"},
        {Bent<SprintToMiddleHangEffect>(1000, 83), "D2 = 1"},
    };
    for (const auto& c : cases) {
        auto fx = c.make();
        // Several effects have two rows, so the reason is part of the label; the name alone would
        // not tell which speed failed.
        const std::string what = fxtest::Narrow(fx->name) + " (" + c.why + ")";
        SwfClip build(*fx);
        ASSERT_TRUE(build.ok) << what;
        const int last = build.LastFrame();
        EXPECT_EQ(fxtest::StopFrame(build.clip), last) << what;
        // The letter's depth differs by effect, since copies may lie below it: it is 2 in Fall
        // Split and 4 in Shocked. Depth 0 stands for a letter that was not found.
        const std::uint16_t letter = LetterDepth(build.clip);
        ASSERT_NE(letter, 0) << what;
        const auto shown = fxtest::ShownAt(build.clip, last);
        EXPECT_EQ(shown.size(), c.stays) << what;
        // Ends the test before the lookup by depth below, which needs the entry to exist.
        ASSERT_EQ(shown.count(letter), 1u) << what;
        const fxtest::Shown& s = shown.at(letter);
        EXPECT_EQ(s.x, 0) << what;
        EXPECT_EQ(s.y, 0) << what;
        // Scales are 16.16 fixed point, so 65536 is full size; alpha is 8.8, so 256 is opaque.
        EXPECT_EQ(s.sx, 65536) << what;
        EXPECT_EQ(s.sy, 65536) << what;
        EXPECT_EQ(s.r0, 0) << what;
        EXPECT_EQ(s.r1, 0) << what;
        EXPECT_EQ(s.alpha, 256) << what;

        FlaSymbolBuild symbol(*fx);
        EXPECT_FALSE(symbol.symbol->timeline->layers.empty()) << what;
    }
}

} // namespace

// Every action of every clip decodes with the independent decoder as our
// reader reads it.
TEST(CopiesAtRest, EveryClipActionDecodes)
{
    const Maker makers[] = {Make<ComeTogetherEffect>, Make<ComeTogetherStepEffect>, Make<ZipperEffect>,
        Make<LiftShadowEffect>, Make<DimensionEffect>, Make<FallSplitOffEffect>, Make<FallSplitThruEffect>,
        Make<MultiFlyInEffect>, Make<ShadowTrailEffect>, Make<ShadowTrailScaledEffect>, Make<ShockedLeftEffect>,
        Make<ShockedRightEffect>, Make<SideSplitLeftEffect>, Make<SideSplitRightEffect>, Make<SprintFromLeftEffect>,
        Make<SprintFromRightEffect>, Make<SprintToMiddleEffect>, Make<SprintToMiddleHangEffect>};
    for (const Maker& make : makers) {
        auto fx = make();
        const std::string what = fxtest::Narrow(fx->name);
        SwfClip build(*fx);
        ASSERT_TRUE(build.ok) << what;
        // One list of all the clip's actions: one run of the decoder.
        std::vector<std::uint8_t> bytes;
        int lists = 0;
        for (const SwfTag* tag : build.clip.Tags())
            if (tag->TagCode() == 12) {
                // Tag code 12 is DoAction, which is what makes this downcast valid.
                const auto more = fxtest::ActionBytes(static_cast<const DoActionTag&>(*tag));
                bytes.insert(bytes.end(), more.begin(), more.end());
                ++lists;
            }
        // The least a clip can have here is one list that gives a copy its letter and one that
        // stops.
        EXPECT_GE(lists, 2) << what;
        std::string listing;
        EXPECT_EQ(fxtest::DecodeActions(bytes, listing), 0) << what << "\n" << listing;
        // Counts plain substrings, so a name looked for must not also turn up inside a pushed
        // string or a longer action name.
        const auto count = [&listing](const std::string& name) {
            std::size_t n = 0;
            for (std::size_t at = listing.find(name); at != std::string::npos; at = listing.find(name, at + 1))
                ++n;
            return n;
        };
        // Each list but the stopping one sets one variable, the letter of one copy. Side Split
        // with two copies has three lists and two SetVariable actions.
        EXPECT_EQ(count("SetVariable"), static_cast<std::size_t>(lists - 1)) << what << "\n" << listing;
        EXPECT_EQ(count("Stop"), 1u) << what << "\n" << listing;
    }
}
