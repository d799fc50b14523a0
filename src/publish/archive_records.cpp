/*
 * Defines the body of each record type in both directions. Write puts the fields down from front
 * to back and closes with the size and type words; Read takes the fields in the opposite order,
 * because the reader moves backwards, so a change to one needs the mirrored change in the other.
 * ArchiveReader::Walk has already consumed size and type when Read runs. The file-making reads
 * call EndOfBody before Extract, so a body with bytes left over creates no file.
 */
#include "publish/archive_records.h"

#include <memory>

#include "core/crc32.h"
#include "core/file_ops.h"
#include "publish/archive_reader.h"
#include "publish/archive_writer.h"

namespace {

// A body's size is a 32-bit word; no file packed may come near it.
constexpr std::int64_t kMaxPackedFileBytes = std::int64_t{1} << 30;

bool ReadWholeFile(const Path& path, std::vector<std::uint8_t>& bytes)
{
    std::string native;
    return path.GetNativePath(native) && ReadRegularFile(native, kMaxPackedFileBytes, &bytes);
}

// The data and its 4-byte length word: 10 bytes of data take 14. The cap on packed files keeps the
// sum within 32 bits.
std::uint32_t BlockBytes(std::size_t length) { return static_cast<std::uint32_t>(length + 4); }

} // namespace

// Must accept exactly the types that ArchiveRecord::Make can build, since Walk uses the record it
// gets without a null test.
bool IsArchiveRecordType(std::uint32_t type)
{
    return type == kArchiveDataRecord || type == kArchiveFileRecord || type == kArchiveReadMeRecord
        || type == kArchiveLicenseRecord || type == kArchiveConfigRecord || type == kArchiveImageRecord;
}

bool IsArchiveName(const std::wstring& name)
{
    if (name.empty() || name.size() > 255 || name == L"." || name == L"..")
        return false;
    // A slash could lead an extracted file out of its folder, and a character above 0xFF would
    // lose bits when stored as one byte. The cast turns a negative wchar_t into a large value,
    // which is refused too.
    for (wchar_t c : name)
        if (c == L'/' || c == 0 || static_cast<std::uint32_t>(c) > 0xFF)
            return false;
    return true;
}

