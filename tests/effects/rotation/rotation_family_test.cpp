// All 28 rotation effects together, as a user's projects hold them: one
// item each, built into movies and documents at the shortest speeds and at
// their defaults (swf-parser reads every movie), refused at speeds no movie
// can hold, built with scale factors of 0 and -1, saved and saved again to
// the same bytes, and exported to FLA files that olefile lists.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/fx_clip_movie.h"
#include "../support/fx_family_support.h"
#include "../support/fx_fla_export.h"
#include "../support/fx_player_support.h"
#include "animation/fla_export.h"
#include "animation/movie_builder.h"
#include "core/path.h"
#include "core/xml_writer.h"
#include "effects/rotation/rotation_catalogue.h"
#include "fla/fla_document.h"
#include "fla/fla_timeline.h"
#include "rotation_cases.h"

namespace {

namespace fs = std::filesystem;

// Each member and the name its document symbol takes before the item's
// index; "360" moves glyphs and "Spinner" whole lines, so neither has one.
// Three pairs share a name.
const struct {
    const char* name;
    const wchar_t* prefix;
} kSymbols[] = {
    {"360", nullptr},
    {"Diamond Twist", L"Diamond_FX"},
    {"Double Dip", L"DoubleDip_FX"},
    {"Double Quarter Turn", L"QuarterTurn_FX"},
    {"Drop Flip", L"DropFlip_FX"},
    {"Flip In Split", L"FlipInSplit_FX"},
    {"Flying Roll", L"FlyingRoll_FX"},
    {"Kick In", L"KickIn_FX"},
    {"Multi Skew", L"MultiSkew_FX"},
    {"Quarter Turn", L"QuarterTurn_FX"},
    {"Revert", L"Revert_FX"},
    {"Revert 2", L"Revert2_FX"},
    {"Skew", L"Skew_FX"},
    {"Small Roll", L"SmallRoll_FX"},
    {"Spin Thru", L"SpinThru_FX"},
    {"Spinner", nullptr},
    {"Spinner Horizontal", L"HSpinner_FX"},
    {"Spiral", L"Spiral_FX"},
    {"Stair Flip", L"StairFlip_FX"},
    {"Turn In From Left", L"TurnInFromLeft_FX"},
    {"Turn In From Right", L"TurnInFromLeft_FX"},
    {"Turn Up", L"TurnUp_FX"},
    {"Twist", L"Twist_FX"},
    {"Twist 2", L"Swirl_FX"},
    {"Whirlpool", L"Whirlpool_FX"},
    {"Whirlpool Alternate", L"WhirlpoolAlternate_FX"},
    {"Wide Turn", L"WideTurn_FX"},
    {"Wide Turn Big", L"WideTurn_FX"},
};

// A member's element with every speed it may have set to ms: each member
// reads the one it knows ("360" turns at its rotate_speed, "Skew" fades at
// its fade_speed).
std::string AtSpeed(const std::string& name, std::int64_t ms)
{
    const std::string value = "\"" + std::to_string(ms) + "\"";
    return fxtest::NamedFx(name) + " speed=" + value + " rotate_speed=" + value + " fade_speed=" + value;
}

class RotationFamily : public fxtest::FlaExportTest {
protected:
    // A project of one item "Hip" per element, one below the other, read
    // back as the application reads it.
    void ReadProject(const std::string& name, const std::vector<std::string>& fxs, text_data& doc)
    {
        std::vector<fxtest::PlayedItem> items;
        int y = 10;
        for (const std::string& fx : fxs) {
            items.push_back({.text = "Hip", .x = 10, .y = y, .fx = fx});
            y += 40;
        }
        FlaExportTest::ReadProject(name, 400, y + 40, 20, items, doc);
    }

    // Builds the movie and the document of a project that every member
    // fits in: the movie is read whole by swf-parser.
    void ExpectBuilds(const std::string& name, text_data& doc)
    {
        const fs::path movie = dir.path / (name + ".swf");
        SwfBuildResult result;
        ASSERT_TRUE(BuildSwfMovie(doc, Path(movie.wstring()), -1, false, &result)) << fxtest::Narrow(result.error);
        std::string log;
        EXPECT_TRUE(fxtest::SwfParserReads(movie, log)) << log;
        const auto fla = BuildFlaDocument(doc, 7);
        ASSERT_NE(fla, nullptr);
        // No span wrapped below 0: these items last a few seconds at most.
        for (const auto& symbol : fla->symbols)
            for (const auto& layer : symbol->timeline->layers)
                for (const auto& key : layer->keyframes)
                    EXPECT_LT(key->duration, 600) << fxtest::Narrow(symbol->name) << " " << fxtest::Narrow(layer->name);
    }

    // The project as the application saves it.
    std::string Saved(const text_data& doc, const std::string& name)
    {
        const fs::path file = dir.path / name;
        {
            XmlWriter writer;
            EXPECT_TRUE(writer.Open(Path(file.wstring()), XmlWriterOptions(), true));
            writer << L"<quillet version_major=\"1\" version_minor=\"121\" platform=\"mac\">\n";
            doc.WriteXml(writer);
            writer << L"</quillet>\n";
            EXPECT_TRUE(writer.Close());
        }
        return fxtest::Slurp(file);
    }

