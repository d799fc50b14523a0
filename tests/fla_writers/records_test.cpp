// Record primitives, the swatch table and the publish profile, checked
// against bytes written out by hand.
#include "fla_writers/fla_default_swatches.h"
#include "fla_writers/fla_entry_records.h"
#include "fla_writers/fla_publish_profile.h"
#include "fla_writers/fla_script_text.h"
#include "fla_writers/fla_unicode.h"
#include "fla_writers/fla_writer_status.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using test::Bytes;
using test::Hex;

Bytes Take(FlaArchive& archive) { return archive.TakeBuffer(true); }

// Widens each character with a zero high byte, so it suits ASCII text only.
Bytes Utf16(const std::string& ascii)
{
    Bytes out;
    for (char c : ascii) {
        out.push_back(static_cast<std::uint8_t>(c));
        out.push_back(0);
    }
    return out;
}

class RecordsTest : public ::testing::Test {
protected:
    // The failure status belongs to no archive and stays set until reset. Without this, a test
    // that provokes a failure could spoil the EXPECT_FALSE checks of a later one in the same
    // process.
    void SetUp() override { ResetFlaWriterStatus(); }
};

TEST_F(RecordsTest, Utf16Strings)
{
    struct Case {
        const char* what;
        std::wstring text;
        std::size_t limit;
        bool word_count;
        const char* hex;
    };
    // The word form puts FF in front even of a short string, so "ab" gives FF 02 00 rather than
    // 02. In the last case the text has three units and the limit is two; keeping two would leave
    // half a pair, so only the "a" is written and the count is 1. The wide characters above FFFF
    // need a 32-bit wchar_t.
    const Case cases[] = {
        {"byte count", L"ab", 255, false, "02 61 00 62 00"},
        {"word count", L"ab", 255, true, "FF 02 00 61 00 62 00"},
        {"empty", L"", 255, false, "00"},
        {"cut to the limit", L"abc", 2, false, "02 61 00 62 00"},
        {"upper half of a wide character", std::wstring(1, wchar_t(0xE9)), 255, false, "01 E9 00"},
        // U+1F600 is D83D DE00 in UTF-16; the count counts both units.
        {"surrogate pair", std::wstring(1, wchar_t(0x1F600)), 255, false, "02 3D D8 00 DE"},
        {"pair never split by the limit", L"a" + std::wstring(1, wchar_t(0x1F600)), 2, true, "FF 01 00 61 00"},
    };
    for (const Case& c : cases) {
        FlaArchive archive;
        const std::uint32_t n = c.word_count ? WriteUtf16WithWordCount(archive, c.text, c.limit)
                                             : WriteUtf16WithByteCount(archive, c.text, c.limit);
        const Bytes bytes = Take(archive);
        EXPECT_EQ(bytes, Hex(c.hex)) << c.what;
        // The writers return the bytes written, count included, not the number of characters.
        EXPECT_EQ(n, bytes.size()) << c.what;
    }
    FlaArchive archive;
    WriteUnicodeString(archive, L"Scene 1");
    WriteEmptyUnicodeString(archive);
    EXPECT_EQ(Take(archive), test::Cat({Hex("FF FE FF 07"), Utf16("Scene 1"), Hex("FF FE FF 00")}));
}

TEST_F(RecordsTest, ScriptLengthPrefix)
{
    // Line bytes + CR LF per line add up to L.
    struct Case {
        std::vector<std::wstring> lines;
        Bytes prefix;
    };
    // The length fits one byte up to 254, since FF announces a word. 252 characters and CR LF make
    // 254, or FE; 253 make 255, which already needs FF FF 00. The last case adds 102 and 198 to
    // 300, or 012C, stored low byte first.
    const Case cases[] = {
        {{}, Hex("00")},
        {{L"stop();"}, Hex("09")},
        {{std::wstring(252, L'x')}, Hex("FE")},
        {{std::wstring(253, L'x')}, Hex("FF FF 00")},
        {{std::wstring(100, L'x'), std::wstring(196, L'y')}, Hex("FF 2C 01")},
    };
    for (const Case& c : cases) {
        FlaArchive archive;
        const std::uint32_t n = WriteScriptLines(archive, c.lines);
        const Bytes bytes = Take(archive);
        // Stops the test before the iterator arithmetic below could run past a buffer that came
        // out too short.
        ASSERT_GE(bytes.size(), c.prefix.size());
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + c.prefix.size()), c.prefix);
        EXPECT_EQ(n, bytes.size());
    }
    FlaArchive archive;
    WriteScriptLines(archive, {L"stop();", L"on (press) {"});
    // 7 + 2 and 12 + 2 bytes add up to 23, or hex 17. The last line gets its CR LF too.
    EXPECT_EQ(Take(archive), test::Cat({Hex("17"), test::Ascii("stop();\r\non (press) {\r\n")}));
    EXPECT_FALSE(FlaWriterFailed());
}

