/*
 * Keeps the application's settings in one shared object and moves them between that object and the
 * preferences domain. A single table gives each key, the way its value is checked and, for plain
 * numbers and flags, the member it fills; loading and saving both walk that table and switch on
 * the kind. A number, flag, word or folder that is missing or fails its check leaves its member as
 * it was, so defaults survive a bad value. The font is spread over two keys, a name and a packed
 * block of bytes, and the name has to be read first.
 */
#include "app/app_settings.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>

#include "core/prefs.h"
#include "core/text_encoding.h"

namespace {

// How a key's value is checked when it is read.
enum class KeyKind {
    kPlace, // a window position: negative becomes 0
    kCoordinate, // a position taken as it is
    kSize, // a window width or height
    kNumber, // any 32-bit value
    kFlag,
    kAutoPreview,
    kRecentProjects,
    kFontName,
    kFont,
    kComponentsFolder,
    kLastFolder,
};

// A row of a numeric kind must set `number` and a kFlag row must set `flag`, because Load and Save
// dereference them without a null test. The remaining kinds leave both null, as their switch cases
// name the member themselves.
struct SettingKey {
    const wchar_t* key;
    KeyKind kind;
    int32_t AppSettings::*number = nullptr;
    bool AppSettings::*flag = nullptr;
};

// The keys in the order they are read and written.
const SettingKey kKeys[] = {
    {L"main_window_x", KeyKind::kPlace, &AppSettings::main_window_x},
    {L"main_window_y", KeyKind::kPlace, &AppSettings::main_window_y},
    {L"main_window_width", KeyKind::kSize, &AppSettings::main_window_width},
    {L"main_window_height", KeyKind::kSize, &AppSettings::main_window_height},
    {L"text_fx_window_visible", KeyKind::kFlag, nullptr, &AppSettings::text_fx_window_visible},
    {L"text_fx_window_x", KeyKind::kPlace, &AppSettings::text_fx_window_x},
    {L"text_fx_window_y", KeyKind::kPlace, &AppSettings::text_fx_window_y},
    {L"text_fx_window_width", KeyKind::kSize, &AppSettings::text_fx_window_width},
    {L"text_fx_window_height", KeyKind::kSize, &AppSettings::text_fx_window_height},
    {L"text_fx_properties_window_visible", KeyKind::kFlag, nullptr, &AppSettings::text_fx_properties_window_visible},
    {L"text_fx_properties_window_x", KeyKind::kPlace, &AppSettings::text_fx_properties_window_x},
    {L"text_fx_properties_window_y", KeyKind::kPlace, &AppSettings::text_fx_properties_window_y},
    {L"swf_preview_window_visible", KeyKind::kFlag, nullptr, &AppSettings::swf_preview_window_visible},
    {L"swf_preview_window_x", KeyKind::kCoordinate, &AppSettings::swf_preview_window_x},
    {L"swf_preview_window_y", KeyKind::kCoordinate, &AppSettings::swf_preview_window_y},
    {L"use_external_preview", KeyKind::kFlag, nullptr, &AppSettings::use_external_preview},
    {L"auto_preview", KeyKind::kAutoPreview},
    {L"recent_projects", KeyKind::kRecentProjects},
    {L"check_software_updates", KeyKind::kFlag, nullptr, &AppSettings::check_software_updates},
    {L"warn_tiger_version", KeyKind::kFlag, nullptr, &AppSettings::warn_tiger_version},
    {L"use_default_system_font_chooser", KeyKind::kFlag, nullptr, &AppSettings::use_default_system_font_chooser},
    {L"min_fla_version", KeyKind::kNumber, &AppSettings::min_fla_version},
    {L"default_font_name", KeyKind::kFontName},
    {L"default_font", KeyKind::kFont},
    {L"publish_components_folder", KeyKind::kComponentsFolder},
    {L"last_folder", KeyKind::kLastFolder},
};

constexpr const wchar_t* kDomain = kApplicationPrefsDomain;
constexpr int32_t kScopeUserAnyHost = 1;
// The position of a word is the value held in auto_preview, so reordering the words changes what
// the number means in memory.
constexpr const wchar_t* kAutoPreviewWords[] = {L"none", L"text", L"all_text"};
// Longest word or name read from a string key.
constexpr uint32_t kMaxWord = 256;
constexpr size_t kMaxFolderPath = 4096;
// Room for seven 4-byte words; word n starts at byte 4 * n, which puts words[4] at byte 16.
constexpr uint32_t kFontValueSize = 28;
constexpr uint32_t kMaxFontSize = 2000;

// A window must fit the toolbox's 16-bit coordinates.
bool Usable(KeyKind kind, int32_t value)
{
    // This runs on the raw value, before negative places are raised to 0: -20 passes and is
    // adjusted later, while -40000 is refused and the member keeps its value.
    switch (kind) {
    case KeyKind::kPlace:
    case KeyKind::kCoordinate: return value >= -32768 && value <= 32767;
    case KeyKind::kSize: return value >= 1 && value <= 32767;
    default: return true;
    }
}

// The object is built on first use. The pointer is returned by reference so that a reset can swap
// in another object.
std::unique_ptr<AppSettings>& Instance()
{
    static std::unique_ptr<AppSettings> settings = std::make_unique<AppSettings>();
    return settings;
}

std::wstring ApplicationPath()
{
    std::error_code ec;
    // The link names the running executable. With the error code overload a failed read gives an
    // empty path instead of throwing.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::wstring() : Utf8ToWide(exe.string());
}

} // namespace

