// The exit effects that swap each unit for an instance of a clip of their
// own: "Blur Out", "Explode", "Explode 2", "Skew Off" and "Flow Out".
#include "exit_test_support.h"

#include <algorithm>

#include "effects/exit/blur_out_effect.h"
#include "effects/exit/explode2_effect.h"
#include "effects/exit/explode_effect.h"
#include "effects/exit/flow_out_effect.h"
#include "effects/exit/skew_off_effect.h"
#include "swf/swf_out_stream.h"
#include "swf/swf_reader.h"

namespace {

using exittest::Lines;

// Builds "ab" (letter clips, 20-point unless told) with the exit effect;
// the item sprite's lines and those of the clip the exit defined.
struct ClipBuild {
    Lines item;
    Lines clip;
    std::uint16_t clip_id = 0;
};

ClipBuild BuildWith(text_fx* exit, std::uint32_t size = 20, std::int32_t width = 11000, std::int32_t height = 8000)
{
    FontFixture fonts;
    Font font;
    font.SetSize(size);
    exittest::ItemMovie movie(12.0f, width, height);
    exittest::LetterEntry entry;
    entry.SetOutFx(exit);
    const std::uint16_t id = movie.Build(entry, exittest::Facts(font, L"ab"));
    EXPECT_NE(id, 0);
    ClipBuild out;
    out.item = movie.Finish(id);
    out.clip_id = exit->effect_clip_id;
    out.clip = movie.Sprite(exit->effect_clip_id);
    return out;
}

bool Has(const Lines& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// 1000 ms at 12 fps: n = 12, a = trunc(7.2) = 7 frames of fading, b = 5;
// the side copies drift 4 frames to 40 twips at half opacity.
TEST(BlurOut, ThreeCopiesSplitAndFade)
{
    const ClipBuild b = BuildWith(new BlurOutEffect);
    const std::string clip = std::to_string(b.clip_id);
    EXPECT_TRUE(Has(b.item, "19: do [Push \"ltr_0/ltr:dummyletter\", \"a\"] [SetVariable]"));
    EXPECT_TRUE(Has(b.item, "19: remove d1"));
    EXPECT_TRUE(Has(b.item, "19: place d1 c" + clip + " 'ltr_0' t100,200"));
    EXPECT_TRUE(Has(b.item, "30: remove d1")); // s + n − 1
    for (const char* line : {"0: place d1 c40 'ltr'", "0: place d2 c40 'ltr2'", "0: place d3 c40 'ltr3'",
             "0: do [Push \"ltr2:dummyletter\", \"ltr:dummyletter\"] [GetVariable] [SetVariable]",
             "0: do [Push \"ltr3:dummyletter\", \"ltr:dummyletter\"] [GetVariable] [SetVariable]",
             "1: move d1 t10,0 a224", "4: move d1 t40,0 a128", "4: move d2 t-40,0 a128", "5: move d1 t40,0 a110",
             "11: move d1 t40,0 a0", "11: move d2 t-40,0 a0", "1: move d3 a233", "11: move d3 a0", "12: remove d1",
             "12: remove d2", "12: remove d3"})
        EXPECT_TRUE(Has(b.clip, line)) << line;
    EXPECT_FALSE(Has(b.clip, "5: move d1 t40,0 a128"));

    // 9-point type drifts one pixel.
    EXPECT_TRUE(Has(BuildWith(new BlurOutEffect, 9).clip, "4: move d2 t-20,0 a128"));
}

// 834 ms at 12 fps is 10 frames: 200 twips, 18 degrees, −0.06 and −0.1 a
// frame (sin 18° × 0.94 → 19037, cos 18° × 0.94 → 58589 in 16.16),
// ending at (2000, 2000), half a turn, 0.4, transparent. At 7 frames
// the steps are 285 twips and 25 degrees.
TEST(Explode, FragmentSteps)
{
    auto* ten = new ExplodeEffect;
    ten->speed = 834;
    const ClipBuild b = BuildWith(ten);
    EXPECT_EQ(b.clip_id, 3); // the fragment is 2
    EXPECT_TRUE(Has(b.clip, "0: place d1 c2 'ltr'"));
    EXPECT_TRUE(Has(b.item, "19: place d1 c3 'ltr_0' t100,200"));
    EXPECT_TRUE(Has(b.item, "28: remove d1"));
    FontFixture fonts;
    Font font;
    font.SetSize(20);
    exittest::ItemMovie movie;
    exittest::LetterEntry entry;
    auto* seven = new ExplodeEffect;
    seven->speed = 584; // 7.508 → 7 frames
    entry.SetOutFx(seven);
    movie.Finish(movie.Build(entry, exittest::Facts(font, L"ab")));
    const Lines fragment = movie.Sprite(static_cast<std::uint16_t>(seven->fragment_clip_id));
    EXPECT_EQ(fragment.front(), "0: place d1 c40 'ltr'");
    EXPECT_EQ(fragment.size(), 8u);
    EXPECT_EQ(fragment.back().rfind("7: move d1 t1995,1995 ", 0), 0u) << fragment.back();

    exittest::ItemMovie again;
    exittest::LetterEntry other;
    auto* tenth = new ExplodeEffect;
    tenth->speed = 834;
    other.SetOutFx(tenth);
    again.Finish(again.Build(other, exittest::Facts(font, L"ab")));
    const Lines steps = again.Sprite(static_cast<std::uint16_t>(tenth->fragment_clip_id));
    EXPECT_TRUE(Has(steps, "1: move d1 t200,200 s58589,58589 r19037,-19036 a230")) << steps[1];
    EXPECT_TRUE(Has(steps, "10: move d1 t2000,2000 s-26213,-26213 r0,0 a0")) << steps.back();
}

// The exit clip's program: the copies of the fragment in a loop whose branch
// offsets are counted in bytes, read back by our reader and checked by an
// independent decoder.
TEST(Explode, BurstProgramBranches)
{
    const std::unique_ptr<DoActionTag> program = ExplodeEffect::BurstActions();
    ASSERT_NE(program, nullptr);
    const std::vector<std::uint8_t> bytes = fxtest::ActionBytes(*program);

    // The constant pool: seven texts, 61 bytes of body.
    const std::vector<std::uint8_t> pool = {0x88, 0x3D, 0x00, 0x07, 0x00, 'i', 0, 'r', 'a', 'n', 0, 'l', 't', 'r', 0};
    ASSERT_GE(bytes.size(), pool.size());
    EXPECT_TRUE(std::equal(pool.begin(), pool.end(), bytes.begin()));
    // The loop head: push i, GetVariable, ToNumber, push 10, Less2, Not, If
    // +153 (22 bytes), the body of 153 bytes ends with Jump −175.
    const std::vector<std::uint8_t> head = {0x96, 0x02, 0x00, 0x08, 0x00, 0x1C, 0x4A, 0x96, 0x05, 0x00, 0x07, 0x0A,
        0x00, 0x00, 0x00, 0x48, 0x12, 0x9D, 0x02, 0x00, 0x99, 0x00};
    const auto at = std::search(bytes.begin(), bytes.end(), head.begin(), head.end());
    ASSERT_NE(at, bytes.end());
    const std::size_t body = static_cast<std::size_t>(at - bytes.begin()) + head.size();
    ASSERT_EQ(bytes.size(), body + 153);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.end() - 5, bytes.end()),
        (std::vector<std::uint8_t>{0x99, 0x02, 0x00, 0x51, 0xFF}));

