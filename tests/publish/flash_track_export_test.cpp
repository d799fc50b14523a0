// The QuickTime video export with a renderer of synthetic frames: the frame
// times of the worked examples, the source it renders (the SWF itself or the
// intermediate movie, which lives only while frames are asked for), frames
// scaled to the output size, the playback options, and every failure
// leaving the old movie and no temporary file. FFmpeg decodes every movie.
#include <algorithm>
#include <functional>
#include <memory>

#include "fake_frame_renderer.h"
#include "platform/player/swf_frame_renderer.h"
#include "publish/flash_movie_source.h"
#include "publish/flash_track_export.h"
#include "publish_test_support.h"
#include "qt_test_support.h"
#include "swf/control_tags.h"
#include "swf/display_list_tags.h"
#include "swf/swf_file_writer.h"

using namespace publishtest;
using namespace qttest;
using namespace fakerenderer;

namespace {

// ---- frame times

struct TimesCase {
    const char* what;
    std::uint32_t scale, duration;
    float rate;
    std::size_t count; // of times
    std::uint32_t step; // between two times
};

// Times start at 0 and step by scale / rate: 600 / 12 = 50, so 1200 units give 0, 50 and so on up
// to 1150, and the end itself is no frame time. At the header rate, 7672 / 29.96875 is exactly
// 256. A zero scale, rate or duration gives an empty list, and so does a duration of one unit,
// while two units are enough for the time 0.
TEST(FlashTrackFrameTimes, TheWorkedExamples)
{
    const TimesCase cases[] = {
        {"two seconds at 600 units a second, 12 fps", 600, 1200, 12.0f, 24, 50},
        {"24 frames of a Flash track at 12 fps", 3072, 6144, 12.0f, 24, 256},
        {"ten frames at the header rate of 29.97", 7672, 2560, 29.96875f, 10, 256},
        {"no duration", 600, 0, 12.0f, 0, 0},
        {"a duration of one unit", 600, 1, 12.0f, 0, 0},
        {"a duration of two units", 600, 2, 12.0f, 1, 0},
        {"no frame rate", 600, 1200, 0.0f, 0, 0},
        {"no time scale", 0, 1200, 12.0f, 0, 0},
    };
    for (const TimesCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The limit lies far above every count in the table, so it never cuts a list short here.
        const std::vector<std::uint32_t> times = FlashTrackFrameTimes(c.scale, c.duration, c.rate, 100000);
        ASSERT_EQ(times.size(), c.count);
        for (std::size_t i = 0; i < times.size(); ++i)
            EXPECT_EQ(times[i], i * c.step) << "time " << i;
    }
    // The end of the first two examples, as the rule puts it.
    EXPECT_EQ(FlashTrackFrameTimes(600, 1200, 12.0f, 100000).back(), 1150u);
    EXPECT_EQ(FlashTrackFrameTimes(3072, 6144, 12.0f, 100000).back(), 5888u);
    EXPECT_EQ(FlashTrackFrameTimes(7672, 2560, 29.96875f, 100000).back(), 2304u);
}

// The extra time lets a caller tell a list that was cut from one that just fits: with 24 times to
// give, a limit of 5 returns 6, but a limit of 24 returns 24.
TEST(FlashTrackFrameTimes, ALimitGivesOneTimeMoreThanItAllows)
{
    EXPECT_EQ(FlashTrackFrameTimes(600, 1200, 12.0f, 5).size(), 6u);
    EXPECT_EQ(FlashTrackFrameTimes(600, 1200, 12.0f, 24).size(), 24u);
}

// Frames count from 1: time × rate / scale, rounded down, plus one. At 600 units and 12 fps, 49
// gives 0.98 and so frame 1, 50 gives frame 2, and 1150 gives 23 and so frame 24. The largest time
// would overflow 32 bits once multiplied by the rate, yet must still end at the last frame.
TEST(FlashTrackMovieFrame, EachTimeShowsItsFrame)
{
    struct Case {
        std::uint32_t time, scale;
        float rate;
        std::uint32_t frames, shown;
    } cases[] = {
        {0, 600, 12.0f, 24, 1},
        {49, 600, 12.0f, 24, 1},
        {50, 600, 12.0f, 24, 2},
        {1150, 600, 12.0f, 24, 24},
        {256, 3072, 12.0f, 24, 2},
        {5888, 3072, 12.0f, 24, 24},
        {2304, 7672, 29.96875f, 10, 10},
        // Never past the last frame.
        {6144, 3072, 12.0f, 24, 24},
        {4000000000u, 3072, 12.0f, 24, 24},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FlashTrackMovieFrame(c.time, c.scale, c.rate, c.frames), c.shown) << c.time << " of " << c.scale;
}

// A movie of that many empty frames on a stage of width × height pixels,
// written with our own movie writer.
void WriteStageMovie(const fs::path& file, int width, int height, float rate, int frames)
{
    SwfFileWriter w(false);
    // The writer takes the stage in twips, 20 to the pixel.
    w.SetMovie(width * 20, height * 20, rate, 6);
    ASSERT_TRUE(w.Begin(Path(Wide(file.string())), true));
    w.AddTag(std::make_unique<SetBackgroundColorTag>(255, 255, 255));
    // Each ShowFrame tag closes one frame, so the number of tags is the number of frames; zero
    // leaves a movie with only a background and an end.
    for (int k = 0; k < frames; ++k)
        w.AddTag(std::make_unique<ShowFrameTag>());
    w.AddTag(std::make_unique<EndTag>());
    // An ASSERT leaves only this helper, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    ASSERT_GT(w.End(), 0u);
}

std::vector<std::uint32_t> Count(std::uint32_t from, std::uint32_t to)
{
    std::vector<std::uint32_t> v;
    for (std::uint32_t k = from; k <= to; ++k)
        v.push_back(k);
    return v;
}

// Gives the types of the playback items in file order, which the tests compare along with the
// items. A movie without user data gives an empty list.
std::vector<std::string> UserData(const Bytes& movie)
{
    std::vector<std::string> items;
    if (const auto udta = Find(movie, {"moov", "udta"}))
        for (const Atom& a : Children(movie, *udta))
            items.push_back(a.type);
    return items;
}

class FlashTrackExportTest : public ScratchTest {
protected:
    void SetUp() override
    {
        ScratchTest::SetUp();
        // Each export may make a new renderer, but all of them write to the one log_, so a test
        // that exports more than once resets it when it needs fresh counts. The factory holds a
        // pointer to this fixture, which is why TearDown must clear it before the fixture is gone.
        SetSwfFrameRendererFactory([this] { return std::make_unique<FakeRenderer>(log_); });
        params_.Reset();
        params_.swf_width = 32;
        params_.swf_height = 24;
        // The output starts at the stage's own size, so no frame is scaled unless a test changes
        // one of the two.
        params_.width = 32;
        params_.height = 24;
        params_.fps = 12.0f;
        params_.controller = kQtControllerStandard;
        source_ = dir_ / "movie.swf";
        output_ = dir_ / "movie.mov";
        ASSERT_NO_FATAL_FAILURE(WriteStageMovie(source_, 32, 24, 12.0f, 24));
        // A leftover from an earlier run would make the fake report an intermediate movie that
        // this export never made, so it goes before the folder is listed.
        fs::remove(PrivateFolder() / "_fltrk.mov");
        privateBefore_ = PrivateFiles();
    }
    void TearDown() override
    {
        EXPECT_EQ(PrivateFiles(), privateBefore_) << "the export leaves nothing in the private folder";
        SetSwfFrameRendererFactory(nullptr);
        ScratchTest::TearDown();
    }

