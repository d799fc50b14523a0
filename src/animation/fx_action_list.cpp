#include "animation/fx_action_list.h"

#include <map>

#include "swf/actions.h"
#include "swf/do_action_tag.h"

struct FxActionList::Entry {
    std::unique_ptr<SwfAction> action; // null for a label or a branch
    std::vector<FxPushValue> push; // a push, laid out at Finish
    std::string label; // a label, or a branch's target
    enum Kind { kAction, kPush, kLabel, kIf, kJump } kind = kAction;
};

FxActionList::FxActionList() = default;
FxActionList::~FxActionList() = default;

FxActionList& FxActionList::Constant(const std::wstring& text)
{
    for (const auto& entry : pool_)
        if (entry == text)
            return *this;
    pool_.push_back(text);
    return *this;
}

FxActionList& FxActionList::Push(std::initializer_list<FxPushValue> values)
{
    return Push(std::vector<FxPushValue>(values));
}

FxActionList& FxActionList::Push(const std::vector<FxPushValue>& values)
{
    Entry e;
    e.kind = Entry::kPush;
    e.push = values;
    for (const auto& v : values)
        if (v.kind == FxPushValue::kConstant)
            Constant(v.text);
    entries_.push_back(std::move(e));
    return *this;
}

FxActionList& FxActionList::Add(std::unique_ptr<SwfAction> action)
{
    Entry e;
    e.kind = Entry::kAction;
    e.action = std::move(action);
    entries_.push_back(std::move(e));
    return *this;
}

FxActionList& FxActionList::Label(const std::string& name)
{
    Entry e;
    e.kind = Entry::kLabel;
    e.label = name;
    entries_.push_back(std::move(e));
    return *this;
}

FxActionList& FxActionList::If(const std::string& label)
{
    Entry e;
    e.kind = Entry::kIf;
    e.label = label;
    entries_.push_back(std::move(e));
    return *this;
}

FxActionList& FxActionList::Jump(const std::string& label)
{
    Entry e;
    e.kind = Entry::kJump;
    e.label = label;
    entries_.push_back(std::move(e));
    return *this;
}

namespace {

std::unique_ptr<ActionPush> MakePush(const std::vector<FxPushValue>& values, const std::vector<std::wstring>& pool)
{
    auto push = std::make_unique<ActionPush>();
    for (const auto& v : values) {
        switch (v.kind) {
        case FxPushValue::kString: push->AddString(v.text, 0xFFFFFFFF); break;
        case FxPushValue::kConstant: {
            std::size_t index = 0;
            while (index < pool.size() && pool[index] != v.text)
                ++index;
            if (index < 256)
                push->AddConstant8(static_cast<std::uint8_t>(index), 0xFFFFFFFF);
            else
                push->AddConstant16(static_cast<std::uint16_t>(index), 0xFFFFFFFF);
            break;
        }
        case FxPushValue::kInteger: push->AddInteger(static_cast<std::int32_t>(v.number), 0xFFFFFFFF); break;
        case FxPushValue::kDouble: push->AddDouble(v.number, 0xFFFFFFFF); break;
        case FxPushValue::kFloat: push->AddFloat(static_cast<float>(v.number), 0xFFFFFFFF); break;
        case FxPushValue::kNull: push->AddNull(0xFFFFFFFF); break;
        case FxPushValue::kUndefined: push->AddUndefined(0xFFFFFFFF); break;
        case FxPushValue::kBoolean: push->AddBoolean(v.number != 0 ? 1 : 0, 0xFFFFFFFF); break;
        }
    }
    return push;
}

} // namespace

bool FxActionList::FinishInto(DoActionTag& tag)
{
    error_.clear();
    // Lay out: make every action, note where each label falls.
    std::vector<std::unique_ptr<SwfAction>> actions;
    std::vector<std::string> targets; // per action: a branch's label, else empty
    std::map<std::string, std::size_t> labels; // label → index of the action it precedes
    if (!pool_.empty()) {
        if (pool_.size() > 65535) {
            error_ = "the constant pool holds more than 65535 texts";
            return false;
        }
        auto pool = std::make_unique<ActionConstantPool>();
        pool->entries = pool_;
        actions.push_back(std::move(pool));
        targets.emplace_back();
    }
    for (auto& e : entries_) {
        switch (e.kind) {
        case Entry::kLabel:
            if (!labels.emplace(e.label, actions.size()).second) {
                error_ = "label defined twice: " + e.label;
                return false;
            }
            break;
        case Entry::kPush:
            actions.push_back(MakePush(e.push, pool_));
            targets.emplace_back();
            break;
        case Entry::kIf:
            actions.push_back(std::make_unique<ActionIf>(0));
            targets.push_back(e.label);
            break;
        case Entry::kJump:
            actions.push_back(std::make_unique<ActionJump>(0));
            targets.push_back(e.label);
            break;
        case Entry::kAction:
            if (e.action) {
                actions.push_back(std::move(e.action));
                targets.emplace_back();
            }
            break;
        }
    }
    entries_.clear();
    // Addresses from the encoded sizes.
    std::vector<std::int64_t> address(actions.size() + 1, 0);
    for (std::size_t i = 0; i < actions.size(); ++i)
        address[i + 1] = address[i] + actions[i]->Size();
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (targets[i].empty())
            continue;
        const auto it = labels.find(targets[i]);
        if (it == labels.end()) {
            error_ = "no label " + targets[i];
            return false;
        }
        const std::int64_t offset = address[it->second] - address[i + 1];
        if (offset < -32768 || offset > 32767) {
            error_ = "branch to " + targets[i] + " is too far";
            return false;
        }
        static_cast<ActionBranch*>(actions[i].get())->offset = static_cast<std::int16_t>(offset);
    }
    tag.SetBranchTracking(false, true);
    for (auto& a : actions)
        tag.AddAction(std::move(a));
    return true;
}

std::unique_ptr<DoActionTag> FxActionList::Finish()
{
    auto tag = std::make_unique<DoActionTag>();
    if (!FinishInto(*tag))
        return nullptr;
    return tag;
}
