/*
 * Collects pushes, actions, labels and branches, and lays them out as the actions of a
 * DoActionTag. The building calls append to entries_ and pool constant texts in pool_; Assemble
 * reads the same things from text and goes through those calls. Branch offsets are worked out in
 * FinishInto, since they depend on the encoded size of the actions in between. A reading error is
 * remembered and makes FinishInto refuse the list. Finishing moves the actions out, so a list can
 * be laid out once.
 */
#include "animation/fx_action_list.h"

#include <charconv>
#include <cwctype>
#include <map>
#include <optional>

#include "swf/actions.h"
#include "swf/do_action_tag.h"

// The kind decides which member is used: action for kAction, push for kPush, label for the other
// three.
struct FxActionList::Entry {
    std::unique_ptr<SwfAction> action; // null for a label or a branch
    std::vector<FxPushValue> push; // a push, laid out at Finish
    std::string label; // a label, or a branch's target
    enum Kind { kAction, kPush, kLabel, kIf, kJump } kind = kAction;
};

// Defaulted here, where Entry is complete, because destroying the stored entries needs its
// definition.
FxActionList::FxActionList() = default;
FxActionList::~FxActionList() = default;

// A text's position in the pool is the index pushes refer to, so texts are appended and not
// reordered. Adding a, b and a again leaves a at 0 and b at 1.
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
    // Pooling the texts now guarantees that MakePush finds each of them later.
    for (const auto& v : values)
        if (v.kind == FxPushValue::kConstant)
            Constant(v.text);
    entries_.push_back(std::move(e));
    return *this;
}

// A null action is accepted here and left out at the layout.
FxActionList& FxActionList::Add(std::unique_ptr<SwfAction> action)
{
    Entry e;
    e.kind = Entry::kAction;
    e.action = std::move(action);
    entries_.push_back(std::move(e));
    return *this;
}

// Marks the place before the next action added, or the end of the code when none follows. A branch
// may name a label that is added later.
FxActionList& FxActionList::Label(const std::string& name)
{
    Entry e;
    e.kind = Entry::kLabel;
    e.label = name;
    entries_.push_back(std::move(e));
    return *this;
}

// The action takes a condition from the stack and branches when it is true, so the condition must
// be pushed before it.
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

// The code of a payload-less action by its SWF name (0 when there is none).
std::uint8_t SimpleCode(const std::wstring& name)
{
    // In SWF, action codes from 0x80 up carry a length and a payload, so the search ends below
    // that.
    for (int code = 0x04; code < 0x80; ++code) {
        const wchar_t* known = SwfSimpleActionName(static_cast<std::uint8_t>(code));
        if (known && name == known)
            return static_cast<std::uint8_t>(code);
    }
    return 0;
}

// The words of an action text: names, labels, numbers and quoted strings
// (a quote may follow @ for a constant-pool entry); ( ) and , stand alone.
class Words {
public:
    // Keeps a view, not a copy, so the text has to outlive the reader.
    explicit Words(std::wstring_view text)
        : text_(text)
    {
    }
    // The next word, empty at the end.
    std::wstring Next()
    {
        // Loops because blanks and comments can alternate. A // is recognised where a word would
        // start; inside a word it is part of that word.
        while (pos_ < text_.size()) {
            if (std::iswspace(text_[pos_])) {
                ++pos_;
            } else if (text_.compare(pos_, 2, L"//") == 0) {
                while (pos_ < text_.size() && text_[pos_] != L'\n')
                    ++pos_;
            } else {
                break;
            }
        }
        if (pos_ >= text_.size())
            return {};
        const std::size_t begin = pos_;
        const wchar_t c = text_[pos_];
        if (c == L'(' || c == L')' || c == L',') {
            ++pos_;
            return std::wstring(1, c);
        }
        // The quotes and the @ stay in the word, so Value can tell "12" from 12. There is no
        // escape for a quote inside the text. Without a closing quote the word runs to the end of
        // the input, and Quoted then rejects it.
        if (c == L'"' || (c == L'@' && pos_ + 1 < text_.size() && text_[pos_ + 1] == L'"')) {
            pos_ = text_.find(L'"', pos_ + (c == L'@' ? 2 : 1));
            pos_ = pos_ == std::wstring_view::npos ? text_.size() : pos_ + 1;
            return std::wstring(text_.substr(begin, pos_ - begin));
        }
        while (pos_ < text_.size() && !std::iswspace(text_[pos_]) && text_[pos_] != L'(' && text_[pos_] != L')'
            && text_[pos_] != L',')
            ++pos_;
        return std::wstring(text_.substr(begin, pos_ - begin));
    }

private:
    std::wstring_view text_;
    std::size_t pos_ = 0;
};

