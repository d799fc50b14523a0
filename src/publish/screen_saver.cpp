/*
 * Keeps a saver's settings and moves them to and from XML. One field list, Fields, serves three
 * visitors: the project writer, the reader, and a filter that writes the saver's own file with
 * bare file names and without the installer's entries. The extra files do not fit into attributes,
 * so each save and load method handles them separately as child elements. Defaults and comparison
 * are spelled out by hand and have to follow the field list.
 */
#include "publish/screen_saver.h"

#include <cstring>

#include "core/app_services.h"
#include "core/wide_string.h"
#include "core/xml_writer.h"
#include "publish/xml_fields.h"
#include "swf/swf_compression.h"

namespace {

// Indexed by the stored value, so the order is part of the format: the default quality 4 is
// written as "high". Moving a word would change what a stored number means.
const wchar_t* const kQualityWords[] = {L"low", L"auto_low", L"auto_high", L"medium", L"high", L"best"};
const wchar_t* const kExpireTypeWords[] = {L"after_days", L"on_date"};

// The fields of the saver's own file: the movie by its name only, nothing of
// the installer's picture, intro, read-me and licence, and no plug-in choice.
class SaverFileFields {
public:
    // Offers the same calls as XmlFieldWriter, because Fields is a template that accepts any
    // visitor with these methods.
    explicit SaverFileFields(XmlWriter& writer)
        : fields_(writer)
    {
    }
    void Int(const char* name, std::int32_t value) { fields_.Int(name, value); }
    void Unsigned(const char* name, std::uint32_t value) { fields_.Unsigned(name, value); }
    void Bool(const char* name, bool value)
    {
        // Only Bool and FullPath look at the list of names left out, since the fields on it are
        // all of these two kinds. A name of another kind added to that list would still be
        // written.
        if (!Left(name))
            fields_.Bool(name, value);
    }
    void Word(const char* name, std::int32_t value, XmlWords words) { fields_.Word(name, value, words); }
    void WordOrOther(const char* name, std::int32_t value, XmlWords words, std::int32_t other)
    {
        fields_.WordOrOther(name, value, words, other);
    }
    void Text(const char* name, const std::wstring& text) { fields_.Text(name, text); }
    void FullPath(const char* name, const Path& path)
    {
        // A movie at "movies/intro.swf" is written as "intro.swf", so the file does not depend on
        // the folder the movie came from.
        if (!Left(name))
            fields_.Text(name, path.GetFileName());
    }

private:
    static bool Left(const char* name)
    {
        // Matched by text against the names used in Fields; a field renamed there but not here
        // would turn up in the saver's own file.
        static const char* const kLeft[] = {"installer_custom_pic", "installer_custom_pic_src", "installer_intro",
            "installer_intro_src", "installer_readme", "installer_readme_src", "installer_license",
            "installer_license_src", "universal_binary"};
        for (const char* left : kLeft)
            if (std::strcmp(left, name) == 0)
                return true;
        return false;
    }

    XmlFieldWriter fields_;
};

} // namespace

bool SaverConfig::operator==(const SaverConfig& other) const
{
    // Each setting counts by itself: two records with different bgcolor values differ even when
    // has_bgcolor is false in both.
    return flash_quality == other.flash_quality && expire_type == other.expire_type && expire_days == other.expire_days
        && bgcolor == other.bgcolor && has_bgcolor == other.has_bgcolor
        && exit_on_mouse_move == other.exit_on_mouse_move && exit_on_mouse_click == other.exit_on_mouse_click
        && exit_on_key_press == other.exit_on_key_press && hide_mouse_cursor == other.hide_mouse_cursor
        && expire == other.expire;
}

// Self is const when writing and plain when reading, so one list does both. The order of the calls
// is the order of the attributes. A new saved field belongs here, in Reset and in the comparison
// at the end.
template <class Self, class Io> void screen_saver::Fields(Self& s, Io& io)
{
    io.FullPath("swf", s.swf);
    io.Text("name", s.name);
    io.Text("installer_prefix", s.installer_prefix);
    io.Text("installer_suffix", s.installer_suffix);
    io.Bool("installer_custom_pic", s.installer_custom_pic);
    io.FullPath("installer_custom_pic_src", s.installer_custom_pic_src);
    io.Bool("installer_intro", s.installer_intro);
    io.FullPath("installer_intro_src", s.installer_intro_src);
    io.Bool("installer_readme", s.installer_readme);
    io.FullPath("installer_readme_src", s.installer_readme_src);
    io.Bool("installer_license", s.installer_license);
    io.FullPath("installer_license_src", s.installer_license_src);
    io.Word("flash_quality", s.config.flash_quality, Words(kQualityWords));
    io.Bool("has_bgcolor", s.config.has_bgcolor);
    io.Unsigned("bgcolor", s.config.bgcolor);
    io.Bool("exit_on_mouse_move", s.config.exit_on_mouse_move);
    io.Bool("exit_on_mouse_click", s.config.exit_on_mouse_click);
    io.Bool("exit_on_key_press", s.config.exit_on_key_press);
    io.Bool("hide_mouse_cursor", s.config.hide_mouse_cursor);
    io.Bool("expire", s.config.expire);
    // Read more loosely than flash_quality: "after_days" gives 0 and any other text gives 1,
    // whereas an unknown quality word leaves the quality as it was.
    io.WordOrOther("expire_type", s.config.expire_type, Words(kExpireTypeWords), kSaverExpireOnDate);
    io.Int("expire_days", s.config.expire_days);
    io.Int("expire_month", s.expire_month);
    io.Int("expire_date", s.expire_date);
    io.Int("expire_year", s.expire_year);
    io.Text("expire_message", s.expire_message);
    io.Bool("universal_binary", s.universal_binary);
}

