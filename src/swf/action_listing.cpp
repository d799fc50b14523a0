/*
 * Turns one SWF action into a line of listing text together with its own copy of the action. The
 * action code picks the route: simple actions are created anew from their code, while known
 * actions with a payload are copied as their own class and their fields formatted. An action
 * outside these groups, or one whose class does not fit its code, gives null.
 */
#include "swf/action_listing.h"

#include <charconv>

#include "swf/actions.h"

namespace {

// Numbers are formatted without the C locale: a German user must not see
// "1,5000" in a listing.
std::wstring Int(long long v)
{
    // The longest 64-bit number takes 20 characters with its sign, so the conversion cannot run
    // out of room.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::wstring(buf, r.ptr);
}

std::wstring Fixed4(double v)
{
    // The largest double has 309 digits before the point; with sign, point and four decimals that
    // makes 315 characters. 1.5 comes out as "1.5000".
    char buf[512];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 4);
    if (r.ec != std::errc())
        return L"?";
    return std::wstring(buf, r.ptr);
}

std::wstring Quoted(const std::wstring& s) { return L"\"" + s + L"\""; }

std::wstring PushValue(const ActionPushValue& v)
{
    // The type number tells which member of the value holds the data, so each case reads only its
    // own. An unknown type is shown by its number, such as "?: 12".
    switch (v.type) {
    case 0: return Quoted(v.text);
    case 1: return Fixed4(v.floatValue);
    case 2: return L"NULL";
    case 3: return L"UNDEF";
    case 4: return L"reg: " + Int(v.u8);
    case 5: return v.u8 ? L"True" : L"False";
    case 6: return Fixed4(v.doubleValue);
    case 7: return Int(v.integer);
    // Types 8 and 9 differ only in the width of the index, which is printed as stored.
    case 8: return L"dict: " + Int(v.u8);
    case 9: return L"dict: " + Int(v.u16);
    default: return L"?: " + Int(v.type);
    }
}

// The listed action as its own class, copied into the line; null when the
// object is not of that class.
template <typename T> const T* Copy(const SwfAction& a, ActionListingLine& line)
{
    // A cast that fails gives null and leaves the line as it was, so the caller can try another
    // class. The pointer returned is to the original, not to the copy.
    const auto* typed = dynamic_cast<const T*>(&a);
    if (typed)
        line.action = std::make_unique<T>(*typed);
    return typed;
}

} // namespace

