// The media module: QtMovie's sources over FFmpeg. Only this module links
// the FFmpeg libraries.
#include "platform/media/movie_source.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include <sys/stat.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace {

// Demuxers for movies and pictures. Playlists and concatenating demuxers
// are left out: they would open further files or URLs named inside the
// file.
const char* const kFormats
    = "mov,avi,matroska,flv,swf,gif,image2,bmp_pipe,gif_pipe,jpeg_pipe,png_pipe,tiff_pipe,webp_pipe,"
      "pict_pipe,psd_pipe,sgi_pipe,qdraw_pipe,pam_pipe,pbm_pipe,pgm_pipe,ppm_pipe,xbm_pipe,pcx_pipe,jpegls_pipe";

// An animated PNG is read as an ordinary PNG: the decoder then draws its
// default image, the picture every PNG reader shows. Read as an animation,
// it would give the animation's first frame, which need not be that
// picture.
const char* const kAnimatedPng = "apng";
const char* const kPlainPng = "png_pipe";

// Pictures the libraries recognise but no file is opened as, named as a
// user knows them, so that a refusal can say what the file is.
const struct {
    const char* format;
    const char* kind;
} kRefusedKinds[] = {
    {"cri_pipe", "a Cintel RAW picture"},
    {"dds_pipe", "a DDS texture"},
    {"dpx_pipe", "a DPX picture"},
    {"exr_pipe", "an OpenEXR picture"},
    {"fits", "a FITS picture"},
    {"gem_pipe", "a GEM raster picture"},
    {"ico", "a Windows icon"},
    {"j2k_pipe", "a JPEG 2000 picture"},
    {"jpegxl_pipe", "a JPEG XL picture"},
    {"pfm_pipe", "a PFM picture"},
    {"pgx_pipe", "a PGX picture"},
    {"phm_pipe", "a PHM picture"},
    {"photocd_pipe", "a Photo CD picture"},
    {"pictor_pipe", "a PC Paint picture"},
    {"qoi_pipe", "a QOI picture"},
    {"sunrast_pipe", "a Sun raster picture"},
    {"svg_pipe", "an SVG drawing"},
    {"vbn_pipe", "a VBN picture"},
    {"xpm_pipe", "an XPM picture"},
    {"xwd_pipe", "an X window dump"},
};

struct FormatCloser {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecCloser {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFreer {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFreer {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct ScaleFreer {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};
struct BlockFreer {
    void operator()(std::uint8_t* p) const { av_free(p); }
};

std::int64_t PixelCount(std::int64_t width, std::int64_t height) { return width * height; }

// Pixels the scaler wrote. Its vector code writes whole blocks of pixels,
// past the last pixel of a row and, for some pixel formats, past the last
// row; a block of just width × height pixels is overrun, and the heap
// around it corrupted. So every row has room to spare at its end, two spare
// rows follow the last, and the rows start on the alignment the vector
// code likes. Readers take the picture row by row.
struct ScaledPixels {
    static constexpr int kRowSlack = 64;
    static constexpr int kSpareRows = 2;
    static constexpr int kAlignment = 64;

    std::unique_ptr<std::uint8_t, BlockFreer> block;
    int width = 0;
    int height = 0;
    int stride = 0;

