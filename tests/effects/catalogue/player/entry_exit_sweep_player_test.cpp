// Every entry effect of the catalogue played in Ruffle with an exit: one
// movie per entry, its one item held for a moment and then sent off by an
// exit taken in turn from a list that covers every way an exit works
// (fading, copying the letters, moving, spinning, scripted). While the item
// holds, the stage shows it; once its exit is over (the main sprite stops
// there) the stage holds nothing of it, and still nothing two seconds
// later, and the player reports no error. The entries that take no exit
// end as they are made to: the whole-text effects that carry their lines
// away or fade them out leave nothing, "Drop Shadow" stays.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "../../support/fx_family_support.h"
#include "../../support/fx_player_support.h"
#include "effects/catalogue/effect_families.h"
#include "swf/swf_played_frames.h"

namespace {

using fxtest::Ink;
using fxtest::MsOfFrame;
using fxtest::Show;
using playertest::Picture;

constexpr int kWidth = 400, kHeight = 240, kSize = 28;
constexpr int kHoldMs = 1500;
// Light above this level is ink; the stage is black.
constexpr int kInkLevel = 24;
// Frames watched after the exit's last one: scripts that go on by
// themselves show up within them.
constexpr int kAfterFrames = 24;

// Every exit but "[None]", which leaves the text standing. Each entry gets
// the next one, so every exit follows several entries of every family.
const char* const kExits[] = {"Fade Out", "Explode", "Exit Left", "Spin Away", "Blur Out", "Explode 2", "Slide Down",
    "Helicopter", "Fade Out Tall", "Jump Off", "Spin Out", "Exit Up", "Flow Out", "Scale Away", "Fade Out Wide",
    "Skew Off", "Exit Down", "Fall Away", "Blow Out", "Slide Away", "Exit Right", "Remove"};
constexpr std::size_t kExitCount = std::size(kExits);

// Entries that take no exit and end by themselves. The tickers carry
// their lines from one stage edge to the other when the item stands at
// the left edge.
struct OwnEnd {
    const char* entry;
    bool stays; // the text stays on the stage
    int x; // where the item stands
};
const OwnEnd kOwnEnds[] = {
    {"Drop Shadow", true, 60},
    {"Elevator", false, 60},
    {"Silent", false, 60},
    {"Ticker From Left", false, 0},
    {"Ticker From Right", false, 0},
};

const OwnEnd* OwnEndOf(const std::string& entry)
{
    for (const OwnEnd& own : kOwnEnds)
        if (entry == own.entry)
            return &own;
    return nullptr;
}

std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> CatalogueEntries()
{
    EffectRegistry registry;
    UseEffectFamilies(registry);
    registry.RegisterAll();
    std::vector<std::string> names;
    for (const text_fx* fx : registry.Entries())
        names.push_back(std::string(fx->name.begin(), fx->name.end()));
    return names;
}

const std::vector<std::string>& Entries()
{
    static const std::vector<std::string> names = CatalogueEntries();
    return names;
}

// The exit an entry takes, none for those that end by themselves. The
// others take the exits in turn, in the catalogue's order.
std::string ExitFor(const std::string& entry)
{
    std::size_t turn = 0;
    for (const std::string& name : Entries()) {
        if (OwnEndOf(name))
            continue;
        if (name == entry)
            return kExits[turn % kExitCount];
        ++turn;
    }
    return {};
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info)
{
    std::string out;
    for (char c : info.param)
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += c;
        else if (c == ' ')
            out += '_';
    return out.empty() || std::isdigit(static_cast<unsigned char>(out[0])) ? "fx" + out : out;
}

// One item "Quill" held for a moment between its entry and its exit, in a
// movie of its own, played on the movie's clock.
class ExitPlayerTest : public fxtest::EffectPlayerTest {
protected:
    // What the movie showed and when.
    struct Played {
        int entry_ms = 0; // the entry's own time
        int held_from = 0, held_to = 0; // the hold's first and last frames
        int last = 0; // the main sprite's last frame: the exit's last
        Picture shown, held_first, held_last, ended, later;
    };

