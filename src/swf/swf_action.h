#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "swf/swf_record.h"

// Base of every action record. Read is called after the list parser has
// consumed the code byte; Write appends the whole record, code included.
// Size must always equal the bytes Write appends: forward branches are
// computed by adding sizes up.
class SwfAction : public SwfRecord {
public:
    SwfAction() = default;

    std::uint32_t Write(SwfOutStream& stream) const override;
    virtual SwfAction* Self() { return this; }
    virtual std::uint8_t ActionCode() const { return 0; }
    // False when a shifted frame number would not fit in 16 bits.
    virtual bool ShiftIds(std::uint16_t idDelta, std::uint16_t depthDelta, std::uint16_t frameDelta);
    virtual std::uint16_t Size() const { return 1; }
};

// Any action kept as its code and payload bytes, written back unchanged.
class ActionGeneric : public SwfAction {
public:
    explicit ActionGeneric(std::uint8_t code);

    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint8_t ActionCode() const override { return code_; }
    std::uint16_t Size() const override;

    std::vector<std::uint8_t> payload;
    std::uint16_t payloadLength = 0;

private:
    std::uint8_t code_;
};

// The object a list parser makes for a code it has just read (not 0).
std::unique_ptr<SwfAction> SwfCreateAction(std::uint8_t code);
