/*
 * Turns a script into length-prefixed text, as system-encoded lines or as UTF-16, checking the
 * length before anything reaches the archive.
 */
#include "fla_writers/fla_script_text.h"

#include "fla/fla_text.h"
#include "fla_writers/fla_unicode.h"
#include "fla_writers/fla_writer_status.h"

std::uint32_t WriteScriptLines(FlaArchive& archive, const std::vector<std::wstring>& lines)
{
    const std::uint32_t before = archive.Size();
    std::string text;
    // The line ends count towards the length: a line of 7 bytes adds 9.
    for (const std::wstring& line : lines)
        text += FlaSystemBytes(line) + "\r\n";
    if (text.size() > 0xFFFF)
        FlaWriterFail("a script is longer than 65535 bytes");
    // A length of 255 already needs the long form, because the byte 0xFF announces the 16-bit
    // length.
    if (text.size() <= 254) {
        archive.WriteU8(static_cast<std::uint8_t>(text.size()));
    } else {
        archive.WriteU8(0xFF);
        archive.WriteU16(static_cast<std::uint16_t>(text.size()));
    }
    archive.WriteRaw(text.data(), text.size());
    return archive.Size() - before;
}

std::uint32_t WriteScriptUtf16(FlaArchive& archive, const std::wstring& joined_text)
{
    const std::uint32_t before = archive.Size();
    // The limit is one unit above the maximum, so an overlong script still fails the check below
    // instead of being cut to fit.
    const std::u16string units = FlaUtf16(joined_text, 0xFFFF + 1);
    if (units.size() > 0xFFFF)
        FlaWriterFail("a script is longer than 65535 UTF-16 units");
    if (units.size() >= 255) {
        WriteUtf16WithWordCount(archive, joined_text, 0xFFFF);
    } else {
        WriteUtf16WithByteCount(archive, joined_text, 255);
    }
    return archive.Size() - before;
}
