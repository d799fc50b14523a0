/*
 * Writes script actions as records that open with a 32-bit number, and gathers script text line by
 * line. A plain action writes its type alone, while the others follow their number with operands.
 * Each Serialise returns the bytes it added.
 */
#include "fla/fla_script.h"

#include "fla/fla_text.h"

std::uint32_t FlaAction::Serialise(FlaArchive& archive) const
{
    const std::uint32_t before = archive.Size();
    archive.WriteU32(Type());
    return archive.Size() - before;
}

FlaFscommand::FlaFscommand(int kind)
{
    struct Texts {
        const wchar_t* command;
        const wchar_t* argument;
    };
    // kind is the index into this table, so the order of entries matters: 2 gives fullscreen with
    // false. The upper limit of 10 below must change with the number of entries.
    static const Texts kTexts[] = {
        {L"", L""},
        {L"fullscreen", L"true"},
        {L"fullscreen", L"false"},
        {L"allowscale", L"true"},
        {L"allowscale", L"false"},
        {L"showmenu", L"true"},
        {L"showmenu", L"false"},
        {L"trapallkeys", L"true"},
        {L"trapallkeys", L"false"},
        {L"exec", L""},
        {L"quit", L""},
    };
    // Kinds without texts of their own write empty ones.
    const Texts& texts = kind >= 0 && kind <= 10 ? kTexts[kind] : kTexts[0];
    PascalFromWide(command, texts.command);
    PascalFromWide(argument, texts.argument);
}

std::uint32_t FlaFscommand::Serialise(FlaArchive& archive) const
{
    const std::uint32_t before = archive.Size();
    archive.WriteU32(6);
    archive.WriteU32(0);
    archive.WritePascalString(command);
    archive.WriteU32(value_a);
    archive.WritePascalString(argument);
    archive.WriteU32(value_b);
    return archive.Size() - before;
}

std::uint32_t FlaActionNumber::Serialise(FlaArchive& archive) const
{
    const std::uint32_t before = archive.Size();
    archive.WriteU32(11);
    archive.WriteU32(0);
    archive.WriteS32(number);
    archive.WriteU32(0);
    return archive.Size() - before;
}

void FlaScript::AddLine(const std::wstring& line)
{
    // No separator is added, so "a;" and "b;" join as "a;b;", while lines keeps them apart.
    joined_text += line;
    lines.push_back(line);
}
