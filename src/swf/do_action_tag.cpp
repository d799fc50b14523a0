/*
 * Reads, builds and writes lists of actions, each closed by a zero byte. SwfReadActionList does
 * the parsing for both tag classes and for the clip actions of a placement. While a list is built
 * by hand, AddAction also keeps the offset of an open branch up to date until CloseBranch; Read
 * switches this off.
 */
#include "swf/do_action_tag.h"

#include "swf/actions.h"
#include "swf/swf_out_stream.h"
#include "swf/swf_reader.h"

void SwfReadActionList(SwfReader& reader, std::uint32_t bodyEnd, std::vector<std::unique_ptr<SwfAction>>& out)
{
    for (;;) {
        const std::uint8_t code = reader.ReadU8();
        if (code == 0)
            break;
        std::unique_ptr<SwfAction> action = SwfCreateAction(code);
        // The end position has to be set before the action is read. A bodyEnd of 0 means that none
        // is given.
        if (code == 0x9F && bodyEnd != 0)
            static_cast<ActionGotoFrame2*>(action.get())->SetBodyEnd(bodyEnd);
        action->Read(reader);
        out.push_back(std::move(action));
    }
}

std::uint32_t DoActionTag::AddAction(std::unique_ptr<SwfAction> action)
{
    const std::uint16_t size = action->Size();
    if (!trackingOff_) {
        // The new action lies inside the open branch, so the jump grows by its size: actions of 1
        // and 5 bytes add 6. A branch is pushed only after this step, so its own size is not part
        // of its offset.
        if (!openBranches_.empty()) {
            ActionBranch* open = openBranches_.back();
            open->offset = static_cast<std::int16_t>(static_cast<std::uint16_t>(open->offset) + size);
        }
        const std::uint8_t code = action->ActionCode();
        if (code == 0x99 || code == 0x9D)
            openBranches_.push_back(static_cast<ActionBranch*>(action.get()));
    }
    actions_.push_back(std::move(action));
    return size;
}

void DoActionTag::SetBranchTracking(bool on, bool forgetOpen)
{
    trackingOff_ = !on;
    if (forgetOpen)
        openBranches_.clear();
}

void DoActionTag::CloseBranch()
{
    if (!openBranches_.empty())
        openBranches_.pop_back();
}

void DoActionTag::Clear()
{
    // These pointers refer to objects owned by actions_, so both lists have to be emptied
    // together.
    openBranches_.clear();
    actions_.clear();
}

bool DoActionTag::ShiftIds(std::uint16_t idDelta, std::uint16_t depthDelta, std::uint16_t frameDelta)
{
    bool ok = true;
    // The call stands before ok, so a failure does not keep later actions from being shifted.
    for (auto& a : actions_)
        ok = a->ShiftIds(idDelta, depthDelta, frameDelta) && ok;
    return ok;
}

std::uint32_t DoActionTag::Write(SwfOutStream& stream, bool withHeader) const
{
    // An empty list writes nothing at all, not even a header.
    if (actions_.empty())
        return 0;
    const std::uint32_t before = stream.byteCount;
    SwfOutStream body(4);
    for (const auto& a : actions_)
        body.WriteRecord(a.get());
    // The extra byte is the closing zero: 10 bytes of actions give a length of 11.
    if (withHeader && !noHeader)
        WriteHeader(stream, body.byteCount + 1, true);
    stream.Append(body);
    stream.WriteU8(0);
    return stream.byteCount - before;
}

std::uint32_t DoActionTag::WriteEmbedded(SwfOutStream& stream) const
{
    // An embedded list needs its closing zero even when empty, because the reader runs until it
    // finds one.
    if (actions_.empty()) {
        stream.WriteU8(0);
        return 1;
    }
    return Write(stream, false);
}

std::uint32_t DoActionTag::Read(SwfReader& reader)
{
    // Parsed branches already carry their offsets, which AddAction would otherwise enlarge.
    trackingOff_ = true;
    const std::uint32_t start = reader.Position();
    const std::uint32_t end = start + reader.currentTagLength;
    std::vector<std::unique_ptr<SwfAction>> parsed;
    SwfReadActionList(reader, keepGotoFrame2Zero ? end : 0, parsed);
    for (auto& a : parsed)
        AddAction(std::move(a));
    trackingOff_ = false;
    return reader.Position() - start;
}

std::uint32_t DoInitActionTag::Read(SwfReader& reader)
{
    const std::uint32_t start = reader.Position();
    actions.clear();
    spriteId = reader.ReadU16();
    SwfReadActionList(reader, 0, actions);
    return reader.Position() - start;
}

std::uint32_t DoInitActionTag::Write(SwfOutStream& stream) const
{
    const std::uint32_t before = stream.byteCount;
    SwfOutStream body(4);
    body.WriteU16(spriteId);
    for (const auto& a : actions)
        body.WriteRecord(a.get());
    // Unlike DoActionTag, this is written even without actions: 2 bytes of id and the closing zero
    // give a length of 3.
    WriteHeader(stream, body.byteCount + 1, true);
    stream.Append(body);
    stream.WriteU8(0);
    return stream.byteCount - before;
}

bool DoInitActionTag::ShiftIds(std::uint16_t idDelta, std::uint16_t, std::uint16_t)
{
    return SwfShiftU16(spriteId, idDelta);
}
