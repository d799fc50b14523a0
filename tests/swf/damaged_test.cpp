// The reader meets files it did not write: every truncation and many bit
// flips of a movie holding each tag must parse (and write back) without
// reading out of bounds, hanging or recursing without limit.
#include <gtest/gtest.h>

#include "swf/actions.h"
#include "swf/button_tags.h"
#include "swf/callback_set.h"
#include "swf/control_tags.h"
#include "swf/define_sprite_tag.h"
#include "swf/display_list_tags.h"
#include "swf/swf_header.h"
#include "swf/swf_reader.h"
#include "test_util.h"

namespace {

Bytes KitchenSink()
{
    SwfOutStream tags(6);
    SetBackgroundColorTag(1, 2, 3).Write(tags);
    FrameLabelTag(L"label").Write(tags);
    ImportAssetsTag im;
    im.url = L"u";
    im.assets.push_back(std::make_unique<AssetEntry>(1, L"n"));
    im.Write(tags);
    EnableDebugger2Tag dbg;
    dbg.password = L"pw";
    dbg.Write(tags);

    DefineButton2Tag button;
    auto rec = std::make_unique<ButtonRecord>();
    rec->stateFlags = 0x0F;
    rec->matrix = std::make_unique<SwfMatrix>();
    rec->matrix->SetIdentity();
    rec->cxform = std::make_unique<SwfCxformWithAlpha>();
    rec->cxform->SetAlpha(0.5);
    button.AddRecord(std::move(rec));
    auto cond = std::make_unique<DoActionTag>();
    cond->AddAction(std::make_unique<ActionGotoFrame2>(1));
    button.AddCondAction(8, std::move(cond));
    button.Write(tags);
    DefineButtonSoundTag sound;
    sound.soundIds[0] = 3;
    sound.soundInfo[0].flags = 0x0F;
    sound.soundInfo[0].envelope.resize(2);
    sound.Write(tags);
    DefineButtonCxformTag cx;
    cx.cxform.SetTint(0x123456);
    cx.Write(tags);

    DefineSpriteTag sprite(4, 0);
    auto place = std::make_unique<PlaceObject2Tag>();
    place->SetCharacterId(1);
    auto m = std::make_unique<SwfMatrix>();
    m->SetIdentity();
    m->SetRotateSkew0(100, true);
    m->translateX = -300;
    place->SetMatrix(std::move(m));
    PlaceObject2::SetName(*place, L"x");
    auto clip = std::make_unique<SwfClipAction>((1u << 17) | 1);
    clip->actions->AddAction(std::make_unique<ActionStop>());
    place->AddClipAction(std::move(clip));
    sprite.AddTag(std::move(place), 0);
    auto actions = std::make_unique<DoActionTag>();
    auto pool = std::make_unique<ActionConstantPool>();
    pool->Add(L"a", 0xFFFFFFFF);
    actions->AddAction(std::move(pool));
    auto push = std::make_unique<ActionPush>();
    push->AddString(L"s", 0xFFFFFFFF);
    push->AddDouble(2.5, 0xFFFFFFFF);
    push->AddConstant16(0, 0xFFFFFFFF);
    actions->AddAction(std::move(push));
    actions->AddAction(std::make_unique<ActionGetURL>(L"u", L"t"));
    actions->AddAction(std::make_unique<ActionIf>(0));
    actions->AddAction(std::make_unique<ActionWaitForFrame>(1, 1));
    actions->CloseBranch();
    sprite.AddTag(std::move(actions), 1);
    sprite.Write(tags);

    PlaceObjectTag po;
    po.matrix = std::make_unique<SwfMatrix>();
    po.cxform = std::make_unique<SwfCxform>();
    po.cxform->SetAddColour(0xFF);
    po.Write(tags);
    DoInitActionTag init;
    init.actions.push_back(std::make_unique<ActionPlay>());
    init.Write(tags);
    RemoveObjectTag(1, 1).Write(tags);
    FreeCharacterTag(1).Write(tags);
    ShowFrameTag().Write(tags);
    EndTag().Write(tags);

    SwfHeader header;
    header.Set(0, 0, 2000, 2000, 12.0f, 6);
    SwfOutStream movie;
    header.SetFileLength(static_cast<std::uint32_t>(19 + tags.Bytes().size()));
    header.Write(movie);
    movie.Append(tags);
    return movie.Bytes();
}

void ParseAndWriteBack(const Bytes& data)
{
    SwfReader r;
    if (!r.OpenMemory(data.data(), data.size(), true, 0, true))
        return;
    SwfOutStream out(r.header.version);
    for (const auto& t : r.Tags())
        t->Write(out);
    // Lists of actions and sprites go through their own walkers too.
    for (const auto& t : r.Tags())
        t->ShiftIds(1, 1, 1);
}

} // namespace

