// Published pages opened in headless Chromium as a browser opens them, with
// Ruffle's polyfill in place of the plug-in: the movie's box on the page,
// and a popup link of the movie reaching the page's QL_Popup.
#include <algorithm>
#include <functional>
#include <sstream>

#include "animation/movie_builder.h"
#include "animation/swf_data.h"
#include "animation/text_data.h"
#include "core/text_encoding.h"
#include "player_support.h"
#include "publish/html_page.h"
#include "publish/html_swf.h"

using namespace playertest;

namespace {

constexpr int kViewWidth = 600, kViewHeight = 400;
const Rgb kRed{255, 0, 0};
const Rgb kWhite{255, 255, 255};

class PublishedPage : public PlayerFixture {
protected:
    void WritePage(const html_swf& settings) { ASSERT_TRUE(WriteHtmlPage(At("page.html"), settings, false)); }

    // Opens the page; returns the console and fills the screenshot.
    std::string Open(Picture& pic, const std::vector<std::string>& extra = {})
    {
        PlayRequest r;
        r.folder = dir_;
        r.page = "page.html";
        r.width = kViewWidth;
        r.height = kViewHeight;
        r.shots = {{500, dir_ / "page.png"}};
        EXPECT_TRUE(ApplyOptions(r, 500, extra));
        int status = 0;
        const std::string log = PlayMovie(r, status);
        EXPECT_EQ(status, 0) << log;
        EXPECT_FALSE(HasErrors(log)) << log;
        if (status == 0) {
            EXPECT_TRUE(pic.Load(dir_ / "page.png"));
        }
        return log;
    }
};

TEST_F(PublishedPage, TheDefaultPageShowsTheMovieInItsBox)
{
    ASSERT_NO_FATAL_FAILURE(BuildMovie());
    html_swf settings;
    settings.swf = L"movie.swf";
    WritePage(settings);
    Picture pic;
    Open(pic);
    ASSERT_EQ(pic.width, kViewWidth);
    // The box sits at the body's margin; inside it the stage, around it the
    // page's white.
    struct Point {
        int x, y;
        Rgb color;
    } points[] = {
        {20, 20, kRed}, {150, 100, kRed}, {290, 190, kRed}, {330, 100, kWhite}, {150, 240, kWhite}, {580, 380, kWhite}};
    for (const Point& p : points)
        EXPECT_TRUE(Near(pic.At(p.x, p.y), p.color)) << p.x << "," << p.y << ": " << Show(pic.At(p.x, p.y));
}

TEST_F(PublishedPage, AMovieNameWithAColonIsLoadedFromBesideThePage)
{
    // Unescaped, the browser would take "Part" for a URL scheme.
    ASSERT_NO_FATAL_FAILURE(BuildMovie(nullptr, "Part:1.swf"));
    html_swf settings;
    settings.swf = L"Part:1.swf";
    WritePage(settings);
    Picture pic;
    Open(pic);
    for (auto [x, y] : {std::pair{20, 20}, {150, 100}, {290, 190}})
        EXPECT_TRUE(Near(pic.At(x, y), kRed)) << x << "," << y << ": " << Show(pic.At(x, y));
    EXPECT_TRUE(Near(pic.At(330, 100), kWhite)) << Show(pic.At(330, 100));
}

// A movie named beyond ASCII, and with a blank, is found by the browser: the
// page asks its folder for exactly the published files and nothing else,
// and the movie shows.
TEST_F(PublishedPage, AMovieNamedBeyondAsciiIsTheFileThePageAsksFor)
{
    ASSERT_NO_FATAL_FAILURE(BuildMovie());
    fs::rename(dir_ / "movie.swf", dir_ / "Titelkarte \u00fc.swf");
    html_swf settings;
    settings.swf = L"Titelkarte \u00fc.swf";
    ASSERT_TRUE(WriteHtmlPage(Path(Utf8ToWide((dir_ / "Titelkarte \u00fc.html").string())), settings, false));
    PlayRequest r;
    r.folder = dir_;
    r.page = "Titelkarte \u00fc.html";
    r.width = kViewWidth;
    r.height = kViewHeight;
    r.shots = {{500, dir_ / "page.png"}};
    ASSERT_TRUE(ApplyOptions(r, 500, {}));
    int status = 0;
    const std::string log = PlayMovie(r, status);
    EXPECT_EQ(status, 0) << log;
    std::vector<std::string> asked;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("[site] "))
            asked.push_back(line.substr(7));
    std::sort(asked.begin(), asked.end());
    asked.erase(std::unique(asked.begin(), asked.end()), asked.end());
    EXPECT_EQ(asked, (std::vector<std::string>{"/Titelkarte \u00fc.html 200", "/Titelkarte \u00fc.swf 200"})) << log;
    Picture pic;
    if (status == 0) {
        ASSERT_TRUE(pic.Load(dir_ / "page.png"));
        EXPECT_TRUE(Near(pic.At(150, 100), kRed)) << Show(pic.At(150, 100));
    }
}

TEST_F(PublishedPage, APercentPageFillsTheWindow)
{
    ASSERT_NO_FATAL_FAILURE(BuildMovie());
    html_swf settings;
    settings.swf = L"movie.swf";
    settings.dimension_type = kHtmlPercent;
    settings.width = settings.height = 100;
    WritePage(settings);
    Picture pic;
    Open(pic);
    for (auto [x, y] : {std::pair{20, 20}, {300, 200}, {580, 200}, {300, 380}, {580, 380}})
        EXPECT_TRUE(Near(pic.At(x, y), kRed)) << x << "," << y << ": " << Show(pic.At(x, y));
}

TEST_F(PublishedPage, APopupLinkCallsTheFunctionOfThePage)
{
    ASSERT_NO_FATAL_FAILURE(BuildMovie([](text_data& doc) {
        doc.swf_data.SetMouseClickAction(kUrlActionGetUrl);
        doc.swf_data.SetMouseClickTargetType(kTargetPopup);
        doc.swf_data.SetMouseClickUrl(L"a%20b'c");
    }));
    html_swf settings;
    settings.swf = L"movie.swf";
    WritePage(settings);
    Picture pic;
    const std::string log = Open(pic, {"--stub-open", "--allow-script-access", "--click", "150,100"});
    EXPECT_NE(log.find("[click] 150,100"), std::string::npos) << log;
    const std::string expected = "[window.open] [\"a%20b'c\",\"thewin\",\"width=100,height=100,left=0,top=0,"
                                 "toolbar=no,scrollbars=no,resizable=no,directory=no,status=no,location=no,"
                                 "menubar=no\"]";
    EXPECT_NE(log.find(expected), std::string::npos) << log;
    EXPECT_EQ(log.find("[window.open]"), log.rfind("[window.open]")) << "one call\n" << log;
}

} // namespace
