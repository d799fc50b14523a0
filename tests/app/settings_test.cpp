// The application settings: first-run defaults, the corrections made while
// reading, the default font's stored form, a full save and load, and
// preference files that hold nonsense.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "core/font.h"

using apptest::AppTest;

namespace {

// Each test works on the one AppSettings object that Get() returns: it prepares the stored
// preferences, calls Load and compares the fields. Where a test runs through several cases, every
// round starts with Fresh, so that one case does not feed the next.
class SettingsTest : public AppTest { };

// The pointer to member lets one loop read or fill any int32_t setting. Settings of other types do
// not fit the table and are checked by hand in ExpectDefaults.
struct Expected {
    const char* name;
    int32_t AppSettings::*field;
    int32_t value;
};

// The defaults a first run must show, written from the settings table.
const Expected kDefaults[] = {
    {"main_window_x", &AppSettings::main_window_x, 81},
    {"main_window_y", &AppSettings::main_window_y, 54},
    {"main_window_width", &AppSettings::main_window_width, 515},
    {"main_window_height", &AppSettings::main_window_height, 480},
    {"text_fx_window_x", &AppSettings::text_fx_window_x, 578},
    {"text_fx_window_y", &AppSettings::text_fx_window_y, 54},
    {"text_fx_window_width", &AppSettings::text_fx_window_width, 300},
    {"text_fx_window_height", &AppSettings::text_fx_window_height, 277},
    {"text_fx_properties_window_x", &AppSettings::text_fx_properties_window_x, 578},
    {"text_fx_properties_window_y", &AppSettings::text_fx_properties_window_y, 329},
    {"swf_preview_window_x", &AppSettings::swf_preview_window_x, 33},
    {"swf_preview_window_y", &AppSettings::swf_preview_window_y, 200},
    {"auto_preview", &AppSettings::auto_preview, 1},
    {"min_fla_version", &AppSettings::min_fla_version, 7},
};

// Shared by the first-run test and the test of unusable files. It uses EXPECT throughout, so one
// run reports every field that is off, not just the first.
void ExpectDefaults(const AppSettings& s)
{
    for (const Expected& e : kDefaults)
        EXPECT_EQ(s.*e.field, e.value) << e.name;
    EXPECT_TRUE(s.text_fx_window_visible);
    EXPECT_TRUE(s.text_fx_properties_window_visible);
    EXPECT_FALSE(s.swf_preview_window_visible);
    EXPECT_FALSE(s.use_external_preview);
    EXPECT_TRUE(s.use_default_system_font_chooser);
    EXPECT_FALSE(s.check_software_updates);
    EXPECT_TRUE(s.warn_tiger_version);
    EXPECT_EQ(s.recent_projects.capacity, 5);
    EXPECT_EQ(s.recent_projects.Count(), 0);
    EXPECT_EQ(s.default_font.GetSize(), 12u);
    EXPECT_EQ(s.default_font.GetStyle(), 0);
    EXPECT_EQ(s.publish_components_folder, L"");
}

} // namespace

TEST_F(SettingsTest, FirstRunGivesEveryDefault)
{
    AppSettings& s = AppSettings::Get();
    // Load must report success even though this test has stored nothing.
    EXPECT_TRUE(s.Load());
    ExpectDefaults(s);
}

