// The movie the video export renders, read from an SWF file or from the
// intermediate QuickTime movie: what it says about its Flash track, and
// nothing read outside the file whatever its atoms claim.
#include <functional>

#include "publish/flash_movie_source.h"
#include "publish/qt_movie_writer.h"
#include "publish_test_support.h"
#include "qt_test_support.h"

using namespace publishtest;
using namespace qttest;

namespace {

// Reads a movie through FlashMovieSource, once from an SWF and once from a QuickTime file holding
// the same SWF, and compares bytes, times, frame count and transparency. The fixture writes both
// files with the real writer and keeps the good QuickTime bytes in mov_. The last test copies
// those bytes, overwrites one field in place and expects Open to refuse the copy with a reason.
// PutBe32 stores the high byte first, as QuickTime atoms do, and its at() throws if an offset
// falls outside the copy.
void PutBe32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.at(at + std::size_t(i)) = std::uint8_t(v >> (24 - 8 * i));
}

class FlashMovieSourceTest : public ScratchTest {
protected:
    void SetUp() override
    {
        ScratchTest::SetUp();
        swf_ = StageSwf(24, 40, 30);
        WriteBytes(dir_ / "movie.swf", swf_);
        // The intermediate movie as the export makes it: the whole movie in
        // a Flash track drawn with its alpha.
        QtMovieWriter writer;
        ASSERT_TRUE(writer.Create(At("movie.mov"), 40, 30, 12.0, 0));
        ASSERT_TRUE(writer.AddFlashTrack(At("movie.swf"), QtMovieWriter::kGraphicsModeStraightAlpha, 0));
        // The file is read back only after Close has succeeded, so mov_ holds a finished movie.
        ASSERT_TRUE(writer.Close());
        mov_ = ReadBytes(dir_ / "movie.mov");
    }

    bool Open(const Bytes& bytes, FlashMovieSource& source, std::wstring& reason)
    {
        WriteBytes(dir_ / "probe.mov", bytes);
        return source.Open(At("probe.mov"), reason);
    }

    Bytes swf_;
    Bytes mov_;
};

TEST_F(FlashMovieSourceTest, AnSwfCountsItsFramesAsAFlashTrackDoes)
{
    FlashMovieSource source;
    std::wstring reason;
    ASSERT_TRUE(source.Open(At("movie.swf"), reason)) << Narrow(reason);
    EXPECT_EQ(Bytes(source.Swf().begin(), source.Swf().end()), swf_);
    EXPECT_EQ(source.TimeScale(), 3072u); // 12 frames a second in 8.8 form
    // Each frame lasts 256 units: 24 × 256 = 6144, and 6144 / 3072 gives two seconds, the same
    // numbers the intermediate movie must give below.
    EXPECT_EQ(source.Duration(), 24u * 256u);
    EXPECT_EQ(source.FrameCount(), 24u);
    EXPECT_FALSE(source.Transparent());
}

TEST_F(FlashMovieSourceTest, TheIntermediateMovieGivesItsFlashSampleTimesAndAlpha)
{
    FlashMovieSource source;
    std::wstring reason;
    ASSERT_TRUE(Open(mov_, source, reason)) << Narrow(reason);
    EXPECT_EQ(Bytes(source.Swf().begin(), source.Swf().end()), swf_);
    EXPECT_EQ(source.TimeScale(), 3072u);
    EXPECT_EQ(source.Duration(), 6144u);
    EXPECT_EQ(source.FrameCount(), 24u);
    EXPECT_TRUE(source.Transparent());
}

TEST_F(FlashMovieSourceTest, AtomsThatLieAboutThemselvesAreRefused)
{
    // The positions are taken from the good movie and stay right for every copy, since the lies
    // change bytes but never the length.
    const auto stco = FindStbl(mov_, "stco");
    const auto stsz = FindStbl(mov_, "stsz");
    const auto moov = Find(mov_, {"moov"});
    const auto mdia = Find(mov_, {"moov", "trak", "mdia"});
    const auto hdlr = Find(mov_, {"moov", "trak", "mdia", "hdlr"});
    const auto mdhd = Find(mov_, {"moov", "trak", "mdia", "mdhd"});
    // The lambdas below dereference these results unchecked, so a missing atom has to end the test
    // here.
    ASSERT_TRUE(stco && stsz && moov && mdia && hdlr && mdhd);
    struct Case {
        const char* what;
        // An atom starts with a four-byte size and a four-byte type, so writing at start changes
        // the size and start + 4 the type. The sample size of 0xFFFFFFF0 also tests for
        // wrap-around: added to an offset of 48 in 32 bits it gives 32, which would seem to lie
        // inside the file. A media header of 16 bytes keeps only 8 after its own header, too few
        // to reach the time scale.
        std::function<void(Bytes&)> lie;
    } cases[] = {
        {"the sample lies past the end", [&](Bytes& b) { PutBe32(b, stco->Body() + 8, std::uint32_t(b.size())); }},
        {"the sample is longer than the file", [&](Bytes& b) { PutBe32(b, stsz->Body() + 4, 0xFFFFFFF0u); }},
        {"no sample at all", [&](Bytes& b) { PutBe32(b, stsz->Body() + 8, 0); }},
        {"no chunk at all", [&](Bytes& b) { PutBe32(b, stco->Body() + 4, 0); }},
        {"the movie atom is larger than the file", [&](Bytes& b) { PutBe32(b, moov->start, 0x7FFFFFFFu); }},
        {"the media atom is smaller than its header", [&](Bytes& b) { PutBe32(b, mdia->start, 4); }},
        {"the media header is cut short", [&](Bytes& b) { PutBe32(b, mdhd->start, 16); }},
        {"the track is no Flash track", [&](Bytes& b) { PutBe32(b, hdlr->Body() + 8, 0x76696465u); }},
        {"the sample is no movie", [&](Bytes& b) { b.at(Samples(mov_)[0].first) = 'X'; }},
        {"no movie atom", [&](Bytes& b) { b.at(moov->start + 4) = 'x'; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each lie gets a fresh copy, so a refusal can be put down to that lie alone.
        Bytes lying = mov_;
        c.lie(lying);
        FlashMovieSource source;
        std::wstring reason;
        EXPECT_FALSE(Open(lying, source, reason));
        EXPECT_FALSE(reason.empty());
    }
}

} // namespace
