/*
 * Turns a type code into its extension, filter or shown name by walking one fixed table. The three
 * public functions work alike: Find returns the row for the code, and Give copies the wanted
 * string unless it is null. When the answer is false the caller's string is left as it was.
 */
#include "ui/file_types.h"

#include "platform/toolbox/toolbox.h"

using toolbox::Code;

namespace {

// The strings are literals and the table is constant, so a row stays valid for the whole run and
// Find may hand out its address.
struct FileType {
    uint32_t type;
    const wchar_t* extension; // null: none
    const wchar_t* filter; // null: none
    const wchar_t* name;
};

// The first extension in a filter need not be the one written: 'TIFF' writes "tiff" but accepts
// "tif;tiff". 'FLC ' has a name only, so FileTypeExtension and FileTypeFilter answer false for it
// while FileTypeName succeeds.
constexpr FileType kTypes[] = {
    {Code("8BPS"), L"psd", L"psd", L"Photoshop"},
    {Code("AIFC"), L"aiff", L"aiff;aif", L"AIFF"},
    {Code("APPL"), L"prj", L"prj", L"Flash Projector"},
    {Code("ASF_"), L"wmv", L"wmv", L"Windows Media Video"},
    {Code("BMPf"), L"bmp", L"bmp", L"Bitmap"},
    {Code("FLC "), nullptr, nullptr, L"FLC"},
    {Code("FLV2"), L"flv", L"flv", L"FLV"},
    {Code("GIFf"), L"gif", L"gif", L"GIF"},
    {Code("ICNS"), L"icns", L"icns", L"Icon"},
    {Code("ICO "), L"ico", L"ico", L"Windows Icon"},
    {Code("JPEG"), L"jpg", L"jpg;jpeg", L"JPEG"},
    {Code("MPG "), L"mpg", L"mpg;mpeg;mpe", L"MPEG"},
    {Code("Midi"), nullptr, nullptr, L"Midi"},
    {Code("MooV"), L"mov", L"mov", L"MOV"},
    {Code("Mp3 "), L"mp3", L"mp3", L"MP3"},
    {Code("PDF "), L"pdf", L"pdf", L"PDF"},
    {Code("PICT"), L"pct", L"pct;pict", L"PICT"},
    {Code("PNGf"), L"png", L"png", L"PNG"},
    {Code("SPA "), L"fla", L"fla", L"Flash Movie"},
    {Code("SWFL"), L"swf", L"swf", L"Flash Animation"},
    {Code("TEXT"), L"txt", L"txt", L"Text"},
    {Code("TIFF"), L"tiff", L"tif;tiff", L"TIFF"},
    {Code("TPIC"), L"tga", L"tga;targa", L"Targa"},
    {Code("VfW "), L"avi", L"avi", L"AVI"},
    {Code("WAVE"), L"wav", L"wav", L"Wave"},
    {Code("WDBN"), L"doc", L"doc", L"Microsoft Word Document"},
    {Code("bina"), L"bin", L"bin", L"Binary"},
    {Code("dvc!"), nullptr, nullptr, L"DVC"},
    {Code("mpg4"), L"mp4", L"mp4", L"MPEG-4"},
    {Code("osas"), L"script", L"script", L"Apple Script"},
    {Code("pQlt"), L"qlt", L"qlt", L"Quillet Project"},
    {Code("svg "), L"svg", L"svg", L"Scalable Vector Graphics"},
    {Code("svgz"), L"svgz", L"svgz", L"Compressed Scalable Vector Graphics"},
};

// The first match wins, so a second row with a code already listed would never be reached.
const FileType* Find(uint32_t type)
{
    for (const FileType& row : kTypes)
        if (row.type == type)
            return &row;
    return nullptr;
}

// Null is tested before the assignment because building a wstring from a null pointer is
// undefined.
bool Give(const wchar_t* text, std::wstring& out)
{
    if (!text)
        return false;
    out = text;
    return true;
}

} // namespace

bool FileTypeExtension(uint32_t type, std::wstring& extension)
{
    const FileType* row = Find(type);
    return row && Give(row->extension, extension);
}

bool FileTypeFilter(uint32_t type, std::wstring& filter)
{
    const FileType* row = Find(type);
    return row && Give(row->filter, filter);
}

bool FileTypeName(uint32_t type, std::wstring& name)
{
    const FileType* row = Find(type);
    return row && Give(row->name, name);
}
