// The one settings object of the process: window places, the automatic
// preview, the recent projects, update checking, the FLA version of exports
// and the default font of new texts. Loaded at start, saved at exit; in
// between its users read and change the fields directly.
#pragma once

#include <cstdint>
#include <string>

#include "app/recent_path_list.h"
#include "core/font.h"

class Prefs;

enum AutoPreview : int32_t {
    kAutoPreviewNone = 0,
    kAutoPreviewText = 1,
    kAutoPreviewAllText = 2,
};

class AppSettings {
public:
    AppSettings();
    AppSettings(const AppSettings&) = delete;
    AppSettings& operator=(const AppSettings&) = delete;
    ~AppSettings() = default;

    // The settings of this process.
    static AppSettings& Get();

    // False, with every field unchanged, when the preferences cannot be
    // opened. A key that is absent, of another type or unusable leaves its
    // field as it was.
    bool Load();
    // False, with nothing written, when the preferences cannot be opened.
    bool Save() const;
    // Forgets the recent projects; their capacity goes back to 5.
    void ForgetRecentProjects() { recent_projects.Clear(); }
    // A fresh object with every default in place of this process's one (as
    // in a new process; tests). References to the old one become invalid.
    static void ResetToDefaults();

    int32_t auto_preview = kAutoPreviewText;
    int32_t main_window_x = 81;
    int32_t main_window_y = 54;
    int32_t main_window_width = 515;
    int32_t main_window_height = 480;
    int32_t text_fx_window_x = 578;
    int32_t text_fx_window_y = 54;
    int32_t text_fx_window_width = 300;
    int32_t text_fx_window_height = 277;
    int32_t text_fx_properties_window_x = 578;
    int32_t text_fx_properties_window_y = 329;
    int32_t swf_preview_window_x = 33;
    int32_t swf_preview_window_y = 200;
    bool swf_preview_window_visible = false;
    bool text_fx_window_visible = true;
    bool text_fx_properties_window_visible = true;
    // Whether a previous run stored a palette's place (read, never
    // written): without one the palettes open beside the main window.
    bool palette_places_stored = false;
    bool use_external_preview = false;
    bool use_default_system_font_chooser = true;
    Font default_font;
    int32_t min_fla_version = 7;
    RecentPathList recent_projects;
    bool check_software_updates = false;
    bool warn_tiger_version = true;
    // Where the publishing steps look for the player stubs and bundle
    // templates first; empty means $XDG_DATA_HOME/quillet/components.
    std::wstring publish_components_folder;
    // The folder of the file last chosen in a save, export or open dialog;
    // empty when none was.
    std::wstring last_folder;

private:
    void ReadFont(const Prefs& prefs);
    void WriteFont(Prefs& prefs) const;
};