    static std::vector<std::string> PrivateFiles()
    {
        std::vector<std::string> names;
        // With an error code a folder that cannot be opened gives an empty list instead of an
        // exception.
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(PrivateFolder(), ec))
            names.push_back(e.path().filename().string());
        // A directory is listed in no fixed order, so the names are sorted before two lists are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    }

    bool Export(std::wstring& failure)
    {
        return ExportFlashTrackMovie(Path(Wide(source_.string())), Path(Wide(output_.string())), params_, &failure);
    }

    // The frames ffmpeg decodes from the output, one RGBA block each.
    std::vector<Bytes> DecodedFrames(int width, int height)
    {
        const Bytes all = DecodeRgba(output_, dir_ / "decoded.rgba");
        // Four bytes a pixel: a frame of 32 × 24 is 3,072 bytes, and 24 of them make 73,728.
        const std::size_t frameBytes = std::size_t(width) * std::size_t(height) * 4;
        std::vector<Bytes> frames;
        for (std::size_t at = 0; at + frameBytes <= all.size(); at += frameBytes)
            frames.emplace_back(all.begin() + std::ptrdiff_t(at), all.begin() + std::ptrdiff_t(at + frameBytes));
        // Bytes left over mean that the output's frames do not have the size the test asked for,
        // or that the last one is cut short.
        EXPECT_EQ(all.size() % frameBytes, 0u);
        return frames;
    }

