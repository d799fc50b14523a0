// A project with two "Matrix" items exported in both document generations:
// each item's four symbols carry its index, and olefile lists the file.
#include <filesystem>
#include <fstream>

#include "../support/fx_movie_replay.h"
#include "../support/fx_player_support.h"
#include "animation/fla_export.h"
#include "core/path.h"
#include "effects/catalogue/effect_families.h"
#include "fla/fla_document.h"

namespace {

TEST(MatrixExport, ProjectsExportInBothGenerations)
{
    EffectRegistry::Get().Reset();
    UseEffectFamilies();
    EffectRegistry::Get().RegisterAll();
    const std::vector<fxtest::PlayedItem> items = {
        {.text = "Hip", .x = 10, .y = 10, .fx = "name=\"Matrix\""},
        {.text = "Hop", .x = 10, .y = 60, .fx = "name=\"Matrix\" stop_code_strings=\"false\""},
    };
    fxtest::TempDir dir;
    const auto project = dir.path / "matrix.qlt";
    std::ofstream(project) << fxtest::ProjectXml(400, 120, 20, items);
    text_data doc;
    ASSERT_TRUE(playertest::ReadProject(project, doc));
    ASSERT_EQ(doc.ItemCount(), 2);
    for (int version : {5, 7}) {
        SCOPED_TRACE(version);
        auto fla = BuildFlaDocument(doc, version);
        ASSERT_NE(fla, nullptr);
        for (int item : {0, 1})
            for (const wchar_t* prefix : {L"Matrix_CodeString", L"Matrix_BgCodeString", L"Matrix_Bg", L"Matrix_FX"}) {
                const std::wstring name = prefix + std::to_wstring(item);
                bool found = false;
                for (const auto& symbol : fla->symbols)
                    found = found || symbol->name == name;
                EXPECT_TRUE(found) << fxtest::Narrow(name);
            }
        const auto file = dir.path / ("matrix" + std::to_string(version) + ".fla");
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
