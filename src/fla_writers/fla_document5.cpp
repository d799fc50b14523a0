/*
 * Produces the first generation's "Contents" stream, in which later records name earlier classes
 * by their place in one running numbering. The Add methods fill the document with this
 * generation's types, and FlaWriter5::Write hands WriteFlaStreams a callback that runs
 * FlaPageName5::SerialiseContents. That method writes the page, symbols, bitmaps, sounds, settings
 * and swatches in this order, asking each library item for its own entry. Each class and object
 * takes the next number, so adding, dropping or moving an entry also means changing the index sums
 * here and in FlaColorDefIndex.
 */
#include "fla_writers/fla_document5.h"

#include "fla/fla_class_tags.h"
#include "fla_writers/fla_clock.h"
#include "fla_writers/fla_default_swatches.h"
#include "fla_writers/fla_entry_records.h"
#include "fla_writers/fla_keyframe_elements.h"
#include "fla_writers/fla_media_entry.h"
#include "fla_writers/fla_stream_pass.h"
#include "fla_writers/fla_timeline5.h"
#include "fla_writers/fla_writer_status.h"

#include <string>

namespace {

// The layout shared by the page's entry and the library symbols' entries;
// only the names, id, kind and the stamp differ.
void WritePageEntry(FlaArchive& archive, const FlaPascal& first_name, const FlaPascal& second_name, std::uint32_t id,
    std::uint8_t kind, std::initializer_list<std::uint8_t> stamp, std::uint8_t marker)
{
    archive.WriteU8(0x0C);
    archive.WritePascalString(first_name);
    archive.WritePascalString(second_name);
    archive.WriteU32(id);
    archive.WriteU8(kind);
    FlaWriteBytes(archive, {0x00, 0x01, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x01});
    WriteFlaZeros(archive, 11);
    FlaWriteBytes(archive, {0x01, 0x00, 0x00, 0x00});
    // The same bytes are written again after the marker. Both callers pass four of them; another
    // length would shift every field behind.
    FlaWriteBytes(archive, stamp);
    archive.WriteU8(marker);
    WriteFlaZeros(archive, 14);
    FlaWriteBytes(archive, stamp);
    FlaWriteBytes(archive, {0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01});
    WriteFlaZeros(archive, 10);
}

// Each entry goes through an archive of its own and is then appended.
template <class Entry> void AppendEntry(FlaArchive& contents, Entry&& write)
{
    FlaArchive entry;
    write(entry);
    contents.Append(entry);
}

// The document's flag byte, which the model's reset sets and nothing clears.
constexpr std::uint8_t kDocumentFlag = 1;

} // namespace

FlaDocument5::FlaDocument5()
{
    // Virtual calls made during Reset reach this class's overrides here, which they would not from
    // the base constructor. The version comes second so that Reset cannot overwrite it.
    Reset();
    format_version = 5;
}

FlaPage* FlaDocument5::AddPage()
{
    // The size is read before the append, so the first page gets number 1.
    return FlaAppend(pages, new FlaPage5(static_cast<std::uint32_t>(pages.size() + 1)));
}

FlaSymbol* FlaDocument5::AddSymbol() { return FlaAppend(symbols, new FlaSymbol5); }

FlaBitmap* FlaDocument5::AddBitmap() { return FlaAppend(bitmaps, new FlaBitmap5); }

FlaSound* FlaDocument5::AddSound() { return FlaAppend(sounds, new FlaSound5); }

FlaPage5::FlaPage5(std::uint32_t number)
    : FlaPage(number)
{
    timeline = std::make_unique<FlaTimeline5>();
}

FlaSymbol5::FlaSymbol5()
{
    // Becomes the kind byte of the symbol's entry, where the page's own entry has 0.
    kind = 2;
    timeline = std::make_unique<FlaTimeline5>();
}

std::uint32_t FlaSymbol5::Serialise(FlaArchive& archive)
{
    const std::uint32_t before = archive.Size();
    WritePageEntry(archive, PascalFromWide(L"Symbol " + std::to_wstring(id)), PascalFromWide(name), id, kind,
        {0x42, 0x82, 0x76, 0x3D}, 0x04);
    return archive.Size() - before;
}

std::uint32_t FlaBitmap5::WriteRecord(FlaArchive& archive)
{
    const std::uint32_t before = archive.Size();
    archive.WriteU8(0x05);
    archive.WritePascalString(PascalFromWide(L"Media " + std::to_wstring(id)));
    archive.WritePascalString(PascalFromWide(name));
    // The id takes 16 bits here but 32 in the page and symbol entries.
    archive.WriteU16(id);
    archive.WritePascalString(PascalFromWide(path));
    archive.WriteU32(static_cast<std::uint32_t>(FlaCurrentTime()));
    FlaWriteBytes(archive, {0x05, 0x00, 0x00, 0x00, 0x01});
    WriteFlaZeros(archive, 11);
    FlaWriteBytes(archive, {0x01, 0x00, 0x00, 0x00});
    archive.WriteU32(static_cast<std::uint32_t>(FlaCurrentTime()));
    archive.WriteU8(0x05);
    WriteFlaZeros(archive, 14);
    FlaWriteBytes(archive, {0x01, 0x00, 0x00, 0x00, 0x03});
    archive.WriteU8(kind);
    archive.WriteU8(quality);
    archive.WriteU8(flag);
    // For a JPEG file this is the bitmap's data_size, so its media stream has to record that
    // length before "Contents" is written.
    archive.WriteU32(FlaBitmapEntryDataSize(*this));
    return archive.Size() - before;
}

