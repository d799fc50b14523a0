// Whole movies built from projects, read back by our reader and by
// swf-parser: the tag order, the ids, the start, mouse and end actions, the
// background image and the compressed form.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <zlib.h>

#include "animation/effect_registry.h"
#include "animation/movie_actions.h"
#include "animation/movie_background.h"
#include "animation/movie_builder.h"
#include "animation/remove_effect.h"
#include "animation/text_data.h"
#include "animation/text_fx.h"
#include "animation/text_item.h"
#include "core/jpeg_bitmap.h"
#include "core/text_encoding.h"
#include "movie_test_support.h"
#include "project_test_support.h"
#include "swf/actions.h"
#include "swf/bitmap_tags.h"
#include "swf/button_tags.h"
#include "swf/control_tags.h"
#include "swf/define_shape_tag.h"
#include "swf/define_sprite_tag.h"
#include "swf/display_list_tags.h"
#include "swf/do_action_tag.h"
#include "swf/swf_file_writer.h"
#include "swf/swf_out_stream.h"
#include "swf/swf_reader.h"
#include "swf/swf_styles.h"

using qltest::Bytes;
using qltest::Scratch;

namespace {

class MovieBuilder : public ::testing::Test {
protected:
    void SetUp() override
    {
        EffectRegistry::Get().Reset();
        EffectRegistry::Get().RegisterAll();
    }
    void TearDown() override { EffectRegistry::Get().Reset(); }

    bool Build(text_data& doc, const std::string& name, std::int32_t index = -1)
    {
        SwfBuildResult result;
        const bool ok = BuildSwfMovie(doc, dir.At(name), index, false, &result);
        EXPECT_EQ(ok, result.ok);
        if (!ok)
            last_error = result.error;
        return ok;
    }

    text_item* AddItem(text_data& doc, const std::wstring& text, std::uint32_t startMs)
    {
        auto* item = new text_item();
        item->SetText(text);
        item->SetStartTime(startMs);
        doc.InsertItem(item, doc.ItemCount());
        return item;
    }

    Scratch dir;
    std::wstring last_error;
};

} // namespace

TEST(MovieFrames, StartFrameOfATime)
{
    EXPECT_EQ(StartFrameOf(12.0, 1500), 18);
    EXPECT_EQ(StartFrameOf(12.5, 1500), 19);
    EXPECT_EQ(StartFrameOf(12.0, 0), 0);
}

TEST(MovieFrames, AFramesStartTimeTurnsBackIntoThatFrame)
{
    // Every frame a movie can hold, at whole and fractional rates as a
    // document keeps them (in single precision).
    for (const float rate : {1.0f, 12.0f, 12.5f, 23.976f, 24.0f, 29.97f, 30.0f, 120.0f}) {
        SCOPED_TRACE(rate);
        for (std::int64_t frame = 0; frame <= 65535; ++frame) {
            const std::int64_t ms = StartTimeOfFrame(rate, frame);
            ASSERT_GE(ms, 0) << frame;
            ASSERT_EQ(StartFrameOf(rate, static_cast<std::uint32_t>(ms)), frame) << ms;
            // The frame's own time to the nearest millisecond.
            ASSERT_LE(std::abs(static_cast<double>(ms) - static_cast<double>(frame) * 1000.0 / rate), 0.5) << frame;
        }
    }
    EXPECT_EQ(StartTimeOfFrame(12.0, 13), 1083);
    EXPECT_EQ(StartTimeOfFrame(12.0, 12), 1000);
    EXPECT_EQ(StartTimeOfFrame(12.5, 3), 240);
    EXPECT_EQ(StartTimeOfFrame(29.97f, 1), 33);
    EXPECT_EQ(StartTimeOfFrame(24.0, 1), 42);
    EXPECT_EQ(StartTimeOfFrame(0.0, 5), 0);
}

TEST_F(MovieBuilder, EmptyProjectIsOneFrame)
{
    text_data doc;
    ASSERT_TRUE(Build(doc, "empty.swf"));
    ReadMovie movie;
    ASSERT_TRUE(movie.Load(dir / "empty.swf"));
    EXPECT_EQ(movie.bytes[0], 'F');
    EXPECT_EQ(movie.reader.header.frameCount, 1);
    EXPECT_EQ(movie.reader.header.version, 5);
    EXPECT_EQ(movie.Codes(), (std::vector<std::uint16_t>{9, 39, 26, 12, 1, 0}));
    const auto* sprite = movie.Nth<DefineSpriteTag>(39);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetId(), 1);
    EXPECT_EQ(sprite->frame_count(), 1);
    EXPECT_EQ(CodesOf(*sprite), (std::vector<std::uint16_t>{12, 1, 0}));
    const auto* place = movie.Nth<PlaceObject2Tag>(26);
    EXPECT_EQ(place->characterId, 1);
    EXPECT_EQ(place->depth, 1);
    if (qltest::HaveSwfParser())
        EXPECT_EQ(qltest::ParserTagNames(dir, dir / "empty.swf"),
            (std::vector<std::string>{"SetBackgroundColor", "DefineSprite", "DoAction", "ShowFrame", "PlaceObject",
                "DoAction", "ShowFrame"}));
}

