// Damaged payloads, cut at every length and flipped bit by bit: the
// installer's archive and the intermediate QuickTime movie the video export
// reads give a status or a reason, never a crash, and nothing is made
// outside the private temporary folder.
#include <algorithm>
#include <random>

#include "publish/archive_reader.h"
#include "publish/archive_records.h"
#include "publish/archive_writer.h"
#include "publish/flash_movie_source.h"
#include "publish/qt_movie_writer.h"
#include "publish_test_support.h"
#include "qt_test_support.h"

using namespace publishtest;
using namespace qttest;

namespace {

// Valid payloads are built with the real writers, read back as bytes, and then each damaged copy
// is put on disk and opened through the real reader. A damaged archive may still read well, but a
// failed read must end in one of two known statuses. A damaged movie must either open with a
// plausible SWF inside or give a reason. Both tests damage a fresh copy of the good bytes every
// time, so one trial never carries over into the next.
Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

class DamagedPayloads : public ScratchTest {
protected:
    bool WriteArchive(const std::string& name, const std::vector<ArchiveRecord*>& records)
    {
        ArchiveWriter writer;
        if (!writer.Open(At(name), true))
            return false;
        bool ok = true;
        // The write stands before "&& ok", so a record that fails does not keep the later ones
        // from being written, yet the failure still reaches the result.
        for (ArchiveRecord* r : records)
            ok = WriteArchiveRecord(writer, r, true) > 0 && ok;
        // Finish runs first for the same reason: the archive is finished even when a record
        // failed.
        return writer.Finish() && ok;
    }

    // The bytes go to a file in the scratch folder first, because the record is given only a path.
    // That file stays there and so belongs to the listing the archive test compares.
    ArchiveFileRecord* FileRecord(const std::string& name, const Bytes& bytes, bool compress)
    {
        WriteBytes(dir_ / name, bytes);
        auto* r = new ArchiveFileRecord;
        r->SetPath(At(name));
        r->compress = compress;
        return r;
    }
};

TEST_F(DamagedPayloads, CutOrFlippedArchivesGiveAStatusAndMakeNothingOutsideThePrivateFolder)
{
    WriteBytes(dir_ / "installer.dat", Text("<installer />"));
    auto* data = new ArchiveDataRecord;
    data->SetPath(At("installer.dat"));
    Image picture;
    // 2 x 2 pixels of 24 bits take 4 * 3 = 12 bytes, with no padding between the rows.
    std::uint8_t pixels[12] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2};
    ASSERT_TRUE(picture.Create(2, 2, 24, pixels, true));
    auto* image = new ArchiveImageRecord;
    ASSERT_TRUE(image->SetImage(picture));
    ASSERT_TRUE(WriteArchive("small.arc", {data, image, FileRecord("a.txt", Text("some text to pack"), true)}));
    const Bytes good = ReadBytes(dir_ / "small.arc");
    std::vector<std::string> outside;
    // Taken once the source files and small.arc exist. The damaged copies reuse the name
    // small.arc, so any new name in the later listing was made by a reader.
    for (const auto& e : fs::directory_iterator(dir_))
        outside.push_back(e.path().filename().string());
    std::sort(outside.begin(), outside.end());

    auto check = [&](const Bytes& bytes) {
        WriteBytes(dir_ / "small.arc", bytes);
        for (auto read : {&ArchiveReader::ReadAll, &ArchiveReader::ReadTexts, &ArchiveReader::ReadDescription}) {
            ArchiveReader reader;
            // Opening must succeed even for an empty file; damage may show only in the read that
            // follows.
            ASSERT_TRUE(reader.Open(At("small.arc")));
            if (!(reader.*read)()) {
                EXPECT_TRUE(reader.Status() == ArchiveReader::kStatusNoTrailer
                    || reader.Status() == ArchiveReader::kStatusDamaged)
                    << reader.Status();
            }
        }
    };
    // Runs from the empty file up to and including the whole archive, which is why a successful
    // read has to be allowed.
    for (std::size_t length = 0; length <= good.size(); ++length)
        check(Bytes(good.begin(), good.begin() + std::ptrdiff_t(length)));
    std::mt19937 random(68);
    for (int i = 0; i < 400; ++i) {
        Bytes flipped = good;
        // Exactly one bit changes per trial: a draw of 3 gives the mask 1 << 3 = 8, and the
        // exclusive or always alters the byte. The fixed seed repeats the same flips on each run.
        flipped[random() % flipped.size()] ^= std::uint8_t(1u << (random() % 8));
        check(flipped);
    }
    std::vector<std::string> after;
    for (const auto& e : fs::directory_iterator(dir_))
        after.push_back(e.path().filename().string());
    // A directory iterator promises no order, so both listings are sorted before they are
    // compared.
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, outside);
}

TEST_F(DamagedPayloads, CutOrFlippedMoviesNeverReadOutsideTheFile)
{
    // Whatever is accepted lies inside the file (the sanitizer build checks
    // every read).
    QtMovieWriter writer;
    WriteBytes(dir_ / "movie.swf", StageSwf(24, 40, 30));
    ASSERT_TRUE(writer.Create(At("movie.mov"), 40, 30, 12.0, 0));
    ASSERT_TRUE(writer.AddFlashTrack(At("movie.swf"), QtMovieWriter::kGraphicsModeStraightAlpha, 0));
    ASSERT_TRUE(writer.Close());
    const Bytes mov_ = ReadBytes(dir_ / "movie.mov");
    auto check = [&](const Bytes& bytes) {
        FlashMovieSource source;
        std::wstring reason;
        WriteBytes(dir_ / "probe.mov", bytes);
        if (source.Open(At("probe.mov"), reason)) {
            EXPECT_LE(source.Swf().size(), bytes.size());
            EXPECT_FALSE(source.Swf().empty());
        } else {
            EXPECT_FALSE(reason.empty());
        }
    };
    // Cuts at 0, 5, 10 and so on, always short of the whole movie.
    for (std::size_t length = 0; length < mov_.size(); length += 5)
        check(Bytes(mov_.begin(), mov_.begin() + std::ptrdiff_t(length)));
    std::mt19937 random(66);
    for (int i = 0; i < 600; ++i) {
        Bytes flipped = mov_;
        flipped[random() % flipped.size()] ^= std::uint8_t(1u << (random() % 8));
        check(flipped);
    }
}

} // namespace
