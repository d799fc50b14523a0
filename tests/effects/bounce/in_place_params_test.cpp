// The internal parameters of the in-place effects: copied with the effect,
// never taken from a saved element.
#include "../../animation/fx_file_support.h"
#include "animation/effect_registry.h"
#include "effects/bounce/bounce_catalogue.h"
#include "effects/bounce/fade_effects.h"
#include "effects/bounce/split_effects.h"
#include "effects/bounce/vibration_effects.h"

namespace {

class InPlaceParamsTest : public CatalogueTest {
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        RegisterBounceEffects(registry());
        registry().RegisterAll();
    }
    FxScratch scratch;
};

// An element that carries values for the internal fields, as a hand-edited
// preset might.
std::string Element(const std::string& name, const std::string& attributes)
{
    return "<text_fx name=\"" + name + "\" version_major=\"1\" version_minor=\"0\" apply=\"letter\" "
        + "apply_delay=\"500\" display=\"left_to_right\" speed=\"2000\" " + attributes
        + " >\n<text_fx name=\"[None]\" version_major=\"1\" version_minor=\"0\" >\n</text_fx>\n</text_fx>\n";
}

// Each case: the internal fields a read element leaves at their defaults,
// and a change of them that a clone keeps. Two fields as text, "a b".
template <class E, auto A, auto B> std::string Internals(const text_fx& fx)
{
    const auto& e = static_cast<const E&>(fx);
    return std::to_string(e.*A) + " " + std::to_string(e.*B);
}

template <class E, auto A, auto B> void SetInternals(text_fx& fx, int a, int b)
{
    static_cast<E&>(fx).*A = a;
    static_cast<E&>(fx).*B = b;
}

TEST_F(InPlaceParamsTest, InternalFieldsAreCopiedButNeverRead)
{
    using XFade = XFadeInEffect;
    using Vibr = VibrationsEffect;
    const struct {
        const char* name;
        const char* attributes;
        std::string (*internals)(const text_fx&);
        void (*set)(text_fx&, int, int);
        const char* defaults;
        std::uint32_t unit_ms; // with speed 2000 and the defaults
        std::uint32_t changed_ms; // with the two fields set to 50 and 9
    } cases[] = {
        // Five waves a tenth apart: 5 × 100 + 2000; then 9 × 50 + 2000.
        {"X Fade In", "ghost_interval=\"50\" ghost_count=\"9\"",
            Internals<XFade, &XFade::ghost_interval, &XFade::ghost_count>,
            SetInternals<XFade, &XFade::ghost_interval, &XFade::ghost_count>, "100 5", 2500, 2450},
        // Always 80 pixels apart (with the speed alongside: 80 px and 2000 ms,
        // then 50 px and 9 ms).
        {"Split", "split_distance=\"10\"", Internals<SplitEffect, &SplitEffect::split_distance, &SplitEffect::speed>,
            SetInternals<SplitEffect, &SplitEffect::split_distance, &SplitEffect::speed>, "80 2000", 2000, 9},
        // Four copies 400 ms apart: 2000 + 1000 + 3 × 400; then 9 copies
        // 50 ms apart: 2000 + 1000 + 8 × 50.
        {"Vibrations", "vibration_count=\"2\" vibration_interval=\"100\"",
            Internals<Vibr, &Vibr::vibration_interval, &Vibr::vibration_count>,
            SetInternals<Vibr, &Vibr::vibration_interval, &Vibr::vibration_count>, "400 4", 4200, 3400},
    };
    for (const auto& c : cases) {
        std::unique_ptr<text_fx> read(ReadEffectText(scratch, Element(c.name, c.attributes), false));
        ASSERT_NE(read, nullptr) << c.name;
        EXPECT_EQ(c.internals(*read), c.defaults) << c.name;
        EXPECT_EQ(read->UnitMs(), c.unit_ms) << c.name;
        c.set(*read, 50, 9);
        std::unique_ptr<text_fx> clone(read->Clone());
        EXPECT_EQ(c.internals(*clone), c.internals(*read)) << c.name;
        EXPECT_EQ(clone->UnitMs(), c.changed_ms) << c.name;
    }
}

} // namespace