std::uint32_t FlaPageName5::SerialiseContents(FlaDocument& document, FlaArchive& archive)
{
    const std::uint32_t before = archive.Size();
    const std::size_t symbols = document.symbols.size();
    const std::size_t bitmaps = document.bitmaps.size();
    const std::size_t sounds = document.sounds.size();

    archive.WriteU16(0x0120);
    WriteFlaZeros(archive, 9);
    // The numbering starts here: the class takes 1 and the page behind it takes 2.
    WriteFlaNewClass(archive, L"CDocumentPage");
    WritePageEntry(archive, page_name, scene_name, 0, 0, {0x36, 0xCE, 0x62, 0x3D}, 0x4C);
    FlaWriteBytes(archive, {0x00, 0x00, 0x02, 0x00, 0x01, 0x00, 0x02, 0x00});

    // The library lists the newest symbol first.
    for (auto symbol = document.symbols.rbegin(); symbol != document.symbols.rend(); ++symbol) {
        // Symbols are objects of the page's class, number 1, and take the numbers from 3 on.
        WriteFlaClassReference(archive, 1);
        AppendEntry(archive, [&](FlaArchive& entry) { (*symbol)->Serialise(entry); });
    }
    // A zero word in place of a class reference closes the list; references carry 0x8000, so the
    // two cannot be confused.
    archive.WriteU16(0);
    WriteFlaEntryCount(archive, symbols);

    if (bitmaps > 0) {
        WriteFlaNewClass(archive, L"CMediaBits");
        for (std::size_t i = 0; i < bitmaps; ++i) {
            // The new-class record already introduces the first bitmap, and the later ones refer
            // back to it. With 2 symbols, numbered 3 and 4, "CMediaBits" is 5.
            if (i > 0)
                WriteFlaClassReference(archive, static_cast<std::uint32_t>(symbols + 3));
            AppendEntry(archive, [&](FlaArchive& entry) { document.bitmaps[i]->WriteRecord(entry); });
        }
    }
    if (sounds > 0) {
        WriteFlaNewClass(archive, L"CMediaSound");
        // Bitmaps push this class back by their own class and objects: 2 symbols and 3 bitmaps
        // give 9, while 2 symbols alone give 5.
        const std::size_t sound_class = bitmaps > 0 ? symbols + bitmaps + 4 : symbols + 3;
        for (std::size_t i = 0; i < sounds; ++i) {
            if (i > 0)
                WriteFlaClassReference(archive, static_cast<std::uint32_t>(sound_class));
            AppendEntry(archive, [&](FlaArchive& entry) { document.sounds[i]->WriteRecord(entry); });
        }
    }
    archive.WriteU16(0);
    // Bitmaps and sounds share one list and one count: 3 bitmaps and 1 sound write 5.
    WriteFlaEntryCount(archive, bitmaps + sounds);

    archive.WriteU16(document.settings_word);
    archive.WriteU8(document.setting_bytes[0]);
    archive.WriteU32(0);
    archive.WriteU32(static_cast<std::uint32_t>(document.Width(FlaDocument::kTwips)));
    archive.WriteU32(0);
    archive.WriteU32(static_cast<std::uint32_t>(document.Height(FlaDocument::kTwips)));
    FlaWriteBytes(archive, {0x00, 0x00, 0x68, 0x01});
    archive.WriteU8(document.setting_bytes[1]);
    FlaWriteBytes(archive, {0x00, 0x00});
    archive.WriteU8(document.setting_bytes[2]);
    FlaWriteBytes(archive,
        {0x01, 0x68, 0x01, 0x00, 0x00, 0x68, 0x01, 0x00, 0x00, 0x68, 0x01, 0x00, 0x00, 0x68, 0x01, 0x00, 0x00, 0x01,
            0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00});
    archive.WriteU32(document.background);
    archive.WriteU32(document.second_colour);
    FlaWriteBytes(archive, {0x00, 0x00});
    archive.WriteU8(document.frame_rate);
    FlaWriteBytes(archive,
        {0x00, 0x00, 0x00, 0x03, 0xB4, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00,
            0x00, 0x00, 0x00, 0x00});

    // These three calls form one run of bytes: the second stops four bytes into swatch 1 and the
    // third carries on from there, so nothing may be written between them.
    WriteSwatchBlockStart(archive);
    WriteSwatchClassName(archive);
    WriteDefaultSwatches5(archive, FlaColorDefIndex(symbols, bitmaps, sounds), kDocumentFlag);
    return archive.Size() - before;
}

bool FlaWriter5::Write(FlaDocument& document)
{
    FlaGeneration generation;
    generation.write_page_tag = [](FlaArchive& archive) { FlaPageTag().Write(archive); };
    generation.write_contents = [](FlaDocument& doc, FlaArchive& archive) {
        FlaPageName5 contents(doc);
        contents.Serialise(archive);
    };
    return WriteFlaStreams(compound_file, document, generation);
}
