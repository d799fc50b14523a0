// The publish settings: the nine output names, the element of the project
// file and its reading rules.
#include <functional>

#include "publish/publish_data.h"
#include "publish_test_support.h"

using namespace publishtest;

namespace {

// Adds to the shared helpers a way to write with relative paths, so that one test body can compare
// both forms.
class PublishDataTest : public ScratchTest {
protected:
    // What a writer function writes between the file's head and tail, with
    // paths in full or relative to the file.
    template <class Fn> std::string WriteWithPaths(const std::string& name, bool relative, Fn write)
    {
        // The shared helper already covers full paths; only the relative form needs a writer
        // opened here with its own options.
        if (!relative)
            return WriteBody(name, write);
        {
            XmlWriterOptions options;
            options.relativePaths = true;
            XmlWriter writer;
            EXPECT_TRUE(writer.Open(At(name), options, true));
            write(writer);
            // The file is read back below, so the writer has to be closed first for the tail to be
            // there.
            EXPECT_TRUE(writer.Close());
        }
        std::string text = Slurp(dir_ / name);
        // The head is an ordinary opening tag named xml, closed by the tail, and not an XML
        // declaration.
        const std::string head = "<xml version=\"1.0\" encoding=\"UTF-8\">\n";
        const std::string tail = "\n</xml>\n";
        // These checks are not fatal because the function returns a string, and googletest's
        // ASSERT macros work only in functions that return void.
        EXPECT_EQ(text.substr(0, head.size()), head);
        EXPECT_GE(text.size(), head.size() + tail.size());
        // The tail starts with a newline, so the text returned ends without the line break that
        // stood before the closing tag.
        return text.substr(head.size(), text.size() - head.size() - tail.size());
    }
};

// The order matters: Names walks this array, and the two expected lists below are written in the
// same order. An output added or moved here must be added or moved there too.
const PublishOutput kAll[] = {kPublishSwf, kPublishFlv, kPublishF4v, kPublishHtml, kPublishMacProjector,
    kPublishWinProjector, kPublishQuickTime, kPublishScreenSaver, kPublishInstaller};

std::vector<std::wstring> Names(const publish_data& d)
{
    std::vector<std::wstring> names;
    for (PublishOutput o : kAll)
        names.push_back(d.FileName(o));
    return names;
}

// The Mac projector is the bare base name and the installer adds a suffix rather than an
// extension, so these two differ from the rest in how a cut or a rebuild treats them.
const std::vector<std::wstring> kUntitled = {L"Untitled.swf", L"Untitled.flv", L"Untitled.f4v", L"Untitled.html",
    L"Untitled", L"Untitled.exe", L"Untitled.mov", L"Untitled.saver", L"Untitled_Installer"};
const std::vector<std::wstring> kMovie = {L"Movie.swf", L"Movie.flv", L"Movie.f4v", L"Movie.html", L"Movie",
    L"Movie.exe", L"Movie.mov", L"Movie.saver", L"Movie_Installer"};

TEST_F(PublishDataTest, NamesComeFromOneTable)
{
    // A new object publishes nothing and has default names switched off, yet all nine names are
    // already filled in.
    publish_data d;
    for (PublishOutput o : kAll)
        EXPECT_FALSE(d.IsPublished(o)) << o;
    EXPECT_FALSE(d.UsesDefaultNames());
    EXPECT_EQ(d.BaseName(), L"Untitled");
    EXPECT_EQ(Names(d), kUntitled);
    // The default folder's text ends in a slash, whereas a folder set by hand, further down, keeps
    // the text it was given. The folder must also exist on disk by now.
    EXPECT_EQ(Narrow(d.OutputFolder().GetText()), Native("Desktop") + "/");
    EXPECT_TRUE(fs::is_directory(dir_ / "Desktop"));

    // The base name alone changes no name; default names then follow it.
    d.SetBaseName(L"Movie");
    EXPECT_EQ(Names(d), kUntitled);
    d.SetUseDefaultNames(true);
    EXPECT_EQ(Names(d), kMovie);
    // A null base name is accepted and leaves the nine names as they were.
    d.SetBaseName(nullptr);
    EXPECT_EQ(Names(d), kMovie);

    // Switching them off keeps the names; a new folder resets all nine.
    d.SetUseDefaultNames(false);
    EXPECT_EQ(Names(d), kMovie);
    // Set just before the folder changes, because the change hands the current movie name to the
    // page and only then puts the names back. In the other order the page would get
    // "Untitled.swf".
    d.SetSwfFileName(L"clip.swf");
    d.SetOutputFolder(At("out"));
    // The names go back to "Untitled" and not to the base name "Movie" that was set earlier.
    EXPECT_EQ(Names(d), kUntitled);
    EXPECT_EQ(d.html.swf, L"clip.swf") << "the page gets the movie name the folder was chosen with";
    EXPECT_EQ(Narrow(d.OutputFolder().GetText()), Native("out"));

    // The 127-character limit, for the base name and for every setter.
    const std::wstring base(127, L'b');
    d.SetUseDefaultNames(true);
    d.SetBaseName(base.c_str());
    // A base of 127 characters fills the field for every output: what an extension or suffix needs
    // is taken from the base, so no name grows past the limit.
    for (PublishOutput o : kAll)
        EXPECT_EQ(d.FileName(o).size(), 127u) << o;
    EXPECT_EQ(d.FileName(kPublishMacProjector), base);
    EXPECT_EQ(d.FileName(kPublishSwf), std::wstring(123, L'b') + L".swf") << "the base gives way to the extension";
    // The suffix has 10 characters, which leaves 117 for the base.
    EXPECT_EQ(d.FileName(kPublishInstaller), std::wstring(117, L'b') + L"_Installer");
    d.SetBaseName(std::wstring(300, L'c').c_str());
    EXPECT_EQ(d.BaseName(), std::wstring(127, L'c'));
    // One character too many and no dot in the name, so the cut simply drops the last one.
    d.SetHtmlFileName(std::wstring(128, L'h'));
    EXPECT_EQ(d.FileName(kPublishHtml), std::wstring(127, L'h'));

    // One setter feeds three records, which each keep their own copy of the movie's size; a record
    // added later with such a copy has to be fed here too.
    d.SetMovieWidth(640);
    d.SetMovieHeight(480);
    EXPECT_EQ(d.html.orig_width, 640);
    EXPECT_EQ(d.quicktime.swf_width, 640);
    EXPECT_EQ(d.flash_track.swf_width, 640);
    EXPECT_EQ(d.html.orig_height, 480);
    EXPECT_EQ(d.quicktime.swf_height, 480);
    EXPECT_EQ(d.flash_track.swf_height, 480);
    // A page and a QuickTime movie that match the movie take its size, so
    // that a project saved now holds it; a size of the user's own stays.
    EXPECT_EQ(d.html.width, 640);
    EXPECT_EQ(d.html.height, 480);
    EXPECT_EQ(d.quicktime.width, 640);
    EXPECT_EQ(d.quicktime.height, 480);
    // A page size of the user's own can be in pixels or in percent, and neither may be
    // overwritten. The QuickTime movie has a single flag for the same choice.
    for (std::int32_t own : {kHtmlPixels, kHtmlPercent}) {
        d.html.dimension_type = own;
        // 50 and 70 differ from each other and from every movie size used here, so a value copied
        // by mistake cannot pass unseen.
        d.html.width = d.html.height = 50;
        d.quicktime.match_movie_dimensions = false;
        d.quicktime.width = d.quicktime.height = 70;
        d.SetMovieWidth(800);
        d.SetMovieHeight(600);
        // The record of the movie's size still follows the movie; only the size shown stays with
        // the user.
        EXPECT_EQ(d.html.orig_width, 800);
        EXPECT_EQ(d.html.orig_height, 600);
        EXPECT_EQ(d.html.width, 50) << own;
        EXPECT_EQ(d.html.height, 50) << own;
        EXPECT_EQ(d.quicktime.swf_width, 800);
        EXPECT_EQ(d.quicktime.width, 70);
        EXPECT_EQ(d.quicktime.height, 70);
    }
}

// A name too long for its field is cut in the middle: a short extension
// stays, so "x…x.exe" never turns into the Mac projector's "x…x".
TEST_F(PublishDataTest, ACutNameKeepsItsExtension)
{
    // The limit on an extension is 15 characters without its dot. With 15, the dot and extension
    // take 16 places and 111 letters of the base remain (111 + 16 = 127); with 16, the name is cut
    // at 127 as though it had no extension. For ".tar.gz" only ".gz" counts, which leaves 124
    // letters.
    const struct {
        const char* what;
        std::wstring name;
        std::wstring cut;
    } cases[] = {
        {"127 characters stay as they are", std::wstring(123, L'a') + L".exe", std::wstring(123, L'a') + L".exe"},
        {"one more loses a character before the dot", std::wstring(124, L'a') + L".exe",
            std::wstring(123, L'a') + L".exe"},
        {"no extension: the first 127", std::wstring(300, L'a'), std::wstring(127, L'a')},
        {"a dot in front is no extension", L"." + std::wstring(300, L'a'), L"." + std::wstring(126, L'a')},
        {"an extension of 15 characters stays", std::wstring(200, L'a') + L"." + std::wstring(15, L'e'),
            std::wstring(111, L'a') + L"." + std::wstring(15, L'e')},
        {"a tail of 16 characters is cut like the rest", std::wstring(200, L'a') + L"." + std::wstring(16, L'e'),
            std::wstring(127, L'a')},
        {"only the last extension", std::wstring(200, L'a') + L".tar.gz", std::wstring(124, L'a') + L".gz"},
    };
    for (const auto& c : cases) {
        // The same cases go through the function itself and through a setter, so the two cannot
        // come to cut differently.
        EXPECT_EQ(publish_data::CutName(c.name), c.cut) << c.what;
        publish_data d;
        d.SetWinProjectorFileName(c.name);
        EXPECT_EQ(d.FileName(kPublishWinProjector), c.cut) << c.what;
    }
}

TEST_F(PublishDataTest, OutputNamesArePlainVisibleFilesInsideTheFolder)
{
    const std::wstring accented(123, L'\u00e9'); // 246 bytes, which every output takes
    // Within the limit of 127 characters but far past 255 bytes in UTF-8, at 4 bytes each. The
    // character limit alone would let it through.
    const std::wstring faces(127, L'\U0001F600'); // 508 bytes
    // The colon and the leading hyphen are accepted. The name with a null character is built with
    // its length given, as the constructor would otherwise stop at the null and test plain "a".
    struct Case {
        std::wstring name;
        const wchar_t* problem; // null: accepted
    } cases[] = {
        {L"movie.swf", nullptr},
        {L"-rf", nullptr},
        {L"a b", nullptr},
        {L"Part:1.swf", nullptr},
        {accented, nullptr},
        {L".profile", L"a name that begins with \u201C.\u201D would make a hidden file"},
        {L"...", L"a name that begins with \u201C.\u201D would make a hidden file"},
        {L".", L"a name must not be empty, \u201C.\u201D or \u201C..\u201D, nor contain \u201C/\u201D"},
        {L"..", L"a name must not be empty, \u201C.\u201D or \u201C..\u201D, nor contain \u201C/\u201D"},
        {L"", L"a name must not be empty, \u201C.\u201D or \u201C..\u201D, nor contain \u201C/\u201D"},
        {L"a/b", L"a name must not be empty, \u201C.\u201D or \u201C..\u201D, nor contain \u201C/\u201D"},
        {std::wstring(L"a\0b", 3),
            L"a name must not be empty, \u201C.\u201D or \u201C..\u201D, nor contain \u201C/\u201D"},
        {faces, L"a name may hold at most 255 bytes"},
    };
    // One object serves all rows, since each row sets the page's name again before asking for its
    // target.
    publish_data d;
    d.SetOutputFolder(At("out"));
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.name));
        // An empty string is the answer for a good name, so a caller tests for emptiness to know
        // whether a name may be used.
        EXPECT_EQ(publish_data::OutputNameProblem(c.name), c.problem ? c.problem : L"");
        // The setter takes a bad name without complaint. The refusal comes only when a target is
        // asked for, so code that builds a path from FileName alone would miss it.
        d.SetHtmlFileName(c.name);
        Path target;
        EXPECT_EQ(d.OutputTarget(kPublishHtml, target), c.problem == nullptr);
        // An accepted name is joined to the folder unchanged, with no character replaced.
        if (!c.problem)
            EXPECT_EQ(Narrow(target.GetText()), Native("out") + "/" + Narrow(c.name));
    }
}