// The length test keeps a lone quote from counting as both the opening and the closing one.
bool Quoted(const std::wstring& word) { return word.size() >= 2 && word.front() == L'"' && word.back() == L'"'; }

// A push value as written: "text", @"pooled", 12, 1.5, 2.0f, null, undefined, true, false.
std::optional<FxPushValue> Value(const std::wstring& word)
{
    if (Quoted(word))
        return FxPushValue::String(word.substr(1, word.size() - 2));
    if (word.size() >= 3 && word[0] == L'@' && Quoted(word.substr(1)))
        return FxPushValue::Constant(word.substr(2, word.size() - 3));
    if (word == L"null")
        return FxPushValue::Null();
    if (word == L"undefined")
        return FxPushValue::Undefined();
    if (word == L"true" || word == L"false")
        return FxPushValue::Boolean(word == L"true");
    const std::string narrow(word.begin(), word.end());
    // A trailing f makes a float even without a point: 2f is a float, 2.0 a double and 2 an
    // integer.
    const bool is_float = !narrow.empty() && narrow.back() == 'f';
    const std::string digits = is_float ? narrow.substr(0, narrow.size() - 1) : narrow;
    if (is_float || digits.find('.') != std::string::npos) {
        double v = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
        if (error != std::errc() || end != digits.data() + digits.size())
            return std::nullopt;
        return is_float ? FxPushValue::Float(static_cast<float>(v)) : FxPushValue::Double(v);
    }
    std::int32_t v = 0;
    // The number must use up the whole word and fit in 32 bits: 12x, 1e5, +5 and 2147483648 are
    // all refused.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return FxPushValue::Integer(v);
}

} // namespace

