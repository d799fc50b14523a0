// A project of many letter sizes exported as FLA documents: every letter of
// every size is a library symbol, so the "Contents" stream numbers more
// classes and objects than one byte can, and its class references carry
// their high byte. Read back with olefile, every reference names its class.
#include <string>
#include <vector>

#include "../support/fx_fla_export.h"
#include "animation/text_data.h"
#include "fla/fla_document.h"

namespace {

using ManySizesExport = fxtest::FlaExportTest;

// 30 texts chained one after another, each in its own size of Arial (12 to
// 41 points), alternately bouncing and fading in, each fading out.
std::string ManySizesProject()
{
    std::string xml = "<xml version=\"1.0\" encoding=\"UTF-8\">\n"
                      "<quillet version_major=\"1\" version_minor=\"121\" platform=\"mac\">\n"
                      "<text_data width=\"550\" height=\"400\" fps=\"12\" bgcolor=\"0\" bgimage_use=\"false\" >\n"
                      "<text_items>\n";
    for (int i = 0; i < 30; ++i) {
        xml += "<text_item txt=\"Text number " + std::to_string(i + 1) + " \xCE\xA9\xD0\xB6\" fnt_name=\"Arial\" "
            + "font_size=\"" + std::to_string(12 + i) + "\" color=\"16777215\" x=\"10\" y=\"10\" "
            + "start_after_previous=\"" + (i > 0 ? "true" : "false") + "\" start_time=\"0\" >\n" + "<text_fx name=\""
            + (i % 2 ? "Fade In" : "Bounce") + "\" >\n<text_fx name=\"Fade Out\" />\n" + "</text_fx>\n</text_item>\n";
    }
    return xml + "</text_items>\n</text_data>\n</quillet>\n</xml>\n";
}

TEST_F(ManySizesExport, ClassReferencesPastOneByteNameTheirClasses)
{
    const auto project = dir.path / "Größen.qlt";
    std::ofstream(project) << ManySizesProject();
    text_data doc;
    ASSERT_TRUE(playertest::ReadProject(project, doc));
    ASSERT_EQ(doc.ItemCount(), 30);
    ASSERT_EQ(doc.ItemAt(29)->Fx()->name, L"Fade In");
    ASSERT_NE(doc.ItemAt(29)->Fx()->out_fx, nullptr);
    EXPECT_EQ(doc.ItemAt(29)->Fx()->out_fx->name, L"Fade Out");
    for (int version : {5, 7}) {
        SCOPED_TRACE("version " + std::to_string(version));
        auto fla = BuildFlaDocument(doc, version);
        ASSERT_NE(fla, nullptr);
        // Far more symbols than a one-byte reference could reach past.
        ASSERT_GT(fla->symbols.size(), 400u);
        ASSERT_NO_FATAL_FAILURE(ExpectExportListed(doc, "Größen", version));
        const auto file = dir.path / ("Größen" + std::to_string(version) + ".fla");
        const auto walked = dir.path / "walked.txt";
        ASSERT_EQ(
            fxtest::RunProgram({"/usr/bin/python3", std::string(QUILLET_SOURCE_DIR) + "/tests/fla/data/fla_contents.py",
                                   file.string(), version == 7 ? "2" : "1"},
                walked),
            0)
            << fxtest::Slurp(walked);
        // The swatches' class follows the page, every symbol and the page's
        // class; each of the 258 swatches after the first refers to it.
        const std::string colours = "class " + std::to_string(fla->symbols.size() + 3) + " CColorDef\n";
        EXPECT_NE(fxtest::Slurp(walked).find(colours), std::string::npos) << fxtest::Slurp(walked);
        const std::string references = "references " + std::to_string(fla->symbols.size() + 258) + "\n";
        EXPECT_NE(fxtest::Slurp(walked).find(references), std::string::npos) << fxtest::Slurp(walked);
    }
}

} // namespace
