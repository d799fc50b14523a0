// Every effect of the catalogue once its build is over: the movie's writer
// and the FLA document it was built into belong to the build and are gone
// when it returns, so the effect and its exit hold neither, and asking
// their time afterwards gives the value counted at the stage they were
// built for, which they keep as values. (The sanitizer build reads any
// pointer left behind as memory already freed.)
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../../animation/fx_file_support.h"
#include "animation/effect_registry.h"
#include "animation/fla_export.h"
#include "animation/fx_limits.h"
#include "animation/fx_stage.h"
#include "animation/movie_builder.h"
#include "animation/text_data.h"
#include "animation/text_fx.h"
#include "animation/text_item.h"
#include "core/path.h"
#include "core/text_encoding.h"
#include "effects/catalogue/effect_families.h"

namespace {

class BuildTarget : public CatalogueTest {
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        UseEffectFamilies(registry());
        registry().RegisterAll();
    }

    // Items for the catalogue's entries from `first` up to `end`, their
    // exits in turn, at a rate of the document's own, so that a rate read
    // from the build would show.
    static void Fill(text_data& doc, std::size_t first, std::size_t end)
    {
        const std::vector<text_fx*>& entries = EffectRegistry::Get().Entries();
        const std::vector<text_fx*>& exits = EffectRegistry::Get().Exits();
        ASSERT_FALSE(exits.empty());
        doc.fps = 30.0f;
        for (std::size_t n = first; n < std::min(end, entries.size()); ++n) {
            auto* item = new text_item();
            item->SetText(L"Two lines\rof text");
            item->SetDuration(500);
            item->SetStartAfterPrevious(true);
            text_fx* fx = entries[n]->Clone();
            fx->SetOutFx(exits[n % exits.size()]->Clone());
            item->SetFx(fx);
            doc.InsertItem(item, doc.ItemCount());
        }
    }

    // The last item lasts longer than 65535 frames: the longest a text may
    // show, 2,000 s, at 40 frames a second.
    static void MakeLastTooLong(text_data& doc)
    {
        doc.fps = 40.0f;
        ASSERT_TRUE(doc.ItemAt(doc.ItemCount() - 1)->SetDuration(2'000'000));
    }

    // A file in the scratch folder, by a name beyond ASCII.
    Path File(const std::string& name) const { return Path(Utf8ToWide(scratch.File("Bühne " + name))); }

    // Each item's entry and exit after the build: no writer and no
    // document, and the time the item has at the document's stage.
    static void ExpectLetGo(text_data& doc)
    {
        const double rate = doc.fps;
        const FxStage stage{rate, doc.width * 20, doc.height * 20};
        for (std::int32_t i = 0; i < doc.ItemCount(); ++i) {
            text_item* item = doc.ItemAt(i);
            text_fx* fx = item->effect.get();
            ASSERT_NE(fx, nullptr);
            ASSERT_NE(fx->out_fx, nullptr);
            const std::wstring name = fx->name + L" / " + fx->out_fx->name;
            SCOPED_TRACE(WideToUtf8Lossy(name));
            EXPECT_EQ(fx->swf_writer, nullptr);
            EXPECT_EQ(fx->fla_document, nullptr);
            EXPECT_EQ(fx->out_fx->swf_writer, nullptr);
            EXPECT_EQ(fx->out_fx->fla_document, nullptr);

            // Asked directly, as nothing in the application does today.
            const std::uint32_t entry_ms = fx->TextMs(item->text, true);
            const std::uint32_t exit_ms = fx->out_fx->TextMs(item->text, false);
            EXPECT_EQ(fx->MsToFrames(1000), rate);
            EXPECT_EQ(fx->out_fx->MsToFrames(1000), rate);
            EXPECT_EQ(fx->out_fx->FramesToMs(static_cast<std::uint64_t>(rate)), 1000u);
            EXPECT_EQ(fx->StageHeight(), stage.height);
            EXPECT_EQ(fx->out_fx->StageWidth(), stage.width);

            FxItemFacts facts;
            ASSERT_TRUE(text_fx::FactsOf(item, facts));
            EXPECT_EQ(fxlimits::Add(entry_ms, facts.duration), fx->ItemMs(facts, stage, true));
            EXPECT_EQ(fxlimits::Add(exit_ms, facts.duration), fx->out_fx->ItemMs(facts, stage, false));
        }
    }

    FxScratch scratch;
};

TEST_F(BuildTarget, EveryEffectLetsGoOfTheMovieWriterWhenTheBuildEnds)
{
    text_data doc;
    Fill(doc, 0, registry().Entries().size());
    SwfBuildResult result;
    ASSERT_TRUE(BuildSwfMovie(doc, File("movie.swf"), -1, false, &result, SwfBuildOptions{}))
        << WideToUtf8Lossy(result.error);
    ExpectLetGo(doc);
}

TEST_F(BuildTarget, EveryEffectLetsGoOfTheMovieWriterWhenTheBuildFails)
{
    // The last item lasts longer than a movie can: every other item is
    // built, and its own build fails once it has begun.
    text_data doc;
    Fill(doc, 0, registry().Entries().size());
    MakeLastTooLong(doc);
    SwfBuildResult result;
    ASSERT_FALSE(BuildSwfMovie(doc, File("too long.swf"), -1, false, &result, SwfBuildOptions{}));
    // The refusal names the text and the value that makes it too long.
    EXPECT_TRUE(result.error.starts_with(
        L"Text " + std::to_wstring(doc.ItemCount()) + L" (\u201CTwo lines of text\u201D) would end on frame "))
        << WideToUtf8Lossy(result.error);
    EXPECT_TRUE(result.error.ends_with(L" Its duration is 2000.00 seconds.")) << WideToUtf8Lossy(result.error);
    ExpectLetGo(doc);
}

// An FLA document names a few hundred symbols at most: the catalogue goes
// in parts, each exported by both generations of writers.
TEST_F(BuildTarget, EveryEffectLetsGoOfTheFlaDocumentWhenTheExportEnds)
{
    constexpr std::size_t kPart = 40;
    for (std::size_t first = 0; first < registry().Entries().size(); first += kPart) {
        text_data doc;
        Fill(doc, first, first + kPart);
        for (const int version : {5, 7}) {
            SCOPED_TRACE("from entry " + std::to_string(first) + ", version " + std::to_string(version));
            ASSERT_TRUE(ExportFla(
                doc, File("part " + std::to_string(first) + "." + std::to_string(version) + ".fla"), version));
            ExpectLetGo(doc);
        }
    }
}

TEST_F(BuildTarget, EveryEffectLetsGoOfTheFlaDocumentWhenTheExportFails)
{
    text_data doc;
    Fill(doc, 0, 40);
    MakeLastTooLong(doc);
    EXPECT_FALSE(ExportFla(doc, File("too long.fla"), 7));
    EXPECT_EQ(doc.ItemAt(doc.ItemCount() - 1)->effect->build_error, L"An item lasts more than 65535 frames.");
    ExpectLetGo(doc);
}

} // namespace
