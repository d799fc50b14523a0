#pragma once
// The popup window of one URL action: its size, position and browser bars.
// The movie opens such a window through the page's QL_Popup function.
#include <cstdint>
#include <string>

class XmlWriter;
class XmlElement;

class popup_data {
public:
    popup_data() = default;

    // One empty element on one line; the name defaults to "popup_data".
    bool WriteXml(XmlWriter& writer, const wchar_t* name = nullptr) const;
    // Reads the attributes WriteXml writes; missing ones leave their field.
    bool ReadXml(const XmlElement& element);

    // The javascript: link that opens url in the popup window "thewin".
    static std::wstring MakeLink(const popup_data& popup, const std::wstring& url);

    std::int32_t width = 100;
    std::int32_t height = 100;
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool resizable = false;
    bool toolbar = false;
    bool scrollbar = false;
    bool directory = false;
    bool status = false;
    bool location = false;
    bool menubar = false;
};

inline std::wstring MakePopupLink(const popup_data& popup, const std::wstring& url)
{
    return popup_data::MakeLink(popup, url);
}
