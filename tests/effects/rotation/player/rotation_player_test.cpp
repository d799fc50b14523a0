// The rotation effects played in Ruffle, one item each in one project built
// by the movie builder. Once every clip has stopped, each item shows its
// text as the same item with "[None]" does (ink, place and brightness), but
// the quarter turns, which rest slanted and show their ink in their cells;
// the same at speeds of no frame and of one. "360" with the exit "Fade Out"
// leaves its cell empty.
#include <algorithm>
#include <string>
#include <vector>

#include "../../support/fx_player_support.h"
#include "animation/effect_registry.h"
#include "animation/text_data.h"
#include "animation/text_item.h"
#include "effects/exit/fade_out_effect.h"

using fxtest::Ink;
using fxtest::Level;
using fxtest::Show;
using playertest::Picture;

namespace {

constexpr int kColumns = 4, kCellWidth = 160, kCellHeight = 90;
const fxtest::CellGrid kGrid{kColumns, kCellWidth, kCellHeight};
const std::string kText = "Hip"; // distinct letters, one with a descender

// The effects that rest upright, then the two that rest slanted.
std::vector<std::string> Effects(const std::string& speed360, const std::string& speed)
{
    return {
        "name=\"360\" apply_delay=\"200\" rotate_speed=\"" + speed360 + "\"",
        "name=\"Double Dip\" speed=\"" + speed + "\"",
        "name=\"Multi Skew\" speed=\"" + speed + "\"",
        "name=\"Skew\" fade_speed=\"" + speed + "\"",
        "name=\"Skew\" cw=\"true\" fade_speed=\"" + speed + "\"",
        "name=\"Drop Flip\" speed=\"" + speed + "\"",
        "name=\"Kick In\" speed=\"" + speed + "\"",
        "name=\"Small Roll\" speed=\"" + speed + "\"",
        "name=\"Turn Up\" speed=\"" + speed + "\"",
        "name=\"Flying Roll\" speed=\"" + speed + "\"",
        "name=\"Spinner Horizontal\" speed=\"" + speed + "\"",
        "name=\"Spiral\" speed=\"" + speed + "\"",
        "name=\"Revert\" speed=\"" + speed + "\"",
        "name=\"Revert 2\" speed=\"" + speed + "\"",
        "name=\"Twist\" speed=\"" + speed + "\"",
        "name=\"Twist 2\" clockwise=\"false\" speed=\"" + speed + "\"",
        "name=\"Quarter Turn\" speed=\"" + speed + "\"",
        "name=\"Double Quarter Turn\" speed=\"" + speed + "\"",
    };
}
constexpr int kUpright = 16;

using RotationPlayer = fxtest::EffectPlayerTest;

class RotationAtRest : public RotationPlayer {
protected:
    // Plays the effects and "[None]" until `ms` and compares each cell.
    void Compare(const std::string& name, const std::vector<std::string>& fxs, int ms)
    {
        const int rows = (static_cast<int>(fxs.size()) + kColumns - 1) / kColumns;
        const int width = kColumns * kCellWidth, height = rows * kCellHeight;
        Picture effects, none;
        BuildAndPlay(name, width, height, 28, fxtest::GridItems(kGrid, kText, 30, 20, fxs, false), ms, effects);
        BuildAndPlay(name + "-none", width, height, 28, fxtest::GridItems(kGrid, kText, 30, 20, fxs, true), ms, none);
        for (int i = 0; i < static_cast<int>(fxs.size()); ++i) {
            SCOPED_TRACE(fxs[i]);
            const int left = kGrid.Left(i), top = kGrid.Top(i);
            const Ink want = kGrid.InkOf(none, i, 24);
            const Ink got = kGrid.InkOf(effects, i, 24);
            ASSERT_GT(want.count, 300) << Show(want);
            if (i >= kUpright) {
                // Slanted, 1.25 times as wide: ink in the cell, near where
                // the text stands.
                EXPECT_GT(got.count, want.count / 2) << Show(got) << " vs " << Show(want);
                EXPECT_NEAR(got.top, want.top, 20) << Show(got) << " vs " << Show(want);
                continue;
            }
            EXPECT_NEAR(got.count, want.count, want.count / 10) << Show(got) << " vs " << Show(want);
            EXPECT_NEAR(got.left, want.left, 2) << Show(got) << " vs " << Show(want);
            EXPECT_NEAR(got.right, want.right, 2) << Show(got) << " vs " << Show(want);
            EXPECT_NEAR(got.top, want.top, 2) << Show(got) << " vs " << Show(want);
            EXPECT_NEAR(got.bottom, want.bottom, 2) << Show(got) << " vs " << Show(want);
            // Pixel by pixel: only the edges may differ ("360" shows the
            // glyph's shape, "[None]" the letter's text), and the letters
            // are as bright: none is left dark or half transparent.
            const int differ = fxtest::DifferingPixels(effects, none, left, top, kCellWidth, kCellHeight, 128);
            EXPECT_LT(differ, want.count / 20) << differ << " pixels differ";
            long light = 0, light_want = 0;
            for (int y = top; y < top + kCellHeight; ++y)
                for (int x = left; x < left + kCellWidth; ++x) {
                    light += Level(effects, x, y);
                    light_want += Level(none, x, y);
                }
            EXPECT_NEAR(light, light_want, light_want / 20);
        }
    }
};

TEST_F(RotationAtRest, EveryItemComesToRestAsWithNone)
{
    // The longest item: "Spinner Horizontal", whose 34 frames do not
    // depend on the speed, its last letter 2 frames late (frame 35); then
    // "Double Dip", three letters 200 ms apart, five phases of 200 ms each
    // (1400 ms). At 3.5 s, frame 42.
    Compare("effects", Effects("600", "200"), 3500);
}

TEST_F(RotationAtRest, ShortSpeedsEndAtRestToo)
{
    // 0 ms: no frame; 83 ms: one frame a run (360: under four frames, no
    // quarter at all). "Spinner Horizontal" keeps its 34 frames, and the
    // turn delay of "Revert" its 500 ms.
    Compare("none-frame", Effects("0", "0"), 3500);
    Compare("one-frame", Effects("83", "83"), 3500);
}

TEST_F(RotationPlayer, TumbledLettersFadeOutToAnEmptyCell)
{
    // "360" at 600 ms (7 frames a letter, letters 2 frames apart) rests
    // from frame 8; "Fade Out" then takes each letter away in 500 ms,
    // 200 ms apart: gone by 2 s, where without it the text stays.
    const int width = 2 * kCellWidth, height = kCellHeight;
    const std::vector<std::string> fxs = {"name=\"360\" apply_delay=\"200\" rotate_speed=\"600\""};
    auto play = [&](const std::string& name, int ms, bool exit, Picture& pic) {
        text_data doc;
        ASSERT_NO_FATAL_FAILURE(ReadBack(
            name, fxtest::ProjectXml(width, height, 28, fxtest::GridItems(kGrid, kText, 30, 20, fxs, false)), doc));
        ASSERT_EQ(doc.ItemCount(), 1);
        text_fx* entry = doc.ItemAt(0)->Fx();
        ASSERT_NE(entry, nullptr);
        ASSERT_EQ(entry->name, L"360");
        if (exit) {
            const text_fx* fade = nullptr;
            for (const text_fx* candidate : EffectRegistry::Get().Exits())
                if (candidate->name == L"Fade Out")
                    fade = candidate;
            ASSERT_NE(fade, nullptr);
            auto* out = static_cast<FadeOutEffect*>(fade->Clone());
            out->speed = 500;
            out->apply_delay = 200;
            entry->SetOutFx(out);
        }
        BuildAndPlayDocument(doc, name, width, height, ms, pic);
    };
    Picture gone, none;
    play("gone", 3000, true, gone);
    play("kept", 3000, false, none);
    const Ink kept = kGrid.InkOf(none, 0, 24);
    ASSERT_GT(kept.count, 300) << Show(kept);
    EXPECT_LT(kGrid.InkOf(gone, 0, 24).count, 10) << Show(kGrid.InkOf(gone, 0, 24));
}

} // namespace
