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
