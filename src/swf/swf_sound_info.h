#pragma once

#include <cstdint>
#include <vector>

#include "swf/swf_record.h"

struct SwfSoundEnvelope {
    std::uint32_t position = 0;
    std::uint16_t leftLevel = 0;
    std::uint16_t rightLevel = 0;
};

// How a sound is started: sync flags, in and out points, loops, envelope.
class SwfSoundInfo : public SwfRecord {
public:
    SwfSoundInfo() { Reset(); }

    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    void Reset();

    std::uint8_t flags = 0;
    std::uint32_t inPoint = 0;
    std::uint32_t outPoint = 0;
    std::uint16_t loopCount = 0;
    std::uint8_t envelopeCount = 0;
    std::vector<SwfSoundEnvelope> envelope;
};