TEST_F(SettingsTest, StoredValuesAreCorrectedOrIgnoredKeyByKey)
{
    // Expected values are chosen so that a correction can be told from a fallback:
    // text_fx_window_x stored as -20 gives 50, neither the stored number nor the default 578,
    // while main_window_x stored as 40000 gives its default 81.
    struct Case {
        const wchar_t* key;
        int32_t stored;
        int32_t AppSettings::*field;
        int32_t expected;
    } cases[] = {
        // Negative places become 0; the palette and the preview never sit
        // at 0 or less.
        {L"text_fx_window_x", -20, &AppSettings::text_fx_window_x, 50},
        {L"text_fx_window_y", 0, &AppSettings::text_fx_window_y, 50},
        {L"main_window_x", -20, &AppSettings::main_window_x, 0},
        {L"main_window_y", 300, &AppSettings::main_window_y, 300},
        {L"text_fx_properties_window_y", -5, &AppSettings::text_fx_properties_window_y, 0},
        {L"swf_preview_window_y", 0, &AppSettings::swf_preview_window_y, 50},
        {L"swf_preview_window_x", -7, &AppSettings::swf_preview_window_x, 50},
        {L"main_window_width", 900, &AppSettings::main_window_width, 900},
        {L"min_fla_version", 5, &AppSettings::min_fla_version, 5},
        // A place or size no window can have leaves the default.
        {L"main_window_width", 0, &AppSettings::main_window_width, 515},
        {L"main_window_height", -480, &AppSettings::main_window_height, 480},
        {L"text_fx_window_height", 100000, &AppSettings::text_fx_window_height, 277},
        {L"main_window_x", 40000, &AppSettings::main_window_x, 81},
    };
    for (const Case& c : cases) {
        // Copying the wide key character by character into a narrow string works because the keys
        // are plain ASCII.
        SCOPED_TRACE(testing::Message() << std::string(c.key, c.key + wcslen(c.key)) << " = " << c.stored);
        Fresh();
        // Only this one key is stored, so the result cannot depend on another setting.
        StorePrefs([&](Prefs& p) { p.SetInt(c.key, c.stored); });
        AppSettings& s = AppSettings::Get();
        ASSERT_TRUE(s.Load());
        // The member access c.field binds tighter than .*, so this reads the field of s that the
        // case names.
        EXPECT_EQ(s.*c.field, c.expected);
    }
}

TEST_F(SettingsTest, AutoPreviewIsReadAsItsWord)
{
    struct Case {
        // A function rather than a value, because the cases store different types: most a string,
        // the last one an int.
        std::function<void(Prefs&)> store;
        int32_t expected;
    } cases[] = {
        {[](Prefs& p) { p.SetString(L"auto_preview", L"none"); }, kAutoPreviewNone},
        {[](Prefs& p) { p.SetString(L"auto_preview", L"all_text"); }, kAutoPreviewAllText},
        {[](Prefs& p) { p.SetString(L"auto_preview", L"all"); }, kAutoPreviewText},
        {[](Prefs& p) { p.SetString(L"auto_preview", std::wstring(10000, L'n')); }, kAutoPreviewText},
        {[](Prefs& p) { p.SetInt(L"auto_preview", 2); }, kAutoPreviewText},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The cases have no names, so the trace gives the index from 0; a failure at 3 is the word
        // of 10000 letters.
        SCOPED_TRACE(i);
        Fresh();
        StorePrefs(cases[i].store);
        AppSettings& s = AppSettings::Get();
        ASSERT_TRUE(s.Load());
        EXPECT_EQ(s.auto_preview, cases[i].expected);
    }
}

