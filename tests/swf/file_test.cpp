/*
 * Checks, mostly through real files on disk, that movies are written, compressed, inflated and
 * read back intact, and that failed operations leave existing files as they were. The fixture's
 * tests drive a writer through Begin, AddTag and End, then compare the result with expected bytes,
 * with zlib's own output or with what the reader parses. Stage, compression and length limit are
 * set before Begin, and a 0 from AddTag or End means refusal. Directory entry counts reveal
 * leftover temporary files. Two further tests need no files: header parsing from memory and the
 * text listing of actions.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <zlib.h>

#include "crafted_cws.h"
#include "swf/action_listing.h"
#include "swf/actions.h"
#include "swf/control_tags.h"
#include "swf/define_sprite_tag.h"
#include "swf/display_list_tags.h"
#include "swf/swf_compression.h"
#include "swf/swf_file_writer.h"
#include "swf/swf_header.h"
#include "swf/swf_reader.h"
#include "test_util.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a fresh directory of its own, so that Entries() counts exactly what the test and
// the code under test put there.
class SwfFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X's inside the buffer it is given, so the template must be a
        // writable string and dir_ can be set only after the call.
        std::string templ = (fs::temp_directory_path() / "swf-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir_ = templ;
    }
    void TearDown() override { fs::remove_all(dir_); }

    Path At(const std::string& name) const { return Path((dir_ / name).wstring()); }
    // A missing file comes back as empty Bytes, the same as an empty one, so callers compare
    // contents or sizes rather than rely on an error.
    Bytes Read(const std::string& name) const
    {
        std::ifstream in(dir_ / name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    // Replaces a file of the same name. The stream closes on return, so the bytes are there for
    // whatever opens the file next.
    void Put(const std::string& name, const Bytes& bytes) const
    {
        std::ofstream out(dir_ / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Counts direct entries without descending into subfolders; the {} is the end iterator.
    std::size_t Entries() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), {})); }

    fs::path dir_;
};

// The smallest movie: one frame on a 550 x 400 stage at 12 frames a second.
const Bytes kSmallest = B({'F', 'W', 'S', 0x06, 0x19, 0x00, 0x00, 0x00, 0x78, 0x00, 0x05, 0x5F, 0x00, 0x00, 0x0F, 0xA0,
    0x00, 0x00, 0x0C, 0x01, 0x00, 0x40, 0x00, 0x00, 0x00});

} // namespace

TEST_F(SwfFiles, SmallestMovieByteForByte)
{
    // 11000 by 8000 is the 550 x 400 stage in twips, 20 to a pixel.
    SwfFileWriter w(false);
    w.SetMovie(11000, 8000, 12.0f, 6);
    ASSERT_TRUE(w.Begin(At("m.swf"), false));
    // A tag without a body is just its two-byte record header, code shifted left by six:
    // ShowFrame, code 1, gives 0x0040, stored as 40 00.
    EXPECT_EQ(w.AddTag(std::make_unique<ShowFrameTag>()), 2u);
    EXPECT_EQ(w.AddTag(std::make_unique<EndTag>()), 2u);
    // 8 bytes of signature, version and length, 9 of rectangle (5 + 4 × 15 = 65 bits, rounded up),
    // 2 of rate, 2 of frame count and two 2-byte tags make 25, the 0x19 in the length field.
    EXPECT_EQ(w.End(), 25u);
    EXPECT_EQ(Read("m.swf"), kSmallest);
    EXPECT_EQ(Entries(), 1u); // no temporary file left beside it
}

TEST_F(SwfFiles, AMatrixTheFormatCannotHoldRefusesTheMovie)
{
    // A placement inside a sprite whose scale needs 33 bits: the movie is not
    // written and the old file stays.
    Put("m.swf", B({'o', 'l', 'd'}));
    SwfFileWriter w(false);
    w.SetMovie(11000, 8000, 12.0f, 6);
    ASSERT_TRUE(w.Begin(At("m.swf"), true));
    auto place = std::make_unique<PlaceObject2Tag>();
    place->SetCharacterId(1);
    place->depth = 1;
    auto matrix = std::make_unique<SwfMatrix>();
    matrix->hasScale = true;
    // A matrix states the width of its scale values in a five-bit field, so 31 bits is the most it
    // can announce.
    matrix->scaleX = INT32_MIN;
    // 65536 is 1.0 in 16.16 fixed point, which leaves scaleX as the sole cause of the refusal.
    matrix->scaleY = 65536;
    place->SetMatrix(std::move(matrix));
    auto sprite = std::make_unique<DefineSpriteTag>(1, 0);
    sprite->AddTag(std::move(place), 0);
    // The bad value sits two levels down, in a placement inside the sprite, yet the refusal must
    // surface at the writer.
    EXPECT_EQ(w.AddTag(std::move(sprite)), 0u);
    EXPECT_TRUE(w.ValueTooLarge());
    // Later tags may still be handed over after the failure; End has to remember it and return 0.
    w.AddTag(std::make_unique<ShowFrameTag>());
    w.AddTag(std::make_unique<EndTag>());
    EXPECT_EQ(w.End(), 0u);
    EXPECT_EQ(Read("m.swf"), B({'o', 'l', 'd'}));
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(SwfFiles, WriterCountsFramesDropsRepeatedLabelsAndFires)
{
    // Static storage lets the lambda below use the vector without capturing it. It also outlives
    // the test body, hence the clear() for repeated runs.
    static std::vector<std::uint32_t> fired;
    fired.clear();
    SwfFileWriter w(false);
    w.Add([](std::uint32_t frame) { fired.push_back(frame); });
    w.SetMovie(2000, 2000, 24.0f, 6);
    ASSERT_TRUE(w.Begin(At("m.swf"), false));
    // Repeats are matched by exact case: the second "go" is dropped and returns 0, while "Go"
    // counts as a different label.
    EXPECT_GT(w.AddTag(std::make_unique<FrameLabelTag>(L"go")), 0u);
    EXPECT_EQ(w.AddTag(std::make_unique<FrameLabelTag>(L"go")), 0u);
    EXPECT_GT(w.AddTag(std::make_unique<FrameLabelTag>(L"Go")), 0u);
    EXPECT_EQ(w.AddTag(nullptr, false), 0u);
    // The tag lives on the stack and is passed with true, so the writer must not delete it; that
    // also allows the same object to be written twice.
    ShowFrameTag kept;
    EXPECT_EQ(w.AddTag(&kept, true), 2u);
    EXPECT_EQ(w.AddTag(&kept, true), 2u);
    w.AddTag(std::make_unique<EndTag>());
    const std::uint32_t length = w.End();
    // The callback runs once per ShowFrame with a zero-based frame number; labels do not trigger
    // it.
    EXPECT_EQ(fired, (std::vector<std::uint32_t>{0, 1}));

    const Bytes file = Read("m.swf");
    ASSERT_EQ(file.size(), length);
    SwfReader r;
    ASSERT_TRUE(r.OpenMemory(file.data(), file.size(), true, 0, true));
    EXPECT_EQ(r.header.fileLength, length);
    EXPECT_EQ(r.header.frameCount, 2);
    // The repeated label and the null tag must leave no trace in the file.
    EXPECT_EQ(r.Tags().size(), 5u); // two labels, two frames, End
}

TEST_F(SwfFiles, AMovieLongerThanTheWriteBufferComesOutWhole)
{
    // Tags go to the file in batches of a few hundred KiB: a movie several
    // batches long must come out with every tag where it belongs and the
    // header patched over the first batch.
    SwfFileWriter w(false);
    w.SetMovie(2000, 2000, 12.0f, 6);
    ASSERT_TRUE(w.Begin(At("long.swf"), false));
    // The header length plus the sizes returned by AddTag must add up to what End reports, so the
    // sum starts from the header.
    std::uint64_t written = w.headerLength;
    for (int frame = 0; frame < 3000; ++frame) {
        written += w.AddTag(
            std::make_unique<FrameLabelTag>((L"frame " + std::to_wstring(frame) + std::wstring(300, L'x')).c_str()));
        written += w.AddTag(std::make_unique<ShowFrameTag>());
    }
    written += w.AddTag(std::make_unique<EndTag>());
    const std::uint32_t length = w.End();
    // A frame takes at least 316 bytes (6 of long record header, 307 characters and a terminator,
    // 2 of ShowFrame), so 3000 frames give over 948,000, well past the 786,432 asked for here.
    ASSERT_GT(length, 3u * 256 * 1024);
    EXPECT_EQ(length, written);

    const Bytes file = Read("long.swf");
    ASSERT_EQ(file.size(), length);
    SwfReader r;
    ASSERT_TRUE(r.OpenMemory(file.data(), file.size(), true, 0, true));
    EXPECT_EQ(r.header.fileLength, length);
    EXPECT_EQ(r.header.frameCount, 3000);
    const auto& tags = r.Tags();
    // 3000 pairs and the End tag. The label of frame k is at index 2k and its ShowFrame at 2k + 1,
    // which the loop below relies on for a first, a middle and a last frame.
    ASSERT_EQ(tags.size(), 6001u);
    for (int frame : {0, 1234, 2999}) {
        const auto* label = dynamic_cast<const FrameLabelTag*>(tags[2 * frame].get());
        ASSERT_NE(label, nullptr) << frame;
        EXPECT_EQ(label->label, L"frame " + std::to_wstring(frame) + std::wstring(300, L'x'));
        EXPECT_EQ(tags[2 * frame + 1]->TagCode(), 1);
    }
}

TEST_F(SwfFiles, MinimumStage)
{
    // w and h are the stage requested, ew and eh the one expected in the file. If either side is
    // too small both are replaced: 30000 x 100 becomes 25600 x 19200 and does not keep its width.
    struct Case {
        std::int32_t w, h, ew, eh;
    };
    for (const Case& c :
        {Case{6400, 4800, 25600, 19200}, Case{30000, 20000, 30000, 20000}, Case{30000, 100, 25600, 19200}}) {
        SwfFileWriter w(true);
        w.SetMovie(c.w, c.h, 12.0f, 5);
        ASSERT_TRUE(w.Begin(At("s.swf"), true));
        EXPECT_EQ(w.Width(), c.w); // the stage as set
        w.AddTag(std::make_unique<EndTag>());
        ASSERT_GT(w.End(), 0u);
        const Bytes file = Read("s.swf");
        SwfReader r;
        ASSERT_TRUE(r.OpenMemory(file.data(), file.size(), true, 0, false));
        EXPECT_EQ(r.FrameWidth(), c.ew);
        EXPECT_EQ(r.FrameHeight(), c.eh);
    }
    // The minimum itself, 1280 x 960 pixels, is accepted; one twip less on either side is not.
    EXPECT_FALSE(SwfFileWriter::IsBelowMinimumStage(25600, 19200));
    EXPECT_TRUE(SwfFileWriter::IsBelowMinimumStage(25599, 19200));
    EXPECT_TRUE(SwfFileWriter::IsBelowMinimumStage(25600, 19199));
}

// Each writer has its own block so that its destructor has run before the directory is checked at
// the end.
TEST_F(SwfFiles, FailuresLeaveNothingBehind)
{
    Put("old.swf", kSmallest);
    {
        // Not replacing an existing movie.
        SwfFileWriter w(false);
        // The false forbids replacing, so Begin itself refuses because old.swf exists.
        EXPECT_FALSE(w.Begin(At("old.swf"), false));
    }
    {
        // A folder that does not exist.
        SwfFileWriter w(false);
        EXPECT_FALSE(w.Begin(Path((dir_ / "missing" / "m.swf").wstring()), true));
    }
    {
        // More frames than a movie can count: End fails, the old file stays.
        SwfFileWriter w(false);
        ASSERT_TRUE(w.Begin(At("old.swf"), true));
        ShowFrameTag frame;
        // The header's frame count has 16 bits and stops at 65535, so this is one frame too many.
        for (int i = 0; i < 65536; ++i)
            w.AddTag(&frame, true);
        EXPECT_EQ(w.End(), 0u);
    }
    {
        // A writer abandoned before End.
        SwfFileWriter w(false);
        // With no End call, leaving the block is what must discard the unfinished output and keep
        // old.swf.
        ASSERT_TRUE(w.Begin(At("old.swf"), true));
        w.AddTag(std::make_unique<ShowFrameTag>());
    }
    {
        // A stage the packed rectangle cannot hold.
        SwfFileWriter w(false);
        // 2^30 takes 32 bits with its sign, but the rectangle's five-bit size field can announce
        // at most 31. Begin fails, and big.swf must not appear.
        w.SetMovie(0x40000000, 100, 12.0f, 6);
        EXPECT_FALSE(w.Begin(At("big.swf"), true));
    }
    EXPECT_EQ(Read("old.swf"), kSmallest);
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(SwfFiles, CompressionRoundTrip)
{
    // A movie of some size, so that deflate works over many buffers.
    SwfFileWriter w(false);
    w.SetMovie(11000, 8000, 12.0f, 6);
    ASSERT_TRUE(w.Begin(At("plain.swf"), false));
    w.AddTag(std::make_unique<SetBackgroundColorTag>(10, 20, 30));
    for (int i = 0; i < 300; ++i) {
        auto label = std::make_unique<FrameLabelTag>(L"frame_" + std::to_wstring(i));
        w.AddTag(std::move(label));
        w.AddTag(std::make_unique<ShowFrameTag>());
    }
    w.AddTag(std::make_unique<EndTag>());
    ASSERT_GT(w.End(), 0u);

    EXPECT_TRUE(IsSwfFile(At("plain.swf")));
    EXPECT_FALSE(IsCompressedSwfFile(At("plain.swf")));
    ASSERT_TRUE(CompressSwf(At("plain.swf"), At("packed.swf"), false));
    EXPECT_TRUE(IsCompressedSwfFile(At("packed.swf")));

    // Checked with zlib directly: the same 8 bytes but the signature, then
    // the rest of the movie deflated.
    const Bytes plain = Read("plain.swf");
    const Bytes packed = Read("packed.swf");
    ASSERT_GT(packed.size(), 8u);
    EXPECT_EQ(Bytes(packed.begin(), packed.begin() + 3), B({'C', 'W', 'S'}));
    // Version and length are copied unchanged, so the length field of a compressed movie still
    // gives the uncompressed size.
    EXPECT_EQ(Bytes(packed.begin() + 3, packed.begin() + 8), Bytes(plain.begin() + 3, plain.begin() + 8));
    Bytes body(plain.size() - 8);
    // uncompress reads this as the buffer's capacity and overwrites it with the number of bytes
    // produced, so it must be set beforehand.
    uLongf bodyLength = body.size();
    ASSERT_EQ(uncompress(body.data(), &bodyLength, packed.data() + 8, packed.size() - 8), Z_OK);
    ASSERT_EQ(bodyLength, body.size());
    EXPECT_EQ(body, Bytes(plain.begin() + 8, plain.end()));

    ASSERT_TRUE(DecompressSwf(At("packed.swf"), At("back.swf"), false));
    EXPECT_EQ(Read("back.swf"), plain);

    // Wrong signatures are refused and touch nothing.
    EXPECT_FALSE(CompressSwf(At("packed.swf"), At("x.swf"), false));
    // Replacing is allowed here, so the refusal can come only from the signature and not from
    // back.swf being there.
    EXPECT_FALSE(DecompressSwf(At("plain.swf"), At("back.swf"), true));
    EXPECT_EQ(Read("back.swf"), plain);
    EXPECT_FALSE(fs::exists(dir_ / "x.swf"));

    // In place: a plain movie is left alone; a compressed one becomes plain.
    EXPECT_TRUE(DecompressSwfInPlace(At("plain.swf"), false));
    EXPECT_EQ(Read("plain.swf"), plain);
    EXPECT_TRUE(DecompressSwfInPlace(At("packed.swf"), false));
    EXPECT_EQ(Read("packed.swf"), plain);
    EXPECT_EQ(Entries(), 3u);
}

TEST_F(SwfFiles, ACompressedMovieIsThePlainMovieDeflatedOnce)
{
    // The same tags written plain and compressed, several write batches
    // long: zlib inflates the compressed body to exactly the plain one, the
    // header differs only in its signature, and nothing else is left behind.
    const auto write = [&](const std::string& name, bool compressed) {
        SwfFileWriter w(false);
        w.SetCompressed(compressed);
        w.SetMovie(11000, 8000, 12.0f, 6);
        // The u suffix matters: both returns must deduce the same type as End's result. A 0 then
        // fails the length checks below.
        if (!w.Begin(At(name), false))
            return 0u;
        w.AddTag(std::make_unique<SetBackgroundColorTag>(10, 20, 30));
        for (int i = 0; i < 3000; ++i) {
            w.AddTag(std::make_unique<FrameLabelTag>(L"frame_" + std::to_wstring(i) + std::wstring(300, L'q')));
            w.AddTag(std::make_unique<ShowFrameTag>());
        }
        w.AddTag(std::make_unique<EndTag>());
        return w.End();
    };
    const std::uint32_t plainLength = write("plain.swf", false);
    ASSERT_GT(plainLength, 2u * 256 * 1024);
    // End reports the uncompressed length for a compressed movie too, matching the header field
    // and not the size on disk.
    EXPECT_EQ(write("packed.swf", true), plainLength);
    const Bytes plain = Read("plain.swf");
    const Bytes packed = Read("packed.swf");
    ASSERT_GT(packed.size(), 8u);
    EXPECT_LT(packed.size(), plain.size() / 10);
    EXPECT_EQ(Bytes(packed.begin(), packed.begin() + 3), B({'C', 'W', 'S'}));
    EXPECT_EQ(Bytes(packed.begin() + 3, packed.begin() + 8), Bytes(plain.begin() + 3, plain.begin() + 8));
    // The 16 spare bytes let a body slightly too long inflate fully and show up as a mismatch in
    // the comparison, after the resize to its real length.
    Bytes body(plain.size() - 8 + 16);
    uLongf bodyLength = body.size();
    ASSERT_EQ(uncompress(body.data(), &bodyLength, packed.data() + 8, packed.size() - 8), Z_OK);
    body.resize(bodyLength);
    EXPECT_EQ(body, Bytes(plain.begin() + 8, plain.end()));
    // Our own reader reads it as the frames it holds.
    SwfReader r;
    ASSERT_TRUE(r.LoadFile(At("packed.swf"), true, 0, true));
    EXPECT_EQ(r.header.frameCount, 3000);
    // One background color, 3000 label and frame pairs, and End.
    EXPECT_EQ(r.Tags().size(), 6002u);
    EXPECT_EQ(Entries(), 2u);
}

TEST_F(SwfFiles, AMoviePastItsLengthLimitIsRefusedAtOnce)
{
    // The writer stops at the tag that carries the movie past the length its
    // header can say (here a smaller limit stands for the 4 GiB), refuses
    // every tag after it, and End leaves the old file; plain and compressed.
    for (const bool compressed : {false, true}) {
        SCOPED_TRACE(compressed);
        Put("m.swf", B({'o', 'l', 'd'}));
        SwfFileWriter w(false);
        w.SetCompressed(compressed);
        w.SetLengthLimit(1000);
        w.SetMovie(11000, 8000, 12.0f, 6);
        ASSERT_TRUE(w.Begin(At("m.swf"), true));
        int accepted = 0;
        // Starting at 10 and stopping before 100 keeps the number at two digits, so every label
        // tag has the same size, and the loop ends even if the limit never takes effect.
        for (int n = 10; !w.TooLong() && n < 100; ++n) {
            if (w.AddTag(std::make_unique<FrameLabelTag>(std::wstring(88, L'x') + std::to_wstring(n))) > 0)
                ++accepted;
            w.AddTag(std::make_unique<ShowFrameTag>());
        }
        // 21 header bytes, then 97 + 2 bytes a frame: the tenth label passes 1,000.
        EXPECT_EQ(accepted, 9);
        // Nine frames bring the movie to 21 + 9 × 99 = 912 bytes, and the tenth label would make
        // it 1,009.
        EXPECT_TRUE(w.TooLong());
        // Two more bytes would fit, 914 against 1,000, so this checks that the refusal sticks
        // rather than being judged tag by tag.
        EXPECT_EQ(w.AddTag(std::make_unique<ShowFrameTag>()), 0u);
        EXPECT_EQ(w.End(), 0u);
        EXPECT_EQ(Read("m.swf"), B({'o', 'l', 'd'}));
        EXPECT_EQ(Entries(), 1u);
    }
}

TEST_F(SwfFiles, BrokenCompressedMoviesFail)
{
    Put("ab.swf", B({'A', 'B', 'S', 6}));
    EXPECT_FALSE(IsSwfFile(At("ab.swf")));
    EXPECT_FALSE(IsSwfFile(At("missing.swf")));

    Put("plain.swf", kSmallest);
    ASSERT_TRUE(CompressSwf(At("plain.swf"), At("packed.swf"), false));
    Bytes cut = Read("packed.swf");
    // A zlib stream ends in a four-byte checksum, so dropping six bytes removes that and the last
    // two bytes of deflated data.
    cut.resize(cut.size() - 6);
    Put("cut.swf", cut);
    EXPECT_FALSE(DecompressSwf(At("cut.swf"), At("out.swf"), false));
    EXPECT_FALSE(fs::exists(dir_ / "out.swf"));
    // A failed in-place inflation must leave the source as it was, not a half-written replacement.
    EXPECT_FALSE(DecompressSwfInPlace(At("cut.swf"), false));
    EXPECT_EQ(Read("cut.swf"), cut);
    EXPECT_EQ(Entries(), 4u);
}

TEST(SwfHeaderFromMemory, PlainAndCompressedMoviesGiveTheirHeaderAndCutOnesNone)
{
    // kSmallest deflated here with zlib.
    uLongf length = compressBound(uLong(kSmallest.size() - 8));
    Bytes packed(length);
    ASSERT_EQ(compress2(packed.data(), &length, kSmallest.data() + 8, uLong(kSmallest.size() - 8), 9), Z_OK);
    packed.resize(length);
    // The first eight bytes stay outside the deflated data, and only the signature letter changes;
    // the length field remains 25.
    Bytes cws(kSmallest.begin(), kSmallest.begin() + 8);
    cws[0] = 'C';
    cws.insert(cws.end(), packed.begin(), packed.end());
    // In kSmallest the rectangle takes bytes 8 to 16, the rate 17 and 18 and the frame count 19
    // and 20. Twelve bytes therefore end inside the rectangle, twenty halfway through the count,
    // and 21 are just enough.
    struct Case {
        const char* what;
        Bytes bytes;
        bool ok, compressed;
    } cases[] = {
        {"plain", kSmallest, true, false},
        {"compressed", cws, true, true},
        {"plain, cut inside the frame rectangle", Bytes(kSmallest.begin(), kSmallest.begin() + 12), false, false},
        {"plain, cut inside the frame count", Bytes(kSmallest.begin(), kSmallest.begin() + 20), false, false},
        {"plain, the header alone", Bytes(kSmallest.begin(), kSmallest.begin() + 21), true, false},
        {"compressed, cut after two deflated bytes", Bytes(cws.begin(), cws.begin() + 10), false, true},
        {"another signature", B({'A', 'W', 'S', 6, 25, 0, 0, 0, 0x78, 0, 5, 0x5F}), false, false},
        {"nothing", Bytes{}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SwfHeader header;
        // Starts as the opposite of the expected value, so a call that leaves the flag untouched
        // fails the check.
        bool compressed = !c.compressed;
        ASSERT_EQ(ReadSwfHeaderFromMemory(c.bytes.data(), c.bytes.size(), header, &compressed), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(compressed, c.compressed);
        EXPECT_EQ(header.FrameWidth(), 11000);
        EXPECT_EQ(header.FrameHeight(), 8000);
        EXPECT_EQ(header.frameRate, 12.0f);
        EXPECT_EQ(header.version, 6);
        EXPECT_EQ(header.fileLength, 25u);
        EXPECT_EQ(header.frameCount, 1u);
    }
}

TEST_F(SwfFiles, InflatingStopsAtTheAnnouncedLength)
{
    // A body of zeros deflates to next to nothing: 16 MB fit in a few
    // kilobytes, so the header's length is all that bounds the output.
    struct Case {
        // Counts the body alone, while maxLength limits the whole movie: a body of 100 announces
        // 108, which passes a limit of 108 and fails one of 107.
        std::uint32_t announcedBody;
        std::size_t realBody;
        std::uint64_t maxLength;
        bool ok;
    };
    const Case cases[] = {
        {100, 100, kSwfLengthUnlimited, true},
        {100, 40, kSwfLengthUnlimited, true}, // shorter than announced: kept as before
        {100, 101, kSwfLengthUnlimited, false}, {100, std::size_t{16} << 20, kSwfLengthUnlimited, false},
        {100, 100, 108, true}, {100, 100, 107, false}, // announces more than the caller takes
    };
    for (const Case& c : cases) {
        const Bytes body(c.realBody, 0);
        Put("c.swf", CraftedCws(c.announcedBody + 8, body));
        // Taken after Put, so that writing the input does not count towards the inflater's output.
        const std::uint64_t before = BytesWrittenSoFar();
        EXPECT_EQ(DecompressSwf(At("c.swf"), At("out.swf"), true, c.maxLength), c.ok) << c.realBody;
        EXPECT_LE(BytesWrittenSoFar() - before, c.announcedBody + 8 + kWriteSlack) << c.realBody;
        if (c.ok) {
            // 108 fits in the lowest length byte, so the other three are zero. With a real body of
            // 40 the header still says 108 although the file holds 48 bytes.
            Bytes expected = B({'F', 'W', 'S', 6, static_cast<int>(c.announcedBody + 8), 0, 0, 0});
            expected.insert(expected.end(), body.begin(), body.end());
            EXPECT_EQ(Read("out.swf"), expected);
            // Removed so that the next case starts clean and the count below sees only c.swf.
            fs::remove(dir_ / "out.swf");
        }
        // Refused or not, no partial file is left beside the destination.
        EXPECT_EQ(Entries(), 1u) << c.realBody;
    }
}

TEST(ActionListing, Lines)
{
    struct Case {
        std::unique_ptr<SwfAction> action;
        const wchar_t* line;
    };
    auto push = std::make_unique<ActionPush>();
    // With 0xFFFFFFFF as the second argument each value goes after the ones before it, as the
    // order in the expected line shows.
    push->AddString(L"a", 0xFFFFFFFF);
    push->AddFloat(1.5f, 0xFFFFFFFF);
    push->AddNull(0xFFFFFFFF);
    push->AddUndefined(0xFFFFFFFF);
    push->AddRegister(2, 0xFFFFFFFF);
    push->AddBoolean(0, 0xFFFFFFFF);
    push->AddDouble(-0.25, 0xFFFFFFFF);
    push->AddInteger(-7, 0xFFFFFFFF);
    push->AddConstant8(3, 0xFFFFFFFF);
    auto pool = std::make_unique<ActionConstantPool>();
    pool->Add(L"x", 0xFFFFFFFF);
    pool->Add(L"y", 0xFFFFFFFF);
    auto fn = std::make_unique<ActionDefineFunction>();
    fn->parameters = {L"a", L"b"};
    // Filled by push_back because the cases own move-only pointers, which an initializer list
    // could not hand over.
    std::vector<Case> cases;
    // Floats and doubles print with four decimals. The constant shows its index as given, dict: 3,
    // whereas the pool in the next case numbers its strings from 1.
    cases.push_back({std::move(push), L"\tPush \"a\", 1.5000, NULL, UNDEF, reg: 2, False, -0.2500, -7, dict: 3"});
    cases.push_back({std::move(pool), L"\tConstantPool 1: x, 2: y"});
    cases.push_back({std::make_unique<ActionGotoFrame>(12), L"\tGotoFrame 12"});
    // An empty target is left out together with its quotes, and with no arguments just the name
    // remains.
    cases.push_back({std::make_unique<ActionGetURL>(L"u", L"t"), L"\tGetURL \"u\" \"t\""});
    cases.push_back({std::make_unique<ActionGetURL>(L"u", L""), L"\tGetURL \"u\""});
    cases.push_back({std::make_unique<ActionGetURL>(), L"\tGetURL"});
    // The branch offset of 3 does not appear in the line, nor does that of the jump.
    cases.push_back({std::make_unique<ActionIf>(3), L"\tBranchIfTrue"});
    cases.push_back({std::make_unique<ActionJump>(3), L"\tBranch"});
    cases.push_back({std::make_unique<ActionStop>(), L"\tStop"});
    cases.push_back({std::make_unique<ActionCall>(), L"\tCall"});
    // A generic action is named by its code, so 0x07 lists exactly like ActionStop.
    cases.push_back({std::make_unique<ActionGeneric>(0x07), L"\tStop"});
    // No name was set on the function, so the listing puts Anonymous in its place.
    cases.push_back({std::move(fn), L"\tDefineFunction Anonymous(a, b)"});
    for (const Case& c : cases) {
        auto line = ListActions(*c.action);
        ASSERT_NE(line, nullptr) << int(c.action->ActionCode());
        EXPECT_EQ(line->text, c.line);
        EXPECT_EQ(line->action->ActionCode(), c.action->ActionCode());
        // Comparing the serialized bytes checks that the line's action carries the operands too,
        // not just the same code.
        EXPECT_EQ(WriteOf(*line->action), WriteOf(*c.action));
    }
    // Codes the listing has no line for give a null pointer, so callers must test the result
    // before using it.
    EXPECT_EQ(ListActions(ActionGeneric(0x02)), nullptr);
    EXPECT_EQ(ListActions(ActionGeneric(0xA0)), nullptr);
    EXPECT_EQ(ListActions(ActionGeneric(0x85)), nullptr);
}
