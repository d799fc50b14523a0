// Every member of the stretch and scale family, whatever it is: found in the catalogue by its
// name, cloned with an exit effect of its own, and written, read and
// written again unchanged.
#include <memory>
#include <string>

#include "../support/fx_catalogue_support.h"
#include "../support/fx_family_support.h"
#include "effects/stretch/stretch_catalogue.h"

namespace {

class StretchFamilyTest : public fxtest::FamilyFileTest<RegisterStretchEffects> { };

TEST_F(StretchFamilyTest, EveryMemberIsClonedAndKeepsItsFile)
{
    for (const std::string& name : fxtest::FamilyEntryNames(RegisterStretchEffects)) {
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

} // namespace
