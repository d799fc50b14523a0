#pragma once

#include <cstdint>

#include "swf/swf_record.h"
#include "swf/swf_values.h"

// The record at the start of every movie: signature, version, file length,
// frame rectangle, frame rate and frame count. It always writes "FWS";
// compression works on the finished file.
class SwfHeader : public SwfRecord {
public:
    SwfHeader() = default;

    using SwfRecord::Read;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint32_t Read(SwfReader& reader, bool checkSignature);

    void Set(std::int32_t xmin, std::int32_t ymin, std::int32_t xmax, std::int32_t ymax, float rate, std::uint8_t v);
    void SetFileLength(std::uint32_t length) { fileLength = length; }
    void SetFrameCount(std::uint16_t count) { frameCount = count; }
    void SetFrameRate(float rate) { frameRate = rate; }
    std::int32_t FrameWidth() const { return frame.xmax - frame.xmin; }
    std::int32_t FrameHeight() const { return frame.ymax - frame.ymin; }

    float frameRate = 12.0f;
    std::uint16_t frameCount = 0;
    std::uint32_t fileLength = 0;
    SwfRect frame;
    std::uint8_t version = 4;
};
