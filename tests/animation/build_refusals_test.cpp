// Projects no movie can hold, refused alike by the SWF build, the preview of
// the text and both generations of FLA document, each refusal naming the
// text by its row and first words and the value that makes it too long; and
// the largest values that still make a movie.
#include "test_paths.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "animation/build_refusals.h"
#include "animation/effect_registry.h"
#include "animation/fla_export.h"
#include "animation/movie_builder.h"
#include "animation/text_data.h"
#include "animation/text_fx.h"
#include "animation/text_item.h"
#include "core/text_encoding.h"
#include "project_test_support.h"

using qltest::Scratch;

namespace {

class BuildRefusals : public ::testing::Test {
protected:
    void SetUp() override
    {
        EffectRegistry::Get().Reset();
        EffectRegistry::Get().RegisterAll();
    }
    void TearDown() override { EffectRegistry::Get().Reset(); }

    // A text under "[None]", whose letters come 200 ms apart and take no
    // frames of their own: "Grüße" plays 4 × 2 = 8 frames at 12 a second,
    // 4 × 24 = 96 at 120.
    static text_item* Add(text_data& doc, const std::wstring& text)
    {
        auto* item = new text_item();
        item->SetText(text);
        doc.InsertItem(item, doc.ItemCount());
        return item;
    }

    // Why each way of making the project refuses it (empty when it makes
    // it): the movie of every text, the movie of the text at `index`
    // alone, and the two generations of FLA document.
    struct Refusals {
        std::wstring movie, alone, fla5, fla7;
    };
    Refusals Refuse(text_data& doc, std::int32_t index)
    {
        Refusals why;
        SwfBuildResult built;
        if (!BuildSwfMovie(doc, At("Grüße.swf"), -1, false, &built))
            why.movie = built.error;
        SwfBuildResult alone;
        if (!BuildSwfMovie(doc, At("Grüße allein.swf"), index, false, &alone))
            why.alone = alone.error;
        for (const int version : {5, 7}) {
            std::wstring reason;
            const std::string name = "Grüße " + std::to_string(version) + ".fla";
            const bool written = ExportFla(doc, At(name), version, &reason);
            if (!written)
                (version == 5 ? why.fla5 : why.fla7) = reason;
            EXPECT_EQ(written, std::filesystem::exists(dir / name)) << version;
        }
        EXPECT_EQ(why.movie.empty(), std::filesystem::exists(dir / "Grüße.swf"));
        return why;
    }

    // A file of the scratch folder, by its name in UTF-8.
    Path At(const std::string& name) const { return Path(Utf8ToWide((dir / name).string())); }

