// Records of the first generation against bytes written out by hand.
#include "fla_writers/fla_document5.h"
#include "fla_writers/fla_shared_records.h"
#include "fla_writers/fla_timeline5.h"

#include "writer_test_support.h"

namespace {

using namespace wtest;

class Generation5Test : public ExportTest { };

// This is 24 bytes long and the transform below 16. A change of either length shifts every offset
// measured from the end of an expected record.
const Bytes kIdentityMatrix = Hex("00 00 01 00 00 00 00 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 00 00");
const Bytes kIdentityTransform = Hex("00 01 00 00 00 01 00 00 00 01 00 00 00 01 00 00");
// An empty timeline consists of these 17 bytes alone, and the same bytes close a timeline that has
// layers.
const Bytes kTimelineEnd = Hex("00 00 00 00 00 80 00 00 00 80 03 02 00 00 00 00 00");
// A keyframe's bytes from its fixed opening to its shape (empty).
const Bytes kFrameOpening = Cat({Hex("00 00 00 00 00 80 00 00 00 80 02 00 00 01"), Bytes(11, 0), Hex("01"), Bytes(9, 0),
    Hex("05"), Bytes(8, 0), Hex("00 00 00 00 00 15")});

TEST_F(Generation5Test, NewDocumentAndEmptyTimeline)
{
    FlaDocument5 doc;
    // The constructor itself adds the first page, so no AddPage call is needed before pages[0].
    EXPECT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(doc.format_version, 5);
    EXPECT_EQ(Written([&](FlaArchive& a) { return doc.pages[0]->timeline->Serialise(a); }), kTimelineEnd);
}

TEST_F(Generation5Test, LayersAndKeyframes)
{
    FlaTimeline5 timeline;
    timeline.AddLayer(); // empty, before the first layer with keyframes
    FlaLayer* layer = timeline.AddLayer();
    FlaKeyframe* first = layer->AddKeyframe();
    // The record holds one more than the duration: 9 is expected as 0A in the keyframe below.
    first->SetDuration(9);
    layer->AddKeyframe();
    const Bytes bytes = Written([&](FlaArchive& a) { return timeline.Serialise(a); });
    // The empty layer's record follows the layer class; "Layer 1" of the
    // export is its first layer.
    EXPECT_TRUE(StartsWith(bytes,
        Cat({NewClass("CPicLayer"), Hex("01 00 00 00 00 00 00 80 00 00 00 80 08 07"), test::Ascii("Layer 1"),
            Hex("01 00 00 FF FF FF FF 00 00 FF FF"), Hex("00 00 00 00 01 00 00 00 00 00 00 00 00 00"),
            Hex("03 80 10 00")})));
    // The first keyframe: a span of 10 frames, no label, no script.
    const Bytes keyframe = Cat({NewClass("CPicFrame"), Hex("01 00"), kFrameOpening, Hex("0A 00 00 04 00 00"),
        Bytes(11, 0), Hex("FF FF FF 3F FF FF 00 00 00 00 00 02 00 00 00"), Hex("00 00 00 00 00 00"), Bytes(15, 0),
        Hex("01"), Bytes(7, 0)});
    const std::size_t at = Find(bytes, keyframe);
    // The test must stop here on a miss, since npos plus the keyframe's size would wrap round to a
    // small, misleading offset.
    ASSERT_NE(at, std::string::npos);
    // The second refers to the frame class past the one leading empty layer.
    EXPECT_EQ(Slice(bytes, at + keyframe.size(), 6), Hex("06 80 01 00 00 00"));
    // The closing bytes are compared from the end, so they are checked whatever the length of the
    // layers before them.
    EXPECT_EQ(Slice(bytes, bytes.size() - kTimelineEnd.size(), kTimelineEnd.size()), kTimelineEnd);
}

// Classes and objects share one running index, and a reference is 0x8000 plus the index of the
// class. With the layer class at 3, the layer is 4, the frame class 5, the first frame 6, the
// sprite class 7, its sprite 8 and the text class 9. The second keyframe must therefore write 07
// 80 and 09 80.
TEST_F(Generation5Test, ElementClassIndexes)
{
    FlaTimeline5 timeline;
    FlaLayer* layer = timeline.AddLayer();
    FlaKeyframe* first = layer->AddKeyframe();
    first->AddInstance();
    first->AddText();
    FlaKeyframe* second = layer->AddKeyframe();
    second->AddInstance();
    second->AddText();
    const Bytes bytes = Written([&](FlaArchive& a) { return timeline.Serialise(a); });
    // The first use of an element class spells out its name; the second keyframe's elements must
    // use the short reference instead.
    EXPECT_NE(Find(bytes, Cat({NewClass("CPicSprite"), Hex("01 00 00 00")})), std::string::npos);
    EXPECT_NE(Find(bytes, Cat({NewClass("CPicText"), Hex("01 00 00 00")})), std::string::npos);
    // One sprite and its class sit before the text class: 2 more.
    EXPECT_NE(Find(bytes, Hex("07 80 01 00 00 00")), std::string::npos);
    EXPECT_NE(Find(bytes, Hex("09 80 01 00 00 00 00 00 00 80 00 00 00 80 05")), std::string::npos);
}

TEST_F(Generation5Test, InstanceAndScripts)
{
    FlaInstance5 instance;
    const Bytes identity = Cat({Bytes(8, 0), Hex("08"), kIdentityMatrix, Hex("00 00 02 00 01"), kIdentityTransform,
        Hex("00 00 00 00 FF FF FF FF 00 01 00"), Hex("00 00 00 00 01 00 00 00 00 01 00 00 00 03 00 00 00 00"),
        Bytes(12, 0), Hex("00 01 00 00 00 00")});
    // This has to run before the setters, because the offset of the next check is measured on the
    // untouched record.
    EXPECT_EQ(Written([&](FlaArchive& a) { return instance.Serialise(a); }), identity);
    instance.AppendScript(L"stop();");
    instance.SetName(L"l1");
    const Bytes scripted = Written([&](FlaArchive& a) { return instance.Serialise(a); });
    // The last 18 bytes of the plain record are 12 zeros for the script, one zero for the name's
    // length and five closing bytes. Script and name grow from that same offset: 5 + 9 bytes of
    // script, 1 + 2 of name and 5 at the end make 22. The script's count is 09 because a line end
    // of two bytes follows the seven characters of "stop();".
    EXPECT_EQ(Slice(scripted, identity.size() - 18, 22),
        Cat({Hex("01 00 00 00 09"), test::Ascii("stop();\r\n"), Hex("02"), test::Ascii("l1"), Hex("01 00 00 00 00")}));

    FlaScript5 script;
    EXPECT_EQ(Written([&](FlaArchive& a) { return script.Serialise(a); }), Hex("01 00 00 00 00"));
    EXPECT_EQ(Written([&](FlaArchive& a) { return script.SerialiseHandler(3, a); }), Hex("01 00 00 00 00"));
    // In the mode the script starts with, the handler number leaves no trace and both calls give
    // the same five bytes. In mode 0 Serialise gives 12 zero bytes, while SerialiseHandler(3)
    // gives a 32-byte record.
    script.mode = 0;
    EXPECT_EQ(Written([&](FlaArchive& a) { return script.Serialise(a); }), Hex("00 00 00 00 00 00 00 00 00 00 00 00"));
    EXPECT_EQ(Written([&](FlaArchive& a) { return script.SerialiseHandler(3, a); }),
        Hex("00 00 00 00 00 00 00 00 02 00 00 00 0B 00 00 00 00 00 00 00 03 00 00 00 00 00 00 00 0C 00 00 00"));

    FlaBitmapInstance5 bitmap;
    EXPECT_EQ(Written([&](FlaArchive& a) { return bitmap.Serialise(a); }),
        Hex("00 00 00 80 00 00 00 80 01 04 00 01 00 00 00 00 00 00 00 00 00 04 00 01 00 "
            "E8 03 00 00 E8 03 00 00 01 00"));
}

// Returns the whole contents stream as bytes. It takes the document by reference, so a test can go
// on to change the document and write it again.
Bytes Contents5(FlaDocument5& doc)
{
    FlaPageName5 contents(doc);
    return Written([&](FlaArchive& a) { return contents.Serialise(a); });
}

// Texts of this generation are a one-byte count and single-byte characters: 06 before "Page 1", 07
// before "Scene 1".
const Bytes kPageEntryHead = Cat({Hex("0C 06"), test::Ascii("Page 1"), Hex("07"), test::Ascii("Scene 1"),
    Hex("00 00 00 00 00 00 01 00 00 00 05 00 00 00 01"), Bytes(11, 0), Hex("01 00 00 00 36 CE 62 3D 4C"), Bytes(14, 0),
    Hex("36 CE 62 3D 00 00 01"), Hex("00 00 00 00 01"), Bytes(10, 0)});

TEST_F(Generation5Test, EmptyDocumentContents)
{
    FlaDocument5 doc;
    // Sizes are written in twentieths: 550 * 20 = 11000 is F8 2A, and 400 * 20 = 8000 is 40 1F.
    doc.SetSize(550, 400, 0);
    const Bytes contents = Contents5(doc);
    const Bytes head = Cat({Hex("20 01"), Bytes(9, 0), NewClass("CDocumentPage"), kPageEntryHead,
        Hex("00 00 02 00 01 00 02 00 00 00 01 00 00 00 01 00"),
        Hex("05 00 00 00 00 00 00 F8 2A 00 00 00 00 00 00 40 1F 00 00 00 00 68 01 03 00 00 15"),
        Hex("01 68 01 00 00 68 01 00 00 68 01 00 00 68 01 00 00 01 01 00 00 00 00 01 00 00 00 00 00"),
        Hex("FF FF FF FF 00 00 00 FF 00 00 0C"),
        Hex("00 00 00 03 B4 00 00 00 00 00 FF FF FF FF 00 00 01 00 00 00 00 00"), Hex("FC 00 FF FF 00 00"),
        ClassName("CColorDef"), Hex("03 00 00 00 FF 00 00 00 00 00 00 00 00 03 80")});
    EXPECT_TRUE(StartsWith(contents, head));
    // Counted from the end of the stream, so a change in length anywhere in the last 87 bytes
    // moves this check.
    EXPECT_EQ(Slice(contents, contents.size() - 87, 6), Hex("00 03 00 00 00 01"));
}

TEST_F(Generation5Test, LibraryAndMediaIndexes)
{
    struct Case {
        int symbols, bitmaps, sounds;
        std::uint8_t swatch_index;
    };
    // The last column is the index of the swatch class. The page class and the page take 1 and 2,
    // each symbol takes one, and bitmaps and sounds take one each plus one for their class if
    // there are any. For {3, 1, 2}: symbols 3 to 5, bitmap class 6, bitmap 7, sound class 8,
    // sounds 9 and 10, swatch class 11.
    const Case cases[] = {{0, 0, 0, 3}, {2, 0, 0, 5}, {0, 2, 0, 6}, {3, 1, 2, 11}, {0, 0, 2, 6}};
    for (const Case& c : cases) {
        // All cases run inside one test body, so the counters have to be reset by hand before each
        // document.
        ResetFlaCounters();
        FlaDocument5 doc;
        for (int i = 0; i < c.symbols; ++i)
            doc.AddSymbol();
        for (int i = 0; i < c.bitmaps; ++i)
            doc.AddBitmap();
        for (int i = 0; i < c.sounds; ++i)
            doc.AddSound();
        const Bytes contents = Contents5(doc);
        const std::size_t colour_def = Find(contents, ClassName("CColorDef"));
        ASSERT_NE(colour_def, std::string::npos);
        // The class name takes 2 + 9 = 11 bytes and the first swatch 4 + 9; the next byte is the
        // low half of the second swatch's class reference.
        EXPECT_EQ(contents.at(colour_def + 11 + 4 + 9), c.swatch_index);
        if (c.sounds == 2) {
            // Between the two sound entries: the sound class, S + B + 4 with
            // bitmaps, S + 3 without.
            const std::size_t sound_class = Find(contents, ClassName("CMediaSound"));
            ASSERT_NE(sound_class, std::string::npos);
            // Writing the first sound on its own gives its length, which locates the second
            // sound's reference behind the 13-byte class name.
            const Bytes one = Written([&](FlaArchive& a) { return doc.sounds[0]->WriteRecord(a); });
            const std::uint8_t index = static_cast<std::uint8_t>(c.bitmaps ? c.symbols + c.bitmaps + 4 : c.symbols + 3);
            EXPECT_EQ(Slice(contents, sound_class + 13 + one.size(), 2), Bytes({index, 0x80}));
        }
    }
}

TEST_F(Generation5Test, SymbolEntriesLastToFirst)
{
    FlaDocument5 doc;
    doc.AddSymbol();
    doc.AddSymbol();
    FlaSymbol* third = doc.AddSymbol();
    EXPECT_TRUE(StartsWith(Written([&](FlaArchive& a) { return third->Serialise(a); }),
        Cat({Hex("0C 08"), test::Ascii("Symbol 3"), Hex("08"), test::Ascii("Symbol 3"), Hex("03 00 00 00 02")})));
    const Bytes contents = Contents5(doc);
    // The leading 01 80 refers to class 1, CDocumentPage, which symbols share with pages.
    // Including it ties the match to an entry in the library list.
    const std::size_t s3 = Find(contents, Cat({Hex("01 80 0C 08"), test::Ascii("Symbol 3")}));
    const std::size_t s2 = Find(contents, Cat({Hex("01 80 0C 08"), test::Ascii("Symbol 2")}));
    const std::size_t s1 = Find(contents, Cat({Hex("01 80 0C 08"), test::Ascii("Symbol 1")}));
    // Checking s1 alone is enough. npos is the largest value of the type, so a missing s2 or s3
    // would fail the comparisons that follow.
    ASSERT_NE(s1, std::string::npos);
    EXPECT_LT(s3, s2);
    EXPECT_LT(s2, s1);
    // The length of a whole entry, 92 bytes: the 2-byte reference, 1 byte, two names of 1 + 8
    // bytes, then the fixed parts. Added to s1 it lands just behind the library, as symbol 1 is
    // written last.
    const std::size_t entry = 2 + 1 + 9 + 9 + 4 + 1 + 10 + 11 + 4 + 4 + 1 + 14 + 4 + 8 + 10;
    EXPECT_EQ(Slice(contents, s1 + entry, 4), Hex("00 00 04 00"));
    EXPECT_NE(Find(contents, Cat({Hex("42 82 76 3D 04"), Bytes(14, 0), Hex("42 82 76 3D")})), std::string::npos);
}

TEST_F(Generation5Test, BitmapEntry)
{
    FlaDocument5 doc;
    FlaBitmap* bitmap = doc.AddBitmap();
    const Bytes entry = Written([&](FlaArchive& a) { return bitmap->WriteRecord(a); });
    EXPECT_TRUE(StartsWith(entry,
        Cat({Hex("05 07"), test::Ascii("Media 1"), Hex("05"), test::Ascii("1.bmp"), Hex("01 00 07"),
            test::Ascii(".:1.bmp")})));
    // Both time stamps, then the storage bytes and a data size of 0: the
    // file ".:1.bmp" does not exist.
    EXPECT_EQ(Slice(entry, entry.size() - 27, 27),
        Cat({Hex("05"), Bytes(14, 0), Hex("01 00 00 00 03 02 32 01 00 00 00 00")}));
    // Offset 25 is 1 + 8 + 6 + 2 + 8, the end of the three texts and the two bytes among them. The
    // two stamps are compared with each other because their value is not fixed.
    EXPECT_EQ(Slice(entry, 25, 4), Slice(entry, 25 + 4 + 20, 4));
}

} // namespace
