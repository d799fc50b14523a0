/*
 * Moves small movie-level tags between memory and bytes. Tags whose length varies write their
 * fields into a temporary SwfOutStream and hand it to WriteWithBody, while the fixed-size ones
 * give WriteHeader a known length and return the full size. No Read here consumes a tag header:
 * the reader must already stand at the tag's contents. Export and import lists share ReadEntries
 * and WriteEntries, so their entry layout cannot drift apart.
 */
#include "swf/control_tags.h"

#include "swf/swf_out_stream.h"
#include "swf/swf_reader.h"

namespace {

void WriteZString(SwfOutStream& s, const std::wstring& text)
{
    s.WriteWideString(text);
    s.WriteU8(0);
}

void WriteEntries(SwfOutStream& s, const std::vector<std::unique_ptr<AssetEntry>>& entries)
{
    s.WriteU16(static_cast<std::uint16_t>(entries.size()));
    for (const auto& e : entries) {
        s.WriteU16(e->id);
        WriteZString(s, e->name);
    }
}

void ReadEntries(SwfReader& r, std::vector<std::unique_ptr<AssetEntry>>& entries)
{
    entries.clear();
    // An entry is at least its id and the terminator of its name.
    const std::uint32_t count = r.BoundedCount(r.ReadU16(), 3);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint16_t id = r.ReadU16();
        std::wstring name;
        r.ReadString(name, 0);
        entries.push_back(std::make_unique<AssetEntry>(id, std::move(name)));
    }
}

} // namespace

std::uint32_t EndTag::Write(SwfOutStream& stream) const
{
    // A contents length of 0 leaves just the two-byte header, which is the 2 returned.
    WriteHeader(stream, 0, false);
    return 2;
}

std::uint32_t ProtectTag::Write(SwfOutStream& stream) const
{
    WriteHeader(stream, 0, false);
    return 2;
}

SetBackgroundColorTag::SetBackgroundColorTag(std::uint8_t r, std::uint8_t g, std::uint8_t b)
    : color(r, g, b)
{
}

std::uint32_t SetBackgroundColorTag::GetColor() const
{
    // Red lands in the lowest byte: r = 0x11, g = 0x22, b = 0x33 gives 0x00332211.
    return std::uint32_t{color.r} | std::uint32_t{color.g} << 8 | std::uint32_t{color.b} << 16;
}

std::uint32_t SetBackgroundColorTag::Read(SwfReader& reader) { return color.Read(reader); }

std::uint32_t SetBackgroundColorTag::Write(SwfOutStream& stream) const
{
    // The 3 announced here and the 5 returned (two header bytes more) both rest on the colour
    // being written as three bytes.
    WriteHeader(stream, 3, false);
    color.Write(stream);
    return 5;
}

// Building a std::wstring from a null pointer is undefined, so null becomes an empty label.
FrameLabelTag::FrameLabelTag(const wchar_t* text)
    : label(text ? text : L"")
{
}

FrameLabelTag::FrameLabelTag(const std::wstring& text)
    : label(text)
{
}

std::uint32_t FrameLabelTag::Write(SwfOutStream& stream) const
{
    // Movies from version 6 on carry the named-anchor byte after the label.
    SwfOutStream body(stream.version);
    WriteZString(body, label);
    // The body took its version from the target stream, so this follows the movie being written:
    // version 5 ends after the label, version 6 adds the byte.
    if (body.version > 5)
        body.WriteU8(namedAnchor);
    return WriteWithBody(stream, body);
}

std::uint32_t FrameLabelTag::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    reader.ReadString(label, 0);
    // In an older movie the byte is not there, and namedAnchor keeps the value it had.
    if (reader.MovieVersion() > 5)
        namedAnchor = reader.ReadU8();
    return reader.Position() - before;
}

// Takes ownership. With two entries, position 0 puts the new one first and 2 or more appends it.
// Null is dropped because ShiftIds and WriteEntries dereference every entry.
void ExportAssetsTag::AddAsset(std::unique_ptr<AssetEntry> entry, std::uint32_t position)
{
    if (!entry)
        return;
    if (position >= assets.size())
        assets.push_back(std::move(entry));
    else
        assets.insert(assets.begin() + position, std::move(entry));
}

bool ExportAssetsTag::ShiftIds(std::uint16_t idDelta, std::uint16_t, std::uint16_t)
{
    bool ok = true;
    // The shift stands left of && so that it still runs for the remaining entries after one has
    // failed.
    for (auto& e : assets)
        ok = SwfShiftU16(e->id, idDelta) && ok;
    return ok;
}

std::uint32_t ExportAssetsTag::Write(SwfOutStream& stream) const
{
    SwfOutStream body(4);
    WriteEntries(body, assets);
    return WriteWithBody(stream, body);
}

std::uint32_t ExportAssetsTag::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    ReadEntries(reader, assets);
    return reader.Position() - before;
}

std::uint32_t ImportAssetsTag::Write(SwfOutStream& stream) const
{
    SwfOutStream body(4);
    WriteZString(body, url);
    WriteEntries(body, assets);
    return WriteWithBody(stream, body);
}

std::uint32_t ImportAssetsTag::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    // The old url and list go first, so a second Read replaces the contents instead of adding to
    // them.
    assets.clear();
    url.clear();
    reader.ReadString(url, 0);
    ReadEntries(reader, assets);
    return reader.Position() - before;
}

std::uint32_t EnableDebuggerTag::Write(SwfOutStream& stream) const
{
    SwfOutStream body(4);
    WriteZString(body, password);
    return WriteWithBody(stream, body);
}

std::uint32_t EnableDebuggerTag::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    reader.ReadString(password, 0);
    return reader.Position() - before;
}

std::uint32_t EnableDebugger2Tag::Write(SwfOutStream& stream) const
{
    SwfOutStream body(4);
    // Goes out as it was read, ahead of the password; Read takes the two in the same order.
    body.WriteU16(reserved);
    WriteZString(body, password);
    return WriteWithBody(stream, body);
}

std::uint32_t EnableDebugger2Tag::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    reserved = reader.ReadU16();
    reader.ReadString(password, 0);
    return reader.Position() - before;
}
