// The scripted and random letter clips of the family in one project,
// exported by both generations of writers: each item's symbols carry its
// index, and olefile lists the file.
#include <string>
#include <vector>

#include "../support/fx_catalogue_support.h"
#include "../support/fx_fla_export.h"
#include "effects/catalogue/effect_families.h"

namespace {

using ScriptedLetterClips = fxtest::FlaExportTest;

TEST_F(ScriptedLetterClips, ProjectsExportInBothGenerations)
{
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
    text_data doc;
    ASSERT_NO_FATAL_FAILURE(ReadProject("scripted", 400, 300, 20, items, doc));
    ExpectBothGenerations(doc, "scripted", [&](const FlaDocument& fla) {
        for (const std::wstring& name : symbols)
            EXPECT_NE(fxtest::SymbolNamed(fla, name), nullptr) << fxtest::Narrow(name);
    });
}

} // namespace
