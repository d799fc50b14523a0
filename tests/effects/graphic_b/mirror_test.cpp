// "Mirror": the letter and its reflection in one frame, in movies and
// documents; the reflection is a copy of its own that takes the unit's
// character; no values of its own in files or the panel.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../../animation/fx_panel_support.h"
#include "../support/fx_catalogue_support.h"
#include "../support/fx_clip_movie.h"
#include "effects/graphic_b/graphic_b_catalogue.h"
#include "effects/graphic_b/mirror_effect.h"

namespace {

using Lines = std::vector<std::string>;
using fxtest::ClipMovie;
using fxtest::ClipSymbol;

// 24 points: the reflection one em (480 twips) down, its height's term
// cos 180 = -1 (-65536 + 0.5 truncated toward zero), its turn terms
// written though 0, at 40 % (102).
TEST(Mirror, OneFrameWithTheReflection)
{
    MirrorEffect fx;
    ClipMovie built(fx);
    ASSERT_NE(built.clip, nullptr) << fxtest::Narrow(fx.build_error);
    EXPECT_EQ(fx.UnitFrames(), 1u);
    EXPECT_EQ(fx.UnitMs(), 1000u);
    EXPECT_EQ(built.clip->frame_count(), 1);
    EXPECT_EQ(fxtest::DumpSprite(*built.clip),
        (Lines{"0: place d1 c1 'ltr'", "0: place d2 c1 'mirrorltr' t0,480 s65536,-65535 r0,0 a102",
            "0: do [Push \"mirrorltr:dummyletter\", \"ltr:dummyletter\"] [GetVariable] [SetVariable]",
            "0: do [Stop]"}));
    // The item's placement hands the unit's character to the reflection too.
    const DefineSpriteTag* item = fxtest::FindSprite(built.movie.tags, built.item);
    ASSERT_NE(item, nullptr);
    std::string actions;
    for (const std::string& line : fxtest::DumpSprite(*item))
        actions += line + "\n";
    EXPECT_NE(actions.find("ltr_0/mirrorltr:dummyletter"), std::string::npos) << actions;
    std::string log;
    EXPECT_TRUE(fxtest::SwfParserReads(built.File(), log)) << log;

    // 12 points: half an em.
    MirrorEffect small;
    ClipMovie half(small, 12, 12);
    ASSERT_NE(half.clip, nullptr);
    EXPECT_EQ(half.At(0, 2).y, 240);
}

TEST(Mirror, LayersOfTheSymbol)
{
    MirrorEffect fx;
    ClipSymbol built(fx);
    ASSERT_NE(built.symbol, nullptr) << fxtest::Narrow(fx.build_error);
    EXPECT_EQ(built.symbol->name, L"Mirror_FX3");
    const auto& layers = built.symbol->timeline->layers;
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0]->name, L"Letter");
    EXPECT_EQ(fxtest::DumpLayer(*layers[0]), (Lines{"d0 | c40 'ltr' @0,0"}));
    EXPECT_EQ(fxtest::DumpLayer(*layers[1]),
        (Lines{"d0 | c40 'mirrorltr' @0,480 m65536,-65535,0,0 ct4:102 {mirrorltr.dummyletter = ltr.dummyletter;} "
               "{stop();}"}));
}

class MirrorFileTest : public fxtest::FamilyFileTest<RegisterGraphicBEffects> { };

// Only the base attributes are written and read.
TEST_F(MirrorFileTest, OnlyTheBaseAttributes)
{
    text_fx* prototype = fxtest::EntryNamed(registry(), L"Mirror");
    ASSERT_NE(prototype, nullptr);
    std::unique_ptr<text_fx> clone(prototype->Clone());
    EXPECT_EQ(clone->uses_letter_clip, 1);
    EXPECT_EQ(
        Written(*clone), fxtest::Element("Mirror", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\""));
    const std::string element = fxtest::Element("Mirror", "apply=\"word\" apply_delay=\"50\" display=\"random\"");
    std::unique_ptr<text_fx> back(ReadEffectText(scratch, element, false));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Written(*back), element);
}

class MirrorPanelTest : public FxPanelTest { };

// No own rows: the exit rows stand 8 below "Display:".
TEST_F(MirrorPanelTest, NoOwnRows)
{
    MirrorEffect fx;
    Show(fx);
    EXPECT_TRUE(fx.panel->param_controls.empty());
    toolbox::Rect group;
    fx.panel->out_group.GetBounds(group);
    EXPECT_EQ(group.top, 58);
    EXPECT_EQ(group.left, 10);
    fx.RemoveControls();
}

} // namespace