TEST(DamagedMovies, TruncationsAndBitFlips)
{
    const Bytes movie = KitchenSink();
    {
        SwfReader r;
        ASSERT_TRUE(r.OpenMemory(movie.data(), movie.size(), true, 0, true));
        ASSERT_EQ(r.Tags().size(), 14u);
        SwfOutStream out(6);
        for (const auto& t : r.Tags())
            t->Write(out);
        // After the 19-byte header (a 2000-twip frame packs into 7 bytes), the
        // tags read back byte for byte.
        EXPECT_EQ(out.Bytes(), Bytes(movie.begin() + 19, movie.end()));
    }
    for (std::size_t n = 0; n < movie.size(); ++n)
        ParseAndWriteBack(Bytes(movie.begin(), movie.begin() + static_cast<std::ptrdiff_t>(n)));
    for (std::size_t byte = 8; byte < movie.size(); ++byte) {
        for (int bit = 0; bit < 8; ++bit) {
            Bytes damaged = movie;
            damaged[byte] ^= static_cast<std::uint8_t>(1u << bit);
            ParseAndWriteBack(damaged);
        }
    }
    // A length field far beyond the data is bounded by the data.
    Bytes lying = movie;
    lying[4] = lying[5] = lying[6] = lying[7] = 0xFF;
    ParseAndWriteBack(lying);
}

namespace {

// A tag with a long header around a body written by hand.
Bytes LongTag(std::uint16_t code, const Bytes& body)
{
    const auto word = static_cast<std::uint16_t>(code << 6 | 0x3F);
    const auto n = static_cast<std::uint32_t>(body.size());
    Bytes out = {static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8), static_cast<std::uint8_t>(n),
        static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 24)};
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// A version 6 movie of the given tags and an End.
Bytes MovieOf(const Bytes& tags)
{
    SwfHeader header;
    header.Set(0, 0, 2000, 2000, 12.0f, 6);
    header.SetFileLength(static_cast<std::uint32_t>(19 + tags.size() + 2));
    SwfOutStream movie;
    header.Write(movie);
    Bytes out = movie.Bytes();
    out.insert(out.end(), tags.begin(), tags.end());
    out.insert(out.end(), {0x00, 0x00});
    return out;
}

} // namespace

TEST(DamagedMovies, CountsAreBoundedByTheirTagsBody)
{
    // 1,000 ExportAssets tags of 34 bytes, each claiming 65,535 entries: every
    // entry needs at least its id and a terminator, so a body of 32 bytes
    // after its count holds at most 10.
    Bytes tags;
    for (int i = 0; i < 1000; ++i) {
        Bytes body = {0xFF, 0xFF};
        for (int k = 0; k < 8; ++k)
            body.insert(body.end(), {0x01, 0x00, 'a', 0x00});
        const Bytes tag = LongTag(56, body);
        tags.insert(tags.end(), tag.begin(), tag.end());
    }
    // ImportAssets: a URL, a count of 65,535 and one entry.
    const Bytes import = LongTag(57, {'u', 0x00, 0xFF, 0xFF, 0x02, 0x00, 'b', 0x00});
    tags.insert(tags.end(), import.begin(), import.end());
    // A button sound whose first state claims an envelope of 255 points.
    const Bytes sound = LongTag(17, {0x01, 0x00, 0x03, 0x00, 0x08, 0xFF});
    tags.insert(tags.end(), sound.begin(), sound.end());

    const Bytes movie = MovieOf(tags);
    SwfReader r;
    ASSERT_TRUE(r.OpenMemory(movie.data(), movie.size(), true, 0, true));
    ASSERT_EQ(r.Tags().size(), 1003u);
    std::size_t exported = 0;
    for (std::size_t i = 0; i < 1000; ++i) {
        const auto* tag = dynamic_cast<const ExportAssetsTag*>(r.Tags()[i].get());
        ASSERT_NE(tag, nullptr);
        EXPECT_LE(tag->assets.size(), 10u);
        EXPECT_EQ(tag->assets.front()->name, L"a");
        exported += tag->assets.size();
    }
    EXPECT_LE(exported, 10000u);
    const auto* imported = dynamic_cast<const ImportAssetsTag*>(r.Tags()[1000].get());
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(imported->url, L"u");
    ASSERT_EQ(imported->assets.size(), 1u);
    EXPECT_EQ(imported->assets[0]->id, 2);
    const auto* button = dynamic_cast<const DefineButtonSoundTag*>(r.Tags()[1001].get());
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->soundInfo[0].envelope.empty());
}

