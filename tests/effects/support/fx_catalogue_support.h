#pragma once
// The catalogue and preset-file tests of every family: an entry effect's
// element as a preset file holds it, what an effect writes as one (checked
// by xmllint), a family's members found by name, and the tables of the
// panel's own rows.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "../../animation/fx_file_support.h"
#include "animation/effect_registry.h"
#include "animation/text_fx.h"
#include "animation/text_fx_xml.h"

namespace fxtest {

inline const std::string kXmlHead = "<xml version=\"1.0\" encoding=\"UTF-8\">\n";
inline const std::string kNoneExit = "<text_fx name=\"[None]\" version_major=\"1\" version_minor=\"0\" >\n</text_fx>\n";

// An entry effect's element with its attributes, holding the exit effect
// "[None]" unless told it has none.
inline std::string Element(const std::string& name, const std::string& attributes, bool exit = true)
{
    return "<text_fx name=\"" + name + "\" version_major=\"1\" version_minor=\"0\" " + attributes + " >\n"
        + (exit ? kNoneExit : "") + "</text_fx>\n";
}

// One member of a family in files: the attributes a new effect writes, and
// other values, read and written back unchanged.
struct XmlCase {
    const char* name;
    const char* defaults;
    const char* changed;
};

inline std::wstring Wide(const char* text) { return std::wstring(text, text + std::char_traits<char>::length(text)); }

// The member's place among the catalogue's entries, or -1.
inline std::int32_t EntryIndex(EffectRegistry& registry, const std::wstring& name)
{
    const auto& entries = registry.Entries();
    std::int32_t index = -1;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i]->name == name)
            index = static_cast<std::int32_t>(i);
    return index;
}

// The member of that name among the catalogue's entries, or null.
inline text_fx* EntryNamed(EffectRegistry& registry, const std::wstring& name)
{
    const std::int32_t index = EntryIndex(registry, name);
    return index < 0 ? nullptr : registry.Entries()[static_cast<std::size_t>(index)];
}

// A catalogue filled with the family that `Register` adds, and a scratch
// folder for the preset files its effects write.
template <void (*Register)(EffectRegistry&)> class FamilyFileTest : public CatalogueTest {
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        Register(registry());
        registry().RegisterAll();
    }

    // The element an effect writes as a preset, alone between the
    // pseudo-root's lines, once xmllint has accepted the file.
    std::string Written(text_fx& effect)
    {
        const std::string file = scratch.File("out.fx");
        EXPECT_TRUE(WritePresetFile(effect, FxScratch::AsPath(file), true));
        EXPECT_TRUE(XmllintAccepts(file)) << ReadWhole(file);
        std::string text = ReadWhole(file);
        if (text.rfind(kXmlHead, 0) == 0)
            text.erase(0, kXmlHead.size());
        const std::string tail = "\n</xml>\n";
        if (text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0)
            text.erase(text.size() - tail.size());
        return text;
    }

    // Each member as a new effect writes its defaults; its other values
    // and a bare element read back and write as they should.
    void ExpectDefaultsAndRoundTrips(std::span<const XmlCase> cases)
    {
        for (const XmlCase& c : cases) {
            SCOPED_TRACE(c.name);
            text_fx* prototype = EntryNamed(registry(), Wide(c.name));
            ASSERT_NE(prototype, nullptr);
            std::unique_ptr<text_fx> fresh(prototype->Clone());
            EXPECT_EQ(Written(*fresh), Element(c.name, c.defaults));
            std::unique_ptr<text_fx> changed(ReadEffectText(scratch, Element(c.name, c.changed), false));
            ASSERT_NE(changed, nullptr);
            EXPECT_EQ(Written(*changed), Element(c.name, c.changed));
            std::unique_ptr<text_fx> bare(ReadEffectText(scratch, Element(c.name, ""), false));
            ASSERT_NE(bare, nullptr);
            EXPECT_EQ(Written(*bare), Element(c.name, c.defaults));
        }
    }

    FxScratch scratch;
};

template <class Fx> text_fx* Make() { return new Fx; }

// One own control of the panel as it should stand: a label (its text), a
// field (its key filter and the text it shows at the defaults), or, with
// neither, a colour button.
struct Own {
    std::uint32_t id;
    const wchar_t* label;
    std::int32_t filter;
    std::int16_t left, top, width;
    const wchar_t* shown;
};

// A member's own rows and where its exit group's top then stands.
struct PanelCase {
    const char* name;
    text_fx* (*make)();
    std::vector<Own> own;
    std::int16_t exit_top;
};

// A row of a time: its label, the field showing `shown` (`width` wide),
// and "sec" after it, as the first of the own rows.
inline std::vector<Own> TimeRow(
    const wchar_t* label, const wchar_t* shown, std::int32_t filter = 0, std::int16_t width = 50)
{
    return {{6000, label, 0, 10, 58, 40, nullptr}, {6001, nullptr, filter, 58, 58, width, shown},
        {6002, L"sec", 0, static_cast<std::int16_t>(66 + width), 58, 20, nullptr}};
}

// The rows of `a`, then those of `b`.
inline std::vector<Own> Plus(std::vector<Own> a, const std::vector<Own>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace fxtest
