// Whole FLA files of both generations, written to disk and read back by
// independent compound-file readers (olefile, gsf); every timeline stream
// is walked for its class references.
#include "core/app_services.h"
#include "core/path.h"
#include "core/text_encoding.h"
#include "fla_writers/fla_document5.h"
#include "fla_writers/fla_document8.h"
#include "test_paths.h"

#include "record_walker.h"
#include "writer_test_support.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <sstream>

namespace {

using namespace wtest;

// What a fixture puts into a fresh document of either generation.
using Fill = std::function<void(FlaDocument&, const test::ScratchFolder&)>;

// One document to export. The name labels failures, the fill builds the content, and the streams
// are what the compound file must hold, compared only by ReadBackByIndependentReaders.
struct Fixture {
    const char* name;
    Fill fill;
    std::vector<std::string> streams; // besides "Contents"
};

// A mono 8-bit WAV of four samples.
test::Bytes TinyWav()
{
    // The RIFF size 0x28 is 40: 4 bytes of "WAVE", 8 + 16 of the format chunk and 8 + 4 of the
    // data chunk. The sample rate 0x5622 is 22050, and the byte rate equals it because a sample is
    // one byte.
    return Cat({test::Ascii("RIFF"), Hex("28 00 00 00"), test::Ascii("WAVEfmt "),
        Hex("10 00 00 00 01 00 01 00 22 56 00 00 22 56 00 00 01 00 08 00"), test::Ascii("data"),
        Hex("04 00 00 00 80 81 82 83")});
}

// Tests below take entries by index, [2] for the symbols and [3] for the media, so a new fixture
// goes at the end or those indexes must change.
const Fixture kFixtures[] = {
    {"empty", [](FlaDocument&, const test::ScratchFolder&) {}, {"Page 1"}},
    {"one layer with keyframes",
        [](FlaDocument& doc, const test::ScratchFolder&) {
            FlaLayer* layer = doc.Page(0)->timeline->AddLayer();
            FlaKeyframe* first = layer->AddKeyframe();
            first->SetDuration(4);
            first->AppendScript(L"stop();");
            FlaKeyframe* second = layer->AddKeyframe();
            // The second text of the keyframe finds its class already in the stream and needs only
            // a reference to it.
            second->AddText()->SetText(L"Hi");
            second->AddText()->SetText(L"there");
            layer->AddKeyframe()->SetLabel(L"end");
        },
        {"Page 1"}},
    {"three symbols",
        [](FlaDocument& doc, const test::ScratchFolder&) {
            FlaSymbol* symbols[3];
            // The loop variable is a reference to the pointer, so the new symbols land in the
            // array itself.
            for (FlaSymbol*& symbol : symbols)
                symbol = doc.AddSymbol();
            // Naming a symbol does not rename its stream: this one is still expected as "Symbol
            // 3".
            symbols[2]->SetName(L"Letters");
            FlaKeyframe* letter = symbols[0]->timeline->AddLayer()->AddKeyframe();
            FlaText* field = letter->AddText();
            field->SetTextKind(3);
            field->SetTextOptions(0x80);
            field->SetVariableName(L"dummyletter");
            field->SetText(L"W");
            FlaLayer* layer = doc.Page(0)->timeline->AddLayer();
            // The symbols were added first because each instance takes the id of its own: l0, l1
            // and l2 point at the first, second and third.
            for (int i = 0; i < 3; ++i) {
                FlaInstance* instance = layer->AddKeyframe()->AddInstance();
                instance->symbol_id = symbols[i]->Id();
                instance->SetName(L"l" + std::to_wstring(i));
            }
            FlaButtonInstance* button = layer->AddKeyframe()->AddButtonInstance();
            button->AppendScript(L"on (release) {");
            button->AppendScript(L"}");
        },
        {"Page 1", "Symbol 1", "Symbol 2", "Symbol 3"}},
    {"two bitmaps and a sound",
        [](FlaDocument& doc, const test::ScratchFolder& folder) {
            for (int i = 0; i < 2; ++i) {
                FlaBitmap* bitmap = doc.AddBitmap();
                bitmap->has_image_bytes = true;
                // The first byte is B0 for one bitmap and B1 for the other, which lets
                // MediaNumberedBitmapsFirst tell their streams apart.
                bitmap->image_bytes = {static_cast<std::uint8_t>(0xB0 + i), 0x01, 0x02};
                bitmap->SetPath(L"");
            }
            // The sound is given a path and no bytes, so the WAV has to be on disk before the
            // document is written.
            test::WriteFile(folder / "s.wav", TinyWav());
            FlaSound* sound = doc.AddSound();
            PascalFromWide(sound->path, Path(folder.Path().wstring() + L"/s.wav").GetFullPath());
            FlaKeyframe* keyframe = doc.Page(0)->timeline->AddLayer()->AddKeyframe();
            keyframe->AddBitmapInstance();
            keyframe->AddBitmapInstance();
        },
        {"Page 1", "Media 1", "Media 2", "Media 3"}},
};

std::unique_ptr<FlaDocument> NewDocument(int generation)
{
    // Any number but 2 gives a FlaDocument5. Export chooses the writer by the same test, and the
    // two must agree.
    if (generation == 2)
        return std::make_unique<FlaDocument8>();
    return std::make_unique<FlaDocument5>();
}

// Writes the fixture's document and closes the file.
bool Export(int generation, const Fixture& fixture, const test::ScratchFolder& folder, const std::string& file)
{
    // Comes before the document is made, so that an export does not go on from counts left by an
    // earlier one; TwoExportsGiveTheSameBytes runs two in one test.
    ResetFlaCounters();
    std::unique_ptr<FlaDocument> doc = NewDocument(generation);
    fixture.fill(*doc, folder);
    const Path path(Utf8ToWide((folder.Path() / file).string()));
    if (generation == 2) {
        FlaWriter8 writer;
        // A file that did not open is never written to. After a refusal the writer goes out of
        // scope without a Close, and its partial file must still disappear, which the shape test
        // checks.
        if (!writer.Open(path, true) || !writer.Write(*doc))
            return false;
        return writer.Close();
    }
    FlaWriter5 writer;
    if (!writer.Open(path, true) || !writer.Write(*doc))
        return false;
    return writer.Close();
}

// Stream name to bytes as olefile lists them and gsf returns them.
std::map<std::string, test::Bytes> ReadBack(const std::filesystem::path& file)
{
    std::map<std::string, test::Bytes> streams;
    const test::RunResult ole = test::Run(
        {"/usr/bin/python3", std::string(QUILLET_SOURCE_DIR) + "/tests/fla/data/ole_dump.py", file.string()});
    // The checks in this function are EXPECT ones, because ASSERT returns without a value and will
    // not compile in a function that returns a map.
    EXPECT_EQ(ole.status, 0) << ole.out;
    std::istringstream lines(ole.out);
    std::string line;
    while (std::getline(lines, line)) {
        // <id> stream <name, perhaps with spaces> <size> <crc>
        std::istringstream fields(line);
        std::vector<std::string> tokens;
        for (std::string token; fields >> token;)
            tokens.push_back(token);
        // A stream line has at least five fields: id, "stream", a name of one word, size and
        // checksum. Other lines of the dump are passed over.
        if (tokens.size() < 5 || tokens[1] != "stream")
            continue;
        std::string name = tokens[2];
        // The last two fields are size and checksum, and what lies between them and the id and
        // kind is the name. "Page 1" makes six fields, so the loop adds field 3 and stops at 4,
        // the size.
        for (std::size_t i = 3; i + 2 < tokens.size(); ++i)
            name += " " + tokens[i];
        const std::string& size = tokens[tokens.size() - 2];
        const test::RunResult cat = test::Run({"gsf", "cat", file.string(), name});
        EXPECT_EQ(cat.status, 0) << name;
        streams[name] = test::Bytes(cat.out.begin(), cat.out.end());
        // The two readers check each other: the size comes from olefile, the bytes from gsf.
        EXPECT_EQ(std::to_string(streams[name].size()), size) << name;
    }
    const test::RunResult list = test::Run({"gsf", "list", file.string()});
    EXPECT_EQ(list.status, 0);
    // Each stream that olefile reported must also appear in gsf's own listing.
    for (const auto& [name, bytes] : streams)
        EXPECT_NE(list.out.find(name), std::string::npos) << name;
    return streams;
}

// ExportTest already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class WholeFileTest : public ExportTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        ExportTest::SetUp();
        // Media entries carry the time of the export.
        SetFixedClock(1700000000);
    }
    // The fixed clock belongs to the process, not to the fixture, and would otherwise stay set for
    // the tests that follow.
    void TearDown() override { SetFixedClock(std::nullopt); }
};

