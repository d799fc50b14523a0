// Which URLs a movie in the preview may open: well-formed http, https and
// mailto addresses go to the desktop's opener; script, file, data and every
// other kind are refused, so a movie cannot run code or read files through us.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace url_policy {

bool IsOpenable(std::string_view url);

// Opens the URL with the launcher when the policy allows it; true when it
// was handed on. The default launcher is the desktop's opener.
using Launcher = std::function<bool(const std::string& url)>;
bool Open(std::string_view url, const Launcher& launcher);
bool Open(std::string_view url);

} // namespace url_policy
