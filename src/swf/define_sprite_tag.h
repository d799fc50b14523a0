#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "swf/swf_tag.h"

class SwfOutStream;

// A movie clip: a character with a timeline of its own. Children are kept
// in one list in the order they came, each marked with its place in the
// timeline, and put in timeline order only when the timeline is read or
// written, so adding a tag to any frame costs the same however long the
// sprite already is, and a frame costs no allocation of its own.
class DefineSpriteTag : public SwfCharacterTag {
public:
    DefineSpriteTag(std::uint16_t id = 1, std::uint16_t frameCount = 0);
    ~DefineSpriteTag() override;
    DefineSpriteTag(const DefineSpriteTag&) = delete;
    DefineSpriteTag& operator=(const DefineSpriteTag&) = delete;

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
    // Removes every child but the ShowFrames and puts each into target at
    // its own frame, in timeline order.
    void MoveTagsTo(DefineSpriteTag& target);
    std::uint16_t frame_count() const { return frameCount_; }
    // Every frame counted ends with a ShowFrame (always so for a sprite built
    // here; a sprite read from a file may count more frames than it shows).
    bool ShowsEveryFrame() const { return frameCount_ == shown_; }

    // From here on every child is written into bytes as it comes and its
    // record dropped at once, for a sprite that is built only to be written
    // (an item's timeline of thousands of letters): its records then never
    // pile up in memory to be visited again in timeline order, which costs
    // a cache miss for nearly every record once the sprite outgrows the
    // caches. version is the movie's, which some records are written for.
    // The children keep their frames and order; reading them back (Tags,
    // TakeTags, MoveTagsTo, ShiftIds) turns the bytes into records again.
    void KeepChildrenAsBytes(std::uint8_t version);
    bool KeepsChildrenAsBytes() const { return bytes_ != nullptr; }

    static bool Accepts(std::uint16_t code);
    // How deeply sprites may nest when read from a file.
    static constexpr std::uint32_t kMaxNesting = 32;

private:
    // Slot 2k holds a tag of frame k and slot 2k + 1 the ShowFrame that ends
    // it; slot 2 * shown_ is the tail, what follows the last ShowFrame (an
    // End tag, or tags appended after it). A null tag is a ShowFrame added
    // here to pad the timeline.
    // The sprite owns tag and deletes it; a plain pointer keeps a child
    // trivially movable, so growing and sorting the list copies bytes.
    // A child kept as bytes has no tag and its length (never 0: a tag has a
    // header) at offset in bytes_; a child with neither is a ShowFrame.
    struct Child {
        std::uint32_t slot;
        std::uint32_t length;
        std::uint32_t offset;
        SwfTag* tag;
    };

    void Push(std::uint32_t slot, std::unique_ptr<SwfTag> tag);
    void PushShowFrame(std::unique_ptr<SwfTag> show);
    void PushTail(std::unique_ptr<SwfTag> tag);
    void DropTailEnd();
    void Order() const;
    // Writes tag at the end of bytes_, where child then finds it.
    void KeepBytesOf(const SwfTag& tag, Child& child);
    // Turns children kept as bytes back into records.
    void Unpack() const;

    std::uint16_t frameCount_;
    std::uint32_t shown_ = 0;
    // The last child of the tail is an End tag.
    bool tailEnds_ = false;
    // Sorting by slot, stably, keeps the order in which tags came within a
    // frame; it changes no child, so a const read may do it.
    mutable bool ordered_ = true;
    mutable std::vector<Child> children_;
    // The children's bytes while they are kept so; null otherwise.
    mutable std::unique_ptr<SwfOutStream> bytes_;
    // A child kept as bytes held a value too large for its field: the mark
    // outlives the bytes when they are read back into records.
    mutable bool valueTooLarge_ = false;
};
