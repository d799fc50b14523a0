#include <gtest/gtest.h>

#include "swf/sound_tags.h"
#include "swf/video_tags.h"
#include "test_util.h"

TEST(SoundTags, StreamHeadBytes)
{
    struct Case {
        Bytes in, out;
    };
    const Case cases[] = {
        // Reserved playback bits are cleared; ADPCM has four bytes.
        {B({0x84, 0x04, 0xF7, 0x16, 0x40, 0x02}), B({0x84, 0x04, 0x07, 0x16, 0x40, 0x02})},
        // An MP3 head keeps its latency.
        {B({0x46, 0x0B, 0x0E, 0x2F, 0x40, 0x02, 0xE0, 0xFF}), B({0x46, 0x0B, 0x0E, 0x2F, 0x40, 0x02, 0xE0, 0xFF})},
        // An MP3 head without one gets the field the format asks for.
        {B({0x84, 0x04, 0x0E, 0x2F, 0x40, 0x02}), B({0x86, 0x04, 0x0E, 0x2F, 0x40, 0x02, 0x00, 0x00})},
        // A longer body of another compression is read as four bytes.
        {B({0x86, 0x04, 0x0E, 0x3F, 0x40, 0x02, 0x11, 0x22}), B({0x84, 0x04, 0x0E, 0x3F, 0x40, 0x02})},
    };
    for (const Case& k : cases) {
        auto tags = ParseTagBytes(k.in);
        ASSERT_EQ(tags.size(), 2u);
        auto* head = dynamic_cast<SoundStreamHeadTag*>(tags[0].get());
        ASSERT_NE(head, nullptr);
        EXPECT_EQ(WriteOf(*head), k.out);
        EXPECT_EQ(tags[1]->TagCode(), 0);
    }
    auto tags = ParseTagBytes(cases[1].in);
    EXPECT_EQ(tags[0]->TagCode(), 45);
    EXPECT_EQ(dynamic_cast<SoundStreamHeadTag&>(*tags[0]).latencySeek, -32);
}

TEST(SoundTags, DataTagsCarryTheirBytes)
{
    DefineSoundTag sound;
    sound.SetId(3);
    sound.formatFlags = 0x3E;
    sound.sampleCount = 0x01020304;
    sound.data.assign(1000, 0x5A);
    const Bytes out = WriteOf(sound);
    ASSERT_EQ(out.size(), 6u + 1007u);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 13),
        B({0xBF, 0x03, 0xEF, 0x03, 0x00, 0x00, 0x03, 0x00, 0x3E, 0x04, 0x03, 0x02, 0x01}));
    auto tags = ParseTagBytes(out);
    auto& back = dynamic_cast<DefineSoundTag&>(*tags[0]);
    EXPECT_EQ(back.data, sound.data);
    EXPECT_EQ(back.sampleCount, 0x01020304u);
    EXPECT_TRUE(back.ShiftIds(2, 0, 0));
    EXPECT_EQ(back.GetId(), 5);

    SoundStreamBlockTag block;
    block.data.assign(40, 0x77);
    const Bytes blockBytes = WriteOf(block);
    ASSERT_EQ(blockBytes.size(), 42u);
    EXPECT_EQ(Bytes(blockBytes.begin(), blockBytes.begin() + 3), B({0xE8, 0x04, 0x77}));
    auto blocks = ParseTagBytes(blockBytes);
    EXPECT_EQ(dynamic_cast<SoundStreamBlockTag&>(*blocks[0]).data, block.data);

    // A body shorter than the fixed fields holds no data; a length past the
    // data takes only what is there.
    auto shortSound = ParseTagBytes(B({0x84, 0x03, 0x01, 0x00, 0x3E, 0x09}));
    EXPECT_TRUE(dynamic_cast<DefineSoundTag&>(*shortSound[0]).data.empty());
    auto lying = ParseTagBytes(B({0xFF, 0x04, 0xFF, 0xFF, 0xFF, 0x7F, 0x01, 0x02, 0x03}));
    EXPECT_EQ(dynamic_cast<SoundStreamBlockTag&>(*lying[0]).data, B({0x01, 0x02, 0x03}));
    EXPECT_EQ(lying.back()->TagCode(), 0);
}

