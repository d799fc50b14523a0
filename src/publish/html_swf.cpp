/*
 * Holds the defaults of the page settings and carries them to and from the project file. Writing
 * and reading both run through Fields, the one list that pairs each attribute name with its
 * member, so the two directions cannot drift apart. Enumerated settings travel as words from the
 * tables below.
 */
#include "publish/html_swf.h"

#include "core/xml_writer.h"
#include "publish/xml_fields.h"

// A setting's value is its index here, so kHtmlQualityHigh, 4, is "high". The page writer picks
// from this table too: a changed order would alter both saved projects and pages.
const wchar_t* const kHtmlQualityWords[6] = {L"low", L"autolow", L"autohigh", L"medium", L"high", L"best"};
const wchar_t* const kHtmlWindowModeWords[3] = {L"window", L"opaque", L"transparent"};
const wchar_t* const kHtmlScaleWords[3] = {L"showall", L"noborder", L"exactfit"};

namespace {

const wchar_t* const kDimensionWords[] = {L"matchmovie", L"pixels", L"percent"};
const wchar_t* const kHtmlAlignWords[] = {L"default", L"left", L"right", L"top", L"bottom"};
const wchar_t* const kFlashAlignWords[]
    = {L"default", L"left", L"right", L"top", L"bottom", L"topleft", L"topright", L"bottomleft", L"bottomright"};

} // namespace

// Self is const html_swf when writing and plain html_swf when reading, which lets one body serve
// both.
template <class Self, class Io> void html_swf::Fields(Self& s, Io& io)
{
    // The page takes the SWF output's name whenever it is written, so the
    // name kept here changes no output; it is read back all the same, so
    // that a project opened is saved again as its file holds it, whatever
    // the program held before.
    io.Text("swf", s.swf);
    io.Int("orig_width", s.orig_width);
    io.Int("orig_height", s.orig_height);
    io.Int("width", s.width);
    io.Int("height", s.height);
    io.Unsigned("bgcolor", s.bgcolor);
    io.Bool("auto_play", s.auto_play);
    io.Bool("loop", s.loop);
    io.Bool("display_menu", s.display_menu);
    io.Bool("device_font", s.device_font);
    io.Bool("popup_function", s.popup_function);
    io.Word("dimension_type", s.dimension_type, Words(kDimensionWords));
    io.Word("quality", s.quality, Words(kHtmlQualityWords));
    io.Word("window_mode", s.window_mode, Words(kHtmlWindowModeWords));
    io.Word("html_align", s.html_align, Words(kHtmlAlignWords));
    io.Word("scale", s.scale, Words(kHtmlScaleWords));
    io.Word("flash_align", s.flash_align, Words(kFlashAlignWords));
}

// The constructor relies on this for every member, as none has an initializer of its own: a new
// member left out here would start with an indeterminate value.
void html_swf::Reset()
{
    dimension_type = kHtmlMatchMovie;
    quality = kHtmlQualityHigh;
    window_mode = kHtmlWindow;
    html_align = kHtmlAlignDefault;
    scale = kHtmlShowAll;
    flash_align = kHtmlAlignDefault;
    orig_width = 300;
    orig_height = 200;
    width = 300;
    height = 200;
    bgcolor = 0xFFFFFF;
    auto_play = true;
    loop = true;
    display_menu = true;
    device_font = false;
    popup_function = false;
    swf.clear();
}

// The element has attributes and no children, so Fields must run between the opening name and the
// closing mark.
bool html_swf::WriteXml(XmlWriter& writer) const
{
    writer << L"<html_swf";
    XmlFieldWriter io(writer);
    Fields(*this, io);
    writer << L" />\n";
    return true;
}

// Does not call Reset first, and answers true whatever the element holds.
bool html_swf::ReadXml(const XmlElement& element)
{
    XmlFieldReader io(element);
    Fields(*this, io);
    return true;
}
