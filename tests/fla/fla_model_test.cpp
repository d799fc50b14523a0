// The FLA document model, through the first writer generation where it
// needs concrete classes: defaults and numbering, timelines, the records the
// model writes itself (layers, buttons, texts, scripts, shapes), checked
// against bytes written by hand.
#include "fla/fla_class_tags.h"
#include "fla/fla_document.h"
#include "fla/fla_file.h"
#include "fla/fla_shape.h"
#include "fla_writers/fla_document5.h"
#include "fla_writers/fla_document8.h"
#include "fla_writers/fla_shared_records.h"
#include "fla_writers/fla_timeline5.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <functional>

using test::Bytes;
using test::Hex;

namespace {

// Six 32-bit values, with 65536 as 1.0 for the two scales. Both constants are hex text, so that
// they can be set between other pieces of an expected record.
const char* const kIdentityMatrix = "00 00 01 00 00 00 00 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 00 00";
const char* const kIdentityTransform = "00 01 00 00 00 01 00 00 00 01 00 00 00 01 00 00";

// Runs a writer on a fresh archive and checks that the count it returns equals the bytes after the
// flush. Parent records add up these counts, so a wrong one would spread.
Bytes Written(const std::function<std::uint32_t(FlaArchive&)>& write)
{
    FlaArchive archive;
    const std::uint32_t n = write(archive);
    Bytes bytes = archive.TakeBuffer(true);
    EXPECT_EQ(n, bytes.size());
    return bytes;
}

class FlaModelTest : public ::testing::Test {
protected:
    // Ids, names and the first-layer mark come from shared counters; the reset makes the expected
    // values independent of the order of the tests.
    void SetUp() override { ResetFlaCounters(); }
};

TEST_F(FlaModelTest, NewDocumentHasOnePageAndTheDefaultStage)
{
    FlaDocument5 doc;
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(doc.Page(0)->number, 1u);
    EXPECT_EQ(doc.Page(0)->scene_name, L"Scene 1");
    EXPECT_EQ(doc.Page(0)->page_name, L"Page 1");
    // An index outside the list, on either side, gives a null pointer.
    EXPECT_EQ(doc.Page(1), nullptr);
    EXPECT_EQ(doc.Page(-1), nullptr);
    // The argument 1 asks for twentieths of a pixel, 0 for pixels. The default stage is thus 300 ×
    // 200 pixels.
    EXPECT_EQ(doc.Width(1), 6000);
    EXPECT_EQ(doc.Height(1), 4000);
    EXPECT_EQ(doc.frame_rate, 12);
    EXPECT_EQ(doc.background, 0xFFFFFFFFu);
    EXPECT_EQ(doc.second_colour, 0xFF000000u);

    // The last argument gives the unit in the same way: 550 pixels are stored as 550 × 20 = 11000.
    doc.SetSize(550, 400, 0);
    EXPECT_EQ(doc.Width(1), 11000);
    EXPECT_EQ(doc.Height(1), 8000);
    EXPECT_EQ(doc.Width(0), 550);
    // -30 / 20 is -1.5 and 7 / 20 is 0.35; converting to pixels cuts off the fraction.
    doc.SetSize(-30, 7, 1);
    EXPECT_EQ(doc.Width(0), -1); // toward zero
    EXPECT_EQ(doc.Height(0), 0);
    // Reset restores the default size but does not empty the page list: it adds a page, and the
    // page number counts on to 2.
    doc.Reset();
    EXPECT_EQ(doc.pages.size(), 2u);
    EXPECT_EQ(doc.Page(1)->page_name, L"Page 2");
    EXPECT_EQ(doc.Width(1), 6000);
}

TEST_F(FlaModelTest, IdsAndNamesCountFromOneInEachExport)
{
    // The second run must give the same numbers as the first, which holds only if the reset
    // restarts the counters used here.
    for (int run = 0; run < 2; ++run) {
        ResetFlaCounters();
        FlaDocument5 doc;
        FlaSymbol* first = doc.AddSymbol();
        FlaSymbol* second = doc.AddSymbol();
        EXPECT_EQ(first->Id(), 1);
        EXPECT_EQ(first->name, L"Symbol 1");
        EXPECT_EQ(second->Id(), 2);
        EXPECT_EQ(first->kind, 2);
        FlaBitmap* b1 = doc.AddBitmap();
        FlaBitmap* b2 = doc.AddBitmap();
        EXPECT_EQ(b1->name, L"1.bmp");
        EXPECT_EQ(b1->path, L".:1.bmp");
        EXPECT_EQ(b2->name, L"2.bmp");
        EXPECT_EQ(b2->id, 2);
        // This layer must be made before the symbol's layer below, because the first one created
        // takes the first-layer mark.
        FlaKeyframe* key = doc.Page(0)->timeline->AddLayer()->AddKeyframe();
        // Bitmap instances have a count of their own, untouched by the symbols and bitmaps added
        // above.
        EXPECT_EQ(key->AddBitmapInstance()->id, 1u);
        EXPECT_EQ(key->AddBitmapInstance()->id, 2u);
        // Only the first layer made in an export is marked first.
        FlaLayer* layer1 = doc.Page(0)->timeline->layers[0].get();
        FlaLayer* layer2 = first->timeline->AddLayer();
        EXPECT_EQ(layer1->first_layer, 1);
        EXPECT_EQ(layer2->first_layer, 0);
        EXPECT_EQ(layer2->name, L"Layer 1"); // numbered within its timeline
        EXPECT_EQ(first->timeline->layer_count, 1);
    }
}

TEST_F(FlaModelTest, KeyframesSpanTweenAndOwnTheirShape)
{
    FlaDocument5 doc;
    FlaLayer* layer = doc.Page(0)->timeline->AddLayer();
    EXPECT_EQ(layer->FirstKeyframe(), nullptr);
    EXPECT_EQ(layer->LastKeyframe(), nullptr);
    // A keyframe covers its duration plus one frame, so 0, 4 and 9 give 1 + 5 + 10 = 16 frames.
    for (std::uint16_t d : {0, 4, 9})
        layer->AddKeyframe()->SetDuration(d);
    EXPECT_EQ(layer->FrameCount(), 16u);
    FlaKeyframe* key = layer->LastKeyframe();
    EXPECT_EQ(key->duration, 9);
    EXPECT_EQ(layer->FirstKeyframe()->duration, 0);
    key->AddInstance();
    key->AddInstance();
    layer->FirstKeyframe()->AddInstance();
    // The count runs over the layer's keyframes: two on the last and one on the first.
    EXPECT_EQ(layer->InstanceCount(), 3u);

    // Ease is stored with its sign turned round.
    key->SetEase(80);
    EXPECT_EQ(key->ease, -80);
    key->SetEase(-100);
    EXPECT_EQ(key->ease, 100);
    // Sets the tween fields to other values first, so that the reset has something to undo. The
    // tween kind goes back to 4, not 0, and the duration of 9 is cleared as well.
    key->SetTweenKind(6);
    key->SetRotation(2);
    key->SetRotationCount(3);
    key->tween_option = 1;
    key->ResetTween();
    EXPECT_EQ(key->duration, 0);
    EXPECT_EQ(key->tween_kind, 4);
    EXPECT_EQ(key->tween_option, 0);
    EXPECT_EQ(key->rotation, 0);
    EXPECT_EQ(key->rotation_count, 0);
    EXPECT_EQ(key->ease, 0);

    // Counts destructor calls through a reference, since a deleted shape could no longer be asked.
    struct CountedShape : FlaShape {
        explicit CountedShape(int& n)
            : deleted(n)
        {
        }
        ~CountedShape() override { ++deleted; }
        int& deleted;
    };
    int deleted = 0;
    key->SetShape(new CountedShape(deleted));
    // The keyframe owns its shape, so setting the second one deletes the first. A caller must not
    // keep using a shape pointer after setting another.
    key->SetShape(new CountedShape(deleted));
    EXPECT_EQ(deleted, 1);

    key->UseScriptText();
    key->AppendScript(L"stop();");
    EXPECT_EQ(key->script->HasContent(), 1u);
}

TEST_F(FlaModelTest, LayerRecordAndLeadingEmptyLayers)
{
    FlaDocument5 doc;
    FlaTimeline& timeline = *doc.Page(0)->timeline;
    FlaLayer* empty = timeline.AddLayer();
    EXPECT_EQ(empty->name, L"Layer 1");
    // The export's first layer, without keyframes: the 44-byte record.
    EXPECT_EQ(Written([&](FlaArchive& a) { return empty->Serialise(a); }),
        Hex("00 00 00 00 00 80 00 00 00 80 08 07 4C 61 79 65 72 20 31 01 00 00 FF FF FF FF 00 00 FF FF"
            "00 00 00 00 01 00 00 00 00 00 00 00 00 00"));

    FlaLayer* full = timeline.AddLayer();
    // The middle layer has keyframes, so it counts as content and separates the empty layer before
    // it from the one after it.
    full->AddKeyframe();
    full->AddKeyframe()->SetDuration(2);
    FlaLayer* after = timeline.AddLayer();
    after->shown = 0;
    after->layer_flags = 0x5; // bit 0 set, bit 2 ends the record early
    FlaArchive archive;
    timeline.Serialise(archive);
    // The third layer has no keyframes either, but by then content has been seen. Writing the
    // first layer on its own above did not raise the count.
    EXPECT_EQ(leadingEmptyLayers, 1u); // only the layer before content counts
    EXPECT_TRUE(layerContentSeen);

    // The last layer's record, then the end of the timeline: not the
    // export's first layer, shown 0 stored as 1, flag bit 0 written and the
    // three closing zeros left out.
    const Bytes tail = test::Cat({Hex("00 00 00 00 00 80 00 00 00 80 08 07"), test::Ascii("Layer 3"),
        Hex("00 01 00 FF FF FF FF 00 00 FF FF 00 00 00 00 01 00 00 00 01 00 00"),
        Hex("00 00 00 00 00 80 00 00 00 80 03 02 00 00 00 00 00")});
    const Bytes& bytes = archive.TakeBuffer(true);
    // Only the end is compared, since the records of the middle layer come before it; the size
    // check keeps the start of the slice inside the buffer.
    ASSERT_GT(bytes.size(), tail.size());
    EXPECT_EQ(Bytes(bytes.end() - static_cast<long>(tail.size()), bytes.end()), tail);
}

TEST_F(FlaModelTest, ScriptHandlerRecords)
{
    struct Case {
        const char* what;
        std::function<void(FlaScript&)> fill;
        std::uint32_t event_word;
        Bytes bytes;
    };
    // Text starts with 01 00 00 00 and a length byte. AddLine ends a line with \r\n, so the first
    // case has 9 + 14 = 23 = 0x17 characters. The long text has 150 + 150 = 300, too many for one
    // byte, so FF comes first and then 300 in 16 bits, 2C 01.
    const Case cases[] = {
        {"text",
            [](FlaScript& s) {
                s.AddLine(L"stop();");
                s.AddLine(L"on (press) {");
            },
            0, test::Cat({Hex("01 00 00 00 17"), test::Ascii("stop();\r\non (press) {\r\n")})},
        {"actions, none", [](FlaScript& s) { s.mode = 0; }, 0,
            Hex("00 00 00 00 00 00 00 00 02 00 00 00 0B 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 0C 00 00 00")},
        {"actions, one command",
            [](FlaScript& s) {
                // Mode 0 writes the action list instead of the text. The list is enclosed by an
                // opening 0B and a closing 0C that are counted too, so no command gives the count
                // 2 and one gives 3. The event word, here 7, goes into the opening entry.
                s.mode = 0;
                s.actions.emplace_back(new FlaFscommand(9));
            },
            7,
            test::Cat({Hex("00 00 00 00 00 00 00 00 03 00 00 00 0B 00 00 00 00 00 00 00 07 00 00 00 00 00 00 00"),
                Hex("06 00 00 00 00 00 00 00 04"), test::Ascii("exec"), Hex("00 00 00 00 00 00 00 00 00"),
                Hex("0C 00 00 00")})},
        {"long text",
            [](FlaScript& s) {
                s.AddLine(std::wstring(148, L'a'));
                s.AddLine(std::wstring(148, L'b'));
            },
            0,
            test::Cat({Hex("01 00 00 00 FF 2C 01"),
                test::Ascii(std::string(148, 'a') + "\r\n" + std::string(148, 'b') + "\r\n")})},
    };
    // Both generations write a button's handler in this one form.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlaScript5 first;
        FlaScript8 second;
        // The casts are needed because a braced list must have one element type, and the two
        // scripts have different ones.
        for (FlaScript* script : {static_cast<FlaScript*>(&first), static_cast<FlaScript*>(&second)}) {
            c.fill(*script);
            EXPECT_EQ(Written([&](FlaArchive& a) { return script->SerialiseHandler(c.event_word, a); }), c.bytes);
        }
    }
    // A new script is in text mode; with neither lines nor actions it has no content in either
    // mode.
    FlaScript5 empty;
    EXPECT_EQ(empty.HasContent(), 0u);
    empty.mode = 0;
    EXPECT_EQ(empty.HasContent(), 0u);
    empty.UseText();
    EXPECT_EQ(empty.mode, 1u);
}