TEST(SoundTags, StartSoundInfo)
{
    // Loops and an envelope of two points; the count written is the list's.
    StartSoundTag start;
    start.soundId = 7;
    start.soundInfo.flags = 0x0C;
    start.soundInfo.loopCount = 3;
    start.soundInfo.envelopeCount = 2;
    start.soundInfo.envelope = {{1, 2, 3}, {0x10000, 0x8000, 0}};
    const Bytes two = B({0xD6, 0x03, 0x07, 0x00, 0x0C, 0x03, 0x00, 0x02, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x03, 0x00,
        0x00, 0x00, 0x01, 0x00, 0x00, 0x80, 0x00, 0x00});
    EXPECT_EQ(WriteOf(start), two);
    auto tags = ParseTagBytes(two);
    auto& back = dynamic_cast<StartSoundTag&>(*tags[0]);
    EXPECT_EQ(back.soundInfo.envelope.size(), 2u);
    EXPECT_EQ(WriteOf(back), two);

    start.soundInfo.envelope.push_back({5, 5, 5});
    const Bytes three = WriteOf(start);
    EXPECT_EQ(three[7], 3);
    EXPECT_EQ(three.size(), two.size() + 8);

    EXPECT_TRUE(start.ShiftIds(3, 0, 0));
    EXPECT_EQ(start.soundId, 10);
    EXPECT_FALSE(start.ShiftIds(0xFFFF, 0, 0));
}

TEST(VideoTags, StreamAndFrames)
{
    DefineVideoStreamTag stream;
    stream.SetId(2);
    stream.frameCount = 300;
    stream.width = 320;
    stream.height = 240;
    stream.flags = 0x03;
    stream.codecId = 2;
    const Bytes out = WriteOf(stream);
    EXPECT_EQ(out, B({0x0A, 0x0F, 0x02, 0x00, 0x2C, 0x01, 0x40, 0x01, 0xF0, 0x00, 0x03, 0x02}));
    auto tags = ParseTagBytes(out);
    EXPECT_EQ(WriteOf(*tags[0]), out);

    // A frame of length 4 has no data and is written with a body of 4.
    const Bytes empty = B({0x44, 0x0F, 0x07, 0x00, 0x05, 0x00});
    tags = ParseTagBytes(empty);
    auto& frame = dynamic_cast<VideoFrameTag&>(*tags[0]);
    ASSERT_NE(frame.data, nullptr);
    EXPECT_EQ(frame.data->byteCount, 0u);
    EXPECT_EQ(WriteOf(frame), empty);
    EXPECT_TRUE(frame.ShiftIds(3, 0, 0));
    EXPECT_EQ(frame.streamId, 10);

    const Bytes full = B({0x47, 0x0F, 0x07, 0x00, 0x05, 0x00, 0xAA, 0xBB, 0xCC});
    tags = ParseTagBytes(full);
    EXPECT_EQ(WriteOf(*tags[0]), full);

    // A frame never read writes its two numbers; a length past the data
    // takes only what is there.
    VideoFrameTag made(0);
    made.streamId = 1;
    EXPECT_EQ(WriteOf(made), B({0x44, 0x0F, 0x01, 0x00, 0x00, 0x00}));
    tags = ParseTagBytes(B({0x7F, 0x0F, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x02, 0x00, 0x09}));
    auto& lying = dynamic_cast<VideoFrameTag&>(*tags[0]);
    EXPECT_EQ(lying.data->byteCount, 1u);
    EXPECT_EQ(tags.back()->TagCode(), 0);
}