TEST_F(MovieBuilder, TwoItemsInTagOrder)
{
    text_data doc;
    doc.SetProtect(true);
    doc.swf_data.SetMouseClickAction(1);
    AddItem(doc, L"Hi", 0);
    AddItem(doc, L"Yo", 1500);
    ASSERT_TRUE(Build(doc, "two.swf")) << last_error;
    ReadMovie movie;
    ASSERT_TRUE(movie.Load(dir / "two.swf"));
    const std::vector<std::uint16_t> codes = movie.Codes();
    ASSERT_GE(codes.size(), 10u);
    // Background colour, protection, the button's shape and the button come
    // first; the items' characters follow, then the main sprite, its
    // placement, the stop frame and the end.
    EXPECT_EQ(std::vector<std::uint16_t>(codes.begin(), codes.begin() + 4), (std::vector<std::uint16_t>{9, 24, 2, 34}));
    EXPECT_EQ(std::vector<std::uint16_t>(codes.end() - 5, codes.end()), (std::vector<std::uint16_t>{39, 26, 12, 1, 0}));
    EXPECT_EQ(movie.Nth<DefineShapeTag>(2)->GetId(), 1);
    EXPECT_EQ(movie.Nth<DefineButton2Tag>(34)->GetId(), 2);

    // The main sprite is the last DefineSprite of the top level.
    const DefineSpriteTag* main = nullptr;
    for (const auto& t : movie.reader.Tags())
        if (t->TagCode() == 39)
            main = dynamic_cast<const DefineSpriteTag*>(t.get());
    ASSERT_NE(main, nullptr);
    // Placements by name, with their frames; the button has none.
    std::map<std::wstring, std::pair<const PlaceObject2Tag*, int>> places;
    int frame = 0;
    for (const SwfTag* t : main->Tags()) {
        if (t->TagCode() == 1)
            ++frame;
        if (t->TagCode() == 26) {
            const auto* p = dynamic_cast<const PlaceObject2Tag*>(t);
            places[p->name] = {p, frame};
        }
    }
    ASSERT_EQ(places.size(), 3u);
    ASSERT_TRUE(places.count(L"FX_0") && places.count(L"FX_1") && places.count(L""));
    EXPECT_EQ(places[L"FX_0"].second, 0);
    EXPECT_EQ(places[L"FX_1"].second, 18); // 1500 ms at 12 fps
    // The button lies above both items, from the first frame.
    EXPECT_EQ(places[L""].first->characterId, 2);
    EXPECT_EQ(places[L""].second, 0);
    EXPECT_GT(places[L""].first->depth, places[L"FX_1"].first->depth);
    EXPECT_GT(places[L""].first->depth, places[L"FX_0"].first->depth);
    if (qltest::HaveSwfParser()) {
        const auto names = qltest::ParserTagNames(dir, dir / "two.swf");
        ASSERT_GE(names.size(), 4u);
        EXPECT_EQ(names[0], "SetBackgroundColor");
        EXPECT_EQ(names[1], "Protect");
        EXPECT_EQ(names[2], "DefineShape");
        EXPECT_EQ(names[3], "DefineButton");
    }
}

TEST_F(MovieBuilder, SingleItemPreviewPlacesAtFrameZero)
{
    text_data doc;
    AddItem(doc, L"a", 0);
    AddItem(doc, L"b", 0);
    AddItem(doc, L"c", 3000);
    ASSERT_TRUE(Build(doc, "one.swf", 2));
    ReadMovie movie;
    ASSERT_TRUE(movie.Load(dir / "one.swf"));
    const DefineSpriteTag* main = nullptr;
    for (const auto& t : movie.reader.Tags())
        if (t->TagCode() == 39)
            main = dynamic_cast<const DefineSpriteTag*>(t.get());
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(FrameOf(*main, 26), 0);
    const auto* place = dynamic_cast<const PlaceObject2Tag*>(main->Tags()[0]);
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->name, L"FX_2");
}

TEST_F(MovieBuilder, CompressedMovieLeavesNoTemporaryFile)
{
    text_data doc;
    doc.SetCompress(true);
    AddItem(doc, L"Zip", 0);
    ASSERT_TRUE(Build(doc, "packed.swf")) << last_error;
    const Bytes bytes = qltest::ReadAll(dir / "packed.swf");
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 3), "CWS");
    Path probe;
    ASSERT_TRUE(probe.MakeTempPath(L"x", true));
    const std::filesystem::path folder(probe.GetParent(false));
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().rfind("_r00p", 0), std::string::npos) << entry.path();
    if (qltest::HaveSwfParser())
        EXPECT_FALSE(qltest::ParserTagNames(dir, dir / "packed.swf").empty());
    doc.SetCompress(false);
    ASSERT_TRUE(Build(doc, "plain.swf"));
    EXPECT_EQ(qltest::ReadAll(dir / "plain.swf")[0], 'F');
}

