/*
 * Declares the display list tags: ShowFrame, the two generations of placing and removing an
 * object, and FreeCharacter. Each second-generation tag derives from the first and reuses its
 * fields, replacing Read and Write for its own layout. Fields are public, so a caller that fills
 * in an optional one directly must also set its flag.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "swf/do_action_tag.h"
#include "swf/swf_tag.h"
#include "swf/swf_values.h"

// Has no fields and no Read of its own. DefineSpriteTag recognises it by code 1 to count frames.
class ShowFrameTag : public SwfTag {
public:
    ShowFrameTag() = default;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint16_t TagCode() const override { return 1; }
};

class FreeCharacterTag : public SwfTag {
public:
    explicit FreeCharacterTag(std::uint16_t id = 1)
        : characterId(id)
    {
    }
    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint16_t TagCode() const override { return 3; }
    bool ShiftIds(std::uint16_t idDelta, std::uint16_t depthDelta, std::uint16_t frameDelta) override;

    std::uint16_t characterId;
};

// The matrix and the transform are owned by the tag. A null cxform is simply left out of the body.
class PlaceObjectTag : public SwfTag {
public:
    PlaceObjectTag() = default;
    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint16_t TagCode() const override { return 4; }
    bool ShiftIds(std::uint16_t idDelta, std::uint16_t depthDelta, std::uint16_t frameDelta) override;
    virtual void SetCharacterId(std::uint16_t id);
    virtual void Clear();

    std::uint16_t characterId = 0;
    std::uint16_t depth = 0;
    std::unique_ptr<SwfMatrix> matrix;
    std::unique_ptr<SwfCxform> cxform;
};

// One clip-event record of a PlaceObject2: the events it answers and the
// actions to run.
class SwfClipAction {
public:
    explicit SwfClipAction(std::uint32_t flags);
    void SetActions(std::unique_ptr<DoActionTag> list);

    std::uint32_t eventFlags;
    // The size as read from a file. Write measures the record afresh, so changing this does not
    // affect the output.
    std::uint32_t actionRecordSize = 0;
    // Read and written only when bit 17 of eventFlags is set.
    std::uint8_t keyCode = 0;
    std::unique_ptr<DoActionTag> actions;
};

// Uses the inherited id, depth and matrix, but writes cxformWithAlpha in place of the inherited
// cxform. The matrix and cxformWithAlpha need no flag: being non-null is what marks them as
// present.
class PlaceObject2Tag : public PlaceObjectTag {
public:
    PlaceObject2Tag();
    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint16_t TagCode() const override { return 26; }
    void Reset() override;
    bool ShiftIds(std::uint16_t idDelta, std::uint16_t depthDelta, std::uint16_t frameDelta) override;
    void SetCharacterId(std::uint16_t id) override;
    void Clear() override;

    void SetMatrix(std::unique_ptr<SwfMatrix> m);
    void SetColorTransform(std::unique_ptr<SwfCxformWithAlpha> c);
    void AddClipAction(std::unique_ptr<SwfClipAction> action);

    // Written only with hasRatio set; there is no setter, so set both together.
    std::uint16_t ratio = 0;
    std::wstring name;
    // Needs hasClipDepth to be written, and to be shifted along with depth.
    std::uint16_t clipDepth = 0;
    std::unique_ptr<SwfCxformWithAlpha> cxformWithAlpha;
    bool hasClipActions = false;
    bool hasClipDepth = false;
    bool hasName = false;
    bool hasRatio = false;
    bool hasCharacter = false;
    bool move = false;
    std::vector<std::unique_ptr<SwfClipAction>> clipActions;
    // A lower bound for the version the clip actions are written for; a higher stream version
    // wins.
    std::uint8_t version = 4;
};

class RemoveObjectTag : public SwfTag {
public:
    RemoveObjectTag(std::uint16_t id = 1, std::uint16_t d = 1)
        : characterId(id)
        , depth(d)
    {
    }
    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint16_t TagCode() const override { return 5; }
    bool ShiftIds(std::uint16_t idDelta, std::uint16_t depthDelta, std::uint16_t frameDelta) override;

    std::uint16_t characterId;
    std::uint16_t depth;
};

// Stores just the depth in its body. The inherited characterId starts at 1 and is never written.
class RemoveObject2Tag : public RemoveObjectTag {
public:
    explicit RemoveObject2Tag(std::uint16_t d = 1)
        : RemoveObjectTag(1, d)
    {
    }
    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint16_t TagCode() const override { return 28; }
};

// The instance name of a placement, with its flag.
namespace PlaceObject2 {
void SetName(PlaceObject2Tag& tag, const wchar_t* name);
void SetName(PlaceObject2Tag& tag, const std::wstring& name);
} // namespace PlaceObject2