std::unique_ptr<ActionListingLine> ListActions(const SwfAction& action)
{
    const std::uint8_t code = action.ActionCode();
    if (code < 0x04 || code > 0x9F)
        return nullptr;
    auto line = std::make_unique<ActionListingLine>();

    // Codes below 0x80 have no payload in SWF, and 0x9E is treated the same way, so the code alone
    // is enough to build the action and its name.
    if (code < 0x80 || code == 0x9E) {
        line->action = SwfCreateSimpleAction(code);
        if (!line->action)
            return nullptr;
        line->text = std::wstring(L"\t") + SwfSimpleActionName(code);
        return line;
    }

    // Lets through just the payload codes that have a case further down. It comes before the
    // generic test so that a generic record with any other code gives null too.
    switch (code) {
    case 0x81:
    case 0x83:
    case 0x87:
    case 0x88:
    case 0x8A:
    case 0x8B:
    case 0x8C:
    case 0x8D:
    case 0x94:
    case 0x96:
    case 0x99:
    case 0x9A:
    case 0x9B:
    case 0x9D:
    case 0x9F: break;
    default: return nullptr;
    }

    // A generic record of a payload code is not its class: it has no fields
    // to show, so it is listed by its code alone.
    if (Copy<ActionGeneric>(action, *line)) {
        line->text = L"\tAction 0x";
        const wchar_t* hex = L"0123456789ABCDEF";
        // High half first, then low: 0x8A gives "8" and "A".
        line->text += hex[code >> 4];
        line->text += hex[code & 15];
        return line;
    }

    std::wstring text;
    // The code chooses the class to try, and Copy confirms it. This guards against an object that
    // reports a code belonging to another class.
    switch (code) {
    case 0x81: {
        const auto* a = Copy<ActionGotoFrame>(action, *line);
        if (!a)
            return nullptr;
        text = L"GotoFrame " + Int(a->frame);
        break;
    }
    case 0x83: {
        const auto* a = Copy<ActionGetURL>(action, *line);
        if (!a)
            return nullptr;
        // Without an address the target is not shown either; with an address but no target only
        // the address is quoted.
        if (a->url.empty())
            text = L"GetURL";
        else if (a->target.empty())
            text = L"GetURL " + Quoted(a->url);
        else
            text = L"GetURL " + Quoted(a->url) + L" " + Quoted(a->target);
        break;
    }
    case 0x87: {
        const auto* a = Copy<ActionStoreRegister>(action, *line);
        if (!a)
            return nullptr;
        text = L"StoreRegister " + Int(a->reg);
        break;
    }
    case 0x88: {
        const auto* a = Copy<ActionConstantPool>(action, *line);
        if (!a)
            return nullptr;
        text = L"ConstantPool ";
        for (std::size_t i = 0; i < a->entries.size(); ++i) {
            if (i)
                text += L", ";
            // Entries are counted from 1 and not quoted: a pool of "a" and "b" reads "1: a, 2: b".
            text += Int(static_cast<long long>(i) + 1) + L": " + a->entries[i];
        }
        break;
    }
    case 0x8A: {
        const auto* a = Copy<ActionWaitForFrame>(action, *line);
        if (!a)
            return nullptr;
        text = L"WaitForFrame " + Int(a->frame);
        break;
    }
    case 0x8B: {
        const auto* a = Copy<ActionSetTarget>(action, *line);
        if (!a)
            return nullptr;
        text = L"SetTarget " + Quoted(a->target);
        break;
    }
    case 0x8C: {
        const auto* a = Copy<ActionGoToLabel>(action, *line);
        if (!a)
            return nullptr;
        text = a->label.empty() ? L"GotoLabel" : L"GotoLabel " + Quoted(a->label);
        break;
    }
    case 0x8D: {
        const auto* a = Copy<ActionWaitForFrame2>(action, *line);
        if (!a)
            return nullptr;
        text = L"WaitForFrame2";
        break;
    }
    case 0x94: {
        const auto* a = Copy<ActionWith>(action, *line);
        if (!a)
            return nullptr;
        // Only the name is shown here, as for the other actions listed without operands; their
        // fields remain available in the copied action.
        text = L"With";
        break;
    }
    case 0x96: {
        const auto* a = Copy<ActionPush>(action, *line);
        if (!a)
            return nullptr;
        text = L"Push ";
        for (std::size_t i = 0; i < a->Values().size(); ++i) {
            if (i)
                text += L", ";
            text += PushValue(a->Values()[i]);
        }
        break;
    }
    case 0x99: {
        const auto* a = Copy<ActionJump>(action, *line);
        if (!a)
            return nullptr;
        text = L"Branch";
        break;
    }
    case 0x9A: {
        const auto* a = Copy<ActionGetURL2>(action, *line);
        if (!a)
            return nullptr;
        text = L"GetURL2";
        break;
    }
    case 0x9B: {
        const auto* a = Copy<ActionDefineFunction>(action, *line);
        if (!a)
            return nullptr;
        // A function f with parameters a and b reads "DefineFunction f(a, b)"; one without a name
        // reads "DefineFunction Anonymous()" when it has no parameters.
        text = L"DefineFunction " + (a->name.empty() ? std::wstring(L"Anonymous") : a->name) + L"(";
        for (std::size_t i = 0; i < a->parameters.size(); ++i) {
            if (i)
                text += L", ";
            text += a->parameters[i];
        }
        text += L")";
        break;
    }
    case 0x9D: {
        const auto* a = Copy<ActionIf>(action, *line);
        if (!a)
            return nullptr;
        text = L"BranchIfTrue";
        break;
    }
    case 0x9F: {
        const auto* a = Copy<ActionGotoFrame2>(action, *line);
        if (!a)
            return nullptr;
        text = L"GotoFrame2";
        break;
    }
    // Not reached while both switches hold the same codes. A code added only to the first would
    // end here, and its typed actions would give null.
    default: return nullptr;
    }
    line->text = L"\t" + text;
    return line;
}
