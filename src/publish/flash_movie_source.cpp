/*
 * Loads a movie file whole and locates the SWF inside it: the file itself, or the first sample of
 * a QuickTime movie's Flash track. Open chooses by the leading bytes. Both routes set swf_offset_
 * and swf_size_ before ReadSwfHeader, which depends on them, and settle the time scale and
 * duration, from the frame rate and count for a bare SWF and from the media header for QuickTime.
 * The results count only once Open returns true, since a late failure leaves some members already
 * set.
 */
#include "publish/flash_movie_source.h"

#include <cmath>

#include "core/file_ops.h"
#include "publish/qt_atom_reader.h"
#include "swf/swf_compression.h"

namespace {

// FWS marks a plain SWF and CWS a zlib-compressed one. Any other start is tried as QuickTime.
bool IsSwf(const std::vector<std::uint8_t>& bytes)
{
    return bytes.size() >= 3 && (bytes[0] == 'F' || bytes[0] == 'C') && bytes[1] == 'W' && bytes[2] == 'S';
}

// The track whose media handler is the Flash media's.
std::optional<QtAtom> FlashMedia(const QtAtomReader& reader, const QtAtom& moov)
{
    std::vector<QtAtom> children;
    reader.Children(moov, children);
    for (const QtAtom& trak : children) {
        if (trak.type != FourCC("trak"))
            continue;
        // Each lookup depends on the one before, so a track without these atoms is passed over and
        // the search goes on.
        const auto mdia = reader.Child(trak, FourCC("mdia"));
        const auto hdlr = mdia ? reader.Child(*mdia, FourCC("hdlr")) : std::nullopt;
        // Version and flags, the component type, then its subtype.
        const auto subtype = hdlr ? reader.U32(*hdlr, 8) : std::nullopt;
        if (subtype && *subtype == FourCC("flsh"))
            return mdia;
    }
    return std::nullopt;
}

} // namespace

bool FlashMovieSource::Open(const Path& path, std::wstring& reason)
{
    std::string native;
    if (!path.GetNativePath(native) || !ReadRegularFile(native, kMaxFileBytes, &file_)) {
        reason = L"The movie to render could not be read.";
        return false;
    }
    if (IsSwf(file_)) {
        swf_offset_ = 0;
        swf_size_ = file_.size();
        // Must come before the timing below, which uses the frame rate and count it reads.
        if (!ReadSwfHeader(reason))
            return false;
        // Counted as in a Flash track: the 8.8 frame rate read as an
        // integer is the time scale, and each frame lasts 256 units.
        time_scale_ = static_cast<std::uint32_t>(std::lround(frame_rate_ * 256.0f));
        // At 12 frames a second the time scale is 3072, so 24 frames last 6144 units, or 2
        // seconds. An SWF frame count has 16 bits, so the product fits.
        duration_ = std::uint32_t(frame_count_) * 256;
        transparent_ = false;
        return true;
    }
    return OpenQuickTime(reason);
}

bool FlashMovieSource::OpenQuickTime(std::wstring& reason)
{
    const QtAtomReader reader(file_);
    const auto moov = reader.TopLevelAtom(FourCC("moov"));
    if (!moov) {
        reason = L"The movie to render is neither an SWF movie nor a QuickTime movie.";
        return false;
    }
    const auto mdia = FlashMedia(reader, *moov);
    if (!mdia) {
        reason = L"The QuickTime movie to render has no Flash track.";
        return false;
    }
    const auto mdhd = reader.Child(*mdia, FourCC("mdhd"));
    const auto minf = reader.Child(*mdia, FourCC("minf"));
    const auto gmhd = minf ? reader.Child(*minf, FourCC("gmhd")) : std::nullopt;
    const auto gmin = gmhd ? reader.Child(*gmhd, FourCC("gmin")) : std::nullopt;
    const auto stbl = minf ? reader.Child(*minf, FourCC("stbl")) : std::nullopt;
    const auto stsz = stbl ? reader.Child(*stbl, FourCC("stsz")) : std::nullopt;
    const auto stco = stbl ? reader.Child(*stbl, FourCC("stco")) : std::nullopt;
    const auto co64 = stbl ? reader.Child(*stbl, FourCC("co64")) : std::nullopt;
    const wchar_t* const damaged = L"The QuickTime movie to render is damaged: its Flash track cannot be read.";
    // The graphics header is not required here. Chunk offsets may be in either table: stco holds
    // 32-bit ones, co64 64-bit ones.
    if (!mdhd || !stsz || (!stco && !co64)) {
        reason = damaged;
        return false;
    }

    // The media header: version 0 has 32-bit times, version 1 64-bit ones.
    const auto version = reader.U32(*mdhd, 0);
    std::optional<std::uint32_t> scale;
    std::optional<std::uint64_t> duration;
    // The version is the top byte of the first word, above 24 bits of flags. Two times precede the
    // scale: 4 + 2 * 4 puts it at 12 in version 0, and 4 + 2 * 8 at 20 in version 1.
    if (version && (*version >> 24) == 1) {
        scale = reader.U32(*mdhd, 20);
        duration = reader.U64(*mdhd, 24);
    } else if (version) {
        scale = reader.U32(*mdhd, 12);
        if (const auto d = reader.U32(*mdhd, 16))
            duration = *d;
    }
    // The first sample: the one size all samples have, or the first of the
    // list; it lies where the first chunk starts.
    const auto common = reader.U32(*stsz, 4);
    const auto count = reader.U32(*stsz, 8);
    // A common size of 0 means that the sizes are listed one by one, the first of them at 12.
    std::optional<std::uint32_t> size = common && *common != 0 ? common : reader.U32(*stsz, 12);
    std::optional<std::uint64_t> offset;
    // Both tables have their entry count at 4 and the first entry at 8. An empty table leaves the
    // offset unset, which is reported as damage below.
    if (stco) {
        if (reader.U32(*stco, 4).value_or(0) > 0)
            if (const auto o = reader.U32(*stco, 8))
                offset = *o;
    } else if (reader.U32(*co64, 4).value_or(0) > 0) {
        offset = reader.U64(*co64, 8);
    }
    // The offset is tested before it is subtracted, or the difference could wrap. In a file of
    // 1000 bytes an offset of 900 allows a size of up to 100. A longer duration than 32 bits can
    // hold is refused, not cut.
    if (!scale || !duration || !count || *count == 0 || !size || !offset || *offset > file_.size()
        || *size > file_.size() - *offset || *duration > 0xFFFFFFFFu) {
        reason = damaged;
        return false;
    }
    time_scale_ = *scale;
    duration_ = static_cast<std::uint32_t>(*duration);
    // A track without its graphics header is drawn as a plain copy.
    transparent_ = gmin && reader.U16(*gmin, 4).value_or(0) == kGraphicsModeStraightAlpha;
    swf_offset_ = static_cast<std::size_t>(*offset);
    swf_size_ = *size;
    return ReadSwfHeader(reason);
}

bool FlashMovieSource::ReadSwfHeader(std::wstring& reason)
{
    SwfHeader header;
    if (!ReadSwfHeaderFromMemory(file_.data() + swf_offset_, swf_size_, header, nullptr)) {
        reason = L"The movie to render could not be read: its header is missing or damaged.";
        return false;
    }
    frame_count_ = header.frameCount;
    frame_rate_ = header.frameRate;
    return true;
}
