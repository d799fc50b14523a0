// An effect's value that makes a text longer than a movie can hold: the SWF
// build and both generations of FLA document refuse the project, naming the
// text and the field of the effect (or of its exit effect) with the value
// as the field shows it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "../../animation/fx_file_support.h"
#include "animation/effect_registry.h"
#include "animation/fla_export.h"
#include "animation/fx_params.h"
#include "animation/movie_builder.h"
#include "animation/text_data.h"
#include "animation/text_fx.h"
#include "animation/text_item.h"
#include "core/text_encoding.h"
#include "effects/catalogue/effect_families.h"

namespace {

// Holds the fixture for the refusal test: a registry filled with the catalogue's effects, helpers
// that copy an effect and set one of its values, and a scratch directory for the output.
class EffectValueRefusals : public CatalogueTest {
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        // The families have to be handed to the registry before RegisterAll, or Clone would find
        // no catalogue effects in it.
        UseEffectFamilies(registry());
        registry().RegisterAll();
    }

    // Searches the exits or the entries by exact name. The copy belongs to the caller, who hands
    // it on to an item or to an entry effect. An unknown name records a failure and gives nullptr.
    text_fx* Clone(const wchar_t* name, bool exit = false)
    {
        for (const text_fx* fx : exit ? registry().Exits() : registry().Entries())
            if (fx->name == name)
                return fx->Clone();
        ADD_FAILURE() << WideToUtf8Lossy(name);
        return nullptr;
    }

    // Sets the effect's value by the field's label.
    static void Set(text_fx& fx, const wchar_t* label, double value)
    {
        // A row may have no label, and building a wstring from null is undefined, so that is
        // tested first. The match is exact, colon included: "Speed:" here, though the message
        // shows it as "Speed".
        for (const FxParamRow& row : *fx.Params())
            if (row.label && std::wstring(row.label) == label)
                return FxSetParam(fx, row, value);
        ADD_FAILURE() << WideToUtf8Lossy(label);
    }

    // The umlaut takes each export through a path that is not plain ASCII.
    Path File(const std::string& name) const { return Path(Utf8ToWide(scratch.File("Bühne " + name))); }

    FxScratch scratch;
};

TEST_F(EffectValueRefusals, TheTextAndTheEffectsValueAreNamedInTheMovieAndTheFlaDocument)
{
    const struct {
        const char* what;
        std::function<void(text_data&, text_item&)> make;
        std::wstring cause;
    } cases[] = {
        {"a Matrix letter delay of 2000 s",
            [&](text_data&, text_item& item) {
                item.SetFx(Clone(L"Matrix"));
                // The field counts milliseconds: 2000000 is what the message shows as 2000.00
                // seconds.
                item.Fx()->apply_delay = 2000000;
            },
            L" Its effect \u201CMatrix\u201D has a \u201CDelay\u201D of 2000.00 seconds."},
        {"a Matrix of a thousand passes on a tall stage",
            [&](text_data& doc, text_item& item) {
                ASSERT_TRUE(doc.SetSize(320, 2000));
                item.SetFx(Clone(L"Matrix"));
                Set(*item.Fx(), L"Max Passes:", 1000);
            },
            L" Its effect \u201CMatrix\u201D has a \u201CMax Passes\u201D of 1000."},
        {"a fade of 2000 s at 120 frames a second",
            [&](text_data& doc, text_item& item) {
                // 2000 s at 120 frames a second are 240,000 frames, while an SWF header counts
                // frames in 16 bits, at most 65,535.
                ASSERT_TRUE(doc.SetFps(120));
                item.SetFx(Clone(L"Fade In"));
                Set(*item.Fx(), L"Speed:", 2000000);
            },
            L" Its effect \u201CFade In\u201D has a \u201CSpeed\u201D of 2000.00 seconds."},
        {"an exit fade of 2000 s at 120 frames a second",
            [&](text_data& doc, text_item& item) {
                ASSERT_TRUE(doc.SetFps(120));
                item.SetFx(Clone(L"Fade In"));
                // Only the exit gets the long speed; the entry keeps its own, so the message has
                // to blame the exit.
                text_fx* out = Clone(L"Fade Out", true);
                Set(*out, L"Speed:", 2000000);
                item.Fx()->SetOutFx(out);
            },
            L" Its exit effect \u201CFade Out\u201D has a \u201CSpeed\u201D of 2000.00 seconds."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        text_data doc;
        // An ordinary text goes first, so the refused one must be counted as "Text 2".
        auto* before = new text_item();
        before->SetText(L"Davor");
        doc.InsertItem(before, 0);
        auto* item = new text_item();
        item->SetText(L"Grüße Welt");
        item->SetStartAfterPrevious(true);
        doc.InsertItem(item, 1);
        c.make(doc, *item);
        // Runs after make, so that the start times follow from the frame rate and effect the case
        // has set.
        doc.ChainStartTimes();

        std::wstring why[3];
        SwfBuildResult built;
        EXPECT_FALSE(BuildSwfMovie(doc, File("film.swf"), -1, false, &built));
        why[0] = built.error;
        EXPECT_FALSE(ExportFla(doc, File("film5.fla"), 5, &why[1]));
        EXPECT_FALSE(ExportFla(doc, File("film7.fla"), 7, &why[2]));
        for (const std::wstring& w : why) {
            // The frame number is left open; only the sentence's start and the cause at its end
            // are fixed.
            EXPECT_TRUE(w.starts_with(L"Text 2 (\u201CGrüße Welt\u201D) would end on frame ")) << WideToUtf8Lossy(w);
            EXPECT_TRUE(w.ends_with(c.cause)) << WideToUtf8Lossy(w);
        }
        EXPECT_FALSE(std::filesystem::exists(scratch.File("Bühne film.swf")));
    }
}

} // namespace
