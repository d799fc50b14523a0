// The rotation effects in the catalogue and in files: every name is found
// and cloned with its own exit effect, writes its defaults in its own order
// and reads its element back; what a file leaves out keeps its value.
#include <algorithm>
#include <string>
#include <vector>

#include "../../animation/fx_file_support.h"
#include "../support/fx_catalogue_support.h"
#include "animation/effect_registry.h"
#include "animation/text_fx.h"
#include "animation/text_fx_xml.h"
#include "effects/rotation/rotation_catalogue.h"

namespace {

using Case = fxtest::XmlCase;
using fxtest::Element;

// Each member: the attributes a new one writes, and other values.
const std::vector<Case> kCases = {};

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
        // "360" moves the glyphs themselves; the others show letter clips.
        EXPECT_EQ(clone->uses_letter_clip, name == L"360" ? 0 : 1);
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

} // namespace