AppSettings::AppSettings() = default;

AppSettings& AppSettings::Get() { return *Instance(); }

// The previous object is destroyed here, so a reference obtained from Get before the call must not
// be used after it.
void AppSettings::ResetToDefaults() { Instance() = std::make_unique<AppSettings>(); }

bool AppSettings::Load()
{
    Prefs prefs;
    // Nothing has been touched yet at this point, not even the window places adjusted at the end.
    if (!prefs.Open(kDomain, kScopeUserAnyHost))
        return false;
    for (const SettingKey& k : kKeys) {
        switch (k.kind) {
        case KeyKind::kPlace:
        case KeyKind::kCoordinate:
        case KeyKind::kSize:
        case KeyKind::kNumber: {
            int32_t value = 0;
            if (!prefs.GetInt(k.key, &value) || !Usable(k.kind, value))
                break;
            this->*k.number = (k.kind == KeyKind::kPlace) ? std::max(value, 0) : value;
            // Records that at least one coordinate of the two text_fx windows came from the
            // preferences. A stored value counts even if it is raised to 0 or moved to 50
            // afterwards, and once set the flag stays set through the later keys.
            for (int32_t AppSettings::*place : {&AppSettings::text_fx_window_x, &AppSettings::text_fx_window_y,
                     &AppSettings::text_fx_properties_window_x, &AppSettings::text_fx_properties_window_y})
                palette_places_stored = palette_places_stored || k.number == place;
            break;
        }
        case KeyKind::kFlag: {
            bool value = false;
            if (prefs.GetBool(k.key, &value))
                this->*k.flag = value;
            break;
        }
        case KeyKind::kAutoPreview: {
            // One element more than the limit passed, and zeroed, so that a word filling the whole
            // limit still ends in a null.
            wchar_t word[kMaxWord + 1] = {};
            if (!prefs.GetString(k.key, word, kMaxWord))
                break;
            // A word that matches no entry leaves auto_preview alone.
            for (int32_t i = 0; i < int32_t(std::size(kAutoPreviewWords)); ++i) {
                if (std::wstring(word) == kAutoPreviewWords[i])
                    auto_preview = i;
            }
            break;
        }
        case KeyKind::kRecentProjects: recent_projects.Load(prefs, k.key); break;
        case KeyKind::kFontName: {
            wchar_t name[kMaxWord + 1] = {};
            if (prefs.GetString(k.key, name, kMaxWord))
                default_font.SetFamilyByName(name);
            break;
        }
        case KeyKind::kFont: ReadFont(prefs); break;
        case KeyKind::kComponentsFolder: {
            std::wstring folder;
            // An empty folder is accepted here, so a cleared setting replaces the earlier one;
            // anything else has to be an absolute path.
            if (prefs.GetString(k.key, &folder) && folder.size() <= kMaxFolderPath
                && (folder.empty() || folder[0] == L'/'))
                publish_components_folder = folder;
            break;
        }
        case KeyKind::kLastFolder: {
            std::wstring folder;
            // Unlike the components folder, an empty value is refused and the earlier folder
            // stays. An embedded null is refused too, since it would cut the path short wherever
            // it is used as a C string.
            if (prefs.GetString(k.key, &folder) && folder.size() <= kMaxFolderPath && !folder.empty()
                && folder[0] == L'/' && folder.find(L'\0') == std::wstring::npos)
                last_folder = folder;
            break;
        }
        }
    }
    // The palette and the preview window never open at the screen's very
    // edge, whether the keys were there or not.
    for (int32_t* place : {&text_fx_window_x, &text_fx_window_y, &swf_preview_window_x, &swf_preview_window_y}) {
        // This also catches negative preview coordinates, which the kCoordinate kind let through:
        // -100 becomes 50, while 1 stays 1. The main window and the properties window are not
        // adjusted and may sit at 0.
        if (*place <= 0)
            *place = 50;
    }
    return true;
}

