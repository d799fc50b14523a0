// The HTML page: the whole page for default settings, the lines each
// setting changes, the movie name's escaping and how the file is saved.
#include <algorithm>
#include <csignal>
#include <sys/resource.h>

#include "publish/html_page.h"
#include "publish/html_swf.h"
#include "publish_test_support.h"

using namespace publishtest;

namespace {

// The fixture pairs the page writer with the scratch folder: tests hand it settings and compare
// the bytes that come back from disk, so the save path is exercised together with the markup.
class HtmlPageTest : public ScratchTest {
protected:
    // Returns the page as written for these settings. The expectation inside records a failed
    // write but lets the test go on, so a failure then also shows up as a mismatch of the returned
    // text.
    std::string Page(const html_swf& settings)
    {
        const fs::path file = dir_ / "page.html";
        // The write below passes false for replacing, which fails when the file exists. Removing
        // the last page first lets one test call this many times, as the loops over cases do.
        fs::remove(file);
        EXPECT_TRUE(WriteHtmlPage(At("page.html"), settings, false));
        return Slurp(file);
    }
};

// The exact bytes expected for default settings with the movie named movie.swf, ending in the
// closing HTML tag without a line break. The other tests build their expected pages by editing
// this text, so a change here has to keep the fragments they search for.
const std::string kDefaultPage = "<HTML>\n"
                                 "<HEAD>\n"
                                 "<SCRIPT language=\"JavaScript\">\n"
                                 "function QL_Popup(theURL, winName, winFeatures) {"
                                 "newWin=window.open(theURL, winName, winFeatures); }\n"
                                 "</SCRIPT>\n"
                                 "<TITLE></TITLE>\n"
                                 "</HEAD>\n"
                                 "<BODY bgcolor=\"#ffffff\">\n"
                                 "<OBJECT classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\" "
                                 "codebase=\"https://download.quillet.example/pub/shockwave/cabs/flash/"
                                 "swflash.cab#version=5,0,0,0\" WIDTH=\"300\" HEIGHT=\"200\">\n"
                                 "<PARAM NAME=movie VALUE=\"movie.swf\">\n"
                                 "<PARAM NAME=quality VALUE=\"high\">\n"
                                 "<EMBED src=\"movie.swf\" quality=\"high\" WIDTH=\"300\" HEIGHT=\"200\" "
                                 "TYPE=\"application/x-shockwave-flash\" "
                                 "PLUGINSPAGE=\"https://www.quillet.example/shockwave/download/"
                                 "index.cgi?P1_Prod_Version=ShockwaveFlash\">\n"
                                 "</EMBED>\n"
                                 "</OBJECT>\n"
                                 "</BODY>\n"
                                 "</HTML>";

// Applies the edits one after the other, each to the result of the one before, and replaces every
// occurrence of its text. A fragment that does not occur fails the test by name, so an edit cannot
// silently do nothing and leave the default page as the expectation.
std::string Replaced(std::string text, const std::vector<std::pair<std::string, std::string>>& edits)
{
    for (const auto& [from, to] : edits) {
        std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        // The search goes on behind the inserted text, because many edits put the searched
        // fragment back into their replacement. Searching again from the old place would find that
        // copy and never end.
        for (; at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    }
    return text;
}

TEST_F(HtmlPageTest, DefaultSettingsGiveTheWholePage)
{
    html_swf s;
    s.swf = L"movie.swf";
    EXPECT_EQ(Page(s), kDefaultPage);
    EXPECT_FALSE(fs::exists(dir_ / "._page.html")) << "the page gets no type information";
    // The single entry is the page itself, so this also rules out a temporary file under another
    // name.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1)
        << "nothing is left beside the page";

    // popup_function is stored only: the script is there either way.
    s.popup_function = true;
    EXPECT_EQ(Page(s), kDefaultPage);
}

// Checks each setting as a difference from the default page: the whole page is compared, so a
// setting that also disturbs a line it should leave alone fails too.
TEST_F(HtmlPageTest, EachSettingChangesItsLines)
{
    // The quality line is written for every page and serves as the fixed point: play, loop and
    // menu come before it, while scale, align, salign, wmode and devicefont come after it. Each
    // edit therefore puts its lines before or after this one.
    const std::string kParams = "<PARAM NAME=quality VALUE=\"high\">\n";
    // The same fixed point inside the EMBED tag. The leading space belongs to it, so attributes
    // can be added on either side without losing or doubling a separator.
    const std::string kEmbedQuality = " quality=\"high\"";
    struct Case {
        const char* what;
        // A plain function pointer is enough because the setters capture nothing; a setter that
        // needs a local variable would not convert to it.
        void (*set)(html_swf&);
        std::vector<std::pair<std::string, std::string>> edits;
    };
    // The WIDTH and HEIGHT fragment and the quality value stand in both the OBJECT part and the
    // EMBED tag, and one edit changes both. The colours at the end show the byte order: the lowest
    // byte of bgcolor is red, so 0x0A0B0C is written as #0c0b0a and 0x0000FF as #ff0000.
    const Case cases[] = {
        {"percent",
            [](html_swf& s) {
                // In percent the numbers come from width and height and each gets a percent sign,
                // so 100 becomes 100%.
                s.dimension_type = kHtmlPercent;
                s.width = s.height = 100;
            },
            {{"WIDTH=\"300\" HEIGHT=\"200\"", "WIDTH=\"100%\" HEIGHT=\"100%\""}}},
        {"matching the movie, the stage's size however old the size kept",
            [](html_swf& s) {
                // The dimension type stays at its default here, which takes the movie's own 640 by
                // 480. The 400 by 260 set below must not reach the page.
                s.orig_width = 640;
                s.orig_height = 480;
                s.width = 400;
                s.height = 260;
            },
            {{"WIDTH=\"300\" HEIGHT=\"200\"", "WIDTH=\"640\" HEIGHT=\"480\""}}},
        {"pixels take no sign",
            [](html_swf& s) {
                // In pixels the stored numbers are written as they are, without a range check: a
                // height of -1 appears as -1.
                s.dimension_type = kHtmlPixels;
                s.width = 640;
                s.height = -1;
            },
            {{"WIDTH=\"300\" HEIGHT=\"200\"", "WIDTH=\"640\" HEIGHT=\"-1\""}}},
        {"play, loop and menu off", [](html_swf& s) { s.auto_play = s.loop = s.display_menu = false; },
            {{kParams,
                 "<PARAM NAME=play VALUE=false>\n<PARAM NAME=loop VALUE=false>\n<PARAM NAME=menu VALUE=false>\n"
                     + kParams},
                {kEmbedQuality, " play=false loop=false menu=false" + kEmbedQuality}}},
        {"loop alone", [](html_swf& s) { s.loop = false; },
            {{kParams, "<PARAM NAME=loop VALUE=false>\n" + kParams}, {kEmbedQuality, " loop=false" + kEmbedQuality}}},
        {"device font", [](html_swf& s) { s.device_font = true; },
            {{kParams, kParams + "<PARAM NAME=devicefont VALUE=true>\n"},
                {kEmbedQuality, kEmbedQuality + " devicefont=true"}}},
        {"salign br", [](html_swf& s) { s.flash_align = kHtmlAlignBottomRight; },
            {{kParams, kParams + "<PARAM NAME=salign VALUE=br>\n"}, {kEmbedQuality, kEmbedQuality + " salign=br"}}},
        {"salign tl", [](html_swf& s) { s.flash_align = kHtmlAlignTopLeft; },
            {{kParams, kParams + "<PARAM NAME=salign VALUE=tl>\n"}, {kEmbedQuality, kEmbedQuality + " salign=tl"}}},
        {"align t", [](html_swf& s) { s.html_align = kHtmlAlignTop; },
            {{kParams, kParams + "<PARAM NAME=align VALUE=t>\n"}, {kEmbedQuality, kEmbedQuality + " align=t"}}},
        {"wmode", [](html_swf& s) { s.window_mode = kHtmlTransparent; },
            {{kParams, kParams + "<PARAM NAME=wmode VALUE=transparent>\n"},
                {kEmbedQuality, kEmbedQuality + " wmode=transparent"}}},
        {"scale", [](html_swf& s) { s.scale = kHtmlNoBorder; },
            {{kParams, kParams + "<PARAM NAME=scale VALUE=noborder>\n"},
                {kEmbedQuality, kEmbedQuality + " scale=noborder"}}},
        {"quality", [](html_swf& s) { s.quality = kHtmlQualityAutoLow; },
            {{"VALUE=\"high\"", "VALUE=\"autolow\""}, {"quality=\"high\"", "quality=\"autolow\""}}},
        {"all of them, in their order",
            [](html_swf& s) {
                // The fields are set in another order than the page writes them, and the expected
                // text shows that the order is fixed by the writer: menu, quality, scale, align,
                // salign, wmode, devicefont, in the PARAM lines and in the EMBED attributes alike.
                s.scale = kHtmlExactFit;
                s.html_align = kHtmlAlignLeft;
                s.flash_align = kHtmlAlignBottom;
                s.window_mode = kHtmlOpaque;
                s.device_font = true;
                s.display_menu = false;
            },
            {{kParams,
                 "<PARAM NAME=menu VALUE=false>\n" + kParams
                     + "<PARAM NAME=scale VALUE=exactfit>\n<PARAM NAME=align VALUE=l>\n"
                       "<PARAM NAME=salign VALUE=b>\n<PARAM NAME=wmode VALUE=opaque>\n"
                       "<PARAM NAME=devicefont VALUE=true>\n"},
                {kEmbedQuality,
                    " menu=false" + kEmbedQuality + " scale=exactfit align=l salign=b wmode=opaque devicefont=true"}}},
        {"pure red", [](html_swf& s) { s.bgcolor = 0x0000FF; }, {{"#ffffff", "#ff0000"}}},
        {"blue and green bytes", [](html_swf& s) { s.bgcolor = 0x00A0B0C; }, {{"#ffffff", "#0c0b0a"}}},
    };
    for (const Case& c : cases) {
        // Every case starts from fresh settings, so no case sees what an earlier one changed.
        html_swf s;
        s.swf = L"movie.swf";
        c.set(s);
        EXPECT_EQ(Page(s), Replaced(kDefaultPage, c.edits)) << c.what;
    }
}

// The page names its movie by an address every browser reads alike: the
// name's UTF-8 bytes, percent-encoded but for the unreserved characters.
TEST_F(HtmlPageTest, TheMovieNameIsEscapedForAUrlInAnAttribute)
{
    // Pairs a movie name with its expected spelling in the page. A character beyond ASCII gives
    // one escape for each UTF-8 byte: the letter U+00FC is the bytes C3 BC and becomes %C3%BC. The
    // percent sign is itself escaped, so a name that already looks escaped, a%20b.swf, becomes
    // a%2520b.swf and still leads to the file of that very name.
    struct Case {
        const wchar_t* name;
        const char* written;
    } cases[] = {
        {L"movie.swf", "movie.swf"},
        {L"AZaz09-._~.swf", "AZaz09-._~.swf"},
        {L"my movie.swf", "my%20movie.swf"},
        {L"a&b.swf", "a%26b.swf"},
        {L"\"q\" <x>.swf", "%22q%22%20%3Cx%3E.swf"},
        {L"100%#1?.swf", "100%25%231%3F.swf"},
        {L"line\nfeed\x7f.swf", "line%0Afeed%7F.swf"},
        {L"!$'()*+,;=@[]\\.swf", "%21%24%27%28%29%2A%2B%2C%3B%3D%40%5B%5D%5C.swf"},
        {L"\u00e9t\u00e9.swf", "%C3%A9t%C3%A9.swf"},
        {L"Titelkarte \u00fc.swf", "Titelkarte%20%C3%BC.swf"},
        {L"Gr\u00fc\u00dfe \U0001F600.swf", "Gr%C3%BC%C3%9Fe%20%F0%9F%98%80.swf"},
        // A colon would make the name a scheme; the movie lies beside the page.
        {L"Part:1.swf", "Part%3A1.swf"},
        {L"javascript:x", "javascript%3Ax"},
        {L"a%20b.swf", "a%2520b.swf"},
        {L"a:b:c.swf", "a%3Ab%3Ac.swf"},
    };
    for (const Case& c : cases) {
        html_swf s;
        s.swf = c.name;
        const std::string page = Page(s);
        const std::string written = c.written;
        // The name stands in two places, and both must carry the same spelling. The closing quote
        // and what follows it are part of each search, so a name written only in part or with
        // something added does not match.
        EXPECT_NE(page.find("<PARAM NAME=movie VALUE=\"" + written + "\">\n"), std::string::npos) << page;
        EXPECT_NE(page.find("<EMBED src=\"" + written + "\" quality"), std::string::npos) << page;
        // Nothing beyond ASCII is left: the page reads the same in any
        // character set, so it keeps the bytes of a page that declares none.
        EXPECT_TRUE(std::all_of(page.begin(), page.end(), [](char b) { return static_cast<unsigned char>(b) < 0x80; }))
            << page;
    }
}

// The last argument decides whether an existing file may be replaced. Each refusal here is
// followed by a look at the disk where something could have been lost.
TEST_F(HtmlPageTest, SavedLikeEveryUserFile)
{
    html_swf s;
    s.swf = L"movie.swf";
    std::ofstream(dir_ / "page.html") << "old page";
    EXPECT_FALSE(WriteHtmlPage(At("page.html"), s, false));
    EXPECT_EQ(Slurp(dir_ / "page.html"), "old page");
    EXPECT_TRUE(WriteHtmlPage(At("page.html"), s, true));
    EXPECT_EQ(Slurp(dir_ / "page.html"), kDefaultPage);

    // A missing parent folder makes the write fail even when replacing is allowed.
    EXPECT_FALSE(WriteHtmlPage(At("missing/page.html"), s, true));
    // Replacing is meant for files: a folder that has the page's name makes the write fail and
    // stays a folder.
    fs::create_directory(dir_ / "folder.html");
    EXPECT_FALSE(WriteHtmlPage(At("folder.html"), s, true));
    EXPECT_TRUE(fs::is_directory(dir_ / "folder.html"));

    // A write that fails part way (the file size limit stands in for a full
    // disk) leaves the old page as it was and nothing beside it.
    std::ofstream(dir_ / "page.html") << "old page";
    // Exceeding the file size limit raises this signal, whose default action ends the process.
    // Ignored, it lets the write return an error instead, so it has to be set before the limit is
    // lowered.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // At 64 bytes the limit lies well below the size of the page, so the write stops part way.
    // Only the soft limit is lowered; the hard one stays, which is what allows the process to
    // raise it again afterwards.
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is only stored here and checked after the limit is restored, so that the test's
    // own output cannot run into the limit.
    const bool written = WriteHtmlPage(At("page.html"), s, true);
    // The limit goes back before the signal handling does: in the other order a write in between
    // could end the process.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_EQ(Slurp(dir_ / "page.html"), "old page");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir_))
        left.push_back(entry.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared.
    std::sort(left.begin(), left.end());
    // The folder comes from the step above; a half-written file of any name would show up as a
    // third entry.
    EXPECT_EQ(left, (std::vector<std::string>{"folder.html", "page.html"}));
}

// Writes the settings as one XML element and reads that element into a second object, to show what
// survives the round trip and what an unusable value does.
TEST_F(HtmlPageTest, SettingsElement)
{
    html_swf s;
    s.swf = L"a \"b\".swf";
    // The field is written as a word, and 7 has none, so the attribute appears with an empty value
    // instead of a number.
    s.dimension_type = 7; // outside its words
    const std::string body = WriteBody("s.xml", [&](XmlWriter& w) { s.WriteXml(w); });
    // The quotes in the movie name become entities, and the colour is a decimal number: 16777215
    // is 0xFFFFFF, the white of the default page.
    EXPECT_EQ(body,
        "<html_swf swf=\"a &quot;b&quot;.swf\" orig_width=\"300\" orig_height=\"200\" width=\"300\" height=\"200\" "
        "bgcolor=\"16777215\" auto_play=\"true\" loop=\"true\" display_menu=\"true\" device_font=\"false\" "
        "popup_function=\"false\" dimension_type=\"\" quality=\"high\" window_mode=\"window\" "
        "html_align=\"default\" scale=\"showall\" flash_align=\"default\" />\n");

    // The target starts with values that differ from the written ones, so a field that was read
    // can be told from one that was left alone.
    html_swf back;
    back.swf = L"kept.swf";
    back.dimension_type = kHtmlPixels;
    ASSERT_TRUE(ReadBody("s.xml", body, [&](const XmlElement& e) { return back.ReadXml(e); }));
    EXPECT_EQ(back.swf, L"a \"b\".swf") << "the movie name is read back as written";
    EXPECT_EQ(back.dimension_type, kHtmlPixels) << "an empty word keeps the field";
}

} // namespace
