// The generator's action records and Push values: sizes and bytes, the
// record lengths that must fit 16 bits, and the integer numeral reader.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "actionscript/as_actions.h"
#include "as_hex.h"

namespace {

// Sizes the record for the version, writes it, and checks that Write wrote
// exactly the size it announced.
std::string Bytes(AsAction& action, std::int32_t version)
{
    // Size has to run before Write, since the buffer is made from its answer. It needs the version
    // because some records change with it: the plain load handler below takes 7 bytes at version 5
    // and 9 at version 6.
    const std::uint32_t size = action.Size(version);
    // The 16 spare bytes let a Write that runs slightly past its announced size stay inside the
    // buffer, where the check below reports it. The 0xEE filling makes announced but unwritten
    // bytes stand out in the hex text.
    std::vector<std::uint8_t> buffer(size + 16, 0xEE);
    AsCodeCursor cursor;
    cursor.version = version;
    cursor.start = buffer.data();
    cursor.position = buffer.data();
    action.Write(cursor);
    // EXPECT rather than ASSERT, because ASSERT can only be used in functions that return void.
    EXPECT_EQ(static_cast<std::uint32_t>(cursor.position - cursor.start), size);
    return Hex(buffer.data(), size);
}

// The list's elements take over the raw pointers, so pass only new records that nothing else owns.
AsActionList ListOf(std::vector<AsAction*> records)
{
    AsActionList list;
    for (auto* r : records)
        list.emplace_back(r);
    return list;
}

TEST(AsActionRecords, Bytes)
{
    struct Case {
        const char* what;
        // A factory instead of a finished record, so that each record is made while its own case
        // runs and the table itself owns nothing.
        std::function<AsAction*()> make;
        std::int32_t version;
        const char* bytes;
    };
    // Numbers are written low byte first. In the first case 9D is the action, 02 00 the length of
    // what follows and F6 FF the value -10. Codes below 0x80, such as 17, stand alone without a
    // length.
    const Case cases[] = {
        {"If -10", [] { return new AsArgAction(0x9D, -10); }, 5, "9D 02 00 F6 FF"},
        {"StoreRegister 1", [] { return new AsArgAction(0x87, 1); }, 5, "87 01 00 01"},
        {"GotoFrame2 play", [] { return new AsArgAction(0x9F, 1); }, 5, "9F 01 00 01"},
        {"GotoFrame 4", [] { return new AsArgAction(0x81, 4); }, 5, "81 02 00 04 00"},
        {"Pop", [] { return new AsSimpleAction(0x17); }, 5, "17"},
        {"GetURL", [] { return new AsStringAction(0x83, "u", "_t"); }, 5, "83 05 00 75 00 5F 74 00"},
        {"Push a, 1",
            [] {
                // Both values share one record. Its length 8 is 3 bytes for the string (type,
                // letter, end zero) plus 5 for the integer (type and four bytes).
                auto* push = new AsPushAction(new AsPushString("a"));
                push->AddValue(new AsPushInteger(1));
                return push;
            },
            5, "96 08 00 00 61 00 07 01 00 00 00"},
        {"Push double 1.0", [] { return new AsPushAction(new AsPushDouble(1.0)); }, 5,
            "96 09 00 06 00 00 F0 3F 00 00 00 00"},
        {"Push constants 255 and 256",
            [] {
                // The two sides of the index limit: 255 still fits the one-byte form of type 8,
                // while 256 needs type 9 with two bytes, 00 01.
                auto* push = new AsPushAction(new AsPushConstant(255));
                push->AddValue(new AsPushConstant(256));
                return push;
            },
            5, "96 05 00 08 FF 09 00 01"},
        {"Push null, undefined, register, booleans",
            [] {
                // Null and undefined are a type byte alone; the register and the boolean add one
                // byte each, so the length is 1 + 1 + 2 + 2 = 6.
                auto* push = new AsPushAction(new AsPushNull());
                push->AddValue(new AsPushUndefined());
                push->AddValue(new AsPushRegister(3));
                push->AddValue(new AsPushBoolean(1));
                return push;
            },
            5, "96 06 00 02 03 04 03 05 01"},
        {"ConstantPool a, bc",
            [] {
                return new AsConstantPoolAction({"a", "bc"});
            },
            5, "88 07 00 02 00 61 00 62 63 00"},
        {"DefineFunction f(x, y) {}",
            [] {
                // The length 0A covers the name, the parameter count, the parameters and the body
                // size, 2 bytes each here, but not the body. In the next case the length is 6, and
                // the one-byte body follows it, counted by its own field 01 00.
                return new AsDefineFunctionAction("f", {"x", "y"}, {});
            },
            5, "9B 0A 00 66 00 02 00 78 00 79 00 00 00"},
        {"DefineFunction g() { stop }",
            [] { return new AsDefineFunctionAction("g", {}, ListOf({new AsSimpleAction(0x07)})); }, 5,
            "9B 06 00 67 00 00 00 01 00 07"},
        {"onClipEvent(load) below 6", [] { return new AsEventHandler(12, 1, {}); }, 5, "01 00 01 00 00 00 00"},
        {"onClipEvent(load) from 6", [] { return new AsEventHandler(12, 1, {}); }, 6, "01 00 00 00 01 00 00 00 00"},
        {"onClipEvent with a key press, from 6",
            [] {
                auto* handler = new AsEventHandler(12, 0x20000, ListOf({new AsSimpleAction(0x07)}));
                // The key code is written as a byte ahead of the actions and counts in the
                // handler's length: 41, 07 and the closing 00 make 3.
                handler->keyCode = 65;
                return handler;
            },
            6, "00 00 02 00 03 00 00 00 41 07 00"},
        {"clip block below 6", [] { return new AsHandlerBlock(3, ListOf({new AsEventHandler(12, 1, {})})); }, 5,
            "00 00 01 00 01 00 01 00 00 00 00 00 00"},
        {"clip block from 6 ors the flags",
            [] {
                // The block's own flags are 1 | 4 = 5, ahead of both handlers. From version 6 the
                // flags and the closing zeros take four bytes instead of two.
                return new AsHandlerBlock(3, ListOf({new AsEventHandler(12, 1, {}), new AsEventHandler(12, 4, {})}));
            },
            6, "00 00 05 00 00 00  01 00 00 00 01 00 00 00 00  04 00 00 00 01 00 00 00 00  00 00 00 00"},
        {"button block of two handlers",
            [] {
                // Each button handler starts with the distance to the next one: 05 00 spans its
                // own two bytes, two of flags and the closing zero. The last handler has 0 there.
                return new AsHandlerBlock(2, ListOf({new AsEventHandler(13, 4, {}), new AsEventHandler(13, 8, {})}));
            },
            5, "05 00 04 00 00 00 00 08 00 00"},
        {"frame block", [] { return new AsHandlerBlock(1, ListOf({new AsSimpleAction(0x06)})); }, 5, "06"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AsActionHolder action(c.make());
        EXPECT_EQ(Bytes(*action, c.version), Tidy(c.bytes));
    }
}

TEST(AsActionRecords, SixteenBitFieldsRefuseToWrap)
{
    const std::string big(70000, 'x');
    // Wrapped in functions so that the exception is thrown inside EXPECT_THROW and not while the
    // table is built.
    const std::function<void()> overflows[] = {
        [&] { AsPushAction(new AsPushString(big)).Size(5); },
        [&] { AsConstantPoolAction({big}).Size(6); },
        [&] { AsStringAction(0x83, big, "").Size(5); },
        [&] {
            // Each string fits a Push record of its own, at 40005 bytes, but the two together make
            // a body of 80010, more than the 16-bit body size can hold.
            AsActionList body;
            body.emplace_back(new AsPushAction(new AsPushString(std::string(40000, 'y'))));
            body.emplace_back(new AsPushAction(new AsPushString(std::string(40000, 'z'))));
            AsDefineFunctionAction("f", {}, std::move(body)).Size(5);
        },
        [&] { Bytes(*AsActionHolder(new AsArgAction(0x99, 40000)), 5); },
        [&] { Bytes(*AsActionHolder(new AsArgAction(0x9D, -40000)), 5); },
        [&] { Bytes(*AsActionHolder(new AsArgAction(0x81, -1)), 5); },
        [&] { Bytes(*AsActionHolder(new AsArgAction(0x94, 70000)), 5); },
        // A break or continue left without a loop has no action to become.
        [&] { Bytes(*AsActionHolder(new AsArgAction(0x100, 0)), 5); },
        [&] { Bytes(*AsActionHolder(new AsArgAction(0x101, 0)), 5); },
    };
    for (std::size_t i = 0; i < std::size(overflows); ++i) {
        // The functions have no names, so the index is what tells a failing entry apart.
        SCOPED_TRACE(i);
        EXPECT_THROW(overflows[i](), AsGenerateError);
    }
    // The edges themselves still fit.
    EXPECT_EQ(Bytes(*AsActionHolder(new AsArgAction(0x99, -32768)), 5), "99 02 00 00 80");
    // This field is unsigned while the one of 0x99 is signed. That is why 40000 is refused for
    // 0x99 above, and -1 for 0x81.
    EXPECT_EQ(Bytes(*AsActionHolder(new AsArgAction(0x81, 65535)), 5), "81 02 00 FF FF");
}

TEST(AsActionRecords, PushValueClonesAndReplacement)
{
    AsPushValueHolder original(new AsPushDouble(2.5));
    AsPushValueHolder copy(original->Clone());
    // Stops the test on a wrong type, because the static_cast below is unchecked and would read
    // another class's memory as a double.
    ASSERT_EQ(copy->type, 6u);
    EXPECT_EQ(static_cast<AsPushDouble*>(copy.get())->value, 2.5);

    AsPushAction push(new AsPushString("a"));
    push.AddValue(new AsPushBoolean(1));
    // Only the last value is exchanged: the string stays first and the boolean 1 gives way to 0.
    push.ReplaceLastValue(new AsPushBoolean(0));
    EXPECT_EQ(Bytes(push, 5), "96 05 00 00 61 00 05 00");
}

TEST(AsActionRecords, NumeralTexts)
{
    struct Case {
        const char* text;
        std::int32_t value;
    };
    // Reading stops at the first character that is no digit, so "12.5" gives 12. Eight F digits
    // set all 32 bits, which is -1 as a signed number, and 4294967297 is 2^32 + 1, which leaves 1.
    const Case cases[] = {
        {"0x1F", 31}, {"0XfF", 255}, {"0", 0}, {"12", 12}, {"12.5", 12}, {"0xFFFFFFFF", -1},
        {"4294967297", 1}, // wraps in 32 bits
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseIntegerLiteral(c.text), c.value) << c.text;

    // Doubles are read the same under any process locale.
    EXPECT_EQ(AsPushDouble("2.5").value, 2.5);
    EXPECT_EQ(AsPushDouble("2E-3").value, 0.002);
    EXPECT_EQ(AsPushDouble("5.").value, 5.0);
    EXPECT_EQ(AsPushDouble(".5").value, 0.5);
    // A number beyond the range of a double becomes infinity instead of raising an error.
    EXPECT_EQ(AsPushDouble("1e999").value, HUGE_VAL);
}

} // namespace
