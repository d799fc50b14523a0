#pragma once
// Whole projects exported as FLA documents, for the export tests of every
// family: a project of items written as the application saves it and read
// back with the catalogue of every family, the document a generation of
// writers builds from it, and the file it writes, listed by olefile.
#include "test_paths.h"
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "animation/fla_export.h"
#include "core/path.h"
#include "core/text_encoding.h"
#include "fla/fla_document.h"
#include "fx_movie_replay.h"
#include "fx_player_support.h"

namespace fxtest {

// The document's symbol of that name, or null.
inline const FlaSymbol* SymbolNamed(const FlaDocument& fla, const std::wstring& name)
{
    for (const auto& symbol : fla.symbols)
        if (symbol->name == name)
            return symbol.get();
    return nullptr;
}

// A scratch folder and the catalogue of every family, as the application
// fills it.
class FlaExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EffectRegistry::Get().Reset();
        UseEffectFamilies();
        EffectRegistry::Get().RegisterAll();
    }
    void TearDown() override { EffectRegistry::Get().Reset(); }

    // Writes the project as stem.qlt and reads it back as the application
    // would, every item with it.
    void ReadProject(
        const std::string& stem, int width, int height, int size, const std::vector<PlayedItem>& items, text_data& doc)
    {
        const auto project = dir.path / (stem + ".qlt");
        std::ofstream(project) << ProjectXml(width, height, size, items);
        ASSERT_TRUE(playertest::ReadProject(project, doc));
        ASSERT_EQ(doc.ItemCount(), static_cast<int>(items.size()));
    }

    // Exports the project with the writers of `version` as
    // stem<version>.fla; olefile lists the file and finds the document's
    // stream in it.
    void ExpectExportListed(text_data& doc, const std::string& stem, int version)
    {
        const auto file = dir.path / (stem + std::to_string(version) + ".fla");
        ASSERT_TRUE(ExportFla(doc, Path(Utf8ToWide(file.string())), version));
        const auto listing = dir.path / "listing.txt";
        ASSERT_EQ(RunProgram({"/usr/bin/python3", std::string(QUILLET_SOURCE_DIR) + "/tests/fla/data/ole_dump.py",
                                 file.string()},
                      listing),
            0)
            << Slurp(listing);
        EXPECT_NE(Slurp(listing).find(" stream Contents "), std::string::npos);
    }

    // For each generation of writers: the document it builds, handed to
    // `check`, then the file it writes, listed.
    void ExpectBothGenerations(
        text_data& doc, const std::string& stem, const std::function<void(const FlaDocument&)>& check)
    {
        for (int version : {5, 7}) {
            SCOPED_TRACE("version " + std::to_string(version));
            auto fla = BuildFlaDocument(doc, version);
            ASSERT_NE(fla, nullptr);
            check(*fla);
            ASSERT_NO_FATAL_FAILURE(ExpectExportListed(doc, stem, version));
        }
    }

    TempDir dir;
};

} // namespace fxtest
