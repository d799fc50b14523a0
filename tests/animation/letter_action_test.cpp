// The action that gives a letter clip its letter, in bytes written by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "animation/letter_action.h"
#include "swf/do_action_tag.h"
#include "swf/swf_out_stream.h"

namespace {

std::vector<std::uint8_t> Assignment(std::uint32_t c)
{
    DoActionTag tag;
    AddLetterAssignment(tag, L"p", c);
    SwfOutStream s;
    tag.Write(s, false);
    return s.Bytes();
}

TEST(LetterAssignment, Latin1LettersTravelAsOneByteAndWiderOnesThroughFromCharCode)
{
    // Push "p", "é"; SetVariable; End.
    EXPECT_EQ(
        Assignment(0xE9), (std::vector<std::uint8_t>{0x96, 0x06, 0x00, 0x00, 'p', 0x00, 0x00, 0xE9, 0x00, 0x1D, 0x00}));
    // Push "p", 0x416, 1, "String"; GetVariable; Push "fromCharCode";
    // CallMethod; SetVariable; End.
    EXPECT_EQ(Assignment(0x416),
        (std::vector<std::uint8_t>{0x96, 0x15, 0x00, 0x00, 'p', 0x00, 0x07, 0x16, 0x04, 0x00, 0x00, 0x07, 0x01, 0x00,
            0x00, 0x00, 0x00, 'S', 't', 'r', 'i', 'n', 'g', 0x00, 0x1C, 0x96, 0x0E, 0x00, 0x00, 'f', 'r', 'o', 'm', 'C',
            'h', 'a', 'r', 'C', 'o', 'd', 'e', 0x00, 0x52, 0x1D, 0x00}));
}

} // namespace
