// Ruffle in the web view, offscreen: hand-made movies show their colour at
// their size, a second movie replaces the first on the page already started
// with nothing of the first left, a refused movie says why there too, a
// movie's URLs reach only the host, nothing reaches the network, and a
// missing player says why.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QWebEngineView>

#include <arpa/inet.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "platform/player/url_policy.h"
#include "platform/web_player/web_player_host.h"
#include "web_player_test_support.h"

namespace {

namespace fs = std::filesystem;
using webplayertest::kSlowMachineLoadMs;
using webplayertest::StagedRuffle;

// ---- hand-made movies

class Bits {
public:
    void Put(std::uint32_t value, int count)
    {
        for (int i = count - 1; i >= 0; --i) {
            if (used_ == 0)
                bytes.push_back(0);
            if ((value >> i) & 1)
                bytes.back() |= std::uint8_t(0x80 >> used_);
            used_ = (used_ + 1) % 8;
        }
    }
    std::vector<std::uint8_t> bytes;

private:
    int used_ = 0;
};

void PutU16(std::vector<std::uint8_t>& out, unsigned v)
{
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

void PutTag(std::vector<std::uint8_t>& out, unsigned code, const std::vector<std::uint8_t>& body)
{
    // The long form always: a header the player must read either way.
    PutU16(out, (code << 6) | 0x3f);
    const auto n = std::uint32_t(body.size());
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(n >> (8 * i)));
    out.insert(out.end(), body.begin(), body.end());
}

// An action that asks for a URL: GetURL (0x83) with the URL and a target.
std::vector<std::uint8_t> GetUrlAction(const std::string& url, const std::string& target)
{
    std::vector<std::uint8_t> a{0x83};
    PutU16(a, unsigned(url.size() + target.size() + 2));
    a.insert(a.end(), url.begin(), url.end());
    a.push_back(0);
    a.insert(a.end(), target.begin(), target.end());
    a.push_back(0);
    return a;
}

// A movie of one frame: the stage in twips filled with one colour, and the
// frame's actions, if any.
std::vector<std::uint8_t> Movie(
    int width_twips, int height_twips, std::uint32_t rgb, const std::vector<std::vector<std::uint8_t>>& actions = {})
{
    Bits rect;
    rect.Put(15, 5);
    for (int v : {0, width_twips, 0, height_twips})
        rect.Put(std::uint32_t(v), 15);
    std::vector<std::uint8_t> body = rect.bytes;
    PutU16(body, 24 << 8); // 24 frames a second
    PutU16(body, 1);
    PutTag(body, 9, {std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb)});
    if (!actions.empty()) {
        std::vector<std::uint8_t> code;
        for (const auto& a : actions)
            code.insert(code.end(), a.begin(), a.end());
        code.push_back(0);
        PutTag(body, 12, code);
    }
    PutTag(body, 1, {});
    PutTag(body, 0, {});
    std::vector<std::uint8_t> movie{'F', 'W', 'S', 6};
    const auto length = std::uint32_t(body.size() + 8);
    for (int i = 0; i < 4; ++i)
        movie.push_back(std::uint8_t(length >> (8 * i)));
    movie.insert(movie.end(), body.begin(), body.end());
    return movie;
}

// ---- the web view

// Runs the event loop until the condition holds, within the page's load
// limit; the picture arrives some frames after the movie has loaded.
template <typename Condition> bool WaitFor(Condition done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > kSlowMachineLoadMs)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

// The number of animation frames the page has drawn since it was first
// asked, or -1 until it answers. One question at a time; the answer is
// shared with the page, which may still give one after the test has moved
// on.
class PageFrames {
public:
    explicit PageFrames(QWebEnginePage* page)
        : page_(page)
    {
    }
    int Count()
    {
        if (!answer_->pending) {
            answer_->pending = true;
            page_->runJavaScript(QStringLiteral("(function () {"
                                                "  if (!window.testFrames) {"
                                                "    window.testFrames = { n: 0 };"
                                                "    const f = function () { window.testFrames.n++; "
                                                "requestAnimationFrame(f); };"
                                                "    requestAnimationFrame(f);"
                                                "  }"
                                                "  return window.testFrames.n;"
                                                "})()"),
                [answer = answer_](const QVariant& value) {
                    answer->count = value.toInt();
                    answer->pending = false;
                });
        }
        return answer_->count;
    }

private:
    struct Answer {
        int count = -1;
        bool pending = false;
    };
    QWebEnginePage* page_;
    std::shared_ptr<Answer> answer_ = std::make_shared<Answer>();
};

