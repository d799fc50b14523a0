// The rotation effects in the catalogue and in files: every name is found
// and cloned with its own exit effect, writes its defaults in its own order
// and reads its element back; what a file leaves out keeps its value.
#include <algorithm>
#include <cfloat>
#include <string>
#include <vector>

#include "../../animation/fx_file_support.h"
#include "../support/fx_catalogue_support.h"
#include "animation/effect_registry.h"
#include "animation/text_fx.h"
#include "animation/text_fx_xml.h"
#include "effects/rotation/double_dip_effect.h"
#include "effects/rotation/drop_flip_effect.h"
#include "effects/rotation/h_spinner_effect.h"
#include "effects/rotation/revert_effects.h"
#include "effects/rotation/rotation_catalogue.h"
#include "effects/rotation/skew_effect.h"
#include "effects/rotation/spin_thru_effect.h"
#include "effects/rotation/spinner_effect.h"
#include "effects/rotation/spiral_effect.h"
#include "effects/rotation/stair_flip_effect.h"
#include "effects/rotation/twist_effects.h"
#include "effects/rotation/whirlpool_effects.h"
#include "effects/rotation/wide_turn_effects.h"
#include "rotation_cases.h"

namespace {

using Case = fxtest::XmlCase;
using fxtest::Element;

using rotationtest::kCases;

class RotationCatalogueTest : public fxtest::FamilyFileTest<RegisterRotationEffects> {
protected:
    std::unique_ptr<text_fx> Read(const std::string& element)
    {
        return std::unique_ptr<text_fx>(ReadEffectText(scratch, element, false));
    }
};

TEST_F(RotationCatalogueTest, TheFamilyAddsEachMemberOnce)
{
    std::vector<std::wstring> want = {L"[None]"};
    for (const Case& c : kCases)
        want.push_back(fxtest::Wide(c.name));
    std::sort(want.begin(), want.end());
    // A second registration adds nothing.
    ASSERT_TRUE(registry().RegisterAll());
    std::vector<std::wstring> names;
    for (const text_fx* fx : registry().Entries())
        names.push_back(fx->name);
    EXPECT_EQ(names, want);
}

TEST_F(RotationCatalogueTest, EveryNameIsFoundAndClonedWithItsDefaults)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::wstring name = fxtest::Wide(c.name);
        const std::int32_t index = fxtest::EntryIndex(registry(), name);
        ASSERT_GE(index, 0);
        text_fx* prototype = registry().EffectAt(index, false, FxList::kEntry);
        std::unique_ptr<text_fx> clone(registry().EffectAt(index, true, FxList::kEntry));
        ASSERT_NE(clone, nullptr);
        EXPECT_NE(clone.get(), prototype);
        EXPECT_EQ(clone->alias, name);
        // "360" moves the glyphs themselves and "Spinner" whole lines; the
        // others show letter clips.
        EXPECT_EQ(clone->uses_letter_clip, name == L"360" || name == L"Spinner" ? 0 : 1);
        ASSERT_NE(clone->out_fx, nullptr);
        EXPECT_EQ(clone->out_fx->name, L"[None]");
        EXPECT_NE(clone->out_fx.get(), prototype->out_fx.get());
        EXPECT_EQ(Written(*clone), Element(c.name, c.defaults));
    }
}

TEST_F(RotationCatalogueTest, ElementsReadBackAsWritten)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string element = Element(c.name, c.changed);
        auto effect = Read(element);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(Written(*effect), element);
        // An element without the own attributes keeps the defaults.
        auto bare = Read(Element(c.name, ""));
        ASSERT_NE(bare, nullptr);
        EXPECT_EQ(Written(*bare), Element(c.name, c.defaults));
    }
}