// Each output takes a name only as long as what the run writes beside it
// still fits in the 255 bytes a file system keeps; a longer one is refused
// with the limit in bytes, and in the names the run checks before writing.
TEST_F(PublishDataTest, EachOutputsNameFitsWithWhatIsWrittenBesideIt)
{
    // The limits are in bytes of the finished name, extension included. The tail only serves to
    // build test names of an exact size that look like the output's real ones.
    const struct {
        PublishOutput output;
        std::size_t most;
        std::wstring tail;
    } cases[] = {
        {kPublishSwf, 242, L".swf"},
        {kPublishHtml, 247, L".html"},
        {kPublishMacProjector, 237, L""},
        {kPublishWinProjector, 247, L".exe"},
        {kPublishQuickTime, 247, L".mov"},
        {kPublishScreenSaver, 255, L".saver"},
        // Counted with the ".app" the bundle takes for the extension.
        {kPublishInstaller, 253, L"_Installer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        EXPECT_EQ(publish_data::OutputNameBytes(c.output), c.most);
        // For the installer 4 bytes go to the ".app" added later, so a name without it may have
        // 249 bytes, not 253.
        const std::size_t fits = c.output == kPublishInstaller ? c.most - 4 : c.most;
        // Checks the helper before relying on it: a test name off by one byte would make both
        // sides of the limit meaningless.
        ASSERT_EQ(WideToUtf8Lossy(NameOfBytes(fits, c.tail)).size(), fits);
        // The name that is too long in bytes must still be within the character limit. Otherwise
        // the setter below would cut it, and the cut name might fit.
        ASSERT_LE(NameOfBytes(fits + 1, c.tail).size(), publish_data::kNameLimit);
        EXPECT_EQ(publish_data::OutputNameProblem(c.output, NameOfBytes(fits, c.tail)), L"");
        const std::wstring what
            = c.output == kPublishInstaller ? L"the installer's name with \u201C.app\u201D" : L"this output's name";
        // The size in the message counts what the limit counts: an installer name of 250 bytes is
        // reported as 254, with ".app", against a limit of 253.
        EXPECT_EQ(publish_data::OutputNameProblem(c.output, NameOfBytes(fits + 1, c.tail)),
            what + L" may hold at most " + std::to_wstring(c.most) + L" bytes, and this one has "
                + std::to_wstring(c.most + 1) + L" (a letter beyond ASCII takes 2 to 4 bytes)");
        publish_data d;
        d.SetOutputFolder(At("out"));
        Path target;
        // The same two names once more through the object, since a run gets its paths from
        // OutputTarget.
        d.SetFileName(c.output, NameOfBytes(fits, c.tail));
        EXPECT_TRUE(d.OutputTarget(c.output, target));
        d.SetFileName(c.output, NameOfBytes(fits + 1, c.tail));
        EXPECT_FALSE(d.OutputTarget(c.output, target));
    }
    // The installer's bundle keeps the whole name and adds ".app", unless the
    // name already ends in it.
    EXPECT_EQ(publish_data::OutputNameProblem(kPublishInstaller, NameOfBytes(253, L".app")), L"");
    EXPECT_EQ(publish_data::OutputNameProblem(kPublishInstaller, NameOfBytes(249, L".installer")), L"");
    // 250 bytes and the 4 of ".app" make 254, one too many; the 249 above come to exactly 253.
    EXPECT_NE(publish_data::OutputNameProblem(kPublishInstaller, NameOfBytes(250, L".installer")), L"");
}

// The element of a new object, written by hand.
std::string GoldenElement(const std::string& folder)
{
    // Compared byte for byte, so spaces and line breaks count: most opening tags have a space
    // before the closing bracket, but screen_saver has none, and more_files is written even when
    // empty. The folder goes in as it stands, without escaping.
    return "<publish_data output=\"" + folder
        + "\" use_default_base_filename=\"false\" default_base_filename=\"Untitled\" >\n"
          "<swf publish=\"false\" filename=\"Untitled.swf\" />\n"
          "<flv publish=\"false\" filename=\"Untitled.flv\" />\n"
          "<f4v publish=\"false\" filename=\"Untitled.f4v\" />\n"
          "<html publish=\"false\" filename=\"Untitled.html\" >\n"
          "<html_swf swf=\"\" orig_width=\"300\" orig_height=\"200\" width=\"300\" height=\"200\" "
          "bgcolor=\"16777215\" auto_play=\"true\" loop=\"true\" display_menu=\"true\" device_font=\"false\" "
          "popup_function=\"false\" dimension_type=\"matchmovie\" quality=\"high\" window_mode=\"window\" "
          "html_align=\"default\" scale=\"showall\" flash_align=\"default\" />\n"
          "</html>\n"
          "<mac_projector publish=\"false\" filename=\"Untitled\" >\n"
          "<swf_projector fullscreen=\"false\" allowscale=\"true\" showmenu=\"true\" expire=\"false\" "
          "expire_month=\"1\" expire_date=\"1\" expire_year=\"2000\" expire_message=\"\" />\n"
          "</mac_projector>\n"
          "<win_projector publish=\"false\" filename=\"Untitled.exe\" >\n"
          "<swf_projector fullscreen=\"false\" allowscale=\"true\" showmenu=\"true\" expire=\"false\" "
          "expire_month=\"1\" expire_date=\"1\" expire_year=\"2000\" expire_message=\"\" />\n"
          "</win_projector>\n"
          "<quicktime_mov publish=\"false\" filename=\"Untitled.mov\" >\n"
          "<quicktime_swf swf_width=\"300\" swf_height=\"200\" width=\"300\" height=\"200\" alpha=\"none\" "
          "controller=\"standard\" match_movie_dimensions=\"true\" paused_at_start=\"false\" loop=\"false\" "
          "flatten_movie=\"true\" export_uncompressed_video=\"false\" />\n"
          "</quicktime_mov>\n"
          "<screensaver publish=\"false\" filename=\"Untitled.saver\" publish_installer=\"false\" "
          "installer_filename=\"Untitled_Installer\" >\n"
          "<screen_saver swf=\"\" name=\"Untitled\" installer_prefix=\"Install\" installer_suffix=\"\" "
          "installer_custom_pic=\"false\" installer_custom_pic_src=\"\" installer_intro=\"false\" "
          "installer_intro_src=\"\" installer_readme=\"false\" installer_readme_src=\"\" "
          "installer_license=\"false\" installer_license_src=\"\" flash_quality=\"high\" has_bgcolor=\"false\" "
          "bgcolor=\"0\" exit_on_mouse_move=\"true\" exit_on_mouse_click=\"true\" exit_on_key_press=\"true\" "
          "hide_mouse_cursor=\"true\" expire=\"false\" expire_type=\"after_days\" expire_days=\"15\" "
          "expire_month=\"3\" expire_date=\"15\" expire_year=\"2006\" expire_message=\"\" "
          "universal_binary=\"true\">\n"
          "<more_files>\n"
          "</more_files>\n"
          "</screen_saver>\n"
          "</screensaver>\n"
          "</publish_data>\n";
}

TEST_F(PublishDataTest, ANewElementReadsBackAndWritesTheSameBytes)
{
    publish_data d; // its folder is the test's Desktop
    const std::string first = WriteBody("first.xml", [&](XmlWriter& w) { EXPECT_TRUE(d.WriteXml(w)); });
    // This pins the defaults as well as the layout. A changed default or a new attribute must be
    // entered in the expected text by hand.
    EXPECT_EQ(first, GoldenElement(Native("Desktop") + "/"));

    // Filled with values that differ from the defaults first; a field that reading skipped would
    // otherwise look right by chance.
    publish_data back;
    back.SetPublishSwf(true); // every field the element holds is overwritten
    back.SetSwfFileName(L"other.swf");
    back.html.quality = kHtmlQualityLow;
    // The element holds an empty more_files, and that must clear the list. Without the element the
    // list would be kept, as a case in ReadingRules shows.
    back.saver.more_files.push_back(At("stale"));
    ASSERT_TRUE(ReadBody("first.xml", first, [&](const XmlElement& e) { return back.ReadXml(e); }));
    EXPECT_EQ(Names(back), Names(d));
    EXPECT_FALSE(back.IsPublished(kPublishSwf));
    EXPECT_EQ(back.OutputFolder().GetText(), d.OutputFolder().GetText());
    EXPECT_TRUE(back.html == d.html);
    EXPECT_TRUE(back.quicktime == d.quicktime);
    EXPECT_TRUE(back.mac_projector == d.mac_projector);
    EXPECT_TRUE(back.win_projector == d.win_projector);
    EXPECT_TRUE(back.saver == d.saver);
    // Writing again also covers what the comparisons above might leave out, since any stale value
    // would appear in the text.
    EXPECT_EQ(WriteBody("second.xml", [&](XmlWriter& w) { back.WriteXml(w); }), first);
}

TEST_F(PublishDataTest, EveryRecordChangedRoundTrips)
{
    publish_data d;
    // The folder comes first because setting it puts all nine names back to their defaults.
    d.SetOutputFolder(At("out"));
    for (PublishOutput o : kAll)
        d.SetPublish(o, o % 2 == 0);
    // Quotes, an ampersand and angle brackets need escaping in an attribute, and through the
    // default names they reach each output's name.
    d.SetBaseName(L"A \"quoted\" & <odd> name");
    d.SetUseDefaultNames(true);
    // Has to follow the switch to default names, which would replace it. The file then holds one
    // name that does not match the base, and reading must not rebuild it.
    d.SetInstallerFileName(L"Setup \u00e9t\u00e9");
    d.html.swf = L"movie.swf";
    d.html.dimension_type = kHtmlPercent;
    d.html.quality = kHtmlQualityBest;
    d.html.window_mode = kHtmlTransparent;
    d.html.html_align = kHtmlAlignBottom;
    d.html.scale = kHtmlExactFit;
    d.html.flash_align = kHtmlAlignBottomRight;
    // A negative width is kept as it is: the sign must survive writing and reading.
    d.html.width = -5;
    // Three different bytes, so a colour written with red and blue exchanged would not compare
    // equal.
    d.html.bgcolor = 0x123456;
    d.html.auto_play = false;
    d.html.popup_function = true;
    d.quicktime.alpha = kQtAlphaAuto;
    d.quicktime.controller = kQtControllerNone;
    d.quicktime.export_uncompressed_video = true;
    d.quicktime.width = 640;
    // The two projectors get different changes. Since both use an element of the same name, equal
    // values would hide one being read into the other.
    d.mac_projector.fullscreen = true;
    d.mac_projector.expire_message = L"Gone for good & \"ever\" <soon>";
    d.win_projector.expire = true;
    d.win_projector.expire_year = 2010;
    d.saver.swf = At("movie.swf");
    d.saver.name = L"Saver <1>";
    d.saver.installer_readme = true;
    d.saver.installer_readme_src = At("read me.txt");
    d.saver.config.flash_quality = 2;
    d.saver.config.expire_type = kSaverExpireOnDate;
    d.saver.config.bgcolor = 0xCCBBAA;
    d.saver.config.hide_mouse_cursor = false;
    d.saver.universal_binary = false;
    d.saver.more_files = {At("a.txt"), At("sub/b c.png")};

    const std::string first = WriteBody("first.xml", [&](XmlWriter& w) { d.WriteXml(w); });
    publish_data back;
    ASSERT_TRUE(ReadBody("first.xml", first, [&](const XmlElement& e) { return back.ReadXml(e); }));
    for (PublishOutput o : kAll)
        EXPECT_EQ(back.IsPublished(o), d.IsPublished(o)) << o;
    EXPECT_EQ(Names(back), Names(d));
    EXPECT_EQ(back.BaseName(), d.BaseName());
    EXPECT_TRUE(back.UsesDefaultNames());
    EXPECT_TRUE(back.html == d.html);
    EXPECT_TRUE(back.quicktime == d.quicktime);
    EXPECT_TRUE(back.mac_projector == d.mac_projector);
    EXPECT_TRUE(back.win_projector == d.win_projector);
    EXPECT_TRUE(back.saver == d.saver);
    EXPECT_EQ(WriteBody("second.xml", [&](XmlWriter& w) { back.WriteXml(w); }), first);

    // Every text written is well-formed XML.
    const fs::path lint = dir_ / "lint.txt";
    for (const char* name : {"first.xml", "second.xml"}) {
        // Runs the xmllint program, which has to be installed: a shell that cannot find it returns
        // an error and the check fails. Its output goes to a file so that a failure can show it.
        const std::string command = "xmllint --noout '" + Native(name) + "' > '" + lint.string() + "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << name << "\n" << Slurp(lint);
    }
}

TEST_F(PublishDataTest, ReadingRules)
{
    const std::string out = Native("out");
    // The body is read into an object that already holds values, and check then looks at what
    // changed and, just as much, at what did not.
    struct Case {
        const char* what;
        std::string body;
        std::function<void(const publish_data&)> check;
    };
    const Case cases[] = {
        {"only output changes only the folder", "<publish_data output=\"" + Native("elsewhere") + "\" />",
            [&](const publish_data& d) {
                EXPECT_EQ(Narrow(d.OutputFolder().GetText()), Native("elsewhere"));
                EXPECT_TRUE(d.IsPublished(kPublishHtml));
                EXPECT_TRUE(d.IsPublished(kPublishInstaller));
                // An attribute or element that is absent leaves its field alone, so a name set
                // before the read survives. Reading never starts from defaults.
                EXPECT_EQ(d.FileName(kPublishSwf), L"kept.swf");
                EXPECT_EQ(d.BaseName(), L"Kept");
                EXPECT_EQ(d.html.quality, kHtmlQualityLow);
            }},
        {"a relative output folder is taken from the project's folder", "<publish_data output=\"../x/out\" />",
            [&](const publish_data& d) {
                // The ".." step is worked out against the folder of the file being read, so the
                // result is a plain full path next to that folder.
                EXPECT_EQ(Narrow(d.OutputFolder().GetText()), (dir_.parent_path() / "x" / "out").string());
            }},
        {"the saver without publish_installer keeps the installer flag",
            "<publish_data><screensaver publish=\"true\" /></publish_data>",
            [&](const publish_data& d) {
                EXPECT_TRUE(d.IsPublished(kPublishScreenSaver));
                EXPECT_TRUE(d.IsPublished(kPublishInstaller));
                // The installer's name is kept along with its flag, for it too is an attribute of
                // the screensaver element.
                EXPECT_EQ(d.FileName(kPublishInstaller), L"Untitled_Installer");
            }},
        {"a repeated element: the later wins",
            "<publish_data><swf filename=\"a.swf\" /><swf filename=\"b.swf\" publish=\"TRUE\" />"
            "<html><html_swf quality=\"best\" /><html_swf quality=\"medium\" /></html></publish_data>",
            [&](const publish_data& d) {
                // The rule works attribute by attribute: only the second element says publish, and
                // both give a filename, of which the last one stays.
                EXPECT_EQ(d.FileName(kPublishSwf), L"b.swf");
                EXPECT_TRUE(d.IsPublished(kPublishSwf)) << "TRUE reads true";
                EXPECT_EQ(d.html.quality, kHtmlQualityMedium);
            }},
        {"names are never rebuilt on read",
            "<publish_data use_default_base_filename=\"true\" default_base_filename=\"Movie\">"
            "<mac_projector filename=\"Stored\" /></publish_data>",
            [&](const publish_data& d) {
                EXPECT_TRUE(d.UsesDefaultNames());
                EXPECT_EQ(d.BaseName(), L"Movie");
                // Default names are on and the base is "Movie", yet the movie's name does not
                // become "Movie.swf". The stored names count, even where they disagree with the
                // base.
                EXPECT_EQ(d.FileName(kPublishSwf), L"kept.swf");
                EXPECT_EQ(d.FileName(kPublishMacProjector), L"Stored");
            }},
        {"a 200-character name reads as its first 127",
            "<publish_data><flv filename=\"" + std::string(200, 'f') + "\" /></publish_data>",
            [&](const publish_data& d) { EXPECT_EQ(d.FileName(kPublishFlv), std::wstring(127, L'f')); }},
        {"a 200-character name keeps its extension",
            "<publish_data><win_projector filename=\"" + std::string(200, 'w') + ".exe\" /></publish_data>",
            [&](const publish_data& d) {
                // Reading cuts in the same way as the setters: 123 letters and the 4 characters of
                // ".exe".
                EXPECT_EQ(d.FileName(kPublishWinProjector), std::wstring(123, L'w') + L".exe");
            }},
        {"words that are not quite right keep their fields",
            "<publish_data><html><html_swf quality=\"High\" bgcolor=\"255\" /></html>"
            "<quicktime_mov><quicktime_swf alpha=\"Auto\" controller=\"none\" /></quicktime_mov>"
            "<screensaver><screen_saver flash_quality=\"ultra\" /></screensaver></publish_data>",
            [&](const publish_data& d) {
                // Words are matched with their case, so "High" is unknown and the earlier value
                // stays. A bad word spoils only its own field: the colour beside it is still read.
                EXPECT_EQ(d.html.quality, kHtmlQualityLow);
                EXPECT_EQ(d.html.bgcolor, 255u);
                EXPECT_EQ(d.quicktime.alpha, kQtAlphaAuto);
                EXPECT_EQ(d.quicktime.controller, kQtControllerNone);
                EXPECT_EQ(d.saver.config.flash_quality, 1);
            }},
        {"any expire_type but after_days is on_date",
            "<publish_data><screensaver><screen_saver expire_type=\"weekly\" expire_days=\"x\" />"
            "</screensaver></publish_data>",
            [&](const publish_data& d) {
                // Unlike the other words, this one has a fallback: "weekly" changes the field
                // instead of leaving it alone.
                EXPECT_EQ(d.saver.config.expire_type, kSaverExpireOnDate);
                // The signed number fields turn a bad text into 0, where the unsigned ones tested
                // further down keep their old value.
                EXPECT_EQ(d.saver.config.expire_days, 0) << "a text that is no number reads 0";
            }},
        {"a saver element without more_files keeps the list",
            "<publish_data><screensaver><screen_saver name=\"N\" /></screensaver></publish_data>",
            [&](const publish_data& d) {
                ASSERT_EQ(d.saver.more_files.size(), 1u);
                EXPECT_EQ(d.saver.name, L"N");
            }},
        {"a relative extra file resolves from the project's folder",
            "<publish_data><screensaver><screen_saver><more_files><path src=\"../y/z.txt\" /><path />"
            "<other src=\"q\" /></more_files></screen_saver></screensaver></publish_data>",
            [&](const publish_data& d) {
                // The list is replaced, not added to: the earlier "kept.txt" is gone. A path
                // element without src and an element of another name add no entry.
                ASSERT_EQ(d.saver.more_files.size(), 1u);
                EXPECT_EQ(Narrow(d.saver.more_files[0].GetText()), (dir_.parent_path() / "y" / "z.txt").string());
            }},
        {"relative saver paths resolve from the project's folder",
            "<publish_data><screensaver><screen_saver swf=\"movie.swf\" installer_readme_src=\"../r/read me.txt\" "
            "installer_license_src=\"\" /></screensaver></publish_data>",
            [&](const publish_data& d) {
                EXPECT_EQ(Narrow(d.saver.swf.GetText()), Native("movie.swf"));
                EXPECT_EQ(Narrow(d.saver.installer_readme_src.GetText()),
                    (dir_.parent_path() / "r" / "read me.txt").string());
                // An empty path stays empty. Resolving it like the others would turn it into the
                // project's folder.
                EXPECT_TRUE(d.saver.installer_license_src.IsEmpty());
            }},
        {"records in the wrong element are skipped",
            "<publish_data><html><swf_projector fullscreen=\"true\" /></html><unknown publish=\"true\" />"
            "<mac_projector><swf_projector showmenu=\"false\" /></mac_projector></publish_data>",
            [&](const publish_data& d) {
                // The record stands inside html, where it belongs to neither projector, so both
                // keep their setting.
                EXPECT_FALSE(d.win_projector.fullscreen);
                EXPECT_FALSE(d.mac_projector.fullscreen);
                EXPECT_FALSE(d.mac_projector.showmenu);
                // Only the projector whose element holds the record changes.
                EXPECT_TRUE(d.win_projector.showmenu);
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh object for each case, set to values that are not the defaults, so that a kept
        // field can be told from one that was reset.
        publish_data d;
        // The folder is set before the movie's name, because setting it would put that name back
        // to "Untitled.swf".
        d.SetOutputFolder(Path(Wide(out)));
        d.SetPublishHtml(true);
        d.SetPublishInstaller(true);
        d.SetSwfFileName(L"kept.swf");
        d.SetBaseName(L"Kept");
        d.html.quality = kHtmlQualityLow;
        d.quicktime.alpha = kQtAlphaAuto;
        d.saver.config.flash_quality = 1;
        d.saver.more_files.push_back(At("kept.txt"));
        // Reading must report success even for unknown elements and bad words; those are skipped
        // and do not make the read fail.
        ASSERT_TRUE(ReadBody("case.xml", c.body, [&](const XmlElement& e) { return d.ReadXml(e); }));
        c.check(d);
    }
}

TEST_F(PublishDataTest, UnsignedFieldsReadAsWrittenOrNotAtAll)
{
    // A value counts only if it lies between 0 and 4294967295. Wrapping is what the negative rows
    // look for: in 32 bits "-1" would become 4294967295 and "-4294967295" would become 1, and both
    // must instead leave the field as it was.
    struct Case {
        const char* text;
        std::uint32_t read; // from 0x123456
    } cases[] = {
        {"255", 255u},
        {"0", 0u},
        {"4294967295", 0xFFFFFFFFu},
        {"-1", 0x123456u},
        {"-4294967295", 0x123456u},
        {"4294967296", 0x123456u},
        {"99999999999999999999999", 0x123456u},
        {"", 0x123456u},
        {"white", 0x123456u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string body = std::string("<html_swf bgcolor=\"") + c.text + "\" />";
        html_swf page;
        page.bgcolor = 0x123456;
        ASSERT_TRUE(ReadBody("page.xml", body, [&](const XmlElement& e) { return page.ReadXml(e); }));
        EXPECT_EQ(page.bgcolor, c.read);

        // The saver's colour is read by another record's code, so it goes through the same texts.
        screen_saver saver;
        saver.config.bgcolor = 0x123456;
        ASSERT_TRUE(ReadBody("saver.xml", "<screen_saver bgcolor=\"" + std::string(c.text) + "\" />",
            [&](const XmlElement& e) { return saver.ReadXml(e); }));
        EXPECT_EQ(saver.config.bgcolor, c.read);
    }
}

// Read, write, read, write: for every record of the settings, from bodies
// that a hand-edited or damaged project may hold, the two writes are the
// same to the byte, with full paths and with paths relative to the file.
TEST_F(PublishDataTest, EveryRecordReadFromAHostileBodyWritesTheSameTwice)
{
    // The values sit on and just past the edges of signed and unsigned 32-bit numbers, such as
    // 2147483648 and -2147483649, with a number followed by letters, an empty text and a plain
    // letter besides.
    const std::string numbers[] = {
        "-1", "0", "4294967295", "4294967296", "-2147483649", "99999999999999999999", "2147483648", "12abc", "", "x"};
    std::vector<std::string> bodies;
    for (const std::string& n : numbers) {
        // The same text goes into number, word and true-or-false attributes alike, so fields that
        // expect a word also meet numbers and the empty text.
        const std::string v = "\"" + n + "\"";
        bodies.push_back("<publish_data><html><html_swf width=" + v + " height=" + v + " bgcolor=" + v
            + " orig_width=" + v + " quality=" + v + " /></html></publish_data>");
        // Both projectors are covered in one body, with the message taking the odd text as a plain
        // string.
        bodies.push_back("<publish_data><mac_projector><swf_projector expire_month=" + v + " expire_date=" + v
            + " expire_year=" + v + " fullscreen=" + v + " /></mac_projector>"
            + "<win_projector><swf_projector expire_year=" + v + " expire_message=" + v
            + " /></win_projector></publish_data>");
        bodies.push_back("<publish_data><quicktime_mov><quicktime_swf width=" + v + " height=" + v + " alpha=" + v
            + " controller=" + v + " /></quicktime_mov></publish_data>");
        bodies.push_back("<publish_data><screensaver><screen_saver bgcolor=" + v + " expire_days=" + v
            + " expire_type=" + v + " flash_quality=" + v + " /></screensaver></publish_data>");
    }
    // Paths: relative, absolute, empty, odd; the output folder likewise.
    const std::string paths[] = {"movie.swf", "./sub/../movie.swf", "../up/movie.swf", "", Native("abs/movie.swf"),
        "/a//b/./c.swf", "a b/\u00e9.swf"};
    for (const std::string& p : paths) {
        const std::string v = "\"" + p + "\"";
        // One path fills the output folder, every path of the saver and an extra file, so each
        // place that turns a path to or from text sees each form.
        bodies.push_back("<publish_data output=" + v + "><screensaver><screen_saver swf=" + v
            + " installer_custom_pic_src=" + v + " installer_intro_src=" + v + " installer_readme_src=" + v
            + " installer_license_src=" + v + "><more_files><path src=" + v
            + " /></more_files></screen_saver></screensaver></publish_data>");
    }
    // Ten numbers with four bodies each and seven paths make 47 bodies, and each is tried with
    // full and with relative paths.
    for (bool relative : {false, true}) {
        for (const std::string& body : bodies) {
            SCOPED_TRACE(std::string(relative ? "relative: " : "full: ") + body);
            publish_data first;
            // The body itself is never compared, because reading may drop or change its values.
            // What counts is that nothing changes any more after the first write.
            ASSERT_TRUE(ReadBody("in.xml", body, [&](const XmlElement& e) { return first.ReadXml(e); }));
            const std::string once
                = WriteWithPaths("once.xml", relative, [&](XmlWriter& w) { EXPECT_TRUE(first.WriteXml(w)); });
            // A new object and not the first one again; otherwise a value missing from the written
            // text would still be there from the first read.
            publish_data second;
            ASSERT_TRUE(ReadBody("in2.xml", once, [&](const XmlElement& e) { return second.ReadXml(e); }));
            const std::string twice
                = WriteWithPaths("twice.xml", relative, [&](XmlWriter& w) { EXPECT_TRUE(second.WriteXml(w)); });
            // A number that is out of range or a path that reads back a little differently would
            // drift here with every save of the project.
            EXPECT_EQ(twice, once);
            // With full paths, what was read the second time is what was
            // read the first, paths to the letter. (Written relative, a path
            // reads back without the "." and ".." steps it was given.)
            if (!relative) {
                // Compared as text, since two paths can mean the same folder and still be written
                // differently.
                EXPECT_EQ(second.OutputFolder().GetText(), first.OutputFolder().GetText());
                EXPECT_TRUE(second.html == first.html);
                EXPECT_TRUE(second.quicktime == first.quicktime);
                EXPECT_TRUE(second.mac_projector == first.mac_projector);
                EXPECT_TRUE(second.win_projector == first.win_projector);
                EXPECT_TRUE(second.saver == first.saver);
            }
        }
    }
}

TEST_F(PublishDataTest, EverySaverQualityHasItsWord)
{
    // The saver's quality is written as a word and read back from it.
    const char* const words[] = {"low", "auto_low", "auto_high", "medium", "high", "best"};
    // The place of a word in the array is the number the field holds, so the order of the words is
    // part of the format.
    for (std::int32_t quality = 0; quality < 6; ++quality) {
        SCOPED_TRACE(words[quality]);
        publish_data d;
        d.saver.config.flash_quality = quality;
        const std::string body = WriteBody("written.xml", [&](XmlWriter& w) { d.WriteXml(w); });
        // The search includes both quotation marks, so "low" cannot be found inside "auto_low",
        // nor "high" inside "auto_high".
        EXPECT_NE(body.find(std::string(" flash_quality=\"") + words[quality] + "\" "), std::string::npos) << body;

        publish_data back;
        // The object starts from a different quality than the one expected: 4, or 0 when 4 is the
        // one under test. A word that was ignored would then be noticed.
        back.saver.config.flash_quality = quality == 4 ? 0 : 4;
        ASSERT_TRUE(ReadBody("read.xml",
            std::string("<publish_data><screensaver><screen_saver flash_quality=\"") + words[quality]
                + "\" /></screensaver></publish_data>",
            [&](const XmlElement& e) { return back.ReadXml(e); }));
        EXPECT_EQ(back.saver.config.flash_quality, quality);
    }
}

TEST_F(PublishDataTest, ScreenSaverDefaultsAndMovie)
{
    // The expiry date and the day count are both filled in from the start, though only one of them
    // applies at a time, depending on the expiry type.
    screen_saver s;
    EXPECT_EQ(s.expire_month, 3);
    EXPECT_EQ(s.expire_date, 15);
    EXPECT_EQ(s.expire_year, 2006);
    EXPECT_EQ(s.config.expire_days, 15);
    EXPECT_EQ(s.name, L"Untitled");

    // The unnamed stream is closed at the end of its statement, so the text is on disk before
    // SetSwf looks at the file.
    std::ofstream(dir_ / "text.swf") << "not a movie";
    // Only the signature, a version byte of 6 and four dots. SetSwf accepts it, so it does not
    // require a movie that can be unpacked.
    std::ofstream(dir_ / "movie.swf", std::ios::binary) << "CWS\x06....";
    EXPECT_TRUE(s.SetSwf(At("movie.swf")));
    EXPECT_FALSE(s.SetSwf(At("text.swf")));
    // The refused file leaves the earlier movie in place, so a caller has to look at the return
    // value to learn that nothing changed.
    EXPECT_EQ(Narrow(s.swf.GetText()), Native("movie.swf"));
}

} // namespace
