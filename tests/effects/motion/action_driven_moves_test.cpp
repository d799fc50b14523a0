// The moves driven by frame actions ("Alternate", "Alternate Random",
// "Collision", "Criss Cross", "Earthquake", "From Anywhere", "Unravel"),
// each built into a real movie (12 fps, a 550 x 400 stage, a 24-point style
// whose letters are 10 points wide) and read back: timing, the clips'
// frames, Stops and spot states, the actions they run (also decoded by the
// independent AVM1 decoder), the values the item hands each letter, and the
// symbols of the FLA document.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>

#include "../support/fx_build_support.h"
#include "../support/fx_fla_layers.h"
#include "../support/fx_movie_replay.h"
#include "effects/motion/alternate_effect.h"
#include "effects/motion/alternate_random_effect.h"
#include "effects/motion/collision_effect.h"
#include "effects/motion/criss_cross_effect.h"
#include "effects/motion/earthquake_effect.h"
#include "effects/motion/from_anywhere_effect.h"
#include "effects/motion/unravel_effect.h"
#include "fla/fla_document.h"
#include "fla/fla_timeline.h"

namespace {

using V = std::vector<std::string>;
using fxtest::Narrow;

template <class E> std::unique_ptr<SpeedClipEffect> Make() { return std::make_unique<E>(); }
using Maker = std::function<std::unique_ptr<SpeedClipEffect>()>;

// One item of `text` built into a movie; the letter clip takes id 1.
struct Movie {
    FontFixture fonts;
    Font font;
    fxtest::ItemMovie movie;
    std::uint16_t item = 0;
    V item_lines;

