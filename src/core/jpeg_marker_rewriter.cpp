/*
 * Splits a JPEG into its marker sections, drops the ones that are not wanted and joins the rest
 * into a new array. ReadSections fills the table and already leaves some sections out;
 * StripJpegMetadata then filters the table, adds up the exact output size and copies. The image
 * data is the table's last entry from the moment it is read, so the later steps stop one entry
 * short of the end and treat it apart. A failure empties the table and gives null.
 */
#include "core/jpeg_marker_rewriter.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Carries its own marker bytes, unlike the data of a JpegSection, so it is copied out whole.
constexpr uint8_t kJfifHeader[18]
    = {0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00, 0x01, 0x01, 0x01, 0x01, 0x2C, 0x01, 0x2C, 0x00, 0x00};

// Sections a decoder needs (and the two application sections and the comment,
// which are dealt with before this filter runs).
bool IsKeptType(int32_t type)
{
    if (type >= 0xC0 && type <= 0xC7)
        return true;
    if (type >= 0xC9 && type <= 0xCB)
        return true;
    if (type >= 0xCD && type <= 0xCF)
        return true;
    if (type >= 0xD8 && type <= 0xDB)
        return true;
    return type == 0xDD || type == 0xE0 || type == 0xE1 || type == 0xFE;
}

// Reads the sections into the table; false when the input cannot be split.
bool ReadSections(JpegSectionTable* table, const uint8_t* bytes, size_t length)
{
    if (bytes == nullptr || length < 2 || bytes[0] != 0xFF || bytes[1] != 0xD8)
        return false;
    size_t offset = 2;
    bool haveComment = false;
    for (;;) {
        // Checked before each section is parsed, so the table's growth is bounded whatever the
        // input holds.
        if (table->sections.size() >= JpegSectionTable::kMaxSections)
            return false;
        // The marker's own 0xFF and up to five fill bytes come before its code.
        int32_t marker = -1;
        // For FF FF DB the code is found at i = 2 and offset moves on by 3, to the section's
        // length bytes.
        for (size_t i = 0; i < 7; ++i) {
            if (offset + i >= length)
                return false;
            if (bytes[offset + i] != 0xFF) {
                marker = bytes[offset + i];
                offset += i + 1;
                break;
            }
        }
        if (marker < 0)
            return false;
        // offset is at most length here, so the subtraction cannot wrap.
        if (length - offset < 2)
            return false;
        // The length is big-endian and counts its own two bytes: 00 43 means 67 bytes, 65 of them
        // content. A value below 2 is therefore malformed.
        const size_t sectionLength = (size_t(bytes[offset]) << 8) | bytes[offset + 1];
        if (sectionLength < 2 || sectionLength > length - offset)
            return false;
        JpegSection section;
        section.type = marker;
        section.data.assign(bytes + offset, bytes + offset + sectionLength);
        offset += sectionLength;

        if (marker == 0xD9)
            return false; // an end before any image
        // Left out because the output gets the fixed header above instead.
        if (marker == 0xE0)
            continue;
        // Six bytes are the two length bytes and the four letters compared, so memcmp stays inside
        // the section.
        if (marker == 0xE1 && !(sectionLength >= 6 && std::memcmp(section.data.data() + 2, "Exif", 4) == 0))
            continue;
        if (marker == 0xFE) {
            // Only the first comment enters the table, so removing one entry later removes them
            // all.
            if (haveComment)
                continue;
            haveComment = true;
        }
        table->sections.push_back(std::move(section));
        if (marker == 0xDA)
            break;
    }
    // Everything after the scan header, the final EOI included, is image data.
    if (offset >= length || table->sections.size() >= JpegSectionTable::kMaxSections)
        return false;
    // Stored under a type above 0xFF, which no marker byte read from the input can equal.
    JpegSection image;
    image.type = kJpegImageData;
    image.data.assign(bytes + offset, bytes + length);
    table->sections.push_back(std::move(image));
    table->haveImage = true;
    return true;
}

void RemoveFirstOfType(std::vector<JpegSection>& sections, int32_t type)
{
    if (sections.empty())
        return;
    auto last = sections.end() - 1; // the image data is never searched
    auto it = std::find_if(sections.begin(), last, [type](const JpegSection& s) { return s.type == type; });
    // When nothing matches, find_if returns last, which is the image data and must not be erased.
    if (it != last)
        sections.erase(it);
}

} // namespace

uint8_t* StripJpegMetadata(JpegSectionTable* context, const uint8_t* bytes, size_t length, size_t* outLength)
{
    if (context == nullptr)
        return nullptr;
    context->sections.clear();
    context->haveImage = false;
    auto fail = [context]() -> uint8_t* {
        context->sections.clear();
        context->haveImage = false;
        return nullptr;
    };
    // Copying sections can run out of memory; that becomes a null result like the other failures.
    try {
        if (!ReadSections(context, bytes, length))
            return fail();
    } catch (const std::bad_alloc&) {
        return fail();
    }
    auto& sections = context->sections;
    RemoveFirstOfType(sections, 0xFE);
    RemoveFirstOfType(sections, 0xE1);
    // The range ends before the image data, whose type IsKeptType would reject. At least the scan
    // header and the image data are present here, so end() - 1 is valid.
    sections.erase(
        std::remove_if(sections.begin(), sections.end() - 1, [](const JpegSection& s) { return !IsKeptType(s.type); }),
        sections.end() - 1);
    if (!context->haveImage)
        return fail();

    const bool needJfif = sections.front().type != 0xE0 && sections.front().type != 0xE1;
    // Two bytes for FF D8; each section then adds its two marker bytes to its data, so 67 bytes of
    // data take 69.
    size_t size = 2 + (needJfif ? sizeof kJfifHeader : 0);
    for (size_t i = 0; i + 1 < sections.size(); ++i)
        size += 2 + sections[i].data.size();
    size += sections.back().data.size();

    uint8_t* out = new (std::nothrow) uint8_t[size];
    if (out == nullptr)
        return fail();
    uint8_t* p = out;
    *p++ = 0xFF;
    *p++ = 0xD8;
    if (needJfif) {
        std::memcpy(p, kJfifHeader, sizeof kJfifHeader);
        p += sizeof kJfifHeader;
    }
    for (size_t i = 0; i + 1 < sections.size(); ++i) {
        *p++ = 0xFF;
        *p++ = uint8_t(sections[i].type);
        std::memcpy(p, sections[i].data.data(), sections[i].data.size());
        p += sections[i].data.size();
    }
    std::memcpy(p, sections.back().data.data(), sections.back().data.size());
    if (outLength != nullptr)
        *outLength = size;
    context->sections.clear();
    context->haveImage = false;
    // The caller owns the array and frees it with delete[].
    return out;
}

uint8_t* StripJpegMetadata(const uint8_t* bytes, size_t length, size_t* outLength)
{
    JpegSectionTable table;
    return StripJpegMetadata(&table, bytes, length, outLength);
}
