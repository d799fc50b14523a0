/*
 * Asks fontconfig for the family and style of the installed fonts and gathers them into one entry
 * per family, sorted by name without regard to case. The list is empty if fontconfig cannot start.
 */
#include "platform/fonts/font_list.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <map>

namespace platform_fonts {

namespace {
std::string Lower(std::string s)
{
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
} // namespace

std::vector<InstalledFamily> ListInstalledFamilies()
{
    std::vector<InstalledFamily> out;
    if (!FcInit())
        return out;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    // Holds positions, not pointers, because out may move its entries as it grows. The final sort
    // makes them stale, so the map is used only before it.
    std::map<std::string, size_t> index; // folded name -> position in out
    if (set) {
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* family = nullptr;
            FcChar8* style = nullptr;
            if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch)
                continue;
            std::string name(reinterpret_cast<const char*>(family));
            std::string key = Lower(name);
            auto found = index.find(key);
            // Names differing only in case share an entry, which keeps the spelling met first.
            if (found == index.end()) {
                found = index.emplace(key, out.size()).first;
                out.push_back(InstalledFamily{name, {}});
            }
            if (FcPatternGetString(set->fonts[i], FC_STYLE, 0, &style) == FcResultMatch) {
                std::string s(reinterpret_cast<const char*>(style));
                auto& styles = out[found->second].styles;
                // Styles are compared exactly, so "Bold" and "bold" would both stay.
                if (std::find(styles.begin(), styles.end(), s) == styles.end())
                    styles.push_back(s);
            }
        }
        // The set owns the strings read above, which is why they were copied first.
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    std::sort(out.begin(), out.end(),
        [](const InstalledFamily& a, const InstalledFamily& b) { return Lower(a.name) < Lower(b.name); });
    return out;
}

} // namespace platform_fonts
