// Text items and the project document: limits, timeline chaining, and the
// project file read and written again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <unordered_set>

#include "animation/effect_registry.h"
#include "animation/none_effect.h"
#include "animation/text_data.h"
#include "animation/text_fx.h"
#include "animation/text_item.h"
#include "core/font.h"
#include "project_test_support.h"

using qltest::ReadWith;
using qltest::Scratch;
using qltest::WriteWith;

namespace {

// The effect registry is one shared object, so it is emptied and filled before each test and
// emptied after it. Items look up their effects by name there, so they should be made in the test
// body, after SetUp. Documents local to a test body are gone before TearDown empties the registry.
class ProjectDocument : public ::testing::Test {
protected:
    void SetUp() override
    {
        EffectRegistry::Get().Reset();
        EffectRegistry::Get().RegisterAll();
    }
    void TearDown() override { EffectRegistry::Get().Reset(); }
    Scratch dir;
};

// The project file as the application writes it around the document.
std::string ProjectText(const Scratch& dir, const text_data& doc, const std::string& name)
{
    // The returned text is what the callback wrote, without the XML head and tail that surround it
    // in the file; a test that compares whole files has to add both.
    return WriteWith(
        dir,
        [&](XmlWriter& w) {
            w << L"<quillet version_major=\"1\" version_minor=\"121\" platform=\"mac\">\n";
            doc.WriteXml(w);
            w << L"</quillet>\n";
        },
        name);
}

// Reads the document element out of a whole project file; opened as the
// application opens it, the file's declared encoding decides how Base64
// texts decode.
bool ReadProject(const Scratch& dir, const std::string& name, text_data& doc, bool open = false)
{
    XmlDocument file;
    if (!(open ? file.Open(dir.At(name)) : file.Load(dir.At(name))))
        return false;
    XmlElement root;
    if (!file.GetRoot(root))
        return false;
    // The root stands above the quillet element, so the quillet element is its first child and
    // text_data lies one level further down.
    XmlChildren top;
    root.GetChildren(top);
    XmlElement quillet;
    if (!top.At(0, quillet))
        return false;
    XmlChildren children;
    quillet.GetChildren(children);
    for (std::int32_t i = 0; i < children.Count(); ++i) {
        XmlElement child;
        WString childName;
        if (children.At(i, child) && child.GetName(childName) && std::wcscmp(childName.Get(), L"text_data") == 0) {
            // Reading adds items to those already there, so the document is emptied first. The
            // search ends at the first text_data element; without one the document is left
            // untouched and the result is false.
            doc.Reset();
            doc.ReadXml(child);
            return true;
        }
    }
    return false;
}

} // namespace

TEST_F(ProjectDocument, NewItemDefaults)
{
    text_item item;
    EXPECT_TRUE(item.text.empty());
    EXPECT_EQ(item.style.colour, 0xFFFFFFu);
    EXPECT_EQ(item.alpha, 255u);
    EXPECT_TRUE(item.align_to_doc);
    EXPECT_EQ(item.scale_x, 100.0);
    EXPECT_EQ(item.scale_y, 100.0);
    EXPECT_EQ(item.loop, 0u);
    EXPECT_EQ(item.loop_count, 1u);
    // Effect and exit effect are both present from the start, as the "[None]" entries, so code
    // that plays or writes an item finds an effect in each place.
    ASSERT_NE(item.effect, nullptr);
    EXPECT_EQ(item.effect->name, L"[None]");
    ASSERT_NE(item.effect->out_fx, nullptr);
    EXPECT_EQ(item.effect->out_fx->name, L"[None]");
    // The link to a document is set when the item is inserted, not before.
    EXPECT_EQ(item.document, nullptr);
}

TEST_F(ProjectDocument, ItemSettersCheckTheirRanges)
{
    text_item item;
    struct Case {
        // The setters take 64-bit values, so a number such as -1 or 256 reaches the range check as
        // it is and is not wrapped into a narrower or unsigned field first.
        bool (text_item::*set)(std::int64_t);
        std::int64_t value;
        bool ok;
    };
    // The limits are inclusive. The cases cover both sides of several of them: tracking accepts
    // 5000 and refuses 5001, font size accepts 1000 and refuses 0 and 1001.
    const Case cases[] = {
        {&text_item::SetTracking, 5000, true},
        {&text_item::SetTracking, 5001, false},
        {&text_item::SetX, 5001, false},
        {&text_item::SetX, -5000, true},
        {&text_item::SetY, -5001, false},
        {&text_item::SetLeading, -5000, true},
        {&text_item::SetAlpha, 256, false},
        {&text_item::SetAlpha, 0, true},
        {&text_item::SetStartTime, -1, false},
        {&text_item::SetStartTime, 2000000, true},
        {&text_item::SetDuration, 2000001, false},
        {&text_item::SetFontSize, 0, false},
        {&text_item::SetFontSize, 1001, false},
        {&text_item::SetFontSize, 1000, true},
    };
    // One item goes through all the cases in order, so the checks below also show that a refused
    // value changes nothing: tracking is still 5000 after 5001 was refused.
    for (const Case& c : cases)
        EXPECT_EQ((item.*c.set)(c.value), c.ok) << c.value;
    EXPECT_EQ(item.tracking, 5000);
    EXPECT_EQ(item.x, -5000);
    EXPECT_EQ(item.alpha, 0u);
    EXPECT_EQ(item.start_time, 2000000u);
    EXPECT_EQ(item.style.font.GetSize(), 1000u);
    EXPECT_EQ(text_item::MaxTracking(), 5000);
}

