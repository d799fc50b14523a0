// The saver identifier: the name's first 16 characters as bytes a property
// list and an executable can carry, padded with "O", and the CRC-32 of the
// whole name.
#include <gtest/gtest.h>

#include "publish/saver_identifier.h"
#include "publish/screen_saver.h"
#include "publish_test_support.h"

using publishtest::Narrow;

namespace {

TEST(SaverIdentifier, OneRowPerKindOfName)
{
    struct Case {
        const wchar_t* name;
        const char* identifier;
    } cases[] = {
        {L"Untitled", "UntitledOOOOOOOO503970B4"},
        {L"", "OOOOOOOOOOOOOOOO00000000"},
        // The first 16 characters; the CRC covers all 20.
        {L"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOP2116F9EE"},
        {L"abc", "abcOOOOOOOOOOOOO352441C2"},
        // Apostrophe and angle brackets.
        {L"It's <mine>", "ItXs XmineXOOOOOFD445B21"},
        // U+00E9 (bit 7), U+0100 (low byte NUL), U+0126 (low byte "&").
        {L"caf\u00e9 au lait", "cafX au laitOOOO6A0468FE"},
        {L"A\u0100B", "AXBOOOOOOOOOOOOO16CB1E59"},
        {L"A\u0126B", "AXBOOOOOOOOOOOOOD5159D7D"},
        {L"tab\there", "tabXhereOOOOOOOOB88A93F6"},
        // U+0141's low byte is "A".
        {L"\u0141odz", "AodzOOOOOOOOOOOOF0265AD8"},
        // Past the first 16 nothing is replaced, but the CRC still counts it.
        {L"abcdefghijklmnop\u00e9", "abcdefghijklmnop62464D6F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.name));
        EXPECT_EQ(Narrow(SaverIdentifier(c.name)), c.identifier);
        screen_saver settings;
        MakeSaverIdentifier(settings, c.name);
        EXPECT_EQ(Narrow(settings.saver_identifier), c.identifier);
    }
}

} // namespace
