#pragma once

#include <cstdint>
#include <vector>

#include "swf/swf_sound_info.h"
#include "swf/swf_tag.h"

// Sound tags of movies that are read and written again. Sound data passes
// through as stored; nothing here decodes or encodes it.

class DefineSoundTag : public SwfCharacterTag {
public:
    DefineSoundTag() = default;

    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint16_t TagCode() const override { return 14; }

    // Format in the high 4 bits, then rate (2), sample size (1), stereo (1).
    std::uint8_t formatFlags = 0;
    std::uint32_t sampleCount = 0;
    std::vector<std::uint8_t> data;
};

class StartSoundTag : public SwfTag {
public:
    StartSoundTag() = default;

    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint16_t TagCode() const override { return 15; }
    bool ShiftIds(std::uint16_t idDelta, std::uint16_t depthDelta, std::uint16_t frameDelta) override;

    std::uint16_t soundId = 0;
    SwfSoundInfo soundInfo;
};

// The stream head is no character in the file; its id only follows the
// others when a movie is shifted.
class SoundStreamHeadTag : public SwfCharacterTag {
public:
    SoundStreamHeadTag() = default;

    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint16_t TagCode() const override { return 18; }
    bool IsMp3() const { return (streamFlags >> 4) == 2; }

    // Playback rate (2), size (1), stereo (1) in the low bits; the high 4
    // bits are reserved and written as 0.
    std::uint8_t playbackFlags = 0;
    // Compression in the high 4 bits, then rate, size, stereo.
    std::uint8_t streamFlags = 0;
    std::uint16_t sampleCount = 0;
    // MP3 streams carry the decoder's latency in samples after the four
    // fixed bytes; it is kept so that a rewritten head still plays in sync.
    std::int16_t latencySeek = 0;
};

class SoundStreamHead2Tag : public SoundStreamHeadTag {
public:
    SoundStreamHead2Tag() = default;
    std::uint16_t TagCode() const override { return 45; }
};

class SoundStreamBlockTag : public SwfTag {
public:
    SoundStreamBlockTag() = default;

    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint16_t TagCode() const override { return 19; }

    std::vector<std::uint8_t> data;
};