TEST_P(WholeFileTest, ReadBackByIndependentReaders)
{
    const int generation = GetParam();
    for (const Fixture& fixture : kFixtures) {
        SCOPED_TRACE(fixture.name);
        test::ScratchFolder folder;
        // Without a file there is nothing to read back, so a failed export ends the whole test,
        // later fixtures included.
        ASSERT_TRUE(Export(generation, fixture, folder, "a.fla"));
        const auto streams = ReadBack(folder / "a.fla");
        std::vector<std::string> names;
        for (const auto& [name, bytes] : streams)
            names.push_back(name);
        std::vector<std::string> expected = fixture.streams;
        expected.push_back("Contents");
        // The map hands out its names in sorted order, so the expected ones are sorted to match.
        // Comparing whole lists catches a surplus stream as well as a lacking one.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names, expected);

        // A timeline stream opens with 01, the class record of CPicPage in full, as no earlier
        // object can have brought it in, and two bytes that differ by generation.
        const Bytes page_tag = Cat({Hex("01"), NewClass("CPicPage"), generation == 2 ? Hex("02 00") : Hex("01 00")});
        for (const auto& [name, bytes] : streams) {
            // Searching backwards from position 0 can only match at the start, so this is a prefix
            // test. It passes over "Contents" and the media; symbols stay in, since their
            // timelines begin with a CPicPage too.
            if (name.rfind("Page", 0) != 0 && name.rfind("Symbol", 0) != 0)
                continue;
            EXPECT_TRUE(StartsWith(bytes, page_tag)) << name;
            const WalkResult walk = WalkTimelineStream(bytes, generation);
            EXPECT_TRUE(walk.ok) << name << ": " << walk.error;
        }
        // The comparison of names above does not stop the test, so a lacking "Contents" gets this
        // far and at() throws, which counts as a failure.
        const Bytes& contents = streams.at("Contents");
        EXPECT_TRUE(StartsWith(contents, generation == 2 ? Hex("38 01") : Hex("20 01")));
        // With fewer than nine bytes the subtraction wraps round to a huge offset, for which Slice
        // returns nothing, so the comparison fails without reading out of bounds.
        EXPECT_EQ(
            Slice(contents, contents.size() - 9, 9), generation == 2 ? Bytes(9, 0) : Hex("00 01 00 00 00 00 00 68 01"));
    }
}

