// "Ball", "Blast", "Fence" and "Fire" played in Ruffle, each in a project
// built by the movie builder. Once every clip has stopped, each item shows
// the same text in the same place as the same project built with "[None]".
// While the pictures show, their tint works: a red ball is red, and a
// black fence is dark where a white one is light.
#include <algorithm>
#include <string>
#include <vector>

#include "../../support/fx_player_support.h"
#include "animation/effect_registry.h"
#include "animation/text_fx.h"

using fxtest::Ink;
using fxtest::InkIn;
using fxtest::Level;
using fxtest::Show;
using playertest::Picture;

namespace {

using Item = fxtest::PlayedItem;
using ReadyPicturePlayer = fxtest::EffectPlayerTest;

const char* const kEffects[] = {"Ball", "Blast", "Fence", "Fire"};
constexpr int kCellWidth = 200, kCellHeight = 90;
constexpr int kRestWidth = 2 * kCellWidth, kRestHeight = 2 * kCellHeight;

std::vector<Item> RestItems(bool none)
{
    std::vector<Item> items;
    for (int i = 0; i < 4; ++i) {
        Item item;
        item.text = "Hip";
        item.x = i % 2 * kCellWidth + 40;
        item.y = i / 2 * kCellHeight + 20;
        item.fx = std::string("name=\"") + (none ? "[None]" : kEffects[i]) + "\"";
        items.push_back(item);
    }
    return items;
}

TEST_F(ReadyPicturePlayer, EveryItemComesToRestAsWithNone)
{
    std::uint32_t longest = 0;
    for (const char* name : kEffects) {
        const text_fx* fx = nullptr;
        for (const text_fx* entry : EffectRegistry::Get().Entries())
            if (entry->name == std::wstring(name, name + std::char_traits<char>::length(name)))
                fx = entry;
        ASSERT_NE(fx, nullptr) << name;
        longest = std::max(longest, fx->TextMs(L"Hip", false));
    }
    EXPECT_GE(longest, 4400u); // "Fence" gives each letter 4 s, 0.2 s apart
    const int wait = static_cast<int>(longest) + 3000;

    Picture effects, none;
    BuildAndPlay("pictures", kRestWidth, kRestHeight, 28, RestItems(false), wait, effects);
    BuildAndPlay("none", kRestWidth, kRestHeight, 28, RestItems(true), wait, none);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(kEffects[i]);
        const int left = i % 2 * kCellWidth, top = i / 2 * kCellHeight;
        const Ink want = InkIn(none, left, top, kCellWidth, kCellHeight, 24);
        const Ink got = InkIn(effects, left, top, kCellWidth, kCellHeight, 24);
        ASSERT_GT(want.count, 300) << Show(want);
        EXPECT_NEAR(got.count, want.count, want.count / 10) << Show(got) << " vs " << Show(want);
        EXPECT_NEAR(got.left, want.left, 2) << Show(got) << " vs " << Show(want);
        EXPECT_NEAR(got.right, want.right, 2) << Show(got) << " vs " << Show(want);
        EXPECT_NEAR(got.top, want.top, 2) << Show(got) << " vs " << Show(want);
        EXPECT_NEAR(got.bottom, want.bottom, 2) << Show(got) << " vs " << Show(want);
        int differ = 0;
        for (int y = top; y < top + kCellHeight; ++y)
            for (int x = left; x < left + kCellWidth; ++x)
                differ += std::abs(Level(effects, x, y) - Level(none, x, y)) > 128 ? 1 : 0;
        EXPECT_LT(differ, want.count / 20) << differ << " pixels differ";
    }
}

// Slow effects on one letter each, caught 3 s in: the ball and the fences
// stand at full size then (half of 6 s), the letters beside them are still
// unseen or small.
TEST_F(ReadyPicturePlayer, TintColoursThePicturesWhileTheyShow)
{
    constexpr int kCell = 160;
    const std::vector<Item> items = {
        {.text = "o", .x = 60, .y = 40, .fx = "name=\"Ball\" speed=\"6000\" ball_color=\"255\""},
        {.text = "o", .x = kCell + 60, .y = 40, .fx = "name=\"Fence\" speed=\"6000\" fence_color=\"16777215\""},
        {.text = "o", .x = 2 * kCell + 60, .y = 40, .fx = "name=\"Fence\" speed=\"6000\" fence_color=\"0\""},
    };
    Picture pic;
    BuildAndPlay("tint", 3 * kCell, kCell, 48, items, 3000, pic);

    // The red ball: plenty of red, next to no green or blue.
    int red = 0, other = 0;
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) {
            const playertest::Rgb c = pic.At(x, y);
            if (c.r > 100 && c.g < 60 && c.b < 60)
                ++red;
            else if (c.g > 100 || c.b > 100)
                ++other;
        }
    EXPECT_GT(red, 500) << other;
    EXPECT_LT(other, red / 10) << red;

    // The white fence adds its light to the letter; the black one adds none.
    const Ink white = InkIn(pic, kCell, 0, kCell, kCell, 60);
    const Ink black = InkIn(pic, 2 * kCell, 0, kCell, kCell, 60);
    EXPECT_GT(white.count, 2 * black.count + 300) << Show(white) << " vs " << Show(black);
}

} // namespace