TEST_F(MovieBuilder, ACompressedMovieInflatesToThePlainMovie)
{
    // The compressed movie is the plain one with its body deflated as one
    // zlib stream: zlib inflates it to the plain movie's bytes exactly, our
    // reader and swf-parser read it.
    text_data doc;
    AddItem(doc, L"First line of letters", 0);
    AddItem(doc, L"Second", 500)->SetAlpha(128);
    AddItem(doc, L"Third and last", 1500);
    ASSERT_TRUE(Build(doc, "plain.swf")) << last_error;
    doc.SetCompress(true);
    ASSERT_TRUE(Build(doc, "packed.swf")) << last_error;
    const Bytes plain = qltest::ReadAll(dir / "plain.swf");
    const Bytes packed = qltest::ReadAll(dir / "packed.swf");
    ASSERT_GT(plain.size(), 8u);
    ASSERT_GT(packed.size(), 8u);
    EXPECT_EQ(std::string(packed.begin(), packed.begin() + 3), "CWS");
    EXPECT_EQ(Bytes(packed.begin() + 3, packed.begin() + 8), Bytes(plain.begin() + 3, plain.begin() + 8));
    Bytes body(plain.size());
    uLongf length = body.size();
    ASSERT_EQ(uncompress(body.data(), &length, packed.data() + 8, packed.size() - 8), Z_OK);
    body.resize(length);
    EXPECT_EQ(body, Bytes(plain.begin() + 8, plain.end()));
    SwfReader reader;
    ASSERT_TRUE(reader.LoadFile(dir.At("packed.swf"), true, 0, true));
    ReadMovie movie;
    ASSERT_TRUE(movie.Load(dir / "plain.swf"));
    EXPECT_EQ(reader.Tags().size(), movie.reader.Tags().size());
    if (qltest::HaveSwfParser()) {
        EXPECT_EQ(qltest::ParserTagNames(dir, dir / "packed.swf"), qltest::ParserTagNames(dir, dir / "plain.swf"));
    }
}

namespace {

// Builds doc's movie in a child process whose address space is limited to
// limitBytes: the child's peak resident memory in KiB, or -1 when the
// build failed.
long BuildInLimitedChild(text_data& doc, const Path& movie, bool compressed, std::uint64_t limitBytes)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        long peak = -1;
        const rlimit limit{limitBytes, limitBytes};
        if (::setrlimit(RLIMIT_AS, &limit) == 0) {
            doc.SetCompress(compressed);
            SwfBuildResult result;
            rusage usage{};
            if (BuildSwfMovie(doc, movie, -1, false, &result) && ::getrusage(RUSAGE_SELF, &usage) == 0)
                peak = usage.ru_maxrss;
        }
        const bool told = ::write(fds[1], &peak, sizeof peak) == sizeof peak;
        ::_exit(told ? 0 : 1);
    }
    ::close(fds[1]);
    long peak = -1;
    if (pid < 0 || ::read(fds[0], &peak, sizeof peak) != sizeof peak)
        peak = -1;
    ::close(fds[0]);
    int status = 0;
    if (pid > 0)
        ::waitpid(pid, &status, 0);
    return peak;
}

// Whether zlib inflates the compressed movie's body to the plain movie's,
// read a mebibyte at a time, the header equal but for its signature.
::testing::AssertionResult InflatesToThePlainMovie(
    const std::filesystem::path& packed, const std::filesystem::path& plain)
{
    std::ifstream p(packed, std::ios::binary), q(plain, std::ios::binary);
    char head[8], plainHead[8];
    if (!p.read(head, 8) || !q.read(plainHead, 8))
        return ::testing::AssertionFailure() << "a movie has no header";
    if (std::string(head, 3) != "CWS" || std::memcmp(head + 3, plainHead + 3, 5) != 0)
        return ::testing::AssertionFailure() << "the headers differ";
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return ::testing::AssertionFailure() << "no inflate";
    std::vector<char> in(1 << 20), out(1 << 20), expected(1 << 20);
    std::uint64_t total = 0;
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        if (zs.avail_in == 0) {
            p.read(in.data(), static_cast<std::streamsize>(in.size()));
            zs.next_in = reinterpret_cast<Bytef*>(in.data());
            zs.avail_in = static_cast<uInt>(p.gcount());
            if (zs.avail_in == 0)
                break;
        }
        zs.next_out = reinterpret_cast<Bytef*>(out.data());
        zs.avail_out = static_cast<uInt>(out.size());
        result = inflate(&zs, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END)
            break;
        const std::size_t got = out.size() - zs.avail_out;
        q.read(expected.data(), static_cast<std::streamsize>(got));
        if (static_cast<std::size_t>(q.gcount()) != got || std::memcmp(out.data(), expected.data(), got) != 0) {
            inflateEnd(&zs);
            return ::testing::AssertionFailure() << "the bodies differ in the mebibyte after byte " << total + 8;
        }
        total += got;
    }
    inflateEnd(&zs);
    if (result != Z_STREAM_END)
        return ::testing::AssertionFailure() << "inflate stopped with " << result << " after " << total << " bytes";
    if (q.peek() != std::char_traits<char>::eof() || p.peek() != std::char_traits<char>::eof() || zs.avail_in != 0)
        return ::testing::AssertionFailure() << "a movie goes on past the other's end";
    return ::testing::AssertionSuccess();
}

} // namespace

