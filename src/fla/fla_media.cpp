/*
 * Turns pictures and sounds into the media bytes and records that an archive receives. A bitmap
 * passes on bytes it already holds, or else reads its source file and writes it as JPEG or PNG
 * according to its kind. A sound's record describes its WAV file and its data call writes only the
 * samples, each loading the file afresh. Source files are read whole, and only after a check of
 * their type and size.
 */
#include "fla/fla_media.h"

#include "core/app_services.h"
#include "core/file_ops.h"
#include "core/jpeg_bitmap.h"
#include "core/png_image.h"
#include "fla/fla_class_tags.h"
#include "platform/media/qt_movie.h"

#include <ctime>
#include <fstream>
#include <iterator>

#include <sys/stat.h>

namespace {

// Source pictures and sounds larger than this are not read.
constexpr std::size_t kMaxMediaFileBytes = 512u * 1024 * 1024;

// stat follows symbolic links, so a link to a regular file passes, while a pipe or device, which
// might block or never end, does not.
bool NativePath(const Path& path, std::string& native)
{
    // Paths come from the project: only regular files are read.
    if (!path.GetNativePath(native))
        return false;
    struct stat st;
    return stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode)
        && static_cast<std::uint64_t>(st.st_size) <= kMaxMediaFileBytes;
}

bool ReadWholeFile(const Path& path, std::vector<std::uint8_t>& bytes)
{
    std::string native;
    if (!NativePath(path, native))
        return false;
    std::ifstream in(native, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The size is tested again because the file may have grown since stat. An empty file succeeds
    // with no bytes, so callers must check the length before indexing.
    return !in.bad() && bytes.size() <= kMaxMediaFileBytes;
}

void WriteBounds(FlaArchive& archive, std::int32_t width, std::int32_t height)
{
    // Pixels become twips, so a picture of 100 by 50 writes 0, 2000, 0, 1000.
    archive.WriteU32(0);
    archive.WriteS32(width * 20);
    archive.WriteU32(0);
    archive.WriteS32(height * 20);
}

// The caller must ensure that at + width lies within b, and width is at most 4. The bytes 0x44
// 0xAC give 0xAC44, which is 44100.
std::uint32_t LittleEndian(const std::vector<std::uint8_t>& b, std::size_t at, int width)
{
    std::uint32_t v = 0;
    for (int i = 0; i < width; ++i)
        v |= std::uint32_t(b[at + i]) << (8 * i);
    return v;
}

// Offset of the first occurrence of the four bytes from offset 12 on.
std::size_t FindChunk(const std::vector<std::uint8_t>& b, const char* id)
{
    // The first 12 bytes are the RIFF tag, the size and the form type. Adding 4 to i, and not
    // taking 4 from the size, avoids unsigned wrap-around on very short files.
    for (std::size_t i = 12; i + 4 <= b.size(); ++i)
        if (b[i] == id[0] && b[i + 1] == id[1] && b[i + 2] == id[2] && b[i + 3] == id[3])
            return i;
    return std::string::npos;
}

// Seconds from 1970 to the clock's reference date, 2001-01-01.
constexpr double kUnixToReference = 978307200.0;

} // namespace

// The cast drops the fraction: a clock reading of 86,400.7 gives 978,393,600.
std::int32_t FlaTimeStamp() { return static_cast<std::int32_t>(GetAbsoluteTime() + kUnixToReference); }

bool FlaBitmap::LoadResource(std::int16_t resource_id)
{
    path.clear();
    image_bytes.clear();
    has_image_bytes = false;
    AppResourceHandle handle = nullptr;
    if (!GetAppResource(FourCC("xDAF"), resource_id, &handle) || !handle)
        return false;
    image_bytes = handle->bytes;
    // A flag of its own lets an empty resource count as loaded, so WriteData then adds nothing and
    // does not turn to the path.
    has_image_bytes = true;
    ReleaseAppResource(handle);
    return true;
}

// Walks the marker segments from the start of the file, skipping each by its stated length until a
// frame header turns up. Width and height are written only there, so callers should set them
// beforehand.
bool ReadJpegSize(const std::vector<std::uint8_t>& file, std::int32_t& width, std::int32_t& height)
{
    std::size_t at = 0;
    auto next = [&](int& byte) {
        if (at >= file.size())
            return false;
        byte = file[at++];
        return true;
    };
    int b0, b1;
    if (!next(b0) || !next(b1) || b0 != 0xFF || b1 != 0xD8)
        return false;
    for (;;) {
        int byte;
        if (!next(byte))
            return false;
        if (byte != 0xFF)
            return false; // stray bytes between segments
        int marker;
        // Extra 0xFF fill bytes may stand before a marker code.
        do {
            if (!next(marker))
                return false;
        } while (marker == 0xFF);
        // C4, C8 and CC lie in the same range but mark Huffman tables, a reserved code and
        // arithmetic conditioning, not frames.
        const bool start_of_frame
            = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (start_of_frame) {
            if (at + 3 + 4 > file.size())
                return false;
            at += 3; // segment length and sample precision
            // JPEG stores height first, high byte first: 0x01 0x2C is 300.
            height = file[at] << 8 | file[at + 1];
            width = file[at + 2] << 8 | file[at + 3];
            at += 4;
            return at < file.size(); // the component count follows
        }
        // After end of image (D9) or start of scan (DA) there are no more plain segments to step
        // over.
        if (marker == 0xD9 || marker == 0xDA)
            return false;
        if (at + 2 > file.size())
            return false;
        const std::size_t length = file[at] << 8 | file[at + 1];
        // The length counts its own two bytes, so 16 means 14 bytes of content, and less than 2 is
        // invalid. A length that runs past the end is caught by the next read.
        if (length < 2)
            return false;
        at += length;
    }
}