    // Builds and plays the item: `fx` the entry's attributes, `exit` its
    // exit effect (none: the entry's own end), at x.
    void PlayItem(const std::string& name, const std::string& fx, const std::string& exit, int x, Played& out)
    {
        fxtest::PlayedItem item;
        item.text = "Quill";
        item.x = x;
        item.y = 100;
        item.fx = fx;
        // The item held for a moment, its exit nested in its entry as the
        // application saves it.
        std::string xml = fxtest::ProjectXml(kWidth, kHeight, kSize, {item});
        if (!exit.empty()) {
            const std::string flat = "<text_fx " + item.fx + " />";
            const std::size_t at = xml.find(flat);
            ASSERT_NE(at, std::string::npos);
            xml.replace(at, flat.size(), "<text_fx " + item.fx + " >\n<text_fx name=\"" + exit + "\" />\n</text_fx>");
        }
        const std::string still = "duration=\"0\"";
        const std::size_t hold = xml.find(still);
        ASSERT_NE(hold, std::string::npos);
        xml.replace(hold, still.size(), "duration=\"" + std::to_string(kHoldMs) + "\"");

        text_data doc;
        ASSERT_NO_FATAL_FAILURE(ReadBack(name, xml, doc));
        ASSERT_EQ(doc.ItemCount(), 1);
        const text_item& read = *doc.ItemAt(0);
        ASSERT_NE(read.Fx(), nullptr);
        ASSERT_NE(fx.find("name=\"" + fxtest::Narrow(read.Fx()->name) + "\""), std::string::npos);
        if (!exit.empty()) {
            ASSERT_NE(read.Fx()->out_fx, nullptr);
            ASSERT_EQ(fxtest::Narrow(read.Fx()->out_fx->name), exit);
        }

        SwfBuildResult result;
        ASSERT_TRUE(BuildSwfMovie(doc, At(name + ".swf"), -1, false, &result)) << fxtest::Narrow(result.error);
        // The main sprite stops on the item's last frame, the exit's last,
        // and so plays one frame more than that.
        const std::vector<std::uint8_t> movie = FileBytes(dir_ / (name + ".swf"));
        out.last = static_cast<int>(SwfPlayedFrames(movie.data(), movie.size())) - 1;
        ASSERT_GT(out.last, 0);
        out.entry_ms = static_cast<int>(read.Ms(false)) - kHoldMs;
        // The entry's frames and the hold's, as the item counts them: the
        // letters are at rest from the first of the hold's frames to its
        // last, and the exit starts the frame after.
        out.held_to = static_cast<int>(read.Frames(false));
        out.held_from = out.held_to - static_cast<int>(text_fx::MsToFramesAt(12, kHoldMs));
        ASSERT_LE(out.held_to, out.last);
        // Halfway through the hold by the entry's own time; halfway through
        // the entry itself for those that end by themselves, and through
        // the whole item for one that stays; the hold's end without an exit.
        const OwnEnd* own = exit.empty() ? OwnEndOf(fxtest::Narrow(read.Fx()->name)) : nullptr;
        const int shown_ms = exit.empty() && !own ? MsOfFrame(out.held_to)
            : !own                                ? out.entry_ms + kHoldMs / 2
            : own->stays                          ? MsOfFrame(out.last / 2)
                                                  : out.entry_ms / 2;
        ASSERT_LE(shown_ms, MsOfFrame(out.last));
        ASSERT_NO_FATAL_FAILURE(PlayAtMovieTimes(name + ".swf",
            {shown_ms, MsOfFrame(out.held_from), MsOfFrame(out.held_to), MsOfFrame(out.last + 1),
                MsOfFrame(out.last + 1 + kAfterFrames)},
            kWidth, kHeight, {&out.shown, &out.held_first, &out.held_last, &out.ended, &out.later}));
    }

