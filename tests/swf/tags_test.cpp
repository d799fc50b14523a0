/*
 * Compares the bytes that tags write with fixed sequences, and reads written tags back to see that
 * the records and a second write agree. WriteOf gives the bytes of a single record for a chosen
 * version, while ParseBack takes a whole stream and hands over the tags with their ownership.
 * Sprites get the largest share, because their children can live as records or as packed bytes and
 * both forms have to act alike. Raw pointers are taken before a unique_ptr is moved into a
 * container, so that a case can later check identity or look at the child in place.
 */
#include <gtest/gtest.h>

#include "swf/actions.h"
#include "swf/button_tags.h"
#include "swf/control_tags.h"
#include "swf/define_sprite_tag.h"
#include "swf/display_list_tags.h"
#include "swf/do_action_tag.h"
#include "swf/swf_reader.h"
#include "swf/tag_list.h"
#include "test_util.h"

namespace {

// Parses the tag bytes of a stream (no movie header) into tag objects.
std::vector<std::unique_ptr<SwfTag>> ParseBack(SwfOutStream& s, std::uint8_t version = 4)
{
    SwfReader r;
    r.LoadStream(s);
    // The stream holds tags without a movie header, so the version has to be set before ParseTags;
    // with the wrong one the 16-bit and 32-bit flag fields of clip actions would be misread.
    r.header.version = version;
    r.ParseTags(nullptr, 0);
    return r.TakeTags();
}

} // namespace

TEST(SwfTag, RecordHeaderForms)
{
    // A short header is one little-endian word, the code times 64 plus the length: 9 * 64 + 3 =
    // 579 = 0x0243, hence 43 02.
    RawTag small(9, 3);
    small.body = B({1, 2, 3});
    EXPECT_EQ(WriteOf(small), B({0x43, 0x02, 1, 2, 3}));

    struct Case {
        std::uint32_t length;
        bool force;
        Bytes header;
    };
    // A short header has six bits for the length, and 63 in them announces a 32-bit length behind
    // the word. So 62 is the largest short length, 63 itself already needs the long form, and
    // force picks the long form even for 1.
    for (const Case& c : {Case{0, false, B({0x40, 0x00})}, Case{62, false, B({0x7E, 0x00})},
             Case{63, false, B({0x7F, 0x00, 63, 0, 0, 0})}, Case{1, true, B({0x7F, 0x00, 1, 0, 0, 0})}}) {
        ShowFrameTag t;
        EXPECT_EQ(t.HeaderBytes(c.length, c.force), c.header) << c.length;
    }

    RawTag high(999, 3);
    high.body = B({7, 8, 9});
    EXPECT_EQ(WriteOf(high), B({0xC3, 0xF9, 7, 8, 9}));
}

TEST(SwfTag, RawTagKeepsOnlyTheBytesThereAre)
{
    // A body cut short by the end of the data is kept as far as it goes:
    // padding it out to a lying length would let a small hostile movie
    // claim memory without bound.
    SwfOutStream s;
    s.WriteU8(5);
    s.WriteU8(6);
    SwfReader r;
    r.LoadStream(s);
    // Code 200 with an announced length of 10, of which the stream has two bytes. The header
    // written later counts the body that was kept: 200 * 64 + 2 = 0x3202.
    RawTag t(200, 10);
    t.Read(r);
    EXPECT_EQ(t.body, B({5, 6}));
    EXPECT_EQ(WriteOf(t), B({0x02, 0x32, 5, 6}));
}

