#pragma once
// HTTP exchanges and a reachability probe over libcurl. Only http and https
// are spoken (also after redirects, which are not followed), certificates are
// checked, every exchange has a connect and a total timeout, and a reply body
// larger than the cap ends the exchange.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform_net {

struct Options {
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
    size_t maxResponseBytes = 16u * 1024 * 1024;
};

struct HeaderField {
    std::string name;
    std::string value;
};

enum class Outcome {
    kReplied, // the server answered; see status and body
    kBadUrl, // not an http or https URL, or not a URL at all
    kNotConnected, // name lookup or connection failed
    kTimedOut,
    kTooLarge, // the body passed the cap
    kFailed, // any other transfer error
};

struct Response {
    Outcome outcome = Outcome::kFailed;
    long status = 0; // the HTTP status code of the reply
    std::vector<uint8_t> body;
};

// method: "GET" or "POST". Header fields holding CR, LF or NUL are refused
// (kBadUrl), since they would split the request.
Response Exchange(const std::string& method, const std::string& url, const std::vector<HeaderField>& headers,
    const std::vector<uint8_t>& body, const Options& options);

// A TCP connection to the host and port of an http or https URL, closed at
// once; true when it was made within the timeout. Nothing is sent.
bool ProbeConnect(const std::string& url, long timeoutMs);

} // namespace platform_net
