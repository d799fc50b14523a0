// All 28 rotation effects played in Ruffle in one movie: one item each at
// a short speed, at a speed of no frame and at one of a frame, and once
// more with "Fade Out" as its exit. Once every clip has stopped, each item
// shows its text as "[None]" does (the two quarter turns rest slanted and
// show their ink in their cells), every faded item has left its cell
// empty, and the player reported no error.
#include <algorithm>
#include <string>
#include <vector>

#include "../../support/fx_family_player.h"
#include "animation/effect_registry.h"
#include "animation/text_data.h"
#include "animation/text_item.h"
#include "effects/exit/fade_out_effect.h"
#include "effects/rotation/rotation_catalogue.h"

using fxtest::Ink;
using fxtest::Show;
using playertest::Picture;

namespace {

// Seven cells a row, four rows a block of 28.
constexpr int kColumns = 7, kCellWidth = 120, kCellHeight = 80, kBlockRows = 4;
const fxtest::CellGrid kGrid{kColumns, kCellWidth, kCellHeight};
constexpr int kBlockHeight = kBlockRows * kCellHeight;
const std::string kText = "Hip";
const std::vector<std::string> kSlanted = {"Double Quarter Turn", "Quarter Turn"};

// A block of the stage, as a picture of its own.
Picture Crop(const Picture& pic, int x0, int y0, int width, int height)
{
    Picture out;
    out.width = width;
    out.height = height;
    out.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        std::copy_n(pic.rgba.begin() + ((static_cast<std::ptrdiff_t>(y0) + y) * pic.width + x0) * 4, width * 4,
            out.rgba.begin() + static_cast<std::ptrdiff_t>(y) * width * 4);
    return out;
}

// A block whose every cell holds what one cell of the stage holds.
Picture Tiled(const Picture& pic, int x0, int y0)
{
    Picture out;
    out.width = kColumns * kCellWidth;
    out.height = kBlockHeight;
    out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            std::copy_n(pic.rgba.begin()
                    + ((static_cast<std::ptrdiff_t>(y0) + y % kCellHeight) * pic.width + x0 + x % kCellWidth) * 4,
                4, out.rgba.begin() + (static_cast<std::ptrdiff_t>(y) * out.width + x) * 4);
    return out;
}

using RotationFamilyPlayer = fxtest::EffectPlayerTest;

TEST_F(RotationFamilyPlayer, EveryMemberComesToRestOrFadesOutInOneMovie)
{
    // The members that rest upright, then the two that rest slanted.
    std::vector<std::string> names = fxtest::FamilyEntryNames(RegisterRotationEffects);
    ASSERT_EQ(names.size(), 28u);
    std::stable_partition(names.begin(), names.end(),
        [](const std::string& name) { return std::find(kSlanted.begin(), kSlanted.end(), name) == kSlanted.end(); });
    const int upright = static_cast<int>(names.size() - kSlanted.size());

    // Blocks: 200 ms, 0 ms (no frame), 83 ms (one frame), 200 ms fading
    // out; below them one item with "[None]".
    const char* const speeds[] = {"200", "0", "83", "200"};
    constexpr int kBlocks = 4, kFading = 3;
    std::vector<fxtest::PlayedItem> items;
    for (int block = 0; block < kBlocks; ++block)
        for (std::size_t i = 0; i < names.size(); ++i) {
            const int cell = static_cast<int>(i);
            const std::string speed = std::string("\"") + speeds[block] + "\"";
            items.push_back({.text = kText,
                .x = kGrid.Left(cell) + 20,
                .y = block * kBlockHeight + kGrid.Top(cell) + 15,
                .fx
                = fxtest::NamedFx(names[i]) + " speed=" + speed + " rotate_speed=" + speed + " fade_speed=" + speed});
        }
    const int none_top = kBlocks * kBlockHeight;
    items.push_back({.text = kText, .x = 20, .y = none_top + 15, .fx = fxtest::kNoneFx});
    const int width = kColumns * kCellWidth, height = none_top + kCellHeight;

    text_data doc;
    ASSERT_NO_FATAL_FAILURE(ReadBack("family", fxtest::ProjectXml(width, height, 28, items), doc));
    ASSERT_EQ(doc.ItemCount(), static_cast<int>(items.size()));
    const text_fx* fade = nullptr;
    for (const text_fx* candidate : EffectRegistry::Get().Exits())
        if (candidate->name == L"Fade Out")
            fade = candidate;
    ASSERT_NE(fade, nullptr);
    // Every item has played, and every exit ended, 1.5 s before the shot.
    std::uint32_t longest = 0;
    for (int i = 0; i < doc.ItemCount(); ++i) {
        text_fx* entry = doc.ItemAt(i)->Fx();
        ASSERT_NE(entry, nullptr);
        if (i / static_cast<int>(names.size()) == kFading) {
            auto* out = static_cast<FadeOutEffect*>(fade->Clone());
            out->speed = 500;
            out->apply_delay = 200;
            entry->SetOutFx(out);
        }
        longest = std::max(longest, entry->TextMs(L"Hip", true));
    }
    ASSERT_LT(longest, 6000u);
    const int shot = static_cast<int>(longest) + 1500;

    Picture pic;
    BuildAndPlayDocument(doc, "family", width, height, shot, pic);
    const Picture none = Tiled(pic, 0, none_top);
    const std::vector<std::string> upright_names(names.begin(), names.begin() + upright);
    for (int block = 0; block < kBlocks; ++block) {
        SCOPED_TRACE(std::string("at ") + speeds[block] + " ms" + (block == kFading ? ", faded out" : ""));
        const Picture cells = Crop(pic, 0, block * kBlockHeight, width, kBlockHeight);
        if (block == kFading) {
            for (std::size_t i = 0; i < names.size(); ++i)
                EXPECT_LT(kGrid.InkOf(cells, static_cast<int>(i), 24).count, 10) << names[i];
            continue;
        }
        fxtest::ExpectCellsAtRestAsWithNone(cells, none, kGrid, upright_names);
        for (int i = upright; i < static_cast<int>(names.size()); ++i) {
            SCOPED_TRACE(names[i]);
            // Slanted, 1.25 times as wide: ink in the cell, near where the
            // text stands.
            const Ink want = kGrid.InkOf(none, i, 24), got = kGrid.InkOf(cells, i, 24);
            EXPECT_GT(got.count, want.count / 2) << Show(got) << " vs " << Show(want);
            EXPECT_NEAR(got.top, want.top, 20) << Show(got) << " vs " << Show(want);
        }
    }
}

} // namespace
