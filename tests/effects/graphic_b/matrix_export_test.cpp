// A project with two "Matrix" items exported in both document generations:
// each item's four symbols carry its index, and olefile lists the file.
#include "../support/fx_fla_export.h"
#include "../support/fx_player_support.h"

namespace {

class MatrixExport : public fxtest::FlaExportTest { };

TEST_F(MatrixExport, ProjectsExportInBothGenerations)
{
    const std::vector<fxtest::PlayedItem> items = {
        {.text = "Hip", .x = 10, .y = 10, .fx = "name=\"Matrix\""},
        {.text = "Hop", .x = 10, .y = 60, .fx = "name=\"Matrix\" stop_code_strings=\"false\""},
    };
    text_data doc;
    ASSERT_NO_FATAL_FAILURE(ReadProject("matrix", 400, 120, 20, items, doc));
    ExpectBothGenerations(doc, "matrix", [](const FlaDocument& fla) {
        for (int item : {0, 1})
            for (const wchar_t* prefix : {L"Matrix_CodeString", L"Matrix_BgCodeString", L"Matrix_Bg", L"Matrix_FX"}) {
                const std::wstring name = prefix + std::to_wstring(item);
                EXPECT_TRUE(fxtest::SymbolNamed(fla, name) != nullptr) << fxtest::Narrow(name);
            }
    });
}

} // namespace
