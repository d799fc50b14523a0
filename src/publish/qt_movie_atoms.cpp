#include "publish/qt_movie_atoms.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/crc32.h"
#include "core/file_ops.h"
#include "publish/qt_atom_writer.h"

namespace {

// No flattened movie needs more rounds for its offsets to settle; one that
// did would be refused rather than written with wrong offsets.
constexpr int kMaxFlattenRounds = 16;
// Rounds that chase the exact size before a gap is allowed.
constexpr int kSettleRounds = 4;
constexpr std::uint64_t kMaxFileBytes = 0xFFFFFFFFu;

void Matrix(QtAtomWriter& w)
{
    const std::uint32_t identity[9] = {0x10000, 0, 0, 0, 0x10000, 0, 0, 0, 0x40000000};
    for (std::uint32_t v : identity)
        w.U32(v);
}

// A duration in one time scale expressed in another, to the nearest unit.
std::uint64_t Rescale(std::uint64_t value, std::uint32_t from, std::uint32_t to)
{
    return from == 0 ? 0 : (value * to + from / 2) / from;
}

} // namespace

std::vector<std::uint8_t> BuildMovieAtom(const QtMovieDescription& movie, std::uint64_t shift)
{
    std::vector<std::uint64_t> durations; // of each track, in movie units
    std::uint64_t movieDuration = 0;
    for (const QtTrackDescription& t : movie.tracks) {
        std::uint64_t media = 0;
        for (std::uint32_t d : t.durations)
            media += d;
        durations.push_back(Rescale(media, t.media_time_scale, movie.time_scale));
        movieDuration = std::max(movieDuration, durations.back());
    }

    QtAtomWriter w;
    w.Begin(FourCC("moov"));
    w.Begin(FourCC("mvhd"));
    w.U32(0); // version and flags
    w.U32(movie.creation_time);
    w.U32(movie.creation_time); // modified
    w.U32(movie.time_scale);
    w.U32Checked(movieDuration);
    w.U32(0x00010000); // preferred rate 1.0
    w.U16(0x0100); // preferred volume 1.0
    w.Zeros(10);
    Matrix(w);
    w.Zeros(6 * 4); // preview, poster, selection and current times
    w.U32(static_cast<std::uint32_t>(movie.tracks.size() + 1)); // next track id
    w.End();

    for (std::size_t i = 0; i < movie.tracks.size(); ++i) {
        const QtTrackDescription& t = movie.tracks[i];
        std::uint64_t mediaDuration = 0;
        for (std::uint32_t d : t.durations)
            mediaDuration += d;
        w.Begin(FourCC("trak"));
        w.Begin(FourCC("tkhd"));
        w.U32(0x0000000F); // enabled, in the movie, its preview and poster
        w.U32(movie.creation_time);
        w.U32(movie.creation_time);
        w.U32(static_cast<std::uint32_t>(i + 1));
        w.U32(0);
        w.U32Checked(durations[i]);
        w.Zeros(8);
        w.U16(0); // layer
        w.U16(0); // alternate group
        w.U16(t.volume);
        w.U16(0);
        Matrix(w);
        w.U32(static_cast<std::uint32_t>(movie.width) << 16);
        w.U32(static_cast<std::uint32_t>(movie.height) << 16);
        w.End();

        // The whole media at time 0, at its own pace.
        w.Begin(FourCC("edts"));
        w.Begin(FourCC("elst"));
        w.U32(0);
        w.U32(durations[i] > 0 ? 1 : 0);
        if (durations[i] > 0) {
            w.U32Checked(durations[i]);
            w.U32(0); // media time
            w.U32(0x00010000); // rate 1.0
        }
        w.End();
        w.End();

        w.Begin(FourCC("mdia"));
        w.Begin(FourCC("mdhd"));
        w.U32(0);
        w.U32(movie.creation_time);
        w.U32(movie.creation_time);
        w.U32(t.media_time_scale);
        w.U32Checked(mediaDuration);
        w.U16(0); // language
        w.U16(0); // quality
        w.End();
        w.Begin(FourCC("hdlr"));
        w.U32(0);
        w.U32(FourCC("mhlr"));
        w.U32(t.handler);
        w.Zeros(12); // manufacturer, flags, flag mask
        w.U8(0); // no name
        w.End();

        w.Begin(FourCC("minf"));
        if (t.handler == FourCC("vide")) {
            w.Begin(FourCC("vmhd"));
            w.U32(1);
        } else {
            w.Begin(FourCC("gmhd"));
            w.Begin(FourCC("gmin"));
            w.U32(0);
        }
        w.U16(t.graphics_mode);
        for (std::uint16_t c : t.op_color)
            w.U16(c);
        if (t.handler != FourCC("vide")) {
            w.U16(0); // balance
            w.U16(0);
            w.End();
        }
        w.End();
        w.Begin(FourCC("hdlr"));
        w.U32(0);
        w.U32(FourCC("dhlr"));
        w.U32(FourCC("alis"));
        w.Zeros(12);
        w.U8(0);
        w.End();
        // The samples are in this very file.
        w.Begin(FourCC("dinf"));
        w.Begin(FourCC("dref"));
        w.U32(0);
        w.U32(1);
        w.Begin(FourCC("alis"));
        w.U32(1);
        w.End();
        w.End();
        w.End();

        w.Begin(FourCC("stbl"));
        w.Begin(FourCC("stsd"));
        w.U32(0);
        w.U32(1);
        w.Bytes(t.description.data(), t.description.size());
        w.End();
        // Runs of samples of equal duration.
        std::vector<std::pair<std::uint32_t, std::uint32_t>> runs;
        for (std::uint32_t d : t.durations) {
            if (!runs.empty() && runs.back().second == d)
                ++runs.back().first;
            else
                runs.emplace_back(1, d);
        }
        w.Begin(FourCC("stts"));
        w.U32(0);
        w.U32Checked(runs.size());
        for (const auto& [count, duration] : runs) {
            w.U32(count);
            w.U32(duration);
        }
        w.End();
        // Each sample is a chunk of its own.
        w.Begin(FourCC("stsc"));
        w.U32(0);
        w.U32(t.sizes.empty() ? 0 : 1);
        if (!t.sizes.empty()) {
            w.U32(1);
            w.U32(1);
            w.U32(1);
        }
        w.End();
        const bool sameSize
            = !t.sizes.empty() && std::all_of(t.sizes.begin(), t.sizes.end(), [&](auto s) { return s == t.sizes[0]; });
        w.Begin(FourCC("stsz"));
        w.U32(0);
        w.U32(sameSize ? t.sizes[0] : 0);
        w.U32Checked(t.sizes.size());
        if (!sameSize)
            for (std::uint32_t s : t.sizes)
                w.U32(s);
        w.End();
        w.Begin(FourCC("stco"));
        w.U32(0);
        w.U32Checked(t.offsets.size());
        for (std::size_t k = 0; k < t.offsets.size(); ++k)
            w.U32Checked(t.offsets[k] + shift + t.sizes[k] > kMaxFileBytes ? kMaxFileBytes + 1 : t.offsets[k] + shift);
        w.End();
        w.End(); // stbl
        w.End(); // minf
        w.End(); // mdia
        w.End(); // trak
    }

    // Playback options; a movie without any carries no user data.
    if (!movie.standard_controller || movie.loop || movie.auto_play) {
        w.Begin(FourCC("udta"));
        if (!movie.standard_controller)
            w.Leaf(FourCC("ctyp"), "none", 4);
        if (movie.loop) {
            const std::uint8_t forward[4] = {0, 0, 0, 0};
            w.Leaf(FourCC("LOOP"), forward, sizeof forward);
        }
        if (movie.auto_play) {
            const std::uint8_t on = 1;
            w.Leaf(FourCC("play"), &on, 1);
        }
        w.End();
    }
    w.End(); // moov
    if (!w.Ok())
        return {};
    return w.Data();
}