    FakeLog log_;
    FlashTrackExportParams params_;
    fs::path source_, output_;
    std::vector<std::string> privateBefore_;
};

TEST_F(FlashTrackExportTest, AnOpaqueMovieAtItsOwnSizeIsRenderedFromTheSwfFrameByFrame)
{
    std::wstring failure;
    ASSERT_TRUE(Export(failure)) << Narrow(failure);
    EXPECT_EQ(log_.opens, 1);
    EXPECT_EQ(log_.movie, ReadBytes(source_)) << "the SWF itself is played";
    EXPECT_FALSE(log_.transparent);
    EXPECT_EQ(log_.width, 32);
    EXPECT_EQ(log_.height, 24);
    // Every frame is asked for once and in order; a repeat, a gap or a wrong start would change
    // this list.
    EXPECT_EQ(log_.frames, Count(1, 24));
    EXPECT_FALSE(log_.intermediateWhileRendering) << "no intermediate movie is made";

    const std::string probe = Probe(output_);
    EXPECT_NE(probe.find("codec_name=rawvideo\n"), std::string::npos) << probe;
    EXPECT_NE(probe.find("width=32\nheight=24\n"), std::string::npos) << probe;
    EXPECT_NE(probe.find("nb_frames=24\n"), std::string::npos) << probe;
    // 24 frames at 12 a second.
    EXPECT_NE(probe.find("duration=2.000000\n"), std::string::npos) << probe;
    const std::vector<Bytes> frames = DecodedFrames(32, 24);
    ASSERT_EQ(frames.size(), 24u);
    // The pattern's red value is the frame's number, so a swapped or repeated frame shows, and its
    // green and blue values show a shifted column or row. An exact match is possible because the
    // video is stored uncompressed.
    for (std::uint32_t k = 1; k <= 24; ++k)
        EXPECT_EQ(frames[k - 1], FakeFrame(k, 32, 24, false)) << "frame " << k << " as the fake drew it";
    // The playback options of the defaults: playing at once, the standard
    // controller, no loop.
    EXPECT_EQ(UserData(ReadBytes(output_)), std::vector<std::string>{"play"});
}

TEST_F(FlashTrackExportTest, ATransparentMovieIsRenderedFromTheIntermediateMovieWhichGoesAfterwards)
{
    // Alpha is what sends the export through the intermediate movie; the opaque test above expects
    // none.
    params_.has_alpha = true;
    params_.alpha = kQtAlphaAuto;
    std::wstring failure;
    ASSERT_TRUE(Export(failure)) << Narrow(failure);
    // The fake looks for the file each time it is asked for a frame, so this and the next check
    // together prove that it was there during the rendering and gone afterwards.
    EXPECT_TRUE(log_.intermediateWhileRendering);
    EXPECT_FALSE(fs::exists(PrivateFolder() / "_fltrk.mov"));
    EXPECT_TRUE(log_.transparent) << "the Flash track is drawn with its alpha";
    // The renderer gets the SWF taken back out of the Flash track, and it must be the same bytes
    // that went in.
    EXPECT_EQ(log_.movie, ReadBytes(source_)) << "the Flash track carries the whole SWF";
    EXPECT_EQ(log_.frames, Count(1, 24));
    EXPECT_EQ(DecodedFrames(32, 24).size(), 24u);
}

TEST_F(FlashTrackExportTest, AFailedFrameLeavesTheOldMovieAndNoTemporaryFile)
{
    struct Case {
        const char* what;
        bool transparent;
    } cases[] = {{"opaque", false}, {"transparent", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The reset comes before failAt is set, as it would clear it; it also drops the frames
        // logged by the case before.
        log_ = FakeLog();
        log_.failAt = 3;
        params_.has_alpha = c.transparent;
        // An earlier movie stands at the output path, and a failed export has to leave its
        // contents alone.
        std::ofstream(output_) << "old";
        std::wstring failure;
        EXPECT_FALSE(Export(failure));
        // Frame 3 is asked for and fails, and nothing is asked for after it.
        EXPECT_EQ(log_.frames, Count(1, 3));
        EXPECT_EQ(log_.intermediateWhileRendering, c.transparent);
        // The failure text joins the frame's number with the renderer's own reason, so both parts
        // are looked for.
        EXPECT_NE(failure.find(L"Frame 3"), std::wstring::npos) << Narrow(failure);
        EXPECT_NE(failure.find(L"the fake gives up"), std::wstring::npos) << Narrow(failure);
        EXPECT_EQ(Slurp(output_), "old");
        std::vector<std::string> names;
        // Only the old movie and its source may remain. An entry called Desktop is passed over, so
        // it does not matter whether there is one.
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().filename() != "Desktop")
                names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"movie.mov", "movie.swf"})) << "no half-written movie beside it";
    }
}