void screen_saver::Reset()
{
    swf = Path();
    name = L"Untitled";
    installer_prefix = L"Install";
    installer_suffix.clear();
    installer_custom_pic = false;
    installer_custom_pic_src = Path();
    installer_intro = false;
    installer_intro_src = Path();
    installer_readme = false;
    installer_readme_src = Path();
    installer_license = false;
    installer_license_src = Path();
    // Also clears the words filled by a build. The template folders, the identifier and the
    // progress callback are not touched by Reset.
    config = SaverConfig();
    const CurrentDate today;
    expire_month = today.GetMonth();
    expire_date = today.GetDay();
    expire_year = today.GetYear();
    expire_message.clear();
    universal_binary = true;
    more_files.clear();
}

bool screen_saver::SetSwf(const Path& path)
{
    // Checked before the assignment, so a refused file leaves the present movie in place.
    if (!IsSwfFile(path))
        return false;
    swf = path;
    return true;
}

bool screen_saver::WriteXml(XmlWriter& writer) const
{
    writer << L"<screen_saver";
    XmlFieldWriter io(writer);
    // The start tag is still open here; the attributes have to be written before the ">" that
    // follows.
    Fields(*this, io);
    writer << L">\n<more_files>\n";
    for (const Path& file : more_files) {
        writer << L"<path src=\"";
        writer.WritePath(file) << L"\" />\n";
    }
    writer << L"</more_files>\n</screen_saver>\n";
    return true;
}

bool screen_saver::SaveToFile(const Path& path) const
{
    XmlWriter writer;
    if (!writer.Open(path, XmlWriterOptions(), true))
        return false;
    writer << L"<screen_saver";
    SaverFileFields io(writer);
    Fields(*this, io);
    writer << L">\n<more_files>\n";
    for (const Path& file : more_files) {
        writer << L"<path src=\"";
        // Escaped by hand, because WritePath would write the path where only the file name is
        // wanted.
        writer.WriteEscaped(file.GetFileName()) << L"\" />\n";
    }
    writer << L"</more_files>\n</screen_saver>\n";
    // The writes above are not checked one by one; the result of closing the file is the answer.
    return writer.Close();
}

bool screen_saver::ReadXml(const XmlElement& element)
{
    XmlFieldReader io(element);
    // Absent attributes keep their present values, so reading into a used object mixes old and new
    // settings unless Reset is called first.
    Fields(*this, io);

    XmlChildren children;
    // Without children the present list of extra files stays, and the attributes read above still
    // count as success.
    if (!element.GetChildren(children))
        return true;
    for (std::int32_t i = 0; i < children.Count(); ++i) {
        XmlElement child;
        WString childName;
        if (!children.At(i, child) || !child.GetName(childName) || std::wstring(childName.Get()) != L"more_files")
            continue;
        // Cleared before the entries are looked at, so an empty "more_files" element empties the
        // list, and a second such element replaces the first.
        more_files.clear();
        XmlChildren files;
        if (!child.GetChildren(files))
            continue;
        for (std::int32_t j = 0; j < files.Count(); ++j) {
            XmlElement file;
            WString fileName;
            XmlAttributes attributes;
            XmlElement src;
            Path path;
            // Each test fills the variable that the next one needs, so their order matters. An
            // entry that fails one is skipped and the rest are still read.
            if (files.At(j, file) && file.GetName(fileName) && std::wstring(fileName.Get()) == L"path"
                && file.GetAttributes(attributes) && attributes.GetAttribute("src", src) && src.GetPath(path))
                more_files.push_back(Path(path.GetFullPath()));
        }
    }
    return true;
}

bool operator==(const screen_saver& a, const screen_saver& b)
{
    auto same = [](const Path& x, const Path& y) { return x.GetText() == y.GetText(); };
    // Equal sizes are needed before both lists are indexed together. The order counts too: the
    // same files in another order make the settings differ.
    if (a.more_files.size() != b.more_files.size())
        return false;
    for (std::size_t i = 0; i < a.more_files.size(); ++i)
        if (!same(a.more_files[i], b.more_files[i]))
            return false;
    // The template folders, the identifier and the progress callback are left out, so preparing a
    // build does not make the settings look changed.
    return same(a.swf, b.swf) && a.name == b.name && a.installer_prefix == b.installer_prefix
        && a.installer_suffix == b.installer_suffix && a.installer_custom_pic == b.installer_custom_pic
        && same(a.installer_custom_pic_src, b.installer_custom_pic_src) && a.installer_intro == b.installer_intro
        && same(a.installer_intro_src, b.installer_intro_src) && a.installer_readme == b.installer_readme
        && same(a.installer_readme_src, b.installer_readme_src) && a.installer_license == b.installer_license
        && same(a.installer_license_src, b.installer_license_src) && a.config == b.config
        && a.expire_month == b.expire_month && a.expire_date == b.expire_date && a.expire_year == b.expire_year
        && a.expire_message == b.expire_message && a.universal_binary == b.universal_binary;
}