TEST(ControlTags, GoldenBytes)
{
    SetBackgroundColorTag white(255, 255, 255);
    EXPECT_EQ(WriteOf(white), B({0x43, 0x02, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(white.GetColor(), 16777215u);
    // Red sits in the lowest byte: 1 + 2 * 256 + 3 * 65536 = 197121. White reads the same in
    // either order, so it is this case that fixes the order.
    EXPECT_EQ(SetBackgroundColorTag(1, 2, 3).GetColor(), 197121u);

    FrameLabelTag a(L"a");
    EXPECT_EQ(WriteOf(a, 5), B({0xC2, 0x0A, 0x61, 0x00}));
    // At version 6 a further zero byte follows the terminator and the length grows from 2 to 3.
    // The null label below writes like an empty one, just its terminator.
    EXPECT_EQ(WriteOf(a, 6), B({0xC3, 0x0A, 0x61, 0x00, 0x00}));
    EXPECT_EQ(WriteOf(FrameLabelTag(static_cast<const wchar_t*>(nullptr)), 5), B({0xC1, 0x0A, 0x00}));

    EXPECT_EQ(WriteOf(EndTag()), B({0x00, 0x00}));
    EXPECT_EQ(WriteOf(ProtectTag()), B({0x00, 0x06}));

    ExportAssetsTag ex;
    ex.AddAsset(std::make_unique<AssetEntry>(3, L"x"), 0);
    EXPECT_EQ(WriteOf(ex), B({0x06, 0x0E, 0x01, 0x00, 0x03, 0x00, 0x78, 0x00}));
    // The second argument is an insert position, and one past the end appends. The list goes from
    // x to x y and then to z x y.
    ex.AddAsset(std::make_unique<AssetEntry>(4, L"y"), 5);
    ex.AddAsset(std::make_unique<AssetEntry>(5, L"z"), 0);
    EXPECT_EQ(ex.assets[0]->name, L"z");
    EXPECT_EQ(ex.assets[2]->name, L"y");
}

TEST(ControlTags, ImportAssetsRoundTrip)
{
    ImportAssetsTag im;
    im.url = L"lib.swf";
    im.assets.push_back(std::make_unique<AssetEntry>(7, L"clip"));
    SwfOutStream s;
    im.Write(s);
    const Bytes written = s.Bytes();
    auto tags = ParseBack(s);
    ASSERT_EQ(tags[0]->TagCode(), 57);
    EXPECT_EQ(WriteOf(*tags[0]), written);
}

TEST(DisplayListTags, PlaceObject2Layouts)
{
    PlaceObject2Tag p;
    p.SetCharacterId(5);
    p.depth = 1;
    auto m = std::make_unique<SwfMatrix>();
    m->SetIdentity();
    p.SetMatrix(std::move(m));
    // Flags 0x06; matrix 1, n=18, 65536, 65536, 0, 00000: 48 bits.
    EXPECT_EQ(WriteOf(p), B({0x8B, 0x06, 0x06, 0x01, 0x00, 0x05, 0x00, 0xC9, 0x00, 0x00, 0x40, 0x00, 0x00}));

    PlaceObject2Tag mv;
    mv.move = true;
    mv.depth = 3;
    auto c = std::make_unique<SwfCxformWithAlpha>();
    c->SetAlpha(0.5);
    mv.SetColorTransform(std::move(c));
    const Bytes b = WriteOf(mv);
    // 0x09 is the move bit 0x01 with the colour transform bit 0x08. No character id is set, so
    // nothing stands between the depth and the transform. Its first byte 0xE9 is 1 1 1010 01: both
    // term flags, a width of 10 and the first two bits of the red factor 256.
    EXPECT_EQ(b[2], 0x09);
    EXPECT_EQ(b[3], 0x03);
    EXPECT_EQ(b[5], 0xE9); // the colour transform follows the depth directly

    PlaceObject2Tag named;
    named.depth = 2;
    named.hasRatio = true;
    named.ratio = 0x0102;
    named.hasClipDepth = true;
    named.clipDepth = 9;
    PlaceObject2::SetName(named, L"FX_12");
    // 0x70 combines ratio 0x10, name 0x20 and clip depth 0x40. The fields have a fixed order in
    // the tag, so the name precedes the clip depth although it was set last.
    EXPECT_EQ(WriteOf(named), B({0x8D, 0x06, 0x70, 0x02, 0x00, 0x02, 0x01, 'F', 'X', '_', '1', '2', 0x00, 0x09, 0x00}));

    named.Reset();
    EXPECT_EQ(named.depth, 2);
    EXPECT_FALSE(named.hasRatio);
}

TEST(DisplayListTags, ClipActionsByVersion)
{
    auto make = [] {
        auto p = std::make_unique<PlaceObject2Tag>();
        p->depth = 1;
        auto clip = std::make_unique<SwfClipAction>(2);
        clip->actions->AddAction(std::make_unique<ActionStop>());
        p->AddClipAction(std::move(clip));
        return p;
    };
    // Reserved, all flags, one record (flags, size 2, Stop, End), end marker.
    EXPECT_EQ(WriteOf(*make(), 5),
        B({0x91, 0x06, 0x80, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x02, 0x00, 0x02, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00,
            0x00}));
    // Version 6 widens the all-flags field, the record flags and the end marker from 16 to 32
    // bits, two bytes more each, so the body grows from 17 to 23. The record size has four bytes
    // in both.
    EXPECT_EQ(WriteOf(*make(), 6),
        B({0x97, 0x06, 0x80, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00,
            0x00, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00}));

    // A key-press event carries its key code inside the record size; an
    // empty list still ends with its End byte.
    PlaceObject2Tag key;
    key.AddClipAction(std::make_unique<SwfClipAction>(1u << 17));
    key.clipActions[0]->keyCode = 0x41;
    EXPECT_EQ(WriteOf(key, 6),
        B({0x97, 0x06, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x00, 0x02, 0x00, 0x00,
            0x00, 0x41, 0x00, 0x00, 0x00, 0x00, 0x00}));
}

TEST(DisplayListTags, SmallTagsAndShifts)
{
    EXPECT_EQ(WriteOf(RemoveObject2Tag(7)), B({0x02, 0x07, 0x07, 0x00}));
    EXPECT_EQ(WriteOf(ShowFrameTag()), B({0x40, 0x00}));
    EXPECT_EQ(WriteOf(RemoveObjectTag(2, 3)), B({0x44, 0x01, 0x02, 0x00, 0x03, 0x00}));

    PlaceObject2Tag p;
    p.depth = 65530;
    p.SetCharacterId(3);
    // The depth is held at the 16-bit limit instead of being refused: 65530 + 10 gives 65535 and
    // the call still succeeds. An id cannot be treated so, since a clamped id would name another
    // character.
    EXPECT_TRUE(p.ShiftIds(0, 10, 0));
    EXPECT_EQ(p.depth, 65535);
    // An id shifted past 16 bits is refused and left as it was.
    EXPECT_FALSE(p.ShiftIds(65535, 0, 0));
    EXPECT_EQ(p.characterId, 3);

    PlaceObjectTag po;
    po.SetCharacterId(1);
    po.depth = 1;
    po.matrix = std::make_unique<SwfMatrix>();
    po.cxform = std::make_unique<SwfCxform>();
    po.cxform->SetBrightness(1.0);
    // id, depth, the 7-bit empty matrix padded to a byte, then the CXFORM on
    // a fresh byte: 0 1 1010, 256 x3 -> 36 bits, 5 bytes.
    EXPECT_EQ(WriteOf(po), B({0x0A, 0x01, 0x01, 0x00, 0x01, 0x00, 0x00, 0x69, 0x00, 0x40, 0x10, 0x00}));
}

TEST(DisplayListTags, RoundTripThroughTheReader)
{
    SwfOutStream s(6);
    PlaceObject2Tag p;
    p.SetCharacterId(4);
    p.depth = 2;
    auto m = std::make_unique<SwfMatrix>();
    m->translateX = 200;
    p.SetMatrix(std::move(m));
    auto c = std::make_unique<SwfCxformWithAlpha>();
    c->SetAlpha(0.25);
    p.SetColorTransform(std::move(c));
    PlaceObject2::SetName(p, L"ltr_0");
    auto clip = std::make_unique<SwfClipAction>(1);
    clip->actions->AddAction(std::make_unique<ActionPlay>());
    p.AddClipAction(std::move(clip));
    p.Write(s);
    PlaceObjectTag po;
    po.depth = 3;
    po.matrix = std::make_unique<SwfMatrix>();
    po.cxform = std::make_unique<SwfCxform>();
    po.cxform->SetTint(0x00FF00);
    po.Write(s);
    EndTag().Write(s);
    const Bytes written = s.Bytes();

    auto tags = ParseBack(s, 6);
    ASSERT_EQ(tags.size(), 3u);
    auto* back = dynamic_cast<PlaceObject2Tag*>(tags[0].get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->name, L"ltr_0");
    EXPECT_EQ(back->cxformWithAlpha->alphaMult, 64);
    ASSERT_EQ(back->clipActions.size(), 1u);
    // The End byte closes the list and is not counted as an action.
    EXPECT_EQ(back->clipActions[0]->actions->Actions().size(), 1u);
    auto* backPo = dynamic_cast<PlaceObjectTag*>(tags[1].get());
    ASSERT_NE(backPo, nullptr);
    // PlaceObject has no flag byte to announce its colour transform, so the reader has to notice
    // the bytes left behind the matrix.
    ASSERT_NE(backPo->cxform, nullptr);

    SwfOutStream again(6);
    for (auto& t : tags)
        t->Write(again);
    EXPECT_EQ(again.Bytes(), written);
}

TEST(DefineSprite, AddTagPadsAndKeepsOrder)
{
    DefineSpriteTag sprite(7, 0);
    auto first = std::make_unique<PlaceObject2Tag>();
    const SwfTag* a = first.get();
    // Frames count from 0. Placing a tag in frame 2 of an empty sprite pads it to three frames:
    // ShowFrame, ShowFrame, the tag, ShowFrame.
    EXPECT_TRUE(sprite.AddTag(std::move(first), 2));
    EXPECT_EQ(sprite.frame_count(), 3);
    auto tags = sprite.Tags();
    ASSERT_EQ(tags.size(), 4u);
    EXPECT_EQ(tags[2], a);
    EXPECT_EQ(tags[3]->TagCode(), 1);

    auto x = std::make_unique<RemoveObject2Tag>(1);
    auto y = std::make_unique<RemoveObject2Tag>(2);
    const SwfTag* px = x.get();
    const SwfTag* py = y.get();
    // A tag goes in before the ShowFrame that ends its frame and behind what the frame already
    // holds, so x stays ahead of y.
    sprite.AddTag(std::move(x), 0);
    sprite.AddTag(std::move(y), 0);
    tags = sprite.Tags();
    EXPECT_EQ(tags[0], px);
    EXPECT_EQ(tags[1], py);
    EXPECT_EQ(tags[2]->TagCode(), 1);

    // A trailing End is dropped before padding.
    DefineSpriteTag two(1, 0);
    // A null tag only pads: frame 1 gives two ShowFrames. AppendTag returns null when it has taken
    // the tag and hands the tag back when it refuses.
    two.AddTag(nullptr, 1);
    EXPECT_EQ(two.AppendTag(std::make_unique<EndTag>()), nullptr);
    two.AddTag(nullptr, 4);
    EXPECT_EQ(two.frame_count(), 5);
    EXPECT_EQ(two.Tags().size(), 5u);
    EXPECT_EQ(two.Tags().back()->TagCode(), 1);

    // A shape is not a child a sprite can hold: it comes back.
    EXPECT_NE(two.AppendTag(std::make_unique<RawTag>(2, 0)), nullptr);
    EXPECT_EQ(two.Tags().size(), 5u);

    // Frames beyond a 16-bit frame count are refused.
    EXPECT_FALSE(two.AddTag(std::make_unique<ShowFrameTag>(), 70000));
    EXPECT_EQ(two.frame_count(), 5);
}

TEST(DefineSprite, WriteAddsEndOnce)
{
    DefineSpriteTag empty(7, 0);
    EXPECT_EQ(WriteOf(empty), B({0xC6, 0x09, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00}));

    DefineSpriteTag ended(7, 0);
    ended.AppendTag(std::make_unique<ShowFrameTag>());
    ended.AppendTag(std::make_unique<EndTag>());
    // Write adds an End only where the last child is not one, and it leaves the sprite as it was,
    // so a second write gives the same bytes.
    EXPECT_EQ(WriteOf(ended), B({0xC8, 0x09, 0x07, 0x00, 0x01, 0x00, 0x40, 0x00, 0x00, 0x00}));
    EXPECT_EQ(WriteOf(ended), WriteOf(ended));
}

// Builds the same timeline into a sprite holding records and into one
// keeping its children as bytes (from the start, or from after the first
// few children): both must write the same movie bytes, before and after the
// bytes are read back into records, and shift ids alike.
TEST(DefineSprite, ChildrenKeptAsBytesWriteAsRecordsWould)
{
    auto place = [](std::uint16_t id, std::uint16_t depth, std::int32_t x, const std::wstring& name) {
        auto p = std::make_unique<PlaceObject2Tag>();
        p->SetCharacterId(id);
        p->depth = depth;
        auto m = std::make_unique<SwfMatrix>();
        m->translateX = x;
        m->translateY = -x;
        p->SetMatrix(std::move(m));
        if (!name.empty())
            PlaceObject2::SetName(*p, name);
        return p;
    };
    auto action = [](const std::wstring& text) {
        auto a = std::make_unique<DoActionTag>();
        a->AddAction(std::make_unique<ActionPush>(text));
        a->AddAction(std::make_unique<ActionPop>());
        return a;
    };
    // Tags come out of frame order, into frames already shown and past the
    // end, with padding, an appended ShowFrame and an End dropped by padding.
    auto build = [&](DefineSpriteTag& s, int keepAfter, std::uint8_t version) {
        int n = 0;
        auto step = [&] {
            // One step runs before each of the nine operations, so keepAfter is the number of
            // operations done while the children were still records. 0 packs from the start, 8
            // leaves only the final padding, and -1 never matches and keeps records throughout.
            if (n++ == keepAfter)
                s.KeepChildrenAsBytes(version);
        };
        step();
        s.AddTag(place(3, 1, 100, L"l0"), 4);
        step();
        s.AddTag(action(L"first \u00e9"), 0);
        step();
        s.AddTag(place(3, 2, -40000, L""), 2);
        step();
        s.AddTag(std::make_unique<RemoveObject2Tag>(1), 4);
        step();
        s.AppendTag(std::make_unique<ShowFrameTag>());
        step();
        s.AppendTag(std::make_unique<EndTag>());
        step();
        // Seventy characters push the record past 62 bytes and so into the long header form, which
        // a walk through packed children has to handle. Frame 9 also makes the padding drop the
        // End and reach ten frames.
        s.AddTag(action(std::wstring(70, L'x')), 9);
        step();
        s.AddTag(place(4, 1, 7, L"l1"), 1);
        step();
        s.AddTag(nullptr, 12);
    };
    for (std::uint8_t version : {std::uint8_t{4}, std::uint8_t{6}}) {
        DefineSpriteTag records(9, 0);
        build(records, -1, version);
        const Bytes expected = WriteOf(records, version);
        for (int keepAfter : {0, 3, 8}) {
            SCOPED_TRACE(testing::Message() << "version " << int(version) << ", kept after " << keepAfter);
            DefineSpriteTag kept(9, 0);
            build(kept, keepAfter, version);
            EXPECT_TRUE(kept.KeepsChildrenAsBytes());
            EXPECT_EQ(kept.frame_count(), records.frame_count());
            EXPECT_EQ(WriteOf(kept, version), expected);

            // Read back: the same children, the same bytes, ids shifted alike.
            std::vector<std::uint16_t> codes, backCodes;
            for (const SwfTag* t : records.Tags())
                codes.push_back(t->TagCode());
            // Tags hands out SwfTag pointers, so packed children have to be read back into records
            // here, and the sprite no longer keeps bytes afterwards. The checks on the packed form
            // therefore stand above this loop.
            for (const SwfTag* t : kept.Tags())
                backCodes.push_back(t->TagCode());
            EXPECT_FALSE(kept.KeepsChildrenAsBytes());
            EXPECT_EQ(backCodes, codes);
            EXPECT_EQ(WriteOf(kept, version), expected);
        }
        DefineSpriteTag shifted(9, 0);
        build(shifted, 2, version);
        DefineSpriteTag shiftedRecords(9, 0);
        build(shiftedRecords, -1, version);
        EXPECT_TRUE(shifted.ShiftIds(10, 0, 0));
        EXPECT_TRUE(shiftedRecords.ShiftIds(10, 0, 0));
        EXPECT_EQ(WriteOf(shifted, version), WriteOf(shiftedRecords, version));
        // Guards against both sprites ignoring the shift, which would make them equal as well.
        EXPECT_NE(WriteOf(shifted, version), expected);
    }
}

// A child too large for its fields refuses the sprite when it is written,
// though the child's record is long gone.
TEST(DefineSprite, ChildKeptAsBytesHandsOnItsValueTooLarge)
{
    for (bool readBack : {false, true}) {
        DefineSpriteTag sprite(1, 0);
        sprite.KeepChildrenAsBytes(6);
        auto place = std::make_unique<PlaceObject2Tag>();
        place->SetCharacterId(1);
        place->depth = 1;
        auto matrix = std::make_unique<SwfMatrix>();
        matrix->hasScale = true;
        // INT32_MIN needs 32 bits, and the five-bit width field of a matrix ends at 31. The sprite
        // has to remember the failure from the time the child is packed, and reading the children
        // back must not lose it.
        matrix->scaleX = INT32_MIN;
        place->SetMatrix(std::move(matrix));
        sprite.AddTag(std::move(place), 0);
        if (readBack)
            EXPECT_EQ(sprite.Tags().size(), 2u);
        SwfOutStream s(6);
        sprite.Write(s);
        EXPECT_TRUE(s.ValueTooLarge()) << readBack;
    }
}

TEST(DefineSprite, ShiftIdsLeavesChildDepths)
{
    DefineSpriteTag sprite(2, 0);
    auto p = std::make_unique<PlaceObject2Tag>();
    p->SetCharacterId(3);
    p->depth = 7;
    PlaceObject2Tag* place = p.get();
    sprite.AddTag(std::move(p), 0);
    // Children live in the sprite's own display list, so the depth offset does not reach them. Ids
    // are shared by the whole movie, so the child's reference moves with the sprite's id: 3 to 8
    // and 2 to 7.
    EXPECT_TRUE(sprite.ShiftIds(5, 5, 0));
    EXPECT_EQ(sprite.GetId(), 7);
    EXPECT_EQ(place->characterId, 8);
    EXPECT_EQ(place->depth, 7);
}

TEST(DefineSprite, ReadsNestedTags)
{
    DefineSpriteTag sprite(3, 0);
    auto p = std::make_unique<PlaceObject2Tag>();
    p->SetCharacterId(1);
    p->depth = 1;
    sprite.AddTag(std::move(p), 1);
    SwfOutStream s;
    sprite.Write(s);
    EndTag().Write(s);
    const Bytes written = s.Bytes();
    auto tags = ParseBack(s);
    ASSERT_EQ(tags.size(), 2u);
    auto* back = dynamic_cast<DefineSpriteTag*>(tags[0].get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetId(), 3);
    EXPECT_EQ(back->frame_count(), 2);
    auto children = back->Tags();
    // Three children went in; the fourth is the End that Write added, which the reader keeps as a
    // child. Writing again must not add another, or the last comparison fails.
    ASSERT_EQ(children.size(), 4u); // ShowFrame, PlaceObject2, ShowFrame, End
    EXPECT_EQ(children[1]->TagCode(), 26);
    EXPECT_EQ(children[3]->TagCode(), 0);
    SwfOutStream again;
    back->Write(again);
    tags[1]->Write(again);
    EXPECT_EQ(again.Bytes(), written);
}

TEST(DefineSprite, DeepNestingIsBounded)
{
    // Sprites nested far deeper than any movie needs still parse, without
    // unbounded recursion.
    std::unique_ptr<DefineSpriteTag> inner = std::make_unique<DefineSpriteTag>(1, 0);
    SwfOutStream s;
    {
        SwfOutStream body;
        EndTag().Write(body);
        // Each round wraps the bytes so far in a sprite with id 1 and frame count 0, using RawTag
        // so that no sprite objects are needed. inside may refer to the storage of body, so it is
        // copied before the Reset.
        for (int i = 0; i < 200; ++i) {
            SwfOutStream outer;
            RawTag wrapper(39, 0);
            wrapper.body = {1, 0, 0, 0};
            const Bytes& inside = body.Bytes();
            wrapper.body.insert(wrapper.body.end(), inside.begin(), inside.end());
            wrapper.Write(outer);
            body.Reset();
            body.WriteBytes(outer.Bytes());
        }
        s.WriteBytes(body.Bytes());
    }
    auto tags = ParseBack(s);
    ASSERT_FALSE(tags.empty());
    EXPECT_EQ(tags[0]->TagCode(), 39);
}

TEST(ButtonTags, DefineButton2Layout)
{
    auto record = [] {
        auto r = std::make_unique<ButtonRecord>();
        r->stateFlags = 0x08;
        r->characterId = 2;
        r->matrix = std::make_unique<SwfMatrix>();
        r->matrix->SetIdentity();
        r->cxform = std::make_unique<SwfCxformWithAlpha>();
        r->cxform->SetAlpha(1.0);
        return r;
    };
    auto stop = [] {
        auto l = std::make_unique<DoActionTag>();
        l->AddAction(std::make_unique<ActionStop>());
        return l;
    };
    DefineButton2Tag none;
    none.SetId(3);
    none.AddRecord(record());
    const Bytes plain = WriteOf(none);
    // id, menu byte, offset 0, then the records and their 0 byte.
    EXPECT_EQ(plain[5], 0x00);
    EXPECT_EQ(plain[6], 0x00);
    EXPECT_EQ(plain.back(), 0x00);

    DefineButton2Tag one;
    one.SetId(3);
    one.AddRecord(record());
    one.AddCondAction(0x0008, stop());
    const Bytes b1 = WriteOf(one);
    const std::size_t recordBytes = plain.size() - 2 - 5 - 1; // header, id+menu+offset, end byte
    // The offset is counted from its own first byte to the first condition: its 2 bytes, the
    // records and the end byte that closes them.
    EXPECT_EQ(b1[5] | b1[6] << 8, static_cast<int>(recordBytes + 1 + 2));
    // The one condition: size 0, condition 8, Stop, End.
    EXPECT_EQ(Bytes(b1.end() - 6, b1.end()), B({0x00, 0x00, 0x08, 0x00, 0x07, 0x00}));

    DefineButton2Tag two;
    two.SetId(3);
    two.AddRecord(record());
    two.AddCondAction(0x0008, stop());
    two.AddCondAction(0x0004, std::make_unique<DoActionTag>());
    const Bytes b2 = WriteOf(two);
    // First condition: size = 2 list bytes + 4; the last one: 0, and its empty
    // list still carries its End byte.
    EXPECT_EQ(Bytes(b2.end() - 11, b2.end()), B({0x06, 0x00, 0x08, 0x00, 0x07, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00}));

    SwfOutStream s;
    two.Write(s);
    auto tags = ParseBack(s);
    auto* back = dynamic_cast<DefineButton2Tag*>(tags[0].get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->conditions, (std::vector<std::uint16_t>{8, 4}));
    EXPECT_EQ(WriteOf(*back), b2);
}

TEST(ButtonTags, SoundAndShift)
{
    DefineButtonSoundTag sound;
    sound.SetId(1);
    sound.soundIds[1] = 9;
    sound.soundInfo[1].flags = 0x04;
    sound.soundInfo[1].loopCount = 2;
    // Four sound slots follow the button id. An empty slot writes just its zero id without a sound
    // info; slot 1 writes id 9, flags 0x04 and the loop count 2 in two bytes.
    EXPECT_EQ(
        WriteOf(sound), B({0x4D, 0x04, 0x01, 0x00, 0x00, 0x00, 0x09, 0x00, 0x04, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00}));
    EXPECT_TRUE(sound.ShiftIds(10, 0, 0));
    // Zero stands for no sound and must not be shifted, or an empty slot would refer to character
    // 10.
    EXPECT_EQ(sound.soundIds[0], 0);
    EXPECT_EQ(sound.soundIds[1], 19);
}

TEST(TagList, FindersOfTheDependencyWalk)
{
    std::vector<std::unique_ptr<SwfTag>> list;
    auto sprite = std::make_unique<DefineSpriteTag>(4, 0);
    const SwfTag* def = sprite.get();
    auto early = std::make_unique<PlaceObject2Tag>();
    early->SetCharacterId(4);
    list.push_back(std::move(early));
    list.push_back(std::make_unique<SetBackgroundColorTag>(1, 2, 3));
    list.push_back(std::move(sprite));
    auto other = std::make_unique<PlaceObject2Tag>();
    other->SetCharacterId(5);
    list.push_back(std::move(other));
    auto late = std::make_unique<PlaceObjectTag>();
    late->SetCharacterId(4);
    const SwfTag* placement = late.get();
    list.push_back(std::move(late));

    EXPECT_EQ(FindSetBackgroundColorTag(list), list[1].get());
    // The tag with id 4 ahead of the definition does not count, only the one behind it; once that
    // is popped the result is null.
    EXPECT_EQ(FindPlacementOf(def, list), placement);
    EXPECT_EQ(FindPlacementOf(list[1].get(), list), nullptr);
    list.pop_back();
    EXPECT_EQ(FindPlacementOf(def, list), nullptr);
    std::vector<const SwfTag*> none;
    EXPECT_EQ(FindSetBackgroundColorTag(none), nullptr);
}