TEST_F(MovieBuilder, ACompressedMovieIsBuiltInBoundedMemory)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory needs more address space than the limit";
#else
    // In 1 GiB of address space both a tiny movie and one of about 200 MB
    // are built compressed, and the compressed build holds little more
    // memory than the plain one: the movie is deflated as it is written,
    // never held whole.
    constexpr std::uint64_t kAddressSpace = std::uint64_t{1} << 30;
    text_data tiny;
    AddItem(tiny, L"Zip", 0);
    EXPECT_GT(BuildInLimitedChild(tiny, dir.At("tiny.swf"), true, kAddressSpace), 0);
    tiny.SetCompress(false);
    ASSERT_TRUE(Build(tiny, "tiny-plain.swf")) << last_error;
    EXPECT_TRUE(InflatesToThePlainMovie(dir / "tiny.swf", dir / "tiny-plain.swf"));

    // Each item of 1,500 letters adds about 99,000 bytes. They all start at
    // once: one after the other, they would pass the latest start.
    constexpr int kLargeItems = 2040;
    text_data large;
    std::wstring line;
    while (line.size() < 1500)
        line += L"Lines of letters, long and longer ";
    for (int i = 0; i < kLargeItems; ++i)
        AddItem(large, line + std::to_wstring(i), 0);
    const long plainPeak = BuildInLimitedChild(large, dir.At("large-plain.swf"), false, kAddressSpace);
    const long packedPeak = BuildInLimitedChild(large, dir.At("large.swf"), true, kAddressSpace);
    ASSERT_GT(plainPeak, 0);
    ASSERT_GT(packedPeak, 0);
    EXPECT_GT(std::filesystem::file_size(dir / "large-plain.swf"), 200'000'000u);
    EXPECT_LE(packedPeak, plainPeak + 64 * 1024) << "KiB";
    EXPECT_TRUE(InflatesToThePlainMovie(dir / "large.swf", dir / "large-plain.swf"));
#endif
}

TEST_F(MovieBuilder, FailedBuildKeepsTheOldFile)
{
    text_data doc;
    qltest::WriteAll(dir / "old.swf", "old");
    std::filesystem::create_directory(dir / "folder.swf");
    EXPECT_FALSE(Build(doc, "folder.swf"));
    EXPECT_FALSE(last_error.empty());
    EXPECT_FALSE(Build(doc, "missing-folder/x.swf"));
    EXPECT_EQ(qltest::ReadText(dir / "old.swf"), "old");
}

TEST_F(MovieBuilder, AScaleNoMatrixCanHoldFailsAndAReadOneIsHeld)
{
    // Set in the pane: 2,000,000 % makes a 16.16 term past 31 bits. The build
    // refuses it with a message and the old movie stays.
    text_data doc;
    AddItem(doc, L"Big", 0)->SetScaleX(2000000);
    qltest::WriteAll(dir / "big.swf", "old");
    EXPECT_FALSE(Build(doc, "big.swf"));
    EXPECT_NE(last_error.find(L"scale"), std::wstring::npos) << std::string(last_error.begin(), last_error.end());
    EXPECT_EQ(qltest::ReadText(dir / "big.swf"), "old");

    // Read from a project: the scale is held at 1,638,399 %, the largest whose
    // term fits, and a scale that is no number is the default 100 %.
    text_data read;
    qltest::ReadWith(dir,
        "<text_data><text_items><text_item txt=\"Big\" align_to_doc=\"false\" x=\"10\" y=\"20\" "
        "scale_x=\"2000000\" scale_y=\"nan\" /></text_items></text_data>",
        [&](XmlElement& e) { read.ReadXml(e); });
    ASSERT_EQ(read.ItemCount(), 1);
    EXPECT_EQ(read.ItemAt(0)->scale_x, 1638399.0);
    EXPECT_EQ(read.ItemAt(0)->scale_y, 100.0);
    ASSERT_TRUE(Build(read, "held.swf")) << std::string(last_error.begin(), last_error.end());
    ReadMovie movie;
    ASSERT_TRUE(movie.Load(dir / "held.swf"));
    const DefineSpriteTag* main = nullptr;
    for (const auto& t : movie.reader.Tags())
        if (t->TagCode() == 39)
            main = dynamic_cast<const DefineSpriteTag*>(t.get());
    ASSERT_NE(main, nullptr);
    const PlaceObject2Tag* place = nullptr;
    for (const SwfTag* t : main->Tags())
        if (t->TagCode() == 26)
            place = dynamic_cast<const PlaceObject2Tag*>(t);
    ASSERT_NE(place, nullptr);
    // The placement keeps its name and position: 16383.99 × 65536 + 0.5,
    // truncated, and 10 and 20 pixels in twips.
    EXPECT_EQ(place->name, L"FX_0");
    ASSERT_NE(place->matrix, nullptr);
    EXPECT_EQ(place->matrix->scaleX, 1073741169);
    EXPECT_EQ(place->matrix->scaleY, 65536);
    EXPECT_EQ(place->matrix->translateX, 200);
    EXPECT_EQ(place->matrix->translateY, 400);
}

