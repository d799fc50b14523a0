// "Elevator", "Silent", "Ticker From Left" and "Ticker From Right": the
// item each builds line by line, in the movie (read back by our reader) and
// in the document, at the defaults, short speeds and odd alignments.
#include <gtest/gtest.h>

#include "../support/fx_build_support.h"
#include "../support/fx_fla_layers.h"
#include "../support/fx_line_item_builds.h"
#include "../support/fx_movie_replay.h"
#include "effects/motion/elevator_effect.h"
#include "effects/motion/silent_effect.h"
#include "effects/motion/ticker_effects.h"

namespace {

using fxtest::ItemDocument;
using fxtest::ItemMovie;
using fxtest::Shown;
using fxtest::ShownAt;
using Lines = std::vector<std::string>;

// Letters 10 points wide (a line "ab" is 400 twips) at 24 points: one em
// is 480 twips. The stage is 11000 twips wide, 12 frames a second.
struct Built : fxtest::BuiltItem {
    Built(text_fx& fx, const wchar_t* text, std::uint32_t halign = 0, std::uint32_t loop = 0)
        : BuiltItem(fx, text, halign, loop)
    {
    }
};

TEST(WholeTextEffects, ElevatorSlidesTwoCopiesTogetherAndShrinksThem)
{
    ElevatorEffect fx;
    Built b(fx, L"ab");
    // The item sprite is 1, the line sprite 2.
    EXPECT_EQ(b.Frame(0), (Lines{"place d1 c2 t11000,0 a128", "place d2 c2 t-11000,0 a128"}));
    EXPECT_EQ(b.At(12).at(1).x, 0);
    EXPECT_EQ(b.At(12).at(2).x, 0);
    EXPECT_EQ(b.At(12).at(1).alpha, 128) << "still half transparent when they meet";
    EXPECT_EQ(b.At(12).at(1).sx, 65536);
    for (std::uint16_t depth : {1, 2}) {
        EXPECT_EQ(b.At(23).at(depth).sx, 13107) << depth;
        EXPECT_EQ(b.At(23).at(depth).sy, 13107) << depth;
        EXPECT_EQ(b.At(23).at(depth).alpha, 0) << depth;
        EXPECT_EQ(b.At(24).count(depth), 0u) << "removed at 24";
    }
    // 2083 ms: F = 25, h = 12: the shrink takes frames 13 to 24.
    fx.speed = 2083;
    Built odd(fx, L"ab");
    EXPECT_EQ(odd.At(12).at(1).sx, 65536);
    EXPECT_LT(odd.At(13).at(1).sx, 65536);
    EXPECT_EQ(odd.At(24).at(1).sx, 13107);
    EXPECT_EQ(odd.At(24).count(1), 1u);
    EXPECT_EQ(odd.At(25).count(1), 0u);
}

TEST(WholeTextEffects, EveryLineStartsInTheFirstFrame)
{
    ElevatorEffect elevator;
    Built three(elevator, L"ab\rcd\ref", 2);
    EXPECT_EQ(three.Frame(0),
        (Lines{"place d1 c2 t11000,0 a128", "place d2 c2 t-11000,0 a128", "place d3 c3 t11000,0 a128",
            "place d4 c3 t-11000,0 a128", "place d5 c4 t11000,0 a128", "place d6 c4 t-11000,0 a128"}));
    // Whatever the alignment, the copies meet on the item's origin.
    EXPECT_EQ(three.At(12).at(5).x, 0);

    SilentEffect silent;
    Built lines(silent, L"ab\rcd\ref");
    Lines placed;
    for (const auto& line : lines.Frame(0))
        placed.push_back(line.substr(0, 11));
    EXPECT_EQ(placed, (Lines{"place d1 c2", "place d3 c3", "place d5 c4"}));
}

TEST(WholeTextEffects, SilentGrowsStretchesAndFadesEachLineAboutItsCentre)
{
    SilentEffect fx;
    // Left-aligned: the line of 400 twips stands at x = 200.
    Built b(fx, L"ab");
    EXPECT_EQ(b.Frame(0), Lines{"place d1 c2 t200,0 s13107,13107 a26"});
    const Shown full = b.At(12).at(1);
    EXPECT_EQ(full.x, 200);
    EXPECT_EQ(full.sx, 65536);
    EXPECT_EQ(full.sy, 65536);
    EXPECT_EQ(full.alpha, 256);
    const Shown stretched = b.At(23).at(1);
    EXPECT_EQ(stretched.sx, 327680);
    EXPECT_EQ(stretched.sy, 98304);
    EXPECT_EQ(stretched.alpha, 0);
    EXPECT_EQ(b.At(24).count(1), 0u);
    // Right-aligned lines stand half their width to the left.
    Built right(fx, L"ab", 2);
    EXPECT_EQ(right.At(0).at(1).x, -200);
    // F = 25: the stretch takes twelve frames, 13 to 24.
    fx.speed = 2083;
    Built odd(fx, L"ab");
    EXPECT_EQ(odd.At(12).at(1).sx, 65536);
    EXPECT_EQ(odd.At(24).at(1).sx, 327680);
    EXPECT_EQ(odd.At(25).count(1), 0u);
}

TEST(WholeTextEffects, TickersCrossTheStageByTheAlignment)
{
    // h = 200 for a line "ab", W = 11000, H = 5500; 5000 ms is 60 frames.
    struct Case {
        bool from_left;
        std::uint32_t halign;
        std::int32_t start, end;
    } const cases[] = {
        {true, 0, -200, 11200},
        {true, 1, -5700, 5700},
        {true, 2, -11200, 200},
        {false, 0, 11200, -200},
        {false, 1, 5700, -5700},
        {false, 2, 200, -11200},
    };
    for (const Case& c : cases) {
        TickerFromLeftEffect left;
        TickerFromRightEffect right;
        text_fx& fx = c.from_left ? static_cast<text_fx&>(left) : right;
        const std::string what = fxtest::Narrow(fx.name) + " aligned " + std::to_string(c.halign);
        Built b(fx, L"ab", c.halign);
        EXPECT_EQ(b.Frame(0), Lines{"place d1 c2 t" + std::to_string(c.start) + ",0"}) << what;
        EXPECT_EQ(b.At(30).at(1).x, (c.start + c.end) / 2) << what;
        EXPECT_EQ(b.At(60).at(1).x, c.end) << what;
        EXPECT_EQ(b.At(60).at(1).y, 0) << what;
        EXPECT_TRUE(b.Frame(61).empty() || b.Frame(61)[0].rfind("move", 0) != 0) << what << ": no move after 60";
    }
}

TEST(WholeTextEffects, TickerLinesKeepTheirOwnWidths)
{
    TickerFromLeftEffect fx;
    // Three lines start together at depths 1 to 3 and end at 60.
    Built three(fx, L"ab\rcd\ref");
    EXPECT_EQ(three.Frame(0), (Lines{"place d1 c2 t-200,0", "place d2 c3 t-200,0", "place d3 c4 t-200,0"}));
    for (std::uint16_t depth : {1, 2, 3})
        EXPECT_EQ(three.At(60).at(depth).x, 11200) << depth;
    // An empty line makes no sprite; the line after it is 800 twips wide.
    Built gap(fx, L"ab\r\rcdef");
    EXPECT_EQ(gap.Frame(0), (Lines{"place d1 c2 t-200,0", "place d2 c3 t-400,0"}));
    // It travels 11800 twips in sixtieths, added up frame by frame: the last
    // sum falls a hair short of 11400.
    EXPECT_NEAR(gap.At(60).at(2).x, 11400, 1);
}

TEST(WholeTextEffects, ATickerLastsItsSpeedWhateverTheText)
{
    auto writer = RateOnlyWriter(12);
    TickerFromRightEffect fx;
    fx.swf_writer = writer.get();
    for (const wchar_t* text : {L"a", L"ab\rcd\ref", L"a few words"}) {
        EXPECT_EQ(fx.TextFrames(text, false), 60u);
        EXPECT_EQ(fx.TextFrames(text, true), 60u);
        EXPECT_EQ(fx.TextMs(text, true), 5000u);
    }
    fx.SetOutFx(new TickerFromLeftEffect); // any effect with time of its own
    EXPECT_EQ(fx.TextFrames(L"ab", true), 60u);
}

TEST(WholeTextEffects, TextWithoutCharactersLeavesOnlyTheLoopActions)
{
    ElevatorEffect elevator;
    SilentEffect silent;
    TickerFromLeftEffect ticker;
    for (text_fx* fx : std::initializer_list<text_fx*>{&elevator, &silent, &ticker}) {
        for (const wchar_t* text : {L"", L"\r\r"}) {
            Built b(*fx, text);
            ASSERT_EQ(b.lines.size(), 1u) << fxtest::Narrow(fx->name);
            EXPECT_NE(b.lines[0].find("do [Stop]"), std::string::npos) << b.lines[0];
            EXPECT_EQ(b.movie.ids, 1) << "no line sprite";
        }
    }
}

TEST(WholeTextEffects, TheItemLoopsOverTheLines)
{
    // With loop "times" the item plays again: no Stop comes from the lines,
    // and no line is taken away before the item starts over.
    ElevatorEffect elevator;
    SilentEffect silent;
    TickerFromLeftEffect ticker;
    for (text_fx* fx : std::initializer_list<text_fx*>{&elevator, &silent, &ticker}) {
        Built b(*fx, L"ab\rcd", 0, 1);
        const int stop = fxtest::StopFrame(*b.item);
        EXPECT_GT(stop, 24) << fxtest::Narrow(fx->name);
        for (const auto& line : b.Frame(stop + 1))
            EXPECT_EQ(line.find("remove"), std::string::npos) << fxtest::Narrow(fx->name) << ": " << line;
        EXPECT_NE(b.Frame(stop + 1).back().find("GotoFrame"), std::string::npos) << fxtest::Narrow(fx->name);
    }
}

// ---- the document

struct Document {
    FontFixture fonts;
    Font font;
    ItemDocument doc;
    std::uint16_t id = 0;
    std::vector<Lines> layers;
    std::vector<std::wstring> names;

