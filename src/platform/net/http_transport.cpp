/*
 * Sends one HTTP request, or tries one connection, per call, on a curl handle made and freed
 * within that call. Exchange and ProbeConnect both check the URL with SchemeAllowed, start curl
 * with GlobalInit and take protocol rules and timeouts from CommonOptions. A reply's bytes flow
 * through Collect into the Response, and FromCode turns curl's result into an Outcome.
 */
#include "platform/net/http_transport.h"

#include <curl/curl.h>

#include <cstdlib>
#include <mutex>

namespace platform_net {
namespace {

// Must run before curl_easy_init, which would otherwise do the global set-up itself, and that is
// not thread-safe in every libcurl.
void GlobalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Where Collect puts the reply. It points into the caller's Response, so both must outlive the
// transfer.
struct Sink {
    std::vector<uint8_t>* body;
    size_t cap;
    bool tooLarge = false;
};

// Curl calls this for each piece of the body. Returning less than n makes curl stop with a write
// error, so tooLarge records the real cause. With a cap of 100 and 90 bytes held, a piece of 10 is
// taken and a piece of 11 ends the transfer.
size_t Collect(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<Sink*>(user);
    const size_t n = size * count;
    if (sink->body->size() + n > sink->cap) {
        sink->tooLarge = true;
        return 0; // ends the transfer
    }
    sink->body->insert(sink->body->end(), data, data + n);
    return n;
}

// The length 3 is given because a string made from the bare literal would end before its NUL.
bool HasLineBreak(const std::string& s) { return s.find_first_of(std::string("\r\n\0", 3)) != std::string::npos; }

// The scheme must be http or https: checked here as well as by curl's
// protocol list, so that a refused scheme is reported as a bad URL.
bool SchemeAllowed(const std::string& url, std::string* host, long* port)
{
    CURLU* u = curl_url();
    if (u == nullptr)
        return false;
    // Without flags curl guesses no scheme, so a URL lacking one is refused here.
    bool ok = curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    char* scheme = nullptr;
    if (ok)
        ok = curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK;
    if (ok) {
        std::string s = scheme;
        ok = s == "http" || s == "https";
    }
    // curl_url_get hands out an allocated copy of each part, which has to be freed separately from
    // the URL handle.
    if (scheme != nullptr)
        curl_free(scheme);
    if (ok && host != nullptr) {
        char* h = nullptr;
        ok = curl_url_get(u, CURLUPART_HOST, &h, 0) == CURLUE_OK && h != nullptr && *h != '\0';
        if (ok)
            *host = h;
        if (h != nullptr)
            curl_free(h);
    }
    if (ok && port != nullptr) {
        char* p = nullptr;
        // CURLU_DEFAULT_PORT fills in the scheme's own port when the URL names none: 443 for
        // https, 80 for http.
        ok = curl_url_get(u, CURLUPART_PORT, &p, CURLU_DEFAULT_PORT) == CURLUE_OK && p != nullptr;
        if (ok)
            *port = std::strtol(p, nullptr, 10);
        if (p != nullptr)
            curl_free(p);
    }
    curl_url_cleanup(u);
    return ok;
}

void CommonOptions(CURL* curl, const Options& options)
{
    // Keeps curl from using signals for its timeouts, which would disturb a program with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // A redirect therefore comes back as an ordinary reply with its 3xx status.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 asks that the certificate's name match the host, beyond the chain check above.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
    // The user's proxy settings apply, except to this machine.
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
}

// Only the transfer is judged: a 404 reply is still CURLE_OK and so kReplied, and callers must
// look at status. A failed certificate check ends up as kFailed.
Outcome FromCode(CURLcode code)
{
    switch (code) {
    case CURLE_OK: return Outcome::kReplied;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT: return Outcome::kBadUrl;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT: return Outcome::kNotConnected;
    case CURLE_OPERATION_TIMEDOUT: return Outcome::kTimedOut;
    case CURLE_FILESIZE_EXCEEDED: return Outcome::kTooLarge;
    default: return Outcome::kFailed;
    }
}

} // namespace

Response Exchange(const std::string& method, const std::string& url, const std::vector<HeaderField>& headers,
    const std::vector<uint8_t>& body, const Options& options)
{
    Response response;
    // An unsupported method is reported as kBadUrl too; the comparison is case-sensitive.
    if ((method != "GET" && method != "POST") || !SchemeAllowed(url, nullptr, nullptr)) {
        response.outcome = Outcome::kBadUrl;
        return response;
    }
    curl_slist* list = nullptr;
    for (const auto& h : headers) {
        // A colon inside a name would move the point where the name ends and the value begins.
        if (h.name.empty() || HasLineBreak(h.name) || HasLineBreak(h.value) || h.name.find(':') != std::string::npos) {
            curl_slist_free_all(list);
            response.outcome = Outcome::kBadUrl;
            return response;
        }
        // The list copies the text, so the temporary string may go. A null result leaves the old
        // list alive, which is why it is not assigned to list directly.
        curl_slist* grown = curl_slist_append(list, (h.name + ": " + h.value).c_str());
        if (grown == nullptr) {
            curl_slist_free_all(list);
            return response;
        }
        list = grown;
    }
    GlobalInit();
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        curl_slist_free_all(list);
        return response;
    }
    Sink sink{&response.body, options.maxResponseBytes};
    CommonOptions(curl, options);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Stops early when the server announces a length over the cap; Collect catches replies that
    // announce none.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(options.maxResponseBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    if (list != nullptr)
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
    if (method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
        // Curl keeps this pointer without copying, so body must stay unchanged until the transfer
        // ends. An empty vector may give null, which would make curl ask a read callback for the
        // data, hence the empty string.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.empty() ? "" : reinterpret_cast<const char*>(body.data()));
    } else {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }
    CURLcode code = curl_easy_perform(curl);
    // The flag goes first, because FromCode would turn the write error Collect causes into
    // kFailed.
    response.outcome = sink.tooLarge ? Outcome::kTooLarge : FromCode(code);
    // Set whatever the outcome, so a reply that was too large still shows its status; it is 0 when
    // no reply came.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    curl_easy_cleanup(curl);
    // The handle uses the header list during the transfer, so the list is freed only afterwards.
    curl_slist_free_all(list);
    // Drops a partly received body, so a caller never takes it for a whole one.
    if (response.outcome != Outcome::kReplied)
        response.body.clear();
    return response;
}