TEST_F(RotationCatalogueTest, TheDirectionIsTrueOnlyWhenTheFileSaysTrue)
{
    // Any case of "true" turns clockwise; anything else does not; a
    // missing attribute keeps the default.
    const struct {
        const char* attributes;
        bool cw;
    } cases[] = {
        {"cw=\"true\"", true},
        {"cw=\"TRUE\"", true},
        {"cw=\"True\"", true},
        {"cw=\"false\"", false},
        {"cw=\"yes\"", false},
        {"cw=\"1\"", false},
        {"cw=\"\"", false},
        {"fade_speed=\"1000\"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        auto effect = Read(Element("Skew", c.attributes));
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(static_cast<SkewEffect&>(*effect).cw, c.cw);
    }
}

TEST_F(RotationCatalogueTest, ScaleFactorsAndSpeedsFromAFile)
{
    // Factors are taken as they come, 0 and negative ones too; a negative
    // speed counts as no time.
    const struct {
        const char* attributes;
        double scale;
        std::int32_t speed;
    } cases[] = {
        {"scale_factor=\"2.5\"", 2.5, 800},
        {"scale_factor=\"0\"", 0.0, 800},
        {"scale_factor=\"-1.5\" speed=\"-400\"", -1.5, 0},
        {"scale_factor=\"1e400\"", 1.7976931348623157e308, 800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        auto effect = Read(Element("Double Dip", c.attributes));
        ASSERT_NE(effect, nullptr);
        const auto& dip = static_cast<DoubleDipEffect&>(*effect);
        EXPECT_EQ(dip.scale_factor, c.scale);
        EXPECT_EQ(dip.speed, c.speed);
        EXPECT_EQ(dip.UnitMs(), 5u * static_cast<std::uint32_t>(c.speed));
    }
}

TEST_F(RotationCatalogueTest, TheTwistsTurnClockwiseOnlyWhenTheFileSaysTrue)
{
    // Any case of "true" turns clockwise, anything else the other way; a
    // missing attribute keeps clockwise.
    const struct {
        const char* name;
        const char* attributes;
        bool clockwise;
    } cases[] = {
        {"Twist", "clockwise=\"TRUE\"", true},
        {"Twist", "clockwise=\"false\"", false},
        {"Twist", "clockwise=\"1\"", false},
        {"Twist", "speed=\"500\"", true},
        {"Twist 2", "clockwise=\"True\"", true},
        {"Twist 2", "clockwise=\"yes\"", false},
        {"Twist 2", "scale_factor=\"3\"", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.attributes);
        auto effect = Read(Element(c.name, c.attributes));
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->name, fxtest::Wide(c.name));
        EXPECT_EQ(static_cast<TwistBase&>(*effect).clockwise, c.clockwise);
    }
}

TEST_F(RotationCatalogueTest, TheWhirlsTurnClockwiseOnlyWhenTheFileSaysTrue)
{
    const struct {
        const char* name;
        const char* attributes;
        bool clockwise;
    } cases[] = {
        {"Whirlpool", "clockwise=\"tRUE\"", true},
        {"Whirlpool", "clockwise=\"no\"", false},
        {"Whirlpool", "radius=\"-20\"", true},
        {"Whirlpool Alternate", "clockwise=\"false\"", false},
        {"Whirlpool Alternate", "clockwise=\"\"", false},
        {"Whirlpool Alternate", "speed=\"300\"", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.attributes);
        auto effect = Read(Element(c.name, c.attributes));
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->name, fxtest::Wide(c.name));
        EXPECT_EQ(static_cast<WhirlpoolBase&>(*effect).clockwise, c.clockwise);
    }
    auto mirrored = Read(Element("Whirlpool", "radius=\"-20\""));
    ASSERT_NE(mirrored, nullptr);
    EXPECT_EQ(static_cast<WhirlpoolBase&>(*mirrored).radius, -20);
}

TEST_F(RotationCatalogueTest, RadiiAreHeldWithinAHundredThousandPixels)
{
    // Either way, so the circle's twips and a point on it keep to 32 bits;
    // a fraction is cut off.
    const struct {
        const char* name;
        const char* attributes;
        std::int32_t radius;
    } cases[] = {
        {"Whirlpool", "radius=\"100000\"", 100000},
        {"Whirlpool", "radius=\"5000000\"", 100000},
        {"Whirlpool Alternate", "radius=\"-2147483648\"", -100000},
        {"Wide Turn", "radius=\"-100001\"", -100000},
        {"Wide Turn Big", "radius=\"2.5\"", 2},
        {"Wide Turn Big", "radius=\"99999999999\"", 100000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.attributes);
        auto effect = Read(Element(c.name, c.attributes));
        ASSERT_NE(effect, nullptr);
        if (auto* whirl = dynamic_cast<WhirlpoolBase*>(effect.get()))
            EXPECT_EQ(whirl->radius, c.radius);
        else
            EXPECT_EQ(static_cast<WideTurnBase&>(*effect).radius, c.radius);
    }
}

