#pragma once
// What the screen saver and its installer are made of: the movie, the saver's
// name, the installer's picture and texts, how the saver plays and ends, its
// expiry and the extra files that travel inside the bundle. Saved as the
// element "screen_saver" inside the project's "screensaver" element.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/path.h"

class XmlWriter;
class XmlElement;

// Receives each progress text of a bundle build.
using SaverProgress = std::function<void(const std::wstring& text)>;

enum : std::int32_t { kSaverExpireAfterDays = 0, kSaverExpireOnDate = 1 };

// The settings the bundle carries in its configuration record
// ("ssc0.dat", publish/saver_config.h), with the words only a build fills.
struct SaverConfig {
    std::int32_t flash_quality = 4; // low, auto_low, auto_high, medium, high, best
    std::int32_t expire_type = kSaverExpireAfterDays;
    std::int32_t expire_days = 15;
    std::uint32_t bgcolor = 0; // 0x00BBGGRR
    bool has_bgcolor = false;
    bool exit_on_mouse_move = true;
    bool exit_on_mouse_click = true;
    bool exit_on_key_press = true;
    bool hide_mouse_cursor = true;
    bool expire = false;

    // Filled by each build, never saved: the filler words in the order they
    // are drawn (the one at offset 8, five at 16, six at 48, three at 80,
    // eight at 96), the two masks, the check words of the two movies and
    // the expiry day number (year × 365 + month × 30 + day).
    std::array<std::uint32_t, 23> fillers{};
    std::uint32_t movie_mask = 0;
    std::uint32_t wrapper_mask = 0;
    std::uint32_t movie_check = 0;
    std::uint32_t wrapper_check = 0;
    std::int32_t expiry_day_number = 0;

    // Equal settings: the words of a build take no part.
    bool operator==(const SaverConfig& other) const;
};

class screen_saver {
public:
    screen_saver() { Reset(); }

    // Every saved field to its default, the expiry date to today (from the
    // program's clock) and no extra files.
    void Reset();
    bool WriteXml(XmlWriter& writer) const;
    // Reads the attributes that are present and, when there is one, the
    // "more_files" child in place of the current list.
    bool ReadXml(const XmlElement& element);
    // The element as a document of its own, replacing the file: the movie
    // and the extra files by their names only, without the installer's
    // picture, intro, read-me and licence and without universal_binary.
    // False when the file cannot be written.
    bool SaveToFile(const Path& path) const;

    void SetTemplateFolders(const Path& saver, const Path& installer)
    {
        saver_template = saver;
        installer_template = installer;
    }
    void SetName(const std::wstring& text) { name = text; }
    void SetBgColor(std::uint32_t color) { config.bgcolor = color; }
    void SetCustomPicture(bool on) { installer_custom_pic = on; }
    void SetReadMe(bool on) { installer_readme = on; }
    void SetLicense(bool on) { installer_license = on; }
    void SetCustomPictureSource(const Path& path) { installer_custom_pic_src = path; }
    void SetReadMeSource(const Path& path) { installer_readme_src = path; }
    void SetLicenseSource(const Path& path) { installer_license_src = path; }
    // Refuses (false, the movie kept) a file that is no SWF movie.
    bool SetSwf(const Path& path);

    template <class Self, class Io> static void Fields(Self& self, Io& io);

    // Saved settings.
    Path swf;
    std::wstring name;
    std::wstring installer_prefix; // stored only
    std::wstring installer_suffix; // stored only
    bool installer_custom_pic;
    Path installer_custom_pic_src;
    bool installer_intro; // stored only
    Path installer_intro_src; // stored only
    bool installer_readme;
    Path installer_readme_src;
    bool installer_license;
    Path installer_license_src;
    SaverConfig config;
    std::int32_t expire_month; // the expiry day for "on date"
    std::int32_t expire_date;
    std::int32_t expire_year;
    std::wstring expire_message;
    bool universal_binary;
    std::vector<Path> more_files; // full paths, copied into the bundle

    // Working fields, set for each build and never saved.
    Path saver_template;
    Path installer_template;
    std::wstring saver_identifier;
    SaverProgress progress; // none: the build is silent
};

bool operator==(const screen_saver& a, const screen_saver& b);