    explicit Movie(text_fx& fx, const wchar_t* text = L"ab", float rate = 12.0f)
        : movie(rate)
    {
        font.SetSize(24);
        fx.SetOutFx(new text_fx);
        item = movie.Build(fx, fxtest::ItemFacts(font, text, 1000, 0));
        EXPECT_NE(item, 0) << Narrow(fx.build_error);
        item_lines = movie.Finish(item);
    }
    const DefineSpriteTag& Clip(std::uint16_t id) const
    {
        static const DefineSpriteTag none;
        const DefineSpriteTag* sprite = fxtest::FindSprite(movie.tags, id);
        EXPECT_NE(sprite, nullptr) << "sprite " << id;
        return sprite ? *sprite : none;
    }
};

// The lines of one frame of a sprite's dump.
V Frame(const DefineSpriteTag& sprite, int frame) { return fxtest::FrameLines(fxtest::DumpSprite(sprite), frame); }

// The frames holding a Stop.
std::vector<int> Stops(const DefineSpriteTag& sprite)
{
    std::vector<int> frames;
    int frame = 0;
    for (const SwfTag* tag : sprite.Tags()) {
        if (tag->TagCode() == 1)
            ++frame;
        if (tag->TagCode() == 12)
            for (const auto& a : static_cast<const DoActionTag*>(tag)->Actions())
                if (a->ActionCode() == 0x07)
                    frames.push_back(frame);
    }
    return frames;
}

// The DoActions of one frame.
std::vector<const DoActionTag*> Actions(const DefineSpriteTag& sprite, int at)
{
    std::vector<const DoActionTag*> found;
    int frame = 0;
    for (const SwfTag* tag : sprite.Tags()) {
        if (tag->TagCode() == 1)
            ++frame;
        else if (frame == at && tag->TagCode() == 12)
            found.push_back(static_cast<const DoActionTag*>(tag));
    }
    return found;
}

// The action names the independent decoder reads, one blank apart.
std::string Decoded(const DoActionTag& tag)
{
    std::string listing;
    EXPECT_EQ(fxtest::DecodeActions(fxtest::ActionBytes(tag), listing), 0) << listing;
    std::istringstream in(listing);
    std::string name, names;
    while (in >> name)
        names += (names.empty() ? "" : " ") + name;
    return names;
}

// The value types of each push of a list (1 float, 6 double, 7 integer, 8 pool entry).
std::string PushTypes(const DoActionTag& tag)
{
    std::string types;
    for (const auto& action : tag.Actions())
        if (action->ActionCode() == 0x96) {
            types += types.empty() ? "" : " ";
            for (const auto& value : static_cast<const ActionPush&>(*action).Values())
                types += std::to_string(value.type);
        }
    return types;
}

// A clip's first Stop-free frame action list of frame `at`.
std::string Listing(const DefineSpriteTag& sprite, int at, std::size_t index = 0)
{
    const auto found = Actions(sprite, at);
    return index < found.size() ? fxtest::Describe(*found[index]) : "";
}

struct Spot {
    int frame;
    std::uint16_t depth;
    std::int32_t x, y, alpha;
};

struct ClipCase {
    const char* name;
    Maker make;
    std::uint32_t unit_frames, unit_ms;
    std::uint16_t clip_frames;
    std::vector<int> stops;
    std::vector<Spot> spots;
};

TEST(ActionDrivenMoves, ClipsAtTheDefaults)
{
    const ClipCase cases[] = {
        // Each half N = 24 frames; the second starts at 25, 2000 twips below.
        {"Alternate", Make<AlternateEffect>, 24, 2000, 50, {24, 49},
            {{0, 1, 0, -2000, 0}, {24, 1, 0, 0, 256}, {25, 1, 0, 2000, 0}, {49, 1, 0, 0, 256}}},
        {"Alternate Random", Make<AlternateRandomEffect>, 24, 2000, 50, {24, 49},
            {{0, 1, 0, -2000, 0}, {25, 1, 0, 2000, 0}}},
        // F 12, P 7, M 24: at the origin at 12, bounces of 800, 400 and 200 twips.
        {"Collision", Make<CollisionEffect>, 36, 3200, 37, {36},
            {{0, 1, -11000, 0, 0}, {12, 1, 0, 0, 256}, {19, 1, 0, -800, 256}, {26, 1, 0, 0, 256}, {29, 1, 0, -400, 256},
                {32, 1, 0, 0, 256}, {34, 1, 0, -200, 256}, {36, 1, 0, 0, 256}}},
        // N 12, D 2100, H 1000, g 48: four sections of 13 frames.
        {"Criss Cross", Make<CrissCrossEffect>, 12, 1000, 52, {12, 25, 38, 51},
            {{0, 1, 1000, -2100, 26}, {0, 2, 1048, -2148, 0}, {0, 3, 1096, -2196, 0}, {0, 4, 1144, -2244, 0},
                {11, 1, 0, 0, 256}, {11, 4, 0, 0, 256}, {13, 1, 1000, 2100, 26}, {13, 4, 1144, 2244, 0},
                {26, 1, -1000, -2100, 26}, {39, 1, -1000, 2100, 26}, {50, 2, 0, 0, 256}, {51, 1, 0, 0, 256}}},
        // The effect clip is one frame that stops; the shake clip loops.
        {"Earthquake", Make<EarthquakeEffect>, 2, 100, 1, {0}, {{0, 1, 0, 0, 256}}},
        // U 12, a 8, b 4; six variants of 13 frames; P 40 twips.
        {"From Anywhere", Make<FromAnywhereEffect>, 12, 1000, 78, {12, 25, 38, 51, 64, 77},
            {{0, 1, 1000, -2040, 0}, {8, 1, 0, -40, 256}, {12, 1, 0, 0, 256}, {39, 1, -1000, 2040, 0},
                {47, 1, 0, 40, 256}, {52, 1, 3120, 0, 0}, {65, 1, -3120, 0, 0}, {77, 1, 0, 0, 256}}},
        {"Unravel", Make<UnravelEffect>, 12, 1000, 13, {12}, {{0, 1, -11000, 0, 0}, {12, 1, 0, 0, 256}}},
    };
    for (const ClipCase& c : cases) {
        auto fx = c.make();
        EXPECT_EQ(Narrow(fx->name), c.name);
        Movie movie(*fx);
        EXPECT_EQ(fx->UnitFrames(), c.unit_frames) << c.name;
        EXPECT_EQ(fx->UnitMs(), c.unit_ms) << c.name;
        const DefineSpriteTag& clip = movie.Clip(fx->effect_clip_id);
        EXPECT_EQ(clip.frame_count(), c.clip_frames) << c.name;
        EXPECT_EQ(Stops(clip), c.stops) << c.name;
        for (const Spot& s : c.spots) {
            const auto shown = fxtest::ShownAt(clip, s.frame);
            ASSERT_EQ(shown.count(s.depth), 1u) << c.name << " frame " << s.frame << " depth " << s.depth;
            const auto& at = shown.at(s.depth);
            EXPECT_EQ(at.x, s.x) << c.name << " frame " << s.frame << " depth " << s.depth;
            EXPECT_EQ(at.y, s.y) << c.name << " frame " << s.frame << " depth " << s.depth;
            EXPECT_EQ(at.alpha, s.alpha) << c.name << " frame " << s.frame << " depth " << s.depth;
        }
    }
}

TEST(ActionDrivenMoves, ClipsRunTheirActionsInOrder)
{
    {
        // The test of the first frame comes before the letter is placed;
        // the If skips the jump and its Play (6 bytes).
        AlternateEffect fx;
        Movie movie(fx);
        const DefineSpriteTag& clip = movie.Clip(fx.effect_clip_id);
        const V frame0 = Frame(clip, 0);
        ASSERT_EQ(frame0.size(), 2u);
        EXPECT_EQ(frame0[0],
            "do [Push \"altup\"] [GetVariable] [Push 1] [Equals2] [NOT] [BranchIfTrue] [GotoFrame 25] [Play]");
        EXPECT_EQ(frame0[1], "place d1 c1 'ltr' t0,-2000 a0");
        const DoActionTag& test = *Actions(clip, 0)[0];
        EXPECT_EQ(Decoded(test), "Push GetVariable Push Equals2 Not If GotoFrame Play");
        EXPECT_EQ(static_cast<const ActionIf&>(*test.Actions()[5]).offset, 6);
        EXPECT_EQ(Frame(clip, 25), V{"move d1 t0,2000 a0"});
    }
    {
        // 49 of the 100 draws take the second half.
        AlternateRandomEffect fx;
        Movie movie(fx);
        const DefineSpriteTag& clip = movie.Clip(fx.effect_clip_id);
        EXPECT_EQ(
            Listing(clip, 0), "do [Push 50, 100] [RandomNumber] [Less2] [NOT] [BranchIfTrue] [GotoFrame 25] [Play]");
        EXPECT_EQ(Decoded(*Actions(clip, 0)[0]), "Push RandomNumber Less2 Not If GotoFrame Play");
        EXPECT_EQ(PushTypes(*Actions(clip, 0)[0]), "77");
    }
    {
        // Frame 12 works the step out (bncdst / 24) and takes it; frames 13
        // to 35 take it; the clip's x is property 0, read with a double and
        // written with a float.
        CollisionEffect fx;
        Movie movie(fx);
        const DefineSpriteTag& clip = movie.Clip(fx.effect_clip_id);
        EXPECT_EQ(Listing(clip, 12),
            "do [ConstantPool 1: bncstp, 2: bncdst, 3: xpos, 4: this] [Push dict: 0, dict: 1] [GetVariable] "
            "[Push 24] [Divide] [SetVariable] [Push dict: 2, dict: 3] [GetVariable] [Push 0.0000] [GetProperty] "
            "[Push dict: 0] [GetVariable] [Add2] [SetVariable] [Push dict: 3] [GetVariable] [Push 0.0000, dict: 2] "
            "[GetVariable] [SetProperty]");
        EXPECT_EQ(PushTypes(*Actions(clip, 12)[0]), "88 7 88 6 8 8 18");
        EXPECT_EQ(Decoded(*Actions(clip, 12)[0]),
            "ConstantPool Push GetVariable Push Divide SetVariable Push GetVariable Push GetProperty Push GetVariable "
            "Add2 SetVariable Push GetVariable Push GetVariable SetProperty");
        const std::string next = "do [ConstantPool 1: xpos, 2: this, 3: bncstp] [Push dict: 0, dict: 1] [GetVariable] "
                                 "[Push 0.0000] [GetProperty] [Push dict: 2] [GetVariable] [Add2] [SetVariable] "
                                 "[Push dict: 1] [GetVariable] [Push 0.0000, dict: 0] [GetVariable] [SetProperty]";
        for (int frame = 13; frame <= 35; ++frame)
            EXPECT_EQ(Listing(clip, frame), next) << frame;
        EXPECT_EQ(PushTypes(*Actions(clip, 13)[0]), "88 6 8 8 18");
        EXPECT_TRUE(Actions(clip, 11).empty());
        // The letter's last move, then the Stop.
        EXPECT_EQ(Frame(clip, 36), (V{"move d1 t0,0", "do [Stop]"}));
    }
    // Criss Cross and From Anywhere jump first, each value in a push of its own.
    const struct {
        Maker make;
        const char* jump;
    } jumps[] = {
        {Make<CrissCrossEffect>, "do [Push 4] [RandomNumber] [Push 13] [Multiply] [Push 1] [Add2] [GotoFrame2]"},
        {Make<FromAnywhereEffect>, "do [Push 6] [RandomNumber] [Push 13] [Multiply] [Push 1] [Add2] [GotoFrame2]"},
    };
    for (const auto& j : jumps) {
        auto fx = j.make();
        Movie movie(*fx);
        const DefineSpriteTag& clip = movie.Clip(fx->effect_clip_id);
        EXPECT_EQ(Frame(clip, 0).at(0), j.jump);
        const DoActionTag& jump = *Actions(clip, 0).at(0);
        EXPECT_EQ(Decoded(jump), "Push RandomNumber Push Multiply Push Add2 GotoFrame2");
        const auto bytes = fxtest::ActionBytes(jump);
        EXPECT_EQ(std::vector<std::uint8_t>(bytes.end() - 4, bytes.end()),
            (std::vector<std::uint8_t>{0x9F, 0x01, 0x00, 0x01}))
            << "GotoFrame2 with play";
    }
    {
        // The shake: offsets of random(3) - 2 pixels and a tilt of
        // random(7) - 3 degrees on properties 0, 1 and 10; the clip loops.
        EarthquakeEffect fx;
        Movie movie(fx);
        EXPECT_EQ(fx.shake_clip_id + 1, fx.effect_clip_id) << "the shake clip comes first";
        const DefineSpriteTag& shake = movie.Clip(fx.shake_clip_id);
        EXPECT_EQ(shake.frame_count(), 2);
        EXPECT_EQ(Frame(shake, 0),
            (V{"place d1 c1 'ltr'",
                "do [ConstantPool 1: ltr] [Push dict: 0, 0.0000, 3] [RandomNumber] [Push 2] [Subtract] "
                "[SetProperty] [Push dict: 0, 1.0000, 3] [RandomNumber] [Push 2] [Subtract] [SetProperty] "
                "[Push dict: 0, 10.0000, 7] [RandomNumber] [Push 3] [Subtract] [SetProperty]"}));
        EXPECT_EQ(PushTypes(*Actions(shake, 0)[0]), "817 7 817 7 817 7");
        EXPECT_EQ(Frame(shake, 1), V{"do [GotoFrame 0] [Play]"});
        EXPECT_TRUE(Stops(shake).empty());
        // The effect clip hands its letter on to the shake clip's letter clip and stops.
        EXPECT_EQ(Frame(movie.Clip(fx.effect_clip_id), 0),
            (V{"place d1 c2 'ltr'",
                "do [Push \"ltr/ltr:dummyletter\", \"ltr:dummyletter\"] [GetVariable] [SetVariable] [Stop]"}));
        EXPECT_EQ(Decoded(*Actions(movie.Clip(fx.effect_clip_id), 0)[0]), "Push GetVariable SetVariable Stop");
    }
}

TEST(ActionDrivenMoves, EarthquakeShakesEveryTwoFramesAtLeast)
{
    // 100 ms is one frame at 12 fps and 0 ms none: both shake every 2
    // frames; 500 ms every 6. The shake clip is one period long.
    const struct {
        std::int32_t speed;
        std::uint32_t frames;
    } cases[] = {{100, 2}, {0, 2}, {500, 6}};
    for (const auto& c : cases) {
        EarthquakeEffect fx;
        fx.speed = c.speed;
        Movie movie(fx);
        EXPECT_EQ(fx.UnitFrames(), c.frames) << c.speed;
        const DefineSpriteTag& shake = movie.Clip(fx.shake_clip_id);
        EXPECT_EQ(shake.frame_count(), c.frames) << c.speed;
        EXPECT_EQ(Frame(shake, static_cast<int>(c.frames) - 1).back(), "do [GotoFrame 0] [Play]") << c.speed;
    }
}

TEST(ActionDrivenMoves, CrissCrossCopiesTakeTheLetterAndGoAtEachSectionsEnd)
{
    CrissCrossEffect fx;
    Movie movie(fx);
    const DefineSpriteTag& clip = movie.Clip(fx.effect_clip_id);
    // Each trailing copy has a name of its own and is given the letter as it is placed.
    const V frame0 = Frame(clip, 0);
    ASSERT_EQ(frame0.size(), 8u);
    EXPECT_EQ(frame0[1], "place d1 c1 'ltr' t1000,-2100 s0,0 a26");
    EXPECT_EQ(frame0[2], "place d2 c1 'ltr2' t1048,-2148 s0,0 a0");
    EXPECT_EQ(frame0[3], "do [Push \"ltr2:dummyletter\", \"ltr:dummyletter\"] [GetVariable] [SetVariable]");
    EXPECT_EQ(frame0[7], "do [Push \"ltr4:dummyletter\", \"ltr:dummyletter\"] [GetVariable] [SetVariable]");
    // The item gives the first section's copies the letter too.
    EXPECT_EQ(fx.letter_copies, (std::vector<std::wstring>{L"ltr2", L"ltr3", L"ltr4"}));
    EXPECT_NE(movie.item_lines[0].find("ltr_0/ltr4:dummyletter"), std::string::npos) << movie.item_lines[0];
    // The copies go before the Stop; a later section places them anew with its first frame as the ratio.
    EXPECT_EQ(Frame(clip, 12), (V{"remove d2", "remove d3", "remove d4", "do [Stop]"}));
    const V frame13 = Frame(clip, 13);
    ASSERT_GE(frame13.size(), 2u);
    EXPECT_EQ(frame13[0], "move d1 t1000,2100 s0,0 a26");
    int frame = 0;
    std::vector<int> ratios;
    for (const SwfTag* tag : clip.Tags()) {
        if (tag->TagCode() == 1)
            ++frame;
        else if (tag->TagCode() == 26 && static_cast<const PlaceObject2Tag*>(tag)->depth == 2
            && !static_cast<const PlaceObject2Tag*>(tag)->move)
            ratios.push_back(static_cast<const PlaceObject2Tag*>(tag)->hasRatio
                    ? static_cast<const PlaceObject2Tag*>(tag)->ratio
                    : -frame);
    }
    EXPECT_EQ(ratios, (std::vector<int>{0, 13, 26, 39}));
}

TEST(ActionDrivenMoves, DistancesAndHalvesFollowTheSign)
{
    // An odd negative distance halves toward minus infinity.
    CrissCrossEffect criss;
    criss.distance = -101; // H -1020, D -1920
    Movie a(criss);
    EXPECT_EQ(Frame(a.Clip(criss.effect_clip_id), 0).at(1), "place d1 c1 'ltr' t-1020,1920 s0,0 a26");
    FromAnywhereEffect anywhere;
    anywhere.distance = -5; // H -60, D -100
    Movie b(anywhere);
    const auto shown = fxtest::ShownAt(b.Clip(anywhere.effect_clip_id), 0);
    EXPECT_EQ(shown.at(1).x, -60);
    EXPECT_EQ(shown.at(1).y, 60) << "-(D + P)";
    // A negative distance swaps Alternate's directions.
    AlternateEffect alternate;
    alternate.distance = -10;
    Movie c(alternate);
    EXPECT_EQ(fxtest::ShownAt(c.Clip(alternate.effect_clip_id), 0).at(1).y, 200);
}

TEST(ActionDrivenMoves, ItemsHandEachLetterItsValue)
{
    {
        // Unit 3 is the fourth character; it sets its letter, then altup, ahead of its placement.
        AlternateEffect fx;
        Movie movie(fx, L"abcd");
        const auto it = std::find(movie.item_lines.begin(), movie.item_lines.end(),
            "18: do [Push \"ltr_3/ltr:dummyletter\", \"d\"] [SetVariable] [Push \"ltr_3:altup\", 1] [SetVariable]");
        ASSERT_NE(it, movie.item_lines.end());
        EXPECT_EQ((it + 1)->substr(0, 25), "18: place d4 c2 'ltr_3' t");
    }
    {
        // Right to left the first character still comes from above; the
        // blank is unit 1, so the second letter is unit 2 and comes from above too.
        AlternateEffect fx;
        fx.display = text_fx::kRightToLeft;
        Movie movie(fx, L"a b");
        std::string values;
        for (const auto& line : movie.item_lines)
            for (const char* unit : {"ltr_0:altup\", ", "ltr_1:altup\", ", "ltr_2:altup\", "})
                if (const auto at = line.find(unit); at != std::string::npos)
                    values += std::string(unit).substr(0, 5) + "=" + line.substr(at + 14, 1) + " ";
        EXPECT_EQ(values, "ltr_2=0 ltr_1=1 ltr_0=0 ");
    }
    {
        // Collision's instances stand at x 0 and move themselves by bncdst
        // pixels; the recorded units keep their real x.
        CollisionEffect fx;
        Movie movie(fx, L"ab");
        EXPECT_EQ(movie.item_lines[0],
            "0: do [Push \"ltr_0/ltr:dummyletter\", \"a\"] [SetVariable] [Push \"ltr_0:bncdst\", 5] [SetVariable]");
        EXPECT_EQ(movie.item_lines[1], "0: place d1 c2 'ltr_0' t0,240");
        EXPECT_EQ(movie.item_lines[2],
            "0: do [Push \"ltr_1/ltr:dummyletter\", \"b\"] [SetVariable] [Push \"ltr_1:bncdst\", 15] [SetVariable]");
        ASSERT_NE(fx.FindSwfUnit(2), nullptr);
        EXPECT_EQ(fx.FindSwfUnit(2)->x, 300);
        // Toward zero: 39 twips left of the origin is one pixel.
        EXPECT_EQ(fx.UnitExtras(ClipTrackEffect::Form::kSwf, 0, -39).variables.at(0).value, -1);
        EXPECT_EQ(fx.UnitExtras(ClipTrackEffect::Form::kSwf, 0, 19).variables.at(0).value, 0);
    }
    {
        // "Alternate Random" hands nothing but the letter.
        AlternateRandomEffect fx;
        Movie movie(fx, L"ab");
        EXPECT_EQ(movie.item_lines[0], "0: do [Push \"ltr_0/ltr:dummyletter\", \"a\"] [SetVariable]");
    }
}

// Short speeds: every clip still ends each of its parts with "ltr" at rest,
// and the document is written with no keyframe of 0 frames.
TEST(ActionDrivenMoves, ShortSpeedsEndAtRest)
{
    const struct {
        Maker make;
        std::int32_t speed;
        float rate;
        std::vector<int> stops;
    } cases[] = {
        {Make<AlternateEffect>, 0, 12, {0, 1}},
        {Make<AlternateRandomEffect>, 0, 12, {0, 1}},
        {Make<CollisionEffect>, 0, 12, {24}},
        // Below one frame per 0.6 s the bounces have no frames: the whole
        // sideways move is the one step at the flight's end.
        {Make<CollisionEffect>, 1000, 0.5f, {1}},
        {Make<CrissCrossEffect>, 0, 12, {0, 1, 2, 3}},
        {Make<CrissCrossEffect>, 83, 12, {1, 3, 5, 7}},
        {Make<EarthquakeEffect>, 0, 12, {0}},
        {Make<FromAnywhereEffect>, 0, 12, {0, 1, 2, 3, 4, 5}},
        {Make<FromAnywhereEffect>, 83, 12, {1, 3, 5, 7, 9, 11}},
        {Make<UnravelEffect>, 0, 12, {0}},
    };
    for (const auto& c : cases) {
        auto fx = c.make();
        fx->speed = c.speed;
        const std::string what = Narrow(fx->name) + " at " + std::to_string(c.speed);
        Movie movie(*fx, L"ab", c.rate);
        const DefineSpriteTag& clip = movie.Clip(fx->effect_clip_id);
        EXPECT_EQ(Stops(clip), c.stops) << what;
        for (int stop : c.stops) {
            const auto shown = fxtest::ShownAt(clip, stop);
            ASSERT_EQ(shown.size(), 1u) << what << " at " << stop;
            const auto& rest = shown.begin()->second;
            EXPECT_EQ(rest.x, 0) << what << " at " << stop;
            EXPECT_EQ(rest.y, 0) << what << " at " << stop;
            EXPECT_EQ(rest.sx, 65536) << what << " at " << stop;
            EXPECT_EQ(rest.sy, 65536) << what << " at " << stop;
            EXPECT_EQ(rest.r0, 0) << what << " at " << stop;
            EXPECT_EQ(rest.alpha, 256) << what << " at " << stop;
        }
        fxtest::ItemDocument document;
        auto fla = c.make();
        fla->speed = c.speed;
        fla->SetOutFx(new text_fx);
        document.document.SetFrameRate(c.rate < 1 ? 1 : static_cast<std::uint8_t>(c.rate));
        Font font;
        font.SetSize(24);
        EXPECT_NE(document.Build(*fla, fxtest::ItemFacts(font, L"ab")), 0) << what << ": " << Narrow(fla->build_error);
    }
    // The whole move in one step at frame 1.
    CollisionEffect slow;
    Movie movie(slow, L"ab", 0.5f);
    EXPECT_EQ(slow.UnitFrames(), 1u);
    EXPECT_NE(Listing(movie.Clip(slow.effect_clip_id), 1).find("[Push 1] [Divide]"), std::string::npos);
}

TEST(ActionDrivenMoves, ClipsPastTheFrameLimitFailTheBuild)
{
    for (Maker make :
        {Make<AlternateEffect>, Make<CrissCrossEffect>, Make<FromAnywhereEffect>, Make<EarthquakeEffect>}) {
        auto fx = make();
        fx->speed = 2000000000; // 24 million frames
        FontFixture fonts;
        Font font;
        font.SetSize(24);
        fxtest::ItemMovie movie;
        fx->SetOutFx(new text_fx);
        EXPECT_EQ(movie.Build(*fx, fxtest::ItemFacts(font, L"ab", 1000, 0)), 0) << Narrow(fx->name);
        EXPECT_FALSE(fx->build_error.empty()) << Narrow(fx->name);
    }
}

} // namespace