TEST_F(MovieBuilder, PlayAfterPauseFrames)
{
    text_data doc;
    doc.swf_data.SetMovieStartAction(kStartPlayAfterPause);
    doc.swf_data.SetPauseTime(3000);
    ASSERT_TRUE(Build(doc, "pause.swf"));
    ReadMovie movie;
    ASSERT_TRUE(movie.Load(dir / "pause.swf"));
    EXPECT_EQ(movie.Codes(), (std::vector<std::uint16_t>{9, 1, 12, 1, 39, 26, 12, 1, 0}));
    EXPECT_EQ(movie.reader.header.frameCount, 3);
    // GetTime, Push "3000", LessThan, NOT, If +2, PreviousFrame, Play, End.
    EXPECT_EQ(ActionBytes(*movie.Nth<DoActionTag>(12)),
        (Bytes{0x34, 0x96, 0x06, 0x00, 0x00, '3', '0', '0', '0', 0x00, 0x0F, 0x12, 0x9D, 0x02, 0x00, 0x02, 0x00, 0x05,
            0x06, 0x00}));
}

TEST_F(MovieBuilder, StopOnFirstFrameAndShortPause)
{
    text_data doc;
    doc.swf_data.SetMovieStartAction(kStartStopOnFirstFrame);
    ASSERT_TRUE(Build(doc, "stop.swf"));
    ReadMovie movie;
    ASSERT_TRUE(movie.Load(dir / "stop.swf"));
    EXPECT_EQ(movie.Codes(), (std::vector<std::uint16_t>{9, 12, 1, 39, 26, 12, 1, 0}));
    EXPECT_EQ(ActionBytes(*movie.Nth<DoActionTag>(12)), (Bytes{0x07, 0x00}));

    doc.swf_data.SetMovieStartAction(kStartPlayAfterPause);
    doc.swf_data.SetPauseTime(0);
    ASSERT_TRUE(Build(doc, "nopause.swf"));
    ReadMovie again;
    ASSERT_TRUE(again.Load(dir / "nopause.swf"));
    EXPECT_EQ(again.Codes(), (std::vector<std::uint16_t>{9, 39, 26, 12, 1, 0}));
}

TEST_F(MovieBuilder, RollOverOnlyButton)
{
    text_data doc;
    doc.swf_data.SetMouseOverAction(1);
    ASSERT_TRUE(Build(doc, "over.swf"));
    ReadMovie movie;
    ASSERT_TRUE(movie.Load(dir / "over.swf"));
    const auto* button = movie.Nth<DefineButton2Tag>(34);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->conditions, (std::vector<std::uint16_t>{0x0001}));
    ASSERT_EQ(button->records.size(), 1u);
    EXPECT_EQ(button->records[0]->stateFlags, 0x08);
    EXPECT_EQ(button->records[0]->characterId, 1);
    const auto* shape = movie.Nth<DefineShapeTag>(2);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->bounds->xmax, 6400);
    EXPECT_EQ(shape->bounds->ymax, 4800);
}

TEST_F(MovieBuilder, ItemPlacementMatrixAndAlpha)
{
    text_data doc;
    auto* plain = AddItem(doc, L"a", 0);
    plain->x = 10;
    plain->y = 5;
    auto* scaled = AddItem(doc, L"b", 0);
    scaled->SetScaleX(150);
    auto* turned = AddItem(doc, L"c", 0);
    turned->SetRotateType(kRotateNormal);
    turned->SetSkew(30, 30);
    turned->SetScaleX(200);
    turned->SetScaleY(200);
    turned->SetAlpha(51);
    ASSERT_TRUE(Build(doc, "m.swf")) << last_error;
    ReadMovie movie;
    ASSERT_TRUE(movie.Load(dir / "m.swf"));
    const DefineSpriteTag* main = nullptr;
    for (const auto& t : movie.reader.Tags())
        if (t->TagCode() == 39)
            main = dynamic_cast<const DefineSpriteTag*>(t.get());
    std::vector<const PlaceObject2Tag*> places;
    for (const SwfTag* t : main->Tags())
        if (t->TagCode() == 26)
            places.push_back(dynamic_cast<const PlaceObject2Tag*>(t));
    ASSERT_EQ(places.size(), 3u);
    EXPECT_FALSE(places[0]->matrix->hasScale);
    EXPECT_FALSE(places[0]->matrix->hasRotate);
    EXPECT_EQ(places[0]->matrix->translateX, 200);
    EXPECT_EQ(places[0]->matrix->translateY, 100);
    EXPECT_EQ(places[0]->cxformWithAlpha, nullptr);
    EXPECT_TRUE(places[1]->matrix->hasScale);
    EXPECT_EQ(places[1]->matrix->scaleX, 98304);
    EXPECT_EQ(places[1]->matrix->scaleY, 65536);
    // 30° at 200 %: the rotation terms carry the scale like the scale terms.
    EXPECT_EQ(places[2]->matrix->rotateSkew0, 65536);
    EXPECT_EQ(places[2]->matrix->rotateSkew1, -65535);
    EXPECT_EQ(places[2]->matrix->scaleX, 113512);
    EXPECT_EQ(places[2]->matrix->scaleY, 113512);
    ASSERT_NE(places[2]->cxformWithAlpha, nullptr);
    EXPECT_EQ(places[2]->cxformWithAlpha->alphaMult, 51);
}

