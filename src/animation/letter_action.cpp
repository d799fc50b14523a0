#include "animation/letter_action.h"

#include <memory>

#include "swf/actions.h"
#include "swf/do_action_tag.h"

void AddLetterAssignment(DoActionTag& action, const std::wstring& path, std::uint32_t c)
{
    // The font's code table is 16 bits wide.
    const std::uint32_t code = c & 0xFFFF;
    auto push = std::make_unique<ActionPush>(path);
    if (code <= 0xFF) {
        push->AddString(std::wstring(1, static_cast<wchar_t>(code)), 0xFFFFFFFF);
        action.AddAction(std::move(push));
    } else {
        // String.fromCharCode(code): the argument, the argument count and the
        // object, then the method's name.
        push->AddInteger(static_cast<std::int32_t>(code), 0xFFFFFFFF);
        push->AddInteger(1, 0xFFFFFFFF);
        push->AddString(L"String", 0xFFFFFFFF);
        action.AddAction(std::move(push));
        action.AddAction(std::make_unique<ActionGetVariable>());
        action.AddAction(std::make_unique<ActionPush>(L"fromCharCode"));
        action.AddAction(std::make_unique<ActionCallMethod>());
    }
    action.AddAction(std::make_unique<ActionSetVariable>());
}
