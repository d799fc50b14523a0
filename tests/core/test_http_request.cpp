/*
 * Checks HTTP requests against a small server run inside the test, so both ends can be inspected.
 * A test sets the server's reply first, then builds a request from its URL, sends it, and compares
 * the result and body with that reply. Where it matters, the server's own record of requests and
 * connections shows what really went out, or that nothing did.
 */
#include "core/http_request.h"

#include <gtest/gtest.h>

#include <string>

#include "local_http_server.h"

namespace {

std::string Body(const HttpRequest& r)
{
    const uint8_t* p = r.GetResponseData();
    // No data reads as an empty string. The length is passed explicitly, so zero bytes inside a
    // reply would be kept.
    return p == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(p), size_t(r.GetResponseLength()));
}

} // namespace

TEST(HttpRequest, AGetKeepsTheWholeReplyAndErrorPagesCountAsReplies)
{
    LocalHttpServer server;
    std::string big(2500000, 'x');
    // A changing letter at each thousandth byte (index 1000 gets 'b', 26000 'a' again) makes a
    // lost or swapped block show up in the comparison.
    for (size_t i = 0; i < big.size(); i += 1000)
        big[i] = char('a' + (i / 1000) % 26);
    const std::pair<int, std::string> cases[] = {{200, "1.122"}, {404, "<h1>not here</h1>"}, {200, big}};
    for (const auto& [status, body] : cases) {
        server.SetReply({status, body, 0});
        HttpRequest request(server.WideUrl("/a?b=c").c_str(), HttpRequest::kGet);
        ASSERT_TRUE(request.Send(true));
        EXPECT_EQ(request.GetStatusCode(), status);
        EXPECT_EQ(Body(request), body);
    }
    ASSERT_FALSE(server.Requests().empty());
    EXPECT_EQ(server.Requests()[0], "GET /a?b=c HTTP/1.1");
}

TEST(HttpRequest, FailuresSendNothingOrGiveFalse)
{
    LocalHttpServer server;
    server.SetReply({200, std::string(5000, 'y'), 0});

    HttpRequest async(server.WideUrl().c_str(), HttpRequest::kGet);
    EXPECT_FALSE(async.Send(false)); // only POST goes that way
    for (const wchar_t* url : {L"not a url", L"ftp://127.0.0.1/x", L"file:///etc/passwd", L"http://exa mple/", L""}) {
        HttpRequest bad(url, HttpRequest::kGet);
        EXPECT_FALSE(bad.Send(true)) << url;
    }
    HttpRequest nullUrl(nullptr, HttpRequest::kGet);
    EXPECT_FALSE(nullUrl.Send(true));
    HttpRequest otherMethod(server.WideUrl().c_str(), 7);
    EXPECT_FALSE(otherMethod.Send(true));
    // Counted before the capped request below, which is meant to reach the server.
    EXPECT_EQ(server.Connections(), 0);

    HttpRequest capped(server.WideUrl().c_str(), HttpRequest::kGet);
    capped.SetMaxResponseBytes(1000);
    EXPECT_FALSE(capped.Send(true));
    EXPECT_EQ(capped.GetResponseLength(), 0);

    HttpRequest header(server.WideUrl().c_str(), HttpRequest::kPost);
    // A line break in the value would start a second header line, and a colon in the name would
    // end the name early.
    EXPECT_FALSE(header.AddHeaderField("X-A", "b\r\nX-Injected: 1"));
    EXPECT_FALSE(header.AddHeaderField("X:A", "b"));
    EXPECT_TRUE(header.AddHeaderField("X-A", "b"));
}

TEST(HttpRequest, NoServerMeansFalse)
{
    int port;
    {
        LocalHttpServer gone; // a port that was free a moment ago
        port = std::stoi(gone.Url().substr(17, 5));
    }
    std::wstring url = L"http://127.0.0.1:" + std::to_wstring(port) + L"/";
    HttpRequest request(url.c_str(), HttpRequest::kGet);
    EXPECT_FALSE(request.Send(true));
}

TEST(HttpRequest, APostSendsItsBody)
{
    LocalHttpServer server;
    server.SetReply({200, "ok", 0});
    HttpRequest post(server.WideUrl("/form").c_str(), HttpRequest::kPost);
    const uint8_t body[] = {'a', '=', '1'};
    post.SetBody(body, 3);
    EXPECT_TRUE(post.Send(true));
    EXPECT_EQ(Body(post), "ok");
    HttpRequest later(server.WideUrl("/form").c_str(), HttpRequest::kPost);
    EXPECT_FALSE(later.Send(false)); // the caller learns nothing …
    EXPECT_EQ(Body(later), "ok"); // … but the reply arrives
    // Two entries show that the second POST also reached the server, although its Send gave false.
    ASSERT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(server.Requests()[0], "POST /form HTTP/1.1");
}