TEST_F(MovieBuilder, LoopTimesItemEndFrameAndPadding)
{
    text_data doc;
    doc.SetPadMainTimeline(true);
    auto* item = AddItem(doc, L"ab", 1000);
    item->SetLoop(kItemLoopTimes);
    item->SetLoopCount(2);
    ASSERT_TRUE(Build(doc, "pad.swf")) << last_error;
    ReadMovie movie;
    ASSERT_TRUE(movie.Load(dir / "pad.swf"));
    const DefineSpriteTag* main = nullptr;
    for (const auto& t : movie.reader.Tags())
        if (t->TagCode() == 39)
            main = dynamic_cast<const DefineSpriteTag*>(t.get());
    ASSERT_NE(main, nullptr);
    // The end actions sit at the item's end frame: start 12 + 3 × (n + 1).
    const int stopFrame = FrameOf(*main, 12) >= 0 ? main->frame_count() - 1 : -1;
    EXPECT_GT(stopFrame, 12 + 3);
    EXPECT_EQ((stopFrame - 12) % 3, 0);
    // Padded: the main timeline has as many frames as the main sprite, plus
    // the stop frame.
    EXPECT_EQ(movie.reader.header.frameCount, main->frame_count());
}

// An item's time is counted against its document's stage and rate, before
// a build, by the build and after it, when the build's writer is gone:
// "abc" with "[None]" (200 ms a letter, no frames but 1000 ms a unit), a
// second's hold and the exit "Remove" (500 ms a letter, one frame or one
// millisecond each) at 24 frames a second.
TEST_F(MovieBuilder, AnItemCountsItsTimeAgainstItsDocument)
{
    text_data doc;
    ASSERT_TRUE(doc.SetFps(24));
    auto* item = AddItem(doc, L"abc", 0);
    ASSERT_TRUE(item->SetDuration(1000));
    ASSERT_NE(item->Fx(), nullptr);
    item->Fx()->SetOutFx(new RemoveEffect);
    // Two delays of 4.8 frames, rounded to 5, and the hold's 24; the exit
    // two delays of 12 and its one frame.
    const std::uint32_t held = 2 * 5 + 24, gone = held + 2 * 12 + 1;
    EXPECT_EQ(item->Frames(false), held);
    EXPECT_EQ(item->Frames(true), gone);
    EXPECT_EQ(item->Ms(false), 400u + 1000u + 1000u);
    EXPECT_EQ(item->Ms(true), 2400u + 1000u + 1u);
    ASSERT_TRUE(Build(doc, "timed.swf")) << last_error;
    EXPECT_EQ(item->Frames(true), gone);
    EXPECT_EQ(item->Ms(true), 3401u);
    // The main sprite ends with the item's last frame.
    ReadMovie movie;
    ASSERT_TRUE(movie.Load(dir / "timed.swf"));
    const DefineSpriteTag* main = nullptr;
    for (const auto& t : movie.reader.Tags())
        if (t->TagCode() == 39)
            main = dynamic_cast<const DefineSpriteTag*>(t.get());
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->frame_count(), static_cast<int>(gone) + 1);
}

TEST_F(MovieBuilder, MoviesBeyondSixteenBitsFail)
{
    text_data doc;
    auto* item = AddItem(doc, L"a", 2000000);
    item->SetDuration(2000000);
    doc.SetFps(120);
    // 2000 s at 120 fps is far beyond 65535 frames.
    EXPECT_FALSE(Build(doc, "long.swf"));
    EXPECT_FALSE(last_error.empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "long.swf"));
}

TEST_F(MovieBuilder, BackgroundTakesTheFirstIds)
{
    WriteBmp(dir / "bg.bmp", 20, 10, 9, 9, 9);
    text_data doc;
    doc.SetImageUse(true);
    doc.SetImageSource(dir.At("bg.bmp"));
    doc.SetImageFormat(kBgImageLossless24);
    doc.swf_data.SetMouseClickAction(kUrlActionGetUrl);
    ASSERT_TRUE(Build(doc, "ids.swf"));
    ReadMovie movie;
    ASSERT_TRUE(movie.Load(dir / "ids.swf"));
    EXPECT_EQ(movie.Codes(), (std::vector<std::uint16_t>{9, 20, 32, 26, 2, 34, 39, 26, 12, 1, 0}));
    EXPECT_EQ(movie.Nth<DefineShapeTag>(2)->GetId(), 3);
    EXPECT_EQ(movie.Nth<DefineButton2Tag>(34)->GetId(), 4);
    EXPECT_EQ(movie.Nth<DefineSpriteTag>(39)->GetId(), 5);
}