TEST(TextItem, PlacementAnglesFollowTheRotateType)
{
    // A rotation uses the first angle for both results, so 30 and 10 give 30 and 30. A skew keeps
    // the two apart, so 15 and -20 come back as they are.
    const struct {
        std::uint32_t type;
        double skew0, skew1;
        double angle0, angle1;
    } cases[] = {
        {kRotateNormal, 30, 0, 30, 30}, {kRotateNormal, 30, 10, 30, 30}, // a rotation ignores the second angle
        {kRotateNormal, 0, 10, 0, 0}, {kRotateSkew, 15, -20, 15, -20}, {kRotateSkew, 0, -20, 0, -20},
        {kRotateSkew, 0, 0, 0, 0}, {7, 30, 40, 0, 0}, // an unknown type stays upright
    };
    for (const auto& c : cases) {
        text_item item;
        item.SetRotateType(c.type);
        item.SetSkew(c.skew0, c.skew1);
        const text_item::PlacementAngles a = item.Angles();
        EXPECT_EQ(a.angle0, c.angle0) << c.type << " " << c.skew0 << "," << c.skew1;
        EXPECT_EQ(a.angle1, c.angle1) << c.type << " " << c.skew0 << "," << c.skew1;
    }
}

TEST(FormatTime, Examples)
{
    // The format is minutes, seconds and hundredths, and the remainder is cut off, not rounded:
    // 999 ms shows .99 and 5 ms shows .00. The largest time, 2000000 ms, is 2000 seconds or 33
    // minutes and 20 seconds.
    const std::pair<std::uint32_t, const wchar_t*> cases[] = {
        {0, L"00:00.00"},
        {5, L"00:00.00"},
        {999, L"00:00.99"},
        {1234, L"00:01.23"},
        {59999, L"00:59.99"},
        {61005, L"01:01.00"},
        {2000000, L"33:20.00"},
    };
    for (const auto& [ms, text] : cases)
        EXPECT_EQ(FormatTime(ms), text) << ms;
}

TEST_F(ProjectDocument, ItemReadsLegacyFieldsAndIgnoresValuesOutOfRange)
{
    // The fields start with values that differ from their defaults, so that a field left alone can
    // be told from one that was reset.
    text_item item;
    item.x = 12;
    item.y = -34;
    item.alpha = 200;
    item.start_time = 700;
    item.duration = 900;
    item.tracking = 5;
    // "SGk=" is "Hi" in Mac Roman bytes; the file declares no UTF encoding.
    ReadWith(dir,
        "<text_item text=\"SGk=\" loop=\"Forever\" halign=\"Center\" alpha=\"-1\" x=\"6000\" y=\"-9000\" "
        "duration=\"-5\" start_time=\"3000000\" font_size=\"0\" tracking=\"x\" />",
        [&](XmlElement& e) { item.ReadXml(e); });
    EXPECT_EQ(item.text, L"Hi");
    // The loop word is matched without regard to case, unlike the alignment word below.
    EXPECT_EQ(item.loop, 2u);
    EXPECT_EQ(item.halign, 0u); // only the exact word is taken
    // Out of range: each field keeps what it held.
    EXPECT_EQ(item.alpha, 200u);
    EXPECT_EQ(item.x, 12);
    EXPECT_EQ(item.y, -34);
    EXPECT_EQ(item.start_time, 700u);
    // A negative time counts as 0; an empty number reads as 0.
    EXPECT_EQ(item.duration, 0u);
    EXPECT_EQ(item.tracking, 0);
    // Font sizes in the file are pulled to the nearest limit, 0 to 1 and 99999 to 1000, whereas
    // SetFontSize refuses such values.
    EXPECT_EQ(item.style.font.GetSize(), 1u);
    EXPECT_EQ(item.effect->name, L"[None]"); // no text_fx child

    // When an item has both the plain txt and the encoded text, txt wins.
    text_item both;
    ReadWith(
        dir, "<text_item txt=\"plain\" text=\"SGk=\" font_size=\"99999\" />", [&](XmlElement& e) { both.ReadXml(e); });
    EXPECT_EQ(both.text, L"plain");
    EXPECT_EQ(both.style.font.GetSize(), 1000u);
}