    // Our reader takes the tag back to the same actions.
    SwfOutStream stream;
    program->Write(stream);
    SwfReader reader;
    reader.LoadStream(stream);
    reader.header.version = 6;
    reader.ParseTags(nullptr, 0);
    const auto tags = reader.TakeTags();
    ASSERT_FALSE(tags.empty());
    ASSERT_EQ(tags[0]->TagCode(), 12);
    const auto& read = static_cast<const DoActionTag&>(*tags[0]);
    EXPECT_EQ(fxtest::ActionBytes(read), bytes);
    const auto& actions = read.Actions();
    const auto branch = [&](std::uint8_t code) {
        for (const auto& a : actions)
            if (a->ActionCode() == code)
                return static_cast<const ActionBranch*>(a.get())->offset;
        return std::int16_t(0);
    };
    EXPECT_EQ(branch(0x9D), 153);
    EXPECT_EQ(branch(0x99), -175);

    std::string listing;
    EXPECT_EQ(fxtest::DecodeActions(bytes, listing), 0) << listing;
    EXPECT_NE(listing.find("CloneSprite"), std::string::npos) << listing;
}

// 200 ms at 12 fps: n = 2, each path 3 frames. A stage of 320 × 240 pixels
// has halves of 3200 and 2400 twips: path 5 ends at (3840, 3600), path 6 at
// (2560, 2880).
TEST(Explode2, PathsEndAtTheStageHalves)
{
    auto* fx = new Explode2Effect;
    fx->speed = 200;
    const ClipBuild b = BuildWith(fx, 20, 6400, 4800);
    for (const char* line :
        {"0: place d1 c40 'ltr'", "0: do [Push 5] [RandomNumber] [Push 3] [Multiply] [Push 1] [Add2] [GotoFrame2]",
            "2: do [Stop]", "3: move d1 t0,0 s65536,65536 a256", "5: do [Stop]", "17: do [Stop]"})
        EXPECT_TRUE(Has(b.clip, line)) << line;
    const std::pair<const char*, const char*> ends[] = {
        {"2: ", "t3200,-2400 "},
        {"5: ", "t3200,2400 "},
        {"8: ", "t-3200,-2400 "},
        {"11: ", "t-3200,2400 "},
        {"14: ", "t3840,3600 "},
        {"17: ", "t2560,2880 "},
    };
    for (const auto& [frame, at] : ends) {
        const std::string prefix = std::string(frame) + "move d1 " + at;
        const auto it
            = std::find_if(b.clip.begin(), b.clip.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
        ASSERT_NE(it, b.clip.end()) << prefix;
        EXPECT_EQ(it->substr(it->size() - 3), " a0") << *it;
    }
    EXPECT_TRUE(Has(b.item, "20: remove d1"));
}

// Skew Off: 24 frames narrowing to 0.8 while the upright axis swings half a
// turn to a height of 80; Flow Out: 5 frames, 50 pixels up and left, three
// times the size.
TEST(SkewAndFlow, OneClipForEveryUnit)
{
    const ClipBuild skew = BuildWith(new SkewOffEffect);
    EXPECT_TRUE(Has(skew.clip, "0: place d1 c40 'ltr'"));
    EXPECT_TRUE(Has(skew.clip, "23: move d1 t0,0 s52429,-5242879 r0,0 a0"));
    EXPECT_TRUE(Has(skew.clip, "24: remove d1"));
    EXPECT_TRUE(Has(skew.item, "42: remove d1"));

    auto* flow = new FlowOutEffect;
    flow->speed = 400;
    const ClipBuild b = BuildWith(flow);
    EXPECT_EQ(b.clip,
        (Lines{"0: place d1 c40 'ltr'", "1: move d1 t-250,-250 s98304,98304 a192",
            "2: move d1 t-500,-500 s131072,131072 a128", "3: move d1 t-750,-750 s163840,163840 a64",
            "4: move d1 t-1000,-1000 s196608,196608 a0", "5: remove d1"}));
}

} // namespace
