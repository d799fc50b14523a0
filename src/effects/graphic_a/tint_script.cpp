/*
 * Turns a colour into a script that tints a clip, in two forms that take the same steps: Actions
 * assembles stack bytecode for the movie, ScriptLines writes source text for the document. Both
 * get their multipliers from Of, so a change to the steps of one form has to be made in the other
 * to keep the outputs alike.
 */
#include "effects/graphic_a/tint_script.h"

#include <cwchar>

#include "animation/fx_action_list.h"
#include "swf/actions.h"
#include "swf/do_action_tag.h"

namespace tint {

namespace {

// Shifts one byte down and scales it to 0 to 100, dropping the fraction: 255 gives 100, 128 gives
// 50 and 254 gives 99, so only a full byte leaves its channel undimmed.
std::int32_t Percent(std::uint32_t colour, int shift)
{
    return static_cast<std::int32_t>(static_cast<double>((colour >> shift) & 0xFF) / 255.0 * 100.0);
}

using V = FxPushValue;

} // namespace

Percentages Of(std::uint32_t colour) { return {Percent(colour, 0), Percent(colour, 8), Percent(colour, 16)}; }

std::unique_ptr<DoActionTag> Actions(const std::wstring& target, std::uint32_t colour)
{
    const Percentages p = Of(colour);
    FxActionList list;
    // Every text goes into the pool up front, in its order of first use;
    // the transform object's eight members start as the texts "0" and "100".
    for (const wchar_t* text : {L"bclr", target.c_str(), L"color", L"cx", L"object", L"ra", L"0", L"rb", L"ga", L"gb",
             L"ba", L"bb", L"aa", L"100", L"ab", L"setTransform"})
        list.Constant(text);
    auto c = [](const wchar_t* text) { return V::Constant(text); };
    // bclr = new color(target)
    list.Push({c(L"bclr"), V::Constant(target)}).Do<ActionGetVariable>();
    // The count 1 and the class name go on top of the target's value, which becomes the
    // constructor argument; the text `bclr` pushed first stays beneath for SetVariable.
    list.Push({V::Integer(1), c(L"color")}).Do<ActionNewObject>().Do<ActionSetVariable>();
    // cx = new object()
    list.Push({c(L"cx"), V::Double(0.0), c(L"object")}).Do<ActionNewObject>().Do<ActionSetVariable>();
    // cx = { ra: "0", rb: "0", ga: "0", gb: "0", ba: "0", bb: "0", aa: "100", ab: "0" }
    list.Push({c(L"cx"), c(L"ra"), c(L"0"), c(L"rb"), c(L"0"), c(L"ga"), c(L"0"), c(L"gb"), c(L"0"), c(L"ba"), c(L"0"),
                  c(L"bb"), c(L"0"), c(L"aa"), c(L"100"), c(L"ab"), c(L"0"), V::Integer(8)})
        .Do<ActionInitObject>()
        .Do<ActionSetVariable>();
    // cx.ra, cx.ga and cx.ba: the colour's percentages
    const struct {
        const wchar_t* member;
        std::int32_t value;
    } members[] = {{L"ra", p.red}, {L"ga", p.green}, {L"ba", p.blue}};
    for (const auto& m : members) {
        list.Push({c(L"cx")}).Do<ActionGetVariable>();
        list.Push({c(m.member), V::Integer(m.value)}).Do<ActionSetMember>();
    }
    // bclr.setTransform(cx)
    list.Push({c(L"cx")}).Do<ActionGetVariable>();
    // The call takes the method name, the object, the argument count and then the arguments off
    // the stack, hence cx goes on first; Pop drops the result so nothing is left over.
    list.Push({V::Integer(1), c(L"bclr")}).Do<ActionGetVariable>();
    list.Push({c(L"setTransform")}).Do<ActionCallMethod>().Do<ActionPop>();
    return list.Finish();
}

std::vector<std::wstring> ScriptLines(const std::wstring& target, std::uint32_t colour)
{
    const Percentages p = Of(colour);
    auto line = [](const wchar_t* format, std::int32_t value) {
        // The longest result, such as `cx.ra = 100;`, has 12 characters, well within the 32.
        wchar_t text[32];
        std::swprintf(text, 32, format, value);
        return std::wstring(text);
    };
    return {
        L"bclr = new Color( " + target + L");",
        L"cx = new Object();",
        L"cx = { ra: '0', rb: '0', ga: '0', gb: '0', ba: '0', bb: '0', aa: '100', ab: '0'};",
        line(L"cx.ra = %d;", p.red),
        line(L"cx.ga = %d;", p.green),
        line(L"cx.ba = %d;", p.blue),
        L"bclr.setTransform( cx);",
    };
}

} // namespace tint
