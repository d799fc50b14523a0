#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "swf/swf_tag.h"

// A movie clip: a character with a timeline of its own. Children are kept
// frame by frame so that adding a tag to any frame costs the same however
// long the sprite already is.
class DefineSpriteTag : public SwfCharacterTag {
public:
    DefineSpriteTag(std::uint16_t id = 1, std::uint16_t frameCount = 0);
    ~DefineSpriteTag() override;

    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint16_t TagCode() const override { return 39; }
    bool ShiftIds(std::uint16_t idDelta, std::uint16_t depthDelta, std::uint16_t frameDelta) override;

    // Appends a tag of a code a sprite may hold; anything else is handed
    // back unchanged. A ShowFrame that would make the frame count overflow
    // 16 bits is handed back too.
    std::unique_ptr<SwfTag> AppendTag(std::unique_ptr<SwfTag> tag);
    // Puts tag into frame (0-based), padding with ShowFrames as needed; a null
    // tag only pads. False, with the tag deleted, when the frame lies beyond
    // what a 16-bit frame count can reach.
    bool AddTag(std::unique_ptr<SwfTag> tag, std::int32_t frame);
    void ClearTags();
    // Removes every child and hands them over in timeline order.
    std::vector<std::unique_ptr<SwfTag>> TakeTags();
    // The children in timeline order.
    std::vector<const SwfTag*> Tags() const;
    std::uint16_t frame_count() const { return frameCount_; }

    static bool Accepts(std::uint16_t code);
    // How deeply sprites may nest when read from a file.
    static constexpr std::uint32_t kMaxNesting = 32;

private:
    bool LastIsEnd() const;

    std::uint16_t frameCount_;
    // frames_[k] holds the tags of frame k, its ShowFrame last; tail_ holds
    // what follows the last ShowFrame (an End tag, or tags appended after it).
    std::vector<std::vector<std::unique_ptr<SwfTag>>> frames_;
    std::vector<std::unique_ptr<SwfTag>> tail_;
};