TEST_P(WholeFileTest, MediaNumberedBitmapsFirst)
{
    const int generation = GetParam();
    test::ScratchFolder folder;
    ASSERT_TRUE(Export(generation, kFixtures[3], folder, "m.fla"));
    const auto streams = ReadBack(folder / "m.fla");
    EXPECT_EQ(streams.at("Media 1"), Hex("B0 01 02"));
    EXPECT_EQ(streams.at("Media 2"), Hex("B1 01 02"));
    // Only the four samples of TinyWav are stored, without the 44 bytes of headers before them.
    EXPECT_EQ(streams.at("Media 3"), Hex("80 81 82 83"));
    // The keyframe's two bitmaps: the class in full, then a reference to it.
    const WalkResult walk = WalkTimelineStream(streams.at("Page 1"), generation);
    ASSERT_TRUE(walk.ok) << walk.error;
    // The tags have one entry for each object, whether its class was written in full or referred
    // to, which is why CPicBitmap stands here twice.
    EXPECT_EQ(walk.tags, (std::vector<std::string>{"CPicPage", "CPicLayer", "CPicFrame", "CPicBitmap", "CPicBitmap"}));
}

TEST_P(WholeFileTest, SymbolsAndInstancesReferToTheirClasses)
{
    const int generation = GetParam();
    test::ScratchFolder folder;
    ASSERT_TRUE(Export(generation, kFixtures[2], folder, "s.fla"));
    const auto streams = ReadBack(folder / "s.fla");
    const WalkResult page = WalkTimelineStream(streams.at("Page 1"), generation);
    ASSERT_TRUE(page.ok) << page.error;
    // The classes are listed once each, in the order they first appear. Instances are stored as
    // CPicSprite and the button instance as CPicButton.
    EXPECT_EQ(
        page.classes, (std::vector<std::string>{"CPicPage", "CPicLayer", "CPicFrame", "CPicSprite", "CPicButton"}));
    // One full class record and two references to it make three tags.
    EXPECT_EQ(std::count(page.tags.begin(), page.tags.end(), "CPicSprite"), 3);
    const WalkResult letter = WalkTimelineStream(streams.at("Symbol 1"), generation);
    ASSERT_TRUE(letter.ok) << letter.error;
    EXPECT_EQ(letter.classes, (std::vector<std::string>{"CPicPage", "CPicLayer", "CPicFrame", "CPicText"}));
}

