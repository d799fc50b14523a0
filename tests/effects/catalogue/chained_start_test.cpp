// Texts chained one after the other, read back from the built movie's tags
// for every effect of the catalogue: a text set to start after the previous
// one is placed on the frame its predecessor's sprite stops on, the frame
// after that item's entry, hold and exit (where an exit has taken its
// letters away), whatever each effect's times in milliseconds round to at
// the frame rate.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../../animation/fx_file_support.h"
#include "../../animation/project_test_support.h"
#include "../support/fx_movie_replay.h"
#include "animation/effect_registry.h"
#include "animation/movie_builder.h"
#include "animation/text_data.h"
#include "animation/text_fx.h"
#include "animation/text_item.h"
#include "core/path.h"
#include "core/text_encoding.h"
#include "core/xml_document.h"
#include "core/xml_writer.h"
#include "effects/catalogue/effect_families.h"
#include "swf/define_sprite_tag.h"
#include "swf/display_list_tags.h"
#include "swf/do_action_tag.h"

namespace {

// A one-line and a two-line text, the second with a letter beyond ASCII.
const wchar_t* const kTexts[] = {L"Quill", L"Grüße\rQuill"};
const double kRates[] = {12.0, 24.0, 30.0};
// Items per movie: well within the 65535 frames of a main sprite at 30
// frames a second, whatever the effects.
constexpr std::size_t kItemsPerMovie = 48;

// How one item's sprite ends, read from its tags: the frame its Stop is
// on and its frames.
struct SpriteEnd {
    int stop = -1;
    int frames = 0;
};

SpriteEnd EndOf(const DefineSpriteTag& sprite)
{
    SpriteEnd end;
    end.frames = sprite.frame_count();
    int frame = 0;
    for (const SwfTag* tag : sprite.Tags()) {
        if (tag->TagCode() == 1)
            ++frame;
        else if (tag->TagCode() == 12 && end.stop < 0)
            for (const auto& action : static_cast<const DoActionTag*>(tag)->Actions())
                if (action->ActionCode() == 0x07)
                    end.stop = frame;
    }
    return end;
}

// Each item sprite the main sprite places, by its name, with the frame of
// its first placing.
struct Placing {
    int frame = 0;
    std::uint16_t sprite = 0;
};

class ChainedStart : public CatalogueTest {
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        UseEffectFamilies(registry());
        registry().RegisterAll();
        for (const text_fx* fx : registry().Exits())
            if (fx->name == L"[None]")
                no_exit = fx;
        for (const text_fx* fx : registry().Entries())
            if (fx->name == L"[None]")
                plain_entry = fx;
        ASSERT_NE(no_exit, nullptr);
        ASSERT_NE(plain_entry, nullptr);
    }
    void TearDown() override
    {
        // The tests after these find the catalogue without its families.
        CatalogueTest::TearDown();
        registry().UseFamilies({});
    }

    struct Pair {
        const text_fx* entry;
        const text_fx* exit;
        std::uint32_t entry_delay; // the entry's delay in ms; kKeep keeps its own
    };
    static constexpr std::uint32_t kKeep = 0xFFFFFFFFu;

    static std::string Name(const Pair& pair)
    {
        return fxtest::Narrow(pair.entry->name) + " / " + fxtest::Narrow(pair.exit->name);
    }