    const std::vector<std::string> names = fxtest::FamilyEntryNames(RegisterRotationEffects);
};

TEST_F(RotationFamily, TheTablesHoldEveryMember)
{
    // The tables below and the XML cases name the 28 members the catalogue
    // holds, from "360" to "Wide Turn Big".
    ASSERT_EQ(names.size(), 28u);
    EXPECT_EQ(names.front(), "360");
    EXPECT_EQ(names.back(), "Wide Turn Big");
    ASSERT_EQ(std::size(kSymbols), names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(kSymbols[i].name, names[i]);
    ASSERT_EQ(rotationtest::kCases.size(), names.size());
}

TEST_F(RotationFamily, ShortSpeedsAndTheDefaultsBuildInBothForms)
{
    // At 12 fps 0, 83, 167 and 250 ms give 0, 1, 2 and 3 frames; then
    // every member at its defaults.
    for (const std::int64_t ms : {0, 83, 167, 250, -1}) {
        SCOPED_TRACE(ms);
        std::vector<std::string> fxs;
        for (const std::string& name : names)
            fxs.push_back(ms < 0 ? fxtest::NamedFx(name) : AtSpeed(name, ms));
        text_data doc;
        ASSERT_NO_FATAL_FAILURE(ReadProject("short", fxs, doc));
        ExpectBuilds(ms < 0 ? "defaults" : "short" + std::to_string(ms), doc);
    }
}

TEST_F(RotationFamily, TheLongestSpeedFailsTheBuildBeforeAnythingIsWritten)
{
    // 2147483647 ms is far more than 65535 frames. "Spinner Horizontal"
    // turns its letters in frames of its own and ignores its speed.
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        text_data doc;
        ASSERT_NO_FATAL_FAILURE(ReadProject("long", {AtSpeed(name, 2147483647)}, doc));
        const fs::path movie = dir.path / (name + ".swf");
        SwfBuildResult result;
        const bool built = BuildSwfMovie(doc, Path(movie.wstring()), -1, false, &result);
        const auto fla = BuildFlaDocument(doc, 7);
        if (name == "Spinner Horizontal") {
            EXPECT_TRUE(built) << fxtest::Narrow(result.error);
            EXPECT_NE(fla, nullptr);
            continue;
        }
        EXPECT_FALSE(built);
        EXPECT_FALSE(result.error.empty());
        EXPECT_FALSE(fs::exists(movie));
        EXPECT_EQ(fla, nullptr);
    }
}

TEST_F(RotationFamily, ScaleFactorsOfZeroAndMinusOneBuild)
{
    // The letter shrinks to nothing or turns inside out on its way, and
    // still comes to rest.
    std::vector<std::string> fxs;
    for (const char* factor : {"0", "-1"}) {
        for (const char* name : {"Double Dip", "Twist", "Twist 2"})
            fxs.push_back(fxtest::NamedFx(name) + " scale_factor=\"" + factor + "\"");
        fxs.push_back(fxtest::NamedFx("Spin Thru") + " end_scale=\"" + factor + "\"");
    }
    text_data doc;
    ASSERT_NO_FATAL_FAILURE(ReadProject("scales", fxs, doc));
    ExpectBuilds("scales", doc);
}

TEST_F(RotationFamily, AProjectOfEveryMemberSavesAgainToTheSameBytes)
{
    std::vector<std::string> fxs;
    for (const fxtest::XmlCase& c : rotationtest::kCases)
        fxs.push_back(fxtest::NamedFx(c.name) + " " + c.changed);
    text_data doc;
    ASSERT_NO_FATAL_FAILURE(ReadProject("changed", fxs, doc));
    const std::string once = Saved(doc, "once.qlt");
    // Every member kept its own values.
    for (const fxtest::XmlCase& c : rotationtest::kCases)
        EXPECT_NE(once.find(fxtest::Element(c.name, c.changed)), std::string::npos) << c.name;
    text_data again;
    ASSERT_TRUE(playertest::ReadProject(dir.path / "once.qlt", again));
    EXPECT_EQ(Saved(again, "twice.qlt"), once);
}

TEST_F(RotationFamily, TheProjectExportsToDocumentsThatOlefileLists)
{
    std::vector<std::string> fxs;
    for (const std::string& name : names)
        fxs.push_back(fxtest::NamedFx(name));
    text_data doc;
    ASSERT_NO_FATAL_FAILURE(ReadProject("every", fxs, doc));
    ExpectBothGenerations(doc, "every", [](const FlaDocument& fla) {
        // Each member's symbol carries its item's index, so the members that
        // share a name are told apart; no two symbols share a name.
        std::vector<std::wstring> symbols;
        for (const auto& symbol : fla.symbols) {
            EXPECT_EQ(std::count(symbols.begin(), symbols.end(), symbol->name), 0) << fxtest::Narrow(symbol->name);
            symbols.push_back(symbol->name);
        }
        for (std::size_t i = 0; i < std::size(kSymbols); ++i) {
            if (!kSymbols[i].prefix)
                continue;
            const std::wstring name = kSymbols[i].prefix + std::to_wstring(i);
            EXPECT_EQ(std::count(symbols.begin(), symbols.end(), name), 1) << kSymbols[i].name;
        }
    });
}

} // namespace