TEST_F(FlashTrackExportTest, ALargerOutputGetsEveryFrameScaledAndAFlatColourStaysThatColour)
{
    // Scaling mixes neighbouring pixels, so the pattern would come out changed in ways the test
    // cannot foretell. A single colour stays the same under any averaging.
    log_.flat = true;
    ASSERT_NO_FATAL_FAILURE(WriteStageMovie(source_, 320, 240, 12.0f, 4));
    params_.swf_width = 320;
    params_.swf_height = 240;
    params_.width = 640;
    params_.height = 480;
    std::wstring failure;
    ASSERT_TRUE(Export(failure)) << Narrow(failure);
    // The renderer is asked for the stage's size and the export does the enlarging; a renderer
    // asked for 640 × 480 would fail here.
    EXPECT_EQ(log_.width, 320) << "the stage's own size is rendered";
    EXPECT_EQ(log_.height, 240);
    const std::string probe = Probe(output_);
    EXPECT_NE(probe.find("width=640\nheight=480\n"), std::string::npos) << probe;
    const std::vector<Bytes> frames = DecodedFrames(640, 480);
    ASSERT_EQ(frames.size(), 4u);
    // The expected frame is built straight at the output size. Frame 1 is red 10, green 240, blue
    // 97 in every pixel.
    for (std::uint32_t k = 1; k <= 4; ++k)
        EXPECT_EQ(frames[k - 1], FakeFrame(k, 640, 480, true)) << "frame " << k;
}

TEST_F(FlashTrackExportTest, PausedAtStartWithoutAControllerGivesNoOptions)
{
    params_.paused_at_start = true;
    params_.controller = kQtControllerNone;
    std::wstring failure;
    ASSERT_TRUE(Export(failure)) << Narrow(failure);
    const Bytes movie = ReadBytes(output_);
    // Pausing drops the play item, and having no controller adds ctyp, whose first four bytes
    // spell the choice.
    EXPECT_EQ(UserData(movie), std::vector<std::string>{"ctyp"});
    const auto ctyp = Find(movie, {"moov", "udta", "ctyp"});
    ASSERT_TRUE(ctyp);
    EXPECT_EQ(Slice(movie, ctyp->Body(), 4), (Bytes{'n', 'o', 'n', 'e'}));
    // Looping adds its item; the video is never flattened.
    params_.loop = true;
    params_.flatten_movie = true;
    // This second export goes over the first movie and keeps the earlier settings, so ctyp stays
    // and LOOP follows it.
    ASSERT_TRUE(Export(failure)) << Narrow(failure);
    EXPECT_EQ(UserData(ReadBytes(output_)), (std::vector<std::string>{"ctyp", "LOOP"}));
    // The media data comes first in the file, ahead of the movie atom; a flattened movie would
    // have them the other way round.
    EXPECT_EQ(TopLevel(ReadBytes(output_)).front().type, "mdat") << "not flattened";
}