FlaBitmap::FlaBitmap()
    : id(static_cast<std::uint16_t>(nextBitmapMediaNumber++))
{
    name = std::to_wstring(id) + L".bmp";
    path = L".:" + name;
}

std::uint32_t FlaBitmap::WriteData(FlaArchive& archive)
{
    const std::uint32_t before = archive.Size();
    // Held bytes win over the path, even one set later, and data_size is left alone.
    if (has_image_bytes) {
        FlaWriteBytes(archive, image_bytes.data(), image_bytes.size());
        return archive.Size() - before;
    }
    const Path source(path.substr(0, 255));
    std::vector<std::uint8_t> file;
    if (!ReadWholeFile(source, file))
        return 0;
    data_size = static_cast<std::uint32_t>(file.size());
    if (kind == kJpeg || kind == kJpegToo)
        return WriteJpegData(archive, file, source);
    if (kind == kPng)
        return WritePngData(archive, file);
    return 0;
}

std::uint32_t FlaBitmap::WriteJpegData(FlaArchive& archive, const std::vector<std::uint8_t>& file, const Path& source)
{
    const std::uint32_t before = archive.Size();
    std::int32_t width = 0, height = 0;
    // A scan that finds no frame header leaves both at 0, which sends the file to the conversion
    // below.
    ReadJpegSize(file, width, height);
    if (width != 0 || height != 0) {
        FlaWriteBytes(archive, file.data(), file.size());
        // For a JPEG the bounds follow the image bytes; WritePngData puts them ahead.
        WriteBounds(archive, width, height);
        return archive.Size() - before;
    }
    // Not a JPEG we can size: convert the picture into one.
    data_size = 0;
    // The early returns below leave data_size at 0, and the archive is not touched until encoding
    // has succeeded.
    std::string native;
    QtMovie movie;
    if (!source.GetNativePath(native) || !movie.OpenFile(native))
        return 0;
    movie.GetSize(width, height);
    // Called without a buffer to learn the byte count; the second call fills the pixels and must
    // report the same count, or the conversion is given up.
    const std::uint32_t count = movie.DrawFrame(0, nullptr, nullptr, nullptr, 24);
    if (count == 0)
        return 0;
    std::vector<std::uint8_t> pixels(count);
    if (movie.DrawFrame(0, pixels.data(), nullptr, nullptr, 24) != count)
        return 0;
    JpegBitmap jpeg;
    jpeg.SetQuality(100);
    if (!jpeg.Encode(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 24, pixels.data())
        || jpeg.GetEncodedLength() == 0)
        return 0;
    data_size = jpeg.GetEncodedLength();
    FlaWriteBytes(archive, jpeg.GetPixels(), jpeg.GetEncodedLength());
    WriteBounds(archive, width, height);
    return archive.Size() - before;
}

