#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "swf/swf_action.h"
#include "swf/swf_tag.h"

class ActionBranch;

// An ordered action list: the DoAction tag, and the list that button
// conditions and clip events carry without a record header. While branch
// tracking is on, every action appended grows the innermost open If or Jump,
// so a branch made with offset 0 skips exactly what follows it up to
// CloseBranch.
class DoActionTag : public SwfTag {
public:
    DoActionTag() = default;

    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override { return Write(stream, true); }
    std::uint32_t Write(SwfOutStream& stream, bool withHeader) const;
    // The list as button conditions and clip events carry it: no header, and
    // always its End byte, even when it holds no action.
    std::uint32_t WriteEmbedded(SwfOutStream& stream) const;
    std::uint16_t TagCode() const override { return 12; }
    bool ShiftIds(std::uint16_t idDelta, std::uint16_t depthDelta, std::uint16_t frameDelta) override;

    std::uint32_t AddAction(std::unique_ptr<SwfAction> action);
    void SetBranchTracking(bool on, bool forgetOpen);
    void CloseBranch();
    void Clear();
    const std::vector<std::unique_ptr<SwfAction>>& Actions() const { return actions_; }

    bool noHeader = false;
    bool keepGotoFrame2Zero = true;

private:
    std::vector<ActionBranch*> openBranches_;
    std::vector<std::unique_ptr<SwfAction>> actions_;
    bool trackingOff_ = false;
};

class DoInitActionTag : public SwfTag {
public:
    DoInitActionTag() = default;

    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint16_t TagCode() const override { return 59; }
    bool ShiftIds(std::uint16_t idDelta, std::uint16_t depthDelta, std::uint16_t frameDelta) override;

    std::uint16_t spriteId = 0;
    std::vector<std::unique_ptr<SwfAction>> actions;
};

// Parses action records up to the End action (or the end of the data).
// bodyEnd, when not 0, lets a GotoFrame2 keep a zero byte that follows it.
void SwfReadActionList(SwfReader& reader, std::uint32_t bodyEnd, std::vector<std::unique_ptr<SwfAction>>& out);
