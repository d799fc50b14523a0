// The running lower bound on what the items still to be built add to a
// movie: each item counted at the length of the first built item of its
// kind, none counted twice, kinds that drew on chance never counted.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "animation/movie_length_estimate.h"

namespace {

TEST(MovieLengthEstimate, CountsEachItemAheadAtItsKindsLeastLength)
{
    MovieLengthEstimate estimate({0, 0, 0, 0, 1, 1, 1, -1, 2, 2});
    EXPECT_EQ(estimate.Pending(), 0u);
    struct Step {
        std::int32_t index;
        std::uint64_t bytes;
        bool reproducible;
        std::uint64_t pending;
    };
    const Step steps[] = {
        {0, 100, true, 300}, // three more of kind 0
        {4, 40, true, 380}, // two more of kind 1
        {1, 90, true, 260}, // kind 0 built shorter: its last two count 90
        {5, 40, false, 180}, // kind 1 drew on chance: its last one no longer counts
        {7, 5000, true, 180}, // an item of no kind
        {8, 10, false, 180}, // kind 2 drew on chance at once
        {2, 95, true, 90}, // longer than the least: the least stands
        {9, 10, true, 90},
        {6, 40, true, 90},
        {3, 90, true, 0},
        {3, 90, true, 0}, // the same item again changes nothing
        {-1, 1, true, 0},
        {10, 1, true, 0},
    };
    for (const Step& step : steps) {
        estimate.Built(step.index, step.bytes, step.reproducible);
        EXPECT_EQ(estimate.Pending(), step.pending) << "after item " << step.index;
    }
}

} // namespace
