#include "publish/html_page.h"

#include <string>

#include "core/fork_stream.h"
#include "core/percent_encoding.h"
#include "core/text_encoding.h"
#include "core/wide_string.h"
#include "publish/html_swf.h"

namespace {

// Where a browser without the player finds it: the cabinet of the ActiveX
// control and the plug-in's download page.
const wchar_t kPlayerCabinetAddress[]
    = L"https://download.quillet.example/pub/shockwave/cabs/flash/swflash.cab#version=5,0,0,0";
const wchar_t kPluginPageAddress[]
    = L"https://www.quillet.example/shockwave/download/index.cgi?P1_Prod_Version=ShockwaveFlash";

// Parameters beyond the player's defaults, by setting value; null where the
// value is the default (or no value at all).
const wchar_t* const kHtmlAlignLetters[] = {nullptr, L"l", L"r", L"t", L"b"};
const wchar_t* const kFlashAlignCodes[] = {nullptr, L"l", L"r", L"t", L"b", L"tl", L"tr", L"bl", L"br"};
const wchar_t* const kScaleParameters[] = {nullptr, L"noborder", L"exactfit"};
const wchar_t* const kWindowModeParameters[] = {nullptr, L"opaque", L"transparent"};

template <std::size_t N> const wchar_t* Pick(const wchar_t* const (&table)[N], std::int32_t value)
{
    return value >= 0 && static_cast<std::size_t>(value) < N ? table[value] : nullptr;
}

std::wstring Hex2(unsigned value)
{
    static const wchar_t kDigits[] = L"0123456789abcdef";
    return {kDigits[(value >> 4) & 15], kDigits[value & 15]};
}

std::wstring HtmlColor(std::uint32_t color)
{
    return L"#" + Hex2(color & 0xFF) + Hex2((color >> 8) & 0xFF) + Hex2((color >> 16) & 0xFF);
}

// What an address keeps as it is: the letters, digits and marks that mean
// the same in every part of a URL and to every browser.
bool IsUnreserved(unsigned char byte)
{
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || byte == '-'
        || byte == '.' || byte == '_' || byte == '~';
}

// The movie's address as the page names it: the name's UTF-8 bytes with
// every byte but the unreserved ones percent-encoded. A browser that reads
// the page in another character set still asks for the file by its own
// name ("Titelkarte ü.swf" is "Titelkarte%20%C3%BC.swf"), and nothing of
// the name can be taken for a scheme (a colon), a query, a fragment, an
// escape or a folder. The address stays beside the page.
std::wstring MovieUrl(const std::wstring& name) { return PercentEncodeUtf8(name, IsUnreserved); }

// Text inside a double-quoted attribute. An encoded address holds none of
// these; the escaping keeps the attribute whole whatever it is given.
std::wstring AttributeText(const std::wstring& text)
{
    std::wstring out;
    for (wchar_t c : text) {
        switch (c) {
        case L'&': out += L"&amp;"; break;
        case L'"': out += L"&quot;"; break;
        case L'<': out += L"&lt;"; break;
        case L'>': out += L"&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

std::wstring FlashMarkup(const html_swf& s)
{
    const std::wstring percent = s.dimension_type == kHtmlPercent ? L"%" : L"";
    const std::wstring width = IntToWideString(s.PageWidth()) + percent;
    const std::wstring height = IntToWideString(s.PageHeight()) + percent;
    const std::wstring movie = AttributeText(MovieUrl(s.swf));
    const wchar_t* quality = Pick(kHtmlQualityWords, s.quality);
    const std::wstring q = quality ? quality : L"";

    // The switches the player would otherwise take as on, and the settings
    // written only when they differ from the player's defaults.
    struct Switch {
        bool off;
        const wchar_t* name;
    };
    const Switch switches[] = {{!s.auto_play, L"play"}, {!s.loop, L"loop"}, {!s.display_menu, L"menu"}};
    struct Setting {
        const wchar_t* name;
        const wchar_t* value;
    };
    const Setting settings[] = {{L"scale", Pick(kScaleParameters, s.scale)},
        {L"align", Pick(kHtmlAlignLetters, s.html_align)}, {L"salign", Pick(kFlashAlignCodes, s.flash_align)},
        {L"wmode", Pick(kWindowModeParameters, s.window_mode)}, {L"devicefont", s.device_font ? L"true" : nullptr}};

    std::wstring m = L"<OBJECT classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\" ";
    m += L"codebase=\"" + std::wstring(kPlayerCabinetAddress) + L"\" ";
    m += L"WIDTH=\"" + width + L"\" HEIGHT=\"" + height + L"\">\n";
    m += L"<PARAM NAME=movie VALUE=\"" + movie + L"\">\n";
    for (const Switch& sw : switches)
        if (sw.off)
            m += L"<PARAM NAME=" + std::wstring(sw.name) + L" VALUE=false>\n";
    m += L"<PARAM NAME=quality VALUE=\"" + q + L"\">\n";
    for (const Setting& st : settings)
        if (st.value)
            m += L"<PARAM NAME=" + std::wstring(st.name) + L" VALUE=" + st.value + L">\n";

    m += L"<EMBED src=\"" + movie + L"\"";
    for (const Switch& sw : switches)
        if (sw.off)
            m += L" " + std::wstring(sw.name) + L"=false";
    m += L" quality=\"" + q + L"\"";
    for (const Setting& st : settings)
        if (st.value)
            m += L" " + std::wstring(st.name) + L"=" + st.value;
    m += L" WIDTH=\"" + width + L"\" HEIGHT=\"" + height + L"\"";
    m += L" TYPE=\"application/x-shockwave-flash\"";
    m += L" PLUGINSPAGE=\"" + std::wstring(kPluginPageAddress) + L"\">\n";
    m += L"</EMBED>\n</OBJECT>\n";
    return m;
}

} // namespace

void WriteHtmlColor(ForkStream& stream, std::uint32_t color) { stream.WriteText(HtmlColor(color)); }

bool WriteFlashMarkup(ForkStream& stream, const html_swf& settings)
{
    stream.WriteText(FlashMarkup(settings));
    return true;
}

bool WriteHtmlPage(const Path& target, const html_swf& settings, bool replace)
{
    ForkStream stream;
    if (!stream.OpenAtomic(target, nullptr, replace, GetOutputTextEncoding()))
        return false;
    stream.WriteText(L"<HTML>\n<HEAD>\n<SCRIPT language=\"JavaScript\">\n"
                     L"function QL_Popup(theURL, winName, winFeatures) {"
                     L"newWin=window.open(theURL, winName, winFeatures); }\n"
                     L"</SCRIPT>\n<TITLE></TITLE>\n</HEAD>\n<BODY bgcolor=\"");
    WriteHtmlColor(stream, settings.bgcolor);
    stream.WriteText(L"\">\n");
    WriteFlashMarkup(stream, settings);
    stream.WriteText(L"</BODY>\n</HTML>");
    return stream.Flush();
}
