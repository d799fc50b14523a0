/*
 * Holds the records, actions, colour transform and sounds of SWF buttons as tag objects that read,
 * write and renumber themselves. DefineButton2Tag inherits the record storage and ShiftIds of
 * DefineButtonTag and adds a condition for each action list. The button tags own their records and
 * action lists through unique_ptr.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "swf/do_action_tag.h"
#include "swf/swf_sound_info.h"
#include "swf/swf_tag.h"
#include "swf/swf_values.h"

// One character of a button and the states it is shown in (bit 0 up, 1 over,
// 2 down, 3 hit test).
struct ButtonRecord {
    ButtonRecord() = default;
    // Has to be nonzero in a record that is written, since a zero byte ends the record list.
    std::uint8_t stateFlags = 0;
    std::uint16_t characterId = 0;
    std::uint16_t depth = 1;
    // Null in a new record; ReadButtonRecord always fills it.
    std::unique_ptr<SwfMatrix> matrix;
    // Read and written for DefineButton2Tag only; DefineButtonTag leaves it out of its output.
    std::unique_ptr<SwfCxformWithAlpha> cxform;
};

std::unique_ptr<ButtonRecord> ReadButtonRecord(SwfReader& reader, std::uint8_t flags, bool withCxform);

class DefineButtonTag : public SwfCharacterTag {
public:
    DefineButtonTag() = default;

    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint16_t TagCode() const override { return 7; }
    bool ShiftIds(std::uint16_t idDelta, std::uint16_t depthDelta, std::uint16_t frameDelta) override;
    virtual void Clear();
    void AddRecord(std::unique_ptr<ButtonRecord> record);

    std::vector<std::unique_ptr<ButtonRecord>> records;
    // DefineButtonTag reads at most one list into this; DefineButton2Tag reads one for each
    // condition.
    std::vector<std::unique_ptr<DoActionTag>> actionLists;
};

class DefineButton2Tag : public DefineButtonTag {
public:
    DefineButton2Tag() = default;

    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint16_t TagCode() const override { return 34; }
    void Clear() override;
    bool AddCondAction(std::uint16_t condition, std::unique_ptr<DoActionTag> actions);

    // conditions[i] belongs to actionLists[i]. Write puts 0 for a list that has no condition.
    std::vector<std::uint16_t> conditions;
    std::uint8_t trackAsMenu = 0;
};

class DefineButtonCxformTag : public SwfCharacterTag {
public:
    DefineButtonCxformTag() = default;

    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint16_t TagCode() const override { return 23; }

    SwfCxform cxform;
};

class DefineButtonSoundTag : public SwfCharacterTag {
public:
    DefineButtonSoundTag() = default;

    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint16_t TagCode() const override { return 17; }
    bool ShiftIds(std::uint16_t idDelta, std::uint16_t depthDelta, std::uint16_t frameDelta) override;

    // Slot i goes with soundInfo[i], which is read and written only while the id is nonzero.
    std::uint16_t soundIds[4] = {0, 0, 0, 0};
    SwfSoundInfo soundInfo[4];
};
