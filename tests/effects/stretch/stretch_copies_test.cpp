// The stretch effects that show more than the letter: "Cross" and "Triple
// Char" place copies of the letter clip beside "ltr". Each copy has a name
// of its own and takes the unit's character in the frame it is placed; the
// copies go before the clip stops, and the document's layers hold them as
// their keyframes say.
#include <algorithm>

#include "effects/stretch/cross_effect.h"
#include "effects/stretch/triple_char_effect.h"
#include "stretch_support.h"

namespace {

using Lines = std::vector<std::string>;

using namespace stretchtest;

constexpr std::int32_t kFull = 65536;

struct DepthSpot {
    int frame;
    std::uint16_t depth;
    Shown state;
};

struct CopyClipCase {
    Make make;
    std::int32_t speed; // -1: the default
    std::uint32_t unit_frames;
    std::uint32_t unit_ms;
    std::uint16_t clip_frames;
    int stop;
    Lines frame0; // frame 0 as DumpSprite writes it
    Lines removals; // every removal, in order
    std::vector<DepthSpot> spots;
};

TEST(StretchCopies, CopiesArePlacedNamedAndTakenAway)
{
    const Lines kCrossFrame0 = {"place d1 c1 'ltr' t0,0 s16384,16384 a0",
        "do [Push \"vltr:dummyletter\", \"ltr:dummyletter\"] [GetVariable] [SetVariable]",
        "place d2 c1 'vltr' t0,0 s19661,524288 a0",
        "do [Push \"hltr:dummyletter\", \"ltr:dummyletter\"] [GetVariable] [SetVariable]",
        "place d3 c1 'hltr' t0,0 s524288,19661 a0"};
    const CopyClipCase cases[] = {
        // F = 12, F1 = F2 = 6: the bars shrink to a quarter by 12, the flat
        // one goes on 13; the letter waits until 12, is 1.5 times on 18
        // and at rest on 24, where the tall one, three times as large and
        // gone transparent on 23, goes and the clip stops.
        {New<CrossEffect>, -1, 24, 2000, 25, 24, kCrossFrame0, {"13: remove d3", "24: remove d2"},
            {{12, 1, {0, 0, 16384, 16384, 0, 0, 0}}, {12, 2, {0, 0, 16384, 16384, 0, 0, 256}},
                {12, 3, {0, 0, 16384, 16384, 0, 0, 256}}, {18, 1, {0, 0, 98304, 98304, 0, 0, 256}},
                {18, 2, {0, 0, 98304, 98304, 0, 0, 256}}, {23, 2, {0, 0, 196608, 196608, 0, 0, 0}},
                {24, 1, {0, 0, kFull, kFull, 0, 0, 256}}}},
        // F = 13: F1 = 6, F2 = 7; the tall bar grows to 3.0 over frames 20
        // to 25 and goes on 26.
        {New<CrossEffect>, 1083, 26, 2166, 27, 26, kCrossFrame0, {"14: remove d3", "26: remove d2"},
            {{19, 2, {0, 0, 98304, 98304, 0, 0, 256}}, {25, 2, {0, 0, 196608, 196608, 0, 0, 0}},
                {26, 1, {0, 0, kFull, kFull, 0, 0, 256}}}},
        // 1050 ms: twice 13 frames, not the 25 of 2100 ms.
        {New<CrossEffect>, 1050, 26, 2100, 27, 26, kCrossFrame0, {"14: remove d3", "26: remove d2"}, {}},
        // U = 13: the three shrink over frames 1 to 13; the ghosts keep the
        // alpha of their placements and go on 14, where the clip stops.
        {New<TripleCharEffect>, -1, 13, 1000, 15, 14,
            {"place d1 c1 'ltr' t0,0 s327680,327680 a128", "place d2 c1 'ghost1ltr' t0,0 s360448,360448 a102",
                "do [Push \"ghost1ltr:dummyletter\", \"ltr:dummyletter\"] [GetVariable] [SetVariable]",
                "place d3 c1 'ghost2ltr' t0,0 s393216,393216 a77",
                "do [Push \"ghost2ltr:dummyletter\", \"ltr:dummyletter\"] [GetVariable] [SetVariable]"},
            {"14: remove d2", "14: remove d3"},
            {{13, 1, {0, 0, kFull, kFull, 0, 0, 256}}, {13, 2, {0, 0, kFull, kFull, 0, 0, 102}},
                {13, 3, {0, 0, kFull, kFull, 0, 0, 77}}}},
        // Speed 0 still shrinks over one frame; the ghosts go on 2.
        {New<TripleCharEffect>, 0, 1, 0, 3, 2, {}, {"2: remove d2", "2: remove d3"},
            {{1, 1, {0, 0, kFull, kFull, 0, 0, 256}}, {1, 2, {0, 0, kFull, kFull, 0, 0, 102}}}},
        // A base scale of 1: the letter unscaled, the ghosts shrinking from
        // 1.1 and 1.2.
        {With<TripleCharEffect>([](TripleCharEffect& fx) { fx.base_scale = 1.0; }), -1, 13, 1000, 15, 14, {},
            {"14: remove d2", "14: remove d3"},
            {{0, 1, {0, 0, kFull, kFull, 0, 0, 128}}, {0, 2, {0, 0, 72090, 72090, 0, 0, 102}},
                {0, 3, {0, 0, 78643, 78643, 0, 0, 77}}}},
    };
    fxtest::SwfParserBatch parsed;
    for (const CopyClipCase& c : cases) {
        auto fx = c.make();
        if (c.speed >= 0)
            fx->speed = c.speed;
        const std::string what = What(*fx);
        ClipMovie built(*fx);
        ASSERT_NE(built.clip, nullptr) << what << ": " << fxtest::Narrow(fx->build_error);
        EXPECT_EQ(fx->UnitFrames(), c.unit_frames) << what;
        EXPECT_EQ(fx->UnitMs(), c.unit_ms) << what;
        EXPECT_EQ(built.clip->frame_count(), c.clip_frames) << what;
        EXPECT_EQ(fxtest::StopFrame(*built.clip), c.stop) << what;
        const Lines dump = fxtest::DumpSprite(*built.clip);
        if (!c.frame0.empty())
            EXPECT_EQ(fxtest::FrameLines(dump, 0), c.frame0) << what;
        Lines removals;
        for (const std::string& line : dump)
            if (line.find("remove") != std::string::npos)
                removals.push_back(line);
        EXPECT_EQ(removals, c.removals) << what;
        for (const DepthSpot& spot : c.spots) {
            const Shown s = built.At(spot.frame, spot.depth);
            const std::string at
                = what + ", frame " + std::to_string(spot.frame) + ", depth " + std::to_string(spot.depth);
            EXPECT_EQ(s.sx, spot.state.sx) << at;
            EXPECT_EQ(s.sy, spot.state.sy) << at;
            EXPECT_EQ(s.alpha, spot.state.alpha) << at;
        }
        parsed.Add(built.File(), what);
    }
    parsed.ExpectAllRead();
}

// Every placement of the letter clip is "ltr" or a copy named for itself
// that takes the character from "ltr" in the frame it is placed; the copies
// shown from frame 0 also take it from the item's placement, beside "ltr".
// The copy actions decode with the independent decoder.
TEST(StretchCopies, EveryCopyTakesTheUnitsCharacter)
{
    for (const Make& make : {Make(New<CrossEffect>), Make(New<TripleCharEffect>)}) {
        auto fx = make();
        const std::string what = What(*fx);
        ClipMovie built(*fx);
        ASSERT_NE(built.clip, nullptr) << what << ": " << fxtest::Narrow(fx->build_error);
        const Lines dump = fxtest::DumpSprite(*built.clip);
        Lines copies;
        for (const std::string& line : dump) {
            const auto placed = line.find(": place d");
            if (placed == std::string::npos || line.find(" c1 ") == std::string::npos)
                continue;
            const auto open = line.find('\'');
            const std::string name = line.substr(open + 1, line.find('\'', open + 1) - open - 1);
            if (name == "ltr")
                continue;
            copies.push_back(name);
            const std::string copy = line.substr(0, placed) + ": do [Push \"" + name
                + ":dummyletter\", \"ltr:dummyletter\"] [GetVariable] [SetVariable]";
            EXPECT_NE(std::find(dump.begin(), dump.end(), copy), dump.end()) << what << ": " << line;
        }
        EXPECT_EQ(copies.size(), 2u) << what;
        // The item's placement of unit 0 hands its character to the copies too.
        const DefineSpriteTag* item = fxtest::FindSprite(built.movie.tags, built.item);
        ASSERT_NE(item, nullptr) << what;
        std::string item_actions;
        for (const std::string& line : fxtest::DumpSprite(*item))
            item_actions += line + "\n";
        for (const std::string& name : copies)
            EXPECT_NE(item_actions.find("ltr_0/" + name + ":dummyletter"), std::string::npos)
                << what << ": " << item_actions;
        std::vector<std::uint8_t> bytes;
        for (const SwfTag* tag : built.clip->Tags())
            if (tag->TagCode() == 12) {
                const auto more = fxtest::ActionBytes(static_cast<const DoActionTag&>(*tag));
                bytes.insert(bytes.end(), more.begin(), more.end());
            }
        std::string listing;
        EXPECT_EQ(fxtest::DecodeActions(bytes, listing), 0) << what << "\n" << listing;
        EXPECT_NE(listing.find("SetVariable"), std::string::npos) << what << "\n" << listing;
    }
}

// The document's layers, one line a keyframe (the item is the project's
// fourth; letters are symbol 40). "ct3" is a colour transform, "ct4" the
// instance's alpha setting.
struct LayersCase {
    Make make;
    std::int32_t speed;
    const wchar_t* name;
    std::vector<Lines> layers;
};

TEST(StretchCopies, LayersOfTheSymbols)
{
    const LayersCase cases[] = {
        // F = 12: the letter held a quarter of its size and transparent,
        // every instance named; the tall bar's growth eases over 5 frames;
        // the bars' layers end on their last states.
        {New<CrossEffect>, -1, L"Cross_FX3",
            {{"d11 | c40 'ltr' @0,0 m16384,16384,0,0 ct3:0", "d5 tween kind2 | c40 'ltr' @0,0 m16384,16384,0,0 ct3:0",
                 "d5 tween kind2 | c40 'ltr' @0,0 m98304,98304,0,0", "d0 | c40 'ltr' @0,0 {stop();}"},
                {"d11 tween kind2 ease80 | c40 'vltr' @0,0 m19661,524288,0,0 ct3:0 {vltr.dummyletter = "
                 "ltr.dummyletter;}",
                    "d5 tween kind2 | c40 'vltr' @0,0 m16384,16384,0,0",
                    "d4 tween kind2 ease-80 | c40 'vltr' @0,0 m98304,98304,0,0",
                    "d0 | c40 'vltr' @0,0 m196608,196608,0,0 ct3:0"},
                {"d11 tween kind2 ease80 | c40 'hltr' @0,0 m524288,19661,0,0 ct3:0 {hltr.dummyletter = "
                 "ltr.dummyletter;}",
                    "d0 | c40 'hltr' @0,0 m16384,16384,0,0"}}},
        // F = 13: the letter's runs of 6 and 7; the tall bar's last tween
        // still spans 5 frames.
        {New<CrossEffect>, 1083, L"Cross_FX3",
            {{"d12 | c40 'ltr' @0,0 m16384,16384,0,0 ct3:0", "d5 tween kind2 | c40 'ltr' @0,0 m16384,16384,0,0 ct3:0",
                 "d6 tween kind2 | c40 'ltr' @0,0 m98304,98304,0,0", "d0 | c40 'ltr' @0,0 {stop();}"},
                {"d12 tween kind2 ease80 | c40 'vltr' @0,0 m19661,524288,0,0 ct3:0 {vltr.dummyletter = "
                 "ltr.dummyletter;}",
                    "d5 tween kind2 | c40 'vltr' @0,0 m16384,16384,0,0",
                    "d4 tween kind2 ease-80 | c40 'vltr' @0,0 m98304,98304,0,0",
                    "d0 | c40 'vltr' @0,0 m196608,196608,0,0 ct3:0"},
                {"d12 tween kind2 ease80 | c40 'hltr' @0,0 m524288,19661,0,0 ct3:0 {hltr.dummyletter = "
                 "ltr.dummyletter;}",
                    "d0 | c40 'hltr' @0,0 m16384,16384,0,0"}}},
        // U = 13; the ghosts at 0.3 and 0.2 by the instance's alpha, their
        // layers ending a frame before the "stop();".
        {New<TripleCharEffect>, -1, L"TripleChar_FX3",
            {{"d12 tween kind2 | c40 'ltr' @0,0 m327680,327680,0,0 ct3:128", "d0 | c40 @0,0",
                 "d0 | c40 @0,0 {stop();}"},
                {"d12 tween kind2 | c40 'ghost1ltr' @0,0 m360448,360448,0,0 ct4:77 {ghost1ltr.dummyletter = "
                 "ltr.dummyletter;}",
                    "d0 | c40 @0,0 ct4:77"},
                {"d12 tween kind2 | c40 'ghost2ltr' @0,0 m393216,393216,0,0 ct4:51 {ghost2ltr.dummyletter = "
                 "ltr.dummyletter;}",
                    "d0 | c40 @0,0 ct4:51"}}},
    };
    for (const LayersCase& c : cases) {
        auto fx = c.make();
        if (c.speed >= 0)
            fx->speed = c.speed;
        const std::string what = What(*fx);
        ClipSymbol built(*fx);
        ASSERT_NE(built.symbol, nullptr) << what << ": " << fxtest::Narrow(fx->build_error);
        EXPECT_EQ(built.symbol->name, c.name) << what;
        const auto& layers = built.symbol->timeline->layers;
        ASSERT_EQ(layers.size(), c.layers.size()) << what;
        EXPECT_EQ(layers[0]->name, L"Letter") << what;
        for (std::size_t i = 0; i < layers.size(); ++i)
            EXPECT_EQ(fxtest::DumpLayer(*layers[i]), c.layers[i]) << what << ", layer " << i;
    }
}

// At the shortest speeds the clip stops with the letter at rest and no copy
// left, and no keyframe of the document spans no frames.
TEST(StretchCopies, ShortSpeedsLeaveNoCopy)
{
    const std::pair<Make, std::int32_t> cases[] = {
        {New<CrossEffect>, 0},
        {New<CrossEffect>, 83}, // F = 1: the fade-in has no frames
        {New<TripleCharEffect>, 0},
    };
    for (const auto& [make, speed] : cases) {
        auto fx = make();
        fx->speed = speed;
        const std::string what = What(*fx);
        ClipMovie built(*fx);
        ASSERT_NE(built.clip, nullptr) << what << ": " << fxtest::Narrow(fx->build_error);
        const int stop = fxtest::StopFrame(*built.clip);
        EXPECT_EQ(stop, built.clip->frame_count() - 1) << what;
        const auto shown = fxtest::ShownAt(*built.clip, stop);
        ASSERT_EQ(shown.size(), 1u) << what << ": " << ::testing::PrintToString(fxtest::DumpSprite(*built.clip));
        const Shown rest = shown.at(1);
        EXPECT_EQ(rest.sx, kFull) << what;
        EXPECT_EQ(rest.sy, kFull) << what;
        EXPECT_EQ(rest.alpha, 256) << what;

        auto again = make();
        again->speed = speed;
        ClipSymbol symbol(*again);
        ASSERT_NE(symbol.symbol, nullptr) << what;
        std::int64_t letter_end = 0;
        for (const auto& layer : symbol.symbol->timeline->layers) {
            std::int64_t end = 0;
            for (const auto& key : layer->keyframes) {
                EXPECT_LT(key->duration, 65535) << what;
                end += key->duration + 1;
            }
            if (layer == symbol.symbol->timeline->layers.front())
                letter_end = end;
            else
                EXPECT_LT(end, letter_end) << what << ": a copy stands in the stop frame";
        }
        const FlaKeyframe& last = *symbol.symbol->timeline->layers.front()->keyframes.back();
        EXPECT_EQ(last.script->lines, std::vector<std::wstring>{L"stop();"}) << what;
        EXPECT_EQ(last.instances.front()->matrix->scale_x, kFull) << what;
        EXPECT_EQ(last.instances.front()->color_transform_kind, 0) << what;
    }
}

} // namespace