TEST_F(FlashTrackExportTest, WhatCannotBeExportedFailsBeforeAnythingIsRendered)
{
    struct Case {
        const char* what;
        // Each setup spoils either the settings or the source file, and the rest stays as the
        // fixture made it, so the failure can have only the one cause.
        std::function<void(FlashTrackExportParams&, const fs::path&)> setup;
        const wchar_t* failure; // the start of the reason
    } cases[] = {
        {"a source that is no movie",
            [](FlashTrackExportParams&, const fs::path& source) { std::ofstream(source) << "no movie"; },
            L"The movie to render could not be read"},
        {"a movie of no frames",
            [](FlashTrackExportParams&, const fs::path& source) { WriteStageMovie(source, 32, 24, 12.0f, 0); },
            L"The movie to render has no duration"},
        {"an output wider than 4000 pixels", [](FlashTrackExportParams& p, const fs::path&) { p.width = 4001; },
            L"The QuickTime movie's size must lie between"},
        {"an output of no height", [](FlashTrackExportParams& p, const fs::path&) { p.height = 0; },
            L"The QuickTime movie's size must lie between"},
        {"a stage of no width", [](FlashTrackExportParams& p, const fs::path&) { p.swf_width = 0; },
            L"The movie's stage must lie between"},
        // 255 video frames for each second of a movie of 65,535 frames at
        // one frame a second: millions of frames.
        {"a frame rate far above the movie's",
            [](FlashTrackExportParams& p, const fs::path& source) {
                WriteStageMovie(source, 32, 24, 1.0f, 65535);
                // 65,535 seconds at 255 frames a second are 16,711,425 frames. At 3,072 bytes each
                // that is about 51 billion bytes, although a single frame is tiny.
                p.fps = 255.0f;
            },
            L"The video would be larger than a QuickTime movie can hold"},
        // 65,535 frames of 2000 × 2000 pixels need far more than 4 GiB.
        {"a movie of 65,535 frames at 2000 × 2000",
            [](FlashTrackExportParams& p, const fs::path& source) {
                WriteStageMovie(source, 2000, 2000, 12.0f, 65535);
                // Stage and output are both within the allowed sizes and equal, so only the total
                // can be refused. A frame takes 16,000,000 bytes, and the 269th already passes 4
                // GiB.
                p.swf_width = p.width = 2000;
                p.swf_height = p.height = 2000;
            },
            L"The video would be larger than a QuickTime movie can hold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log_ = FakeLog();
        // The settings are kept before the setup changes them; they are put back and the source is
        // written anew at the end of each round, so no case inherits the damage of the last.
        FlashTrackExportParams saved = params_;
        ASSERT_NO_FATAL_FAILURE(c.setup(params_, source_));
        std::ofstream(output_) << "old";
        std::wstring failure;
        EXPECT_FALSE(Export(failure));
        // Only the beginning is compared, so the text may go on with details. A shorter or empty
        // failure simply compares unequal.
        EXPECT_EQ(failure.substr(0, std::wcslen(c.failure)), c.failure) << Narrow(failure);
        // A renderer that was never opened shows that the check came before any rendering and not
        // from it.
        EXPECT_EQ(log_.opens, 0) << "nothing was rendered";
        EXPECT_EQ(Slurp(output_), "old");
        params_ = saved;
        ASSERT_NO_FATAL_FAILURE(WriteStageMovie(source_, 32, 24, 12.0f, 24));
    }
}

TEST_F(FlashTrackExportTest, WithoutARendererTheExportSaysWhyAndWritesNothing)
{
    // With no factory set the export has to report the text of the unavailable renderer.
    SetSwfFrameRendererFactory(nullptr);
    // Both ways are tried because the transparent one could leave an intermediate movie behind
    // even though no frame is ever drawn.
    for (bool transparent : {false, true}) {
        params_.has_alpha = transparent;
        std::wstring failure;
        EXPECT_FALSE(Export(failure));
        EXPECT_NE(failure.find(Wide(UnavailableSwfFrameRenderer::kNotBuilt)), std::wstring::npos) << Narrow(failure);
        // No old movie is put there in this test, so any file at the output path would be one that
        // the failed export made.
        EXPECT_FALSE(fs::exists(output_));
        EXPECT_FALSE(fs::exists(PrivateFolder() / "_fltrk.mov"));
    }
}

} // namespace