// Decoding only proves the file readable and gives its size; the original bytes are what is
// stored. Eight header bytes and sixteen of bounds come first, so a 1,000-byte file returns 1,024
// while data_size stays 1,000.
std::uint32_t FlaBitmap::WritePngData(FlaArchive& archive, const std::vector<std::uint8_t>& file)
{
    const std::uint32_t before = archive.Size();
    PngImage png;
    if (!png.Decode(file.data(), file.size())) {
        data_size = 0;
        return 0;
    }
    const std::uint32_t width = png.GetWidth();
    const std::uint32_t height = png.GetHeight();
    archive.WriteU8(3);
    archive.WriteU8(5);
    archive.WriteU16(0);
    archive.WriteU16(static_cast<std::uint16_t>(width));
    archive.WriteU16(static_cast<std::uint16_t>(height));
    WriteBounds(archive, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
    FlaWriteBytes(archive, file.data(), file.size());
    return archive.Size() - before;
}

void WavFile::Clear()
{
    bytes.clear();
    bytes.shrink_to_fit();
    // data points into bytes, so it cannot outlive them.
    data = nullptr;
    file_size = data_size = 0;
}

bool WavFile::Load(const Path& path)
{
    Clear();
    if (!ReadWholeFile(path, bytes) || bytes.size() > kMaxFileBytes) {
        Clear();
        return false;
    }
    // Until the chunks are found, data and data_size cover the whole file, and a false return
    // below leaves them so. Only after a true return do they describe the samples.
    file_size = data_size = static_cast<std::uint32_t>(bytes.size());
    data = bytes.data();
    if (bytes.size() < 4 || bytes[0] != 'R' || bytes[1] != 'I' || bytes[2] != 'F' || bytes[3] != 'F')
        return false;
    const std::size_t format = FindChunk(bytes, "fmt ");
    if (format == std::string::npos || format + 24 > bytes.size())
        return false;
    // Offsets count from the chunk id: four bytes of id, four of size and two of format tag put
    // the channels at 10. The bit depth ends at 24, hence the check above.
    channels = LittleEndian(bytes, format + 10, 2);
    sample_rate = LittleEndian(bytes, format + 12, 4);
    bits_per_sample = LittleEndian(bytes, format + 22, 2);
    const std::size_t samples = FindChunk(bytes, "data");
    if (samples == std::string::npos || samples + 8 > bytes.size())
        return false;
    const std::size_t available = bytes.size() - (samples + 8);
    // A stated length beyond the end of the file is cut: 10,000 with 6,000 bytes left gives 6,000.
    data_size = static_cast<std::uint32_t>(std::min<std::size_t>(LittleEndian(bytes, samples + 4, 4), available));
    data = bytes.data() + samples + 8;
    return true;
}

std::uint32_t FlaSound::WriteRecord(FlaArchive& archive)
{
    const std::uint32_t before = archive.Size();
    archive.WriteU8(5);
    archive.WritePascalString(PascalFromWide(L"Media " + std::to_wstring(id)));
    archive.WritePascalString(name);
    archive.WriteU16(id);
    archive.WritePascalString(path);
    FlaWriteBytes(archive, {5, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0});
    // The current time goes into the record, so exports of the same sound at different times
    // differ here.
    archive.WriteS32(FlaTimeStamp());
    FlaWriteBytes(archive, {4, 0, 0, 0});
    archive.WriteU32(0);
    archive.WriteU32(0);
    FlaWriteBytes(archive, {0, 0, 0, 1, 0, 0, 0, 7});
    const Path source(WideFromPascal(path));
    if (format == 0) {
        // A sound that cannot be loaded is described with zeros.
        WavFile wav;
        std::uint8_t format_byte = 0;
        std::uint32_t samples = 0;
        if (wav.Load(source)) {
            std::uint8_t rate = 0;
            if (wav.sample_rate == 11025)
                rate = 1;
            else if (wav.sample_rate == 22050)
                rate = 2;
            else if (wav.sample_rate == 44100)
                rate = 3;
            // Bit 0 is stereo, bit 1 is 16-bit and the rate code starts at bit 2: stereo, 16-bit,
            // 44100 Hz gives 1 + 2 + 12 = 15. Rates not listed keep code 0.
            format_byte = static_cast<std::uint8_t>(
                (wav.channels > 1 ? 1 : 0) | (wav.bits_per_sample == 16 ? 2 : 0) | rate << 2);
            // Bytes become samples per channel: 176,400 bytes of 16-bit stereo give 44,100.
            samples = wav.data_size;
            if (wav.channels > 1)
                samples /= 2;
            if (wav.bits_per_sample == 16)
                samples /= 2;
        }
        archive.WriteU8(format_byte);
        archive.WriteU8(0);
        archive.WriteU32(samples);
        archive.WriteU16(0xFFFF);
        archive.WriteU16(0xFFFF);
        archive.WriteU32(0);
        FlaWriteBytes(archive, {0, 0, 0, 0, 0, 0, 0});
    } else if (format == 2) {
        FlaWriteBytes(archive, {0x2A, 0, 0x80, 0x0E, 2, 0});
        archive.WriteU16(static_cast<std::uint16_t>(word_a | (second_form_flag ? 1 : 0)));
        archive.WriteU16(word_b);
        std::string native;
        struct stat st;
        // NativePath caps the size at 512 MB, so it fits in 32 signed bits; a file that fails the
        // check is given size 0.
        if (NativePath(source, native) && stat(native.c_str(), &st) == 0)
            archive.WriteS32(static_cast<std::int32_t>(st.st_size));
        else
            archive.WriteU32(0);
        FlaWriteBytes(archive, {1, 0, 0, 0xA0, 0x83, 0, 0});
    }
    return archive.Size() - before;
}

std::uint32_t FlaSound::WriteData(FlaArchive& archive)
{
    const std::uint32_t before = archive.Size();
    WavFile wav;
    if (!wav.Load(Path(WideFromPascal(path))))
        return 0;
    // wav owns the samples, so they must be written before it goes out of scope.
    archive.WriteRaw(wav.data, wav.data_size);
    return archive.Size() - before;
}