TEST_F(RecordsTest, ScriptUtf16Forms)
{
    struct Case {
        std::wstring text;
        Bytes head;
        std::size_t size;
    };
    // The count is in UTF-16 units while the size is in bytes: 254 units take 1 + 508 bytes, and
    // 255 units take 3 + 510 because the count itself grows to FF and a word.
    const Case cases[] = {
        {L"", Hex("00"), 1},
        {std::wstring(254, L'a'), Hex("FE 61 00"), 1 + 2 * 254},
        {std::wstring(255, L'a'), Hex("FF FF 00 61 00"), 3 + 2 * 255},
        // 127 pairs and one more character are 255 units: the long form.
        {std::wstring(127, wchar_t(0x1F600)) + L"a", Hex("FF FF 00 3D D8"), 3 + 2 * 255},
    };
    for (const Case& c : cases) {
        FlaArchive archive;
        EXPECT_EQ(WriteScriptUtf16(archive, c.text), c.size);
        const Bytes bytes = Take(archive);
        ASSERT_EQ(bytes.size(), c.size);
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + c.head.size()), c.head);
    }
    EXPECT_FALSE(FlaWriterFailed());
}

TEST_F(RecordsTest, ScriptsTooLongRefuseTheExport)
{
    {
        FlaArchive archive;
        WriteScriptLines(archive, {std::wstring(65534, L'x')}); // 65536 bytes with CR LF
        EXPECT_TRUE(FlaWriterFailed());
        EXPECT_FALSE(FlaWriterError().empty());
    }
    // The refusal above leaves the status set, so the passing case below would fail without this
    // reset.
    ResetFlaWriterStatus();
    {
        FlaArchive archive;
        WriteScriptLines(archive, {std::wstring(65533, L'x')}); // exactly 65535
        EXPECT_FALSE(FlaWriterFailed());
    }
    {
        FlaArchive archive;
        // No CR LF is added in this form, so the whole 65535 of the word count is open to the
        // text. Both calls share the archive; the first must pass before the second sets the
        // status.
        WriteScriptUtf16(archive, std::wstring(65535, L'x'));
        EXPECT_FALSE(FlaWriterFailed());
        WriteScriptUtf16(archive, std::wstring(65536, L'x'));
        EXPECT_TRUE(FlaWriterFailed());
    }
}

// A class reference is the little-endian word 0x8000 + index: the index
// byte and 80 below 256, and the high byte grows from there on.
TEST_F(RecordsTest, ClassReferencesCarryTheirHighByte)
{
    // For 300 the word is 8000 + 012C = 812C, written 2C 81. 7FFE is the largest index that still
    // gives a word different from FFFF.
    const std::pair<std::uint32_t, const char*> cases[]
        = {{1, "01 80"}, {255, "FF 80"}, {256, "00 81"}, {300, "2C 81"}, {0x7FFE, "FE FF"}};
    for (const auto& [index, hex] : cases) {
        FlaArchive archive;
        WriteFlaClassReference(archive, index);
        EXPECT_EQ(Take(archive), Hex(hex)) << index;
    }
    EXPECT_FALSE(FlaWriterFailed());
    // 0x7FFF would make the word FF FF, the mark of a new class.
    FlaArchive archive;
    WriteFlaClassReference(archive, 0x7FFF);
    EXPECT_TRUE(FlaWriterFailed());
    EXPECT_NE(FlaWriterError().find("class reference"), std::string::npos) << FlaWriterError();
    // A refused reference still takes up its two bytes, written as the highest valid one, so the
    // failure shows in the status and not in the length of the output.
    EXPECT_EQ(Take(archive), Hex("FE FF"));
}

