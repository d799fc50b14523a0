// A project whose mouse click runs the clickTAG action, built by the movie
// builder and checked from outside: swf-parser finds the stage-size
// button and its condition action, avm1-parser decodes that action's bytes,
// and Ruffle plays the movie, gets clicked, and reports the pages it was
// asked to open. Only http: and https: addresses in the clickTAG variable
// may be opened.
#include <algorithm>

#include "animation/effect_registry.h"
#include "animation/movie_builder.h"
#include "animation/swf_data.h"
#include "animation/text_data.h"
#include "animation/text_item.h"
#include "player_support.h"

using namespace playertest;

namespace {

constexpr int kWidth = 200, kHeight = 100;

class ClickTagMovie : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        EffectRegistry::Get().Reset();
        EffectRegistry::Get().RegisterAll();
    }
    void TearDown() override
    {
        EffectRegistry::Get().Reset();
        PlayerFixture::TearDown();
    }

    // One "[None]" item and the given click action, built into `name`.
    void Build(const std::string& name, std::uint32_t clickAction, const std::wstring& url = L"")
    {
        text_data doc;
        doc.width = kWidth;
        doc.height = kHeight;
        auto* item = new text_item();
        item->SetText(L"Go");
        item->SetX(20);
        item->SetY(20);
        ASSERT_NE(item->Fx(), nullptr);
        doc.InsertItem(item, 0);
        doc.swf_data.SetMouseClickAction(clickAction);
        doc.swf_data.SetMouseClickTargetType(kTargetBlank);
        doc.swf_data.SetMouseClickUrl(url);
        SwfBuildResult result;
        ASSERT_TRUE(BuildSwfMovie(doc, At(name), -1, false, &result))
            << std::string(result.error.begin(), result.error.end());
    }

    // Plays the movie with the FlashVars, clicks the middle of the stage
    // (away from the text) and returns the player's log.
    std::string PlayAndClick(const std::string& name, const std::string& flashvars)
    {
        PlayRequest r;
        r.movie = dir_ / name;
        r.width = kWidth;
        r.height = kHeight;
        r.shots = {{800, dir_ / (name + ".png")}};
        EXPECT_TRUE(ApplyOptions(r, 800, {"--flashvars", flashvars, "--open-urls", "--click", "150,80"}));
        int status = 0;
        const std::string log = PlayMovie(r, status);
        EXPECT_EQ(status, 0) << log;
        EXPECT_FALSE(HasErrors(log)) << log;
        EXPECT_NE(log.find("[click] 150,80"), std::string::npos) << log;
        return log;
    }
};

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

std::string Hex(const std::string& text)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : text) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

TEST_F(ClickTagMovie, TheButtonCarriesTheCompiledGuard)
{
    ASSERT_NO_FATAL_FAILURE(Build("click.swf", kUrlActionClickTag));

    // One condition action, on the release over the button.
    const fs::path listing = dir_ / "buttons.txt";
    ASSERT_EQ(
        RunProgram(
            {"node", (Harness() / "parse.mjs").string(), (dir_ / "click.swf").string(), "--button-actions"}, listing),
        0)
        << Slurp(listing);
    const std::vector<std::string> lines = Lines(Slurp(listing));
    ASSERT_EQ(lines.size(), 1u) << Slurp(listing);
    std::istringstream fields(lines[0]);
    std::string id, when, hex;
    fields >> id >> when >> hex;
    EXPECT_EQ(when, "overDownToOverUp");
    ASSERT_GT(hex.size(), 4u);
    ASSERT_EQ(hex.substr(hex.size() - 2), "00") << "the list ends with the end-of-actions byte";
    hex.resize(hex.size() - 2);
    // The addresses the guard compares with and the window it opens.
    for (const char* text : {"clickTAG", "substr", "http:", "https:", "_blank"})
        EXPECT_NE(hex.find(Hex(text)), std::string::npos) << text;

    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    const fs::path bin = dir_ / "click.bin";
    std::ofstream(bin, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    const fs::path decoded = dir_ / "click.txt";
    ASSERT_EQ(RunProgram({"node", (Harness() / "avm1.mjs").string(), bin.string()}, decoded), 0) << Slurp(decoded);

    // Two substr calls compared with the two prefixes, joined by a
    // short-circuit or, a conditional jump over the body, and one GetUrl2
    // reading the address from the variable.
    const std::vector<std::string> names = Lines(Slurp(decoded));
    const std::vector<std::string> order
        = {"CallMethod", "Equals2", "If", "CallMethod", "Equals2", "If", "GetMember", "GetUrl2"};
    auto at = names.begin();
    for (const std::string& name : order) {
        at = std::find(at, names.end(), name);
        ASSERT_NE(at, names.end()) << "no " << name << " in order\n" << Slurp(decoded);
        ++at;
    }
    EXPECT_EQ(std::count(names.begin(), names.end(), "CallMethod"), 2) << Slurp(decoded);
    EXPECT_EQ(std::count(names.begin(), names.end(), "GetUrl2"), 1) << Slurp(decoded);
    EXPECT_EQ(std::count(names.begin(), names.end(), "GetUrl"), 0) << Slurp(decoded);
}

TEST_F(ClickTagMovie, AClickOpensOnlyWebAddresses)
{
    ASSERT_NO_FATAL_FAILURE(Build("click.swf", kUrlActionClickTag));
    struct Case {
        const char* clickTag;
        bool opens;
    };
    const Case cases[] = {{"https://example.com/x", true}, {"http://example.com/y", true},
        {"javascript:alert(1)", false}, {"ftp://example.com/f", false}};
    for (const Case& c : cases) {
        const std::string log = PlayAndClick("click.swf", std::string("clickTAG=") + c.clickTag);
        if (c.opens) {
            EXPECT_NE(log.find(std::string("[open] ") + c.clickTag + " _blank"), std::string::npos)
                << c.clickTag << "\n"
                << log;
        } else {
            EXPECT_EQ(log.find("[open]"), std::string::npos) << c.clickTag << "\n" << log;
        }
    }
}

TEST_F(ClickTagMovie, ThePlayerWouldOpenOtherSchemes)
{
    // The control for the refused cases above: a plain get-URL click action
    // with the same ftp: address is opened, so the player itself does not
    // hold it back and the refusal is the guard's.
    ASSERT_NO_FATAL_FAILURE(Build("plain.swf", kUrlActionGetUrl, L"ftp://example.com/f"));
    const std::string log = PlayAndClick("plain.swf", "clickTAG=ftp://example.com/f");
    EXPECT_NE(log.find("[open] ftp://example.com/f _blank"), std::string::npos) << log;
}

} // namespace