std::vector<std::uint8_t> BuildCompressedMovieAtom(const QtMovieDescription& movie, std::uint64_t& shift)
{
    // The sample offsets depend on the compressed atom's own size, so it is
    // made again for the size it had until that size stays. Should the size
    // go back and forth, the data is placed a little further on and a free
    // atom fills the gap.
    std::vector<std::uint8_t> compressed;
    shift = 0;
    for (int round = 0;; ++round) {
        if (round == kMaxFlattenRounds)
            return {};
        const std::vector<std::uint8_t> moov = BuildMovieAtom(movie, shift);
        std::uint32_t packedLength = 0;
        std::unique_ptr<std::uint8_t[]> packed(moov.empty()
                ? nullptr
                : ZCompressBuffer(moov.data(), static_cast<std::uint32_t>(moov.size()), &packedLength));
        if (!packed)
            return {};
        QtAtomWriter w;
        w.Begin(FourCC("moov"));
        w.Begin(FourCC("cmov"));
        w.Leaf(FourCC("dcom"), "zlib", 4);
        w.Begin(FourCC("cmvd"));
        w.U32(static_cast<std::uint32_t>(moov.size()));
        w.Bytes(packed.get(), packedLength);
        w.End();
        w.End();
        w.End();
        if (round >= kSettleRounds && w.Ok() && w.Data().size() + 8 <= shift) {
            const std::uint64_t gap = shift - w.Data().size();
            w.Begin(FourCC("free"));
            w.Zeros(static_cast<std::size_t>(gap - 8));
            w.End();
        }
        if (!w.Ok())
            return {};
        compressed = w.Data();
        if (compressed.size() == shift)
            break;
        shift = round < kSettleRounds ? compressed.size() : std::max<std::uint64_t>(compressed.size(), shift) + 8;
    }
    return compressed;
}