std::vector<std::uint8_t> ToCrLf(std::vector<std::uint8_t> bytes)
{
    std::vector<std::uint8_t> out;
    // Twice the size covers the worst case, a text of nothing but lone line ends.
    out.reserve(bytes.size() * 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::uint8_t c = bytes[i];
        if (c == '\r' || c == '\n') {
            out.push_back('\r');
            out.push_back('\n');
            // CR LF is one line end.
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::unique_ptr<ArchiveRecord> ArchiveRecord::Make(std::uint32_t type)
{
    switch (type) {
    case kArchiveDataRecord: return std::make_unique<ArchiveDataRecord>();
    case kArchiveFileRecord: return std::make_unique<ArchiveFileRecord>();
    case kArchiveReadMeRecord: return std::make_unique<ArchiveReadMeRecord>();
    case kArchiveLicenseRecord: return std::make_unique<ArchiveLicenseRecord>();
    case kArchiveConfigRecord: return std::make_unique<ArchiveConfigRecord>();
    case kArchiveImageRecord: return std::make_unique<ArchiveImageRecord>();
    default: return nullptr;
    }
}

std::uint32_t ArchiveDataRecord::Write(ArchiveWriter& writer)
{
    // A record without its file would make the archive lie: nothing is
    // written and the archive fails.
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) {
        writer.SetFailed();
        return 0;
    }
    size = BlockBytes(bytes.size());
    if (!writer.WriteBlock(bytes.data(), bytes.size()) || !writer.WriteU32(size) || !writer.WriteU32(type))
        return 0;
    // The size word leaves out itself and the type word, hence the 8. A file of 100 bytes has a
    // size of 104 and returns 112; an empty one returns 12, so 0 can only mean failure.
    return size + 8;
}

std::uint32_t ArchiveDataRecord::Read(ArchiveReader& reader)
{
    std::vector<std::uint8_t> data;
    if (!reader.ReadBlock(data) || !reader.EndOfBody() || !reader.Extract(name, data.data(), data.size(), path))
        return 0;
    // An empty file also gives 0 here, so success has to be judged by the reader's status, as Walk
    // does.
    return static_cast<std::uint32_t>(data.size());
}

std::uint32_t ArchiveFileRecord::Write(ArchiveWriter& writer)
{
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) {
        writer.SetFailed();
        return 0;
    }
    const std::wstring stored = path.GetFileName();
    // Checked before the first byte is written, as the reader would refuse the whole archive over
    // a bad name.
    if (!IsArchiveName(stored)) {
        writer.SetFailed();
        return 0;
    }
    std::uint8_t flag = 0;
    std::unique_ptr<std::uint8_t[]> packed;
    std::uint32_t packedLength = 0;
    if (compress) {
        // The transformed bytes replace the originals, so they are also what gets stored when the
        // packed block is dropped below.
        bytes = Transform(std::move(bytes));
        packed.reset(ZCompressBuffer(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &packedLength));
        // Data that does not compress is stored as it is, and says so. So
        // is data that shrinks more than 64 times (a file of one byte over
        // and over): the reader takes such a block for a bomb and would
        // refuse the whole archive.
        if (packed && bytes.size() / 64 >= packedLength)
            packed.reset();
        // The division is whole: 6400 bytes packed into 100 give 100 >= 100 and are stored plain,
        // while packed into 101 they stay compressed.
        flag = packed ? 1 : 0;
    }
    const std::uint8_t* block = packed ? packed.get() : bytes.data();
    const std::size_t blockLength = packed ? packedLength : bytes.size();
    // Block, flag byte and name block: 50 bytes of data under a name of 5 characters make 54 + 1 +
    // 9 = 64.
    size = BlockBytes(blockLength) + 1 + BlockBytes(stored.size());
    if (!writer.WriteBlock(block, blockLength) || !writer.WriteByte(flag) || !writer.WriteName(stored)
        || !writer.WriteU32(size) || !writer.WriteU32(type))
        return 0;
    name = stored;
    return size + 8;
}

std::uint32_t ArchiveFileRecord::Read(ArchiveReader& reader)
{
    std::uint8_t flag = 0;
    std::vector<std::uint8_t> data;
    if (!reader.ReadName(name))
        return 0;
    // A read-me or licence swaps the stored name for its fixed one here, a plain file keeps its
    // own, and the check below covers whichever results.
    SetDefaultName();
    // The name is checked before the data is even read.
    if (!IsArchiveName(name)) {
        reader.SetDamaged();
        return 0;
    }
    if (!reader.ReadByte(flag) || !reader.ReadBlock(data) || !reader.EndOfBody())
        return 0;
    // Any flag but 0 means compressed.
    compress = flag != 0;
    if (compress) {
        std::uint32_t expanded = 0;
        std::unique_ptr<std::uint8_t[]> plain(
            ZUncompressBuffer(data.data(), static_cast<std::uint32_t>(data.size()), &expanded));
        if (!plain) {
            reader.SetDamaged();
            return 0;
        }
        // From here on the data is the expanded file, and the returned count is of those bytes.
        data.assign(plain.get(), plain.get() + expanded);
    }
    if (!reader.Extract(name, data.data(), data.size(), path))
        return 0;
    return static_cast<std::uint32_t>(data.size());
}

std::uint32_t ArchiveImageRecord::Write(ArchiveWriter& writer)
{
    const std::size_t length = image.GetSize();
    // The 12 is for the three words of bits, height and width.
    size = BlockBytes(length) + 12;
    if (!writer.WriteBlock(image.GetPixels(), length) || !writer.WriteU32(image.GetBitsPerPixel())
        || !writer.WriteU32(image.GetHeight()) || !writer.WriteU32(image.GetWidth()) || !writer.WriteU32(size)
        || !writer.WriteU32(type))
        return 0;
    return size + 8;
}

std::uint32_t ArchiveImageRecord::Read(ArchiveReader& reader)
{
    std::uint32_t width = 0, height = 0, bits = 0;
    std::vector<std::uint8_t> pixels;
    if (!reader.ReadWord(width) || !reader.ReadWord(height) || !reader.ReadWord(bits) || !reader.ReadBlock(pixels)
        || !reader.EndOfBody())
        return 0;
    // The pixels must be exactly the picture the numbers describe.
    const std::uint64_t bytesPerPixel = bits == 24 ? 3 : bits == 32 ? 4 : 0;
    // A picture 3 wide and 2 high at 24 bits needs exactly 18 bytes, with no padding at row ends.
    // The test for empty pixels catches a width or height of 0, where the product would match an
    // empty block.
    if (bytesPerPixel == 0 || std::uint64_t(width) * height * bytesPerPixel != pixels.size() || pixels.empty()
        || !image.Create(width, height, static_cast<std::uint16_t>(bits), pixels.data(), true)) {
        reader.SetDamaged();
        return 0;
    }
    return static_cast<std::uint32_t>(pixels.size());
}