// Past 255 classes and objects in a stream, a class reference carries its
// high byte: 300 symbols and two bitmaps put "CColorDef" at index 306 of
// "Contents", and 300 empty layers put the page's frames and texts past 300.
// Every reference names the class its object needs.
TEST_P(WholeFileTest, ClassReferencesPastOneByteResolve)
{
    const int generation = GetParam();
    const Fixture many = {"many",
        [](FlaDocument& doc, const test::ScratchFolder&) {
            for (int i = 0; i < 300; ++i)
                doc.AddSymbol();
            for (int i = 0; i < 2; ++i) {
                FlaBitmap* bitmap = doc.AddBitmap();
                bitmap->has_image_bytes = true;
                bitmap->image_bytes = {0x01};
                bitmap->SetPath(L"");
            }
            // The empty layers come first, so they use up the low indexes before the first frame
            // and text bring in their classes.
            FlaTimeline& page = *doc.Page(0)->timeline;
            for (int i = 0; i < 300; ++i)
                page.AddLayer();
            FlaLayer* layer = page.AddLayer();
            layer->AddKeyframe()->AddText()->SetText(L"a");
            FlaKeyframe* second = layer->AddKeyframe();
            second->AddText()->SetText(L"b");
            second->AddText()->SetText(L"c");
        },
        {}};
    test::ScratchFolder folder;
    ASSERT_TRUE(Export(generation, many, folder, "Grüße.fla"));
    const std::string file = (folder / "Grüße.fla").string();
    // Only "Contents" and "Page 1" are read here; ReadBack would start a gsf process for each of
    // the 300 symbol streams too.
    const test::RunResult contents = test::Run({"/usr/bin/python3",
        std::string(QUILLET_SOURCE_DIR) + "/tests/fla/data/fla_contents.py", file, std::to_string(generation)});
    ASSERT_EQ(contents.status, 0) << contents.out;
    // Classes and objects share one numbering. The class of pages and symbols takes 1, the page 2
    // and the symbols 3 to 302, so CMediaBits is 303, its bitmaps 304 and 305, and CColorDef 306.
    EXPECT_NE(contents.out.find("class 303 CMediaBits\n"), std::string::npos) << contents.out;
    EXPECT_NE(contents.out.find("class 306 CColorDef\n"), std::string::npos) << contents.out;
    // 300 symbols, one bitmap after the first, 251 swatches and 7 gradients.
    EXPECT_NE(contents.out.find("references 559\n"), std::string::npos) << contents.out;

    const test::RunResult page = test::Run({"gsf", "cat", file, "Page 1"});
    ASSERT_EQ(page.status, 0);
    const WalkResult walk = WalkTimelineStream(test::Bytes(page.out.begin(), page.out.end()), generation);
    ASSERT_TRUE(walk.ok) << walk.error;
    EXPECT_EQ(walk.classes, (std::vector<std::string>{"CPicPage", "CPicLayer", "CPicFrame", "CPicText"}));
    EXPECT_EQ(std::count(walk.tags.begin(), walk.tags.end(), "CPicFrame"), 2);
    EXPECT_EQ(std::count(walk.tags.begin(), walk.tags.end(), "CPicText"), 3);
}