void AppSettings::ReadFont(const Prefs& prefs)
{
    std::array<uint8_t, kFontValueSize> value{};
    // A longer value is not ours; a shorter one reads as padded with zeros.
    if (prefs.GetData(L"default_font", value.data(), kFontValueSize) == 0)
        return;
    FontSettingsRecord record;
    // The size is stored with its high byte first, so bytes 0, 0, 1, 44 give 300. The casts come
    // before the shifts because a byte would otherwise be promoted to a signed int, which a shift
    // by 24 can overflow.
    record.words[0] = uint32_t(value[0]) << 24 | uint32_t(value[1]) << 16 | uint32_t(value[2]) << 8 | value[3];
    // This word has the opposite byte order, low byte first, and just 16 bits of it are kept:
    // bytes 2, 1 give 0x0102.
    record.words[4] = uint32_t(value[16]) | uint32_t(value[17]) << 8;
    if (record.words[0] == 0 || record.words[0] > kMaxFontSize)
        return;
    // The record is joined to the family name current at this moment, which is why
    // default_font_name stands before default_font in the key table.
    default_font.Set(default_font.GetName(), record);
}

// Packs the two words that ReadFont takes back, in the same byte orders; the other bytes of the
// block stay zero.
void AppSettings::WriteFont(Prefs& prefs) const
{
    FontSettingsRecord record;
    default_font.GetSettings(&record);
    std::array<uint8_t, kFontValueSize> value{};
    for (int i = 0; i < 4; ++i)
        value[size_t(i)] = uint8_t(record.words[0] >> (24 - 8 * i));
    // The mask drops the upper half of the word, so bytes 18 and 19 are written as zero.
    for (int i = 0; i < 4; ++i)
        value[size_t(16 + i)] = uint8_t((record.words[4] & 0xFFFF) >> (8 * i));
    prefs.SetData(L"default_font", value.data(), kFontValueSize);
}

bool AppSettings::Save() const
{
    Prefs prefs;
    if (!prefs.Open(kDomain, kScopeUserAnyHost))
        return false;
    // Written outside the table, so Load does not read it back. The value is empty when the
    // executable's path could not be found.
    prefs.SetString(L"app_path", ApplicationPath());
    for (const SettingKey& k : kKeys) {
        switch (k.kind) {
        case KeyKind::kPlace:
        case KeyKind::kCoordinate:
        case KeyKind::kSize:
        case KeyKind::kNumber: prefs.SetInt(k.key, this->*k.number); break;
        case KeyKind::kFlag: prefs.SetBool(k.key, this->*k.flag); break;
        case KeyKind::kAutoPreview:
            // An index outside the word list writes nothing, which also keeps the array access in
            // bounds.
            if (auto_preview >= 0 && auto_preview < int32_t(std::size(kAutoPreviewWords)))
                prefs.SetString(k.key, kAutoPreviewWords[auto_preview]);
            break;
        case KeyKind::kRecentProjects: recent_projects.Save(prefs, k.key); break;
        case KeyKind::kFontName: prefs.SetString(k.key, default_font.GetName()); break;
        case KeyKind::kFont: WriteFont(prefs); break;
        case KeyKind::kComponentsFolder: prefs.SetString(k.key, publish_components_folder); break;
        case KeyKind::kLastFolder: prefs.SetString(k.key, last_folder); break;
        }
    }
    prefs.Close();
    return true;
}