TEST_F(RecordsTest, SwatchReferencesPastOneByte)
{
    FlaArchive archive;
    WriteDefaultSwatches5(archive, 300, 1);
    const Bytes bytes = Take(archive);
    // Swatch 1's last nine bytes, then swatch 2 behind its reference.
    EXPECT_EQ(Bytes(bytes.begin() + 9, bytes.begin() + 16), Hex("2C 81 03 00 00 00 FF"));
    // Past the rest of swatch 1 come 251 swatches of 15 bytes, a two-byte reference and 13 of
    // content each, which puts the gradients at 3774.
    const std::size_t gradients = 9 + 251 * 15;
    EXPECT_EQ(Bytes(bytes.begin() + gradients, bytes.begin() + gradients + 5), Hex("00 07 00 2C 81"));
    EXPECT_FALSE(FlaWriterFailed());
}

TEST_F(RecordsTest, SolidSwatchTellingRows)
{
    struct Row {
        int number;
        std::uint32_t rgb;
        std::uint16_t h, s, l;
    };
    // Hue, saturation and luminance are fractions scaled by 240, with saturation capped at 239.
    // For 003300 the hue is a third of the circle, 80; the full saturation becomes 239; the
    // luminance is half of 0.2, which gives 24.
    const Row rows[] = {
        {1, 0x000000, 0, 0, 0},
        {4, 0x003300, 80, 239, 24},
        {22, 0x333333, 0, 0, 48},
        {27, 0x009933, 93, 239, 72},
        {32, 0x336633, 80, 80, 72},
        {64, 0x999999, 0, 0, 144},
        {106, 0xFFFFFF, 0, 0, 240},
        {127, 0xFF0000, 0, 239, 120},
        {150, 0x990033, 227, 239, 72},
        {173, 0x996666, 0, 48, 120},
        {251, 0xFFFFFF, 0, 0, 240},
        {252, 0x000000, 0, 0, 0},
    };
    for (const Row& r : rows) {
        const FlaSwatchColour c = FlaSolidSwatch(r.number);
        EXPECT_EQ((c.red << 16) | (c.green << 8) | c.blue, r.rgb) << r.number;
        EXPECT_EQ(c.hue, r.h) << r.number;
        EXPECT_EQ(c.saturation, r.s) << r.number;
        EXPECT_EQ(c.luminance, r.l) << r.number;
    }
}

// An independent reader of colours (Python's colorsys) agrees with every
// hue, saturation and luminance of the table.
TEST_F(RecordsTest, SolidSwatchesAgreeWithColorsys)
{
    // Prints a line only for a colour that disagrees, so empty output means agreement. The modulo
    // turns a hue that rounds to 240 into 0. Note that rgb_to_hls returns luminance before
    // saturation.
    std::string script = "import colorsys,sys\n"
                         "for line in sys.argv[1:]:\n"
                         "    r,g,b,h,s,l=map(int,line.split(','))\n"
                         "    hh,ll,ss=colorsys.rgb_to_hls(r/255,g/255,b/255)\n"
                         "    want=(round(hh*240)%240,min(round(ss*240),239),round(ll*240))\n"
                         "    if want!=(h,s,l): print(line,want)\n";
    std::vector<std::string> argv = {"/usr/bin/python3", "-c", script};
    for (int n = 1; n <= kFlaSolidSwatchCount; ++n) {
        const FlaSwatchColour c = FlaSolidSwatch(n);
        argv.push_back(std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue) + ","
            + std::to_string(c.hue) + "," + std::to_string(c.saturation) + "," + std::to_string(c.luminance));
    }
    const test::RunResult result = test::Run(argv);
    // Needed beside the empty output: a script that died early could also have printed nothing to
    // the output.
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
}

