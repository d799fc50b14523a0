#pragma once

#include <cstdint>
#include <vector>

#include "swf/swf_record.h"

// Adds delta to a 16-bit id or frame number. A sum that does not fit leaves
// the value as it was and gives false: a movie is never written wrapped.
bool SwfShiftU16(std::uint16_t& value, std::uint16_t delta);

class SwfTag : public SwfRecord {
public:
    SwfTag() = default;

    virtual void Reset();
    virtual std::uint16_t TagCode() const = 0;
    // Moves the tag into a movie whose ids, depths or frames are offset. False
    // when a shifted id or frame number would not fit in 16 bits.
    virtual bool ShiftIds(std::uint16_t idDelta, std::uint16_t depthDelta, std::uint16_t frameDelta);

    void WriteHeader(SwfOutStream& stream, std::uint32_t length, bool forceLong) const;
    std::vector<std::uint8_t> HeaderBytes(std::uint32_t length, bool forceLong) const;

protected:
    // Writes the header for the body and appends it; returns the bytes added.
    std::uint32_t WriteWithBody(SwfOutStream& stream, SwfOutStream& body, bool forceLong = false) const;
};

class SwfCharacterTag : public SwfTag {
public:
    SwfCharacterTag() = default;

    virtual std::uint16_t GetId() const { return id_; }
    virtual void SetId(std::uint16_t id) { id_ = id; }
    bool ShiftIds(std::uint16_t idDelta, std::uint16_t depthDelta, std::uint16_t frameDelta) override;

protected:
    std::uint16_t id_ = 0;
};

// A tag of any code kept as its body bytes, written back unchanged.
class RawTag : public SwfTag {
public:
    RawTag(std::uint16_t code, std::uint32_t length);

    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint16_t TagCode() const override { return code_; }

    std::vector<std::uint8_t> body;

private:
    std::uint16_t code_;
    std::uint32_t length_;
};