TEST_P(WholeFileTest, TwoExportsGiveTheSameBytes)
{
    const int generation = GetParam();
    for (const Fixture& fixture : kFixtures) {
        SCOPED_TRACE(fixture.name);
        // Both exports share the folder, so the sound's path is the same in each. With the fixed
        // clock and the reset counters, only the file name differs, and it must not show in the
        // bytes.
        test::ScratchFolder folder;
        ASSERT_TRUE(Export(generation, fixture, folder, "1.fla"));
        ASSERT_TRUE(Export(generation, fixture, folder, "2.fla"));
        const test::Bytes first = test::ReadFile(folder / "1.fla");
        // Two empty results would compare equal and prove nothing.
        EXPECT_FALSE(first.empty());
        EXPECT_EQ(first, test::ReadFile(folder / "2.fla"));
    }
}

TEST_P(WholeFileTest, RefusedDocumentLeavesTheOldFile)
{
    const int generation = GetParam();
    test::ScratchFolder folder;
    test::WriteFile(folder / "old.fla", Hex("01 02 03"));
    // Over an old file and at a fresh name: the refusal leaves the old file
    // as it was, makes no new one and leaves no partial file beside them.
    for (const char* name : {"old.fla", "new.fla"}) {
        SCOPED_TRACE(name);
        ResetFlaCounters();
        std::unique_ptr<FlaDocument> doc = NewDocument(generation);
        // A keyframe of 65536 frames, which its span cannot count.
        doc->Page(0)->timeline->AddLayer()->AddKeyframe()->SetDuration(0xFFFF);
        const Path path((folder.Path() / name).wstring());
        // Export is not used here because its writer is gone when it returns. This pointer keeps
        // either kind of writer alive past its branch, so the folder can be looked at between the
        // refused Write and the Close.
        std::unique_ptr<FlaFile> writer;
        bool written;
        if (generation == 2) {
            auto w = std::make_unique<FlaWriter8>();
            ASSERT_TRUE(w->Open(path, true));
            written = w->Write(*doc);
            writer = std::move(w);
        } else {
            auto w = std::make_unique<FlaWriter5>();
            ASSERT_TRUE(w->Open(path, true));
            written = w->Write(*doc);
            writer = std::move(w);
        }
        EXPECT_FALSE(written);
        EXPECT_FALSE(FlaWriterError().empty());
        EXPECT_EQ(test::LeftoverTemporaries(folder.Path()), 0); // gone before the close
        // Closing after a refusal must report failure as well, and must not put a file in place.
        EXPECT_FALSE(writer->Close());
    }
    EXPECT_EQ(test::ReadFile(folder / "old.fla"), Hex("01 02 03"));
    EXPECT_FALSE(std::filesystem::exists(folder / "new.fla"));
    EXPECT_EQ(test::LeftoverTemporaries(folder.Path()), 0);
}

TEST_P(WholeFileTest, AShapeCoordinateOutside16BitsRefusesTheExport)
{
    const int generation = GetParam();
    test::ScratchFolder folder;
    // A disc of radius 32767 twips still fits; one of 32768 does not.
    for (const std::int32_t radius : {32767, 32768}) {
        SCOPED_TRACE(radius);
        // 32767 is the largest signed 16-bit value, so the two radii lie on either side of the
        // limit.
        const Fixture disc = {"disc",
            [radius](FlaDocument& doc, const test::ScratchFolder&) {
                FlaKeyframe* keyframe = doc.Page(0)->timeline->AddLayer()->AddKeyframe();
                keyframe->shape->AddCircle(0, 0, radius, new FlaFillStyle(FlaFillStyle::kSolid));
            },
            {"Page 1"}};
        const std::string name = "disc" + std::to_string(radius) + ".fla";
        const bool written = Export(generation, disc, folder, name);
        EXPECT_EQ(written, radius == 32767);
        // The file must exist exactly when the export succeeded; a refused one leaves nothing
        // under its name.
        EXPECT_EQ(std::filesystem::exists(folder / name), written);
        if (!written)
            EXPECT_NE(FlaWriterError().find("16 bits"), std::string::npos) << FlaWriterError();
    }
    EXPECT_EQ(test::LeftoverTemporaries(folder.Path()), 0);
}

// The suffix replaces the bare index in the test names, giving for example
// Generations/WholeFileTest.TwoExportsGiveTheSameBytes/Generation2.
INSTANTIATE_TEST_SUITE_P(Generations, WholeFileTest, ::testing::Values(1, 2),
    [](const ::testing::TestParamInfo<int>& info) { return "Generation" + std::to_string(info.param); });

} // namespace
