// QuickTime movies written by QtMovieWriter, read back by a walker of the
// file format and by FFmpeg's tools: the Flash track carries the SWF byte
// for byte, the raw video track carries the frames pixel for pixel, the
// playback options become user data, and a flattened movie puts its
// compressed movie atom first.
#include <zlib.h>

#include <algorithm>
#include <map>

#include "animation/effect_registry.h"
#include "animation/movie_builder.h"
#include "animation/swf_tag_helpers.h"
#include "animation/text_data.h"
#include "animation/text_item.h"
#include "platform/media/qt_movie.h"
#include "publish/qt_movie_writer.h"
#include "publish_test_support.h"
#include "qt_test_support.h"

using namespace publishtest;
using namespace qttest;

namespace {

using W = QtMovieWriter;

// Two lower-case digits a byte, high half first, so the bytes of "none" read 6e6f6e65 in the
// expected strings.
std::string Hex(const Bytes& b)
{
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (std::uint8_t c : b) {
        s += digits[c >> 4];
        s += digits[c & 15];
    }
    return s;
}

// The movie's user data items as "type:hex", in file order.
std::vector<std::string> UserData(const Bytes& movie)
{
    // A movie without a udta atom gives an empty list, just as one with an empty udta does. The
    // size of an item includes its 8-byte header, which is taken off to leave the value.
    std::vector<std::string> items;
    if (const auto udta = Find(movie, {"moov", "udta"}))
        for (const Atom& a : Children(movie, *udta))
            items.push_back(a.type + ":" + Hex(Slice(movie, a.Body(), a.size - 8)));
    return items;
}

// The private temporary folder's file of that name.
fs::path PrivateFile(const wchar_t* name)
{
    // The flattening tests look for the writer's intermediate file here. It lies outside the
    // scratch folder, so Files() would not show one left behind.
    Path p;
    EXPECT_TRUE(p.MakeTempPath(name, true));
    return Narrow(p.GetText());
}

// Works in the scratch folder of ScratchTest, so a test can compare the folder's whole contents
// and notice any stray file beside the movie.
class QtMovieWriterTest : public ScratchTest {
protected:
    // Writes a movie of 300 × 200 at 12 fps with a Flash track of the SWF.
    Bytes FlashMovie(const std::string& name, const Bytes& swf, std::uint32_t options,
        std::uint16_t mode = W::kGraphicsModeCopy, std::uint32_t colour = 0)
    {
        // The input stays in the folder as movie.swf, next to the result, and the next call
        // overwrites it. The movie is read back after Close, when it is complete under its final
        // name.
        WriteBytes(dir_ / "movie.swf", swf);
        W writer;
        EXPECT_TRUE(writer.Create(At(name), 300, 200, 12.0, options));
        EXPECT_TRUE(writer.AddFlashTrack(At("movie.swf"), mode, colour));
        EXPECT_TRUE(writer.Close());
        return ReadBytes(dir_ / name);
    }

