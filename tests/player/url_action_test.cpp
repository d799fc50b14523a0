// Addresses typed with letters beyond Latin in every URL action of a movie
// (click, release, over, out, the movie's end; get URL, popup and load
// movie): read back by swf-parser and avm1-parser from the built movie and
// from a projector's copy, and followed by Ruffle on the published page,
// where each reaches the page as the address typed, percent-encoded as UTF-8.
// Links whose address or window a variable holds, and popups of their own
// size, open what the Actions tab shows, in the movie and in the FLA
// document's scripts alike.
#include <sstream>

#include "actionscript/compile_snippet.h"
#include "animation/fla_export.h"
#include "animation/swf_data.h"
#include "animation/text_data.h"
#include "core/text_encoding.h"
#include "fla/fla_document.h"
#include "fla/fla_elements.h"
#include "fla/fla_script.h"
#include "fla/fla_timeline.h"
#include "player_support.h"
#include "publish/html_page.h"
#include "publish/html_swf.h"
#include "publish/projector_actions.h"
#include "publish/swf_projector.h"
#include "swf/control_tags.h"
#include "swf/define_sprite_tag.h"
#include "swf/display_list_tags.h"
#include "swf/swf_file_writer.h"

using namespace playertest;

namespace {

// "http://ex.com/é漢😀?q=Grüße&e=EVENT", as typed and as the movie sends it.
std::wstring Typed(const char* event)
{
    return L"http://ex.com/\u00e9\u6f22\U0001F600?q=Gr\u00fc\u00dfe&e=" + Utf8ToWide(event);
}
std::string Sent(const char* event)
{
    return std::string("http://ex.com/%C3%A9%E6%BC%A2%F0%9F%98%80?q=Gr%C3%BC%C3%9Fe&e=") + event;
}
// The movie the over action loads, beside the page; the blank is ASCII and
// stays as typed.
const wchar_t kLoadedName[] = L"Gr\u00fc\u00dfe \u6f22.swf";
const char kLoadedSent[] = "Gr%C3%BC%C3%9Fe %E6%BC%A2.swf";
const std::string kPopupFeatures = "width=100,height=100,left=0,top=0,toolbar=no,scrollbars=no,resizable=no,"
                                   "directory=no,status=no,location=no,menubar=no";

// A popup over the click, a named window at the release, a movie loaded at
// roll-over, a new window at roll-out and at the movie's end.
void EveryEvent(text_data& doc)
{
    swf_data& d = doc.swf_data;
    d.SetMouseClickAction(kUrlActionGetUrl);
    d.SetMouseClickTargetType(kTargetPopup);
    d.SetMouseClickUrl(Typed("click"));
    d.SetMouseReleaseAction(kUrlActionGetUrl);
    d.SetMouseReleaseTargetType(kTargetCustom);
    d.SetMouseReleaseTarget(L"rahmen");
    d.SetMouseReleaseUrl(Typed("release"));
    d.SetMouseOverAction(kUrlActionLoadMovie);
    d.SetMouseOverTargetType(kTargetCustom);
    d.SetMouseOverTarget(L"_level1");
    d.SetMouseOverUrl(kLoadedName);
    d.SetMouseOutAction(kUrlActionGetUrl);
    d.SetMouseOutTargetType(kTargetBlank);
    d.SetMouseOutUrl(Typed("out"));
    d.SetMovieEndAction(kUrlActionGetUrl);
    d.SetMovieEndTarget(L"_blank");
    d.SetMovieEndUrl(Typed("end"));
}

// The pushed forms: a movie loaded at the click, a window named by a
// variable at the release, a movie loaded at the end.
void PushedForms(text_data& doc)
{
    swf_data& d = doc.swf_data;
    d.SetMouseClickAction(kUrlActionLoadMovie);
    d.SetMouseClickTargetType(kTargetCustom);
    d.SetMouseClickTarget(L"_level1");
    d.SetMouseClickUrl(Typed("click"));
    d.SetMouseReleaseAction(kUrlActionGetUrl);
    d.SetMouseReleaseTargetType(kTargetCustom);
    d.SetMouseReleaseTarget(L"ziel");
    d.SetMouseReleaseTargetExpression(true);
    d.SetMouseReleaseUrl(Typed("release"));
    d.SetMovieEndAction(kUrlActionLoadMovie);
    d.SetMovieEndUrl(Typed("end"));
}

std::string Quote(const std::string& text) { return "\"" + text + "\""; }

class UrlActions : public PlayerFixture {
protected:
    // Plays movie.swf on a published page of its own with the options
    // given; returns the player's log, the movie having played.
    std::string PlayPage(const std::vector<std::string>& options)
    {
        html_swf settings;
        settings.swf = L"movie.swf";
        EXPECT_TRUE(WriteHtmlPage(At("page.html"), settings, false));
        PlayRequest r;
        r.folder = dir_;
        r.page = "page.html";
        r.width = 600;
        r.height = 400;
        r.shots = {{500, dir_ / "page.png"}};
        EXPECT_TRUE(ApplyOptions(r, 500, options));
        int status = 0;
        const std::string log = PlayMovie(r, status);
        EXPECT_EQ(status, 0) << log;
        EXPECT_FALSE(HasErrors(log)) << log;
        return log;
    }

