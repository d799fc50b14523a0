#include "animation/text_fx_xml.h"

#include <cmath>
#include <cstdint>
#include <cwchar>

#include "animation/effect_registry.h"
#include "animation/text_fx.h"
#include "core/wide_string.h"
#include "core/xml_document.h"
#include "core/xml_writer.h"
#include "ui/edit_text.h"

namespace {

const wchar_t* const kApplyWords[] = {L"letter", L"word", L"line", L"paragraph", L"all"};
const wchar_t* const kDisplayWords[] = {L"left_to_right", L"right_to_left", L"middle_in", L"middle_out",
    L"middle_in_lr", L"middle_in_rl", L"middle_out_lr", L"middle_out_rl", L"random"};

// Only an entry effect's element may hold a nested (exit) element; an exit
// effect never owns one. Counting the elements being read keeps a file with
// deeper nesting from recursing further.
int g_reading_depth = 0;

struct ReadingLevel {
    ReadingLevel() { ++g_reading_depth; }
    ~ReadingLevel() { --g_reading_depth; }
};

template <size_t N>
bool MatchWord(const XmlAttributes& attributes, const char* name, const wchar_t* const (&words)[N], uint32_t& field)
{
    XmlElement value;
    if (!attributes.GetAttribute(name, value))
        return false;
    const std::wstring text = value.GetString();
    for (size_t i = 0; i < N; ++i)
        if (text == words[i]) {
            field = uint32_t(i);
            return true;
        }
    return false;
}

} // namespace

XmlWriter& WriteFxAttribute(XmlWriter& writer, const wchar_t* name) { return writer << L"\" " << name << L"=\""; }

uint32_t DurationFromXml(const XmlElement& value)
{
    const int32_t ms = value.GetInt(0);
    return ms < 0 ? 0 : uint32_t(ms);
}

uint32_t ReadDurationField(EditText& field)
{
    const double ms = std::trunc(field.ReadDecimal().value_or(0.0) * 1000.0);
    // Durations are written back as signed 32-bit decimals.
    if (!(ms > 0))
        return 0;
    if (ms >= double(INT32_MAX))
        return uint32_t(INT32_MAX);
    return uint32_t(ms);
}

void ShowDurationField(EditText& field, uint32_t ms) { field.SetDouble(ms / 1000.0, 0, 2, true); }

bool WritePresetFile(text_fx& effect, const Path& path, bool replace)
{
    XmlWriter writer;
    if (!writer.Open(path, XmlWriterOptions(), replace))
        return false;
    effect.WriteXml(writer);
    return writer.Close();
}

// ---- text_fx

bool text_fx::WriteXml(XmlWriter& writer)
{
    // Names and aliases are escaped so that any name reads back as it was.
    writer << L"<text_fx name=\"";
    writer.WriteEscaped(name);
    if (is_preset)
        WriteFxAttribute(writer, L"alias").WriteEscaped(alias);
    WriteFxAttribute(writer, L"version_major") << unsigned(version_major);
    WriteFxAttribute(writer, L"version_minor") << unsigned(version_minor);
    WriteXmlAttributes(writer);
    writer << L"\" >\n";
    if (out_fx)
        out_fx->WriteXml(writer);
    writer << L"</text_fx>\n";
    return true;
}

bool text_fx::ReadXml(const XmlElement& element)
{
    ReadingLevel level;
    XmlAttributes attributes;
    if (element.GetAttributes(attributes))
        ReadXmlAttributes(element, attributes);
    if (g_reading_depth > 1 || takes_no_exit)
        return true;
    // The exit effect is the first nested effect element; text, comments and
    // elements of other names before it are skipped. An effect element that
    // names an exit effect nobody has leaves the effect without one; one
    // without a name names nothing, and the effect keeps the exit it had,
    // as when there is no element: taking that as "no exit" would be saved
    // as no element at all and read back as the default exit.
    XmlChildren children;
    if (!element.GetChildren(children))
        return true;
    for (int32_t i = 0; i < children.Count(); ++i) {
        XmlElement child;
        XmlAttributes ignored;
        WString child_name;
        if (!children.At(i, child) || !child.GetAttributes(ignored) || !child.GetName(child_name)
            || std::wcscmp(child_name.Get(), L"text_fx") != 0)
            continue;
        XmlElement named;
        if (!ignored.GetAttribute("name", named))
            break;
        out_fx.reset(EffectRegistry::Get().ReadEffect(child, true));
        break;
    }
    return true;
}

void text_fx::WriteApplyAttributes(XmlWriter& writer)
{
    WriteFxAttribute(writer, L"apply") << (apply < 5 ? kApplyWords[apply] : L"");
    WriteFxAttribute(writer, L"apply_delay") << int32_t(apply_delay);
}

void text_fx::WriteDisplayAttribute(XmlWriter& writer)
{
    WriteFxAttribute(writer, L"display") << (display < 9 ? kDisplayWords[display] : L"");
}

void text_fx::ReadApplyAttributes(const XmlElement& element, const XmlAttributes& attributes)
{
    MatchWord(attributes, "apply", kApplyWords, apply);
    XmlElement value;
    if (attributes.GetAttribute("apply_delay", value))
        apply_delay = DurationFromXml(value);
}

void text_fx::ReadDisplayAttribute(const XmlElement& element, const XmlAttributes& attributes)
{
    MatchWord(attributes, "display", kDisplayWords, display);
}
