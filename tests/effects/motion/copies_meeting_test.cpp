// "Come Together", "Come Together Step" and "Zipper": two copies of the
// letter meet at its place; the copy takes the letter of "ltr" before it is
// placed, and in the frame after the meeting "ltr" turns opaque, the clip
// stops and only then is the copy taken away.
#include "effects/motion/come_together_effect.h"
#include "effects/motion/come_together_step_effect.h"
#include "effects/motion/zipper_effect.h"
#include "letter_copies_support.h"

namespace {

using namespace copiestest;
using fxtest::Shown;

const std::string kCopyLetter = "do [Push \"ltr2:dummyletter\", \"ltr:dummyletter\"] [GetVariable] [SetVariable]";
const Lines kMeetingEnd = {"move d1 a256", "do [Stop]", "remove d2"};

struct Spot {
    int frame;
    std::uint16_t depth;
    Shown shown;
};

struct ClipCase {
    Maker make;
    std::int32_t width; // stage width in twips
    std::uint32_t unit_frames;
    std::uint32_t unit_ms;
    Lines first_frame;
    int last_frame; // where the clip stops
    std::vector<Spot> spots;
};

// 12 fps, a 24-point style (one em = 480 twips).
TEST(MeetingCopies, ClipsPlaceTheCopiesAndStopWhereTheyMeet)
{
    const ClipCase cases[] = {
        // A 320-pixel stage: the copies start 6400 twips out and meet at 12.
        {Make<ComeTogetherEffect>, 6400, 13, 1000,
            {"place d1 c40 'ltr' t6400,0 a128", kCopyLetter, "place d2 c40 'ltr2' t-6400,0 a128"}, 13,
            {{12, 1, {0, 0, 65536, 65536, 0, 0, 128}}, {12, 2, {0, 0, 65536, 65536, 0, 0, 128}}}},
        // Speed 0: both copies stand at the letter's place from the start.
        {AtSpeed<ComeTogetherEffect>(0), 6400, 1, 0,
            {"place d1 c40 'ltr' t0,0 a128", kCopyLetter, "place d2 c40 'ltr2' t0,0 a128"}, 1, {}},
        // U = 13: a rise over 6 frames to the line, a slide over 7.
        {Make<ComeTogetherStepEffect>, 11000, 13, 1000,
            {"place d1 c40 'ltr' t480,480 s65536,655 a0", kCopyLetter, "place d2 c40 'ltr2' t-480,480 s65536,655 a0"},
            14,
            {{6, 1, {480, 0, 65536, 65536, 0, 0, 128}}, {6, 2, {-480, 0, 65536, 65536, 0, 0, 128}},
                {13, 1, {0, 0, 65536, 65536, 0, 0, 128}}, {13, 2, {0, 0, 65536, 65536, 0, 0, 128}}}},
        // U = 1: no rise; the one-frame slide starts on the line.
        {AtSpeed<ComeTogetherStepEffect>(0), 11000, 1, 0,
            {"place d1 c40 'ltr' t480,0 a128", kCopyLetter, "place d2 c40 'ltr2' t-480,0 a128"}, 2,
            {{1, 1, {0, 0, 65536, 65536, 0, 0, 128}}, {1, 2, {0, 0, 65536, 65536, 0, 0, 128}}}},
        {Make<ZipperEffect>, 11000, 13, 1000,
            {"place d1 c40 'ltr' t-960,-960 s13107,65536 a51", kCopyLetter,
                "place d2 c40 'ltr2' t-960,960 s13107,65536 a51"},
            13, {{12, 1, {0, 0, 65536, 65536, 0, 0, 128}}, {12, 2, {0, 0, 65536, 65536, 0, 0, 128}}}},
        // n = 0: the halves are closed at once, not left a fifth wide.
        {AtSpeed<ZipperEffect>(0), 11000, 1, 0,
            {"place d1 c40 'ltr' t0,0 a128", kCopyLetter, "place d2 c40 'ltr2' t0,0 a128"}, 1, {}},
    };
    for (const ClipCase& c : cases) {
        auto fx = c.make();
        SwfClip build(*fx, 12, 24, c.width);
        const std::string what = fxtest::Narrow(fx->name) + " at " + std::to_string(fx->UnitMs()) + " ms";
        ASSERT_TRUE(build.ok) << what;
        EXPECT_EQ(fx->UnitFrames(), c.unit_frames) << what;
        EXPECT_EQ(fx->UnitMs(), c.unit_ms) << what;
        EXPECT_EQ(build.Frame(0), c.first_frame) << what;
        EXPECT_EQ(build.Frame(c.last_frame), kMeetingEnd) << what;
        EXPECT_EQ(build.LastFrame(), c.last_frame) << what;
        EXPECT_EQ(fxtest::StopFrame(build.clip), c.last_frame) << what;
        for (const Spot& spot : c.spots) {
            const auto shown = fxtest::ShownAt(build.clip, spot.frame);
            ASSERT_EQ(shown.count(spot.depth), 1u) << what << " frame " << spot.frame;
            const Shown& s = shown.at(spot.depth);
            const std::string where = what + " frame " + std::to_string(spot.frame) + " d" + std::to_string(spot.depth);
            EXPECT_EQ(s.x, spot.shown.x) << where;
            EXPECT_EQ(s.y, spot.shown.y) << where;
            EXPECT_EQ(s.sx, spot.shown.sx) << where;
            EXPECT_EQ(s.sy, spot.shown.sy) << where;
            EXPECT_EQ(s.alpha, spot.shown.alpha) << where;
        }
        // The last frame shows one opaque letter at its place.
        const auto end = fxtest::ShownAt(build.clip, c.last_frame);
        ASSERT_EQ(end.size(), 1u) << what;
        EXPECT_EQ(end.at(1).x, 0) << what;
        EXPECT_EQ(end.at(1).y, 0) << what;
        EXPECT_EQ(end.at(1).sx, 65536) << what;
        EXPECT_EQ(end.at(1).alpha, 256) << what;
    }
}

// The copy's action decodes with the independent decoder as our reader reads it.
TEST(MeetingCopies, CopyActionDecodes)
{
    ZipperEffect fx;
    SwfClip build(fx);
    ASSERT_TRUE(build.ok);
    const auto tags = build.clip.Tags();
    ASSERT_GE(tags.size(), 2u);
    ASSERT_EQ(tags[1]->TagCode(), 12);
    std::string listing;
    EXPECT_EQ(fxtest::DecodeActions(fxtest::ActionBytes(static_cast<const DoActionTag&>(*tags[1])), listing), 0)
        << listing;
    EXPECT_NE(listing.find("GetVariable"), std::string::npos) << listing;
    EXPECT_NE(listing.find("SetVariable"), std::string::npos) << listing;
}

struct SymbolCase {
    Maker make;
    std::int32_t width;
    const wchar_t* symbol;
    std::vector<Lines> layers;
};

// The copy's layer ends with its last run; "stop();" stands on the letter's
// opaque keyframe. Come Together Step's copies have no colour transform
// where they meet, so in the document they also fade in while they slide.
TEST(MeetingCopies, SymbolKeyframes)
{
    const std::string copy = " {ltr2.dummyletter = ltr.dummyletter;}";
    const SymbolCase cases[] = {
        {Make<ComeTogetherEffect>, 6400, L"ComeTogether_FX3",
            {{"12 tween4 ease80 ['ltr' 6400,0 a128]", "1 [0,0 a128]", "1 [0,0] {stop();}"},
                {"12 tween4 ease80 ['ltr2' -6400,0 a128]" + copy, "1 [0,0 a128]"}}},
        {AtSpeed<ComeTogetherEffect>(0), 6400, L"ComeTogether_FX3",
            {{"1 ['ltr' 0,0 a128]", "1 [0,0] {stop();}"}, {"1 ['ltr2' 0,0 a128]" + copy}}},
        {Make<ComeTogetherStepEffect>, 11000, L"ComeTogetherStep_FX3",
            {{"6 tween2 ['ltr' 480,480 s65536,655 a0]", "7 tween4 [480,0 a128]", "1 [0,0]", "1 [0,0] {stop();}"},
                {"6 tween2 ['ltr2' -480,480 s65536,655 a0]" + copy, "7 tween4 [-480,0 a128]", "1 [0,0]"}}},
        {AtSpeed<ComeTogetherStepEffect>(0), 11000, L"ComeTogetherStep_FX3",
            {{"1 tween4 ['ltr' 480,0 a128]", "1 [0,0]", "1 [0,0] {stop();}"},
                {"1 tween4 ['ltr2' -480,0 a128]" + copy, "1 [0,0]"}}},
        {Make<ZipperEffect>, 11000, L"Zipper_FX3",
            {{"12 tween2 ease80 ['ltr' -960,-960 s13107,65536 a51]", "1 [0,0 a128]", "1 [0,0] {stop();}"},
                {"12 tween2 ease80 ['ltr2' -960,960 s13107,65536 a51]" + copy, "1 [0,0 a128]"}}},
        {AtSpeed<ZipperEffect>(0), 11000, L"Zipper_FX3",
            {{"1 ['ltr' 0,0 a128]", "1 [0,0] {stop();}"}, {"1 ['ltr2' 0,0 a128]" + copy}}},
    };
    for (const SymbolCase& c : cases) {
        auto fx = c.make();
        FlaSymbolBuild build(*fx, 12, 24, c.width);
        const std::string what = fxtest::Narrow(fx->name) + " at " + std::to_string(fx->UnitMs()) + " ms";
        EXPECT_EQ(build.symbol->name, c.symbol) << what;
        EXPECT_EQ(build.LayerNames(), (std::vector<std::wstring>{L"Letter", L"Layer 2"})) << what;
        EXPECT_EQ(build.Layers(), c.layers) << what;
    }
}

} // namespace
