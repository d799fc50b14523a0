/*
 * Builds single actions and whole action lists in memory and compares what they write with byte
 * literals, then goes the other way: literal bytes are parsed and written again. ListBytes gives a
 * list's bytes with or without the tag header, and ParseList reads a bare body with no movie
 * around it. The remaining checks follow numbers that a list adjusts itself: the offsets of open
 * branches, and frame and sprite numbers on a shift.
 */
#include <gtest/gtest.h>

#include "swf/actions.h"
#include "swf/do_action_tag.h"
#include "swf/swf_reader.h"
#include "test_util.h"

namespace {

Bytes ListBytes(const DoActionTag& tag, bool withHeader)
{
    SwfOutStream s;
    tag.Write(s, withHeader);
    return s.Bytes();
}

// Parses bytes as the body of a DoAction tag.
std::unique_ptr<DoActionTag> ParseList(const Bytes& body, bool keepZero = true)
{
    // No tag header passes through the reader here, so the body's length is handed to it directly.
    // The zero-keeping switch is set before Read because it decides how the bytes are split into
    // actions.
    SwfOutStream s;
    s.WriteBytes(body);
    SwfReader r;
    r.LoadStream(s);
    r.currentTagLength = static_cast<std::uint32_t>(body.size());
    auto tag = std::make_unique<DoActionTag>();
    tag->keepGotoFrame2Zero = keepZero;
    tag->Read(r);
    return tag;
}

} // namespace

TEST(Actions, PayloadGoldenBytes)
{
    // The result 9 is one type byte and eight value bytes. A double goes out high word first, each
    // word little-endian: 1.0 is 3FF00000 00000000, hence 00 00 F0 3F and then four zeros.
    ActionPush dbl;
    EXPECT_EQ(dbl.AddDouble(1.0, 0xFFFFFFFF), 9u);
    EXPECT_EQ(WriteOf(dbl), B({0x96, 0x09, 0x00, 0x06, 0x00, 0x00, 0xF0, 0x3F, 0x00, 0x00, 0x00, 0x00}));

    ActionPush two;
    two.AddString(L"abc", 0xFFFFFFFF);
    // Index 0 puts the integer in front of the string already there, while 0xFFFFFFFF appends. The
    // length 0x0A is five bytes for each of the two values.
    two.AddInteger(1, 0);
    EXPECT_EQ(WriteOf(two), B({0x96, 0x0A, 0x00, 0x07, 0x01, 0x00, 0x00, 0x00, 0x00, 0x61, 0x62, 0x63, 0x00}));

    ActionConstantPool pool;
    pool.Add(L"ab", 0xFFFFFFFF);
    pool.Add(L"c", 0xFFFFFFFF);
    // A word already in the pool is not stored twice, so the count stays 2: the payload is 2 + 3 +
    // 2 = 7 bytes, and Size adds the three bytes of code and length.
    pool.Add(L"c", 0xFFFFFFFF);
    EXPECT_EQ(pool.IndexOf(L"c"), 1);
    EXPECT_EQ(pool.IndexOf(L"x"), -1);
    EXPECT_EQ(WriteOf(pool), B({0x88, 0x07, 0x00, 0x02, 0x00, 0x61, 0x62, 0x00, 0x63, 0x00}));
    EXPECT_EQ(pool.Size(), 10);

    struct Case {
        const SwfAction* action;
        Bytes bytes;
    };
    ActionGotoFrame2 play(1);
    ActionWith with;
    with.blockSize = 10;
    ActionGetURL url(L"http:/", L"_blank");
    ActionIf back(-5);
    ActionGotoFrame gf(3);
    ActionSetTarget target(L"");
    ActionGetURL2 url2(0x40);
    ActionCall call;
    ActionStop stop;
    for (const Case& c : {Case{&play, B({0x9F, 0x01, 0x00, 0x01})}, Case{&with, B({0x94, 0x02, 0x00, 0x0A, 0x00})},
             Case{&url, B({0x83, 0x0E, 0x00, 'h', 't', 't', 'p', ':', '/', 0, '_', 'b', 'l', 'a', 'n', 'k', 0})},
             Case{&back, B({0x9D, 0x02, 0x00, 0xFB, 0xFF})}, Case{&gf, B({0x81, 0x02, 0x00, 0x03, 0x00})},
             Case{&target, B({0x8B, 0x01, 0x00, 0x00})}, Case{&url2, B({0x9A, 0x01, 0x00, 0x40})},
             Case{&call, B({0x9E, 0x00, 0x00})}, Case{&stop, B({0x07})}}) {
        EXPECT_EQ(WriteOf(*c.action), c.bytes) << int(c.action->ActionCode());
        // Size has to agree with the bytes written: the branch offsets expected further down are
        // sums of such sizes.
        EXPECT_EQ(c.action->Size(), c.bytes.size()) << int(c.action->ActionCode());
    }
}

