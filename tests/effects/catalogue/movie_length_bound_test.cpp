// The movie builder's early refusal over the whole catalogue: an item of the
// same kind as one built before it never comes out shorter (unless its
// build drew on chance), so the bound the builder keeps never passes the
// real length; and items of one kind are exactly the equal ones.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "../../animation/fx_file_support.h"
#include "animation/effect_registry.h"
#include "animation/fx_params.h"
#include "animation/movie_builder.h"
#include "animation/movie_length_estimate.h"
#include "animation/text_data.h"
#include "animation/text_fx.h"
#include "animation/text_item.h"
#include "core/app_services.h"
#include "core/path.h"
#include "effects/catalogue/effect_families.h"

namespace {

class MovieLengthBound : public CatalogueTest {
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        UseEffectFamilies(registry());
        registry().RegisterAll();
        dir = std::filesystem::path(scratch.File("movies"));
        std::filesystem::create_directories(dir);
    }

    text_item* Add(text_data& doc, const text_fx* entry, const text_fx* exit, const std::wstring& text)
    {
        auto* item = new text_item();
        item->SetText(text);
        item->SetDuration(500);
        item->SetStartAfterPrevious(true);
        text_fx* fx = entry->Clone();
        fx->SetOutFx(exit ? exit->Clone() : nullptr);
        item->SetFx(fx);
        doc.InsertItem(item, doc.ItemCount());
        return item;
    }

    bool Build(text_data& doc, const std::string& name, std::uint64_t limit, std::wstring* error = nullptr)
    {
        SwfBuildResult result;
        SwfBuildOptions options;
        options.lengthLimit = limit;
        const bool ok = BuildSwfMovie(doc, Path((dir / name).wstring()), -1, false, &result, options);
        if (error)
            *error = result.error;
        return ok;
    }

    std::string Name(const text_item& item)
    {
        const text_fx* fx = item.effect.get();
        std::wstring name = fx->name + L" / " + (fx->out_fx ? fx->out_fx->name : L"none");
        return std::string(name.begin(), name.end());
    }

    FxScratch scratch;
    std::filesystem::path dir;
};

TEST_F(MovieLengthBound, EveryEffectBuildsItsTwinAtLeastAsLongAndTheBoundHoldsToTheByte)
{
    // Every entry effect twice in a row, the exits in turn: the second of
    // each pair finds its glyphs, letter clip and effect clips defined.
    const std::vector<text_fx*>& entries = registry().Entries();
    const std::vector<text_fx*>& exits = registry().Exits();
    ASSERT_FALSE(entries.empty());
    ASSERT_FALSE(exits.empty());
    text_data doc;
    for (std::size_t n = 0; n < entries.size(); ++n)
        for (int twice = 0; twice < 2; ++twice)
            Add(doc, entries[n], exits[n % exits.size()], L"Twins alike\ron two lines");
    std::wstring error;
    ASSERT_TRUE(Build(doc, "full.swf", 0xFFFFFFFFu, &error)) << std::string(error.begin(), error.end());
    const std::uint64_t full = std::filesystem::file_size(dir / "full.swf");

    int twins = 0;
    for (std::int32_t i = 0; i + 1 < doc.ItemCount(); i += 2) {
        const std::uint32_t first = doc.ItemAt(i)->effect->item_sprite_bytes;
        const std::uint32_t second = doc.ItemAt(i + 1)->effect->item_sprite_bytes;
        EXPECT_GT(first, 0u) << Name(*doc.ItemAt(i));
        if (second >= first) {
            twins += second == first;
            continue;
        }
        // Shorter is allowed only to a build that draws on chance, which the
        // builder leaves uncounted.
        const std::uint64_t draws = RandomDraws();
        ASSERT_TRUE(BuildSwfMovie(doc, Path((dir / "one.swf").wstring()), i, false));
        EXPECT_NE(RandomDraws(), draws) << Name(*doc.ItemAt(i)) << ": the twin is " << first - second
                                        << " bytes shorter and nothing was drawn";
    }
    EXPECT_GT(twins, static_cast<int>(entries.size()) / 2);

    EXPECT_TRUE(Build(doc, "exact.swf", full, &error)) << std::string(error.begin(), error.end());
    EXPECT_FALSE(Build(doc, "short.swf", full - 1, &error));
    EXPECT_EQ(error.find(L"sure"), std::wstring::npos) << std::string(error.begin(), error.end());
}

TEST_F(MovieLengthBound, ItemsOfOneKindAreEqualInEverythingTheirSpritesAreMadeOf)
{
    // An effect with a parameter table, each of whose rows is changed in
    // turn by the least step its field can take.
    const text_fx* effect = nullptr;
    for (const text_fx* entry : registry().Entries())
        if (entry->Params() && entry->Params()->rows.size() >= 2) {
            effect = entry;
            break;
        }
    ASSERT_NE(effect, nullptr);
    const text_fx* exit = registry().Exits().front();

    text_data doc;
    Add(doc, effect, exit, L"Alike");
    Add(doc, effect, exit, L"Alike"); // the same kind
    Add(doc, effect, exit, L"Alikf");
    Add(doc, effect, nullptr, L"Alike");
    Add(doc, effect, exit, L"Alike")->SetX(1);
    Add(doc, effect, exit, L"Alike")->SetScaleX(std::nextafter(100.0, 200.0));
    Add(doc, effect, registry().Exits().back(), L"Alike");
    const std::size_t rows = effect->Params()->rows.size();
    for (const FxParamRow& row : *effect->Params()) {
        text_fx* fx = Add(doc, effect, exit, L"Alike")->effect.get();
        const double value = FxGetParam(*fx, row);
        const bool whole = row.field.type != FxFieldRef::kF64 && row.field.type != FxFieldRef::kF32;
        const double step = whole ? 1.0 : std::abs(value) * 1e-6 + 1e-6;
        FxSetParam(*fx, row, value + step);
        if (FxGetParam(*fx, row) == value)
            FxSetParam(*fx, row, value - step);
        ASSERT_NE(FxGetParam(*fx, row), value) << row.attribute;
    }
    auto* none = Add(doc, effect, exit, L"Alike");
    none->effect.reset();

    const std::vector<std::int32_t> kinds = ItemSpriteKinds(doc);
    ASSERT_EQ(kinds.size(), static_cast<std::size_t>(doc.ItemCount()));
    EXPECT_EQ(kinds[0], 0);
    EXPECT_EQ(kinds[1], 0);
    for (std::size_t i = 2; i + 1 < kinds.size(); ++i)
        EXPECT_EQ(kinds[i], static_cast<std::int32_t>(i - 1)) << "item " << i << " of " << 7 + rows;
    EXPECT_EQ(kinds.back(), -1);
}

} // namespace
