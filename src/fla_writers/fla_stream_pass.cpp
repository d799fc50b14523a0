/*
 * Renders the pages, symbols, bitmaps and sounds of a document into byte buffers, then "Contents",
 * and only after that hands the buffers to the compound file. The generation supplies the page tag
 * and the "Contents" writer, while the pass itself fixes the stream names and their order. Record
 * writers report values they cannot hold through the shared writer status, which is cleared at the
 * start and read once all rendering is done.
 */
#include "fla_writers/fla_stream_pass.h"

#include "fla_writers/fla_page_archive.h"
#include "fla_writers/fla_writer_status.h"

#include <string>
#include <vector>

namespace {

struct Stream {
    std::wstring name;
    std::vector<std::uint8_t> bytes;
};

std::vector<std::uint8_t> Take(FlaArchive& archive) { return std::move(archive.TakeBuffer(true)); }

// A page or symbol without a timeline still gets its stream, which then holds the page tag alone.
std::vector<std::uint8_t> Timeline(FlaArchive& archive, FlaTimeline* timeline, const FlaGeneration& generation)
{
    generation.write_page_tag(archive);
    if (timeline)
        timeline->Serialise(archive);
    return Take(archive);
}

} // namespace

bool WriteFlaStreams(CompoundFile& file, FlaDocument& document, const FlaGeneration& generation)
{
    ResetFlaWriterStatus();
    std::vector<Stream> streams;
    // Holds the first place in the file order; its bytes are filled in last, through
    // streams.front().
    streams.push_back({L"Contents", {}});
    for (std::size_t i = 0; i < document.pages.size(); ++i) {
        FlaPageArchive archive;
        streams.push_back(
            {L"Page " + std::to_wstring(i + 1), Timeline(archive, document.pages[i]->timeline.get(), generation)});
    }
    for (std::size_t i = 0; i < document.symbols.size(); ++i) {
        FlaArchive archive;
        streams.push_back(
            {L"Symbol " + std::to_wstring(i + 1), Timeline(archive, document.symbols[i]->timeline.get(), generation)});
    }
    // One counter runs through both loops: two bitmaps and one sound become "Media 1", "Media 2"
    // and "Media 3".
    std::size_t medium = 0;
    for (const auto& bitmap : document.bitmaps) {
        FlaArchive archive;
        bitmap->WriteData(archive);
        streams.push_back({L"Media " + std::to_wstring(++medium), Take(archive)});
    }
    for (const auto& sound : document.sounds) {
        FlaArchive archive;
        sound->WriteData(archive);
        streams.push_back({L"Media " + std::to_wstring(++medium), Take(archive)});
    }
    FlaArchive contents;
    generation.write_contents(document, contents);
    streams.front().bytes = Take(contents);

    // A refused export writes nothing: any old file stays as it was.
    if (FlaWriterFailed()) {
        file.Discard();
        return false;
    }
    bool written = true;
    for (const Stream& stream : streams) {
        CfStream* target = file.AddStream(stream.name);
        // Compared at full width, before the cast for Write narrows the size to 32 bits.
        if (stream.bytes.size() > CompoundFile::kMaxStreamBytes) {
            written = false;
            continue;
        }
        std::uint32_t count = 0;
        if (!target || target->Write(stream.bytes.data(), static_cast<std::uint32_t>(stream.bytes.size()), &count) != 0
            || count != stream.bytes.size()) {
            written = false;
            continue;
        }
        target->Commit();
    }
    if (!written) {
        FlaWriterFail("a stream could not take its bytes");
        // Half a document is no document: drop what the other streams took.
        file.Discard();
    }
    return written;
}