    // The pairs as a chain of texts in one movie at the rate: each item
    // after the first starts after the previous one. Checks the main
    // sprite's placings against each predecessor's sprite.
    void CheckChain(const std::vector<Pair>& pairs, double rate, const wchar_t* text)
    {
        text_data doc;
        ASSERT_TRUE(doc.SetFps(rate));
        for (const Pair& pair : pairs) {
            auto* item = new text_item();
            item->SetText(text);
            item->SetDuration(500);
            item->SetStartAfterPrevious(true);
            text_fx* fx = pair.entry->Clone();
            if (pair.entry_delay != kKeep)
                fx->apply_delay = pair.entry_delay;
            fx->SetOutFx(pair.exit->Clone());
            item->SetFx(fx);
            doc.InsertItem(item, doc.ItemCount());
        }
        doc.ChainStartTimes();
        const std::string file = scratch.File("chain.swf");
        SwfBuildResult result;
        ASSERT_TRUE(BuildSwfMovie(doc, FxScratch::AsPath(file), -1, false, &result)) << fxtest::Narrow(result.error);
        const auto tags = fxtest::ReadMovieTags(file);
        const DefineSpriteTag* main = nullptr;
        for (const auto& tag : tags)
            if (tag->TagCode() == 39)
                main = static_cast<const DefineSpriteTag*>(tag.get());
        ASSERT_NE(main, nullptr);
        std::map<std::wstring, Placing> placings;
        int frame = 0;
        for (const SwfTag* tag : main->Tags()) {
            if (tag->TagCode() == 1)
                ++frame;
            if (tag->TagCode() != 26)
                continue;
            const auto* place = static_cast<const PlaceObject2Tag*>(tag);
            if (place->hasCharacter && place->hasName && !placings.count(place->name))
                placings[place->name] = {frame, place->characterId};
        }
        ASSERT_EQ(placings.size(), pairs.size());

        for (std::size_t i = 0; i < pairs.size(); ++i) {
            SCOPED_TRACE(Name(pairs[i]) + (i > 0 ? " after " + Name(pairs[i - 1]) : std::string()));
            const Placing& placing = placings[ItemName(static_cast<std::int32_t>(i))];
            const DefineSpriteTag* sprite = fxtest::FindSprite(tags, placing.sprite);
            ASSERT_NE(sprite, nullptr);
            const SpriteEnd end = EndOf(*sprite);
            // The sprite plays its frames once and stops on its last.
            EXPECT_EQ(end.stop, end.frames - 1);
            if (i == 0) {
                EXPECT_EQ(placing.frame, 0);
            } else {
                const Placing& before = placings[ItemName(static_cast<std::int32_t>(i - 1))];
                const SpriteEnd previous = EndOf(*fxtest::FindSprite(tags, before.sprite));
                EXPECT_EQ(placing.frame, before.frame + previous.stop)
                    << "placed " << placing.frame - (before.frame + previous.stop) << " frames off";
            }
            // The start time shown and saved is that frame's.
            EXPECT_EQ(StartFrameOf(rate, doc.ItemAt(static_cast<std::int64_t>(i))->start_time), placing.frame);
        }
    }

    // Every pair at every rate and on every text, in movies of a few dozen
    // items.
    void CheckAll(const std::vector<Pair>& pairs)
    {
        for (const double rate : kRates)
            for (const wchar_t* text : kTexts) {
                SCOPED_TRACE(std::to_string(rate) + " fps, " + std::to_string(std::wstring(text).size()) + " chars");
                for (std::size_t from = 0; from < pairs.size(); from += kItemsPerMovie - 1) {
                    // Each movie begins with the last item of the one before,
                    // so that every pair is once a chained second text.
                    const std::size_t to = std::min(pairs.size(), from + kItemsPerMovie);
                    ASSERT_NO_FATAL_FAILURE(
                        CheckChain(std::vector<Pair>(pairs.begin() + static_cast<std::ptrdiff_t>(from),
                                       pairs.begin() + static_cast<std::ptrdiff_t>(to)),
                            rate, text));
                    if (to == pairs.size())
                        break;
                }
            }
    }

    // The instance name the movie gives an item's sprite.
    static std::wstring ItemName(std::int32_t index) { return L"FX_" + std::to_wstring(index); }

    FxScratch scratch;
    const text_fx* no_exit = nullptr;
    const text_fx* plain_entry = nullptr;
};

TEST_F(ChainedStart, AfterEveryEntryTheNextTextStartsOnTheFrameItsSpriteStops)
{
    std::vector<Pair> pairs;
    for (const text_fx* entry : registry().Entries())
        pairs.push_back({entry, no_exit, kKeep});
    ASSERT_EQ(pairs.size(), 185u);
    CheckAll(pairs);
}

TEST_F(ChainedStart, AfterEveryExitTheNextTextStartsOnTheFrameItsSpriteStops)
{
    // Each exit after "[None]" with no delay between its letters: an entry
    // of no frames at all, which leaves the exit's own rounding to be seen.
    std::vector<Pair> pairs;
    for (const text_fx* exit : registry().Exits())
        pairs.push_back({plain_entry, exit, 0});
    ASSERT_EQ(pairs.size(), 23u);
    CheckAll(pairs);
}