    // Nothing of the item after its exit, nor kAfterFrames later.
    static void ExpectGone(const Played& played)
    {
        const Ink left = fxtest::InkIn(played.ended, 0, 0, kWidth, kHeight, kInkLevel);
        const Ink stays = fxtest::InkIn(played.later, 0, 0, kWidth, kHeight, kInkLevel);
        EXPECT_EQ(left.count, 0) << "after the last frame " << played.last << ": " << Show(left);
        EXPECT_EQ(stays.count, 0) << kAfterFrames << " frames later: " << Show(stays);
    }
};

class EntryWithExit : public ExitPlayerTest, public ::testing::WithParamInterface<std::string> { };

TEST(EntryExitSweep, EveryEntryAndEveryExitIsPlayed)
{
    // The sweep covers the whole catalogue and each exit follows at least
    // one entry.
    EXPECT_EQ(Entries().size(), 185u);
    std::set<std::string> used;
    for (const std::string& entry : Entries())
        if (!OwnEndOf(entry))
            used.insert(ExitFor(entry));
    EXPECT_EQ(used.size(), kExitCount);
    EffectRegistry registry;
    UseEffectFamilies(registry);
    registry.RegisterAll();
    for (const text_fx* fx : registry.Exits())
        if (fx->name != L"[None]")
            EXPECT_EQ(used.count(std::string(fx->name.begin(), fx->name.end())), 1u) << fxtest::Narrow(fx->name);
}

TEST_P(EntryWithExit, NothingOfTheItemStaysAfterItsExit)
{
    const std::string entry = GetParam();
    const std::string exit = ExitFor(entry);
    const OwnEnd* own = OwnEndOf(entry);
    SCOPED_TRACE(entry + " with " + (own ? "no exit" : exit));

    Played played;
    ASSERT_NO_FATAL_FAILURE(PlayItem(TestName({entry, 0}), fxtest::NamedFx(entry), exit, own ? own->x : 60, played));
    const Ink showing = fxtest::InkIn(played.shown, 0, 0, kWidth, kHeight, kInkLevel);
    EXPECT_GT(showing.count, 100) << "while shown: " << Show(showing);
    if (own && own->stays) {
        const Ink left = fxtest::InkIn(played.ended, 0, 0, kWidth, kHeight, kInkLevel);
        const Ink stays = fxtest::InkIn(played.later, 0, 0, kWidth, kHeight, kInkLevel);
        EXPECT_EQ(left.count, showing.count) << "after the last frame " << played.last << ": " << Show(left);
        EXPECT_EQ(stays.count, showing.count) << kAfterFrames << " frames later: " << Show(stays);
    } else {
        ExpectGone(played);
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EntryWithExit, ::testing::ValuesIn(Entries()), TestName);

// Entries whose letters are moved, drawn or copied by the movie's own
// actions as it plays, each with an exit that fades the letter where it
// stands and one that copies it into pieces. The scripts run on their own
// clock: the item's time must cover them, so that the letters stand whole
// through the hold and nothing of them stays once the exit is over.
struct ScriptedEntry {
    const char* entry;
    // The letters come to rest as the text: while held they show the
    // text's own white where "[None]" shows it. The others go on moving,
    // flickering, showing tinted copies or raining copies over themselves
    // for as long as they stand ("Scramble" leaves ghosts that may still
    // fade when the hold begins).
    bool rests;
};
const ScriptedEntry kScriptedEntries[] = {
    {"Matrix", true},
    {"Psychedelic 1", false},
    {"Psychedelic 2", false},
    {"Equalizer", false},
    {"Rainbow", true},
    {"Rainbow Random", true},
    {"Typewrite", true},
    {"Cyber Talk", true},
    {"Twitch", false},
    {"Letter Field", false},
    {"Letter Field Spin", false},
    {"Scramble", false},
    {"Airport", true},
    {"Bitmap", true},
    {"Bang", true},
    {"Explode In", true},
    {"Glow Circle", true},
    {"Earthquake", false},
    {"Collision", true},
    {"Cyber Boxes", true},
    {"Cyber Columns", true},
};
const char* const kScriptedExits[] = {"Fade Out", "Explode"};

struct ScriptedCase {
    const ScriptedEntry* row;
    const char* exit;
};

std::vector<ScriptedCase> ScriptedCases()
{
    std::vector<ScriptedCase> cases;
    for (const ScriptedEntry& row : kScriptedEntries)
        for (const char* exit : kScriptedExits)
            cases.push_back({&row, exit});
    return cases;
}

std::string ScriptedName(const ::testing::TestParamInfo<ScriptedCase>& info)
{
    return TestName({std::string(info.param.row->entry) + " " + info.param.exit, 0});
}

// The text's own white: pixels light in every channel, which the code
// rain, tinted copies and the smoothed edges of letters do not show.
int WhiteIn(const Picture& pic, const Ink& box)
{
    int count = 0;
    for (int y = std::max(0, box.top - 2); y <= std::min(pic.height - 1, box.bottom + 2); ++y)
        for (int x = std::max(0, box.left - 2); x <= std::min(pic.width - 1, box.right + 2); ++x) {
            const auto c = pic.At(x, y);
            count += std::min({c.r, c.g, c.b}) >= 200 ? 1 : 0;
        }
    return count;
}

class ScriptedLetters : public ExitPlayerTest, public ::testing::WithParamInterface<ScriptedCase> {
protected:
    // "Quill" with "[None]", in its hold: the text as it stands.
    const Picture& AsWithNone()
    {
        static Played none;
        static bool played = false;
        if (!played) {
            PlayItem("none", fxtest::kNoneFx, "", 60, none);
            played = !HasFatalFailure();
        }
        return none.held_last;
    }
};

TEST_P(ScriptedLetters, StandWholeWhileHeldAndLeaveNothingAfterTheExit)
{
    const ScriptedCase c = GetParam();
    SCOPED_TRACE(std::string(c.row->entry) + " with " + c.exit);
    const Picture& none = AsWithNone();
    ASSERT_FALSE(HasFatalFailure());
    const Ink text = fxtest::InkIn(none, 0, 0, kWidth, kHeight, kInkLevel);
    const int white = WhiteIn(none, text);
    ASSERT_GT(white, 300);

    Played played;
    ASSERT_NO_FATAL_FAILURE(PlayItem(ScriptedName({c, 0}), fxtest::NamedFx(c.row->entry), c.exit, 60, played));
    for (const auto& [frame, pic] :
        {std::pair{played.held_from, &played.held_first}, {played.held_to, &played.held_last}}) {
        SCOPED_TRACE("held, frame " + std::to_string(frame));
        if (c.row->rests) {
            EXPECT_NEAR(WhiteIn(*pic, text), white, white / 10) << "as with \"[None]\"";
        } else {
            const Ink shown = fxtest::InkIn(*pic, text.left - 20, 0, text.Width() + 40, kHeight, kInkLevel);
            EXPECT_GT(shown.count, text.count / 4) << Show(shown) << " vs " << Show(text);
        }
    }
    ExpectGone(played);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, ScriptedLetters, ::testing::ValuesIn(ScriptedCases()), ScriptedName);

} // namespace