TEST(Actions, PushOfEveryType)
{
    ActionPush p;
    p.AddString(L"s", 0xFFFFFFFF);
    p.AddFloat(1.0f, 0xFFFFFFFF);
    p.AddNull(0xFFFFFFFF);
    p.AddUndefined(0xFFFFFFFF);
    p.AddRegister(3, 0xFFFFFFFF);
    p.AddBoolean(1, 0xFFFFFFFF);
    p.AddDouble(-2.0, 0xFFFFFFFF);
    p.AddInteger(-1, 0xFFFFFFFF);
    p.AddConstant8(4, 0xFFFFFFFF);
    p.AddConstant16(0x0102, 0xFFFFFFFF);
    // The length 0x21 is the sum of the ten values with their type bytes: 3 + 5 + 1 + 1 + 2 + 2 +
    // 9 + 5 + 2 + 3 = 33.
    const Bytes golden = B({0x96, 0x21, 0x00, 0x00, 's', 0x00, 0x01, 0x00, 0x00, 0x80, 0x3F, 0x02, 0x03, 0x04, 0x03,
        0x05, 0x01, 0x06, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x07, 0xFF, 0xFF, 0xFF, 0xFF, 0x08, 0x04,
        0x09, 0x02, 0x01});
    EXPECT_EQ(WriteOf(p), golden);
    EXPECT_EQ(p.Size(), golden.size());

    // Parsed back, every value comes out the same and writes the same bytes.
    Bytes body = golden;
    // The golden bytes are one action; a list body also needs its closing zero.
    body.push_back(0);
    auto list = ParseList(body);
    ASSERT_EQ(list->Actions().size(), 1u);
    const auto& back = static_cast<const ActionPush&>(*list->Actions()[0]);
    ASSERT_EQ(back.Values().size(), 10u);
    EXPECT_EQ(back.Values()[6].doubleValue, -2.0);
    EXPECT_EQ(WriteOf(back), golden);

    p.Clear();
    EXPECT_EQ(WriteOf(p), B({0x96, 0x00, 0x00}));

    // An unknown value type reads as a null; what followed it is read on.
    auto odd = ParseList(B({0x96, 0x03, 0x00, 0x0C, 0x05, 0x01, 0x00}));
    const auto& o = static_cast<const ActionPush&>(*odd->Actions()[0]);
    ASSERT_EQ(o.Values().size(), 2u);
    EXPECT_EQ(o.Values()[0].type, 2);
    EXPECT_EQ(o.Values()[1].type, 5);
}

TEST(Actions, BranchTrackingAcrossNestedIfs)
{
    DoActionTag tag;
    tag.AddAction(std::make_unique<ActionIf>(0));
    tag.AddAction(std::make_unique<ActionPreviousFrame>());
    tag.AddAction(std::make_unique<ActionPlay>());
    // PreviousFrame and Play are one byte each, so the If closes with the offset 2.
    tag.CloseBranch();
    EXPECT_EQ(ListBytes(tag, false), B({0x9D, 0x02, 0x00, 0x02, 0x00, 0x05, 0x06, 0x00}));

    DoActionTag nested;
    nested.AddAction(std::make_unique<ActionIf>(0));
    auto* outer = static_cast<const ActionIf*>(nested.Actions().back().get());
    nested.AddAction(std::make_unique<ActionGotoFrame2>(0x02)); // 6 bytes with its scene bias
    nested.AddAction(std::make_unique<ActionIf>(0));
    auto* inner = static_cast<const ActionIf*>(nested.Actions().back().get());
    nested.AddAction(std::make_unique<ActionStop>());
    nested.AddAction(std::make_unique<ActionGotoFrame>(1));
    nested.CloseBranch();
    nested.AddAction(std::make_unique<ActionPlay>());
    nested.CloseBranch();
    nested.AddAction(std::make_unique<ActionStop>());
    // One byte of Stop and five of GotoFrame.
    EXPECT_EQ(inner->offset, 6);
    // Only the innermost open branch grows: the outer If spans the GotoFrame2,
    // the inner If and the Play after the inner one closed.
    EXPECT_EQ(outer->offset, 6 + 5 + 1);

    DoActionTag fixed;
    // With tracking off, an offset given by hand is left alone.
    fixed.SetBranchTracking(false, false);
    fixed.AddAction(std::make_unique<ActionIf>(42));
    fixed.AddAction(std::make_unique<ActionStop>());
    EXPECT_EQ(static_cast<const ActionIf&>(*fixed.Actions()[0]).offset, 42);

    DoActionTag forget;
    forget.AddAction(std::make_unique<ActionJump>(0));
    // The second argument drops the Jump that is still open, so the Stop is not counted into it.
    forget.SetBranchTracking(true, true);
    forget.AddAction(std::make_unique<ActionStop>());
    EXPECT_EQ(static_cast<const ActionJump&>(*forget.Actions()[0]).offset, 0);

    // Every payload-less member grows an open branch by one byte.
    DoActionTag all;
    all.AddAction(std::make_unique<ActionIf>(0));
    int members = 0;
    for (int code = 1; code < 0x80; ++code) {
        if (auto a = SwfCreateSimpleAction(static_cast<std::uint8_t>(code))) {
            EXPECT_EQ(a->ActionCode(), code);
            EXPECT_EQ(WriteOf(*a), B({code}));
            all.AddAction(std::move(a));
            ++members;
        }
    }
    EXPECT_EQ(members + 1, 77); // and Call, above 0x80
    EXPECT_EQ(static_cast<const ActionIf&>(*all.Actions()[0]).offset, members);
}

