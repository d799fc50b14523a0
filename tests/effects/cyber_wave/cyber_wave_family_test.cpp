// Every member of the cyber and wave family, whatever it is: found in the catalogue by its
// name, cloned with an exit effect of its own, and written, read and
// written again unchanged.
#include <memory>
#include <string>

#include "../support/fx_catalogue_support.h"
#include "../support/fx_family_support.h"
#include "effects/cyber_wave/cyber_wave_catalogue.h"

namespace {

class CyberWaveFamilyTest : public fxtest::FamilyFileTest<RegisterCyberWaveEffects> { };

TEST_F(CyberWaveFamilyTest, EveryMemberIsClonedAndKeepsItsFile)
{
    for (const std::string& name : fxtest::FamilyEntryNames(RegisterCyberWaveEffects)) {
        SCOPED_TRACE(name);
        const std::int32_t index = fxtest::EntryIndex(registry(), fxtest::Wide(name.c_str()));
        ASSERT_GE(index, 0);
        text_fx* prototype = registry().EffectAt(index, false, FxList::kEntry);
        std::unique_ptr<text_fx> clone(registry().EffectAt(index, true, FxList::kEntry));
        ASSERT_NE(clone, nullptr);
        EXPECT_NE(clone.get(), prototype);
        EXPECT_EQ(clone->alias, clone->name);
        ASSERT_NE(clone->out_fx, nullptr);
        EXPECT_NE(clone->out_fx.get(), prototype->out_fx.get());
        const std::string written = Written(*clone);
        std::unique_ptr<text_fx> back(ReadEffectText(scratch, written, false));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(Written(*back), written);
    }
}

TEST_F(CyberWaveFamilyTest, FreshMembersWriteTheirDefaults)
{
    const struct {
        const char* name;
        const char* defaults;
    } cases[] = {
        // The colour is saved, though no build draws with it.
        {"Cyber Talk",
            "apply=\"letter\" apply_delay=\"100\" display=\"left_to_right\" fade_speed=\"500\" "
            "glow_color=\"4294967295\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        text_fx* prototype = fxtest::EntryNamed(registry(), fxtest::Wide(c.name));
        ASSERT_NE(prototype, nullptr);
        std::unique_ptr<text_fx> fresh(prototype->Clone());
        EXPECT_EQ(Written(*fresh), fxtest::Element(c.name, c.defaults));
        EXPECT_EQ(fresh->uses_letter_clip, 1);
    }
}

} // namespace