// The size fills bytes 0 to 3, the style bytes 16 and 17. With 0x18 in byte 3 the size is 24 only
// if read big-endian, and with 0x01 in byte 16 the style is 1 only if read little-endian.
TEST_F(SettingsTest, TheDefaultFontValueIsSizeBigEndianAndStyleLittleEndian)
{
    std::vector<uint8_t> value(28, 0);
    value[3] = 0x18; // 24 points
    value[16] = 0x01; // bold
    // Length 20 still holds bytes 3 and 16, so size and style both survive. Length 3 ends just
    // before the 0x18, which leaves a size of 0 and so the default of 12.
    struct Case {
        size_t length;
        uint32_t size;
        uint16_t style;
    } cases[] = {
        {28, 24, kFontBold}, {29, 12, 0}, // too long: not ours
        {20, 24, kFontBold}, // shorter: padded with zeros
        {3, 12, 0}, // a size of 0 is no size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        Fresh();
        std::vector<uint8_t> stored = value;
        // Cuts the value for 20 and 3 and appends a zero byte for 29, so in that case the length
        // alone is what makes it unusable.
        stored.resize(c.length, 0);
        StorePrefs([&](Prefs& p) { p.SetData(L"default_font", stored.data(), uint32_t(stored.size())); });
        AppSettings& s = AppSettings::Get();
        ASSERT_TRUE(s.Load());
        EXPECT_EQ(s.default_font.GetSize(), c.size);
        EXPECT_EQ(s.default_font.GetStyle(), c.style);
    }

    // Written back, the value has exactly that layout.
    Fresh();
    AppSettings& s = AppSettings::Get();
    s.default_font.SetSize(24);
    s.default_font.SetStyle(kFontBold | kFontItalic);
    ASSERT_TRUE(s.Save());
    ResetPrefsForTests();
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(kApplicationPrefsDomain, 1));
    // Larger than the 28 bytes expected, so that a value written too long shows in the returned
    // length instead of being cut to fit.
    uint8_t written[40] = {};
    ASSERT_EQ(prefs.GetData(L"default_font", written, sizeof written), 28u);
    // Byte 3 holds the size 24; byte 16 holds 3, bold (1) and italic (2) together.
    const uint8_t expected[28] = {0, 0, 0, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Compared as vectors, since comparing the arrays themselves would compare addresses.
    EXPECT_EQ(std::vector<uint8_t>(written, written + 28), std::vector<uint8_t>(expected, expected + 28));
}

TEST_F(SettingsTest, SaveThenLoadGivesEveryFieldBack)
{
    std::filesystem::create_directories(scratch / "projects");
    const std::filesystem::path a = scratch / "projects" / "a.qlt", b = scratch / "projects" / "b.qlt";
    // The two projects must exist on disk, because a stored recent project whose file is gone is
    // dropped at load.
    std::ofstream(a) << "x";
    std::ofstream(b) << "x";

    AppSettings& s = AppSettings::Get();
    // Counting up gives each number field its own value, from main_window_x = 100 to
    // min_fla_version = 112, so two mixed-up keys would show. auto_preview is stored as a word and
    // takes 2 instead, without using up a number.
    int32_t n = 100;
    for (const Expected& e : kDefaults)
        s.*e.field = (e.field == &AppSettings::auto_preview) ? 2 : n++;
    // Each switch here is set to the opposite of its default, so a value that was not saved or not
    // read cannot pass by falling back.
    s.text_fx_window_visible = false;
    s.text_fx_properties_window_visible = false;
    s.swf_preview_window_visible = true;
    s.use_external_preview = true;
    s.use_default_system_font_chooser = false;
    s.check_software_updates = true;
    s.warn_tiger_version = false;
    ASSERT_TRUE(s.default_font.SetFamilyByName(L"DejaVu Sans"));
    s.default_font.SetSize(36);
    s.default_font.SetStyle(kFontItalic);
    s.recent_projects.capacity = 7;
    // Added b first and a second: the list puts the newest in front, so a is expected at index 0
    // after the load.
    s.recent_projects.Add(Path(Utf8ToWide(b.string())));
    s.recent_projects.Add(Path(Utf8ToWide(a.string())));
    s.publish_components_folder = L"/opt/components";
    ASSERT_TRUE(s.Save());

    // Without this reset the fields would still hold the values set above, and the comparison
    // would pass even if Load read nothing.
    AppSettings::ResetToDefaults();
    ResetPrefsForTests();
    AppSettings& back = AppSettings::Get();
    ASSERT_TRUE(back.Load());
    // The count starts again at 100 and the table is walked in the same order, so each field meets
    // the number it was given.
    n = 100;
    for (const Expected& e : kDefaults)
        EXPECT_EQ(back.*e.field, (e.field == &AppSettings::auto_preview) ? 2 : n++) << e.name;
    EXPECT_FALSE(back.text_fx_window_visible);
    EXPECT_FALSE(back.text_fx_properties_window_visible);
    EXPECT_TRUE(back.swf_preview_window_visible);
    EXPECT_TRUE(back.use_external_preview);
    EXPECT_FALSE(back.use_default_system_font_chooser);
    EXPECT_TRUE(back.check_software_updates);
    EXPECT_FALSE(back.warn_tiger_version);
    EXPECT_EQ(back.default_font.GetName(), L"DejaVu Sans");
    EXPECT_EQ(back.default_font.GetSize(), 36u);
    EXPECT_EQ(back.default_font.GetStyle(), kFontItalic);
    EXPECT_EQ(back.recent_projects.capacity, 7);
    // An ASSERT, because the next lines dereference entries 0 and 1.
    ASSERT_EQ(back.recent_projects.Count(), 2);
    EXPECT_EQ(back.recent_projects.At(0)->GetFullPath(), Utf8ToWide(a.string()));
    EXPECT_EQ(back.recent_projects.At(1)->GetFullPath(), Utf8ToWide(b.string()));
    EXPECT_EQ(back.publish_components_folder, L"/opt/components");

    // The program's own path goes out for other programs; it is never read.
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(kApplicationPrefsDomain, 1));
    std::wstring app_path;
    ASSERT_TRUE(prefs.GetString(L"app_path", &app_path));
    // On Linux this link leads to the running executable, here the test program itself.
    EXPECT_EQ(app_path, Utf8ToWide(std::filesystem::read_symlink("/proc/self/exe").string()));
}

