#pragma once
// Asks the version service whether a newer version of the application
// exists. The service URL is the preference "update_service_url" of the
// application's domain and is empty by default: then no check is made and
// nothing is sent. Before the request a TCP connection to the service's host
// is tried (a short timeout), so that an unreachable network fails quickly.
#include <cstdint>
#include <functional>
#include <string>

constexpr const wchar_t* kUpdateServiceUrlKey = L"update_service_url";
// Added to the product code sent in the "pcd" query field.
constexpr int32_t kUpdateProductCodeOffset = 5762;

class UpdateCheck {
public:
    UpdateCheck();
    ~UpdateCheck();

    // True when the service replied with a 2xx status and a body that starts
    // with the newest version as digits, a point and digits; the numbers are
    // then in the latest major and minor. Anything else is a failed check.
    bool Check(int32_t productCode, int32_t currentMajor, int32_t currentMinor);
    // Latest major above the current one, or equal with a higher minor.
    bool IsNewer() const;

    int32_t GetLatestMajor() const { return latestMajor_; }
    int32_t GetLatestMinor() const { return latestMinor_; }
    const std::wstring& GetQueryUrl() const { return queryUrl_; }

    // In place of the preference (tests, or a caller that knows better).
    void SetServiceUrl(const std::wstring& url)
    {
        serviceUrl_ = url;
        haveServiceUrl_ = true;
    }
    void SetTimeouts(long probeMs, long connectMs, long totalMs);
    // Replaces the reachability probe, which is given the service URL.
    void SetProbe(std::function<bool(const std::string&)> probe) { probe_ = std::move(probe); }

private:
    int32_t currentMajor_ = 0;
    int32_t currentMinor_ = 0;
    int32_t latestMajor_ = 0;
    int32_t latestMinor_ = 0;
    std::wstring queryUrl_;
    std::wstring serviceUrl_;
    bool haveServiceUrl_ = false;
    long probeTimeoutMs_ = 5000;
    long connectTimeoutMs_ = 10000;
    long totalTimeoutMs_ = 20000;
    std::function<bool(const std::string&)> probe_;
};

// A connection to the host of the URL within the timeout; nothing is sent.
bool IsNetworkReachable(const std::string& url, long timeoutMs);