TEST_F(ProjectDocument, ItemReadsTheFontRecordInEitherByteOrder)
{
    // Size 24 in the first word, bold and italic (3) in the fifth: little
    // endian, then as a big-endian machine wrote it.
    const char* records[] = {"GAAAAAAAAAAAAAAAAAAAAAMAAAAAAAAAAAAAAA==", "AAAAGAAAAAAAAAAAAAAAAAAAAAMAAAAAAAAAAA=="};
    for (const char* record : records) {
        text_item item;
        ReadWith(dir, std::string("<text_item font_size=\"10\" font=\"") + record + "\" />",
            [&](XmlElement& e) { item.ReadXml(e); });
        // The font record takes precedence over the font_size attribute, or the size would be 10.
        // The byte order has to be recognised: 24 read the wrong way round would be 402653184.
        EXPECT_EQ(item.style.font.GetSize(), 24u) << record;
        EXPECT_TRUE(item.style.font.IsBold()) << record;
        EXPECT_TRUE(item.style.font.IsItalic()) << record;
    }
}

TEST_F(ProjectDocument, UnknownEffectKeepsTheCurrentOne)
{
    text_item item;
    // A project may name an effect that is not registered. The item then keeps the effect it has,
    // so the pointer never becomes null through reading.
    ReadWith(dir, "<text_item txt=\"a\"><text_fx name=\"No Such Effect\" /></text_item>",
        [&](XmlElement& e) { item.ReadXml(e); });
    ASSERT_NE(item.effect, nullptr);
    EXPECT_EQ(item.effect->name, L"[None]");
}

TEST_F(ProjectDocument, WhatStandsBeforeTheExitEffectIsSkipped)
{
    // An exit effect is a text_fx inside the text_fx of the item. The three cases put stray text,
    // a comment and another element before it, so taking simply the first child would miss it.
    const char* const before[] = {">", "<!-- exit follows -->", "<junk name=\"Remove\" />"};
    for (const char* b : before) {
        SCOPED_TRACE(b);
        text_item item;
        ReadWith(dir,
            std::string("<text_item txt=\"a\"><text_fx name=\"[None]\">") + b
                + "<text_fx name=\"Remove\" apply_delay=\"10\" /></text_fx></text_item>",
            [&](XmlElement& e) { item.ReadXml(e); });
        ASSERT_NE(item.effect, nullptr);
        ASSERT_NE(item.effect->out_fx, nullptr);
        EXPECT_EQ(item.effect->out_fx->name, L"Remove");

        // Saved and opened again, the exit effect stays.
        const std::string saved = WriteWith(dir, [&](XmlWriter& w) { item.WriteXml(w); });
        text_item again;
        ReadWith(dir, saved, [&](XmlElement& e) { again.ReadXml(e); });
        ASSERT_NE(again.effect, nullptr);
        ASSERT_NE(again.effect->out_fx, nullptr);
        EXPECT_EQ(again.effect->out_fx->name, L"Remove");
        // The junk element also carries the name "Remove" but no delay, so the value 10 shows that
        // the real text_fx was read.
        EXPECT_EQ(again.effect->out_fx->apply_delay, 10u);
        // Written to a second file and compared as text, so that any attribute that drifts between
        // reading and writing shows up, not just the two checked above.
        EXPECT_EQ(WriteWith(
                      dir, [&](XmlWriter& w) { again.WriteXml(w); }, "again.xml"),
            saved);
    }
}

TEST_F(ProjectDocument, SizeLimitsAndScaleToFit)
{
    text_data doc;
    // Both sides must lie between 10 and 2000. A refused size changes neither of them, so the
    // width stays at its default of 320.
    EXPECT_FALSE(doc.SetSize(9, 240));
    EXPECT_FALSE(doc.SetSize(2001, 240));
    EXPECT_FALSE(doc.SetSize(-5, 240));
    EXPECT_EQ(doc.width, 320);
    EXPECT_TRUE(doc.SetSize(2000, 10));
    // While the image is scaled to fit, which is the default, its size follows the stage. With the
    // option off, the later change to 640 by 480 leaves it at 2000 by 10.
    EXPECT_EQ(doc.bgimage_width, 2000);
    doc.SetImageScaleToFit(false);
    EXPECT_TRUE(doc.SetSize(640, 480));
    EXPECT_EQ(doc.bgimage_width, 2000);
    EXPECT_EQ(doc.bgimage_height, 10);
    EXPECT_FALSE(doc.SetFps(0.5));
    EXPECT_TRUE(doc.SetFps(12.5));
    EXPECT_FALSE(doc.SetImageQuality(0));
    EXPECT_FALSE(doc.SetImageWidth(2001));
}