// The picture's place is a signed twip count of 31 bits at most: 53687091
// pixels either way. A place beyond it (no project holds one; a document may
// be given one) is refused before anything is written, naming the Document
// tab's setting and its value, never as a value "larger than a movie can
// hold" with no word of which. At the farthest place the movie is written,
// and swf-parser reads the place back.
TEST_F(MovieBuilder, APictureBeyondWhereAMovieCanPlaceItIsRefusedNamingTheSetting)
{
    WriteBmp(dir / "bg.bmp", 20, 10, 9, 9, 9);
    const struct {
        std::int32_t x, y;
        const wchar_t* named; // empty: built
    } cases[] = {
        {53687091, -53687091, L""},
        {53687092, 0, L"\u201CImage X\u201D of 53687092 pixels"},
        {0, -53687092, L"\u201CImage Y\u201D of -53687092 pixels"},
        {2147483647, 0, L"\u201CImage X\u201D of 2147483647 pixels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        text_data doc;
        doc.SetImageUse(true);
        doc.SetImageSource(dir.At("bg.bmp"));
        doc.SetImageFormat(kBgImageLossless24);
        doc.bgimage_x = c.x;
        doc.bgimage_y = c.y;
        std::filesystem::remove(dir / "far.swf");
        if (*c.named) {
            EXPECT_FALSE(Build(doc, "far.swf"));
            EXPECT_NE(last_error.find(c.named), std::wstring::npos) << WideToUtf8Lossy(last_error);
            EXPECT_NE(last_error.find(L"a movie places a picture at most 53687091 pixels"), std::wstring::npos)
                << WideToUtf8Lossy(last_error);
            EXPECT_FALSE(std::filesystem::exists(dir / "far.swf"));
            continue;
        }
        ASSERT_TRUE(Build(doc, "far.swf")) << WideToUtf8Lossy(last_error);
        ReadMovie movie;
        ASSERT_TRUE(movie.Load(dir / "far.swf"));
        const auto* place = movie.Nth<PlaceObject2Tag>(26);
        ASSERT_NE(place, nullptr);
        EXPECT_EQ(place->matrix->translateX, 1073741820);
        EXPECT_EQ(place->matrix->translateY, -1073741820);
        if (qltest::HaveSwfParser()) {
            const std::string json = qltest::ParserJson(dir, dir / "far.swf");
            EXPECT_NE(json.find("\"translateX\": 1073741820"), std::string::npos);
            EXPECT_NE(json.find("\"translateY\": -1073741820"), std::string::npos);
        }
    }
}

TEST_F(MovieBuilder, DamagedProjectsBuildWholeMoviesOrNone)
{
    // A project, damaged byte by byte in many ways: what still parses must
    // open, and its movie must either build into a file our reader reads to
    // its end or not be written at all.
    const std::string project
        = "<text_data width=\"320\" height=\"240\" fps=\"12\" bgcolor=\"255\">\n<text_items>\n"
          "<text_item txt=\"AB\" font_size=\"24\" x=\"10\" y=\"10\" start_time=\"500\" duration=\"200\" loop=\"times\" "
          "loop_count=\"2\" skew0=\"10\" scale_x=\"120\" ><text_fx name=\"[None]\" apply_delay=\"100\" /></text_item>\n"
          "<text_item txt=\"C\" start_after_previous=\"true\" alpha=\"100\" />\n</text_items>\n"
          "<swf_data movie_start_action=\"play_after_pause\" pause_time=\"100\" loop=\"forever\">\n"
          "<mouse_click_action action=\"clicktag\" /><movie_end_action action=\"get_url\" url=\"x\" />\n"
          "</swf_data>\n</text_data>";
    std::uint32_t seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) & 0xFFFF;
    };
    const char replacements[] = "0123456789-\"<>/= x9e";
    int built = 0;
    for (int round = 0; round < 60; ++round) {
        std::string damaged = project;
        const int edits = 1 + static_cast<int>(next() % 4);
        for (int e = 0; e < edits; ++e)
            damaged[next() % damaged.size()] = replacements[next() % (sizeof replacements - 1)];
        qltest::WriteAll(dir / "damaged.xml", qltest::XmlHead() + damaged + qltest::XmlTail());
        XmlDocument file;
        if (!file.Load(dir.At("damaged.xml")))
            continue;
        XmlElement root, element;
        XmlChildren children;
        if (!file.GetRoot(root) || !root.GetChildren(children) || !children.At(0, element))
            continue;
        text_data doc;
        doc.ReadXml(element);
        doc.ChainStartTimes();
        const std::string name = "d" + std::to_string(round) + ".swf";
        SwfBuildResult result;
        if (!BuildSwfMovie(doc, dir.At(name), -1, false, &result)) {
            EXPECT_FALSE(result.error.empty()) << round;
            EXPECT_FALSE(std::filesystem::exists(dir / name)) << round;
            continue;
        }
        ++built;
        ReadMovie movie;
        ASSERT_TRUE(movie.Load(dir / name)) << round;
        ASSERT_FALSE(movie.Codes().empty()) << round;
        EXPECT_EQ(movie.Codes().back(), 0) << round;
        EXPECT_EQ(movie.reader.header.fileLength, movie.bytes.size()) << round;
    }
    EXPECT_GT(built, 10);
}