bool ProbeConnect(const std::string& url, long timeoutMs)
{
    std::string host;
    long port = 0;
    if (!SchemeAllowed(url, &host, &port) || port <= 0 || port > 65535)
        return false;
    GlobalInit();
    CURL* curl = curl_easy_init();
    if (curl == nullptr)
        return false;
    // A plain http URL to the same host and port: with CONNECT_ONLY curl makes
    // the TCP connection and stops before TLS or any request.
    CURLU* u = curl_url();
    char* probeUrl = nullptr;
    // The chain stops at the first failure and leaves probeUrl null. An https URL without a port
    // is probed as http on port 443.
    bool ok = u != nullptr && curl_url_set(u, CURLUPART_SCHEME, "http", 0) == CURLUE_OK
        && curl_url_set(u, CURLUPART_HOST, host.c_str(), 0) == CURLUE_OK
        && curl_url_set(u, CURLUPART_PORT, std::to_string(port).c_str(), 0) == CURLUE_OK
        && curl_url_get(u, CURLUPART_URL, &probeUrl, 0) == CURLUE_OK;
    if (ok) {
        Options options;
        options.connectTimeoutMs = timeoutMs;
        options.totalTimeoutMs = timeoutMs;
        CommonOptions(curl, options);
        curl_easy_setopt(curl, CURLOPT_URL, probeUrl);
        curl_easy_setopt(curl, CURLOPT_CONNECT_ONLY, 1L);
        ok = curl_easy_perform(curl) == CURLE_OK;
    }
    if (probeUrl != nullptr)
        curl_free(probeUrl);
    if (u != nullptr)
        curl_url_cleanup(u);
    // Also closes the connection the probe made.
    curl_easy_cleanup(curl);
    return ok;
}

} // namespace platform_net