// A shape starts with its edge count in 32 bits, then the fill styles and the line styles, each
// behind a 16-bit count; the empty shape is those three zeros. The edges follow, each relative to
// the end of the one before.
TEST_F(FlaModelTest, ShapeRecords)
{
    struct Case {
        const char* what;
        std::function<void(FlaShape&)> draw;
        Bytes bytes;
    };
    // The solid rectangle starts at (10, -20) and goes 300 right, 40 down, 300 left and 40 up. The
    // bitmap rectangle's matrix holds half its start, cut toward zero: -7 gives -3 and 9 gives 4.
    // With long sides, an edge takes the remaining length divided by the edges left: 80000 / 3 =
    // 26666, then 26667 twice, so no unit is lost. The gradient fill gets an identity matrix and
    // an empty gradient where none was set.
    const Case cases[] = {
        {"empty", [](FlaShape&) {}, Hex("00 00 00 00 00 00 00 00")},
        {"circle",
            [](FlaShape& s) {
                auto* fill = new FlaFillStyle(FlaFillStyle::kSolid);
                fill->SetColor(PackRgba(1, 2, 3, 255));
                // The point given is the top of the circle, not its centre. Four curves run
                // through (100, 100), (0, 200) and (-100, 100) back to (0, 0), each written as
                // control point and end point.
                s.AddCircle(0, 0, 100, fill);
            },
            Hex("04 00 00 00 01 00 01 02 03 FF 00 00 01 00 00 00 00 00 14 00 00 00 00 00"
                "FF 01 00 01 00 00 00 00 64 00 00 00 64 00 64 00"
                "3C 00 00 64 00 9C FF 64 00 3C 9C FF 00 00 9C FF 9C FF 3C 00 00 9C FF 64 00 9C FF")},
        {"solid rectangle", [](FlaShape& s) { s.AddSolidRectangle(10, -20, 300, 40, 0x0000FF); },
            Hex("04 00 00 00 01 00 FF 00 00 FF 00 00 01 00 00 00 00 FF 14 00 00 00 00 00"
                "F3 01 00 01 0A 00 EC FF 2C 01 00 00 30 00 00 28 00 30 D4 FE 00 00 30 00 00 D8 FF")},
        {"bitmap rectangle", [](FlaShape& s) { s.AddBitmapRectangle(-7, 9, 2, 2, 3); },
            Hex("04 00 00 00 01 00 00 00 00 FF 40 00 00 00 14 00 00 00 00 00 00 00 00 00 00 00 14 00"
                "FD FF FF FF 04 00 00 00 03 00 01 00 00 00 00 00 14 00 00 00 00 00"
                "F3 01 00 01 F9 FF 09 00 02 00 00 00 30 00 00 02 00 30 FE FF 00 00 30 00 00 FE FF")},
        // Sides of 40000 and 80000 half twips, past the 16 bits of an edge:
        // two and three edges each, adding up to the side.
        {"rectangle with long sides",
            [](FlaShape& s) { s.AddRectangle(0, 0, 40000, 80000, new FlaFillStyle(FlaFillStyle::kSolid), nullptr); },
            Hex("0A 00 00 00 01 00 00 00 00 FF 00 00 01 00 00 00 00 00 14 00 00 00 00 00"
                "F3 01 00 01 00 00 00 00 20 4E 00 00 30 20 4E 00 00"
                "30 00 00 2A 68 30 00 00 2B 68 30 00 00 2B 68"
                "30 E0 B1 00 00 30 E0 B1 00 00"
                "30 00 00 D6 97 30 00 00 D5 97 30 00 00 D5 97")},
        {"gradient fill without matrix or gradient",
            [](FlaShape& s) { s.AddFillStyle(new FlaFillStyle(FlaFillStyle::kLinearGradient)); },
            test::Cat({Hex("00 00 00 00 01 00 00 00 00 FF 10 00"), Hex(kIdentityMatrix), Hex("00 00 00")})},
        {"predefined record wins",
            [](FlaShape& s) {
                // The circle is drawn first to show that nothing of it is written once a
                // predefined record is set.
                s.AddCircle(0, 0, 5, new FlaFillStyle(0));
                s.SetPredefinedRecord(Hex("DE AD BE EF"));
            },
            Hex("DE AD BE EF")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlaShape shape;
        c.draw(shape);
        EXPECT_EQ(Written([&](FlaArchive& a) { return shape.Serialise(a); }), c.bytes);
    }
}

TEST_F(FlaModelTest, InstancesTakeMatricesPositionsAndAlpha)
{
    FlaInstance5 instance;
    EXPECT_EQ(instance.symbol_id, 1);
    EXPECT_EQ(instance.color_transform_kind, 0);
    // SetX and SetY also write the translation of the matrix, so that the two agree.
    instance.SetX(15);
    instance.SetY(-3);
    EXPECT_EQ(instance.matrix->translate_x, 15);
    EXPECT_EQ(instance.matrix->translate_y, -3);
    auto* m = new FlaMatrix;
    m->translate_x = 200;
    m->translate_y = -40;
    // With 1 as second argument the position follows the matrix: x and y take its translation. The
    // instance owns the matrix from here on.
    instance.SetMatrix(m, 1);
    EXPECT_EQ(instance.x, 200);
    EXPECT_EQ(instance.y, -40);
    // A null matrix is ignored and the present one kept.
    instance.SetMatrix(nullptr, 1);
    EXPECT_EQ(instance.matrix.get(), m);
    auto* other = new FlaMatrix;
    other->translate_x = 1;
    // With 0 the matrix is replaced but x stays 200, although the new translation is 1.
    instance.SetMatrix(other, 0);
    EXPECT_EQ(instance.x, 200);

    // Takes the transform away, so that SetAlpha has to create one.
    instance.color_transform.reset();
    instance.SetAlpha(0.5);
    ASSERT_NE(instance.color_transform, nullptr);
    EXPECT_EQ(instance.color_transform->alpha_multiplier, 128);
    EXPECT_EQ(instance.color_transform_kind, 4);
    // A null transform changes nothing, and the kind stays 4, which SetAlpha set; a real one sets
    // it to 3.
    instance.SetColorTransform(nullptr);
    EXPECT_EQ(instance.color_transform_kind, 4);
    instance.SetColorTransform(new FlaColorTransform);
    EXPECT_EQ(instance.color_transform_kind, 3);
}

TEST_F(FlaModelTest, ButtonInstanceRecord)
{
    FlaButtonInstance5 button;
    button.symbol_id = 5;
    // These 83 bytes do not depend on the script. The symbol id 5 is in them as 05 00, and what
    // follows is the script alone.
    const Bytes head = test::Cat(
        {Hex("00 00 00 80 00 00 00 80 08"), Hex(kIdentityMatrix), Hex("00 00 00 00 01"), Hex(kIdentityTransform),
            Hex("00 00 00 00 FF FF FF FF 00 05 00"), Hex("00 00 00 00 01 00 00 00 00 01 00 00 00 05 00 00 00 00")});
    const Bytes empty = Written([&](FlaArchive& a) { return button.Serialise(a); });
    EXPECT_EQ(empty.size(), 88u);
    EXPECT_EQ(empty, test::Cat({head, Hex("02 00 00 00 00")}));

    button.UseScriptText();
    button.AppendScript(L"on (release) {");
    // The event word is not part of the text form, so 9 appears nowhere in the bytes. The text has
    // 14 characters and \r\n, hence the length 0x10.
    button.event_word = 9;
    EXPECT_EQ(Written([&](FlaArchive& a) { return button.Serialise(a); }),
        test::Cat({head, Hex("01 00 00 00 10"), test::Ascii("on (release) {\r\n"), Hex("00")}));
}

TEST_F(FlaModelTest, TextRecordOfALetterClip)
{
    FlaText text;
    text.SetText(L"W");
    EXPECT_EQ(text.text_length, 1u);
    // Kind and options share a byte: 128 + 3 is 0x83.
    text.SetTextKind(3);
    text.SetTextOptions(128);
    text.SetAlignment(2);
    text.SetVariableName(L"dummyletter");
    // The character set is stored with one byte per character, 01 57, while the text at the end of
    // the record takes two, 57 00.
    text.SetCharacterSet(L"W");
    EXPECT_EQ(Written([&](FlaArchive& a) { return text.Serialise(a); }),
        test::Cat({Hex("00 00 00 80 00 00 00 80 05"), Hex(kIdentityMatrix),
            Hex("00 00 00 00 58 02 00 00 00 00 00 00 58 02 00 00 01 00 83 21 00 00 00 00 0B"),
            test::Ascii("dummyletter"), Hex("01 57"), Hex("01 00 05 F0 00 05"), test::Ascii("Arial"),
            Hex("00 00 FF FF 00 00 00 00 00 00 00 02 00 00 00 00 00 00 00 00 00 00 00 57 00 00")}));

    FlaText plain;
    // The size has to be set before SetHeightToSize, which copies it into the box height.
    plain.SetSize(400);
    plain.SetHeightToSize();
    plain.SetPosition(20, -20);
    EXPECT_EQ(plain.box_height, 400);
    const Bytes bytes = Written([&](FlaArchive& a) { return plain.Serialise(a); });
    // Kind 0 writes a single 00 where the kind and options go.
    EXPECT_EQ(Bytes(bytes.begin() + 49, bytes.begin() + 56), Hex("01 00 00 00 00 00 00"));
    // The matrix starts at byte 9 and its translation 16 bytes further, at 25: 20 is 14 00 00 00
    // and -20 is EC FF FF FF.
    EXPECT_EQ(Bytes(bytes.begin() + 25, bytes.begin() + 33), Hex("14 00 00 00 EC FF FF FF"));
}

TEST_F(FlaModelTest, DocumentWrittenThroughAnFlaFileReachesTheReaders)
{
    FlaDocument5 doc;
    FlaSymbol* symbol = doc.AddSymbol();
    FlaKeyframe* key = doc.Page(0)->timeline->AddLayer()->AddKeyframe();
    // The instance refers to the symbol by its id, not by a pointer.
    key->AddInstance()->symbol_id = symbol->Id();
    symbol->timeline->AddLayer()->AddKeyframe()->shape->AddSolidRectangle(0, 0, 20, 20, 0xFF00FF);

    test::ScratchFolder folder;
    const auto path = folder / "doc.fla";
    // Something must already be there, so that opening without permission to overwrite is refused.
    test::WriteFile(path, test::Ascii("old"));
    std::vector<std::pair<std::string, Bytes>> streams;
    {
        FlaFile file;
        EXPECT_FALSE(file.Open(test::AsPath(path), false));
        ASSERT_TRUE(file.Open(test::AsPath(path), true));
        // Created first but written last, to show that streams can be filled in any order while
        // the file is open.
        CfStream* contents = file.compound_file.AddStream(L"Contents");
        auto add = [&](const std::wstring& name, FlaTimeline& timeline) {
            FlaArchive archive;
            // The page tag goes in front of the timeline, and both end up in one stream.
            FlaPageTag().Write(archive);
            timeline.Serialise(archive);
            const Bytes& bytes = archive.TakeBuffer(true);
            file.compound_file.AddStream(name)->Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()), nullptr);
            // Keeps a copy, as the archive is gone when the lambda returns.
            streams.emplace_back(std::string(name.begin(), name.end()), bytes);
        };
        add(L"Page 1", *doc.Page(0)->timeline);
        add(L"Symbol 1", *symbol->timeline);
        contents->Write("C", 1, nullptr);
        // The destructor writes the file.
    }
    // A compound file is made of whole 512-byte sectors.
    EXPECT_EQ(test::ReadFile(path).size() % 512, 0u);
    for (const auto& [name, bytes] : streams) {
        const test::RunResult cat = test::Run({"gsf", "cat", path.string(), name});
        EXPECT_EQ(cat.status, 0);
        // Compared inside EXPECT_TRUE, so that a mismatch prints the stream's name and not two
        // long byte lists.
        EXPECT_TRUE(Bytes(cat.out.begin(), cat.out.end()) == bytes) << name;
    }
    // A second reader lists the streams; Contents must be there with its single byte.
    const test::RunResult ole = test::Run({"/usr/bin/python3", test::DataPath("ole_dump.py"), path.string()});
    EXPECT_EQ(ole.status, 0) << ole.out;
    EXPECT_NE(ole.out.find("1 stream Contents 1 "), std::string::npos) << ole.out;
}

} // namespace
