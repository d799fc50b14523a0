#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/path.h"
#include "core/piece_deflate.h"
#include "swf/callback_set.h"
#include "swf/swf_out_stream.h"

class AtomicFile;
class SwfHeader;
class SwfTag;

// Streams one movie into a file: Begin writes a header with placeholders,
// AddTag writes each tag as it comes into a buffer that goes to the file
// whenever it holds a few hundred KiB, End writes the rest and patches the
// real length and frame count. The movie is written beside its target and takes the
// target's place only when End succeeds, so a failed build never leaves a
// half-written movie (or a temporary file) behind. A compressed movie is
// deflated as it is written, a few megabytes at a time, so it never holds
// more memory than a plain one does by more than one piece.
class SwfFileWriter : public CallbackSet {
public:
    explicit SwfFileWriter(bool minimumStage = false);
    ~SwfFileWriter() override;

    void SetMovie(std::int32_t width, std::int32_t height, float rate, std::uint8_t version);
    void SetMovieFromHeader(const SwfHeader& header);
    std::int32_t Width() const { return xmax_ - xmin_; }
    std::int32_t Height() const { return ymax_ - ymin_; }
    float FrameRate() const { return rate_; }
    std::uint8_t Version() const { return version_; }
    static bool IsBelowMinimumStage(std::int32_t width, std::int32_t height);

    // Set before Begin: the movie is written compressed ("CWS").
    void SetCompressed(bool compressed) { compressed_ = compressed; }
    bool Begin(const Path& path, bool replace);
    // Writes the tag; keep false hands it to the writer, which deletes it.
    // Returns the bytes written, 0 for a null or dropped tag.
    std::uint32_t AddTag(SwfTag* tag, bool keep);
    std::uint32_t AddTag(std::unique_ptr<SwfTag> tag);
    // Patches and saves the movie; returns its length, or 0 when the movie
    // could not be written (the target is then left as it was).
    std::uint32_t End();
    void ClearLabels();
    // True once a tag held a value too large for its field (a matrix term
    // past 31 bits); the movie is then not written.
    bool ValueTooLarge() const { return valueTooLarge_; }
    // True once the movie passed the 4 GiB its length field can say: the
    // writer refuses every later tag at once, so a build can stop there.
    bool TooLong() const { return tooLong_; }
    // The longest movie accepted, header included: at most, and by default,
    // the 4 GiB less a byte that the length field can say.
    void SetLengthLimit(std::uint64_t bytes);
    // True when memory was refused for compressing the movie, and when the
    // compressor refused the body.
    bool OutOfMemory() const { return outOfMemory_; }
    bool CompressionFailed() const { return compressionFailed_; }
    // The bytes the movie holds so far, header included.
    std::uint64_t Length() const { return length_; }

    // The ShowFrames added so far (may pass 16 bits; End then fails).
    std::uint32_t frameCount = 0;
    std::uint32_t headerLength = 0;

private:
    bool WriteAll(const std::vector<std::uint8_t>& bytes);
    bool Flush();
    bool Pass(const std::uint8_t* bytes, std::size_t count);
    bool BeginCompressed(const std::vector<std::uint8_t>& header);
    std::uint32_t EndCompressed(AtomicFile& file);

    // Tags written since the last flush; written_ bytes are in the file, or
    // in the deflater for a compressed movie, whose stream has reached
    // packedEnd_ in the file.
    SwfOutStream buffer_;
    std::uint64_t written_ = 0;
    std::unique_ptr<PieceDeflater> deflater_;
    std::uint64_t packedEnd_ = 0;
    std::vector<std::uint8_t> header_;

    std::vector<std::wstring> labels_;
    std::unique_ptr<AtomicFile> file_;
    Path path_;
    std::int32_t xmin_ = 0, xmax_ = 20, ymin_ = 0, ymax_ = 20;
    float rate_ = 0;
    std::uint8_t version_ = 4;
    bool minimumStage_;
    std::uint64_t length_ = 0;
    std::uint64_t lengthLimit_ = 0xFFFFFFFFu;
    bool failed_ = false;
    bool valueTooLarge_ = false;
    bool compressed_ = false;
    bool tooLong_ = false;
    bool outOfMemory_ = false;
    bool compressionFailed_ = false;
};