TEST_F(ChainedStart, ASavedChainReopensToTheSameMovie)
{
    // Three texts, the second and third chained, whose effects' times in
    // milliseconds and frames disagree; at whole and fractional rates.
    const wchar_t* const chains[][3][2] = {
        {{L"Fade In", L"Fade Out"}, {L"[None]", L"Explode"}, {L"Typewrite", L"Blur Out"}},
        {{L"Matrix", L"Explode"}, {L"Typewrite", L"Fade Out"}, {L"[None]", L"Spin Out"}},
        {{L"360", L"Skew Off"}, {L"Drop Shadow", L"[None]"}, {L"[None]", L"Exit Left"}},
        {{L"[None]", L"Fade Out"}, {L"Typewrite", L"Explode"}, {L"Bouncy", L"Blur Out"}},
        {{L"Bouncy", L"Remove"}, {L"[None]", L"Fade Out"}, {L"Typewrite", L"Spin Out"}},
    };
    const auto find = [](const std::vector<text_fx*>& list, const wchar_t* name) -> const text_fx* {
        for (const text_fx* fx : list)
            if (fx->name == name)
                return fx;
        return nullptr;
    };
    qltest::Scratch dir;
    int n = 0;
    for (const float rate : {12.0f, 24.0f, 12.5f, 29.97f})
        for (const auto& chain : chains) {
            SCOPED_TRACE(fxtest::Narrow(chain[0][0]) + " at " + std::to_string(rate) + " fps");
            text_data doc;
            ASSERT_TRUE(doc.SetFps(rate));
            for (int i = 0; i < 3; ++i) {
                auto* item = new text_item();
                item->SetText(i == 1 ? L"Grüße\rQuill" : L"Quill");
                item->SetDuration(700);
                item->SetStartAfterPrevious(i > 0);
                const text_fx* entry = find(registry().Entries(), chain[i][0]);
                const text_fx* exit = find(registry().Exits(), chain[i][1]);
                ASSERT_NE(entry, nullptr);
                ASSERT_NE(exit, nullptr);
                text_fx* fx = entry->Clone();
                // Drop Shadow takes no exit.
                fx->SetOutFx(entry->out_fx ? exit->Clone() : nullptr);
                item->SetFx(fx);
                doc.InsertItem(item, doc.ItemCount());
            }
            doc.ChainStartTimes();
            const std::string name = "Grüße " + std::to_string(n++);
            const auto at = [&dir](const std::string& file) { return Path(Utf8ToWide((dir / file).string())); };
            ASSERT_TRUE(BuildSwfMovie(doc, at(name + ".swf"), -1, false));
            {
                XmlWriter writer;
                ASSERT_TRUE(writer.Open(at(name + ".qlt"), XmlWriterOptions(), true));
                ASSERT_TRUE(doc.WriteXml(writer));
                ASSERT_TRUE(writer.Close());
            }

            // Read back as it was saved, and chained again as opening does.
            for (const bool chained : {false, true}) {
                XmlDocument file;
                ASSERT_TRUE(file.Load(at(name + ".qlt")));
                XmlElement root, element;
                XmlChildren children;
                ASSERT_TRUE(file.GetRoot(root));
                ASSERT_TRUE(root.GetChildren(children));
                ASSERT_TRUE(children.At(0, element));
                text_data reopened;
                ASSERT_TRUE(reopened.ReadXml(element));
                ASSERT_EQ(reopened.ItemCount(), 3);
                if (chained)
                    reopened.ChainStartTimes();
                for (int i = 0; i < 3; ++i)
                    EXPECT_EQ(reopened.ItemAt(i)->start_time, doc.ItemAt(i)->start_time) << i;
                ASSERT_TRUE(BuildSwfMovie(reopened, at(name + " again.swf"), -1, false));
                EXPECT_EQ(qltest::ReadAll(dir / (name + " again.swf")), qltest::ReadAll(dir / (name + ".swf")))
                    << (chained ? "chained again" : "as saved");
            }
        }
}

} // namespace