TEST_F(SettingsTest, UnusablePreferenceFilesLeaveTheDefaults)
{
    const std::string folder = (scratch / "config" / "quillet").string();
    // The files range from no XML at all to good XML with bad values: 99999999999 exceeds an
    // int32_t, and 2147483647 fits one but must still leave the capacity at 5. The UTF-8 case has
    // bytes that never occur, a lead byte without its continuation, and a sequence cut short.
    struct Case {
        const char* what;
        std::string file; // the settings file's bytes; empty: the folder is a file
    } cases[] = {
        {"not XML", "\x01\x02 this is not a preferences file"},
        {"wrong types",
            "<xml version=\"1.0\" encoding=\"UTF-8\"><prefs>"
            "<value key=\"main_window_x\" type=\"string\">12</value>"
            "<value key=\"text_fx_window_visible\" type=\"int\">0</value>"
            "<value key=\"default_font\" type=\"bool\">true</value>"
            "<value key=\"recent_projects_max\" type=\"int\">2147483647</value>"
            "<value key=\"main_window_width\" type=\"int\">99999999999</value>"
            "</prefs></xml>"},
        {"invalid UTF-8",
            "<xml version=\"1.0\" encoding=\"UTF-8\"><prefs>"
            "<value key=\"auto_preview\" type=\"string\">\xff\xfe</value>"
            "<value key=\"default_font_name\" type=\"string\">\xc3\x28\xa0</value>"
            "<value key=\"publish_components_folder\" type=\"string\">\xe2\x82</value>"
            "</prefs></xml>"},
        {"the folder is a file", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        // Clears whatever stands at the path, since a folder cannot be created where a file has
        // the same name.
        std::filesystem::remove_all(scratch / "config");
        if (c.file.empty()) {
            std::filesystem::create_directories(scratch / "config");
            // A plain file takes the folder's name, so no quillet.xml can exist below it.
            std::ofstream(folder) << "a file where the folder belongs";
        } else {
            std::filesystem::create_directories(folder);
            // Binary mode keeps the bytes as given. The temporary stream closes at the end of the
            // statement, so the file is complete before Load.
            std::ofstream(folder + "/quillet.xml", std::ios::binary) << c.file;
        }
        AppSettings& s = AppSettings::Get();
        // The result is left unchecked; what counts for these files is that every field keeps its
        // default.
        s.Load();
        ExpectDefaults(s);
    }
}
