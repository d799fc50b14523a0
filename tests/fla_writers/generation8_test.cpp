// Records of the second generation against bytes written out by hand.
#include "fla_writers/fla_document8.h"
#include "fla_writers/fla_shared_records.h"
#include "fla_writers/fla_timeline8.h"

#include "writer_test_support.h"

namespace {

using namespace wtest;

class Generation8Test : public ExportTest { };

// The matrix is 24 bytes and the transform 16; the offset sums in the tests below count on these
// lengths.
const Bytes kIdentityMatrix = Hex("00 00 01 00 00 00 00 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 00 00");
const Bytes kIdentityTransform = Hex("00 01 00 00 00 01 00 00 00 01 00 00 00 01 00 00");
// A text of this generation is FF FE FF, a count of UTF-16 units and the units themselves. The
// empty text is the marker with a count of 0, four bytes in all.
const Bytes kEmptyUnicode = Hex("FF FE FF 00");

TEST_F(Generation8Test, NewDocument)
{
    FlaDocument8 doc;
    EXPECT_EQ(doc.pages.size(), 1u);
    // The second generation reports format version 7, although its classes carry an 8 in their
    // names.
    EXPECT_EQ(doc.format_version, 7);
    EXPECT_EQ(doc.pages[0]->page_name, L"Page 1");
}

TEST_F(Generation8Test, EmptyTimeline)
{
    // The timeline stands alone here, without a document, so the 19 bytes are what it writes with
    // no layers at all.
    FlaTimeline8 timeline;
    EXPECT_EQ(Written([&](FlaArchive& a) { return timeline.Serialise(a); }),
        Hex("00 00 00 00 00 80 00 00 00 80 05 01 00 01 00 00 00 00 00"));
}

TEST_F(Generation8Test, IdentityInstance)
{
    FlaInstance8 instance;
    const Bytes expected = Cat({Hex("00 00 00 00 00 00 00 00 0E"), kIdentityMatrix, Hex("00 00 02 00 01"),
        kIdentityTransform, Hex("00 00 00 00 FF FF FF FF"), kEmptyUnicode, Hex("01 00"),
        Hex("00 00 00 00 00 08 04 00 00 00 01 00 00 00 DB 0B 00 00 00 00 00 00"), kEmptyUnicode, kEmptyUnicode,
        Hex("02 00 00 00 00 01 00 00 00 00 00 00 00 01 00 00 00 01 01 00 00 00"), kEmptyUnicode});
    // Compared in full and before any setter runs, so the offsets used below rest on a layout
    // already checked.
    EXPECT_EQ(Written([&](FlaArchive& a) { return instance.Serialise(a); }), expected);

    instance.SetAlpha(0.5);
    instance.SetName(L"l1");
    instance.AppendScript(L"stop();");
    const Bytes changed = Written([&](FlaArchive& a) { return instance.Serialise(a); });
    // The transform covers bytes 38 to 53 (9 + 24 + 5 = 38, plus 16). The two bytes right behind
    // it are 00 00 in the plain instance and become 04 00 once the alpha is changed.
    EXPECT_EQ(Slice(changed, 54, 2), Hex("04 00"));
    // The sum is 90: the 9 opening bytes, the matrix, 5 bytes, the transform, 8 bytes, an empty
    // text, 2 bytes and a fixed block of 22. None of these changes length with script or name, so
    // the script text starts here and the name follows it directly.
    const std::size_t script = 9 + 24 + 5 + 16 + 8 + 4 + 2 + 22;
    EXPECT_EQ(Slice(changed, script, 3 + 1 + 14 + 4 + 4),
        Cat({Hex("FF FE FF 07"), Utf16("stop();"), Hex("FF FE FF 02"), Utf16("l1")}));
}

TEST_F(Generation8Test, TextRunAndTexts)
{
    FlaText8 text;
    text.SetText(L"Hi");
    // The run opens with its length as a 16-bit count, 02 00 for "Hi", and ends with the
    // characters. The font name in between has its own count, 05.
    const Bytes run = Cat({Hex("02 00 0A F0 00 05"), Utf16("Arial"), Hex("00 00 FF FF 00 00 00 00 00 00 00 00"),
        Bytes(16, 0), Hex("48 00 69 00")});
    EXPECT_EQ(Written([&](FlaArchive& a) { return text.SerialiseRun(a); }), run);

    const Bytes plain = Written([&](FlaArchive& a) { return text.Serialise(a); });
    const Bytes head = Cat({Hex("00 00 00 80 00 00 00 80 0C"), kIdentityMatrix,
        Hex("00 00 00 00 58 02 00 00 00 00 00 00 58 02 00 00 01 00 00 21 00 00 00 00"), kEmptyUnicode, kEmptyUnicode,
        run, Hex("00 00"), kEmptyUnicode, Bytes(8, 0), kEmptyUnicode, kEmptyUnicode});
    // Despite its name, head is the complete record. It contains the same bytes that SerialiseRun
    // produced alone, followed by a 00 00.
    EXPECT_EQ(plain, head);

    // A letter field of the font registry.
    FlaText8 letter;
    letter.SetTextKind(3);
    letter.SetTextOptions(0x80);
    letter.SetVariableName(L"dummyletter");
    const Bytes field = Written([&](FlaArchive& a) { return letter.Serialise(a); });
    // Offset 51 lies behind the opening bytes, the matrix, 16 bytes and two more. Options and kind
    // share this byte: 0x80 and 3 give 83, where the plain text has 00.
    EXPECT_EQ(Slice(field, 9 + 24 + 16 + 2, 2), Hex("83 21"));
    // The variable name is the first text after the fixed part. Its count 0B is 11 units, hence 22
    // bytes behind the four-byte prefix.
    EXPECT_EQ(Slice(field, 9 + 24 + 16 + 8, 4 + 22), Cat({Hex("FF FE FF 0B"), Utf16("dummyletter")}));
}

TEST_F(Generation8Test, TextsTooLongRefuseTheExport)
{
    FlaText8 text;
    // 65535 is the largest length the run's 16-bit count can hold, so this text must still pass.
    text.SetText(std::wstring(65535, L'a'));
    Written([&](FlaArchive& a) { return text.SerialiseRun(a); });
    EXPECT_FALSE(FlaWriterFailed());
    // Each of these characters takes two UTF-16 units.
    text.SetText(std::wstring(40000, wchar_t(0x1F600)));
    Written([&](FlaArchive& a) { return text.SerialiseRun(a); });
    // 40000 characters become 80000 units, beyond 65535. The character count alone would fit, so
    // this pins the limit to the length after conversion.
    EXPECT_TRUE(FlaWriterFailed());
}

TEST_F(Generation8Test, PageEntry)
{
    FlaDocument8 doc;
    const Bytes entry = Written([&](FlaArchive& a) { return doc.pages[0]->Serialise(a); });
    const Bytes head = Cat({Hex("16 06"), Utf16("Page 1"), Hex("FF FE FF 07"), Utf16("Scene 1"), Hex("00 00 00 00 00"),
        kEmptyUnicode, Hex("01 00 00 00 06"), Hex("00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 01"),
        Hex("00 00 00 1E C6 32 44 AF")});
    EXPECT_TRUE(StartsWith(entry, head));
    // The terms follow the head: 16 06 and the 12 bytes of "Page 1", marker and count with the 14
    // bytes of "Scene 1", then 5, 4 and 5 bytes. The last 262 bytes form a tail of fixed length,
    // which the next two checks address from the end.
    EXPECT_EQ(entry.size(), 2 + 12 + 4 + 14 + 5 + 4 + 5 + 262u);
    EXPECT_EQ(Slice(entry, entry.size() - 6, 6), Hex("00 00 FF FE FF 00"));
    EXPECT_EQ(Slice(entry, entry.size() - 262 + 82, 4), Hex("26 C6 32 44"));
}

TEST_F(Generation8Test, SymbolAndBitmapEntries)
{
    FlaDocument8 doc;
    FlaSymbol* first = doc.AddSymbol();
    FlaSymbol* second = doc.AddSymbol();
    // Renaming changes only the second text of the entry. The first keeps "Symbol 2", and the
    // entry's number stays 2.
    second->SetName(L"Letters");
    const Bytes a = Written([&](FlaArchive& ar) { return first->Serialise(ar); });
    EXPECT_TRUE(StartsWith(a,
        Cat({Hex("16 08"), Utf16("Symbol 1"), Hex("FF FE FF 08"), Utf16("Symbol 1"),
            Hex("01 00 00 00 02 FF FE FF 00 01 00 00 00 06")})));
    // 17 is a count byte and 16 bytes of "Symbol 1"; 20 is the same text behind a marker and
    // count. The name "Symbol 1" occurs a third time, 69 bytes after the head, which the next
    // check confirms.
    EXPECT_EQ(a.size(), 1 + 17 + 20 + 5 + 69 + 17 + 201u);
    EXPECT_EQ(Slice(a, 1 + 17 + 20 + 5 + 69, 17), Cat({Hex("08"), Utf16("Symbol 1")}));
    const Bytes b = Written([&](FlaArchive& ar) { return second->Serialise(ar); });
    EXPECT_TRUE(StartsWith(
        b, Cat({Hex("16 08"), Utf16("Symbol 2"), Hex("FF FE FF 07"), Utf16("Letters"), Hex("02 00 00 00 02")})));

    FlaBitmap* bitmap = doc.AddBitmap();
    // The bitmap has its bytes in memory and an empty path, so no file is involved in this entry.
    bitmap->has_image_bytes = true;
    bitmap->image_bytes = {1, 2, 3};
    bitmap->SetPath(L"");
    const Bytes entry = Written([&](FlaArchive& ar) { return bitmap->WriteRecord(ar); });
    EXPECT_TRUE(StartsWith(
        entry, Cat({Hex("06 07"), Utf16("Media 1"), Hex("FF FE FF 05"), Utf16("1.bmp"), Hex("01 00 FF FE FF 00")})));
    // 36 bytes come before the first stamp: 1, then 1 + 14 for "Media 1", 4 + 10 for "1.bmp", 2,
    // and 4 for the empty path.
    const std::size_t times = 1 + 15 + 14 + 2 + 4;
    EXPECT_EQ(Slice(entry, times + 4, 20), Hex("06 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 01 00 00 00"));
    // The expected 135 bytes leave no room for the three image bytes, and the entry's last four
    // bytes are zero.
    EXPECT_EQ(entry.size(), times + 4 + 20 + 4 + 64 + 3 + 4);
    EXPECT_EQ(Slice(entry, entry.size() - 12, 12), Hex("01 00 00 00 03 02 32 01 00 00 00 00"));
}

TEST_F(Generation8Test, MissingBitmapFileReportsNoData)
{
    FlaDocument8 doc;
    FlaBitmap* bitmap = doc.AddBitmap();
    bitmap->SetPath(L"/nonexistent/picture.jpg");
    // A size is set beforehand to show that the field is not copied: with the file absent, the
    // entry must end in 0 and not in 1234.
    bitmap->data_size = 1234;
    const Bytes entry = Written([&](FlaArchive& ar) { return bitmap->WriteRecord(ar); });
    EXPECT_EQ(Slice(entry, entry.size() - 4, 4), Hex("00 00 00 00"));
}

// Index by index: layer class 3, the three layers 4 to 6, then the frame class 7. The third
// layer's second keyframe must therefore start with 07 80. Each leading empty layer raises the
// frame class by one.
TEST_F(Generation8Test, LayerTagsAndLeadingEmptyLayers)
{
    FlaTimeline8 timeline;
    timeline.AddLayer();
    timeline.AddLayer();
    FlaLayer* third = timeline.AddLayer();
    third->AddKeyframe();
    third->AddKeyframe();
    // An empty layer after the one with keyframes does not count as leading, so the frame class
    // index stays at 7.
    timeline.AddLayer();
    const Bytes bytes = Written([&](FlaArchive& a) { return timeline.Serialise(a); });
    EXPECT_TRUE(StartsWith(bytes,
        Cat({NewClass("CPicLayer"), Hex("02 00 00 00 00 00 00 80 00 00 00 80 0B"), Hex("FF FE FF 07"),
            Utf16("Layer 1")})));
    // The second layer refers back to the class; the keyframes of the third
    // see two leading empty layers.
    EXPECT_NE(Find(bytes, Cat({Hex("03 80 02 00 00 00 00 00 00 80 00 00 00 80 0B FF FE FF 07"), Utf16("Layer 2")})),
        std::string::npos);
    const std::size_t first_frame = Find(bytes, NewClass("CPicFrame"));
    ASSERT_NE(first_frame, std::string::npos);
    // The search starts at the first frame so that a matching run of bytes in an earlier layer
    // cannot satisfy it.
    EXPECT_NE(Find(bytes, Hex("07 80 01 00 00 00 00 00 00 80 00 00 00 80 02"), first_frame), std::string::npos);
    // The empty timeline has 01 where 05 stands behind the first 05: the value is one more than
    // the four layers added.
    EXPECT_EQ(Slice(bytes, bytes.size() - 19, 19), Hex("00 00 00 00 00 80 00 00 00 80 05 05 00 01 00 00 00 00 00"));
}

TEST_F(Generation8Test, LayerNameCutAt64)
{
    FlaTimeline8 timeline;
    timeline.AddLayer()->SetName(std::wstring(70, L'n'));
    const Bytes bytes = Written([&](FlaArchive& a) { return timeline.Serialise(a); });
    // The count 40 is hexadecimal for 64. The bytes that follow the name are included to prove
    // that the remaining six characters are gone and not merely uncounted.
    const Bytes name = Cat({Hex("0B FF FE FF 40"), Utf16(std::string(64, 'n')), Hex("01 00 00 FF FF FF FF")});
    EXPECT_NE(Find(bytes, name), std::string::npos);
}

TEST_F(Generation8Test, Keyframes)
{
    FlaTimeline8 timeline;
    FlaLayer* layer = timeline.AddLayer();
    // Together with the other keyframes this fixes the index of the sprite class: layer class 3,
    // layer 4, frame class 5, empty keyframe 6, second keyframe 7, sprite class 8.
    layer->AddKeyframe(); // leading empty keyframe
    FlaKeyframe* second = layer->AddKeyframe();
    second->AddInstance();
    second->AddText();
    FlaKeyframe* third = layer->AddKeyframe();
    third->AddInstance();
    // The span is written as duration plus one, so 11 appears as 0C in the last check.
    third->SetDuration(11);
    const Bytes bytes = Written([&](FlaArchive& a) { return timeline.Serialise(a); });

    const Bytes empty_shape = Bytes(8, 0);
    const Bytes frame_body_head = Cat({Hex("00 00 00 00 00 80 00 00 00 80 02 00 00 01"), Bytes(11, 0), Hex("01"),
        Bytes(9, 0), Hex("05"), empty_shape, Hex("00 00 00 00 00 17")});
    // What follows the span and tween of a keyframe with neither label nor script; each of the two
    // is an empty text here.
    const Bytes no_script_tail = Cat({Hex("FF FF FF 3F FF FF"), kEmptyUnicode,
        Hex("04 00 00 00 01 00 00 00 5D 6E 00 00 00 00 00 00"), Hex("FF FE FF 00 00 00 00"), Hex("00 00 00 00 00 00"),
        Bytes(11, 0), Hex("FF FE FF 00 01"), Bytes(7, 0), Bytes(4, 0)});
    // The empty keyframe: frame class, its body, span 1, tween 00 04.
    const Bytes first_frame = Cat(
        {NewClass("CPicFrame"), Hex("01 00"), frame_body_head, Hex("01 00 00 04 00 00"), Bytes(11, 0), no_script_tail});
    EXPECT_NE(Find(bytes, first_frame), std::string::npos);
    // The second: the first sprite of the stream, then the first text, which
    // is the keyframe's last element.
    const Bytes elements = Cat({Hex("05 80 01 00"), NewClass("CPicSprite"), Hex("02 00 00 00")});
    const std::size_t sprite = Find(bytes, elements);
    ASSERT_NE(sprite, std::string::npos);
    // Starting at the sprite checks the order as well: the text class has to be introduced after
    // it.
    EXPECT_NE(Find(bytes, Cat({NewClass("CPicText"), Hex("01 02 00 00 00 00 00 80")}), sprite), std::string::npos);
    // The third: a reference to the sprite class, L + K + 7 = 8, last element;
    // then its span of 12 frames.
    const std::size_t later = Find(bytes, Hex("05 80 01 00 08 80 02 02 00 00"), sprite);
    ASSERT_NE(later, std::string::npos);
    // The search starts inside the third keyframe, so its span cannot be confused with those of
    // the first two.
    EXPECT_NE(Find(bytes, Cat({Hex("00 00 00 00 00 17 0C 00 00 04")}), later), std::string::npos);
}

TEST_F(Generation8Test, FrameScriptAndLabel)
{
    FlaTimeline8 timeline;
    FlaKeyframe* keyframe = timeline.AddLayer()->AddKeyframe();
    keyframe->AppendScript(L"stop();");
    keyframe->SetLabel(L"go");
    const Bytes bytes = Written([&](FlaArchive& a) { return timeline.Serialise(a); });
    // The label comes before the script, with 16 fixed bytes between them. Both are counted in
    // UTF-16 units, 02 for "go" and 07 for "stop();", and no line end is added.
    const Bytes tail = Cat({Hex("FF FF FF 3F FF FF FF FE FF 02"), Utf16("go"),
        Hex("04 00 00 00 01 00 00 00 5D 6E 00 00 00 00 00 00 FF FE FF 07"), Utf16("stop();"), Hex("00 00 00")});
    EXPECT_NE(Find(bytes, tail), std::string::npos);
}

TEST_F(Generation8Test, Scripts)
{
    FlaScript8 script;
    EXPECT_EQ(Written([&](FlaArchive& a) { return script.Serialise(a); }), Hex("00"));
    EXPECT_EQ(Written([&](FlaArchive& a) { return script.SerialiseHandler(0, a); }), Hex("01 00 00 00 00"));
    script.AddLine(L"a");
    script.AddLine(L"b");
    // Serialise writes a unit count of 2 and the lines run together without a break. The handler
    // form writes single bytes with 0D 0A after each line, so its count is 2 * (1 + 2) = 6.
    EXPECT_EQ(Written([&](FlaArchive& a) { return script.Serialise(a); }), Hex("02 61 00 62 00"));
    EXPECT_EQ(
        Written([&](FlaArchive& a) { return script.SerialiseHandler(0, a); }), Hex("01 00 00 00 06 61 0D 0A 62 0D 0A"));
}

TEST_F(Generation8Test, BitmapAndButtonInstances)
{
    FlaBitmapInstance8 bitmap;
    EXPECT_EQ(Written([&](FlaArchive& a) { return bitmap.Serialise(a); }),
        Hex("00 00 00 80 00 00 00 80 02 00 00 01 00 00 00 00 00 00 00 00 00 00 00 01 00 "
            "E8 03 00 00 E8 03 00 00 01 00 00"));
    FlaButtonInstance8 button;
    const Bytes body = Written([&](FlaArchive& a) { return button.Serialise(a); });
    // Only the length is checked, so a change of values within the 88 bytes would go unnoticed
    // here.
    EXPECT_EQ(body.size(), 88u);
}

// Contents: the page, the library last to first, the media, the header
// with its profile and the swatches behind the right class index.
struct ContentsCase {
    int symbols, bitmaps, sounds;
    std::uint8_t swatch_index;
};

// Builds the contents stream of a document for the checks below. Calling it twice on one document
// writes the stream anew each time.
Bytes Contents8(FlaDocument8& doc)
{
    FlaPageName8 contents(doc);
    return Written([&](FlaArchive& a) { return contents.Serialise(a); });
}

std::uint8_t SwatchIndex(const Bytes& contents)
{
    const std::size_t at = Find(contents, ClassName("CColorDef"));
    // Skips the 11-byte class name and the 13-byte first swatch to reach the low byte of the next
    // class reference. The 0 for a missing class matches no expected index, so the comparison then
    // fails.
    return at == std::string::npos ? 0 : contents.at(at + 11 + 4 + 9);
}

TEST_F(Generation8Test, ContentsClassIndexes)
{
    // The index is 3 plus the symbols, plus bitmaps + 1 if there are bitmaps, plus sounds + 1 if
    // there are sounds. For {0, 2, 1} that is 3 + 0 + 3 + 2 = 8.
    const ContentsCase cases[] = {
        {0, 0, 0, 3},
        {3, 0, 0, 6},
        {0, 2, 0, 6},
        {1, 2, 0, 7},
        {0, 0, 1, 5},
        {3, 1, 2, 11},
        {0, 2, 1, 8},
    };
    for (const ContentsCase& c : cases) {
        // Names and ids must start from 1 for each document, or the fixed entry length used for
        // "Media 1" would not hold in later cases.
        ResetFlaCounters();
        FlaDocument8 doc;
        for (int i = 0; i < c.symbols; ++i)
            doc.AddSymbol();
        for (int i = 0; i < c.bitmaps; ++i)
            doc.AddBitmap();
        for (int i = 0; i < c.sounds; ++i)
            doc.AddSound();
        const Bytes contents = Contents8(doc);
        EXPECT_EQ(SwatchIndex(contents), c.swatch_index) << c.symbols << c.bitmaps << c.sounds;
        const Bytes media_count = Hex("00 00");
        if (c.bitmaps == 2) {
            // The second bitmap follows a reference to the class (S + 3).
            const std::size_t first = Find(contents, ClassName("CMediaBits"));
            ASSERT_NE(first, std::string::npos);
            // "Media 1", "1.bmp" and the path ".:1.bmp" with their counts.
            const std::size_t entry = 1 + 15 + 14 + 2 + 18 + 4 + 20 + 4 + 64 + 3 + 4;
            // The 12 bytes are the class name behind its two-byte length. Adding one full entry
            // reaches the second bitmap's reference, and the symbols push the class from 3 to S +
            // 3.
            EXPECT_EQ(Slice(contents, first + 12 + entry, 2), Bytes({static_cast<std::uint8_t>(c.symbols + 3), 0x80}));
        }
        // These documents never set a size, so the header carries 6000 and 4000, which is 300 by
        // 200 in twentieths.
        const std::size_t header = Find(contents, Hex("05 00 00 00 00 00 00 70 17 00 00 00 00 00 00 A0 0F"));
        ASSERT_NE(header, std::string::npos);
        // The two bytes just before the header hold the number of media plus one: a case with one
        // bitmap and two sounds gives 4.
        EXPECT_EQ(Slice(contents, header - 4, 4),
            Cat({Hex("00 00"), Bytes({static_cast<std::uint8_t>(c.bitmaps + c.sounds + 1), 0})}));
    }
    EXPECT_FALSE(FlaWriterFailed());
}

TEST_F(Generation8Test, EmptyDocumentContents)
{
    FlaDocument8 doc;
    doc.SetSize(550, 400, 0);
    const Bytes contents = Contents8(doc);
    // The page entry is produced by its own writer and set into the expected head, since PageEntry
    // already checks it against literal bytes.
    const Bytes page = Written([&](FlaArchive& a) { return doc.pages[0]->Serialise(a); });
    const Bytes head = Cat({Hex("38 01"), Bytes(17, 0), NewClass("CDocumentPage"), page,
        Hex("00 00 02 00 01 00 02 00 00 00 01 00 00 00 01 00"),
        Hex("05 00 00 00 00 00 00 F8 2A 00 00 00 00 00 00 40 1F 00 00 00 00 68 01 03 00 01 15"),
        Hex("00 68 01 00 00 68 01 00 00 68 01 00 00 68 01 00 00 01 01 00 00 00 00 01 01 00 00 00 00"),
        Hex("FF FF FF FF 00 00 00 FF 00 00 0C 00 00 00 03 B4 00 00 00 00 00 01 00 00 00 94 00 "
            "FF FE FF 21"),
        Utf16("PublishGifProperties::PaletteName"), kEmptyUnicode});
    EXPECT_TRUE(StartsWith(contents, head));
    const Bytes swatches = Cat({Hex("FF FF FF FF FF FE FF 00 FF FE FF 00 01 00 00 00 00 00 FC 00 FF FF 00 00"),
        ClassName("CColorDef"), Hex("03 00 00 00 FF 00 00 00 00 00 00 00 00 03 80")});
    // The swatches are searched for instead of compared at an offset, because the part of the
    // profile between them and the head is not spelled out here.
    EXPECT_NE(Find(contents, swatches), std::string::npos);
}

TEST_F(Generation8Test, LibraryListsSymbolsLastToFirst)
{
    FlaDocument8 doc;
    for (const wchar_t* name : {L"A", L"B", L"C"})
        doc.AddSymbol()->SetName(name);
    const Bytes contents = Contents8(doc);
    // Joins the class reference, the id-based name and the given name, so a match shows that both
    // belong to the same entry.
    auto entry_of = [](const char* name, int id) {
        return Cat({Hex("01 80 16 08"), Utf16("Symbol " + std::to_string(id)), Hex("FF FE FF 01"), Utf16(name)});
    };
    const std::size_t c = Find(contents, entry_of("C", 3));
    const std::size_t b = Find(contents, entry_of("B", 2));
    const std::size_t a = Find(contents, entry_of("A", 1));
    // If A is found, the two comparisons also prove that B and C were, because npos is larger than
    // every real position.
    ASSERT_NE(a, std::string::npos);
    EXPECT_LT(c, b);
    EXPECT_LT(b, a);
    // This is the length of an entry with a one-letter name, 318 bytes including its reference:
    // the given name takes 4 + 2 bytes instead of the 20 for "Symbol 1". A is written last, so the
    // bytes behind its entry are those that follow the library.
    const std::size_t symbol_entry = 2 + 1 + 17 + 6 + 5 + 69 + 17 + 201;
    EXPECT_EQ(Slice(contents, a + symbol_entry, 8), Hex("00 00 04 00 00 00 01 00"));
}

TEST_F(Generation8Test, UnrepresentableClassIndexRefusesTheExport)
{
    FlaDocument8 doc;
    // Without media the swatch class has the index 3 + symbols, so this many give 3 + 32763 =
    // 32766, the highest index accepted here.
    for (int i = 0; i < 32763; ++i)
        doc.AddSymbol();
    Contents8(doc);
    EXPECT_FALSE(FlaWriterFailed()); // the swatch class is 0x7FFE
    doc.AddSymbol();
    Contents8(doc);
    // One more symbol makes the index 0x7FFF, and its reference 0x8000 + 0x7FFF would be 0xFFFF.
    // The writer must report failure for it.
    EXPECT_TRUE(FlaWriterFailed());
}

} // namespace