    // avm1-parser's reading of hex action bytes, one action a line with the
    // strings it carries; the end-of-actions byte is left off.
    std::string Decode(std::string hex, const std::string& name)
    {
        if (hex.size() < 2 || hex.substr(hex.size() - 2) != "00") {
            ADD_FAILURE() << name << ": the list does not end with the end-of-actions byte: " << hex;
            return "";
        }
        hex.resize(hex.size() - 2);
        std::string bytes;
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
            bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
        const fs::path bin = dir_ / (name + ".bin"), out = dir_ / (name + ".txt");
        std::ofstream(bin, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        EXPECT_EQ(RunProgram({"node", (Harness() / "avm1.mjs").string(), "--strings", bin.string()}, out), 0)
            << Slurp(out);
        return Slurp(out);
    }

    // Each condition action of the movie's button (in the order written:
    // click, over, out, release) and each DoAction that opens an address,
    // decoded.
    std::vector<std::string> Links(const std::string& movie)
    {
        std::vector<std::string> decoded;
        for (const char* what : {"--button-actions", "--do-actions"}) {
            const fs::path listing = dir_ / (movie + what + ".txt");
            EXPECT_EQ(
                RunProgram({"node", (Harness() / "parse.mjs").string(), (dir_ / movie).string(), what}, listing), 0)
                << Slurp(listing);
            std::istringstream lines(Slurp(listing));
            int n = 0;
            for (std::string line; std::getline(lines, line);) {
                const std::string text = Decode(line.substr(line.rfind(' ') + 1), movie + what + std::to_string(n++));
                if (text.find("GetUrl") != std::string::npos)
                    decoded.push_back(text);
            }
        }
        return decoded;
    }
};

TEST_F(UrlActions, EveryActionCarriesItsAddressAsAsciiAnIndependentReaderDecodes)
{
    // A load movie carries the GetURL2 flag it always has (this parser
    // calls it the Get method); a Get URL carries none, and sends none of
    // the movie's variables.
    ASSERT_NO_FATAL_FAILURE(BuildMovie(EveryEvent, "every.swf"));
    ASSERT_NO_FATAL_FAILURE(BuildMovie(PushedForms, "pushed.swf"));
    const std::string popup = "javascript:QL_Popup('http://ex.com/%25C3%25A9%25E6%25BC%25A2%25F0%259F%2598%2580"
                              "?q=Gr%25C3%25BC%25C3%259Fe&e=click','thewin','"
        + kPopupFeatures + "')";
    const std::vector<std::string> every = Links("every.swf");
    EXPECT_EQ(every,
        (std::vector<std::string>{
            "GetUrl [" + Quote(popup) + ",\"\"]\n",
            "Push [" + Quote(kLoadedSent) + "]\nPush [\"_level1\"]\nGetUrl2 method=Get\n",
            "GetUrl [" + Quote(Sent("out")) + ",\"_blank\"]\n",
            "GetUrl [" + Quote(Sent("release")) + ",\"rahmen\"]\n",
            "GetUrl [" + Quote(Sent("end")) + ",\"_blank\"]\nStop\n",
        }));
    EXPECT_EQ(Links("pushed.swf"),
        (std::vector<std::string>{
            "Push [" + Quote(Sent("click")) + "]\nPush [\"_level1\"]\nGetUrl2 method=Get\n",
            "Push [" + Quote(Sent("release")) + "]\nPush [\"_root.ziel\"]\nGetVariable\nGetUrl2 method=None\n",
            "Push [" + Quote(Sent("end")) + "]\nPush [\"\"]\nGetUrl2 method=Get\nStop\n",
        }));

    // A projector's copy that expires has every tag read and written again:
    // the links come back as the movie carries them.
    swf_projector settings;
    settings.expire = true;
    settings.expire_year = 2100;
    Path copy;
    ASSERT_TRUE(AddProjectorActions(At("every.swf"), copy, settings));
    fs::copy_file(WideToUtf8Lossy(copy.GetFullPath()), dir_ / "projector.swf");
    copy.DeleteFile(false);
    EXPECT_EQ(Links("projector.swf"), every);
}

// On the published page the pointer enters the movie (the over action
// loads the movie beside the page), clicks it (the popup and the named
// window) and leaves it (a new window); the movie's end opens one more.
// Each address reaches the page as typed, percent-encoded as UTF-8.
TEST_F(UrlActions, ThePageReceivesEveryLinkAsTyped)
{
    ASSERT_NO_FATAL_FAILURE(BuildMovie(EveryEvent));
    ASSERT_NO_FATAL_FAILURE(BuildMovie(nullptr, "loaded.swf"));
    fs::rename(dir_ / "loaded.swf", dir_ / WideToUtf8Lossy(kLoadedName));
    const std::string log
        = PlayPage({"--stub-open", "--allow-script-access", "--click", "150,100", "--away", "450,300"});
    EXPECT_NE(log.find("[away] 450,300"), std::string::npos) << log;
    const std::string expected[] = {
        "[window.open] [" + Quote(Sent("click")) + ",\"thewin\"," + Quote(kPopupFeatures) + "]",
        "[window.open] [" + Quote(Sent("release")) + ",\"rahmen\"]",
        "[window.open] [" + Quote(Sent("out")) + ",\"_blank\"]",
        "[window.open] [" + Quote(Sent("end")) + ",\"_blank\"]",
        "[site] /" + WideToUtf8Lossy(kLoadedName) + " 200",
    };
    for (const std::string& line : expected)
        EXPECT_NE(log.find(line + "\n"), std::string::npos) << line << "\n" << log;
}

// What the movie is handed: clickTAG holds an address with a query of its
// own, and "fenster" the name of a window.
const char kFlashVars[] = "clickTAG=https%3A%2F%2Fex.com%2Fland%3Fa%3D1%26b%3D2&fenster=rahmen";
const char kLanding[] = "https://ex.com/land?a=1&b=2";

// A click whose address and window are read from variables, and a movie
// end whose address is.
void VariableLinks(text_data& doc)
{
    swf_data& d = doc.swf_data;
    d.SetMouseClickAction(kUrlActionGetUrl);
    d.SetMouseClickTargetType(kTargetCustom);
    d.SetMouseClickUrl(L"clickTAG");
    d.SetMouseClickUrlExpression(true);
    d.SetMouseClickTarget(L"fenster");
    d.SetMouseClickTargetExpression(true);
    d.SetMovieEndAction(kUrlActionGetUrl);
    d.SetMovieEndTargetType(kTargetBlank);
    d.SetMovieEndUrl(L"clickTAG");
    d.SetMovieEndUrlExpression(true);
}

// A movie end that opens a popup of its own size and bars.
void EndPopup(text_data& doc)
{
    swf_data& d = doc.swf_data;
    d.SetMovieEndAction(kUrlActionGetUrl);
    d.SetMovieEndTargetType(kTargetPopup);
    d.SetMovieEndUrl(L"http://ex.com/end?x=1&y=2");
    popup_data& p = d.end_popup;
    p.width = 320;
    p.height = 240;
    p.x = 10;
    p.y = 20;
    p.toolbar = true;
    p.resizable = true;
}

const std::string kEndPopupFeatures = "width=320,height=240,left=10,top=20,toolbar=yes,scrollbars=no,resizable=yes,"
                                      "directory=no,status=no,location=no,menubar=no";

class ActionsTabLinks : public UrlActions {
protected:
    // Plays the movie with the FlashVars, clicks the stage and returns the
    // player's log, in which each window the movie opens is a line.
    std::string PlayWithVariables(const std::string& name)
    {
        PlayRequest r;
        r.movie = dir_ / name;
        r.width = 300;
        r.height = 200;
        r.log = dir_ / (name + ".log");
        r.shots = {{500, dir_ / (name + ".png")}};
        EXPECT_TRUE(ApplyOptions(r, 500, {"--flashvars", kFlashVars, "--open-urls", "--click", "150,100"}));
        int status = 0;
        const std::string log = PlayMovie(r, status);
        EXPECT_EQ(status, 0) << log;
        EXPECT_FALSE(HasErrors(log)) << log;
        EXPECT_NE(log.find("[click] 150,100"), std::string::npos) << log;
        return log;
    }

