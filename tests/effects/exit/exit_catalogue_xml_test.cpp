// The catalogue's exit list and every effect's XML element.
#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "../../animation/fx_file_support.h"
#include "../support/fx_catalogue_support.h"
#include "animation/effect_registry.h"
#include "animation/none_effect.h"
#include "animation/text_fx.h"
#include "animation/text_fx_xml.h"
#include "effects/exit/directional_exit_effect.h"
#include "effects/exit/exit_effects.h"
#include "effects/exit/fade_out_effect.h"

namespace {

// Pins down the exit effects as the registry lists them and as XML text, comparing whole elements
// character for character, so attribute order and spacing count as well as values. The fixture is
// set up with the exit family's registration function, and the tests then look effects up in the
// shared registry by name. What they find there is a prototype, cloned before it is written or
// compared. Written turns an effect into its element and ReadEffectText turns an element back into
// an effect, which lets the round-trip test feed the output of one into the other.
class ExitCatalogueTest : public fxtest::FamilyFileTest<RegisterExitEffects> {
protected:
    // The element of the effect as a preset file writes it.
    std::string Element(text_fx& effect) { return Written(effect); }
};

TEST_F(ExitCatalogueTest, ExitListInOrder)
{
    std::vector<std::wstring> names;
    for (const text_fx* fx : EffectRegistry::Get().Exits())
        names.push_back(fx->name);
    // Comparing whole vectors makes a missing, extra or moved exit fail alike. The names stand in
    // plain character order, which puts "[None]" last because '[' comes after the capital letters.
    EXPECT_EQ(names,
        (std::vector<std::wstring>{L"Blow Out", L"Blur Out", L"Exit Down", L"Exit Left", L"Exit Right", L"Exit Up",
            L"Explode", L"Explode 2", L"Fade Out", L"Fade Out Tall", L"Fade Out Wide", L"Fall Away", L"Flow Out",
            L"Helicopter", L"Jump Off", L"Remove", L"Scale Away", L"Skew Off", L"Slide Away", L"Slide Down",
            L"Spin Away", L"Spin Out", L"[None]"}));
    // An exit carries no exit of its own.
    for (const text_fx* fx : EffectRegistry::Get().Exits()) {
        EXPECT_EQ(fx->alias, fx->name);
        EXPECT_EQ(fx->out_fx, nullptr);
    }
    // "Drop Shadow" is looked for among the entries; the exact list above already shows that it is
    // not an exit.
    bool shadow = false;
    for (const text_fx* fx : EffectRegistry::Get().Entries())
        shadow = shadow || fx->name == L"Drop Shadow";
    EXPECT_TRUE(shadow);
}

// Only "Fade Out" tells the FLA export that its item fades out.
TEST_F(ExitCatalogueTest, OnlyFadeOutFadesOut)
{
    NoneEffect entry;
    entry.SetOutFx(new FadeOutEffect);
    EXPECT_TRUE(entry.FadesOut());
    // The same entry gets a second exit, so the answer has to follow the current one. A fresh
    // "Exit Down" has fade_away="true", and even that does not count as fading out here.
    entry.SetOutFx(new ExitDownEffect);
    EXPECT_FALSE(entry.FadesOut());
}

// A fresh effect writes exactly its defaults.
TEST_F(ExitCatalogueTest, FreshEffectsWriteTheirDefaults)
{
    // The text stops inside the open quote of apply_delay, so each row below starts with the
    // delay's digits and the closing quote, as in 200".
    const std::string common = " version_major=\"1\" version_minor=\"0\" apply=\"letter\" apply_delay=\"";
    const std::pair<const wchar_t*, std::string> cases[] = {
        {L"Blow Out", "200\" display=\"left_to_right\" speed=\"1000\""},
        {L"Blur Out", "200\" display=\"left_to_right\" speed=\"1000\""},
        {L"Exit Down", "200\" display=\"left_to_right\" speed=\"1000\" fade_away=\"true\""},
        {L"Exit Up", "200\" display=\"left_to_right\" speed=\"1000\" fade_away=\"true\""},
        {L"Explode", "500\" display=\"left_to_right\" speed=\"2000\""},
        {L"Explode 2", "500\" display=\"left_to_right\" speed=\"2000\""},
        {L"Fade Out", "1000\" display=\"left_to_right\" speed=\"1000\""},
        {L"Fade Out Tall", "200\" display=\"left_to_right\" speed=\"1000\" out_stretch=\"3\""},
        {L"Fade Out Wide", "200\" display=\"left_to_right\" speed=\"1000\" out_stretch=\"3\""},
        {L"Fall Away", "200\" display=\"left_to_right\" speed=\"1000\""},
        {L"Flow Out",
            "200\" display=\"left_to_right\" speed=\"2000\" flow_x=\"-50\" flow_y=\"-50\" flow_sx=\"3\" flow_sy=\"3\""},
        {L"Helicopter", "200\" display=\"left_to_right\" speed=\"1000\""},
        {L"Jump Off", "200\" display=\"left_to_right\" speed=\"1000\""},
        {L"Scale Away", "200\" display=\"left_to_right\" speed=\"1000\""},
        {L"Skew Off", "200\" display=\"left_to_right\" speed=\"2000\" out_stretch=\"80\" clockwise=\"false\""},
        {L"Slide Away", "200\" display=\"left_to_right\" speed=\"1000\" out_stretch=\"3\""},
        {L"Slide Down", "200\" display=\"left_to_right\" speed=\"1000\""},
        {L"Spin Away",
            "500\" display=\"left_to_right\" speed=\"2000\" rotate_count=\"1\" rotate_cw=\"true\" end_x=\"100\" "
            "end_y=\"-100\""},
        {L"Spin Out", "500\" display=\"left_to_right\" speed=\"2000\" rotate_count=\"1\" rotate_cw=\"true\""},
    };
    for (const auto& [name, rest] : cases) {
        text_fx* prototype = nullptr;
        // The loop runs on after a match, which is harmless because each name is in the list once.
        for (text_fx* fx : EffectRegistry::Get().Exits())
            if (fx->name == name)
                prototype = fx;
        ASSERT_NE(prototype, nullptr);
        std::unique_ptr<text_fx> fresh(prototype->Clone());
        // Copying character by character narrows correctly only because these names are plain
        // ASCII.
        const std::string narrow(name, name + std::wcslen(name));
        EXPECT_EQ(Element(*fresh), "<text_fx name=\"" + narrow + "\"" + common + rest + " >\n</text_fx>\n");
    }

    text_fx* shadow = nullptr;
    for (text_fx* fx : EffectRegistry::Get().Entries())
        if (fx->name == L"Drop Shadow")
            shadow = fx;
    ASSERT_NE(shadow, nullptr);
    // This element has no apply, apply_delay, display or speed, so the common prefix does not fit
    // it. 8421504 is 0x808080, a middle grey.
    EXPECT_EQ(Element(*shadow),
        "<text_fx name=\"Drop Shadow\" version_major=\"1\" version_minor=\"0\" shadow_x=\"5\" "
        "shadow_y=\"5\" shadow_color=\"8421504\" >\n</text_fx>\n");
}

// Every attribute changed, written, read back through the catalogue and
// written again gives the same element.
TEST_F(ExitCatalogueTest, EveryExitRoundTripsItsAttributes)
{
    // Each search text holds an attribute with its default value, so a changed default needs a new
    // row here. The three apply_delay rows cannot act on one another, since 750 matches none of
    // them. Fractions such as 2.5 and 12.25 are exact in binary, so rounding cannot alter the
    // text.
    const std::vector<std::pair<std::string, std::string>> changes = {
        {"apply=\"letter\"", "apply=\"word\""},
        {"apply_delay=\"200\"", "apply_delay=\"750\""},
        {"apply_delay=\"500\"", "apply_delay=\"750\""},
        {"apply_delay=\"1000\"", "apply_delay=\"750\""},
        {"display=\"left_to_right\"", "display=\"middle_out_rl\""},
        {"speed=\"1000\"", "speed=\"1250\""},
        {"speed=\"2000\"", "speed=\"1250\""},
        {"fade_away=\"true\"", "fade_away=\"false\""},
        {"out_stretch=\"3\"", "out_stretch=\"2.5\""},
        {"out_stretch=\"80\"", "out_stretch=\"12.25\""},
        {"clockwise=\"false\"", "clockwise=\"true\""},
        {"flow_x=\"-50\"", "flow_x=\"7\""},
        {"flow_y=\"-50\"", "flow_y=\"-8\""},
        {"flow_sx=\"3\"", "flow_sx=\"0.5\""},
        {"flow_sy=\"3\"", "flow_sy=\"4\""},
        {"rotate_count=\"1\"", "rotate_count=\"3\""},
        {"rotate_cw=\"true\"", "rotate_cw=\"false\""},
        {"end_x=\"100\"", "end_x=\"-20\""},
        {"end_y=\"-100\"", "end_y=\"30\""},
    };
    int exits = 0;
    for (text_fx* prototype : EffectRegistry::Get().Exits()) {
        if (prototype->name == L"[None]" || prototype->name == L"Remove")
            continue;
        ++exits;
        std::unique_ptr<text_fx> fresh(prototype->Clone());
        std::string changed = Element(*fresh);
        for (const auto& [from, to] : changes) {
            // An effect without this attribute, or with another default, is left as it is.
            const auto at = changed.find(from);
            if (at != std::string::npos)
                changed.replace(at, from.size(), to);
        }
        // Without at least one replacement the round trip would only compare defaults, which would
        // pass even if reading ignored the attributes.
        ASSERT_NE(changed, Element(*fresh));
        std::unique_ptr<text_fx> read(ReadEffectText(scratch, changed, true));
        ASSERT_NE(read, nullptr) << changed;
        EXPECT_EQ(Element(*read), changed);
        // A clone carries the same values.
        std::unique_ptr<text_fx> copy(read->Clone());
        EXPECT_EQ(Element(*copy), changed);
    }
    // The 23 listed names less the two skipped; a short or empty list would otherwise pass
    // unnoticed.
    EXPECT_EQ(exits, 21);
}

// The style keeps its fixed apply, delay and display whatever the element says.
TEST_F(ExitCatalogueTest, DropShadowIgnoresApplyAttributes)
{
    // shadow_y is left out on purpose of the element and comes back below as its default, 5.
    std::unique_ptr<text_fx> read(ReadEffectText(scratch,
        "<text_fx name=\"Drop Shadow\" apply=\"letter\" apply_delay=\"900\" display=\"random\" shadow_x=\"-3\" "
        "shadow_color=\"255\" >\n</text_fx>",
        false));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->apply, text_fx::kAll);
    EXPECT_EQ(read->apply_delay, 0u);
    EXPECT_EQ(read->display, text_fx::kLeftToRight);
    EXPECT_EQ(read->out_fx, nullptr);
    // The ignored attributes are not written back either.
    EXPECT_EQ(Element(*read),
        "<text_fx name=\"Drop Shadow\" version_major=\"1\" version_minor=\"0\" shadow_x=\"-3\" "
        "shadow_y=\"5\" shadow_color=\"255\" >\n</text_fx>\n");
}

} // namespace
