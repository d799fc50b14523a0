#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include "swf/display_list_tags.h"
#include "swf/swf_out_stream.h"

namespace {

std::vector<std::uint8_t> Written(const PlaceObject2Tag& tag)
{
    SwfOutStream s(6);
    tag.Write(s);
    return s.Bytes();
}

std::unique_ptr<PlaceObject2Tag> Place(std::uint16_t depth)
{
    auto tag = std::make_unique<PlaceObject2Tag>();
    tag->depth = depth;
    tag->move = true;
    return tag;
}

} // namespace

// Records are kept in pools by thread: a record made on one thread and
// dropped on another, after its own thread has ended, must neither corrupt
// the records made after it nor be handed out twice.
TEST(RecordPool, RecordsOutliveTheThreadThatMadeThem)
{
    std::vector<std::unique_ptr<PlaceObject2Tag>> made;
    std::thread maker([&] {
        for (std::uint16_t i = 0; i < 20000; ++i)
            made.push_back(Place(i));
    });
    maker.join();
    ASSERT_EQ(made.size(), 20000u);
    const std::vector<std::uint8_t> expected = Written(*Place(7));

    // Half are dropped here, the rest on a thread that makes new ones while
    // it drops them.
    made.resize(10000);
    std::vector<std::unique_ptr<PlaceObject2Tag>> fresh;
    std::thread dropper([&] {
        for (std::uint16_t i = 0; i < 10000; ++i) {
            made[i].reset();
            fresh.push_back(Place(7));
        }
    });
    dropper.join();
    for (std::uint16_t i = 0; i < 10000; ++i)
        fresh.push_back(Place(7));

    // Every live record is distinct and intact.
    std::vector<const void*> seen;
    for (const auto& tag : fresh) {
        seen.push_back(tag.get());
        ASSERT_EQ(Written(*tag), expected);
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
}
