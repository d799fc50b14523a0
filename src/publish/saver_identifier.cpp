/*
 * Turns a saver's name into an identifier of fixed length: a readable part of 16 characters, then
 * the CRC-32 of the whole name in hexadecimal. The second part tells apart most names that agree
 * in their first 16 characters.
 */
#include "publish/saver_identifier.h"

#include <cstdint>
#include <vector>

#include "core/crc32.h"
#include "publish/screen_saver.h"

namespace {

constexpr std::size_t kNamePart = 16;

// The identifier lands byte for byte in a property list and an executable:
// only printable ASCII that needs no escaping in XML survives.
bool IsKeptByte(std::uint8_t byte)
{
    if (byte < 0x20 || byte >= 0x7F)
        return false;
    switch (byte) {
    case '"':
    case '\'':
    case '&':
    case '<':
    case '>': return false;
    default: return true;
    }
}

} // namespace

std::wstring SaverIdentifier(const std::wstring& name)
{
    std::wstring identifier;
    for (std::size_t i = 0; i < name.size() && i < kNamePart; ++i) {
        const auto byte = static_cast<std::uint8_t>(static_cast<std::uint32_t>(name[i]) & 0xFF);
        identifier += IsKeptByte(byte) ? static_cast<wchar_t>(byte) : L'X';
    }
    // The loop adds at most 16 characters, so the subtraction cannot wrap; "Abc" gets 13 times
    // "O".
    identifier.append(kNamePart - identifier.size(), L'O');

    std::vector<std::uint8_t> bytes;
    bytes.reserve(name.size());
    for (const wchar_t c : name)
        bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(c) & 0xFF));
    std::uint32_t crc = 0;
    // An empty name keeps the sum at 0 and ends in "00000000".
    if (!bytes.empty())
        Crc32(bytes.data(), static_cast<std::int32_t>(bytes.size()), &crc);
    static const wchar_t kHex[] = L"0123456789ABCDEF";
    // Highest digit first, leading zeros kept, so this part is eight characters long whatever the
    // sum.
    for (int shift = 28; shift >= 0; shift -= 4)
        identifier += kHex[(crc >> shift) & 0xF];
    return identifier;
}

void MakeSaverIdentifier(screen_saver& settings, const std::wstring& name)
{
    settings.saver_identifier = SaverIdentifier(name);
}
