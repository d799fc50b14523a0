// Three texts, the second and third set to start after the previous one,
// played in Ruffle on the movie's own clock: each text in its own colour,
// so that every frame tells which texts are on the stage. The frames around
// each hand-over show the earlier text up to the frame before the later
// one starts and never again after it, with no frame between them left
// empty beyond an exit's own last faded frame and an entry's own blank
// first frames.
#include <ostream>
#include <string>
#include <vector>

#include "../../support/fx_family_support.h"
#include "../../support/fx_player_support.h"
#include "animation/text_data.h"
#include "animation/text_item.h"
#include "effects/catalogue/effect_families.h"

namespace {

using playertest::Picture;

constexpr int kWidth = 400, kHeight = 240, kSize = 28;

struct Text {
    const char* entry;
    const char* exit;
};

struct Case {
    const char* name;
    int fps;
    Text texts[3];
};

// Texts whose times in milliseconds and frames disagree at these rates, as
// they were found placed up to 26 frames off.
const Case kCases[] = {
    {"fade_explode_typewrite_12", 12, {{"Fade In", "Fade Out"}, {"[None]", "Explode"}, {"Typewrite", "Blur Out"}}},
    {"fade_explode_typewrite_24", 24, {{"Fade In", "Fade Out"}, {"[None]", "Explode"}, {"Typewrite", "Blur Out"}}},
    {"none_typewrite_bouncy_12", 12, {{"[None]", "Fade Out"}, {"Typewrite", "Explode"}, {"Bouncy", "Blur Out"}}},
    {"bouncy_none_typewrite_24", 24, {{"Bouncy", "Remove"}, {"[None]", "Fade Out"}, {"Typewrite", "Spin Out"}}},
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Red, green and blue, as an item keeps its colour.
const std::uint32_t kColours[] = {0x0000FF, 0x00FF00, 0xFF0000};

// Pixels of the stage in the colour of text `which` (0, 1, 2): that
// channel lit and the two others well below it, whatever an effect's alpha.
int Pixels(const Picture& pic, int which)
{
    int n = 0;
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) {
            const playertest::Rgb c = pic.At(x, y);
            const int channel[3] = {c.r, c.g, c.b};
            const int own = channel[which];
            const int others = std::max(channel[(which + 1) % 3], channel[(which + 2) % 3]);
            if (own > 6 && others * 2 < own)
                ++n;
        }
    return n;
}

class ChainedTexts : public fxtest::EffectPlayerTest, public ::testing::WithParamInterface<Case> {
protected:
    struct Frames {
        std::vector<Picture> shots;
    };
    // `count` frames from `first` on, on the movie's clock.
    Frames Play(const std::string& movie, int first, int count, int fps)
    {
        Frames frames;
        frames.shots.resize(static_cast<std::size_t>(count));
        std::vector<int> times;
        std::vector<Picture*> pics;
        for (int k = 0; k < count; ++k) {
            times.push_back(fxtest::MsOfFrame(first + k, fps));
            pics.push_back(&frames.shots[static_cast<std::size_t>(k)]);
        }
        PlayAtMovieTimes(movie, times, kWidth, kHeight, pics);
        return frames;
    }
};

TEST_P(ChainedTexts, EachTextTakesTheStageOnTheFrameThePreviousOneLeavesIt)
{
    const Case& c = GetParam();
    std::vector<fxtest::PlayedItem> items;
    for (int i = 0; i < 3; ++i)
        items.push_back({"Quill", 40 + 20 * i, 20 + 70 * i, 0, fxtest::NamedFx(c.texts[i].entry)});
    std::string xml = fxtest::ProjectXml(kWidth, kHeight, kSize, items);
    // Each entry with its exit nested, as the application saves it.
    std::size_t at = 0;
    for (const Text& text : c.texts) {
        const std::string flat = "<text_fx " + fxtest::NamedFx(text.entry) + " />";
        at = xml.find(flat, at);
        ASSERT_NE(at, std::string::npos);
        const std::string nested = "<text_fx " + fxtest::NamedFx(text.entry) + " >\n<text_fx "
            + fxtest::NamedFx(text.exit) + " />\n</text_fx>";
        xml.replace(at, flat.size(), nested);
        at += nested.size();
    }
    text_data doc;
    ASSERT_NO_FATAL_FAILURE(ReadBack(c.name, xml, doc));
    ASSERT_EQ(doc.ItemCount(), 3);
    ASSERT_TRUE(doc.SetFps(c.fps));
    for (int i = 0; i < 3; ++i) {
        text_item& item = *doc.ItemAt(i);
        ASSERT_NE(item.Fx(), nullptr);
        ASSERT_NE(item.Fx()->out_fx, nullptr);
        ASSERT_EQ(fxtest::Narrow(item.Fx()->out_fx->name), c.texts[i].exit);
        item.SetColor(kColours[i]);
        ASSERT_TRUE(item.SetDuration(500));
        item.SetStartAfterPrevious(i > 0);
    }
    doc.ChainStartTimes();
    SwfBuildResult result;
    ASSERT_TRUE(BuildSwfMovie(doc, At(std::string(c.name) + ".swf"), -1, false, &result))
        << fxtest::Narrow(result.error);

    for (int i = 1; i < 3; ++i) {
        SCOPED_TRACE(std::string(c.texts[i - 1].entry) + "/" + c.texts[i - 1].exit + " then " + c.texts[i].entry);
        // The later text alone, from frame 0: the frame its entry first
        // shows something on (Typewrite's letters come some frames in).
        const std::string alone = std::string(c.name) + "_" + std::to_string(i);
        ASSERT_TRUE(BuildSwfMovie(doc, At(alone + ".swf"), i, false, &result)) << fxtest::Narrow(result.error);
        // A second of it.
        const Frames own = Play(alone + ".swf", 0, c.fps, c.fps);
        int own_first = -1;
        for (int k = 0; k < c.fps && own_first < 0; ++k)
            if (Pixels(own.shots[static_cast<std::size_t>(k)], i) > 0)
                own_first = k;
        ASSERT_GE(own_first, 0) << "the text alone shows nothing in its first second";

        // The frame the later text starts on, as the movie places it, and
        // the frames around it.
        const int start = static_cast<int>(StartFrameOf(c.fps, doc.ItemAt(i)->start_time));
        const int first = start - 3;
        const int count = 3 + own_first + 2;
        const Frames chained = Play(std::string(c.name) + ".swf", first, count, c.fps);
        std::string seen;
        int last_before = -1, first_after = -1;
        for (int k = 0; k < count; ++k) {
            const int frame = first + k;
            const int before = Pixels(chained.shots[static_cast<std::size_t>(k)], i - 1);
            const int after = Pixels(chained.shots[static_cast<std::size_t>(k)], i);
            seen += " " + std::to_string(frame) + ":" + std::to_string(before) + "/" + std::to_string(after);
            if (before > 0)
                last_before = frame;
            if (after > 0 && first_after < 0)
                first_after = frame;
        }
        SCOPED_TRACE("frame: pixels of the earlier / the later text," + seen);
        // Nothing of the earlier text once the later one has started.
        EXPECT_LT(last_before, start);
        // The earlier text is there up to the frame before, or the one
        // before that when its exit's last frame has faded it out.
        EXPECT_GE(last_before, start - 2);
        // The later text comes on as it does alone, from its start.
        EXPECT_EQ(first_after, start + own_first);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Chains, ChainedTexts, ::testing::ValuesIn(kCases), [](const auto& info) { return std::string(info.param.name); });

} // namespace
