/*
 * Creates the object for an action code and supplies the shared behaviour of action records.
 * SwfCreateAction picks a class for the code; the object's Read then starts right after the code
 * byte, and its Write puts the code back in front. Codes of 0x80 and above carry a 16-bit length
 * and a payload, and ActionGeneric treats lower ones as a single byte, a split it applies in Read,
 * Write and Size alike.
 */
#include "swf/swf_action.h"

#include <algorithm>

#include "swf/actions.h"
#include "swf/swf_out_stream.h"
#include "swf/swf_reader.h"

std::uint32_t SwfAction::Write(SwfOutStream& stream) const
{
    stream.WriteU8(ActionCode());
    return 1;
}

// The base holds no ids, depths or frames, so there is nothing to shift and it reports success.
bool SwfAction::ShiftIds(std::uint16_t, std::uint16_t, std::uint16_t) { return true; }

ActionGeneric::ActionGeneric(std::uint8_t code)
    : code_(code)
{
}

std::uint32_t ActionGeneric::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    payload.clear();
    if (code_ >= 0x80) {
        // payloadLength keeps the stated length even when fewer bytes are held: 100 stated with 10
        // left gives a payload of 10, and Size returns 13.
        payloadLength = reader.ReadU16();
        // A length past the end of the data claims bytes that are not
        // there: only those that are are kept, so a lying length cannot
        // make the record written back larger than what was read.
        const std::uint32_t held = std::min<std::uint32_t>(payloadLength, reader.BytesLeft());
        payload.reserve(held);
        for (std::uint32_t i = 0; i < held; ++i)
            payload.push_back(reader.ReadU8());
    } else {
        payloadLength = 0;
    }
    return reader.Position() - before;
}

std::uint32_t ActionGeneric::Write(SwfOutStream& stream) const
{
    const std::uint32_t before = stream.byteCount;
    stream.WriteU8(code_);
    if (code_ >= 0x80) {
        stream.WriteU16(static_cast<std::uint16_t>(payload.size()));
        stream.WriteBytes(payload);
    }
    return stream.byteCount - before;
}

std::uint16_t ActionGeneric::Size() const
{
    // Matches Write, which stores the real payload size as the length.
    return code_ < 0x80 ? 1 : static_cast<std::uint16_t>(3 + payload.size());
}

std::unique_ptr<SwfAction> SwfCreateAction(std::uint8_t code)
{
    switch (code) {
    case 0x1D: return std::make_unique<ActionSetVariable>();
    case 0x81: return std::make_unique<ActionGotoFrame>(0);
    case 0x83: return std::make_unique<ActionGetURL>();
    case 0x87: return std::make_unique<ActionStoreRegister>(0);
    case 0x88: return std::make_unique<ActionConstantPool>();
    case 0x8A: return std::make_unique<ActionWaitForFrame>(0, 0);
    case 0x8B: return std::make_unique<ActionSetTarget>();
    case 0x8C: return std::make_unique<ActionGoToLabel>();
    case 0x8D: return std::make_unique<ActionWaitForFrame2>(0);
    case 0x94: return std::make_unique<ActionWith>();
    case 0x96: return std::make_unique<ActionPush>();
    case 0x99: return std::make_unique<ActionJump>(0);
    case 0x9A: return std::make_unique<ActionGetURL2>(0);
    case 0x9D: return std::make_unique<ActionIf>(0);
    case 0x9F: return std::make_unique<ActionGotoFrame2>(0);
    // A code without a class of its own still survives a read and write, because its payload is
    // kept as bytes.
    default: return std::make_unique<ActionGeneric>(code);
    }
}