TEST(DamagedMovies, AnActionClaimingMoreThanItsTagHoldsIsWrittenBackNoLarger)
{
    // An action of a code the reader does not know, claiming 49,153 bytes of
    // payload where two follow: in a button's condition and in DoAction.
    const Bytes button = LongTag(34,
        {0x01, 0x00, 0x00, 0x0B, 0x00, // id, menu, the offset to the conditions
            0x0F, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, // one record and the end of them
            0x00, 0x00, 0x08, 0x00, 0xC9, 0x01, 0xC0, 'x', 'y'});
    const Bytes actions = LongTag(12, {0xC9, 0x01, 0xC0, 'x', 'y'});
    Bytes tags = button;
    tags.insert(tags.end(), actions.begin(), actions.end());
    const Bytes movie = MovieOf(tags);
    SwfReader r;
    ASSERT_TRUE(r.OpenMemory(movie.data(), movie.size(), true, 0, true));
    ASSERT_EQ(r.Tags().size(), 3u);
    // What was read comes back, with at most the few bytes that end the
    // records the damaged tag left open.
    for (const auto& t : r.Tags()) {
        SwfOutStream out(6);
        t->Write(out);
        EXPECT_LE(out.Bytes().size(), button.size() + 4) << "tag " << t->TagCode();
    }
}

TEST(DamagedMovies, AFunctionsParametersAreBoundedByItsBytes)
{
    // The payload length, an empty name, a count of 65,535 and the body size:
    // two bytes are left after the count, room for two empty names at most.
    SwfOutStream bytes;
    bytes.WriteBytes({0x05, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00});
    SwfReader reader;
    reader.LoadStream(bytes);
    ActionDefineFunction define;
    define.Read(reader);
    EXPECT_LE(define.parameters.size(), 2u);
}

TEST(DamagedMovies, CompressedDataInMemoryIsRefused)
{
    Bytes movie = KitchenSink();
    movie[0] = 'C';
    SwfReader r;
    EXPECT_FALSE(r.OpenMemory(movie.data(), movie.size(), true, 0, true));
    EXPECT_EQ(r.status, 2u);
    EXPECT_TRUE(r.compressed);
}

TEST(CallbackSet, FiresInOrderAndRefusesReentry)
{
    struct Listener {
        CallbackSet* set = nullptr;
        std::vector<std::uint32_t> seen;
        bool innerResult = true;
        void On(std::uint32_t v)
        {
            seen.push_back(v);
            innerResult = set->Fire(v + 100);
        }
    };
    CallbackSet set;
    EXPECT_FALSE(set.Fire(1)); // empty
    Listener l;
    l.set = &set;
    set.Add(&l, &Listener::On);
    EXPECT_TRUE(set.Fire(7));
    EXPECT_EQ(l.seen, (std::vector<std::uint32_t>{7}));
    EXPECT_FALSE(l.innerResult);
    set.enabled = false;
    EXPECT_FALSE(set.Fire(8));
    set.Clear();
    set.enabled = true;
    EXPECT_FALSE(set.Fire(9));
}
