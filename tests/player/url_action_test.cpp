// Addresses typed with letters beyond Latin in every URL action of a movie
// (click, release, over, out, the movie's end; get URL, popup and load
// movie): read back by swf-parser and avm1-parser from the built movie and
// from a projector's copy, and followed by Ruffle on the published page,
// where each reaches the page as the address typed, percent-encoded as UTF-8.
#include <sstream>

#include "animation/swf_data.h"
#include "animation/text_data.h"
#include "core/text_encoding.h"
#include "player_support.h"
#include "publish/html_page.h"
#include "publish/html_swf.h"
#include "publish/projector_actions.h"
#include "publish/swf_projector.h"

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
    ASSERT_NO_FATAL_FAILURE(BuildMovie(EveryEvent, "every.swf"));
    ASSERT_NO_FATAL_FAILURE(BuildMovie(PushedForms, "pushed.swf"));
    const std::string popup = "javascript:QL_Popup('http://ex.com/%25C3%25A9%25E6%25BC%25A2%25F0%259F%2598%2580"
                              "?q=Gr%25C3%25BC%25C3%259Fe&e=click','thewin','"
        + kPopupFeatures + "')";
    const std::vector<std::string> every = Links("every.swf");
    EXPECT_EQ(every,
        (std::vector<std::string>{
            "GetUrl [" + Quote(popup) + ",\"\"]\n",
            "Push [" + Quote(kLoadedSent) + "]\nPush [\"_level1\"]\nGetUrl2\n",
            "GetUrl [" + Quote(Sent("out")) + ",\"_blank\"]\n",
            "GetUrl [" + Quote(Sent("release")) + ",\"rahmen\"]\n",
            "GetUrl [" + Quote(Sent("end")) + ",\"_blank\"]\nStop\n",
        }));
    EXPECT_EQ(Links("pushed.swf"),
        (std::vector<std::string>{
            "Push [" + Quote(Sent("click")) + "]\nPush [\"_level1\"]\nGetUrl2\n",
            "Push [" + Quote(Sent("release")) + "]\nPush [\"ziel\"]\nGetVariable\nGetUrl2\n",
            "Push [" + Quote(Sent("end")) + "]\nPush [\"\"]\nGetUrl2\nStop\n",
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
    html_swf settings;
    settings.swf = L"movie.swf";
    ASSERT_TRUE(WriteHtmlPage(At("page.html"), settings, false));

    PlayRequest r;
    r.folder = dir_;
    r.page = "page.html";
    r.width = 600;
    r.height = 400;
    r.shots = {{500, dir_ / "page.png"}};
    ASSERT_TRUE(
        ApplyOptions(r, 500, {"--stub-open", "--allow-script-access", "--click", "150,100", "--away", "450,300"}));
    int status = 0;
    const std::string log = PlayMovie(r, status);
    EXPECT_EQ(status, 0) << log;
    EXPECT_FALSE(HasErrors(log)) << log;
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

} // namespace