// ---------------------------------------------------------------- length limit

class MovieLengthLimit : public MovieBuilder {
protected:
    // A project of count items; each item's text is text, or text and its
    // number when numbered (no two items then alike).
    void Fill(text_data& doc, int count, const std::wstring& text, bool numbered = false)
    {
        for (int i = 0; i < count; ++i)
            AddItem(doc, numbered ? text + L" " + std::to_wstring(i) : text, 0)->SetStartAfterPrevious(true);
    }

    // The movie's length, built with no limit but the length field's.
    std::uint64_t FullLength(text_data& doc)
    {
        EXPECT_TRUE(Build(doc, "full.swf")) << last_error;
        return std::filesystem::file_size(dir / "full.swf");
    }

    bool BuildLimited(text_data& doc, const std::string& name, std::uint64_t limit)
    {
        SwfBuildResult result;
        SwfBuildOptions options;
        options.lengthLimit = limit;
        const bool ok = BuildSwfMovie(doc, dir.At(name), -1, false, &result, options);
        last_error = ok ? std::wstring() : result.error;
        return ok;
    }
};

// The number of the text a refusal names ("… at text 12 …"), 0 if none.
int TextNumber(const std::wstring& message)
{
    const std::size_t at = message.find(L"text ");
    return at == std::wstring::npos ? 0 : std::stoi(message.substr(at + 5));
}

// Thirty items of a dozen letters make a movie of about 25,000 bytes, each
// item about 800 of them: with a limit of 10,000 the length passes it about
// the eleventh item.
constexpr std::uint64_t kLimit = 10000;

TEST_F(MovieLengthLimit, EqualItemsAreRefusedAfterTheFirstOneNotAtTheCrossing)
{
    text_data doc;
    Fill(doc, 30, L"Twenty alike");
    ASSERT_GT(FullLength(doc), 2 * kLimit);
    qltest::WriteAll(dir / "old.swf", "old");
    EXPECT_FALSE(BuildLimited(doc, "old.swf", kLimit));
    EXPECT_EQ(last_error,
        L"The movie would be longer than the 10,000 bytes it may have; by text 1 (\u201CTwenty alike\u201D) it was "
        L"sure to pass that length.");
    EXPECT_EQ(qltest::ReadText(dir / "old.swf"), "old");
    EXPECT_FALSE(BuildLimited(doc, "new.swf", kLimit));
    EXPECT_FALSE(std::filesystem::exists(dir / "new.swf"));
}

TEST_F(MovieLengthLimit, UnlikeItemsAndRandomOrdersAreRefusedAtTheCrossing)
{
    // No two texts alike: nothing is known of an item before it is built.
    text_data unlike;
    Fill(unlike, 30, L"Twenty unlike", true);
    ASSERT_GT(FullLength(unlike), 2 * kLimit);
    EXPECT_FALSE(BuildLimited(unlike, "unlike.swf", kLimit));
    EXPECT_NE(last_error.find(L"it passed that length at text "), std::wstring::npos) << last_error;
    EXPECT_GT(TextNumber(last_error), 5) << last_error;

    // Alike, but each shows its letters in an order of chance: an equal
    // item may come out shorter, so none is counted ahead.
    text_data random;
    Fill(random, 30, L"Twenty alike");
    for (int i = 0; i < random.ItemCount(); ++i)
        random.ItemAt(i)->effect->display = text_fx::kRandom;
    ASSERT_GT(FullLength(random), 2 * kLimit);
    EXPECT_FALSE(BuildLimited(random, "random.swf", kLimit));
    EXPECT_NE(last_error.find(L"it passed that length at text "), std::wstring::npos) << last_error;
    EXPECT_GT(TextNumber(last_error), 5) << last_error;
    EXPECT_FALSE(std::filesystem::exists(dir / "random.swf"));
}

TEST_F(MovieLengthLimit, AMovieOfExactlyTheLimitIsWritten)
{
    // The bound counts every item ahead: it must never pass the real length.
    text_data doc;
    Fill(doc, 20, L"Twenty alike");
    AddItem(doc, L"One more", 0);
    Fill(doc, 5, L"Twenty alike");
    const std::uint64_t full = FullLength(doc);
    ASSERT_TRUE(BuildLimited(doc, "exact.swf", full)) << last_error;
    EXPECT_EQ(qltest::ReadAll(dir / "exact.swf"), qltest::ReadAll(dir / "full.swf"));
    EXPECT_FALSE(BuildLimited(doc, "short.swf", full - 1));
    EXPECT_EQ(last_error.find(L"sure"), std::wstring::npos) << last_error;
    EXPECT_NE(last_error.find(L"bytes it may have."), std::wstring::npos) << last_error;
    EXPECT_FALSE(std::filesystem::exists(dir / "short.swf"));
}