    const std::uint8_t* Row(int y) const { return block.get() + std::size_t(y) * std::size_t(stride); }
};

// Tells the scaler that a picture's YUV samples span the full range, as a
// JPEG's do, where its pixel format does not say so (a CMYK JPEG decodes
// so): taken for the studio range, its contrast would be stretched.
void TakeFullRange(SwsContext* context, AVPixelFormat in_format)
{
    const AVPixFmtDescriptor* described = av_pix_fmt_desc_get(in_format);
    if (!described || described->nb_components < 3 || (described->flags & (AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_PAL)))
        return;
    int* in_table = nullptr;
    int* table = nullptr;
    int in_full = 0, full = 0, brightness = 0, contrast = 0, saturation = 0;
    if (sws_getColorspaceDetails(context, &in_table, &in_full, &table, &full, &brightness, &contrast, &saturation) < 0
        || in_full)
        return;
    sws_setColorspaceDetails(context, in_table, 1, table, full, brightness, contrast, saturation);
}

// Scales (and converts) a picture into new pixels of width × height in the
// packed format given. in_full_range: the picture's frame says its samples
// span the full range.
bool Scale(const std::uint8_t* const planes[4], const int strides[4], int in_width, int in_height,
    AVPixelFormat in_format, int width, int height, AVPixelFormat format, int bytes_per_pixel, ScaledPixels& out,
    bool in_full_range = false)
{
    if (in_width <= 0 || in_height <= 0 || width <= 0 || height <= 0)
        return false;
    std::unique_ptr<SwsContext, ScaleFreer> context(
        sws_getContext(in_width, in_height, in_format, width, height, format, SWS_BICUBIC, nullptr, nullptr, nullptr));
    if (context && in_full_range)
        TakeFullRange(context.get(), in_format);
    if (!context) {
        // The scaler makes no filter for some shapes in one pass: a picture
        // far longer than it is high drawn much higher (16384 × 2 drawn at
        // 100 × 100) is scaled along one side, then along the other, by
        // the way whose picture between is the smaller.
        if (width == in_width || height == in_height)
            return false;
        const bool widthFirst = std::int64_t{width} * in_height <= std::int64_t{in_width} * height;
        const int between_width = widthFirst ? width : in_width, between_height = widthFirst ? in_height : height;
        ScaledPixels between;
        if (!Scale(planes, strides, in_width, in_height, in_format, between_width, between_height, format,
                bytes_per_pixel, between, in_full_range))
            return false;
        const std::uint8_t* between_planes[4] = {between.Row(0), nullptr, nullptr, nullptr};
        const int between_strides[4] = {between.stride, 0, 0, 0};
        return Scale(between_planes, between_strides, between_width, between_height, format, width, height, format,
            bytes_per_pixel, out);
    }
    const std::int64_t row
        = (std::int64_t{width} * bytes_per_pixel + ScaledPixels::kRowSlack + ScaledPixels::kAlignment - 1)
        / ScaledPixels::kAlignment * ScaledPixels::kAlignment;
    const std::int64_t size = row * (std::int64_t{height} + ScaledPixels::kSpareRows);
    if (row > std::numeric_limits<int>::max() || size > std::numeric_limits<int>::max())
        return false;
    // Cleared, so that no byte the scaler may read is left undefined.
    out.block.reset(static_cast<std::uint8_t*>(av_mallocz(std::size_t(size))));
    if (!out.block)
        return false;
    out.width = width;
    out.height = height;
    out.stride = static_cast<int>(row);
    std::uint8_t* out_planes[4] = {out.block.get(), nullptr, nullptr, nullptr};
    const int out_strides[4] = {out.stride, 0, 0, 0};
    if (sws_scale(context.get(), planes, strides, 0, in_height, out_planes, out_strides) != height)
        return false;
    // When these pixels are scaled in turn, the scaler reads colour a pixel
    // past the end of a row of odd width: the room beside and below the
    // picture repeats its edge, so that what is read there is the edge's
    // own colour.
    const std::size_t used = std::size_t(width) * std::size_t(bytes_per_pixel);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = out.block.get() + std::size_t(y) * std::size_t(out.stride);
        for (std::size_t at = used; at + bytes_per_pixel <= std::size_t(out.stride); at += bytes_per_pixel)
            std::memcpy(row + at, row + used - bytes_per_pixel, std::size_t(bytes_per_pixel));
    }
    for (int y = height; y < height + ScaledPixels::kSpareRows; ++y)
        std::memcpy(
            out.block.get() + std::size_t(y) * std::size_t(out.stride), out.Row(height - 1), std::size_t(out.stride));
    return true;
}

// Whether the bytes hold a JPEG stream up to its end-of-image marker. The
// decoder takes a stream cut short without a word and paints what is
// missing in one flat colour, so a stream that stops before its end is
// taken as damaged. Segments are stepped over by their lengths, so that a
// thumbnail inside one does not count as the end; in the coded data
// between them, FF followed by a byte below C0 (a stuffed byte, or JPEG-LS
// data), by a restart marker or by another FF is no marker.
bool ReachesEndOfImage(const std::uint8_t* data, std::size_t size)
{
    std::size_t at = 0;
    while (at + 1 < size && !(data[at] == 0xFF && data[at + 1] == 0xD8))
        ++at;
    at += 2;
    while (at + 1 < size) {
        const std::uint8_t marker = data[at + 1];
        if (data[at] != 0xFF || marker < 0xC0 || marker == 0xFF || (marker >= 0xD0 && marker <= 0xD7)) {
            ++at;
            continue;
        }
        if (marker == 0xD9)
            return true;
        if (marker == 0xD8) {
            at += 2;
            continue;
        }
        if (at + 4 > size)
            return false;
        const std::size_t length = std::size_t(data[at + 2]) << 8 | data[at + 3];
        if (length < 2)
            return false;
        at += 2 + length;
    }
    return false;
}

// The size of a picture that the decoder was told not to take for its size:
// its first frame is asked for, and the frame's pixels are refused before
// any is decoded.
bool ProbeSize(AVFormatContext* format, int stream, const AVCodec* decoder, std::int32_t& width, std::int32_t& height)
{
    std::unique_ptr<AVCodecContext, CodecCloser> codec(avcodec_alloc_context3(decoder));
    if (!codec || avcodec_parameters_to_context(codec.get(), format->streams[stream]->codecpar) < 0)
        return false;
    struct Seen {
        int width = 0;
        int height = 0;
    } seen;
    codec->thread_count = 1;
    codec->opaque = &seen;
    codec->get_buffer2 = [](AVCodecContext* c, AVFrame*, int) {
        auto* s = static_cast<Seen*>(c->opaque);
        s->width = c->width;
        s->height = c->height;
        return AVERROR(EINVAL);
    };
    if (avcodec_open2(codec.get(), decoder, nullptr) < 0)
        return false;
    std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameFreer> frame(av_frame_alloc());
    if (!packet || !frame)
        return false;
    for (int packets = 0; packets < 64 && seen.width <= 0; ++packets) {
        if (av_read_frame(format, packet.get()) < 0)
            break;
        if (packet->stream_index == stream && avcodec_send_packet(codec.get(), packet.get()) >= 0)
            while (avcodec_receive_frame(codec.get(), frame.get()) >= 0)
                av_frame_unref(frame.get());
        av_packet_unref(packet.get());
    }
    width = seen.width;
    height = seen.height;
    return width > 0 && height > 0;
}

// Opens the file as a movie or picture of a format allowed, probed from its
// bytes, or of the format given.
int OpenInput(const std::string& url, const AVInputFormat* format, AVFormatContext*& opened)
{
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", kFormats, 0);
    av_dict_set(&options, "pattern_type", "none", 0); // a name is one file, never a sequence
    opened = nullptr;
    const int result = avformat_open_input(&opened, url.c_str(), format, &options);
    av_dict_free(&options);
    return result;
}

// The format the libraries take the file for from its bytes, allowed or
// not; nothing is opened as it.
const AVInputFormat* ProbeFormat(const std::string& url)
{
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    AVIOContext* io = nullptr;
    const int opened = avio_open2(&io, url.c_str(), AVIO_FLAG_READ, nullptr, &options);
    av_dict_free(&options);
    if (opened < 0)
        return nullptr;
    const AVInputFormat* format = nullptr;
    if (av_probe_input_buffer2(io, &format, url.c_str(), nullptr, 0, 0) < 0)
        format = nullptr;
    avio_closep(&io);
    return format;
}

} // namespace

class FfmpegMovie : public MovieSource {
public:
    static constexpr std::int64_t kTimeScale = QtMovie::kTimeScale;
    static constexpr std::int32_t kMaxDimension = QtMovie::kMaxDimension;
    static constexpr std::int64_t kMaxDecodedPixels = QtMovie::kMaxDecodedPixels;