TEST_F(ProjectDocument, AnchoredItemsFollowTheStage)
{
    text_data doc;
    auto* item = new text_item();
    item->SetHAlign(kAlignCenter);
    item->SetVAlign(kAlignBottom);
    // Items are handed over as raw pointers and nothing here deletes them; the document holds them
    // from this call on.
    doc.InsertItem(item, 0);
    // Written straight to the field so that the item is away from its anchor. Setting the size the
    // document already has must not pull it back.
    item->x = 7;
    EXPECT_TRUE(doc.SetSize(320, 240)); // the same size moves nothing
    EXPECT_EQ(item->x, 7);
    EXPECT_TRUE(doc.SetSize(641, 480));
    // The centre is half the width in whole pixels, 641 / 2 = 320, and the bottom anchor is the
    // full height of 480.
    EXPECT_EQ(item->x, 320);
    EXPECT_EQ(item->y, 480);
}

TEST_F(ProjectDocument, InsertRemoveAndMove)
{
    text_data doc;
    // InsertItem returns the index actually used, and -1 for a null item, which is not added.
    EXPECT_EQ(doc.InsertItem(nullptr, 0), -1);
    EXPECT_EQ(doc.InsertItem(new text_item(), 0), 0);
    EXPECT_EQ(doc.InsertItem(new text_item(), 1), 1);
    EXPECT_EQ(doc.InsertItem(new text_item(), 2), 2);
    auto* seventh = new text_item();
    // An index past the end appends, so 7 becomes 3 in a list of three.
    EXPECT_EQ(doc.InsertItem(seventh, 7), 3);
    auto* second = new text_item();
    EXPECT_EQ(doc.InsertItem(second, 2), 2);
    EXPECT_EQ(doc.ItemAt(2), second);
    EXPECT_EQ(second->document, &doc);
    EXPECT_EQ(doc.ItemAt(-1), nullptr);
    EXPECT_EQ(doc.ItemAt(5), nullptr);
    // Moves have to stay inside the list: the last of five items cannot go down and the first
    // cannot go up. A good move swaps two neighbours, which takes the item from 2 to 3.
    EXPECT_FALSE(doc.MoveItemDown(4));
    EXPECT_FALSE(doc.MoveItemUp(0));
    EXPECT_TRUE(doc.MoveItemDown(2));
    EXPECT_EQ(doc.ItemAt(3), second);
    EXPECT_TRUE(doc.RemoveItem(4));
    // The same index is refused the second time because four items are left and 4 is now past the
    // end.
    EXPECT_FALSE(doc.RemoveItem(4));
    EXPECT_EQ(doc.ItemCount(), 4);
}

TEST_F(ProjectDocument, ChainedStartTimes)
{
    text_data doc;
    auto* first = new text_item();
    auto* chained = new text_item();
    doc.InsertItem(first, 0);
    doc.InsertItem(chained, 1);
    // At 12 fps, 500 ms is frame 6. The hold of 2000 ms adds 24 frames, and frame 30 is 2500 ms,
    // the start expected below.
    first->SetStartTime(500);
    // An empty text under "[None]" plays its hold alone: 24 frames at 12 fps,
    // from frame 6; the chained item starts on frame 30.
    first->SetDuration(2000);
    ASSERT_EQ(first->Frames(true), 24u);
    chained->SetStartAfterPrevious(true);
    // This value must not survive: the start of a chained item is computed from the item before
    // it.
    chained->SetStartTime(42);
    doc.ChainStartTimes();
    EXPECT_EQ(chained->start_time, 2500u);

    // A chain that would end beyond the limit starts at the limit, never
    // where an earlier state of the project put it.
    first->SetStartTime(1999000);
    doc.ChainStartTimes();
    EXPECT_EQ(chained->start_time, 2000000u);

    // The first item has nothing before it to follow, so chaining puts it at 0, and the second
    // then starts after its 2000 ms.
    first->SetStartAfterPrevious(true);
    doc.ChainStartTimes();
    EXPECT_EQ(first->start_time, 0u);
    EXPECT_EQ(chained->start_time, 2000u);
}

