/*
 * Sets the dummyletter variable of a letter clip's copy, either as SWF actions or as lines of
 * script text. The text form escapes the character first, so a quote or backslash cannot break the
 * string literal around it.
 */
#include "animation/fx_letter.h"

#include <algorithm>
#include <cwchar>

#include "animation/letter_action.h"
#include "swf/actions.h"
#include "swf/do_action_tag.h"

namespace fxletter {

std::wstring UnitName(std::uint32_t index) { return L"ltr_" + std::to_wstring(index); }

std::wstring ScriptCharacter(std::uint32_t c)
{
    switch (c) {
    case '"': return L"\\\"";
    case '\\': return L"\\\\";
    case '\n': return L"\\n";
    case '\r': return L"\\r";
    case '\t': return L"\\t";
    default: break;
    }
    // Other control characters become a two-digit hex escape: 1 gives \x01, four characters that
    // fit the buffer.
    if (c < 0x20 || c == 0x7F) {
        wchar_t buffer[8];
        std::swprintf(buffer, 8, L"\\x%02X", c);
        return buffer;
    }
    return std::wstring(1, static_cast<wchar_t>(c));
}

void AddSetLetter(DoActionTag& action, const std::wstring& path, std::uint32_t c)
{
    AddLetterAssignment(action, path + L":dummyletter", c);
}

std::unique_ptr<DoActionTag> SetLetterAction(const std::wstring& path, std::uint32_t c)
{
    auto action = std::make_unique<DoActionTag>();
    AddSetLetter(*action, path, c);
    return action;
}

std::unique_ptr<DoActionTag> CopyLetterAction(const std::wstring& copy, const std::wstring& source)
{
    auto action = std::make_unique<DoActionTag>();
    // Order on the stack matters: the target name goes first, then the source name. Reading the
    // variable swaps the source name for its value, leaving the name and value that the set
    // consumes.
    auto push = std::make_unique<ActionPush>(copy + L":dummyletter");
    push->AddString(source + L":dummyletter", 0xFFFFFFFF);
    action->AddAction(std::move(push));
    action->AddAction(std::make_unique<ActionGetVariable>());
    action->AddAction(std::make_unique<ActionSetVariable>());
    return action;
}

std::wstring SetVariableLine(const std::wstring& path, const std::wstring& variable, std::uint32_t c)
{
    // Path ltr_3, variable dummyletter and the character A give ltr_3.dummyletter = "A"; as the
    // line.
    std::wstring line = path.empty() ? variable : path + L'.' + variable;
    return line + L" = \"" + ScriptCharacter(c) + L"\";";
}

std::wstring CopyLetterLine(const std::wstring& copy, const std::wstring& source)
{
    return copy + L".dummyletter = " + source + L".dummyletter;";
}

std::wstring SwfPath(const std::wstring& dotted)
{
    std::wstring path = dotted;
    std::replace(path.begin(), path.end(), L'.', L'/');
    return path;
}

} // namespace fxletter