// Runs the event loop until the page has drawn `frames` more animation
// frames: "a few frames later" on the page's own time, whatever the
// machine's load.
bool WaitFrames(QWebEnginePage* page, int frames)
{
    PageFrames counter(page);
    int from = -1;
    return WaitFor([&] {
        const int now = counter.Count();
        if (now < 0)
            return false;
        if (from < 0)
            from = now;
        return now >= from + frames;
    });
}

bool Near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) < 16 && std::abs(qGreen(a) - qGreen(b)) < 16
        && std::abs(qBlue(a) - qBlue(b)) < 16;
}

// True when the view's picture is this colour all over, at points spread
// across it.
bool ShowsAllOver(QWebEngineView* view, QRgb colour)
{
    const QImage image = view->grab().toImage();
    if (image.isNull())
        return false;
    for (int y = 1; y < 4; ++y)
        for (int x = 1; x < 4; ++x)
            if (!Near(image.pixel(image.width() * x / 4, image.height() * y / 4), colour))
                return false;
    return true;
}

class WebPlayerHostTest : public webplayertest::WebPlayerTest { };

TEST_F(WebPlayerHostTest, AMovieShowsItsColourAtItsSizeAndTheNextReplacesIt)
{
    WebPlayerHost host(StagedRuffle());
    host.View()->show();
    std::string reason;
    ASSERT_TRUE(host.Load(Movie(4000, 2000, 0xff0000), "preview.swf", 200, 100, reason)) << reason;
    EXPECT_EQ(host.View()->size(), QSize(200, 100));
    EXPECT_TRUE(WaitFor([&] { return ShowsAllOver(host.View(), qRgb(255, 0, 0)); }));

    ASSERT_TRUE(host.Load(Movie(3000, 3000, 0x0000ff), "preview.swf", 150, 150, reason)) << reason;
    EXPECT_EQ(host.View()->size(), QSize(150, 150));
    EXPECT_TRUE(WaitFor([&] { return ShowsAllOver(host.View(), qRgb(0, 0, 255)); }));
}

// True when no point of the view's picture is this colour: once a movie
// handed over shows, nothing of the one before it does.
bool ShowsNowhere(QWebEngineView* view, QRgb colour)
{
    const QImage image = view->grab().toImage();
    for (int y = 1; y < 4; ++y)
        for (int x = 1; x < 4; ++x)
            if (!image.isNull() && Near(image.pixel(image.width() * x / 4, image.height() * y / 4), colour))
                return false;
    return true;
}

TEST_F(WebPlayerHostTest, LaterMoviesGoToThePageAlreadyStartedAndTheOldOneNeverComesBack)
{
    WebPlayerHost host(StagedRuffle());
    host.View()->show();
    std::string reason;
    ASSERT_TRUE(host.Load(Movie(2000, 2000, 0xff0000), "first.swf", 100, 100, reason)) << reason;
    EXPECT_EQ(host.PageStarts(), 1);
    ASSERT_TRUE(WaitFor([&] { return ShowsAllOver(host.View(), qRgb(255, 0, 0)); }));
    const QWebEnginePage* page = host.View()->page();

    // Each movie has one frame, its frame 0, in its own colour; the one
    // before it must not show again once the next is loaded.
    struct Next {
        std::uint32_t rgb;
        QRgb colour, before;
    };
    const Next movies[] = {
        {0x0000ff, qRgb(0, 0, 255), qRgb(255, 0, 0)},
        {0x00ff00, qRgb(0, 255, 0), qRgb(0, 0, 255)},
    };
    for (const Next& next : movies) {
        host.Pause();
        host.Unload();
        ASSERT_TRUE(host.Load(Movie(2000, 2000, next.rgb), "preview.swf", 100, 100, reason)) << reason;
        // Until the new movie's first picture the view may still hold the
        // last one drawn; from then on nothing of the old movie comes back.
        EXPECT_TRUE(WaitFor([&] { return ShowsAllOver(host.View(), next.colour); })) << std::hex << next.rgb;
        bool old_seen = false;
        for (int round = 0; round < 10; ++round) {
            ASSERT_TRUE(WaitFrames(host.View()->page(), 1)) << "round " << round;
            old_seen = old_seen || !ShowsNowhere(host.View(), next.before);
        }
        EXPECT_FALSE(old_seen) << std::hex << next.rgb;
        EXPECT_EQ(host.PageStarts(), 1) << "the page was started again";
        EXPECT_EQ(host.View()->page(), page);
    }
}

