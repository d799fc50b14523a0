#pragma once
// One HTTP/1.1 exchange whose whole reply body is kept in memory. Used for
// one exchange: construct with the URL and method, Send, read the response.
#include <cstdint>
#include <string>
#include <vector>

struct HttpHeaderField {
    std::string name;
    std::string value;
};

class HttpRequest {
public:
    static constexpr int32_t kGet = 0;
    static constexpr int32_t kPost = 1;

    HttpRequest(const wchar_t* url, int32_t method);
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // Null empties the URL. Only printable ASCII makes a usable URL.
    void SetUrl(const wchar_t* url);
    const std::string& GetUrl() const { return url_; }

    // A field with CR, LF, NUL or a colon in its name is refused.
    bool AddHeaderField(const std::string& name, const std::string& value);
    void SetBody(const uint8_t* bytes, uint32_t length);

    // Timeouts and the cap on the reply body (defaults: 10 s to connect, 30 s
    // in all, 16 MiB).
    void SetTimeouts(long connectMs, long totalMs);
    void SetMaxResponseBytes(size_t bytes);

    bool Send(bool synchronous);
    // GET or POST; true when the server replied, whatever its status (an error
    // page is a reply); false for a bad URL, no connection, a timeout or a body
    // over the cap.
    bool SendSync();
    // The exchange runs at once, but the caller learns nothing from the
    // result, which is always false; the response is filled all the same. Only
    // POST is sent this way.
    bool SendAsync();

    const uint8_t* GetResponseData() const { return response_.empty() ? nullptr : response_.data(); }
    int32_t GetResponseLength() const { return int32_t(response_.size()); }
    // The status code of the last reply, 0 when there was none.
    long GetStatusCode() const { return status_; }

private:
    bool Perform(const char* method);

    std::string url_;
    std::vector<uint8_t> response_;
    std::vector<uint8_t> body_;
    int32_t method_ = kGet;
    std::vector<HttpHeaderField> headers_;
    long connectTimeoutMs_ = 10000;
    long totalTimeoutMs_ = 30000;
    size_t maxResponseBytes_ = 16u * 1024 * 1024;
    long status_ = 0;
};