TEST_F(RecordsTest, SwatchBlockOfTheFirstGeneration)
{
    FlaArchive archive;
    WriteSwatchBlockStart(archive);
    WriteSwatchClassName(archive);
    // The index passed is what the references carry: 3 becomes 03 80. The two calls before this
    // one must come first, as they write the opening up to the first four bytes of swatch 1, which
    // this call completes.
    const std::uint32_t n = WriteDefaultSwatches5(archive, 3, 1);
    const Bytes bytes = Take(archive);
    const Bytes opening = test::Cat(
        {Hex("FC 00 FF FF 00 00 09 00"), test::Ascii("CColorDef"), Hex("03 00 00 00 FF 00 00 00 00 00 00 00 00"),
            // swatch 2: black, behind the class reference
            Hex("03 80 03 00 00 00 FF")});
    ASSERT_GT(bytes.size(), opening.size());
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + opening.size()), opening);
    // 9 bytes finish swatch 1, 251 swatches of 15 bytes, 00 07 00, gradients of
    // 40 bytes and 5 per entry with their references (entries 2, 2, 2, 2, 2, 6
    // and 7), 87 closing bytes.
    EXPECT_EQ(n, 9u + 251 * 15 + 3 + (7 * 40 + 5 * (2 + 2 + 2 + 2 + 2 + 6 + 7)) + 87);
    EXPECT_EQ(bytes.size(), 8u + 9 + 4 + n);
    // Swatch 27 sits behind 26 earlier swatches.
    const std::size_t s27 = 8 + 9 + 4 + 9 + 25 * 15 + 2;
    EXPECT_EQ(Bytes(bytes.begin() + s27, bytes.begin() + s27 + 13), Hex("03 00 99 33 FF 00 00 5D 00 EF 00 48 00"));
    // Counting swatches and gradients in the stream.
    const std::size_t gradients = 8 + 9 + 4 + 9 + 251 * 15;
    EXPECT_EQ(Bytes(bytes.begin() + gradients, bytes.begin() + gradients + 9), Hex("00 07 00 03 80 03 00 00 00"));
    const Bytes closing(bytes.end() - 87, bytes.end());
    EXPECT_EQ(Bytes(closing.begin(), closing.begin() + 6), Hex("00 03 00 00 00 01"));
    EXPECT_EQ(Bytes(closing.end() - 7, closing.end()), Hex("00 00 00 00 00 68 01"));
}

TEST_F(RecordsTest, SwatchBlocksDifferOnlyInIndexFlagAndClosing)
{
    FlaArchive a, b, flagless;
    WriteDefaultSwatches5(a, 3, 1);
    WriteDefaultSwatches5(b, 7, 1);
    WriteDefaultSwatches5(flagless, 3, 0);
    // All three blocks are taken without the opening, so offsets here start at the last nine bytes
    // of swatch 1.
    const Bytes x = Take(a), y = Take(b), z = Take(flagless);
    ASSERT_EQ(x.size(), y.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < x.size(); ++i)
        differing += x[i] != y[i];
    EXPECT_EQ(differing, 251u + 7); // one index byte per class reference
    ASSERT_EQ(x.size(), z.size());
    // The sixth closing byte carries the last argument: 1 in the ordinary block, 0 here.
    EXPECT_EQ(z[x.size() - 87 + 5], 0);

    FlaArchive second;
    const std::uint32_t n = WriteDefaultSwatches8(second, 3, 1);
    const Bytes w = Take(second);
    // Everything before the closing is the same in both generations, and so are the first 57
    // closing bytes; only after them do the two part ways.
    const std::size_t tables = x.size() - 87;
    EXPECT_EQ(Bytes(w.begin(), w.begin() + tables + 57), Bytes(x.begin(), x.begin() + tables + 57));
    const Bytes audio
        = test::Cat({Hex("FF FE FF 22"), Utf16("PublishQTProperties::QTSndSettings"), Hex("FF FF 01 00 10 00"),
            test::Ascii("CQTAudioSettings"), Hex("00 00 00 00 01 00 00 FF 00 FF 01 00 01 00 00 00")});
    EXPECT_EQ(Bytes(w.begin() + tables + 57, w.begin() + tables + 57 + audio.size()), audio);
    // 72 is the string with its four-byte head, 4 + 2 * 34, and 22 the class header with its 16
    // letters. The remaining 121 bytes are compared only at their start and in their last nine.
    EXPECT_EQ(n, tables + 57 + 72 + 22 + 121);
    EXPECT_EQ(Bytes(w.end() - 9, w.end()), Bytes(9, 0));
}