// Reads statement by statement and stops at the first one it cannot read. Entries added before
// that stay in the list, but the stored error keeps FinishInto from using them.
FxActionList& FxActionList::Assemble(std::wstring_view text)
{
    Words words(text);
    // Keeps the first error across several calls. For a bad argument the message names the
    // statement, so Push(1x) reports "cannot read Push".
    auto fail = [this](const std::wstring& word) -> FxActionList& {
        if (parse_error_.empty())
            parse_error_ = "cannot read " + std::string(word.begin(), word.end());
        return *this;
    };
    // A parenthesised list of values; false when it is not one.
    auto values = [&words](std::vector<FxPushValue>& out) {
        // An empty () is a valid list. A trailing comma is refused because ) is not a value, and
        // the empty word at the end of the text is refused too, which ends the loop on a missing
        // parenthesis.
        if (words.Next() != L"(")
            return false;
        std::wstring word = words.Next();
        if (word == L")")
            return true;
        for (;;) {
            const auto value = Value(word);
            if (!value)
                return false;
            out.push_back(*value);
            word = words.Next();
            if (word == L")")
                return true;
            if (word != L",")
                return false;
            word = words.Next();
        }
    };
    for (std::wstring word = words.Next(); !word.empty(); word = words.Next()) {
        std::vector<FxPushValue> list;
        // Tested before the statement names, so "Push:" is a label. The colon has to touch the
        // name.
        if (word.back() == L':') {
            Label(std::string(word.begin(), word.end() - 1));
        } else if (word == L"Push" || word == L"Constants") {
            if (!values(list))
                return fail(word);
            // Constants fixes pool positions ahead of use: Constants("a", "b") in an empty list
            // puts a at 0 and b at 1, whichever is pushed first.
            if (word == L"Push")
                Push(list);
            else
                for (const FxPushValue& v : list)
                    Constant(v.text);
        } else if (word == L"If" || word == L"Jump") {
            const std::wstring target = words.Next();
            if (target.empty())
                return fail(word);
            const std::string label(target.begin(), target.end());
            word == L"If" ? If(label) : Jump(label);
        } else if (word == L"SetTarget") {
            const std::wstring target = words.Next();
            if (!Quoted(target))
                return fail(word);
            Do<ActionSetTarget>(target.substr(1, target.size() - 2));
        } else if (word == L"GotoFrame2") {
            const auto flag = Value(words.Next());
            if (!flag || flag->kind != FxPushValue::kInteger)
                return fail(word);
            Do<ActionGotoFrame2>(static_cast<std::uint8_t>(flag->number));
        } else if (const std::uint8_t code = SimpleCode(word)) {
            // Reached when the word is no statement above but names an action without payload; a
            // code of 0 falls through to the error.
            Add(SwfCreateSimpleAction(code));
        } else {
            return fail(word);
        }
    }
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
            // Index 255 is the last that fits the one-byte form; 256 needs the two-byte one.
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

// Works in three passes: make the actions and note the labels, add up their sizes, then fill in
// the branch offsets. The tag is touched after the last check, so a failed list leaves it as it
// was.
bool FxActionList::FinishInto(DoActionTag& tag)
{
    error_ = parse_error_;
    if (!error_.empty())
        return false;
    // Lay out: make every action, note where each label falls.
    std::vector<std::unique_ptr<SwfAction>> actions;
    // Runs parallel to actions: each action added below also adds an element here, or a branch
    // would be resolved against the wrong target.
    std::vector<std::string> targets; // per action: a branch's label, else empty
    std::map<std::string, std::size_t> labels; // label → index of the action it precedes
    if (!pool_.empty()) {
        // The pool's count is a 16-bit field in the SWF format.
        if (pool_.size() > 65535) {
            error_ = "the constant pool holds more than 65535 texts";
            return false;
        }
        auto pool = std::make_unique<ActionConstantPool>();
        pool->entries = pool_;
        // The pool goes first, because pushes look their constants up in it when they run.
        actions.push_back(std::move(pool));
        targets.emplace_back();
    }
    for (auto& e : entries_) {
        switch (e.kind) {
        case Entry::kLabel:
            // A label after the last action gets the index actions.size(), for which the address
            // table has an extra element.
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
            // The offset is a placeholder. Its field has a fixed width, so filling it in later
            // does not shift the addresses.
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
    // Running totals: sizes 5, 8 and 5 give addresses 0, 5, 13 and 18, the last being the end of
    // the code.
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
        // SWF counts a branch from the end of the branch action, hence i + 1. With the addresses
        // above, the third action branching back to the second gives 5 - 18 = -13; a branch to the
        // action right after it gives 0.
        const std::int64_t offset = address[it->second] - address[i + 1];
        // The offset is stored as a signed 16-bit number; a longer branch would wrap to a wrong
        // place.
        if (offset < -32768 || offset > 32767) {
            error_ = "branch to " + targets[i] + " is too far";
            return false;
        }
        // The cast holds because a non-empty target is stored for ActionIf and ActionJump alone.
        static_cast<ActionBranch*>(actions[i].get())->offset = static_cast<std::int16_t>(offset);
    }
    tag.SetBranchTracking(false, true);
    for (auto& a : actions)
        tag.AddAction(std::move(a));
    return true;
}

// Returns null when the layout fails; error_ then holds the reason.
std::unique_ptr<DoActionTag> FxActionList::Finish()
{
    auto tag = std::make_unique<DoActionTag>();
    if (!FinishInto(*tag))
        return nullptr;
    return tag;
}
