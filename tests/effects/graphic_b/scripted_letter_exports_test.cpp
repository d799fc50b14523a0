// The scripted and random letter clips of the family in one project,
// exported by both generations of writers: each item's symbols carry its
// index, and olefile lists the file.
#include <fstream>
#include <string>
#include <vector>

#include "../support/fx_catalogue_support.h"
#include "../support/fx_clip_movie.h"
#include "../support/fx_player_support.h"
#include "animation/fla_export.h"
#include "core/path.h"
#include "effects/catalogue/effect_families.h"
#include "fla/fla_document.h"

namespace {

TEST(ScriptedLetterClips, ProjectsExportInBothGenerations)
{
    EffectRegistry::Get().Reset();
    UseEffectFamilies();
    EffectRegistry::Get().RegisterAll();
    const char* const effects[]
        = {"Psychedelic 1", "Psychedelic 2", "Equalizer", "Rainbow", "Rainbow Random", "Typewrite"};
    std::vector<fxtest::PlayedItem> items;
    int y = 10;
    for (const char* effect : effects) {
        items.push_back({.text = "Hip", .x = 10, .y = y, .fx = fxtest::NamedFx(effect)});
        y += 40;
    }
    // By item: Psychedelic 2 keeps Psychedelic 1's name.
    const std::vector<std::wstring> symbols = {L"Psychedelic1Swap_FX0", L"Psychedelic1_FX0", L"Psychedelic1_FX1",
        L"Equalizer_Line2", L"Equalizer_Actions2", L"Equalizer_FX2", L"Rainbow_FX3", L"RainbowRandom_FX4",
        L"Typewrite_CursorShape5", L"Typewrite_CursorAnim5", L"Typewrite_FX5"};
    fxtest::TempDir dir;
    const auto project = dir.path / "scripted.qlt";
    std::ofstream(project) << fxtest::ProjectXml(400, 300, 20, items);
    text_data doc;
    ASSERT_TRUE(playertest::ReadProject(project, doc));
    ASSERT_EQ(doc.ItemCount(), 6);
    for (int version : {5, 7}) {
        SCOPED_TRACE(version);
        auto fla = BuildFlaDocument(doc, version);
        ASSERT_NE(fla, nullptr);
        for (const std::wstring& name : symbols) {
            bool found = false;
            for (const auto& symbol : fla->symbols)
                found = found || symbol->name == name;
            EXPECT_TRUE(found) << fxtest::Narrow(name);
        }
        const auto file = dir.path / ("scripted" + std::to_string(version) + ".fla");
        ASSERT_TRUE(ExportFla(doc, Path(file.wstring()), version));
        const auto listing = dir.path / "listing.txt";
        ASSERT_EQ(
            fxtest::RunProgram(
                {"/usr/bin/python3", std::string(QUILLET_SOURCE_DIR) + "/tests/fla/data/ole_dump.py", file.string()},
                listing),
            0)
            << fxtest::Slurp(listing);
        EXPECT_NE(fxtest::Slurp(listing).find(" stream Contents "), std::string::npos);
    }
    EffectRegistry::Get().Reset();
}

} // namespace
