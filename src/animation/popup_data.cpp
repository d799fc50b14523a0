/*
 * Turns a popup's settings into a javascript: link that calls QL_Popup, and stores them as the
 * attributes of one XML element. MakeLink escapes the URL and puts the size, position and yes/no
 * options into a single string argument. WriteXml and ReadXml share their attribute names, so a
 * name changed in one must change in the other. Reading is lenient: absent attributes leave their
 * fields alone, and the result is true either way.
 */
#include "animation/popup_data.h"

#include "core/wide_string.h"
#include "core/xml_document.h"
#include "core/xml_writer.h"

namespace {

// The URL ends up inside a single-quoted JavaScript string of a javascript:
// link, which the browser percent-decodes before running it. Escaping the
// string's quote and escape characters keeps a quote in a URL from ending the string, and
// writing "%" as "%25" keeps an encoded quote from being decoded into one.
std::wstring EscapeForPopupLink(const std::wstring& url)
{
    static const wchar_t kHex[] = L"0123456789ABCDEF";
    std::wstring out;
    for (wchar_t c : url) {
        // wchar_t is signed on some platforms; the unsigned value keeps the range test and the
        // shifts below well defined.
        const auto u = static_cast<std::uint32_t>(c);
        if (c == L'\\' || c == L'\'' || c == L'"') {
            out += L'\\';
            out += c;
        } else if (c == L'%') {
            // A "%27" in the URL becomes "%2527", which the browser decodes back to the text "%27"
            // and not to a quote.
            out += L"%25";
        } else if (u < 0x20 || u == 0x7F) {
            // Control characters become two-digit hex escapes: a line feed, 0x0A, is written as
            // \x0A. Two digits are enough, as no value here exceeds 0x7F.
            out += L"\\x";
            out += kHex[(u >> 4) & 0xF];
            out += kHex[u & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

const wchar_t* YesNo(bool on) { return on ? L"yes" : L"no"; }

} // namespace

std::wstring popup_data::MakeLink(const popup_data& popup, const std::wstring& url)
{
    std::wstring link = L"javascript:QL_Popup('";
    link += EscapeForPopupLink(url);
    // The quote opened before "width=" stays open through all the options and is closed by the
    // last piece, so QL_Popup receives them as one argument.
    link += L"','thewin','width=" + IntToWideString(popup.width);
    link += L",height=" + IntToWideString(popup.height);
    link += L",left=" + IntToWideString(popup.x);
    link += L",top=" + IntToWideString(popup.y);
    link += std::wstring(L",toolbar=") + YesNo(popup.toolbar);
    // The link's option is "scrollbars", while the XML attribute is "scrollbar"; the two spellings
    // are separate and not interchangeable.
    link += std::wstring(L",scrollbars=") + YesNo(popup.scrollbar);
    link += std::wstring(L",resizable=") + YesNo(popup.resizable);
    link += std::wstring(L",directory=") + YesNo(popup.directory);
    link += std::wstring(L",status=") + YesNo(popup.status);
    link += std::wstring(L",location=") + YesNo(popup.location);
    link += std::wstring(L",menubar=") + YesNo(popup.menubar);
    link += L"')";
    return link;
}

bool popup_data::WriteXml(XmlWriter& writer, const wchar_t* name) const
{
    writer << L"<" << (name ? name : L"popup_data");
    writer << L" width=\"" << width << L"\"";
    writer << L" height=\"" << height << L"\"";
    writer << L" x=\"" << x << L"\"";
    writer << L" y=\"" << y << L"\"";
    writer << L" resizable=\"" << resizable << L"\"";
    writer << L" toolbar=\"" << toolbar << L"\"";
    writer << L" scrollbar=\"" << scrollbar << L"\"";
    writer << L" directory=\"" << directory << L"\"";
    writer << L" status=\"" << status << L"\"";
    writer << L" location=\"" << location << L"\"";
    writer << L" menubar=\"" << menubar << L"\"";
    writer << L" />\n";
    return true;
}

bool popup_data::ReadXml(const XmlElement& element)
{
    XmlAttributes attributes;
    // An element without readable attributes is no error: the popup keeps the values it had.
    if (!element.GetAttributes(attributes))
        return true;
    struct IntField {
        const char* name;
        std::int32_t* field;
    };
    for (const IntField& f :
        {IntField{"width", &width}, IntField{"height", &height}, IntField{"x", &x}, IntField{"y", &y}}) {
        XmlElement v;
        // The field is touched only if its attribute is present, and its present value is passed
        // to GetInt.
        if (attributes.GetAttribute(f.name, v))
            *f.field = v.GetInt(*f.field);
    }
    struct BoolField {
        const char* name;
        bool* field;
    };
    for (const BoolField& f : {BoolField{"resizable", &resizable}, BoolField{"toolbar", &toolbar},
             BoolField{"scrollbar", &scrollbar}, BoolField{"directory", &directory}, BoolField{"status", &status},
             BoolField{"location", &location}, BoolField{"menubar", &menubar}}) {
        XmlElement v;
        // GetBool is given no present value, unlike GetInt above; only an absent attribute leaves
        // the flag as it was.
        if (attributes.GetAttribute(f.name, v))
            *f.field = v.GetBool();
    }
    return true;
}
