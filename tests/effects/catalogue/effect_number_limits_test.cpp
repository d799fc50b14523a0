// Every effect of the catalogue built with each of its numbers at the ends
// of what a project file can hold: each numeric attribute of its element in
// turn set to 0, -1, the largest and smallest 32-bit values, 1e308 and NaN,
// as a hand-edited or damaged project would bring them. Each build either
// writes a movie our reader takes whole, or fails with a message; neither
// may wrap a value (the sanitizer build runs this test too).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "../../animation/fx_file_support.h"
#include "animation/effect_registry.h"
#include "animation/movie_builder.h"
#include "animation/text_data.h"
#include "animation/text_fx.h"
#include "animation/text_fx_xml.h"
#include "animation/text_item.h"
#include "core/path.h"
#include "effects/catalogue/effect_families.h"
#include "swf/swf_reader.h"
#include "swf/swf_tag.h"

namespace {

const char* const kLimits[] = {"0", "-1", "2147483647", "-2147483648", "1e308", "NaN"};

// One attribute of an element: where its value stands.
struct NumberAttribute {
    std::string name;
    std::size_t at; // the value's first character
    std::size_t length;
};

class EffectNumberLimits : public CatalogueTest {
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        UseEffectFamilies(registry());
        registry().RegisterAll();
    }

    // The element the effect writes, without the file's head and tail.
    std::string ElementOf(text_fx& effect)
    {
        const std::string file = scratch.File("member.fx");
        EXPECT_TRUE(WritePresetFile(effect, FxScratch::AsPath(file), true));
        std::string element = ReadWhole(file);
        element = element.substr(element.find('\n') + 1);
        return element.substr(0, element.rfind("\n</xml>"));
    }

    // The attributes of the element's own start tag whose values are
    // numbers.
    static std::vector<NumberAttribute> Numbers(const std::string& element)
    {
        static const std::regex kAttribute(R"re( ([a-z_0-9]+)="(-?[0-9][0-9.]*)")re");
        const std::string tag = element.substr(0, element.find('>'));
        std::vector<NumberAttribute> numbers;
        for (auto it = std::sregex_iterator(tag.begin(), tag.end(), kAttribute); it != std::sregex_iterator(); ++it)
            if ((*it)[1].str().rfind("version_", 0) != 0 && (*it)[1].str() != "name" && (*it)[1].str() != "alias")
                numbers.push_back({(*it)[1].str(), std::size_t(it->position(2)), std::size_t(it->length(2))});
        return numbers;
    }

    // Builds a movie of one item with the effect; false with the reason.
    bool Build(std::unique_ptr<text_fx> effect, const std::string& movie, std::wstring& error)
    {
        text_data doc;
        auto* item = new text_item();
        item->SetText(L"Ab c\rd");
        item->SetDuration(500);
        item->SetFx(effect.release());
        doc.InsertItem(item, 0);
        std::filesystem::remove(movie);
        SwfBuildResult result;
        const bool built = BuildSwfMovie(doc, FxScratch::AsPath(movie), -1, false, &result);
        error = result.error;
        return built;
    }

    // Builds the item of the effect read from the element and reads the
    // movie back; an empty text when that went as it should, else what
    // went wrong.
    std::string BuildAndRead(const std::string& element)
    {
        std::unique_ptr<text_fx> effect(ReadEffectText(scratch, element, false));
        if (!effect)
            return "not read";
        const std::string movie = scratch.File("limits.swf");
        std::wstring error;
        if (!Build(std::move(effect), movie, error))
            return error.empty() ? "failed without a message" : std::string();
        if (!error.empty())
            return "built with a message";
        SwfReader reader;
        if (!reader.LoadFile(FxScratch::AsPath(movie), true, 0, true))
            return "the movie does not load";
        if (reader.Tags().empty() || reader.Tags().back()->TagCode() != 0)
            return "the movie's tags do not end in an End tag";
        return {};
    }

    // Each numeric attribute of the element at each limit in turn.
    int TryEveryLimit(const std::string& label, const std::string& element, std::size_t from, int failures)
    {
        for (const NumberAttribute& number : Numbers(element.substr(from)))
            for (const char* limit : kLimits) {
                std::string changed = element;
                changed.replace(from + number.at, number.length, limit);
                const std::string wrong = BuildAndRead(changed);
                if (!wrong.empty() && ++failures <= 20)
                    ADD_FAILURE() << label << " " << number.name << "=\"" << limit << "\": " << wrong;
            }
        return failures;
    }

    FxScratch scratch;
};

TEST_F(EffectNumberLimits, EveryEffectBuildsOrFailsCleanlyWithEachNumberAtItsLimits)
{
    ASSERT_GT(registry().Entries().size(), 50u);
    ASSERT_GT(registry().Exits().size(), 20u);
    int failures = 0;
    for (text_fx* member : registry().Entries()) {
        std::unique_ptr<text_fx> effect(member->Clone());
        ASSERT_NE(effect, nullptr);
        // The entry effect's own start tag; its exit keeps its defaults.
        failures
            = TryEveryLimit(std::string(member->name.begin(), member->name.end()), ElementOf(*effect), 0, failures);
    }
    const std::string entry = "<text_fx name=\"Fade In\" version_major=\"1\" version_minor=\"0\" >\n";
    for (text_fx* member : registry().Exits()) {
        std::unique_ptr<text_fx> effect(member->Clone());
        ASSERT_NE(effect, nullptr);
        const std::string element = entry + ElementOf(*effect) + "\n</text_fx>";
        failures = TryEveryLimit(
            "exit " + std::string(member->name.begin(), member->name.end()), element, entry.size(), failures);
    }
    EXPECT_EQ(failures, 0);
}

TEST_F(EffectNumberLimits, ADistanceTooFarForAMovieFailsTheBuildInsteadOfWrapping)
{
    // 200,000,000 pixels are 4,000,000,000 twips: in 32 bits that comes
    // round to a place near the stage, which would be written as if meant.
    const struct {
        const char* effect;
        const char* attribute;
    } cases[] = {
        {"Bounce Stretch", "distance"},
        {"Bounce Split", "drop_distance"},
        {"Flow In", "flow_x"},
        {"Flow In", "flow_y"},
    };
    for (const auto& c : cases)
        for (const char* far : {"200000000", "-200000000"}) {
            SCOPED_TRACE(std::string(c.effect) + " " + c.attribute + "=" + far);
            std::unique_ptr<text_fx> effect(ReadEffectText(scratch,
                std::string("<text_fx name=\"") + c.effect + "\" " + c.attribute + "=\"" + far + "\" />", false));
            ASSERT_NE(effect, nullptr);
            std::wstring error;
            EXPECT_FALSE(Build(std::move(effect), scratch.File("far.swf"), error));
            EXPECT_NE(error.find(L"larger than a movie can hold"), std::wstring::npos)
                << std::string(error.begin(), error.end());
        }
}

} // namespace
