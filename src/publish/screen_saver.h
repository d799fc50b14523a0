#pragma once
// What the screen saver and its installer are made of: the movie, the saver's
// name, the installer's picture and texts, how the saver plays and ends, its
// expiry and the extra files that travel inside the bundle. Saved as the
// element "screen_saver" inside the project's "screensaver" element.
#include <cstdint>
#include <string>
#include <vector>

#include "core/path.h"

class XmlWriter;
class XmlElement;
class StaticText;

enum : std::int32_t { kSaverExpireAfterDays = 0, kSaverExpireOnDate = 1 };

// The settings the bundle carries in its configuration record.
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

    bool operator==(const SaverConfig&) const = default;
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
    StaticText* progress = nullptr; // not owned
};

bool operator==(const screen_saver& a, const screen_saver& b);