TEST_F(WebPlayerHostTest, AMovieRefusedOnTheStartedPageSaysWhyAndTheNextStillShows)
{
    WebPlayerHost host(StagedRuffle());
    host.View()->show();
    std::string reason;
    ASSERT_TRUE(host.Load(Movie(2000, 2000, 0xff0000), "first.swf", 100, 100, reason)) << reason;
    ASSERT_TRUE(WaitFor([&] { return ShowsAllOver(host.View(), qRgb(255, 0, 0)); }));

    reason.clear();
    const std::vector<std::uint8_t> broken{'F', 'W', 'S', 6, 0, 0};
    EXPECT_FALSE(host.Load(broken, "broken.swf", 100, 100, reason));
    EXPECT_FALSE(reason.empty());

    ASSERT_TRUE(host.Load(Movie(2000, 2000, 0x0000ff), "preview.swf", 100, 100, reason)) << reason;
    EXPECT_TRUE(WaitFor([&] { return ShowsAllOver(host.View(), qRgb(0, 0, 255)); }));
}

// The user asked for the preview: its sound is not held back until a click
// into the view. (Held back, it would also cost every movie handed over a
// moment with the player hidden, waiting for sound.)
TEST_F(WebPlayerHostTest, ThePreviewsSoundStartsWithoutAClick)
{
    WebPlayerHost host(StagedRuffle());
    host.View()->show();
    std::string reason;
    ASSERT_TRUE(host.Load(Movie(2000, 2000, 0xff0000), "preview.swf", 100, 100, reason)) << reason;
    QWebEnginePage* page = host.View()->page();
    page->runJavaScript(QStringLiteral("window.soundCheck = new AudioContext(); 0"));
    // A context that may sound runs soon after it is made; one held back
    // for a click stays suspended. One question at a time; the answer is
    // shared with the page, which may still give one as it goes.
    struct Answer {
        QString state;
        bool pending = false;
    };
    auto answer = std::make_shared<Answer>();
    const bool running = WaitFor([&] {
        if (!answer->pending) {
            answer->pending = true;
            page->runJavaScript(
                QStringLiteral("window.soundCheck ? window.soundCheck.state : ''"), [answer](const QVariant& value) {
                    answer->state = value.toString();
                    answer->pending = false;
                });
        }
        return answer->state == QLatin1String("running") || answer->state == QLatin1String("closed");
    });
    EXPECT_TRUE(running) << answer->state.toStdString();
    EXPECT_EQ(answer->state, QStringLiteral("running"));
}

TEST_F(WebPlayerHostTest, UrlsTheMovieAsksForReachOnlyTheHostAndNothingTheNetwork)
{
    // A server on this machine that the movie tries to load a movie from.
    const int server = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    ASSERT_GE(server, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(server, 4), 0);
    socklen_t length = sizeof address;
    getsockname(server, reinterpret_cast<sockaddr*>(&address), &length);
    const std::string local = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/other.swf";

    WebPlayerHost host(StagedRuffle());
    // The policy between the movie and a launcher that writes down what it
    // was handed.
    std::vector<std::string> launched;
    host.SetUrlHandler([&](const std::string& url) {
        url_policy::Open(url, [&](const std::string& u) {
            launched.push_back(u);
            return true;
        });
    });
    host.View()->show();
    std::string reason;
    ASSERT_TRUE(host.Load(Movie(2000, 2000, 0x00ff00,
                              {GetUrlAction(local, "_level1"), GetUrlAction("http://example.invalid/x", "_blank"),
                                  GetUrlAction("javascript:alert(1)", "_blank")}),
        "preview.swf", 100, 100, reason))
        << reason;
    EXPECT_TRUE(WaitFor([&] { return !launched.empty() && ShowsAllOver(host.View(), qRgb(0, 255, 0)); }));
    // A few more of the page's frames for anything late.
    EXPECT_TRUE(WaitFrames(host.View()->page(), 12));

    EXPECT_EQ(launched, std::vector<std::string>{"http://example.invalid/x"});
    EXPECT_LT(accept(server, nullptr, nullptr), 0) << "the movie reached the network";
    close(server);
}

TEST_F(WebPlayerHostTest, WithoutThePlayersFilesTheLoadSaysWhy)
{
    const fs::path empty = fs::temp_directory_path() / "quillet-no-ruffle";
    fs::create_directories(empty);
    WebPlayerHost host(empty);
    std::string reason;
    EXPECT_FALSE(host.Load(Movie(2000, 2000, 0), "preview.swf", 100, 100, reason));
    EXPECT_NE(reason.find("missing"), std::string::npos) << reason;
    fs::remove_all(empty);
    // The process may end right after this test, and a web engine torn down
    // while its GPU thread is still starting can crash in the GL driver: let
    // the view show a page first, as the other tests here do.
    bool shown = false;
    QObject::connect(host.View(), &QWebEngineView::loadFinished, [&](bool) { shown = true; });
    host.View()->show();
    host.View()->setHtml(QStringLiteral("<p>"));
    EXPECT_TRUE(WaitFor([&] { return shown; }));
}

} // namespace