    Scratch dir;
};

std::string Narrow(const std::wstring& text) { return WideToUtf8Lossy(text); }

constexpr wchar_t kLimit[] = L"but a text must end by frame 65,533: a movie holds 65535 frames.";

TEST_F(BuildRefusals, ATextTooLongIsNamedWithTheValueThatMakesItSoInEveryBuild)
{
    const struct {
        const char* what;
        std::function<void(text_data&)> make;
        std::wstring why;
    } cases[] = {
        {"repeats as many times as a project can hold",
            [](text_data& doc) {
                text_item* item = Add(doc, L"Grüße");
                item->SetLoop(kItemLoopTimes);
                item->SetLoopCount(4294967295u);
            },
            // 4294967296 passes of 8 frames and one.
            std::wstring(L"Text 1 (\u201CGrüße\u201D) would end on frame 38,654,705,664 at 12 frames a second, ")
                + kLimit + L" It repeats 4294967295 times."},
        {"one repeat more than a movie can ever hold",
            [](text_data& doc) {
                text_item* item = Add(doc, L"ä");
                item->SetLoop(kItemLoopTimes);
                item->SetLoopCount(text_item::MaxLoopCount() + 1);
            },
            std::wstring(L"Text 1 (\u201Cä\u201D) would end on frame 65,534 at 12 frames a second, ") + kLimit
                + L" It repeats 65533 times."},
        {"a letter delay of 2000 seconds", [](text_data& doc) { Add(doc, L"Grüße")->Fx()->apply_delay = 2000000; },
            std::wstring(L"Text 1 (\u201CGrüße\u201D) would end on frame 96,000 at 12 frames a second, ") + kLimit
                + L" Its effect \u201C[None]\u201D has a \u201CDelay\u201D of 2000.00 seconds."},
        {"the latest start at 120 frames a second",
            [](text_data& doc) {
                doc.SetFps(120);
                Add(doc, L"Grüße")->SetStartTime(2000000);
            },
            std::wstring(L"Text 1 (\u201CGrüße\u201D) would end on frame 240,096 at 120 frames a second, ") + kLimit
                + L" It starts at 2000.00 seconds."},
        {"the longest duration at 120 frames a second",
            [](text_data& doc) {
                doc.SetFps(120);
                Add(doc, L"Grüße")->SetDuration(2000000);
            },
            std::wstring(L"Text 1 (\u201CGrüße\u201D) would end on frame 240,096 at 120 frames a second, ") + kLimit
                + L" Its duration is 2000.00 seconds."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The text too long is the third, after two that fit; a long text
        // is named by its first 24 letters.
        text_data doc;
        Add(doc, L"Erste Zeile, die länger ist als vierundzwanzig Zeichen");
        Add(doc, L"Zweite")->SetStartAfterPrevious(true);
        c.make(doc);
        doc.ChainStartTimes();
        std::wstring why = c.why;
        why.replace(why.find(L"Text 1"), 6, L"Text 3");
        const Refusals refused = Refuse(doc, 2);
        EXPECT_EQ(refused.movie, why) << Narrow(refused.movie);
        EXPECT_EQ(refused.fla5, why) << Narrow(refused.fla5);
        EXPECT_EQ(refused.fla7, why) << Narrow(refused.fla7);
        // Alone, the text starts on the movie's first frame.
        if (why.find(L"It starts at") == std::wstring::npos)
            EXPECT_EQ(refused.alone, why) << Narrow(refused.alone);
        else
            EXPECT_EQ(refused.alone, L"") << Narrow(refused.alone);
        // The texts before it are named as the list shows them.
        EXPECT_EQ(TextTitle(doc, 0, false), L"text 1 (\u201CErste Zeile, die länger\u2026\u201D)");
    }
}

TEST_F(BuildRefusals, TheMostRepeatsTheTextTabTakesMakeAMovieOfAShortText)
{
    text_data doc;
    text_item* item = Add(doc, L"ä");
    item->SetLoop(kItemLoopTimes);
    item->SetLoopCount(text_item::MaxLoopCount());
    const Refusals made = Refuse(doc, 0);
    EXPECT_EQ(made.movie, L"") << Narrow(made.movie);
    EXPECT_EQ(made.alone, L"") << Narrow(made.alone);
    EXPECT_EQ(made.fla5, L"") << Narrow(made.fla5);
    EXPECT_EQ(made.fla7, L"") << Narrow(made.fla7);
}

// The help's example: a text chained after one that ends past the latest
// start is put at that start, where it would play over the text before it;
// no movie is made of it until the text above is shorter.
TEST_F(BuildRefusals, AChainPastTheLatestStartIsRefusedAsTheHelpSays)
{
    const std::string help
        = qltest::ReadText(std::filesystem::path(QUILLET_SOURCE_DIR) / "resources" / "help" / "index.html");
    EXPECT_NE(help.find("A text that would start later than 33:20.00, the latest start there is, starts\nthere, and "
                        "the movie cannot be made until the texts above it are shorter: a\npreview, a publish or an "
                        "export says which text cannot start after the one\nabove it"),
        std::string::npos);

    // Text 1 at 33:10.00 (frame 23,880 at 12 a second) plays 366 frames:
    // 4 × 2 between its letters and 29.8 s held. Texts 2 and 3 follow it.
    text_data doc;
    text_item* first = Add(doc, L"Grüße");
    first->SetStartTime(1990000);
    first->SetDuration(29800);
    Add(doc, L"Zweite")->SetStartAfterPrevious(true);
    Add(doc, L"Dritte")->SetStartAfterPrevious(true);
    doc.ChainStartTimes();
    ASSERT_EQ(first->Frames(true), 366u);
    ASSERT_EQ(doc.ItemAt(1)->start_time, 2000000u);
    ASSERT_EQ(doc.ItemAt(2)->start_time, 2000000u);

    const std::wstring why = L"Text 2 (\u201CZweite\u201D) cannot start after text 1 (\u201CGrüße\u201D): that text "
                             L"ends at 2020.50 seconds, and no text can start later than 2000.00 seconds. Shorten "
                             L"the texts above it, or give it a start time of its own.";
    const Refusals refused = Refuse(doc, 1);
    EXPECT_EQ(refused.movie, why) << Narrow(refused.movie);
    EXPECT_EQ(refused.fla5, why) << Narrow(refused.fla5);
    EXPECT_EQ(refused.fla7, why) << Narrow(refused.fla7);
    // The text alone is previewed from the movie's first frame.
    EXPECT_EQ(refused.alone, L"") << Narrow(refused.alone);

    // Held 8.5 s (102 frames), text 1 ends on frame 23,990: text 2 follows
    // it, and text 3, 5 × 2 frames later, starts on the latest start.
    first->SetDuration(8500);
    doc.ChainStartTimes();
    ASSERT_EQ(doc.ItemAt(2)->start_time, 2000000u);
    const Refusals made = Refuse(doc, 1);
    EXPECT_EQ(made.movie, L"") << Narrow(made.movie);
    EXPECT_EQ(made.fla5, L"") << Narrow(made.fla5);
    EXPECT_EQ(made.fla7, L"") << Narrow(made.fla7);
}

} // namespace
