/*
 * Checks a catalogue that keeps text effects in two sorted lists, entries and exits, and finds
 * them by index, name or alias. Most tests first register a small known family, then clone
 * members, read effects from XML elements or load preset files into the lists. Many checks address
 * members by position, so they depend on the registered names and their sort order. Clones from
 * EffectAt and effects read from an element belong to the test, while prototypes and inserted
 * presets stay with the catalogue.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "animation/effect_registry.h"
#include "animation/none_effect.h"
#include "animation/none_out_effect.h"
#include "animation/remove_effect.h"
#include "core/text_encoding.h"
#include "core/xml_document.h"
#include "fx_file_support.h"
#include "fx_test_effects.h"

namespace {

// Keeps the list order and does not sort, so comparing the result with a literal vector checks the
// order as well as the members.
std::vector<std::wstring> Names(const std::vector<text_fx*>& list)
{
    std::vector<std::wstring> names;
    for (const text_fx* effect : list)
        names.push_back(effect->name);
    return names;
}

class EffectRegistryTest : public CatalogueTest {
protected:
    // The defaults plus a few test effects, announced as a family would.
    void RegisterFamily()
    {
        // The makers are added out of name order, so a sorted list cannot come from the order of
        // these calls. Five different names plus "[None]" make six entries, and two exits plus
        // "Remove" and "[None]" make four. The tests' indexes rest on this: "Fade In", which
        // SpeedEffect supplies, is entry 3 and "Remove" is exit 2.
        registry().AddBuiltIn(FxList::kEntry, &NamedEffect<kNameZoomIn>::Make);
        registry().AddBuiltIn(FxList::kEntry, &NamedEffect<kNameBounceSplit>::Make);
        registry().AddBuiltIn(FxList::kEntry, &SpeedEffect::Make);
        registry().AddBuiltIn(FxList::kEntry, &NamedEffect<kName360>::Make);
        registry().AddBuiltIn(FxList::kEntry, &NamedEffect<kNameBounce>::Make);
        registry().AddBuiltIn(FxList::kEntry, &NamedEffect<kNameBounce>::Make); // kept once
        registry().AddBuiltIn(FxList::kExit, &NamedEffect<kNameFadeOut>::Make);
        registry().AddBuiltIn(FxList::kExit, &NamedEffect<kNameBlowOut>::Make);
        // ASSERT_TRUE returns from the function it stands in, so this helper has to return void,
        // and a failure here does not by itself end the calling test.
        ASSERT_TRUE(registry().RegisterAll());
    }

    text_fx* ReadFrom(const std::string& element_text, bool exit)
    {
        // The exit flag picks the list that is searched. The effect that comes back is the
        // caller's to delete, which is why the tests wrap it in a unique_ptr.
        return ReadEffectText(scratch, element_text, exit);
    }

    // gtest builds a new fixture object for each test, so no two tests share this member.
    FxScratch scratch;
};

TEST_F(EffectRegistryTest, DefaultsAreAlwaysRegisteredAndSorted)
{
    ASSERT_TRUE(registry().RegisterAll());
    EXPECT_EQ(Names(registry().Entries()), (std::vector<std::wstring>{L"[None]"}));
    EXPECT_EQ(Names(registry().Exits()), (std::vector<std::wstring>{L"Remove", L"[None]"}));
    // Both lists hold an effect named "[None]", but of different classes, so the names alone would
    // not show that the right one is in each list.
    EXPECT_NE(dynamic_cast<NoneEffect*>(registry().Entries()[0]), nullptr);
    EXPECT_NE(dynamic_cast<RemoveEffect*>(registry().Exits()[0]), nullptr);
    EXPECT_NE(dynamic_cast<NoneOutEffect*>(registry().Exits()[1]), nullptr);
    for (const text_fx* effect : registry().Entries())
        EXPECT_EQ(effect->alias, effect->name);

    // A second registration refuses every duplicate and leaks nothing.
    ASSERT_TRUE(registry().RegisterAll());
    // RegisterAll returned true although it added nothing, so its result does not tell whether the
    // lists grew; the sizes do.
    EXPECT_EQ(registry().Entries().size(), 1u);
    EXPECT_EQ(registry().Exits().size(), 2u);
}

TEST_F(EffectRegistryTest, FamiliesJoinInCharacterCodeOrder)
{
    RegisterFamily();
    // Digits before capitals, capitals before "[", a name before every longer
    // name it begins.
    EXPECT_EQ(Names(registry().Entries()),
        (std::vector<std::wstring>{L"360", L"Bounce", L"Bounce Split", L"Fade In", L"Zoom In", L"[None]"}));
    EXPECT_EQ(Names(registry().Exits()), (std::vector<std::wstring>{L"Blow Out", L"Fade Out", L"Remove", L"[None]"}));

    // Small letters come after "[".
    auto small = std::make_unique<NamedEffect<kNameSmall>>();
    // Ownership passes to the registry only when the insertion succeeds. The unique_ptr therefore
    // lends its pointer first and releases it after the check; releasing it earlier would leak the
    // effect on a refusal.
    ASSERT_TRUE(registry().InsertSorted(small.get(), FxList::kEntry));
    text_fx* kept = small.release();
    EXPECT_EQ(registry().Entries().back(), kept);

    // A taken name is refused and the effect stays with the caller.
    NamedEffect<kNameBounce> twin;
    // The twin lives on the stack, so the refusal matters twice: an accepted twin would leave the
    // list with a pointer to a dead local once the test returns.
    EXPECT_FALSE(registry().InsertSorted(&twin, FxList::kEntry));
    EXPECT_FALSE(registry().InsertSorted(nullptr, FxList::kEntry));
    // Six entries from the family and the one small-letter effect make seven; neither refused call
    // changed the count.
    EXPECT_EQ(registry().Entries().size(), 7u);

    registry().Reset();
    ASSERT_TRUE(registry().RegisterAll());
    EXPECT_EQ(registry().Entries().size(), 1u) << "Reset forgets the families";
}

TEST_F(EffectRegistryTest, EffectAtHandsOutClonesOrThePrototype)
{
    RegisterFamily();
    const int32_t n = int32_t(registry().Entries().size());
    // With six entries the valid indexes are 0 to 5, so -1 and 6 are the nearest values outside on
    // either side. The exit list has four members, which makes 4 its first index past the end.
    EXPECT_EQ(registry().EffectAt(-1, true, FxList::kEntry), nullptr);
    EXPECT_EQ(registry().EffectAt(n, true, FxList::kEntry), nullptr);
    EXPECT_EQ(registry().OutEffectAt(4, false), nullptr);
    // Without cloning, the registry's own object comes back, so this pointer must not be deleted
    // or put into a unique_ptr.
    EXPECT_EQ(registry().EffectAt(1, false, FxList::kEntry), registry().Entries()[1]);
    EXPECT_EQ(registry().OutEffectAt(2, false)->name, L"Remove");

    // Clone and destroy every registered effect; the prototypes stay intact.
    for (FxList list : {FxList::kEntry, FxList::kExit}) {
        const auto& members = list == FxList::kEntry ? registry().Entries() : registry().Exits();
        for (int32_t i = 0; i < int32_t(members.size()); ++i) {
            std::unique_ptr<text_fx> clone(registry().EffectAt(i, true, list));
            ASSERT_NE(clone, nullptr);
            EXPECT_NE(clone.get(), members[size_t(i)]);
            // typeid on a dereferenced polymorphic pointer gives the dynamic type, so a class
            // whose clone came back as its base would fail here even with equal fields.
            EXPECT_EQ(typeid(*clone), typeid(*members[size_t(i)]));
            EXPECT_EQ(clone->name, members[size_t(i)]->name);
            EXPECT_EQ(clone->apply_delay, members[size_t(i)]->apply_delay);
            // The nested exit effect has to be copied too. If clone and prototype pointed to the
            // same one, destroying the clone would take it away from the prototype.
            if (members[size_t(i)]->out_fx) {
                ASSERT_NE(clone->out_fx, nullptr);
                EXPECT_NE(clone->out_fx.get(), members[size_t(i)]->out_fx.get());
            }
        }
        // By now every clone of this list has been destroyed, so reading the names shows that the
        // prototypes did not go with them.
        for (const text_fx* member : members)
            EXPECT_FALSE(member->name.empty());
    }
}

TEST_F(EffectRegistryTest, ReadEffectMatchesTheNameWithoutRegardToCase)
{
    RegisterFamily();
    // Only letter case is forgiven: a doubled inner space or a trailing space makes a different
    // name. An element without a name finds nothing, whatever other attributes it has.
    struct Case {
        const char* element;
        bool exit;
        const wchar_t* found; // null: nothing comes back
    } cases[] = {
        {R"(<text_fx name="fade in" />)", false, L"Fade In"},
        {R"(<text_fx name="FADE IN" />)", false, L"Fade In"},
        {R"(<text_fx name="Fade  In" />)", false, nullptr},
        {R"(<text_fx name="Fade In " />)", false, nullptr},
        {R"(<text_fx name="remove" />)", true, L"Remove"},
        {R"(<text_fx name="Remove" />)", false, nullptr}, // exit effects are not entries
        {R"(<text_fx apply="word" />)", false, nullptr},
        {R"(<text_fx />)", false, nullptr},
    };
    for (const auto& c : cases) {
        std::unique_ptr<text_fx> effect(ReadFrom(c.element, c.exit));
        if (!c.found) {
            EXPECT_EQ(effect, nullptr) << c.element;
            continue;
        }
        ASSERT_NE(effect, nullptr) << c.element;
        EXPECT_EQ(effect->name, c.found);
        EXPECT_EQ(effect->is_preset, 0);
    }
    EXPECT_EQ(registry().Entries().size(), 6u) << "reading never adds to the catalogue";
}

TEST_F(EffectRegistryTest, AnElementWhosePresetIsGoneFallsBackToItsBuiltIn)
{
    RegisterFamily();
    // No entry has the name given here, so the alias decides and the result carries the built-in's
    // name, not the typed one. The nested element becomes out_fx and is found among the exits
    // although the outer element is read as an entry.
    std::unique_ptr<text_fx> effect(
        ReadFrom(R"(<text_fx name="My &quot;Fade&quot;" alias="Fade In" version_major="1" version_minor="0")"
                 R"( apply="line" apply_delay="750" display="random" speed="2250" >)"
                 R"(<text_fx name="Remove" version_major="1" version_minor="0" apply="all" apply_delay="40" >)"
                 "</text_fx></text_fx>",
            false));
    ASSERT_NE(effect, nullptr);
    auto* fade = dynamic_cast<SpeedEffect*>(effect.get());
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->name, L"Fade In");
    EXPECT_EQ(fade->apply, text_fx::kLine);
    EXPECT_EQ(fade->apply_delay, 750u);
    EXPECT_EQ(fade->display, text_fx::kRandom);
    EXPECT_EQ(fade->speed, 2250u);
    ASSERT_NE(fade->out_fx, nullptr);
    EXPECT_EQ(fade->out_fx->name, L"Remove");
    EXPECT_EQ(fade->out_fx->apply, text_fx::kAll);
    EXPECT_EQ(fade->out_fx->apply_delay, 40u);

    // An alias that names nothing still gives nothing.
    EXPECT_EQ(std::unique_ptr<text_fx>(ReadFrom(R"(<text_fx name="Mine" alias="Gone" />)", false)), nullptr);
}

TEST_F(EffectRegistryTest, FindByAliasNeverHandsOutARefusedClone)
{
    RegisterFamily();
    SpeedEffect templ;
    templ.SetName(L"Fade In", true);
    // The template serves only as the search key. With false as the second argument nothing is
    // cloned or inserted.
    EXPECT_EQ(registry().FindByAlias(templ, false), registry().Entries()[3]) << "the prototype itself";

    // Passing false changes the name and leaves the alias at "Fade In", so the next lookup still
    // finds the built-in while the clone gets a name of its own.
    templ.SetName(L"Quick Fade", false);
    text_fx* preset = registry().FindByAlias(templ, true);
    ASSERT_NE(preset, nullptr);
    EXPECT_EQ(preset->name, L"Quick Fade");
    EXPECT_EQ(preset->alias, L"Fade In");
    EXPECT_EQ(preset->is_preset, 1);
    // "Quick Fade" falls between "Fade In" at 3 and "Zoom In", which moves up to 5. The list now
    // owns the preset, so the test does not delete it.
    EXPECT_EQ(registry().Entries()[4], preset) << "inserted in order";

    // The same name again: the list refuses it, so nothing comes back.
    EXPECT_EQ(registry().FindByAlias(templ, true), nullptr);
    EXPECT_EQ(registry().Entries().size(), 7u);

    // The first entry with the alias is the one cloned: here the built-in,
    // which sorts before its preset.
    preset->apply_delay = 1234;
    // The altered delay tells the two possible sources apart: a clone of the preset would have
    // 1234, a clone of the built-in has 300.
    templ.SetName(L"Another", false);
    text_fx* second = registry().FindByAlias(templ, true);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->apply_delay, 300u) << "\"Fade In\" sorts before \"Quick Fade\"";

    templ.SetAlias(L"Nothing");
    EXPECT_EQ(registry().FindByAlias(templ, true), nullptr);
}

TEST_F(EffectRegistryTest, PresetFilesAddClonesOrChangeTheirBuiltIn)
{
    RegisterFamily();
    // This opens an ordinary element named xml, not an XML declaration, so the tail has to close
    // it.
    const std::string head = "<xml version=\"1.0\" encoding=\"UTF-8\">\n";
    const std::string tail = "\n</xml>\n";
    const std::string with_alias = scratch.File("my_Slow.fx");
    WriteWhole(with_alias,
        head
            + "<!-- the first text_fx element counts -->\n"
              "<other />\n"
              "<text_fx name=\"Slow &amp; Steady\" alias=\"Fade In\" version_major=\"1\" "
              "version_minor=\"0\" apply=\"letter\" speed=\"4000\" >\n</text_fx>\n"
            + tail);
    text_fx* slow = registry().LoadPresets(FxScratch::AsPath(with_alias));
    ASSERT_NE(slow, nullptr);
    EXPECT_EQ(slow->name, L"Slow & Steady");
    EXPECT_EQ(slow->alias, L"Fade In");
    EXPECT_EQ(slow->is_preset, 1);
    EXPECT_EQ(slow->preset_path.GetText(), FxScratch::AsPath(with_alias).GetText());
    EXPECT_EQ(slow->apply, text_fx::kLetter);
    EXPECT_EQ(slow->apply_delay, 300u) << "missing attributes keep the built-in's values";
    // The cast is valid because the preset is a clone of "Fade In", which is a SpeedEffect.
    EXPECT_EQ(static_cast<SpeedEffect*>(slow)->speed, 4000u);
    EXPECT_EQ(registry().Entries()[4], slow);

    // Loading it again adds nothing and hands nothing out.
    EXPECT_EQ(registry().LoadPresets(FxScratch::AsPath(with_alias)), nullptr);
    EXPECT_EQ(registry().Entries().size(), 7u);

    // Without alias the built-in of that name changes in place.
    const std::string in_place = scratch.File("Fade In.fx");
    WriteWhole(in_place, head + "<text_fx name=\"Fade In\" speed=\"900\" apply_delay=\"-20\" />" + tail);
    text_fx* builtin = registry().LoadPresets(FxScratch::AsPath(in_place));
    EXPECT_EQ(builtin, registry().Entries()[3]);
    EXPECT_EQ(registry().Entries().size(), 7u);
    EXPECT_EQ(builtin->apply_delay, 0u) << "a negative time reads as 0";
    // The file changed the prototype itself, so clones made afterwards start with the new speed.
    std::unique_ptr<text_fx> later(registry().EffectAt(3, true, FxList::kEntry));
    EXPECT_EQ(static_cast<SpeedEffect*>(later.get())->speed, 900u);

    // Files that give nothing.
    const std::string bad[] = {
        head + "<text_fx name=\"Mine\" alias=\"Gone\" />" + tail,
        head + "<text_effect name=\"Fade In\" />" + tail,
        head + "<text_fx name=\"Fade In\"" + tail,
        "",
    };
    // The texts are, in order, an alias no entry has, a different tag, a start tag that is never
    // closed, and an empty file. The index in the message tells which one failed.
    for (size_t i = 0; i < std::size(bad); ++i) {
        const std::string file = scratch.File("bad" + std::to_string(i) + ".fx");
        WriteWhole(file, bad[i]);
        EXPECT_EQ(registry().LoadPresets(FxScratch::AsPath(file)), nullptr) << i;
    }
    EXPECT_EQ(registry().LoadPresets(FxScratch::AsPath(scratch.File("missing.fx"))), nullptr);
    EXPECT_EQ(registry().LoadPresets(FxScratch::AsPath(scratch.root)), nullptr);
    EXPECT_EQ(registry().Entries().size(), 7u);
}

// A preset may sort before its built-in or take another effect's name in
// other letter case: the built-in stays the one its own file changes and
// new presets are cloned from, and every name reads back as its member.
TEST_F(EffectRegistryTest, PresetsNamedAroundABuiltInTakeNeitherItsPlaceNorItsName)
{
    RegisterFamily();
    // Held as a pointer because the index does not last: "Early" sorts before "Fade In" and moves
    // it from 3 to 4.
    text_fx* const fade_in = registry().Entries()[3];
    auto load = [&](const std::string& file, const std::string& element) {
        const std::string native = scratch.File("Grüße/" + file);
        WriteWhole(native, "<xml version=\"1.0\" encoding=\"UTF-8\">\n" + element + "\n</xml>\n");
        return registry().LoadPresets(Path(Utf8ToWide(native)));
    };
    text_fx* early = load("my_Early.fx", R"(<text_fx name="Early" alias="Fade In" apply_delay="1" speed="11" />)");
    text_fx* lower = load("my_fade in.fx", R"(<text_fx name="fade in" alias="Zoom In" apply_delay="2" />)");
    ASSERT_NE(early, nullptr);
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(load("Fade In.fx", R"(<text_fx name="Fade In" apply_delay="77" speed="900" />)"), fade_in);
    EXPECT_EQ(fade_in->apply_delay, 77u);
    EXPECT_EQ(early->apply_delay, 1u);
    EXPECT_EQ(static_cast<SpeedEffect*>(early)->speed, 11u);
    // What a new preset's file leaves out is the built-in's, not the
    // earlier preset's.
    text_fx* later = load("my_Later.fx", R"(<text_fx name="Later" alias="Fade In" apply_delay="3" />)");
    ASSERT_NE(later, nullptr);
    // The built-in has speed 900 from its own file and "Early" has 11, so the value shows which of
    // the two was cloned, although "Early" comes first in the list and has the same alias.
    EXPECT_EQ(static_cast<SpeedEffect*>(later)->speed, 900u);

    struct Case {
        const char* element;
        const text_fx* member;
    } cases[] = {
        {R"(<text_fx name="Fade In" />)", fade_in},
        {R"(<text_fx name="fade in" alias="Zoom In" />)", lower},
        {R"(<text_fx name="FADE IN" />)", fade_in}, // no exact name: the first in list order
        {R"(<text_fx name="early" />)", early},
    };
    // An exact name wins over one that differs in case, so "fade in" reads as the preset cloned
    // from "Zoom In". The type check shows this as well, since that preset is no SpeedEffect.
    for (const Case& c : cases) {
        std::unique_ptr<text_fx> read(ReadFrom(c.element, false));
        ASSERT_NE(read, nullptr) << c.element;
        EXPECT_EQ(read->name, c.member->name) << c.element;
        EXPECT_EQ(typeid(*read), typeid(*c.member)) << c.element;
        EXPECT_EQ(read->apply_delay, c.member->apply_delay) << c.element;
    }
}

TEST_F(EffectRegistryTest, PresetTreeLoadsFilesInNameOrderThenSubFolders)
{
    RegisterFamily();
    auto preset = [](const std::string& name, const std::string& delay) {
        return "<xml version=\"1.0\" encoding=\"UTF-8\">\n<text_fx name=\"" + name
            + "\" alias=\"Fade In\" apply_delay=\"" + delay + "\" >\n</text_fx>\n\n</xml>\n";
    };
    const std::string fx = scratch.File("FX");
    WriteWhole(fx + "/b.fx", preset("B", "2"));
    WriteWhole(fx + "/A.fx", preset("A", "1"));
    WriteWhole(fx + "/._A.fx", "\x00\x05\x16\x07 sidecar");
    WriteWhole(fx + "/.hidden.fx", preset("Hidden", "9"));
    WriteWhole(fx + "/Sub.d/c.fx", preset("C", "3"));
    WriteWhole(fx + "/Sub.d/Deeper/d.fx", preset("D", "4"));
    WriteWhole(fx + "/Sub.d/Deeper/Deepest/e.fx", preset("E", "5"));

    std::vector<FxFolder> folders;
    std::vector<text_fx*> loaded;
    // The last argument limits the depth: FX is level 0, Sub.d 1 and Deeper 2, so Deepest and its
    // e.fx are not reached. The dot files are passed over, which leaves A, B, C and D.
    EXPECT_EQ(LoadPresetTree(registry(), FxScratch::AsPath(fx), folders, &loaded, 2), 4);
    std::vector<std::wstring> loaded_names;
    for (const text_fx* effect : loaded)
        loaded_names.push_back(effect->name);
    EXPECT_EQ(loaded_names, (std::vector<std::wstring>{L"A", L"B", L"C", L"D"}));
    std::vector<std::wstring> folder_names;
    for (const FxFolder& folder : folders)
        folder_names.push_back(folder.Name());
    EXPECT_EQ(folder_names, (std::vector<std::wstring>{L"FX", L"Sub.d", L"Deeper"}));

    std::vector<FxFolder> none;
    // A root that is a file and not a folder loads nothing, even though the file is a valid
    // preset, and it adds no folder entry.
    EXPECT_EQ(LoadPresetTree(registry(), FxScratch::AsPath(fx + "/A.fx"), none), 0);
    EXPECT_TRUE(none.empty());
}

} // namespace