    Document(text_fx& fx, const wchar_t* text, std::uint32_t halign = 0)
    {
        font.SetSize(24);
        FxItemFacts facts = fxtest::ItemFacts(font, text, 1000);
        facts.halign = halign;
        id = doc.Build(fx, facts);
        EXPECT_NE(id, 0) << fxtest::Narrow(fx.build_error);
        layers = doc.Layers(id);
        for (const auto& layer : fxtest::FindSymbol(doc.document, id)->timeline->layers)
            names.push_back(layer->name);
    }
};

TEST(WholeTextEffects, KeyframesOfTheItemSymbols)
{
    // Line symbols follow the item symbol. Half an em is 240 twips; alpha
    // set through the instance is kind 4, through a colour transform of its
    // own kind 3.
    ElevatorEffect elevator;
    Document e(elevator, L"ab\rcd");
    const std::string ab = " | c" + std::to_string(e.id + 1), cd = " | c" + std::to_string(e.id + 2);
    ASSERT_EQ(e.layers.size(), 5u);
    EXPECT_EQ(e.layers[0],
        (Lines{"d11 tween ease80" + ab + " @-11000,240 ct4:128", "d10 tween kind2" + ab + " @0,240",
            "d0" + ab + " @0,240 m13107,13107,0,0 ct3:0", "d0"}));
    EXPECT_EQ(e.layers[1][0], "d11 tween ease80" + ab + " @11000,240 ct4:128");
    EXPECT_EQ(e.layers[3][0], "d11 tween ease80" + cd + " @11000,240 ct4:128");
    EXPECT_EQ(e.names.back(), L"Actions");

    SilentEffect silent;
    Document s(silent, L"ab");
    const std::string line = " | c" + std::to_string(s.id + 1);
    ASSERT_EQ(s.layers.size(), 2u);
    EXPECT_EQ(s.layers[0],
        (Lines{"d11 tween kind2 ease80" + line + " @200,240 m13107,13107,0,0 ct4:26",
            "d10 tween kind2 ease80" + line + " @200,240", "d0" + line + " @200,240 m327680,98304,0,0 ct4:0", "d0"}));

    TickerFromRightEffect ticker;
    Document t(ticker, L"ab", 1);
    const std::string moving = " | c" + std::to_string(t.id + 1);
    ASSERT_EQ(t.layers.size(), 2u);
    EXPECT_EQ(t.layers[0], (Lines{"d59 tween" + moving + " @5700,240", "d0" + moving + " @-5700,240"}));
    EXPECT_EQ(t.names[1], L"Actions");
}

TEST(WholeTextEffects, ShortSpeedsLeaveNoEmptyKeyframe)
{
    // F of 0, 1 and 2 (and below 3 for Silent): keyframes without frames
    // are left out, and every line is still taken away.
    for (std::int32_t speed : {0, 83, 167}) {
        ElevatorEffect elevator;
        SilentEffect silent;
        TickerFromLeftEffect ticker;
        elevator.speed = silent.speed = ticker.speed = speed;
        for (text_fx* fx : std::initializer_list<text_fx*>{&elevator, &silent, &ticker}) {
            const std::string what = fxtest::Narrow(fx->name) + " at " + std::to_string(speed);
            Document d(*fx, L"ab");
            ASSERT_GE(d.layers.size(), 2u) << what;
            for (std::size_t i = 0; i + 1 < d.layers.size(); ++i) {
                const FlaSymbol* symbol = fxtest::FindSymbol(d.doc.document, d.id);
                for (const auto& k : symbol->timeline->layers[i]->keyframes)
                    EXPECT_LT(k->duration, 65535) << what;
            }
            Built b(*fx, L"ab");
            if (fx != &ticker) {
                const int removal = speed == 167 ? 2 : 1;
                EXPECT_EQ(b.At(removal).count(1), 0u) << what;
            }
        }
    }
}

TEST(WholeTextEffects, ASpeedNoItemCanHoldFailsTheBuild)
{
    SilentEffect fx;
    fx.speed = 2147483647;
    FontFixture fonts;
    Font font;
    font.SetSize(24);
    ItemMovie movie;
    EXPECT_EQ(movie.Build(fx, fxtest::ItemFacts(font, L"ab", 1000)), 0);
    EXPECT_EQ(fx.build_error, L"An item lasts more than 65535 frames.");
    EXPECT_EQ(movie.ids, 0);
}

} // namespace