// Chaining from the one item that changed gives every item the start the
// whole chain gives it, and names the rows that may show something new:
// from that item to the last whose start moved.
TEST_F(ProjectDocument, ChainingFromTheChangedItemGivesTheWholeChainsStarts)
{
    // Five items of one second each (12 frames at 12 fps); the fourth is
    // not chained and starts at 10 s.
    auto make = [](text_data& doc) {
        // After chaining, the starts are 0, 1000, 2000, 10000 and 11000. The fourth item cuts the
        // chain, so a change in the first three cannot reach it or the fifth.
        for (int i = 0; i < 5; ++i) {
            auto* item = new text_item();
            item->SetDuration(1000);
            item->SetStartAfterPrevious(i != 0 && i != 3);
            item->SetStartTime(i == 3 ? 10000 : 0);
            doc.InsertItem(item, i);
        }
        doc.ChainStartTimes();
    };
    struct Case {
        const char* what;
        int changed;
        std::function<void(text_item&)> change;
        int first, last; // the span answered
    };
    // When the first item lasts 3000 ms, the second moves to 3000 and the third to 4000, so the
    // span is 0 to 2. When the fourth is chained it drops from 10000 to 3000 and the fifth to
    // 4000, which gives 3 to 4. A change that moves nothing still answers the changed item itself.
    const Case cases[] = {
        {"nothing changed", 1, [](text_item&) {}, 1, 1},
        {"the first lasts longer", 0, [](text_item& i) { i.SetDuration(3000); }, 0, 2},
        {"the second lasts longer", 1, [](text_item& i) { i.SetDuration(1500); }, 1, 2},
        {"the third is no longer chained", 2, [](text_item& i) { i.SetStartAfterPrevious(false); }, 2, 2},
        {"the unchained fourth starts later", 3, [](text_item& i) { i.SetStartTime(12000); }, 3, 4},
        {"the fourth is chained", 3, [](text_item& i) { i.SetStartAfterPrevious(true); }, 3, 4},
        {"the last lasts longer", 4, [](text_item& i) { i.SetDuration(9000); }, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same change is made to two equal documents. One chains everything and serves as the
        // expected result, the other starts from the changed item.
        text_data whole, from;
        make(whole);
        make(from);
        c.change(*whole.ItemAt(c.changed));
        c.change(*from.ItemAt(c.changed));
        whole.ChainStartTimes();
        const text_data::Span span = from.ChainStartTimesFrom(from.ItemAt(c.changed));
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(from.ItemAt(i)->start_time, whole.ItemAt(i)->start_time) << "item " << i;
        EXPECT_EQ(span.first, c.first);
        EXPECT_EQ(span.last, c.last);
    }
    text_data doc;
    make(doc);
    // An item that is not in the document has no place in the chain, so the span is empty.
    text_item outside;
    EXPECT_TRUE(doc.ChainStartTimesFrom(&outside).Empty());
}

// The record of changes names what the document's own operations change,
// and nothing else: items added, and those whose start or place moved;
// whether items came, went or moved; a removed item leaves it.
TEST_F(ProjectDocument, TheRecordNamesWhatTheDocumentsOperationsChanged)
{
    text_data doc;
    auto* anchored = new text_item();
    anchored->SetHAlign(kAlignRight);
    auto* free = new text_item();
    free->SetAlignToDoc(false);
    free->SetDuration(1000);
    auto* chained = new text_item();
    chained->SetStartAfterPrevious(true);
    doc.InsertItem(anchored, 0);
    doc.InsertItem(free, 1);
    doc.InsertItem(chained, 2);
    using Named = std::unordered_set<const text_item*>;
    EXPECT_EQ(doc.GetChanges().items, (Named{anchored, free, chained}));
    EXPECT_TRUE(doc.GetChanges().order);

    doc.ClearChanges();
    // The chained item moves to 1000, the end of the free one, and is the one item named. The
    // second pass finds the start already right and records nothing, so repeated chaining does not
    // pile up changes.
    doc.ChainStartTimes();
    EXPECT_EQ(doc.GetChanges().items, Named{chained});
    EXPECT_FALSE(doc.GetChanges().order);
    doc.ClearChanges();
    doc.ChainStartTimes();
    EXPECT_EQ(doc.GetChanges().items, Named{});

    // Just the right-aligned item depends on the width. The free one is not aligned to the
    // document and the chained one keeps its place.
    EXPECT_TRUE(doc.SetSize(400, 240));
    EXPECT_EQ(doc.GetChanges().items, Named{anchored});
    doc.ClearChanges();
    // Moving also chains the start times again, without a separate call. The two items that
    // changed places are not named themselves; the order flag stands for them.
    EXPECT_TRUE(doc.MoveItemDown(0));
    EXPECT_TRUE(doc.GetChanges().order);
    // The free text now comes first and lasts as long; the chained one
    // follows the anchored one, which lasts no time.
    EXPECT_EQ(doc.GetChanges().items, Named{chained});
    // Index 2 is the chained item, still named from the move. Taking it out of the record keeps
    // the set from holding a pointer to an item that has left the document.
    EXPECT_TRUE(doc.RemoveItem(2));
    EXPECT_EQ(doc.GetChanges().items, Named{});
    // Edits made on an item directly go past the document, so the caller reports them with this
    // call.
    doc.NoteItemChange(free);
    EXPECT_EQ(doc.GetChanges().items, Named{free});
    doc.Reset();
    EXPECT_EQ(doc.GetChanges().items, Named{});
    // Reset forgets the named items but reports a change of order, which tells a view that its
    // list of rows no longer holds.
    EXPECT_TRUE(doc.GetChanges().order);
}

TEST_F(ProjectDocument, HasContentAndReset)
{
    text_data doc;
    EXPECT_FALSE(doc.HasContent());
    // A document without any items can still have content: an action at the end of the movie is
    // enough.
    doc.swf_data.SetMovieEndAction(1);
    EXPECT_TRUE(doc.HasContent());
    doc.InsertItem(new text_item(), 0);
    doc.Reset();
    // A new project starts from the default behaviour, not the previous one's.
    EXPECT_EQ(doc.swf_data.end_action, 0u);
    EXPECT_EQ(doc.ItemCount(), 0);
    EXPECT_FALSE(doc.HasContent());
    // A frame rate other than the default counts as well.
    doc.SetFps(24);
    EXPECT_TRUE(doc.HasContent());
}

TEST_F(ProjectDocument, WordsAndCodesOfTheDocumentElement)
{
    text_data doc;
    doc.SetBackgroundColor(0xFFFFFF);
    // Codes without a word are written in different ways: the unknown image format comes out as
    // "jpeg", the unknown background type as an empty value. Colours are written in decimal, so
    // 0xFFFFFF is 16777215.
    doc.SetImageFormat(7);
    doc.bgtype = 9;
    const std::string text = WriteWith(dir, [&](XmlWriter& w) { doc.WriteXml(w); });
    EXPECT_EQ(text.rfind("<text_data width=\"320\" height=\"240\" fps=\"12\" compress=\"false\" protect=\"false\" "
                         "pad_main_timeline=\"false\" bgcolor=\"16777215\" bgtype=\"\" bgimage_use=\"false\" "
                         "bgimage_src=\"",
                  0),
        0u)
        << text;
    // The text_items element is written even when there are no items.
    EXPECT_NE(text.find("bgimage_format=\"jpeg\" >\n<text_items>\n</text_items>\n<swf_data "), std::string::npos);

    text_data back;
    // An empty background type is no word, so the 3 set here has to survive the reading.
    back.bgtype = 3;
    ReadWith(dir, text, [&](XmlElement& e) { back.ReadXml(e); });
    EXPECT_EQ(back.bgtype, 3u);
    EXPECT_EQ(back.bgcolor, 0xFFFFFFu);

    // Values outside the setters' ranges are ignored: the fields keep what
    // they held.
    struct Case {
        const char* attributes;
        std::int32_t width, height;
        float fps;
        std::int32_t image_width, image_height, quality;
    };
    // The first three cases lie outside the limits and the last lies exactly on them. A NaN rate
    // needs care in the range check, since any ordered comparison with it is false: a test for
    // "too small or too large" alone would let it through.
    const Case cases[] = {
        {"bgtype=\"Color\" fps=\"0.5\" width=\"5\" height=\"3\" bgimage_quality=\"0\"", 550, 400, 15.0f, 300, 200, 70},
        {"width=\"99999\" height=\"2001\" fps=\"121\" bgimage_width=\"9\" bgimage_height=\"2001\" "
         "bgimage_quality=\"101\"",
            550, 400, 15.0f, 300, 200, 70},
        {"fps=\"nan\" width=\"-1\" bgimage_quality=\"-80\"", 550, 400, 15.0f, 300, 200, 70},
        {"width=\"10\" height=\"2000\" fps=\"120\" bgimage_width=\"2000\" bgimage_height=\"10\" "
         "bgimage_quality=\"1\"",
            10, 2000, 120.0f, 2000, 10, 1},
    };
    for (const Case& c : cases) {
        text_data other;
        // Switched off before the size is set, or the image would follow the stage and its 300 by
        // 200 could not be checked separately.
        other.bgimage_scaletofit = false;
        other.SetSize(550, 400);
        other.SetFps(15);
        other.SetImageWidth(300);
        other.SetImageHeight(200);
        other.SetImageQuality(70);
        ReadWith(dir, std::string("<text_data ") + c.attributes + " />", [&](XmlElement& e) { other.ReadXml(e); });
        EXPECT_EQ(other.bgtype, 0u) << c.attributes;
        EXPECT_EQ(other.width, c.width) << c.attributes;
        EXPECT_EQ(other.height, c.height) << c.attributes;
        EXPECT_EQ(other.fps, c.fps) << c.attributes;
        EXPECT_EQ(other.bgimage_width, c.image_width) << c.attributes;
        EXPECT_EQ(other.bgimage_height, c.image_height) << c.attributes;
        EXPECT_EQ(other.bgimage_quality, c.quality) << c.attributes;
    }
}

TEST_F(ProjectDocument, ItemsOfAnyElementNameAndSeveralLists)
{
    text_data doc;
    // Children of text_items are read as items whatever their name, and a second list continues
    // the first, so "c" gets index 2.
    ReadWith(dir,
        "<text_data width=\"400\"><text_items><text_item txt=\"a\"/><other txt=\"b\"/></text_items>"
        "<text_items><text_item txt=\"c\"/></text_items></text_data>",
        [&](XmlElement& e) { doc.ReadXml(e); });
    ASSERT_EQ(doc.ItemCount(), 3);
    EXPECT_EQ(doc.ItemAt(1)->text, L"b");
    EXPECT_EQ(doc.ItemAt(2)->document, &doc);
}

TEST_F(ProjectDocument, MoreTextsThanSixteenBitsKeepTheirOrder)
{
    // Past 65,535 texts every text is still appended in file order, none
    // slipped in before the ones read earlier.
    constexpr int kTexts = 65540;
    std::string xml = "<text_data><text_items>";
    for (int i = 0; i < kTexts; ++i)
        xml += "<text_item txt=\"" + std::to_string(i) + "\"/>";
    xml += "</text_items></text_data>";
    text_data doc;
    ReadWith(dir, xml, [&](XmlElement& e) { doc.ReadXml(e); });
    ASSERT_EQ(doc.ItemCount(), kTexts);
    // The indexes sit on both sides of 65535, where a 16-bit index would start again at 0, and at
    // both ends of the list.
    for (int i : {0, 65534, 65535, 65536, 65539})
        EXPECT_EQ(doc.ItemAt(i)->text, std::to_wstring(i));
}

TEST_F(ProjectDocument, SecondSaveIsByteIdenticalAndKeepsLines)
{
    text_data doc;
    doc.SetSize(550, 400);
    doc.SetFps(12.5);
    doc.SetBackgroundColor(0x336699);
    doc.SetCompress(true);
    doc.swf_data.SetMouseClickAction(3);
    // Contains the characters that have to be escaped in an attribute: quote, angle brackets,
    // ampersand and apostrophe.
    doc.swf_data.SetMouseClickUrl(L"a\"b<c>&'");
    doc.swf_data.click_popup.width = 640;
    auto* item = new text_item();
    // Mixes two kinds of line end with an accented letter and a character beyond U+FFFF, so line
    // ends and encoding are tested in one text.
    item->SetText(L"line one\nline two\r\nthree \u00e9\U0001F600");
    item->SetColor(0x0000FF);
    item->SetSkew(12.5, 12.5);
    item->SetScaleX(150);
    item->SetLoop(kItemLoopTimes);
    item->SetLoopCount(3);
    doc.InsertItem(item, 0);
    auto* second = new text_item();
    second->SetText(L"x");
    second->SetStartAfterPrevious(true);
    second->SetAlpha(128);
    doc.InsertItem(second, 1);

    const std::string first = ProjectText(dir, doc, "a.qlt");
    text_data read;
    ASSERT_TRUE(ReadProject(dir, "a.qlt", read));
    ASSERT_EQ(read.ItemCount(), 2);
    // Both kinds of line end come back as a single carriage return; the pair does not turn into
    // two lines.
    EXPECT_EQ(read.ItemAt(0)->text, L"line one\rline two\rthree \u00e9\U0001F600");
    EXPECT_EQ(read.swf_data.click_url, L"a\"b<c>&'");
    EXPECT_EQ(read.swf_data.click_popup.width, 640);
    EXPECT_EQ(read.fps, 12.5f);
    const std::string second_save = ProjectText(dir, read, "b.qlt");
    text_data again;
    ASSERT_TRUE(ReadProject(dir, "b.qlt", again));
    const std::string third_save = ProjectText(dir, again, "c.qlt");
    EXPECT_EQ(second_save, third_save);
    // The first save was made from the original line ends and the second from those read back, so
    // equality means the writer already brings them to one form.
    EXPECT_EQ(first, second_save);
    // An independent parser reads the file.
    const auto lint = qltest::Run(dir, {"xmllint", "--noout", (dir / "b.qlt").string()});
    EXPECT_EQ(lint.status, 0) << lint.out;
}

TEST_F(ProjectDocument, CharactersNoTextCanHoldOpenAsReplacementsAndSaveAgain)
{
    // An unpaired surrogate and a code point past U+10FFFF, as entities and
    // as UTF-32 words of a Base64 text ("x", U+D800, "y").
    qltest::WriteAll(dir / "odd.qlt",
        qltest::XmlHead()
            + "<quillet version_major=\"1\" version_minor=\"121\" platform=\"mac\">\n<text_data><text_items>"
              "<text_item txt=\"a&#xd800;b&#x110000;c&#xDFFF;\" /><text_item text=\"eAAAAADYAAB5AAAA\" />"
              "</text_items></text_data>\n</quillet>"
            + qltest::XmlTail());
    text_data doc;
    // Opened with the declared encoding in force, because that decides how the bytes of the Base64
    // text are turned into characters.
    ASSERT_TRUE(ReadProject(dir, "odd.qlt", doc, true));
    ASSERT_EQ(doc.ItemCount(), 2);
    // Each character that cannot be held is replaced by one U+FFFD, so the letters around it keep
    // their positions and nothing after it is lost.
    EXPECT_EQ(doc.ItemAt(0)->text, L"a\uFFFDb\uFFFDc\uFFFD");
    EXPECT_EQ(doc.ItemAt(1)->text, L"x\uFFFDy");

    XmlWriter writer;
    ASSERT_TRUE(writer.Open(dir.At("saved.qlt"), XmlWriterOptions(), true));
    writer << L"<quillet version_major=\"1\" version_minor=\"121\" platform=\"mac\">\n";
    doc.WriteXml(writer);
    writer << L"</quillet>\n";
    ASSERT_TRUE(writer.Close());
    text_data again;
    ASSERT_TRUE(ReadProject(dir, "saved.qlt", again, true));
    ASSERT_EQ(again.ItemCount(), 2);
    // The replacement is an ordinary character, so it is saved and read like any other and the
    // text no longer changes.
    EXPECT_EQ(again.ItemAt(0)->text, doc.ItemAt(0)->text);
    EXPECT_EQ(again.ItemAt(1)->text, doc.ItemAt(1)->text);
}

TEST_F(ProjectDocument, FailedSaveKeepsTheOldFile)
{
    text_data doc;
    const std::string old = ProjectText(dir, doc, "keep.qlt");
    // A folder in the way: the save cannot replace it and must say so.
    std::filesystem::create_directory(dir / "folder.qlt");
    XmlWriter writer;
    // The failure is reported by Open already, before anything is written, so a caller has to
    // check this result and not just that of Close.
    EXPECT_FALSE(writer.Open(dir.At("folder.qlt"), XmlWriterOptions(), true));
    EXPECT_EQ(qltest::ReadText(dir / "keep.qlt"), qltest::XmlHead() + old + qltest::XmlTail());
}

TEST_F(ProjectDocument, HostileProjectsOpenWithUsableValues)
{
    // The numbers are negative, not finite or too large for their type: 18446744073709551615 is
    // the largest unsigned 64-bit value and 1e400 is beyond a double. The second project has stray
    // text between its items and an item with no attributes.
    const std::string hostile[] = {
        "<text_data width=\"-1\" height=\"99999999999999999999\" fps=\"nan\" bgcolor=\"-7\"><text_items>"
        "<text_item txt=\"&#x0;\" font_size=\"-3\" loop_count=\"-1\" skew0=\"inf\" scale_x=\"1e400\" "
        "start_time=\"18446744073709551615\"><text_fx name=\"Zzz\" apply_delay=\"-5\"/></text_item>"
        "</text_items><swf_data loop=\"times\" loop_count=\"-9\"/></text_data>",
        "<text_data><text_items>garbage<text_item/></text_items></text_data>",
    };
    for (const std::string& text : hostile) {
        text_data doc;
        ReadWith(dir, text, [&](XmlElement& e) { doc.ReadXml(e); });
        // The checks ask for usable ranges, not exact values, so they hold whether a bad number is
        // ignored or pulled to a limit. Sizes, times and scales outside them would break the code
        // that lays out and times the movie.
        EXPECT_GE(doc.width, 10);
        EXPECT_LE(doc.height, 2000);
        EXPECT_GE(doc.fps, 1.0f);
        for (std::int32_t i = 0; i < doc.ItemCount(); ++i) {
            const text_item* item = doc.ItemAt(i);
            EXPECT_GE(item->style.font.GetSize(), 1u);
            EXPECT_LE(item->start_time, 2000000u);
            EXPECT_TRUE(std::isfinite(item->skew0));
            EXPECT_TRUE(std::isfinite(item->scale_x));
            // The effect named in the file is unknown, and the item must still end up with one.
            EXPECT_NE(item->effect, nullptr);
        }
    }
}
