#pragma once

#include <cstdint>
#include <memory>

#include "swf/swf_out_stream.h"
#include "swf/swf_tag.h"

// Embedded video of movies that are read and written again; frame data
// passes through unchanged.

class DefineVideoStreamTag : public SwfCharacterTag {
public:
    DefineVideoStreamTag() = default;

    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint16_t TagCode() const override { return 60; }

    std::uint16_t frameCount = 0;
    std::uint16_t width = 0, height = 0;
    // Reserved (4), deblocking (3), smoothing (1).
    std::uint8_t flags = 0;
    std::uint8_t codecId = 0;
};

class VideoFrameTag : public SwfTag {
public:
    explicit VideoFrameTag(std::uint32_t length = 0)
        : bodyLength(length)
    {
    }
    ~VideoFrameTag() override { Clear(); }

    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint16_t TagCode() const override { return 61; }
    bool ShiftIds(std::uint16_t idDelta, std::uint16_t depthDelta, std::uint16_t frameDelta) override;
    void Clear() { data.reset(); }

    std::uint16_t frameNumber = 0;
    // The frame's bytes; none before the tag is read.
    std::unique_ptr<SwfOutStream> data;
    std::uint32_t bodyLength = 0;
    std::uint16_t streamId = 0;
};
