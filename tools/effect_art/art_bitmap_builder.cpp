/*
 * Turns a painted RGBA picture into bitmap records for the two output formats. MakeLosslessTag
 * works straight from the pixels, while the JPEG route has stages: EncodeFlattenedJpeg makes the
 * JPEG bytes, MakeJpeg3Tag joins them with the picture's alpha, and MakeFlaBitmapData passes them
 * through a temporary file to get the document's form. The caller holds the JPEG between the
 * stages, so a movie and a document record can carry the same image. A failure comes back as null
 * or false with the reason in *error.
 */
#include "art_bitmap_builder.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

#include <zlib.h>

#include "core/jpeg_bitmap.h"
#include "core/path.h"
#include "core/text_encoding.h"
#include "fla/fla_archive.h"
#include "fla/fla_media.h"
#include "swf/bitmap_tags.h"

namespace {

constexpr int kJpegQuality = 90;

bool Deflate(const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>* out, std::string* error)
{
    // compressBound gives the worst case, so the output cannot run out of room even when the input
    // does not shrink. compress2 then overwrites size with the length really used, and the second
    // resize cuts the buffer to it.
    uLongf size = compressBound(static_cast<uLong>(in.size()));
    out->resize(size);
    if (compress2(out->data(), &size, in.data(), static_cast<uLong>(in.size()), Z_BEST_COMPRESSION) != Z_OK) {
        *error = "zlib could not compress the picture";
        return false;
    }
    out->resize(size);
    return true;
}

// The bitmap media entry with nothing of its own to record: only its data
// is wanted here.
class DataOnlyBitmap : public FlaBitmap {
public:
    std::uint32_t WriteRecord(FlaArchive&) override { return 0; }
};

bool WriteNewFile(const std::string& native, const std::vector<std::uint8_t>& bytes)
{
    // O_EXCL makes the open fail if the name already exists, so an existing file is not
    // overwritten.
    const int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    std::size_t done = 0;
    // One write may take just part of the bytes, so the loop goes on from where the last one
    // stopped. A result of zero counts as failure too, which keeps the loop from spinning.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    // The result of close counts, because some file systems report a failed write only here.
    return ::close(fd) == 0;
}

} // namespace

std::unique_ptr<DefineBitsLossless2Tag> MakeLosslessTag(const ArtPicture& picture, std::uint16_t id, std::string* error)
{
    std::vector<std::uint8_t> argb(picture.rgba.size());
    // Alpha moves from last to first: the bytes 10, 20, 30, 40 become 40, 10, 20, 30.
    for (std::size_t i = 0; i + 3 < picture.rgba.size(); i += 4) {
        argb[i] = picture.rgba[i + 3];
        argb[i + 1] = picture.rgba[i];
        argb[i + 2] = picture.rgba[i + 1];
        argb[i + 3] = picture.rgba[i + 2];
    }
    std::vector<std::uint8_t> packed;
    if (!Deflate(argb, &packed, error))
        return nullptr;
    auto tag = std::make_unique<DefineBitsLossless2Tag>(5);
    tag->SetId(id);
    tag->SetWidth(static_cast<std::uint16_t>(picture.width));
    tag->SetHeight(static_cast<std::uint16_t>(picture.height));
    tag->SetData(packed.data(), static_cast<std::uint32_t>(packed.size()));
    return tag;
}

bool EncodeFlattenedJpeg(const ArtPicture& picture, std::vector<std::uint8_t>* jpeg, std::string* error)
{
    std::vector<std::uint8_t> rgb;
    rgb.reserve(picture.rgba.size() / 4 * 3);
    // Dropping alpha is enough to flatten on black, because the painter has already multiplied the
    // colours by it. White at half cover is stored as 128, 128, 128, 128 and goes to the encoder
    // as 128, 128, 128.
    for (std::size_t i = 0; i + 3 < picture.rgba.size(); i += 4)
        rgb.insert(rgb.end(), {picture.rgba[i], picture.rgba[i + 1], picture.rgba[i + 2]});
    JpegBitmap encoder;
    encoder.SetQuality(kJpegQuality);
    // An empty result is treated like a refusal, so a true return means that there are JPEG bytes
    // to use.
    if (!encoder.Encode(
            static_cast<std::uint32_t>(picture.width), static_cast<std::uint32_t>(picture.height), 24, rgb.data())
        || encoder.GetEncodedLength() == 0) {
        *error = "the JPEG encoder refused the picture";
        return false;
    }
    jpeg->assign(encoder.GetPixels(), encoder.GetPixels() + encoder.GetEncodedLength());
    return true;
}

std::unique_ptr<DefineBitsJPEG3Tag> MakeJpeg3Tag(
    const std::vector<std::uint8_t>& jpeg, const ArtPicture& picture, std::uint16_t id, std::string* error)
{
    std::vector<std::uint8_t> alpha;
    alpha.reserve(picture.rgba.size() / 4);
    // Starting at 3 and stepping by 4 lands on the alpha byte of each pixel.
    for (std::size_t i = 3; i < picture.rgba.size(); i += 4)
        alpha.push_back(picture.rgba[i]);
    auto tag = std::make_unique<DefineBitsJPEG3Tag>();
    tag->SetId(id);
    tag->data = jpeg;
    if (!Deflate(alpha, &tag->alphaData, error))
        return nullptr;
    // The tag writes the offset as it is told: the alpha follows the JPEG.
    tag->alphaDataOffset = static_cast<std::uint32_t>(jpeg.size());
    return tag;
}

bool MakeFlaBitmapData(const std::vector<std::uint8_t>& jpeg, std::vector<std::uint8_t>* data, std::string* error)
{
    // The bitmap reads its picture from a file, as it does a user's: the
    // JPEG goes to a file in a folder of its own in the temporary folder,
    // both gone before this returns. A build step makes nothing but its
    // outputs, so the user's private folder and its parents are not used.
    std::string scratch = (std::filesystem::temp_directory_path() / "quillet-effect-art-XXXXXX").string();
    if (!::mkdtemp(scratch.data())) {
        *error = "could not make a temporary folder for the JPEG file";
        return false;
    }
    // This has to follow mkdtemp, which replaces the X letters inside scratch with the name of the
    // folder it made.
    const std::string native = scratch + "/picture.jpg";
    const Path file(Utf8ToWide(native));
    // The file goes first, since rmdir removes only an empty folder. The results are ignored, so
    // this also serves when the file was not made.
    const auto tidy = [&] {
        ::unlink(native.c_str());
        ::rmdir(scratch.c_str());
    };
    if (!WriteNewFile(native, jpeg)) {
        tidy();
        *error = "could not write a temporary JPEG file";
        return false;
    }
    DataOnlyBitmap bitmap;
    if (file.GetText().size() > 255) {
        tidy();
        *error = "the temporary folder's path is too long for the document's bitmap";
        return false;
    }
    bitmap.SetPath(file.GetText());
    FlaArchive archive;
    // The temporary file must still exist during this call, so tidy comes after it and before the
    // result is looked at.
    const std::uint32_t written = bitmap.WriteData(archive);
    tidy();
    if (written == 0) {
        *error = "the document's bitmap could not read the JPEG";
        return false;
    }
    *data = archive.TakeBuffer(true);
    return true;
}
