// Every effect of the catalogue in files that were not written by us: each
// attribute of its element given a hostile value in turn, read, written,
// read and written again. The two writes are the same to the byte, so a
// project or preset that opens once keeps what it holds on every save.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "../../animation/fx_file_support.h"
#include "animation/effect_registry.h"
#include "animation/text_fx.h"
#include "animation/text_fx_xml.h"
#include "effects/catalogue/effect_families.h"

namespace {

// Values a hand-edited or damaged file may hold where a number or a word
// belongs.
const char* const kHostileValues[] = {
    "-1",
    "4294967295",
    "4294967296",
    "-2147483649",
    "99999999999999999999",
    "12abc",
    "",
    "&amp;&lt;",
};

// What may stand before the exit effect's element.
const char* const kBeforeTheExit[] = {"", "<!--x--><junk name=\"Remove\" />"};

class EffectXmlRoundTrip : public CatalogueTest {
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        UseEffectFamilies(registry());
        registry().RegisterAll();
    }

    // The element as the effect writes it, between the file's head and tail.
    std::string Written(text_fx& effect, const std::string& name)
    {
        const std::string file = scratch.File(name);
        EXPECT_TRUE(WritePresetFile(effect, FxScratch::AsPath(file), true));
        return ReadWhole(file);
    }

    std::unique_ptr<text_fx> Read(const std::string& element, bool exit)
    {
        return std::unique_ptr<text_fx>(ReadEffectText(scratch, element, exit));
    }

    // Read, write, read, write: the second write must equal the first.
    // Answers an empty text when it does, else what differs.
    std::string RoundTrip(const std::string& element, bool exit)
    {
        auto first = Read(element, exit);
        if (!first)
            return "not read: " + element;
        const std::string once = Written(*first, "once.fx");
        std::string body = once.substr(once.find('\n') + 1);
        body = body.substr(0, body.rfind("\n</xml>"));
        auto second = Read(body, exit);
        if (!second)
            return "written element not read: " + body;
        const std::string twice = Written(*second, "twice.fx");
        return once == twice ? std::string() : "from " + element + "\nfirst  " + once + "\nsecond " + twice;
    }

    // The element's attributes (name excepted) each set to the value.
    static std::string WithValue(const std::string& element, const std::string& value)
    {
        static const std::regex kAttribute(R"(( [a-z_0-9]+)="[^"]*")");
        std::string out;
        std::size_t at = 0;
        for (auto it = std::sregex_iterator(element.begin(), element.end(), kAttribute); it != std::sregex_iterator();
             ++it) {
            const std::smatch& m = *it;
            out += element.substr(at, m.position() - at);
            const std::string name = m[1].str();
            out += name == " name" || name == " alias" ? m.str() : name + "=\"" + value + "\"";
            at = m.position() + m.length();
        }
        return out + element.substr(at);
    }

    FxScratch scratch;
};

TEST_F(EffectXmlRoundTrip, EveryEntryEffectWithHostileValuesWritesTheSameTwice)
{
    ASSERT_GT(registry().Entries().size(), 50u);
    int failures = 0;
    for (text_fx* member : registry().Entries()) {
        std::unique_ptr<text_fx> effect(member->Clone());
        ASSERT_NE(effect, nullptr);
        std::string element = Written(*effect, "member.fx");
        element = element.substr(element.find('\n') + 1);
        element = element.substr(0, element.rfind("\n</xml>"));
        for (const char* value : kHostileValues) {
            const std::string differs = RoundTrip(WithValue(element, value), false);
            if (!differs.empty() && ++failures <= 20)
                ADD_FAILURE() << differs;
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST_F(EffectXmlRoundTrip, EveryExitEffectWithHostileValuesWritesTheSameTwice)
{
    ASSERT_GT(registry().Exits().size(), 20u);
    int failures = 0;
    for (text_fx* member : registry().Exits()) {
        std::unique_ptr<text_fx> effect(member->Clone());
        ASSERT_NE(effect, nullptr);
        std::string exit = Written(*effect, "member.fx");
        exit = exit.substr(exit.find('\n') + 1);
        exit = exit.substr(0, exit.rfind("\n</xml>"));
        for (const char* before : kBeforeTheExit)
            for (const char* value : kHostileValues) {
                const std::string element
                    = std::string("<text_fx name=\"Fade In\">") + before + WithValue(exit, value) + "</text_fx>";
                const std::string differs = RoundTrip(element, false);
                if (!differs.empty() && ++failures <= 20)
                    ADD_FAILURE() << differs;
            }
    }
    EXPECT_EQ(failures, 0);
}

} // namespace