    // A movie that runs a line of the FLA document's scripts where the
    // document runs it: in a clip on the stage (the document's main symbol,
    // which holds the button and the end's frame), once.
    void ScriptMovie(const std::wstring& line, const std::string& name)
    {
        auto tag = CompileSnippet(line + L"\nstop();", 5);
        ASSERT_TRUE(tag) << WideToUtf8Lossy(line);
        SwfFileWriter w(false);
        w.SetMovie(300 * 20, 200 * 20, 12.0f, 5);
        ASSERT_TRUE(w.Begin(At(name), false));
        auto clip = std::make_unique<DefineSpriteTag>(1, 0);
        ASSERT_TRUE(clip->AddTag(std::move(tag), 0));
        w.AddTag(std::move(clip));
        auto place = std::make_unique<PlaceObject2Tag>();
        place->SetCharacterId(1);
        place->depth = 1;
        w.AddTag(std::move(place));
        w.AddTag(std::make_unique<ShowFrameTag>());
        w.AddTag(std::make_unique<EndTag>());
        ASSERT_GT(w.End(), 0u);
    }

    static const FlaLayer* Layer(const FlaDocument& fla, const std::wstring& name)
    {
        for (const auto& symbol : fla.symbols)
            for (const auto& layer : symbol->timeline->layers)
                if (layer->name == name)
                    return layer.get();
        return nullptr;
    }
};

TEST_F(ActionsTabLinks, AnAddressAndAWindowReadFromVariablesOpenWhatTheyHoldAndNothingMore)
{
    ASSERT_NO_FATAL_FAILURE(BuildMovie(VariableLinks, "variables.swf"));
    // The variables are read, and the GetURL2 asks for no variables to be
    // sent: the button's click, then the end.
    EXPECT_EQ(Links("variables.swf"),
        (std::vector<std::string>{
            "Push [\"_root.clickTAG\"]\nGetVariable\nPush [\"_root.fenster\"]\nGetVariable\nGetUrl2 method=None\n",
            "Push [\"_root.clickTAG\"]\nGetVariable\nPush [\"_blank\"]\nGetUrl2 method=None\nStop\n",
        }));
    // The end opens the address in a new window as soon as it plays; the
    // click opens it in the window the variable names. Each address is the
    // variable's, whole, its own query and nothing added.
    const std::string log = PlayWithVariables("variables.swf");
    EXPECT_NE(log.find(std::string("[open] ") + kLanding + " _blank\n"), std::string::npos) << log;
    EXPECT_NE(log.find(std::string("[open] ") + kLanding + " rahmen\n"), std::string::npos) << log;

    // The FLA document's scripts, compiled and played with the same
    // variables, open the same windows.
    text_data doc;
    VariableLinks(doc);
    auto fla = BuildFlaDocument(doc, 7);
    ASSERT_NE(fla, nullptr);
    const FlaLayer* click = Layer(*fla, L"OnClick");
    const FlaLayer* end = Layer(*fla, L"End Actions");
    ASSERT_TRUE(click && end);
    const std::vector<std::wstring>& mouse = click->keyframes.at(0)->button_instances.at(0)->script->lines;
    ASSERT_EQ(mouse.size(), 3u);
    EXPECT_EQ(mouse[0], L"on (press) {");
    const struct {
        std::wstring line;
        std::string window;
    } scripts[] = {{mouse[1], "rahmen"}, {end->keyframes.back()->script->lines.at(0), "_blank"}};
    int n = 0;
    for (const auto& script : scripts) {
        SCOPED_TRACE(WideToUtf8Lossy(script.line));
        const std::string name = "script" + std::to_string(n++) + ".swf";
        ASSERT_NO_FATAL_FAILURE(ScriptMovie(script.line, name));
        const std::string played = PlayWithVariables(name);
        EXPECT_NE(played.find(std::string("[open] ") + kLanding + " " + script.window + "\n"), std::string::npos)
            << played;
    }
}

TEST_F(ActionsTabLinks, TheMoviesEndOpensItsPopupAtItsOwnSize)
{
    ASSERT_NO_FATAL_FAILURE(BuildMovie(EndPopup));
    const std::string link = "javascript:QL_Popup('http://ex.com/end?x=1&y=2','thewin','" + kEndPopupFeatures + "')";
    EXPECT_EQ(Links("movie.swf"), (std::vector<std::string>{"GetUrl [" + Quote(link) + ",\"\"]\nStop\n"}));
    const std::string log = PlayPage({"--stub-open", "--allow-script-access"});
    EXPECT_NE(log.find("[window.open] [\"http://ex.com/end?x=1&y=2\",\"thewin\"," + Quote(kEndPopupFeatures) + "]\n"),
        std::string::npos)
        << log;

    // The FLA document's end script calls the same popup.
    text_data doc;
    EndPopup(doc);
    auto fla = BuildFlaDocument(doc, 5);
    ASSERT_NE(fla, nullptr);
    const FlaLayer* end = Layer(*fla, L"End Actions");
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(WideToUtf8Lossy(end->keyframes.back()->script->lines.at(0)), "getURL( " + Quote(link) + ", \"\");");
}

} // namespace