TEST(DoAction, HeaderForms)
{
    DoActionTag empty;
    // A list without actions writes nothing, not even its closing zero.
    EXPECT_EQ(ListBytes(empty, true), Bytes{});
    EXPECT_EQ(ListBytes(empty, false), Bytes{});

    DoActionTag stop;
    stop.AddAction(std::make_unique<ActionStop>());
    // 0x033F is code 12 with all length bits set: the long header is used though the body is only
    // two bytes.
    EXPECT_EQ(WriteOf(stop), B({0x3F, 0x03, 0x02, 0x00, 0x00, 0x00, 0x07, 0x00}));
    EXPECT_EQ(ListBytes(stop, false), B({0x07, 0x00}));
    stop.noHeader = true;
    EXPECT_EQ(WriteOf(stop), B({0x07, 0x00}));

    DoInitActionTag init;
    init.spriteId = 7;
    // 0x0EFF is code 59, in the long form too. Here an empty list still writes its zero after the
    // sprite id, which makes the length 3.
    EXPECT_EQ(WriteOf(init), B({0xFF, 0x0E, 0x03, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00}));
}

TEST(DoAction, ShiftIds)
{
    DoActionTag tag;
    tag.AddAction(std::make_unique<ActionGotoFrame>(3));
    tag.AddAction(std::make_unique<ActionPlay>());
    EXPECT_TRUE(tag.ShiftIds(5, 0, 10));
    EXPECT_EQ(static_cast<const ActionGotoFrame&>(*tag.Actions()[0]).frame, 13);
    // The frame is 13 by now, and 13 + 65530 = 65543 does not fit in 16 bits, which the result
    // reports.
    EXPECT_FALSE(tag.ShiftIds(0, 0, 65530));

    DoInitActionTag init;
    init.spriteId = 7;
    init.actions.push_back(std::make_unique<ActionGotoFrame>(3));
    // The first argument moves the sprite id, 7 + 5 = 12, but the frame shift does not reach the
    // actions of this tag.
    EXPECT_TRUE(init.ShiftIds(5, 0, 10));
    EXPECT_EQ(init.spriteId, 12);
    EXPECT_EQ(static_cast<const ActionGotoFrame&>(*init.actions[0]).frame, 3);
}

TEST(DoAction, ParsingKeepsBytes)
{
    // GotoFrame2 keeps the zero after it while it is not the body's last byte.
    const Bytes body = B({0x9F, 0x01, 0x00, 0x01, 0x00, 0x07, 0x00});
    auto list = ParseList(body);
    ASSERT_EQ(list->Actions().size(), 2u);
    EXPECT_TRUE(static_cast<const ActionGotoFrame2&>(*list->Actions()[0]).trailingZero);
    EXPECT_EQ(list->Actions()[0]->Size(), 5);
    EXPECT_EQ(list->Actions()[1]->ActionCode(), 0x07);
    EXPECT_EQ(ListBytes(*list, false), body);

    // Without keeping, the zero after the GotoFrame2 closes the list, and the Stop behind it is
    // not read.
    auto noKeep = ParseList(body, false);
    EXPECT_EQ(noKeep->Actions().size(), 1u);

    // The last zero closes the list and is not counted to the action: 3 + 1 + 2 = 6 bytes, the
    // last two being the scene bias.
    auto bias = ParseList(B({0x9F, 0x03, 0x00, 0x03, 0x02, 0x00, 0x00}));
    EXPECT_EQ(WriteOf(*bias->Actions()[0]), B({0x9F, 0x03, 0x00, 0x03, 0x02, 0x00}));
    EXPECT_EQ(bias->Actions()[0]->Size(), 6);

    // Codes without a class of their own come back unchanged.
    const Bytes generic = B({0x9E, 0x00, 0x00, 0xC0, 0x04, 0x00, 1, 2, 3, 4, 0x07, 0x2A, 0x1D, 0x9B, 0x08, 0x00, 'f',
        0x00, 0x01, 0x00, 'x', 0x00, 0x00, 0x00, 0x00});
    auto g = ParseList(generic);
    ASSERT_EQ(g->Actions().size(), 6u);
    EXPECT_EQ(g->Actions()[0]->Size(), 3);
    // Finding the Stop at index 2 shows that the four payload bytes of 0xC0 were stepped over by
    // its length.
    EXPECT_EQ(g->Actions()[2]->ActionCode(), 0x07);
    EXPECT_EQ(g->Actions()[3]->Size(), 1);
    EXPECT_EQ(ListBytes(*g, false), generic);

    // Truncated data reads as zeros and ends the list.
    auto cut = ParseList(B({0x96, 0x09, 0x00, 0x06, 0x00}));
    EXPECT_EQ(cut->Actions().size(), 1u);
}
