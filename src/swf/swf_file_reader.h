#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "core/path.h"
#include "swf/swf_reader.h"

// Reads a movie's header straight from its file, without loading the movie:
// frame size, rate, version, frame count, and whether it was compressed (a
// compressed movie is inflated into a private temporary copy first).
class SwfFileReader : public SwfReader {
public:
    SwfFileReader();
    ~SwfFileReader() override;

    bool Open(const Path& path, bool checkSignature);
    // Closes the file and deletes the temporary copy this reader made.
    void Close() override;
    void FrameSize(std::int32_t& width, std::int32_t& height) const override;

    std::uint32_t fileSize = 0;
    std::int32_t xmin = 0, xmax = 0, ymin = 0, ymax = 0;

protected:
    int ByteAt(std::uint32_t offset) const override;
    std::uint32_t SourceSize() const override { return fileSize; }

private:
    // The file is read a block at a time; the block that holds the last byte
    // asked for stays at hand, so reading on within it costs no seek.
    static constexpr std::uint32_t kBlockBytes = 4096;

    mutable std::fstream file_;
    mutable std::vector<std::uint8_t> block_;
    mutable std::uint32_t blockStart_ = 0;
    Path temporary_;
};