    std::vector<std::string> Files() const
    {
        // A directory is iterated in no particular order, so the names are sorted to compare with
        // a fixed list.
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(QtMovieWriterTest, CreateTakesTheWholeFrameRate)
{
    // The rate loses its fraction and the time scale is ten units a frame: 29.97 becomes 29 frames
    // and 290 units a second. A rate of 0.5 becomes 0 and is refused like a negative one.
    struct Case {
        double rate;
        std::uint32_t frameRate, timeScale;
        bool created;
    } cases[] = {
        {12.0, 12, 120, true},
        {29.97, 29, 290, true},
        {-5.0, 0, 0, false},
        {0.5, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        // The file of an earlier case would otherwise make the check that a refused Create leaves
        // no file fail.
        fs::remove(dir_ / "rate.mov");
        W writer;
        EXPECT_EQ(writer.Create(At("rate.mov"), 300, 200, c.rate, 0), c.created);
        EXPECT_EQ(writer.FrameRate(), c.frameRate);
        EXPECT_EQ(writer.TimeScale(), c.timeScale);
        if (!c.created) {
            EXPECT_FALSE(writer.Close());
            EXPECT_FALSE(fs::exists(dir_ / "rate.mov"));
            continue;
        }
        // Ten units a frame whatever the rate, which is why the time scale is ten times the whole
        // frame rate.
        EXPECT_EQ(writer.FrameDuration(), 10u);
        EXPECT_TRUE(writer.Close());
        const Bytes movie = ReadBytes(dir_ / "rate.mov");
        const auto mvhd = Find(movie, {"moov", "mvhd"});
        ASSERT_TRUE(mvhd);
        // In mvhd the time scale follows the version and flags, the creation time and the
        // modification time, four bytes each.
        EXPECT_EQ(Be32(movie, mvhd->Body() + 12), c.timeScale);
    }
}

TEST_F(QtMovieWriterTest, CreateRefusesSizesThatMakeNoMovie)
{
    // Besides zero and negative sides, 100000 is refused: the track header keeps width and height
    // as 16.16 fixed point, whose whole part ends below 65536.
    const std::pair<std::int32_t, std::int32_t> sizes[]
        = {{0, 200}, {300, 0}, {-1, 200}, {300, -1}, {100000, 200}, {300, 100000}};
    for (const auto& [width, height] : sizes) {
        W writer;
        EXPECT_FALSE(writer.Create(At("size.mov"), width, height, 12.0, 0)) << width << " x " << height;
    }
    // A refused Create must leave nothing in the folder, not even an empty file.
    EXPECT_TRUE(Files().empty());
}

TEST_F(QtMovieWriterTest, UserDataFollowsTheOptionBits)
{
    // The ctyp item with the text "none" appears when the standard controller is not asked for.
    // LOOP holds a 32-bit zero and play a single byte of 1.
    const std::string none = "ctyp:6e6f6e65", loop = "LOOP:00000000", play = "play:01";
    const std::map<std::uint32_t, std::vector<std::string>> cases = {
        {0, {none}},
        {W::kOptionLoop, {none, loop}},
        {W::kOptionAutoPlay | W::kOptionStandardController, {play}},
        {W::kOptionStandardController, {}},
        {W::kOptionAutoPlay | W::kOptionLoop | W::kOptionStandardController, {loop, play}},
        {W::kOptionAutoPlay | W::kOptionLoop, {none, loop, play}},
    };
    // The lists are compared in order, so ctyp must come before LOOP and LOOP before play, however
    // the bits are combined.
    for (const auto& [options, items] : cases) {
        SCOPED_TRACE(options);
        EXPECT_EQ(UserData(FlashMovie("options.mov", PlainSwf(24), options)), items);
    }
}

TEST_F(QtMovieWriterTest, AFlashTrackCarriesTheWholeMovie)
{
    const Bytes swf = PlainSwf(24);
    const Bytes movie = FlashMovie("flash.mov", swf, W::kOptionStandardController);
    const std::vector<Atom> top = TopLevel(movie);
    // Without the flatten option the sample data comes first and the movie atom, which can be
    // written once the data's place is known, comes last.
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].type, "mdat");
    EXPECT_EQ(top[1].type, "moov");

    const auto mvhd = Find(movie, {"moov", "mvhd"});
    const auto tkhd = Find(movie, {"moov", "trak", "tkhd"});
    const auto elst = Find(movie, {"moov", "trak", "edts", "elst"});
    const auto mdhd = Find(movie, {"moov", "trak", "mdia", "mdhd"});
    const auto hdlr = Find(movie, {"moov", "trak", "mdia", "hdlr"});
    const auto gmin = Find(movie, {"moov", "trak", "mdia", "minf", "gmhd", "gmin"});
    const auto dref = Find(movie, {"moov", "trak", "mdia", "minf", "dinf", "dref"});
    const auto stsd = FindStbl(movie, "stsd");
    ASSERT_TRUE(mvhd && tkhd && elst && mdhd && hdlr && gmin && dref && stsd);
    // Two seconds: 240 units of the movie's 120, 6144 of the media's 3072.
    EXPECT_EQ(Be32(movie, mvhd->Body() + 12), 120u);
    EXPECT_EQ(Be32(movie, mvhd->Body() + 16), 240u);
    EXPECT_EQ(Be32(movie, tkhd->Body() + 20), 240u);
    // Width and height are 16.16 fixed point, so 300 pixels are stored as 300 shifted left by 16.
    EXPECT_EQ(Be32(movie, tkhd->Body() + 76), 300u << 16);
    EXPECT_EQ(Be32(movie, tkhd->Body() + 80), 200u << 16);
    // One edit: after version, flags and the count of 1 come a duration of 240 movie units, a
    // start at media time 0 and the rate 1.0 as 16.16 fixed point.
    EXPECT_EQ(Slice(movie, elst->Body(), 20), (Bytes{0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 240, 0, 0, 0, 0, 0, 1, 0, 0}));
    // The media runs on its own clock of 256 units a frame: 12 × 256 = 3072 a second and 24 × 256
    // = 6144 for the whole track.
    EXPECT_EQ(Be32(movie, mdhd->Body() + 12), 3072u);
    EXPECT_EQ(Be32(movie, mdhd->Body() + 16), 6144u);
    EXPECT_EQ(Slice(movie, hdlr->Body() + 4, 8), (Bytes{'m', 'h', 'l', 'r', 'f', 'l', 's', 'h'}));
    // The samples are in the file itself.
    EXPECT_EQ(
        Slice(movie, dref->Body(), 20), (Bytes{0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 12, 'a', 'l', 'i', 's', 0, 0, 0, 1}));
    // One 28-byte description: its size, data reference 1, nothing else.
    Bytes description(28, 0);
    description[3] = 28;
    description[15] = 1;
    EXPECT_EQ(Be32(movie, stsd->Body() + 4), 1u);
    // Taking 16 from the size removes the 8-byte header, the version and flags and the count.
    // Comparing all that remains also proves that nothing follows the description.
    EXPECT_EQ(Slice(movie, stsd->Body() + 8, stsd->size - 16), description);

    // The whole SWF is a single sample, not one sample a frame; its bytes must match the input
    // from header to end tag.
    const auto samples = Samples(movie);
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_EQ(Slice(movie, samples[0].first, samples[0].second), swf);
    // The finished movie and its input are all that remains, so no working file of the writer is
    // left in the target's folder.
    EXPECT_EQ(Files(), (std::vector<std::string>{"flash.mov", "movie.swf"}));
}

TEST_F(QtMovieWriterTest, TheFlashTrackIsDrawnInItsGraphicsModeAndColour)
{
    // The colour holds red in its lowest byte, and each 8-bit part is doubled to fill 16 bits:
    // 0x00336699 gives red 0x9999, green 0x6666 and blue 0x3333.
    struct Case {
        std::uint16_t mode;
        std::uint32_t colour;
        Bytes gmin; // mode, red, green, blue, balance, reserved
    } cases[] = {
        {W::kGraphicsModeStraightAlpha, 0, {0x01, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {W::kGraphicsModeCopy, 0, {0x00, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {W::kGraphicsModeCopy, 0x00336699, {0x00, 0x00, 0x99, 0x99, 0x66, 0x66, 0x33, 0x33, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Bytes movie = FlashMovie("mode.mov", PlainSwf(24), 0, c.mode, c.colour);
        const auto gmin = Find(movie, {"moov", "trak", "mdia", "minf", "gmhd", "gmin"});
        ASSERT_TRUE(gmin);
        // 24 bytes are the 8-byte header, 4 of version and flags and the 12 compared next.
        EXPECT_EQ(gmin->size, 24u);
        EXPECT_EQ(Slice(movie, gmin->Body() + 4, 12), c.gmin) << c.mode << " " << c.colour;
    }
}

// The movie atom inside cmvd, inflated by zlib.
Bytes InflatedMovie(const Bytes& flat)
{
    // A missing atom gives an empty result instead of a failure here, so callers have to check for
    // it or for the samples they expect.
    const auto cmov = Find(flat, {"moov", "cmov"});
    if (!cmov)
        return {};
    const auto dcom = Child(flat, *cmov, "dcom");
    const auto cmvd = Child(flat, *cmov, "cmvd");
    if (!dcom || !cmvd)
        return {};
    EXPECT_EQ(Slice(flat, dcom->Body(), dcom->size - 8), (Bytes{'z', 'l', 'i', 'b'}));
    // The body of cmvd starts with the inflated size in 32 bits and the zlib stream follows. That
    // makes 12 bytes before the stream with the atom header, hence size - 12 below.
    Bytes moov(Be32(flat, cmvd->Body()));
    // uncompress takes the room available in this variable and leaves the length it wrote there,
    // so the check after it shows that the stored size was exact.
    uLongf length = moov.size();
    EXPECT_EQ(uncompress(moov.data(), &length, flat.data() + cmvd->Body() + 4, cmvd->size - 12), Z_OK);
    EXPECT_EQ(length, moov.size());
    return moov;
}

TEST_F(QtMovieWriterTest, AFlattenedMovieHasItsCompressedMovieFirst)
{
    const Bytes swf = PlainSwf(24);
    const std::uint32_t options = W::kOptionLoop | W::kOptionStandardController;
    // Both movies come from the same SWF and differ in the flatten bit alone, so they can be
    // compared atom for atom further down.
    const Bytes plain = FlashMovie("plain.mov", swf, options);
    const Bytes flat = FlashMovie("flat.mov", swf, options | W::kOptionFlatten);
    // Flattening goes through an intermediate file in the private temporary folder, which must be
    // gone once the movie is closed.
    EXPECT_FALSE(fs::exists(PrivateFile(L"__qtphat.mov")));

    // A free atom may fill a gap the compressed size left.
    const std::vector<Atom> top = TopLevel(flat);
    ASSERT_GE(top.size(), 2u);
    EXPECT_EQ(top.front().type, "moov");
    EXPECT_EQ(top.back().type, "mdat");
    for (std::size_t i = 1; i + 1 < top.size(); ++i)
        EXPECT_EQ(top[i].type, "free");
    const std::vector<Atom> inside = Children(flat, top[0]);
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside[0].type, "cmov");

    const Bytes moov = InflatedMovie(flat);
    ASSERT_FALSE(moov.empty());
    const auto samples = Samples(moov);
    ASSERT_EQ(samples.size(), 1u);
    // The sample table sits in the inflated atom, but its offsets count from the start of the
    // flattened file, so the bytes are taken from there.
    EXPECT_EQ(Slice(flat, samples[0].first, samples[0].second), swf);

    // Apart from where the sample lies, it is the movie of the plain file.
    const auto plainMoov = Find(plain, {"moov"});
    const auto stco = FindStbl(moov, "stco");
    ASSERT_TRUE(plainMoov && stco);
    // Both buffers begin at the moov header, so the same position serves for both. The one chunk
    // offset lies 8 bytes into stco, after version, flags and count; it must differ because the
    // data now follows the movie atom, so it is copied over before comparing.
    Bytes expected = Slice(plain, plainMoov->start, plainMoov->size);
    ASSERT_EQ(expected.size(), moov.size());
    std::copy_n(
        moov.begin() + std::ptrdiff_t(stco->Body() + 8), 4, expected.begin() + std::ptrdiff_t(stco->Body() + 8));
    EXPECT_EQ(moov, expected);
    // The plain file's own offset is checked too, since the comparison above has overwritten it in
    // the copy.
    EXPECT_EQ(Slice(plain, Samples(plain)[0].first, swf.size()), swf);
}

TEST_F(QtMovieWriterTest, FfmpegReadsTheFlashTrackWithEitherFlattenSetting)
{
    const Bytes swf = PlainSwf(24);
    for (std::uint32_t flatten : {0u, std::uint32_t(W::kOptionFlatten)}) {
        SCOPED_TRACE(flatten);
        // The returned bytes are not needed here: the tools read the file from disk, and each pass
        // overwrites it.
        FlashMovie("probe.mov", swf, flatten | W::kOptionStandardController);
        const std::string probe = Probe(dir_ / "probe.mov");
        // FFmpeg reports the Flash track as a data stream, not as video, so the sample is
        // extracted unchanged instead of being decoded.
        EXPECT_NE(probe.find("codec_type=data\n"), std::string::npos) << probe;
        EXPECT_NE(probe.find("time_base=1/3072\n"), std::string::npos) << probe;
        EXPECT_NE(probe.find("duration=2.000000\n"), std::string::npos) << probe;
        EXPECT_EQ(ExtractData(dir_ / "probe.mov", dir_ / "sample.bin"), swf);
        // Our own walk agrees, whatever gap the compressed size left.
        const Bytes movie = ReadBytes(dir_ / "probe.mov");
        // With flattening the tables must first be inflated, while the sample bytes still come
        // from the file itself.
        const Bytes moov = flatten ? InflatedMovie(movie) : movie;
        const auto samples = Samples(moov);
        ASSERT_EQ(samples.size(), 1u);
        EXPECT_EQ(Slice(movie, samples[0].first, samples[0].second), swf);
    }
}

// One tag: its code and length in the short form when the body allows.
void PutTag(Bytes& b, std::uint16_t code, const Bytes& body)
{
    // SWF numbers are little-endian, unlike the big-endian fields of the movie around them.
    auto put16 = [&b](std::uint32_t v) {
        b.push_back(std::uint8_t(v & 0xFF));
        b.push_back(std::uint8_t(v >> 8));
    };
    // The tag's code takes the upper ten bits and the length the lower six. Lengths up to 62 fit
    // there; 63 announces a separate 32-bit length. The stop tag, code 12 with 2 bytes, becomes
    // 0x0302 and is stored as 02 03.
    if (body.size() < 0x3F) {
        put16((code << 6) | std::uint32_t(body.size()));
    } else {
        put16((code << 6) | 0x3F);
        put16(std::uint32_t(body.size()) & 0xFFFF);
        put16(std::uint32_t(body.size()) >> 16);
    }
    b.insert(b.end(), body.begin(), body.end());
}

// A movie at 12 frames a second laid out as a project's: `before` frames of
// start actions, then a frame that defines a sprite of `sprite` frames,
// places it and, after `main` - 1 frames of padding, stops.
Bytes SpriteSwf(std::uint16_t before, std::uint16_t sprite, std::uint16_t main)
{
    // The header counts the main timeline alone; the sprite's frames are stated inside its own
    // tag.
    const std::uint16_t frames = std::uint16_t(before + main);
    // Signature, version 6, four bytes for the length filled in at the end, an empty rectangle in
    // one byte, the rate as 8.8 fixed point with its fraction first, so 0, 12 means 12.0, and the
    // frame count.
    Bytes b = {'F', 'W', 'S', 6, 0, 0, 0, 0, 0x00, 0, 12, std::uint8_t(frames & 0xFF), std::uint8_t(frames >> 8)};
    for (int i = 0; i < before; ++i)
        PutTag(b, 1, {});
    // The sprite's body starts with its character number, 1, and its frame count, both 16 bits.
    Bytes define = {1, 0, std::uint8_t(sprite & 0xFF), std::uint8_t(sprite >> 8)};
    // 0x40, 0x00 is a show-frame tag with no body: code 1 shifted left by 6, little-endian. The
    // two zeros after the loop end the sprite's own tag list.
    for (int i = 0; i < sprite; ++i)
        define.insert(define.end(), {0x40, 0x00});
    define.insert(define.end(), {0, 0});
    PutTag(b, 39, define);
    PutTag(b, 26, {0x02, 1, 0, 1, 0}); // character 1 at depth 1
    // The loop gives main - 1 frames and the show-frame tag after the stop action gives the last,
    // so together with the leading ones the count matches the header.
    for (int i = 1; i < main; ++i)
        PutTag(b, 1, {});
    PutTag(b, 12, {0x07, 0x00}); // Stop
    PutTag(b, 1, {});
    PutTag(b, 0, {});
    // The length covers the whole file, header included, and is known only now that the last tag
    // is in place.
    for (int i = 0; i < 4; ++i)
        b[4 + i] = std::uint8_t(b.size() >> (8 * i));
    return b;
}

// ffprobe's duration of the whole movie, as it prints it.
std::string ProbedMovieDuration(const fs::path& movie)
{
    // Asks for the container's duration, whereas the stream's own duration is looked up through
    // Probe; the callers below check that both agree.
    const RunResult r
        = Run({"ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "default=nw=1", movie.string()});
    EXPECT_EQ(r.status, 0) << "ffprobe could not read " << movie;
    return r.out;
}

TEST_F(QtMovieWriterTest, TheFlashTrackLastsAsLongAsTheMoviePlays)
{
    // Our movies hold their animation in one sprite on a one-frame main
    // timeline: the track lasts the sprite's frames, counted from the frame
    // that places it, or the main timeline's when that is longer.
    const struct {
        // With 2 frames ahead of the sprite the track lasts 2 + 648 = 650 frames, or 650 / 12 =
        // 54.166667 s. With a sprite of 10 and a main timeline of 30, the longer 30 counts, which
        // is 2.5 s.
        std::uint16_t before, sprite, main;
        bool compressed;
        std::uint32_t frames;
        const char* seconds;
    } cases[] = {
        {0, 648, 1, false, 648, "54.000000"},
        {0, 648, 1, true, 648, "54.000000"},
        {2, 648, 1, false, 650, "54.166667"},
        {0, 648, 648, false, 648, "54.000000"},
        {0, 10, 30, false, 30, "2.500000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " + " + std::to_string(c.sprite) + "/" + std::to_string(c.main)
            + (c.compressed ? " compressed" : ""));
        const Bytes plain = SpriteSwf(c.before, c.sprite, c.main);
        Bytes swf = plain;
        if (c.compressed) {
            // compressBound gives a buffer large enough for any outcome; the vector is cut to the
            // real length afterwards, so no stray bytes follow the stream.
            uLongf length = compressBound(plain.size() - 8);
            Bytes packed(length);
            ASSERT_EQ(compress2(packed.data(), &length, plain.data() + 8, plain.size() - 8, 9), Z_OK);
            packed.resize(length);
            // In a compressed SWF the first 8 bytes stay plain and the rest is a zlib stream. The
            // first letter turns to C, while the length field keeps the uncompressed size.
            swf = Cat({Bytes(plain.begin(), plain.begin() + 8), packed});
            swf[0] = 'C';
        }
        const Bytes movie = FlashMovie("long.mov", swf, W::kOptionStandardController);
        const auto mvhd = Find(movie, {"moov", "mvhd"});
        const auto tkhd = Find(movie, {"moov", "trak", "tkhd"});
        const auto elst = Find(movie, {"moov", "trak", "edts", "elst"});
        const auto mdhd = Find(movie, {"moov", "trak", "mdia", "mdhd"});
        const auto stts = FindStbl(movie, "stts");
        ASSERT_TRUE(mvhd && tkhd && elst && mdhd && stts);
        // Movie and track in tenths of a frame, the media in 256ths.
        EXPECT_EQ(Be32(movie, mvhd->Body() + 16), c.frames * 10);
        // The same length is stored in several places, and each must agree: for 648 frames the
        // movie header, track header and edit say 6480, the media header and the sample's duration
        // 165888.
        EXPECT_EQ(Be32(movie, tkhd->Body() + 20), c.frames * 10);
        EXPECT_EQ(Be32(movie, elst->Body() + 8), c.frames * 10);
        EXPECT_EQ(Be32(movie, mdhd->Body() + 16), c.frames * 256);
        EXPECT_EQ(Be32(movie, stts->Body() + 12), c.frames * 256);
        EXPECT_EQ(ProbedMovieDuration(dir_ / "long.mov"), std::string("duration=") + c.seconds + "\n");
        EXPECT_NE(Probe(dir_ / "long.mov").find(std::string("duration=") + c.seconds + "\n"), std::string::npos);
    }
}

TEST_F(QtMovieWriterTest, AProjectHeldFor54SecondsMakesA54SecondMovie)
{
    // One letter with "[None]" held for 54 s at 12 fps: the item ends at
    // frame 648, where the main sprite stops, so the main sprite has 649
    // frames while the main timeline has one.
    EffectRegistry::Get().Reset();
    // The registry is shared by the whole process, so it is filled for this build and emptied
    // again before the result is asserted; a failed build then leaves no effects behind for later
    // tests.
    EffectRegistry::Get().RegisterAll();
    text_data doc;
    auto* item = new text_item();
    item->SetText(L"H");
    // The duration is in milliseconds: 54000 ms at 12 frames a second are 648 frames.
    ASSERT_TRUE(item->SetDuration(54000));
    doc.InsertItem(item, 0);
    SwfBuildResult result;
    const bool built = BuildSwfMovie(doc, At("project.swf"), -1, false, &result);
    EffectRegistry::Get().Reset();
    ASSERT_TRUE(built) << Narrow(result.error);
    SwfFileHeaderInfo header;
    ASSERT_TRUE(ReadSwfHeader(At("project.swf"), header));
    // The header states a single frame, so a length taken from it would give a twelfth of a
    // second; the writer has to look into the sprite.
    EXPECT_EQ(header.frameCount, 1);

    W writer;
    ASSERT_TRUE(writer.Create(At("project.mov"), 300, 200, 12.0, W::kOptionStandardController));
    ASSERT_TRUE(writer.AddFlashTrack(At("project.swf"), W::kGraphicsModeCopy, 0));
    ASSERT_TRUE(writer.Close());
    // 649 frames at 12 a second are 54.083333 s: the held 648 and the one on which the sprite
    // stops.
    EXPECT_EQ(ProbedMovieDuration(dir_ / "project.mov"), "duration=54.083333\n");
}

// Three frames of 4 × 2 pixels, every byte different.
std::vector<Bytes> ThreeFrames()
{
    std::vector<Bytes> frames(3, Bytes(4 * 2 * 4));
    // Values run from 1 to 63 in the first frame, 81 to 143 in the second and 161 to 223 in the
    // third. None repeats, so a swapped channel, shifted row or mixed-up frame shows.
    for (std::size_t f = 0; f < 3; ++f)
        for (std::size_t i = 0; i < frames[f].size(); ++i)
            frames[f][i] = std::uint8_t(f * 80 + i * 2 + 1);
    return frames;
}

TEST_F(QtMovieWriterTest, RawFramesComeBackPixelForPixel)
{
    const std::vector<Bytes> frames = ThreeFrames();
    {
        W writer;
        ASSERT_TRUE(writer.Create(At("video.mov"), 4, 2, 12.0, W::kOptionStandardController));
        // A call in the wrong order is refused but does not spoil the movie, unlike a bad SWF: the
        // same writer goes on to finish it. The second AddVideoTrack below is treated the same
        // way.
        EXPECT_FALSE(writer.AddFrame(frames[0].data())) << "no video track yet";
        ASSERT_TRUE(writer.AddVideoTrack());
        EXPECT_FALSE(writer.AddVideoTrack()) << "one video track a movie";
        for (const Bytes& f : frames)
            EXPECT_TRUE(writer.AddFrame(f.data()));
        EXPECT_EQ(writer.FrameCount(), 3u);
        EXPECT_TRUE(writer.Close());
    }
    const Bytes movie = ReadBytes(dir_ / "video.mov");
    const auto hdlr = Find(movie, {"moov", "trak", "mdia", "hdlr"});
    const auto stsd = FindStbl(movie, "stsd");
    const auto stts = FindStbl(movie, "stts");
    ASSERT_TRUE(hdlr && stsd && stts);
    EXPECT_EQ(Slice(movie, hdlr->Body() + 8, 4), (Bytes{'v', 'i', 'd', 'e'}));
    // The format code comes after version and flags, the count and the description's size, four
    // bytes each.
    EXPECT_EQ(Slice(movie, stsd->Body() + 12, 4), (Bytes{'r', 'a', 'w', ' '}));
    // depth 32, no colour table
    EXPECT_EQ(Slice(movie, stsd->Body() + 8 + 82, 4), (Bytes{0, 32, 0xFF, 0xFF}));
    // three samples of 10 units
    EXPECT_EQ(Slice(movie, stts->Body() + 4, 12), (Bytes{0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0, 10}));
    const auto samples = Samples(movie);
    ASSERT_EQ(samples.size(), 3u);
    // Stored as A, R, G, B.
    const Bytes& f0 = frames[0];
    // Callers pass R, G, B, A, so the fourth byte of a pixel moves to the front in the file.
    EXPECT_EQ(Slice(movie, samples[0].first, 4), (Bytes{f0[3], f0[0], f0[1], f0[2]}));

    const std::string probe = Probe(dir_ / "video.mov");
    for (const char* line :
        {"codec_name=rawvideo\n", "pix_fmt=argb\n", "width=4\n", "height=2\n", "nb_frames=3\n", "duration=0.250000\n"})
        EXPECT_NE(probe.find(line), std::string::npos) << line << probe;
    // Decoding to rgba undoes the reordering, so FFmpeg's output must equal the three input frames
    // laid end to end, 96 bytes.
    const RunResult decoded = qttest::Run({"ffmpeg", "-v", "error", "-y", "-i", (dir_ / "video.mov").string(), "-f",
        "rawvideo", "-pix_fmt", "rgba", (dir_ / "frames.raw").string()});
    EXPECT_EQ(decoded.status, 0);
    EXPECT_EQ(ReadBytes(dir_ / "frames.raw"), Cat(frames));
}

TEST_F(QtMovieWriterTest, QtMovieReadsTheRawFramesBack)
{
    const std::vector<Bytes> frames = ThreeFrames();
    {
        W writer;
        ASSERT_TRUE(writer.Create(At("video.mov"), 4, 2, 12.0, 0));
        ASSERT_TRUE(writer.AddVideoTrack());
        for (const Bytes& f : frames)
            ASSERT_TRUE(writer.AddFrame(f.data()));
    } // the destructor stores the movie
    QtMovie movie;
    ASSERT_TRUE(movie.OpenFile(Native("video.mov")));
    // QtMovie reports times in 600ths of a second, not in the 120 units a second the file was
    // written with: three frames at 12 a second are 0.25 × 600 = 150.
    EXPECT_EQ(movie.GetTimeScale(), 600);
    EXPECT_EQ(movie.GetDuration(), 150); // 0.25 s
    // Without a buffer the call just returns the bytes needed, 4 × 2 pixels × 4 = 32.
    EXPECT_EQ(movie.GetFrameRgba(0, nullptr, nullptr), 32u);
    Bytes pixels(32, 0xEE);
    // 1/12 s is the second frame.
    ASSERT_EQ(movie.GetFrameRgba(50, pixels.data(), nullptr), 32u);
    EXPECT_EQ(pixels, frames[1]);
    // A rectangle takes the part at the top-left corner.
    const QtMovieRect part{0, 0, 1, 2};
    Bytes corner(8, 0xEE);
    ASSERT_EQ(movie.GetFrameRgba(0, corner.data(), &part), 8u);
    EXPECT_EQ(corner, Bytes(frames[0].begin(), frames[0].begin() + 8));
    // Five columns of a picture four wide are refused with 0 instead of being clipped.
    const QtMovieRect tooWide{0, 0, 2, 5};
    EXPECT_EQ(movie.GetFrameRgba(0, nullptr, &tooWide), 0u);
}

TEST_F(QtMovieWriterTest, ABadMovieLeavesTheOldFileAlone)
{
    Bytes truncated = PlainSwf(24);
    // Cuts the 63-byte movie in the middle, with its opening bytes still those of a real one.
    truncated.resize(30);
    const Bytes garbage = {'n', 'o', 't', ' ', 'a', ' ', 'm', 'o', 'v', 'i', 'e', '!', '!'};
    struct Case {
        const char* what;
        std::optional<Bytes> swf; // none: no file
        bool close; // Close, else leave it to the destructor
    } cases[] = {
        {"missing", std::nullopt, true},
        {"not a movie", garbage, true},
        {"truncated", truncated, true},
        {"frame rate 0", PlainSwf(24, 0), true},
        {"no frames", PlainSwf(0), false},
        {"not a movie, left to the destructor", garbage, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(dir_ / "in.swf");
        if (c.swf)
            WriteBytes(dir_ / "in.swf", *c.swf);
        // Create aims at this existing file; its text shows afterwards whether a failed movie
        // touched it.
        std::ofstream(dir_ / "old.mov") << "old";
        for (std::uint32_t flatten : {0u, std::uint32_t(W::kOptionFlatten)}) {
            // The writer lives for one pass, so its destructor has run before the file checks that
            // follow the loop, also in the cases that never call Close.
            W writer;
            ASSERT_TRUE(writer.Create(At("old.mov"), 300, 200, 12.0, flatten));
            // Create has already succeeded, so the bad input is found when the target is in use;
            // the old file may be replaced only once a whole movie is stored.
            EXPECT_FALSE(writer.AddFlashTrack(At("in.swf"), 0, 0));
            EXPECT_FALSE(writer.AddFlashTrack(At("in.swf"), 0, 0)) << "the movie stays spoilt";
            if (c.close) {
                EXPECT_FALSE(writer.Close());
            }
        }
        EXPECT_EQ(Slurp(dir_ / "old.mov"), "old");
        EXPECT_FALSE(fs::exists(PrivateFile(L"__qtphat.mov")));
        // The list has to be in the order Files() sorts by, so in.swf goes in front of old.mov.
        std::vector<std::string> expected = {"old.mov"};
        if (c.swf)
            expected.insert(expected.begin(), "in.swf");
        EXPECT_EQ(Files(), expected);
    }
}

TEST_F(QtMovieWriterTest, NoMovieOutgrowsItsLimit)
{
    // The limit stands for the 4 GiB that 32-bit offsets reach.
    const Bytes swf = PlainSwf(24); // 63 bytes
    WriteBytes(dir_ / "in.swf", swf);
    struct Case {
        // The 8-byte header of mdat and the 63-byte sample need 71 bytes, one more than the first
        // limit. At 200 they fit but the movie atom no longer does, so the failure shows in Close,
        // flattened or not.
        std::uint64_t limit;
        std::uint32_t options;
        bool added, closed;
    } cases[] = {
        {70, 0, false, false}, // the sample does not fit
        {200, 0, true, false}, // the sample fits, the movie atom does not
        {200, W::kOptionFlatten, true, false},
        {2000, W::kOptionFlatten, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        std::ofstream(dir_ / "old.mov") << "old";
        W writer;
        // The limit is set before Create, so it holds for the movie from its first byte.
        writer.SetSizeLimitForTests(c.limit);
        ASSERT_TRUE(writer.Create(At("old.mov"), 300, 200, 12.0, c.options));
        EXPECT_EQ(writer.AddFlashTrack(At("in.swf"), 0, 0), c.added);
        EXPECT_EQ(writer.Close(), c.closed);
        // The old text survives exactly when Close fails; a successful one must have replaced it.
        EXPECT_EQ(Slurp(dir_ / "old.mov") == "old", !c.closed);
        EXPECT_EQ(Files(), (std::vector<std::string>{"in.swf", "old.mov"}));
    }
    // Video frames stop at the limit too.
    W writer;
    // Room for the mdat header and three frames of 4 × 2 × 4 = 32 bytes, 104 in all. The third
    // frame fills it to the last byte and the fourth is refused.
    writer.SetSizeLimitForTests(8 + 3 * 32);
    ASSERT_TRUE(writer.Create(At("video.mov"), 4, 2, 12.0, 0));
    ASSERT_TRUE(writer.AddVideoTrack());
    const std::vector<Bytes> frames = ThreeFrames();
    for (const Bytes& f : frames)
        EXPECT_TRUE(writer.AddFrame(f.data()));
    EXPECT_FALSE(writer.AddFrame(frames[0].data()));
    // A refused frame is not just dropped: the movie fails as a whole and no shortened file
    // appears.
    EXPECT_FALSE(writer.Close());
    EXPECT_FALSE(fs::exists(dir_ / "video.mov"));
}

TEST_F(QtMovieWriterTest, AFileThatCannotBeMadeFailsCreate)
{
    fs::create_directory(dir_ / "folder.mov");
    std::ofstream(dir_ / "kept.mov") << "old";
    // One writer serves all three attempts, so a failed Create must leave it ready to be called
    // again.
    W writer;
    EXPECT_FALSE(writer.Create(At("folder.mov"), 300, 200, 12.0, 0)) << "a folder in the target's place";
    EXPECT_FALSE(writer.Create(At("kept.mov"), 300, 200, 12.0, 0, false)) << "an existing file, not to be replaced";
    EXPECT_FALSE(writer.Create(At("missing/x.mov"), 300, 200, 12.0, 0)) << "no such folder";
    EXPECT_EQ(Slurp(dir_ / "kept.mov"), "old");
    // The folder and the old file are still there, and none of the attempts left a working file
    // beside them.
    EXPECT_EQ(Files(), (std::vector<std::string>{"folder.mov", "kept.mov"}));
}

} // namespace
