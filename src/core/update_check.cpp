/*
 * Asks a web service for the newest version number and compares it with the running one. Check
 * chooses the service URL, probes its host, sends one GET request and stores the parsed reply next
 * to the current numbers it was given. IsNewer only compares those stored numbers, so it needs a
 * Check first. Each stage that fails ends the check with false.
 */
#include "core/update_check.h"

#include <charconv>

#include "core/http_request.h"
#include "core/prefs.h"
#include "platform/net/http_transport.h"

namespace {

// Digits, a point, digits, at the start of the body; each number at most
// nine digits so that it fits in 32 bits.
bool ParseVersion(const uint8_t* data, size_t length, int32_t* major, int32_t* minor)
{
    if (data == nullptr)
        return false;
    const char* p = reinterpret_cast<const char*>(data);
    const char* end = p + length;
    auto number = [&](int32_t* out) {
        const char* start = p;
        while (p < end && *p >= '0' && *p <= '9')
            ++p;
        if (p == start || p - start > 9)
            return false;
        std::from_chars(start, p, *out);
        return true;
    };
    if (!number(major))
        return false;
    if (p == end || *p != '.')
        return false;
    ++p;
    return number(minor);
}

} // namespace

bool IsNetworkReachable(const std::string& url, long timeoutMs) { return platform_net::ProbeConnect(url, timeoutMs); }

UpdateCheck::UpdateCheck() = default;
UpdateCheck::~UpdateCheck() = default;

void UpdateCheck::SetTimeouts(long probeMs, long connectMs, long totalMs)
{
    probeTimeoutMs_ = probeMs;
    connectTimeoutMs_ = connectMs;
    totalTimeoutMs_ = totalMs;
}

bool UpdateCheck::Check(int32_t productCode, int32_t currentMajor, int32_t currentMinor)
{
    std::wstring service = serviceUrl_;
    if (!haveServiceUrl_) {
        Prefs prefs;
        if (prefs.Open(nullptr, 1))
            prefs.GetString(kUpdateServiceUrlKey, &service);
    }
    if (service.empty())
        return false;
    std::string narrow;
    for (wchar_t c : service) {
        // Only printable ASCII without the space passes, so the cast to char loses nothing; other
        // URLs fail before the network is touched.
        if (c < 0x21 || c > 0x7E)
            return false;
        narrow.push_back(char(c));
    }
    const bool reachable = probe_ ? probe_(narrow) : IsNetworkReachable(narrow, probeTimeoutMs_);
    if (!reachable)
        return false;

    // Cleared once the probe has succeeded, so a later failure leaves 0.0 and not the answer of an
    // earlier call.
    latestMajor_ = 0;
    latestMinor_ = 0;
    currentMajor_ = currentMajor;
    currentMinor_ = currentMinor;
    // Added in 64 bits so that a large product code cannot overflow. Code 10 becomes "?pcd=5772",
    // or "&pcd=5772" after an existing query.
    const int64_t code = int64_t(productCode) + kUpdateProductCodeOffset;
    queryUrl_ = service + (service.find(L'?') == std::wstring::npos ? L"?" : L"&") + L"pcd=" + std::to_wstring(code);

    HttpRequest request(queryUrl_.c_str(), HttpRequest::kGet);
    request.SetTimeouts(connectTimeoutMs_, totalTimeoutMs_);
    // A version reply is a few bytes; anything much larger is not one.
    request.SetMaxResponseBytes(64 * 1024);
    if (!request.Send(true))
        return false;
    if (request.GetStatusCode() < 200 || request.GetStatusCode() > 299)
        return false;
    // Parsed into locals: a reply like "12." fails after its major number was written, and the
    // members stay zero.
    int32_t major = 0, minor = 0;
    if (!ParseVersion(request.GetResponseData(), size_t(request.GetResponseLength()), &major, &minor))
        return false;
    latestMajor_ = major;
    latestMinor_ = minor;
    return true;
}

bool UpdateCheck::IsNewer() const
{
    return latestMajor_ > currentMajor_ || (latestMajor_ == currentMajor_ && latestMinor_ > currentMinor_);
}
