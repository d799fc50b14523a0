// The gallery project the benchmarks build and open: one item per entry
// effect the catalogue holds, each a line of the given number of letters,
// exits cycling through the exit list, 550 x 400 at 12 fps, items one after
// another; scale copies of it make the larger projects.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <filesystem>
#include <string>
#include <vector>

#include "animation/effect_registry.h"
#include "animation/text_data.h"
#include "animation/text_fx.h"
#include "core/path.h"
#include "core/xml_document.h"

namespace bench {

inline std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

inline std::string Escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '"')
            out += "&quot;";
        else if (c == '<')
            out += "&lt;";
        else
            out += c;
    }
    return out;
}

// A line of letters words: "Twenty letters a row" repeated and cut.
inline std::string Line(std::size_t letters)
{
    const std::string words = "Twenty letters a row ";
    std::string line;
    while (line.size() < letters)
        line += words;
    line.resize(letters);
    if (!line.empty() && line.back() == ' ')
        line.back() = 'w';
    return line;
}

// The line of item n: the shared line, or with `numbered` the item's number
// in front, six digits, so that no two items show the same text; as long
// either way.
inline std::string ItemLine(std::size_t n, std::size_t letters, bool numbered)
{
    if (!numbered)
        return Line(letters);
    std::string number = std::to_string(n);
    number.insert(0, number.size() < 6 ? 6 - number.size() : 0, '0');
    std::string line = number + " " + Line(letters);
    line.resize(std::max(letters, number.size()));
    return line;
}

// The gallery project as the application saves it; items 0 means one per
// entry effect times scale, otherwise exactly that many items, each with
// its own numbered text when asked.
inline std::string GalleryXml(int scale, std::size_t letters = 20, std::size_t items = 0, bool numbered = false)
{
    const std::vector<text_fx*>& entries = EffectRegistry::Get().Entries();
    const std::vector<text_fx*>& exits = EffectRegistry::Get().Exits();
    if (items == 0)
        items = entries.size() * static_cast<std::size_t>(scale);
    std::string xml = "<xml version=\"1.0\" encoding=\"UTF-8\">\n"
                      "<quillet version_major=\"1\" version_minor=\"121\" platform=\"mac\">\n"
                      "<text_data width=\"550\" height=\"400\" fps=\"12\" compress=\"false\" protect=\"false\" "
                      "pad_main_timeline=\"false\" bgcolor=\"16777215\" bgtype=\"none\" bgimage_use=\"false\" >\n"
                      "<text_items>\n";
    for (std::size_t n = 0; n < items; ++n) {
        const std::string entry = Narrow(entries[n % entries.size()]->name);
        const std::string exit = Narrow(exits[n % exits.size()]->name);
        xml += "<text_item txt=\"" + ItemLine(n, letters, numbered)
            + "\" fnt_name=\"DejaVu Sans\" font_size=\"24\" "
              "font_italic=\"false\" font_bold=\"false\" color=\"0\" alpha=\"255\" x=\"20\" y=\"180\" "
              "halign=\"left\" valign=\"top\" align_to_doc=\"false\" leading=\"0\" tracking=\"0\" "
              "rotate_type=\"normal\" skew0=\"0\" skew1=\"0\" scale_x=\"100\" scale_y=\"100\" "
              "start_after_previous=\"true\" start_time=\"0\" duration=\"1000\" loop=\"none\" "
              "loop_count=\"1\" >\n";
        xml += "<text_fx name=\"" + Escaped(entry) + "\" >\n";
        xml += "<text_fx name=\"" + Escaped(exit) + "\" />\n</text_fx>\n</text_item>\n";
    }
    xml += "</text_items>\n<swf_data movie_start_action=\"play_automatically\" pause_time=\"0\" preload=\"false\" "
           "preload_amount=\"100\" preload_type=\"simple\" loop=\"none\" loop_count=\"1\">\n</swf_data>\n"
           "</text_data>\n</quillet>\n</xml>\n";
    return xml;
}

// Reads the project file as the application's reader does.
inline bool ReadProject(const std::filesystem::path& file, text_data& doc)
{
    XmlDocument xml;
    if (!xml.Open(Path(file.wstring())))
        return false;
    XmlElement root, quillet;
    XmlChildren top, children;
    if (!xml.GetRoot(root) || !root.GetChildren(top) || !top.At(0, quillet) || !quillet.GetChildren(children))
        return false;
    for (std::int32_t i = 0; i < children.Count(); ++i) {
        XmlElement child;
        WString name;
        if (children.At(i, child) && child.GetName(name) && std::wcscmp(name.Get(), L"text_data") == 0) {
            doc.Reset();
            return doc.ReadXml(child);
        }
    }
    return false;
}

} // namespace bench