TEST_F(RecordsTest, PublishProfile)
{
    FlaArchive archive;
    const std::uint32_t n = WritePublishProfilePairs(archive);
    const Bytes bytes = Take(archive);
    EXPECT_EQ(n, bytes.size());
    // The count after FF FE FF is in characters: 20 + 2 + 11 makes 33, or hex 21.
    const Bytes first = test::Cat({Hex("FF FE FF 21"), Utf16("PublishGifProperties::PaletteName"), Hex("FF FE FF 00")});
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + first.size()), first);
    const Bytes last
        = test::Cat({Hex("FF FE FF 25"), Utf16("PublishFormatProperties::defaultNames"), Hex("FF FE FF 01 31 00")});
    EXPECT_EQ(Bytes(bytes.end() - last.size(), bytes.end()), last);

    // Walk the pairs as a reader would and look at what they say.
    std::vector<std::pair<std::string, std::string>> pairs;
    std::size_t at = 0;
    // Reads one string at the shared position and leaves it on the next, so two calls take a key
    // and then its value. Only the low byte of each unit is kept, which is enough for ASCII text.
    auto read = [&](std::string& out) {
        EXPECT_EQ(Bytes(bytes.begin() + at, bytes.begin() + at + 3), Hex("FF FE FF"));
        const std::size_t units = bytes.at(at + 3);
        at += 4;
        for (std::size_t i = 0; i < units; ++i, at += 2)
            out.push_back(static_cast<char>(bytes.at(at)));
    };
    while (at < bytes.size()) {
        std::pair<std::string, std::string> pair;
        read(pair.first);
        read(pair.second);
        pairs.push_back(pair);
    }
    ASSERT_EQ(pairs.size(), kFlaPublishProfilePairs);
    std::map<std::string, std::string> values(pairs.begin(), pairs.end());
    // Must come before the lookups below, because operator[] adds an empty entry for a missing
    // key. Such a key then fails the comparison, as no expected value is empty.
    EXPECT_EQ(values.size(), pairs.size()); // no key twice
    const std::pair<const char*, const char*> telling[] = {
        {"PublishProfileProperties::name", "Default"},
        {"PublishProfileProperties::version", "1"},
        {"Vector::Version", "7"},
        {"Vector::ActionScriptVersion", "2"},
        {"Vector::Compress Movie", "1"},
        {"Vector::Protect", "0"},
        {"Vector::Quality", "80"},
        {"Vector::Stream Compress", "7"},
        {"Vector::Event Compress", "7"},
        {"PublishJpegProperties::DPI", "4718592"},
        {"PublishFormatProperties::htmlFileName", "Untitled-1"},
        {"PublishFormatProperties::rnwkFileName", "Untitled-1.smil"},
        {"PublishHtmlProperties::VersionInfo", "7,0,0,0;6,0,0,0;5,0,0,0;4,0,0,0;3,0,0,0;2,0,0,0;1,0,0,0;"},
    };
    for (const auto& [key, value] : telling)
        EXPECT_EQ(values[key], value) << key;
    std::map<std::string, int> groups;
    // A key without "::" would be counted under its full name and so break the comparison.
    for (const auto& pair : pairs)
        ++groups[pair.first.substr(0, pair.first.find("::"))];
    const std::map<std::string, int> expected = {
        {"PublishFormatProperties", 31},
        {"PublishHtmlProperties", 23},
        {"PublishRNWKProperties", 21},
        {"Vector", 21},
        {"PublishGifProperties", 17},
        {"PublishPNGProperties", 15},
        {"PublishQTProperties", 11},
        {"PublishJpegProperties", 7},
        {"PublishProfileProperties", 2},
    };
    // Comparing whole maps also catches a group that should not be there. The counts add up to 148
    // pairs.
    EXPECT_EQ(groups, expected);
}

} // namespace