    ~FfmpegMovie() override { Close(); }
    bool OpenFile(const std::string& path) override;
    void GetSize(std::int32_t& width, std::int32_t& height) const override;
    bool IsTooLarge() const override;
    bool SetSize(std::int32_t width, std::int32_t height) override;
    std::int64_t GetDuration() const override;
    std::uint32_t DrawFrame(std::int64_t time, std::uint8_t* buffer, const QtMovieRect* destination,
        const QtMovieRect* source, int bits_per_pixel) override;
    std::uint32_t GetFrameRgba(std::int64_t time, std::uint8_t* buffer, const QtMovieRect* rect) override;
    std::string RefusedKind() const override { return refused_kind_; }

private:
    void Close()
    {
        state_.reset();
        refused_kind_.clear();
    }
    // The frame at that time, scaled to the box, as R, G, B, A; a frame
    // decoded at a reduced size is scaled no larger than it was decoded.
    bool RenderBox(std::int64_t time, ScaledPixels& rgba);

    struct State;
    std::unique_ptr<State> state_;
    std::string refused_kind_;
};

struct FfmpegMovie::State {
    std::unique_ptr<AVFormatContext, FormatCloser> format;
    std::unique_ptr<AVCodecContext, CodecCloser> codec;
    int stream = -1;
    std::int32_t width = 0; // the box frames are drawn at
    std::int32_t height = 0;
    bool rewind = false; // a frame was decoded: seek before the next one
    bool too_large = false; // opened for its size alone: nothing is decoded
    bool whole_jpegs = false; // every JPEG stream must reach its end
};

bool FfmpegMovie::OpenFile(const std::string& path)
{
    Close();
    struct stat st;
    if (path.empty() || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;

    // The "file:" prefix keeps a name from being read as another protocol.
    const std::string url = "file:" + path;
    AVFormatContext* raw = nullptr;
    int opened = OpenInput(url, nullptr, raw);
    if (opened < 0) {
        // Probed again for what it is: an animated PNG is opened as a PNG,
        // and a picture of a kind that is not opened is named.
        const AVInputFormat* probed = ProbeFormat(url);
        if (probed && std::strcmp(probed->name, kAnimatedPng) == 0)
            opened = OpenInput(url, av_find_input_format(kPlainPng), raw);
        else if (probed)
            for (const auto& refused : kRefusedKinds)
                if (std::strcmp(probed->name, refused.format) == 0)
                    refused_kind_ = refused.kind;
    }
    if (opened < 0)
        return false;
    auto state = std::make_unique<State>();
    state->format.reset(raw);
    // Reading a stream's parameters decodes its first frame, a picture
    // whole. A decoder that cannot read a picture at a reduced size is told
    // to refuse one too large to draw, before it decodes a pixel.
    std::vector<AVDictionary*> stream_dictionaries(raw->nb_streams, nullptr);
    for (unsigned i = 0; i < raw->nb_streams; ++i) {
        const AVCodec* reader = avcodec_find_decoder(raw->streams[i]->codecpar->codec_id);
        if (!reader || reader->max_lowres == 0)
            av_dict_set_int(&stream_dictionaries[i], "max_pixels", kMaxDecodedPixels, 0);
    }
    const int found = avformat_find_stream_info(raw, stream_dictionaries.data());
    for (AVDictionary*& d : stream_dictionaries)
        av_dict_free(&d);
    if (found < 0)
        return false;

    const AVCodec* decoder = nullptr;
    state->stream = av_find_best_stream(raw, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (state->stream < 0 || !decoder)
        return false;
    const AVCodecParameters* parameters = raw->streams[state->stream]->codecpar;
    std::int32_t width = parameters->width, height = parameters->height;
    // A picture refused for its size opens with its size alone, so that the
    // refusal can say what it is. Without a size, the picture may be one
    // that has more pixels than its decoder was told to take.
    if (width <= 0 || height <= 0) {
        if (!ProbeSize(raw, state->stream, decoder, width, height) || PixelCount(width, height) <= kMaxDecodedPixels)
            return false;
        state->too_large = true;
    } else if (width > kMaxDimension || height > kMaxDimension) {
        state->too_large = true;
    }
    state->width = width;
    state->height = height;
    if (state->too_large) {
        state_ = std::move(state);
        return true;
    }

    state->codec.reset(avcodec_alloc_context3(decoder));
    if (!state->codec || avcodec_parameters_to_context(state->codec.get(), parameters) < 0)
        return false;
    state->codec->thread_count = 1;
    // A JPEG beyond the limit is decoded at the least reduction that brings
    // it within; a picture within the limit is decoded whole, as it always
    // was, and drawn byte for byte as before.
    if (PixelCount(width, height) > kMaxDecodedPixels) {
        int reduction = 1;
        while (reduction <= decoder->max_lowres
            && PixelCount((width + (1 << reduction) - 1) >> reduction, (height + (1 << reduction) - 1) >> reduction)
                > kMaxDecodedPixels)
            ++reduction;
        if (reduction > decoder->max_lowres) {
            state->too_large = true;
            state->codec.reset();
            state_ = std::move(state);
            return true;
        }
        state->codec->lowres = reduction;
    } else if (decoder->max_lowres == 0) {
        state->codec->max_pixels = kMaxDecodedPixels;
    }
    if (avcodec_open2(state->codec.get(), decoder, nullptr) < 0)
        return false;
    state->whole_jpegs = decoder->id == AV_CODEC_ID_MJPEG || decoder->id == AV_CODEC_ID_JPEGLS;
    state_ = std::move(state);
    return true;
}

void FfmpegMovie::GetSize(std::int32_t& width, std::int32_t& height) const
{
    width = state_ ? state_->width : 0;
    height = state_ ? state_->height : 0;
}

bool FfmpegMovie::IsTooLarge() const { return state_ && state_->too_large; }

bool FfmpegMovie::SetSize(std::int32_t width, std::int32_t height)
{
    if (!state_ || width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension)
        return false;
    state_->width = width;
    state_->height = height;
    return true;
}

std::int64_t FfmpegMovie::GetDuration() const
{
    if (!state_)
        return 0;
    const AVFormatContext* format = state_->format.get();
    const AVStream* stream = format->streams[state_->stream];
    const AVRational units{1, static_cast<int>(kTimeScale)};
    std::int64_t duration = 0;
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        duration = av_rescale_q_rnd(stream->duration, stream->time_base, units, AV_ROUND_NEAR_INF);
    else if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
        duration = av_rescale_q_rnd(format->duration, AV_TIME_BASE_Q, units, AV_ROUND_NEAR_INF);
    return duration;
}

namespace {

// Decodes the first frame at or after the target time (in stream units), or
// the last frame when the movie ends before it. With whole_jpegs, a packet
// whose JPEG stream stops before its end gives no frame at all.
std::unique_ptr<AVFrame, FrameFreer> DecodeFrame(
    AVFormatContext* format, AVCodecContext* codec, int stream, std::int64_t target, bool whole_jpegs)
{
    std::unique_ptr<AVFrame, FrameFreer> frame(av_frame_alloc());
    std::unique_ptr<AVFrame, FrameFreer> found;
    std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    if (!frame || !packet)
        return found;
    auto take = [&]() {
        // Every decoded frame replaces the last; stop at the first in time.
        for (;;) {
            const int r = avcodec_receive_frame(codec, frame.get());
            if (r < 0)
                return false;
            const std::int64_t pts = frame->best_effort_timestamp;
            found.reset(av_frame_clone(frame.get()));
            av_frame_unref(frame.get());
            if (pts == AV_NOPTS_VALUE || pts >= target)
                return true;
        }
    };
    // Bounded: a damaged file cannot keep the loop going forever.
    for (int packets = 0; packets < 100000; ++packets) {
        if (av_read_frame(format, packet.get()) < 0)
            break;
        if (packet->stream_index == stream) {
            if (whole_jpegs && !ReachesEndOfImage(packet->data, std::size_t(packet->size))) {
                av_packet_unref(packet.get());
                return {};
            }
            const int sent = avcodec_send_packet(codec, packet.get());
            av_packet_unref(packet.get());
            if (sent < 0 && sent != AVERROR(EAGAIN))
                continue;
            if (take())
                return found;
        } else {
            av_packet_unref(packet.get());
        }
    }
    avcodec_send_packet(codec, nullptr); // drain what the decoder holds
    take();
    return found;
}

} // namespace

bool FfmpegMovie::RenderBox(std::int64_t time, ScaledPixels& rgba)
{
    if (!state_->codec)
        return false;
    AVFormatContext* format = state_->format.get();
    AVCodecContext* codec = state_->codec.get();
    AVStream* stream = format->streams[state_->stream];
    if (time < 0)
        time = 0;
    const std::int64_t target = av_rescale_q(time, AVRational{1, static_cast<int>(kTimeScale)}, stream->time_base)
        + (stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time);
    if (state_->rewind || time > 0) {
        av_seek_frame(format, state_->stream, time > 0 ? target : 0, AVSEEK_FLAG_BACKWARD);
        avcodec_flush_buffers(codec);
    }
    state_->rewind = true;
    auto frame = DecodeFrame(format, codec, state_->stream, target, state_->whole_jpegs);
    if (!frame || frame->width <= 0 || frame->height <= 0
        || PixelCount(frame->width, frame->height) > kMaxDecodedPixels)
        return false;

    int width = state_->width, height = state_->height;
    if (codec->lowres > 0) {
        width = std::min(width, frame->width);
        height = std::min(height, frame->height);
    }
    return Scale(frame->data, frame->linesize, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
        width, height, AV_PIX_FMT_RGBA, 4, rgba, frame->color_range == AVCOL_RANGE_JPEG);
}

std::uint32_t FfmpegMovie::DrawFrame(std::int64_t time, std::uint8_t* buffer, const QtMovieRect* destination,
    const QtMovieRect* source, int bits_per_pixel)
{
    if (!state_ || state_->too_large)
        return 0;
    const int bytes_per_pixel = bits_per_pixel == 24 ? 3 : 4;
    const std::int32_t out_width = destination ? destination->right - destination->left : state_->width;
    const std::int32_t out_height = destination ? destination->bottom - destination->top : state_->height;
    if (out_width <= 0 || out_height <= 0 || out_width > kMaxDimension || out_height > kMaxDimension)
        return 0;
    const std::uint64_t count = std::uint64_t(bytes_per_pixel) * std::uint64_t(out_width) * std::uint64_t(out_height);
    if (count > std::numeric_limits<std::uint32_t>::max())
        return 0;
    if (!buffer)
        return static_cast<std::uint32_t>(count);

    // The whole box as RGBA first, so a source rectangle is a plain crop.
    ScaledPixels rgba;
    if (!RenderBox(time, rgba))
        return 0;
    const int fw = state_->width, fh = state_->height;
    QtMovieRect crop{0, 0, fh, fw};
    if (source && destination) {
        crop.left = std::max(0, source->left);
        crop.top = std::max(0, source->top);
        crop.right = std::min(fw, source->right);
        crop.bottom = std::min(fh, source->bottom);
        if (crop.right <= crop.left || crop.bottom <= crop.top)
            return 0;
    }
    // A box drawn smaller than its size gives the same part of itself.
    if (rgba.width != fw || rgba.height != fh) {
        const auto along = [](int at, int size, int drawn, bool up) {
            const std::int64_t scaled = std::int64_t{at} * drawn;
            return static_cast<int>(up ? (scaled + size - 1) / size : scaled / size);
        };
        crop.left = along(crop.left, fw, rgba.width, false);
        crop.right = std::max(crop.left + 1, along(crop.right, fw, rgba.width, true));
        crop.top = along(crop.top, fh, rgba.height, false);
        crop.bottom = std::max(crop.top + 1, along(crop.bottom, fh, rgba.height, true));
    }
    const int cw = crop.right - crop.left, ch = crop.bottom - crop.top;
    const std::uint8_t* in_planes[4] = {rgba.Row(crop.top) + std::size_t(crop.left) * 4, nullptr, nullptr, nullptr};
    const int in_strides[4] = {rgba.stride, 0, 0, 0};
    ScaledPixels out;
    if (!Scale(in_planes, in_strides, cw, ch, AV_PIX_FMT_RGBA, out_width, out_height,
            bytes_per_pixel == 3 ? AV_PIX_FMT_RGB24 : AV_PIX_FMT_RGBA, bytes_per_pixel, out))
        return 0;
    const std::size_t row = std::size_t(out_width) * std::size_t(bytes_per_pixel);
    for (std::int32_t y = 0; y < out_height; ++y)
        std::memcpy(buffer + std::size_t(y) * row, out.Row(y), row);
    return static_cast<std::uint32_t>(count);
}

std::uint32_t FfmpegMovie::GetFrameRgba(std::int64_t time, std::uint8_t* buffer, const QtMovieRect* rect)
{
    if (!state_ || state_->too_large)
        return 0;
    std::int32_t width = state_->width, height = state_->height;
    if (rect) {
        width = rect->right - rect->left;
        height = rect->bottom - rect->top;
        // The part is taken from the box; it cannot reach beyond it.
        if (width <= 0 || height <= 0 || width > state_->width || height > state_->height)
            return 0;
    }
    const std::uint64_t count = 4 * std::uint64_t(width) * std::uint64_t(height);
    if (count > std::numeric_limits<std::uint32_t>::max())
        return 0;
    if (!buffer)
        return static_cast<std::uint32_t>(count);
    ScaledPixels rgba;
    if (!RenderBox(time, rgba))
        return 0;
    if (rgba.width != state_->width || rgba.height != state_->height) {
        // Drawn smaller than the box: brought to the box's size.
        const std::uint8_t* in_planes[4] = {rgba.Row(0), nullptr, nullptr, nullptr};
        const int in_strides[4] = {rgba.stride, 0, 0, 0};
        ScaledPixels box;
        if (!Scale(in_planes, in_strides, rgba.width, rgba.height, AV_PIX_FMT_RGBA, state_->width, state_->height,
                AV_PIX_FMT_RGBA, 4, box))
            return 0;
        rgba = std::move(box);
    }
    const std::size_t row = std::size_t(width) * 4;
    for (std::int32_t y = 0; y < height; ++y)
        std::memcpy(buffer + std::size_t(y) * row, rgba.Row(y), row);
    return static_cast<std::uint32_t>(count);
}

extern "C" __attribute__((visibility("default"))) MovieSource* QuilletMakeMovieSource3()
{
    // Damaged input is answered by a false result, not by log lines; the
    // JPEG decoder says of data it cannot read that it is fatal.
    av_log_set_level(AV_LOG_QUIET);
    return new (std::nothrow) FfmpegMovie();
}
