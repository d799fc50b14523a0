/*
 * Makes the two resource files for each entry of kEffectArt. BuildEffectArt creates the folders,
 * reads one source at a time and hands it to BuildShape or BuildPicture, which parse it and write
 * the movie first and the document record second. The first failure ends the run, and files
 * already written for earlier entries stay. The helpers leave a short message, to which
 * BuildEffectArt adds the path of the source.
 */
#include "effect_art_builder.h"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "art_bitmap_builder.h"
#include "art_shape_builder.h"
#include "core/file_ops.h"
#include "core/path.h"
#include "core/text_encoding.h"
#include "fla/fla_shape.h"
#include "picture_painter.h"
#include "shape_source.h"
#include "swf/bitmap_tags.h"
#include "swf/control_tags.h"
#include "swf/define_shape_tag.h"
#include "swf/display_list_tags.h"
#include "swf/swf_file_writer.h"
#include "swf/swf_units.h"

namespace {

namespace fs = std::filesystem;

// DefineShape3, DefineBitsLossless2 and DefineBitsJPEG3 all need version 3;
// the movies carry one frame and are never played by themselves.
constexpr std::uint8_t kMovieVersion = 6;
constexpr float kMovieRate = 12.0f;
// Each movie defines a single character, so the same id can serve in all of them.
constexpr std::uint16_t kCharacterId = 1;

Path PathOf(const fs::path& p) { return Path(Utf8ToWide(p.string())); }

bool ReadSource(const fs::path& file, std::string* text, std::string* error)
{
    std::vector<std::uint8_t> bytes;
    // The limit is the one SplitArtLines applies, so an oversized file is refused while it is
    // being read.
    if (!ReadRegularFile(file.string(), static_cast<std::int64_t>(kMaxArtSourceBytes), &bytes)) {
        *error = "cannot read it (missing, not a regular file, or larger than " + std::to_string(kMaxArtSourceBytes)
            + " bytes)";
        return false;
    }
    text->assign(bytes.begin(), bytes.end());
    return true;
}

// The movie holding the one character: its definition and a frame.
bool WriteMovie(const fs::path& file, std::unique_ptr<SwfTag> character, swfunits::Twips width, swfunits::Twips height,
    std::string* error)
{
    SwfFileWriter writer;
    writer.SetMovie(width, height, kMovieRate, kMovieVersion);
    if (!writer.Begin(PathOf(file), true)) {
        *error = "cannot write " + file.string();
        return false;
    }
    // Readers take tags in order, so the definition comes before the frame and the end tag is
    // last. No tag places the character on the stage; the movie merely carries its definition.
    writer.AddTag(std::move(character));
    writer.AddTag(std::make_unique<ShowFrameTag>());
    writer.AddTag(std::make_unique<EndTag>());
    // A result of zero from End is treated as a failed write, so a problem that shows up late
    // still reaches the caller.
    if (writer.End() == 0) {
        *error = "cannot write " + file.string();
        return false;
    }
    return true;
}

bool WriteRecord(const fs::path& file, const std::vector<std::uint8_t>& bytes, std::string* error)
{
    AtomicFile out;
    bool ok = out.Open(PathOf(file), nullptr, true);
    // A write may take fewer bytes than asked, so done moves on by what was accepted. With ok
    // false after a failed Open, the loop does not run at all.
    for (std::size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(out.FileDescriptor(), bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            ok = false;
        else
            done += static_cast<std::size_t>(n);
    }
    // The failure has to be marked before Commit, which is called in either case. Testing ok again
    // afterwards reports an earlier failure whatever Commit returns.
    if (!ok)
        out.SetFailed();
    if (!out.Commit() || !ok) {
        *error = "cannot write " + file.string();
        return false;
    }
    return true;
}

struct Outputs {
    fs::path movie, record;
};

bool BuildShape(const std::string& text, const Outputs& out, std::string* error)
{
    ShapeSource source;
    if (!source.Parse(text, error))
        return false;
    // The movie is as large as the outlines' extent: bounds from -200 to 200 give a width of 400
    // twips, or 20 pixels. The shape keeps its own coordinates and is not moved to the origin.
    const ArtBounds b = source.Bounds();
    if (!WriteMovie(out.movie, MakeSwfShape(source, kCharacterId), b.xmax - b.xmin, b.ymax - b.ymin, error))
        return false;
    return WriteRecord(out.record, SerialiseFlaShape(*MakeFlaShape(source)), error);
}

bool BuildPicture(const EffectArtResource& art, const std::string& text, const Outputs& out, std::string* error)
{
    PictureSource source;
    if (!source.Parse(text, error))
        return false;
    // Checked before painting, so that a source of the wrong size costs no work and leaves no file
    // behind.
    if (source.Width() != art.width || source.Height() != art.height) {
        *error = "the picture must be " + std::to_string(art.width) + " x " + std::to_string(art.height)
            + " pixels, the size the effect shows it at";
        return false;
    }
    ArtPicture picture;
    std::vector<std::uint8_t> jpeg, record;
    // The JPEG is needed for both kinds of picture, because the document record is made from it
    // even when the movie gets the lossless tag. The order matters: each step uses the result of
    // the one before.
    if (!PicturePainter::Paint(source, &picture, error) || !EncodeFlattenedJpeg(picture, &jpeg, error)
        || !MakeFlaBitmapData(jpeg, &record, error))
        return false;
    std::unique_ptr<SwfTag> tag;
    if (art.kind == EffectArtKind::kLossless)
        tag = MakeLosslessTag(picture, kCharacterId, error);
    else
        tag = MakeJpeg3Tag(jpeg, picture, kCharacterId, error);
    // By this point both records are complete in memory, so a failure to paint or encode does not
    // leave one file without the other.
    if (!tag)
        return false;
    return WriteMovie(out.movie, std::move(tag), swfunits::PixelsToTwips(art.width),
               swfunits::PixelsToTwips(art.height), error)
        && WriteRecord(out.record, record, error);
}

} // namespace

bool BuildEffectArt(const std::string& source_folder, const std::string& output_folder, std::string* error)
{
    const fs::path movies = fs::path(output_folder) / "rsrc" / "xDAS";
    const fs::path records = fs::path(output_folder) / "rsrc" / "xDAF";
    std::error_code ec;
    // Folders that already exist are no error here, so the tool can run again over an earlier
    // output.
    fs::create_directories(movies, ec);
    if (!ec)
        fs::create_directories(records, ec);
    if (ec) {
        *error = output_folder + ": cannot make the resource folders: " + ec.message();
        return false;
    }
    bool ok = true;
    for (const EffectArtResource& art : kEffectArt) {
        const fs::path source = fs::path(source_folder) / art.source;
        const std::string id = std::to_string(art.id);
        // Entry 1003 becomes xDAS/1003.swf and xDAF/1003, the latter without an extension.
        const Outputs out{movies / (id + ".swf"), records / id};
        std::string text, message;
        // The chain stops at the first step that fails, so message holds that step's reason.
        const bool built = ReadSource(source, &text, &message)
            && (art.kind == EffectArtKind::kShape ? BuildShape(text, out, &message)
                                                  : BuildPicture(art, text, out, &message));
        if (!built) {
            *error = source.string() + ": " + message;
            ok = false;
            break;
        }
    }
    return ok;
}
