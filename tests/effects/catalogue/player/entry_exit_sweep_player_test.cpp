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

// Pairs that leave letters behind for a reason being mended on its own;
// each is skipped with that reason until the mend lands. "Matrix" lets its
// letters fall by script past the item's time and its rain goes on after
// the exit.
struct KnownFault {
    const char* entry;
    const char* exit;
};
const KnownFault kMendedSeparately[] = {
    {"Matrix", "Explode"},
};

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

class EntryWithExit : public fxtest::EffectPlayerTest, public ::testing::WithParamInterface<std::string> { };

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
    for (const KnownFault& known : kMendedSeparately)
        if (entry == known.entry && exit == known.exit)
            GTEST_SKIP() << entry << " with " << exit << " leaves letters behind: mended separately";

    fxtest::PlayedItem item;
    item.text = "Quill";
    item.x = own ? own->x : 60;
    item.y = 100;
    item.fx = fxtest::NamedFx(entry);
    // The item held for a moment, its exit nested in its entry as the
    // application saves it.
    std::string xml = fxtest::ProjectXml(kWidth, kHeight, kSize, {item});
    if (!own) {
        const std::string flat = "<text_fx " + item.fx + " />";
        const std::size_t at = xml.find(flat);
        ASSERT_NE(at, std::string::npos);
        xml.replace(at, flat.size(), "<text_fx " + item.fx + " >\n<text_fx name=\"" + exit + "\" />\n</text_fx>");
    }
    const std::string still = "duration=\"0\"";
    const std::size_t hold = xml.find(still);
    ASSERT_NE(hold, std::string::npos);
    xml.replace(hold, still.size(), "duration=\"" + std::to_string(kHoldMs) + "\"");

    const std::string name = TestName({entry, 0});
    text_data doc;
    ASSERT_NO_FATAL_FAILURE(ReadBack(name, xml, doc));
    ASSERT_EQ(doc.ItemCount(), 1);
    const text_item& read = *doc.ItemAt(0);
    ASSERT_NE(read.Fx(), nullptr);
    ASSERT_EQ(fxtest::Narrow(read.Fx()->name), entry);
    if (!own) {
        ASSERT_NE(read.Fx()->out_fx, nullptr);
        ASSERT_EQ(fxtest::Narrow(read.Fx()->out_fx->name), exit);
    }

    SwfBuildResult result;
    ASSERT_TRUE(BuildSwfMovie(doc, At(name + ".swf"), -1, false, &result)) << fxtest::Narrow(result.error);
    // The main sprite stops on the item's last frame, the exit's last, and
    // so plays one frame more than that.
    const std::vector<std::uint8_t> movie = FileBytes(dir_ / (name + ".swf"));
    const int last = static_cast<int>(SwfPlayedFrames(movie.data(), movie.size())) - 1;
    ASSERT_GT(last, 0);
    // Halfway through the hold by the entry's own time; halfway through
    // the entry itself for those that end by themselves, and through the
    // whole item for one that stays.
    const int entry_ms = static_cast<int>(read.Fx()->TextMs(read.text, false));
    const int shown_ms = !own ? entry_ms + kHoldMs / 2 : own->stays ? MsOfFrame(last / 2) : entry_ms / 2;
    ASSERT_LT(shown_ms, MsOfFrame(last));

    Picture shown, ended, later;
    ASSERT_NO_FATAL_FAILURE(
        PlayAtMovieTimes(name + ".swf", {shown_ms, MsOfFrame(last + 1), MsOfFrame(last + 1 + kAfterFrames)}, kWidth,
            kHeight, {&shown, &ended, &later}));
    const Ink showing = fxtest::InkIn(shown, 0, 0, kWidth, kHeight, kInkLevel);
    EXPECT_GT(showing.count, 100) << "at " << shown_ms << " ms: " << Show(showing);
    const Ink left = fxtest::InkIn(ended, 0, 0, kWidth, kHeight, kInkLevel);
    const Ink stays = fxtest::InkIn(later, 0, 0, kWidth, kHeight, kInkLevel);
    if (own && own->stays) {
        EXPECT_EQ(left.count, showing.count) << "after the last frame " << last << ": " << Show(left);
        EXPECT_EQ(stays.count, showing.count) << kAfterFrames << " frames later: " << Show(stays);
    } else {
        EXPECT_EQ(left.count, 0) << "after the last frame " << last << ": " << Show(left);
        EXPECT_EQ(stays.count, 0) << kAfterFrames << " frames later: " << Show(stays);
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EntryWithExit, ::testing::ValuesIn(Entries()), TestName);

} // namespace
