#pragma once
// The installed font families and the style names of their faces, as
// fontconfig lists them.
#include <string>
#include <vector>

namespace platform_fonts {

struct InstalledFamily {
    std::string name; // UTF-8
    std::vector<std::string> styles; // "Regular", "Bold Italic", ...
};

// Sorted by name without regard to case; each family once, its styles in
// the order first met.
std::vector<InstalledFamily> ListInstalledFamilies();

} // namespace platform_fonts