TEST_F(RotationCatalogueTest, SpinnerReadsOnlyItsSpeed)
{
    auto effect = Read(Element("Spinner", "apply=\"word\" apply_delay=\"300\" display=\"random\" speed=\"900\""));
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->apply, text_fx::kAll);
    EXPECT_EQ(effect->apply_delay, 0u);
    EXPECT_EQ(effect->display, text_fx::kLeftToRight);
    EXPECT_EQ(static_cast<SpinnerEffect&>(*effect).speed, 900);
    EXPECT_EQ(Written(*effect), Element("Spinner", "speed=\"900\""));
}

TEST_F(RotationCatalogueTest, TwistFactorsDropDistancesAndTurnDelaysFromAFile)
{
    // Factors are taken as they come, 0 and negative ones too, and a NaN
    // keeps the default; distances are held within 100000 pixels either
    // way, so their twips keep to 32 bits; a negative turn delay is no wait.
    const struct {
        const char* name;
        const char* attributes;
        double value;
    } cases[] = {
        {"Twist", "scale_factor=\"0\"", 0.0},
        {"Twist", "scale_factor=\"-2\"", -2.0},
        {"Twist 2", "scale_factor=\"nan\"", 7.0},
        {"Drop Flip", "distance=\"0\"", 0},
        {"Drop Flip", "distance=\"-250\"", -250},
        {"Drop Flip", "distance=\"2.5\"", 2},
        {"Drop Flip", "distance=\"5000000\"", 100000},
        {"Drop Flip", "distance=\"-2147483648\"", -100000},
        {"Revert", "revert_delay=\"-500\"", 0},
        {"Revert 2", "revert_delay=\"2147483647\"", 2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.attributes);
        auto effect = Read(Element(c.name, c.attributes));
        ASSERT_NE(effect, nullptr);
        if (auto* twist = dynamic_cast<TwistBase*>(effect.get()))
            EXPECT_EQ(twist->scale_factor, c.value);
        else if (auto* drop = dynamic_cast<DropFlipEffect*>(effect.get()))
            EXPECT_EQ(drop->distance, c.value);
        else
            EXPECT_EQ(static_cast<RevertBase&>(*effect).revert_delay, c.value);
    }
}

TEST_F(RotationCatalogueTest, HiddenAndIdleValuesAreCopiedWithTheEffect)
{
    // The loop's radius travels with a copy although no file holds it; the
    // speed of "Spinner Horizontal" is kept although no build uses it.
    SpiralEffect spiral;
    spiral.loop_radius = 80;
    std::unique_ptr<text_fx> spiral_copy(spiral.Clone());
    EXPECT_EQ(static_cast<SpiralEffect&>(*spiral_copy).loop_radius, 80);
    auto read = Read(Element("Spiral", "loop_radius=\"80\""));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(static_cast<SpiralEffect&>(*read).loop_radius, 50);

    HSpinnerEffect spinner;
    spinner.speed = 2500;
    std::unique_ptr<text_fx> spinner_copy(spinner.Clone());
    EXPECT_EQ(static_cast<HSpinnerEffect&>(*spinner_copy).speed, 2500);
}

TEST_F(RotationCatalogueTest, EndScalesAndStairSizesFromAFile)
{
    // The end scale narrows to a float: beyond its range it is held at the
    // limit, a NaN keeps the default, 0 and negative scales are taken. The
    // stair size is held within 100000 pixels either way.
    const struct {
        const char* attributes;
        float end_scale;
    } scales[] = {
        {"end_scale=\"3.25\"", 3.25f},
        {"end_scale=\"0\"", 0.0f},
        {"end_scale=\"-2\"", -2.0f},
        {"end_scale=\"1e300\"", FLT_MAX},
        {"end_scale=\"-1e300\"", -FLT_MAX},
        {"end_scale=\"nan\"", 5.0f},
    };
    for (const auto& c : scales) {
        SCOPED_TRACE(c.attributes);
        auto effect = Read(Element("Spin Thru", c.attributes));
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(static_cast<SpinThruEffect&>(*effect).end_scale, c.end_scale);
    }
    const struct {
        const char* attributes;
        std::int32_t size;
    } sizes[] = {
        {"stair_size=\"-50\"", -50},
        {"stair_size=\"100000\"", 100000},
        {"stair_size=\"2000000000\"", 100000},
        {"stair_size=\"-2000000000\"", -100000},
        {"stair_size=\"12.5\"", 12},
    };
    for (const auto& c : sizes) {
        SCOPED_TRACE(c.attributes);
        auto effect = Read(Element("Stair Flip", c.attributes));
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(static_cast<StairFlipEffect&>(*effect).stair_size, c.size);
    }
}

} // namespace
