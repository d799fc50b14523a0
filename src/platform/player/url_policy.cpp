/*
 * Decides whether a URL may be opened and, if so, hands it to a launcher. Both Open overloads pass
 * through IsOpenable, which tests the characters, then the scheme, then what follows it; a refused
 * URL reaches no launcher.
 */
#include "platform/player/url_policy.h"

#include <algorithm>
#include <cctype>

#include "core/path.h"

namespace url_policy {

namespace {

struct Scheme {
    std::string_view prefix;
    // http and https name a host after "//"; mailto an address.
    bool needs_host;
};
constexpr Scheme kSchemes[] = {
    {"http://", true},
    {"https://", true},
    {"mailto:", false},
};

// URLs we open are printable ASCII without spaces: anything else is either
// malformed or trying to hide what it is.
bool IsPrintableAscii(std::string_view text)
{
    // Bytes from 0x80 up fail whether char is signed (negative) or unsigned (above 0x7e).
    return std::all_of(text.begin(), text.end(), [](char c) { return c > 0x20 && c < 0x7f; });
}

// Only the text is lowered, so the prefix must be lower case already.
bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

} // namespace

bool IsOpenable(std::string_view url)
{
    if (!IsPrintableAscii(url))
        return false;
    for (const Scheme& scheme : kSchemes) {
        if (!StartsWithNoCase(url, scheme.prefix))
            continue;
        const std::string_view rest = url.substr(scheme.prefix.size());
        if (rest.empty())
            return false;
        if (scheme.needs_host) {
            const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
            return !host.empty() && host.front() != '@' && host.front() != ':';
        }
        return rest.find('@') != std::string_view::npos;
    }
    return false;
}

bool Open(std::string_view url, const Launcher& launcher)
{
    // Calling an empty std::function would throw, so a missing launcher returns false.
    if (!IsOpenable(url) || !launcher)
        return false;
    return launcher(std::string(url));
}

bool Open(std::string_view url)
{
    return Open(url, [](const std::string& u) { return Path::OpenURL(u); });
}

} // namespace url_policy
