#include "core/http_request.h"

#include "platform/net/http_transport.h"

HttpRequest::HttpRequest(const wchar_t* url, int32_t method)
    : method_(method)
{
    SetUrl(url);
}

HttpRequest::~HttpRequest() = default;

void HttpRequest::SetUrl(const wchar_t* url)
{
    url_.clear();
    if (url == nullptr)
        return;
    for (const wchar_t* p = url; *p != 0; ++p) {
        // A URL is ASCII; anything else cannot be one, and the empty text that
        // results makes the request fail.
        if (*p < 0x21 || *p > 0x7E) {
            url_.clear();
            return;
        }
        url_.push_back(char(*p));
    }
}

bool HttpRequest::AddHeaderField(const std::string& name, const std::string& value)
{
    if (name.empty() || name.find_first_of(std::string(":\r\n\0", 4)) != std::string::npos
        || value.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
        return false;
    headers_.push_back({name, value});
    return true;
}

void HttpRequest::SetBody(const uint8_t* bytes, uint32_t length)
{
    if (bytes == nullptr)
        length = 0;
    body_.assign(bytes, bytes + length);
}

void HttpRequest::SetTimeouts(long connectMs, long totalMs)
{
    connectTimeoutMs_ = connectMs;
    totalTimeoutMs_ = totalMs;
}

void HttpRequest::SetMaxResponseBytes(size_t bytes) { maxResponseBytes_ = bytes; }

bool HttpRequest::Send(bool synchronous) { return synchronous ? SendSync() : SendAsync(); }

bool HttpRequest::SendSync()
{
    if (method_ == kGet)
        return Perform("GET");
    if (method_ == kPost)
        return Perform("POST");
    return false;
}

bool HttpRequest::SendAsync()
{
    if (method_ == kPost)
        Perform("POST");
    return false;
}

bool HttpRequest::Perform(const char* method)
{
    response_.clear();
    status_ = 0;
    if (url_.empty())
        return false;
    std::vector<platform_net::HeaderField> fields;
    for (const auto& h : headers_)
        fields.push_back({h.name, h.value});
    platform_net::Options options;
    options.connectTimeoutMs = connectTimeoutMs_;
    options.totalTimeoutMs = totalTimeoutMs_;
    options.maxResponseBytes = maxResponseBytes_;
    platform_net::Response reply = platform_net::Exchange(method, url_, fields, body_, options);
    if (reply.outcome != platform_net::Outcome::kReplied)
        return false;
    status_ = reply.status;
    response_ = std::move(reply.body);
    return true;
}
