// Whole-text effects played in Ruffle on two columns of cells 220 x 150: a
// left-aligned and a right-aligned three-line item, then a one-letter item,
// each with its effect or all with "[None]".
#pragma once

#include <array>
#include <string>
#include <vector>

#include "fx_player_support.h"

namespace fxtest {

class WholeLinesPlayerTest : public EffectPlayerTest {
protected:
    static constexpr int kWidth = 440, kHeight = 300;
    const CellGrid kGrid{2, 220, 150};

    // The three items with the given effects (or "[None]"), the second one
    // right-aligned, shot at each movie time given.
    void PlayLines(const std::string& name, const std::array<const char*, 3>& effects, bool none,
        const std::vector<int>& times, const std::vector<playertest::Picture*>& pics)
    {
        std::string xml = ProjectXml(kWidth, kHeight, 28, Items(effects, none));
        const std::string left = "halign=\"left\"";
        xml.replace(xml.find(left, xml.find(left) + 1), left.size(), "halign=\"right\"");
        text_data doc;
        ASSERT_NO_FATAL_FAILURE(ReadBack(name, xml, doc));
        ASSERT_EQ(doc.ItemCount(), 3);
        SwfBuildResult result;
        ASSERT_TRUE(BuildSwfMovie(doc, At(name + ".swf"), -1, false, &result))
            << std::string(result.error.begin(), result.error.end());
        PlayAtMovieTimes(name + ".swf", times, kWidth, kHeight, pics);
    }

private:
    std::vector<PlayedItem> Items(const std::array<const char*, 3>& effects, bool none) const
    {
        const char* const texts[] = {"Hip\rHop\rHup", "Hip\rHop\rHup", "H"};
        std::vector<PlayedItem> items;
        for (int i = 0; i < 3; ++i) {
            PlayedItem item;
            item.text = texts[i];
            // A right-aligned item ends at its x.
            item.x = kGrid.Left(i) + (i == 1 ? 180 : 40);
            item.y = kGrid.Top(i) + 20;
            item.fx = none ? kNoneFx : effects[i];
            items.push_back(item);
        }
        return items;
    }
};

} // namespace fxtest
