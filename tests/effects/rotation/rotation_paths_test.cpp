// The whirling paths of the rotation family frame by frame (12 fps, the
// default radius of 50 pixels: R = 1000 twips): where the letter stands,
// how it is turned and how opaque it is in the frames that matter, the
// two whirls of one clip, and the document's one-frame keyframes.
#include <sstream>
#include <string>
#include <vector>

#include "../bounce/bounce_test_support.h"
#include "animation/fx_table.h"
#include "effects/rotation/whirlpool_effects.h"
#include "effects/rotation/wide_turn_effects.h"
#include "swf/actions.h"
#include "swf/do_action_tag.h"

namespace {

using namespace bouncetest;
using V = std::vector<std::string>;

V Dump(ClipTrackEffect& fx, float rate = 12)
{
    SwfBuild build(fx, rate, 24);
    return fxtest::DumpSprite(*build.clip);
}

std::map<std::uint16_t, Shown> ShownIn(ClipTrackEffect& fx, int frame)
{
    SwfBuild build(fx, 12, 24);
    return ShownAt(*build.clip, frame);
}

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

std::vector<int> StopsOf(ClipTrackEffect& fx)
{
    SwfBuild build(fx, 12, 24);
    return Stops(*build.clip);
}

struct Where {
    int frame;
    std::int32_t x, y, sx, sy, r0, r1, alpha;
};

void ExpectShown(ClipTrackEffect& fx, const std::vector<Where>& rows)
{
    SwfBuild build(fx, 12, 24);
    for (const Where& w : rows) {
        SCOPED_TRACE(w.frame);
        const Shown at = ShownAt(*build.clip, w.frame).at(1);
        EXPECT_EQ(at.x, w.x);
        EXPECT_EQ(at.y, w.y);
        EXPECT_EQ(at.sx, w.sx);
        EXPECT_EQ(at.sy, w.sy);
        EXPECT_EQ(at.r0, w.r0);
        EXPECT_EQ(at.r1, w.r1);
        EXPECT_EQ(at.alpha, w.alpha);
    }
}

TEST(RotationPaths, WhirlpoolTravelsOnceAroundItsCircle)
{
    WhirlpoolEffect fx;
    EXPECT_EQ(fx.UnitMs(), 2000u);
    const V lines = Dump(fx);
    EXPECT_EQ(fxtest::FrameLines(lines, 0), V{"place d1 c40 'ltr' t0,0 s6554,6554 a0"});
    // Half way: a quarter of the spin's ease, p = 360, alpha a quarter.
    EXPECT_EQ(fxtest::FrameLines(lines, 12), V{"move d1 t1000,-1000 s0,0 r65536,-65535 a64"});
    ExpectShown(fx, {{24, 0, 0, 65536, 65536, 0, 0, 256}});
    EXPECT_EQ(fxtest::LastFrame(lines), 24);
    EXPECT_EQ(StopsOf(fx), std::vector<int>{24});

    // Counter-clockwise: the circle to the left, the spin the other way.
    WhirlpoolEffect ccw;
    ccw.clockwise = false;
    EXPECT_EQ(fxtest::FrameLines(Dump(ccw), 12), V{"move d1 t-1000,-1000 s0,0 r-65535,65536 a64"});
}

TEST(RotationPaths, WhirlpoolShortSpeedsAndRadii)
{
    {
        // One frame: home at once, upright and opaque.
        WhirlpoolEffect fx;
        fx.speed = 84;
        ExpectShown(fx, {{1, 0, 0, 65536, 65536, 0, 0, 256}});
        EXPECT_EQ(StopsOf(fx), std::vector<int>{1});
    }
    {
        // No frames: the letter rests from its placement on, not invisible.
        WhirlpoolEffect fx;
        fx.speed = 0;
        ExpectShown(fx, {{0, 0, 0, 65536, 65536, 0, 0, 256}});
        EXPECT_EQ(StopsOf(fx), std::vector<int>{0});
    }
    {
        // Radius 0 turns in place; a negative one mirrors the circle.
        WhirlpoolEffect still;
        still.radius = 0;
        SwfBuild build(still, 12, 24);
        for (int frame = 0; frame <= 24; ++frame) {
            const Shown at = ShownAt(*build.clip, frame).at(1);
            EXPECT_EQ(at.x, 0) << frame;
            EXPECT_EQ(at.y, 0) << frame;
        }
        EXPECT_EQ(ShownAt(*build.clip, 12).at(1).r0, 65536);
        WhirlpoolEffect mirrored;
        mirrored.radius = -50;
        EXPECT_EQ(ShownIn(mirrored, 12).at(1).x, -1000);
        EXPECT_EQ(ShownIn(mirrored, 12).at(1).y, 1000);
    }
}

TEST(RotationPaths, TheWidestCirclesKeepTo32Bits)
{
    // 100000 pixels either way: half way round the whirl stands two million
    // twips off, and the wide turns' far side four million.
    for (const std::int32_t radius : {100000, -100000}) {
        SCOPED_TRACE(radius);
        WhirlpoolEffect whirl;
        whirl.radius = radius;
        const Shown half = ShownIn(whirl, 12).at(1);
        EXPECT_EQ(half.x, radius * 20);
        EXPECT_EQ(half.y, -radius * 20);
        // Part 1 of "Wide Turn Big" at 833 ms ends at p 90.1 in frame 3:
        // R + R sin 90.1° falls a few twips short of 2R.
        WideTurnBigEffect big;
        big.speed = 833;
        big.radius = radius;
        const Shown far = ShownIn(big, 3).at(1);
        EXPECT_NEAR(far.x, radius * 40, 8);
        EXPECT_EQ(ShownIn(big, 14).at(1).x, 0);
    }
}

// The document's keys of a symbol, one line each.
V Keys(ClipTrackEffect& fx, std::size_t layer = 0)
{
    FlaBuild build(fx, 12, 24);
    EXPECT_NE(build.symbol, nullptr);
    if (!build.symbol || build.symbol->timeline->layers.size() <= layer)
        return {};
    return fxtest::DumpLayer(*build.symbol->timeline->layers[layer]);
}

TEST(RotationPaths, WhirlpoolWritesOneKeyPerFrame)
{
    WhirlpoolEffect fx;
    FlaBuild build(fx, 12, 24);
    ASSERT_NE(build.symbol, nullptr);
    EXPECT_EQ(build.symbol->name, L"Whirlpool_FX3");
    ASSERT_EQ(build.symbol->timeline->layers.size(), 1u);
    const FlaLayer& layer = *build.symbol->timeline->layers[0];
    EXPECT_EQ(layer.name, L"Letter");
    const V keys = fxtest::DumpLayer(layer);
    ASSERT_EQ(keys.size(), 25u);
    // Only the first instance is named; it alone carries a colour transform
    // of its own (kind 3), the others their alpha setting (kind 4), one
    // frame each and no tweens.
    for (std::size_t k = 1; k < keys.size(); ++k) {
        SCOPED_TRACE(keys[k]);
        EXPECT_EQ(keys[k].rfind("d0 | c40 @", 0), 0u);
        EXPECT_NE(keys[k].find(" ct4:"), std::string::npos);
    }
    EXPECT_EQ(keys[12], "d0 | c40 @1000,-1000 m0,0,65536,-65535 ct4:64");
    EXPECT_EQ(keys.front(), "d0 | c40 'ltr' @0,0 m6554,6554,0,0 ct3:0");
    EXPECT_EQ(keys.back(), "d0 | c40 @0,0 ct4:256 {stop();}");
}

// One item of `text` built into a movie; the letter clip takes id 1.
struct Movie {
    FontFixture fonts;
    Font font;
    fxtest::ItemMovie movie;
    std::uint16_t item = 0;
    V item_lines;

    explicit Movie(text_fx& fx, const wchar_t* text = L"ab")
        : movie(12.0f)
    {
        font.SetSize(24);
        fx.SetOutFx(new text_fx);
        item = movie.Build(fx, fxtest::ItemFacts(font, text, 1000, 0));
        EXPECT_NE(item, 0) << fxtest::Narrow(fx.build_error);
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

const DoActionTag* FirstActions(const DefineSpriteTag& sprite)
{
    for (const SwfTag* tag : sprite.Tags()) {
        if (tag->TagCode() == 1)
            return nullptr;
        if (tag->TagCode() == 12)
            return static_cast<const DoActionTag*>(tag);
    }
    return nullptr;
}

TEST(RotationPaths, WhirlpoolAlternateHoldsBothWhirls)
{
    WhirlpoolAlternateEffect fx;
    Movie movie(fx);
    const DefineSpriteTag& clip = movie.Clip(fx.effect_clip_id);
    const V lines = fxtest::DumpSprite(clip);
    const V frame0 = fxtest::FrameLines(lines, 0);
    ASSERT_EQ(frame0.size(), 2u);
    EXPECT_EQ(
        frame0[0], "do [Push \"altup\"] [GetVariable] [Push 1] [Equals2] [NOT] [BranchIfTrue] [GotoFrame 25] [Play]");
    EXPECT_EQ(frame0[1], "place d1 c1 'ltr' t0,0 s6554,6554 a0");
    const DoActionTag* test = FirstActions(clip);
    ASSERT_NE(test, nullptr);
    EXPECT_EQ(Decoded(*test), "Push GetVariable Push Equals2 Not If GotoFrame Play");
    EXPECT_EQ(static_cast<const ActionIf&>(*test->Actions()[5]).offset, 6);
    EXPECT_EQ(Stops(clip), (std::vector<int>{24, 49}));
    EXPECT_EQ(fxtest::LastFrame(lines), 49);
    // Back to the tenth, then the reversed whirl: the circle to the left.
    EXPECT_EQ(fxtest::FrameLines(lines, 25), V{"move d1 t0,0 s6554,6554 a0"});
    EXPECT_EQ(fxtest::FrameLines(lines, 12), V{"move d1 t1000,-1000 s0,0 r65536,-65535 a64"});
    EXPECT_EQ(fxtest::FrameLines(lines, 37), V{"move d1 t-1000,-1000 s0,0 r-65535,65536 a64"});

    // Clockwise off swaps the two whirls.
    WhirlpoolAlternateEffect ccw;
    ccw.clockwise = false;
    Movie swapped(ccw);
    const V swapped_lines = fxtest::DumpSprite(swapped.Clip(ccw.effect_clip_id));
    EXPECT_EQ(fxtest::FrameLines(swapped_lines, 12), V{"move d1 t-1000,-1000 s0,0 r-65535,65536 a64"});
    EXPECT_EQ(fxtest::FrameLines(swapped_lines, 37), V{"move d1 t1000,-1000 s0,0 r65536,-65535 a64"});
}

TEST(RotationPaths, WhirlpoolAlternatePastTheFrameLimitFailsTheBuild)
{
    // Two whirls of n frames and their starts: 2n + 2 frames, so 32766
    // frames a whirl fit (the jump to frame 32767) and 32767 do not; at
    // 65535 the jump's target would not fit either.
    const struct {
        std::int32_t speed;
        bool builds;
    } cases[] = {{2730500, true}, {2730583, false}, {5461250, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        FontFixture fonts;
        Font font;
        font.SetSize(24);
        fxtest::ItemMovie movie(12.0f);
        WhirlpoolAlternateEffect fx;
        fx.speed = c.speed;
        fx.SetOutFx(new text_fx);
        const std::uint16_t item = movie.Build(fx, fxtest::ItemFacts(font, L"a", 0, 0));
        EXPECT_EQ(item != 0, c.builds) << fxtest::Narrow(fx.build_error);
        EXPECT_EQ(fx.build_error.empty(), c.builds);
        if (!c.builds)
            continue;
        movie.Finish(item);
        const DefineSpriteTag* clip = fxtest::FindSprite(movie.tags, fx.effect_clip_id);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->frame_count(), 65534);
        const DoActionTag* test = FirstActions(*clip);
        ASSERT_NE(test, nullptr);
        EXPECT_EQ(static_cast<const ActionGotoFrame&>(*test->Actions()[6]).frame, 32767);
    }
}

TEST(RotationPaths, WhirlpoolAlternateTellsEachLetterItsWhirl)
{
    // In display order: right to left the last character is unit 0.
    for (const bool rtl : {false, true}) {
        SCOPED_TRACE(rtl);
        WhirlpoolAlternateEffect fx;
        if (rtl)
            fx.display = text_fx::kRightToLeft;
        Movie movie(fx, L"abc");
        std::string values;
        for (const auto& line : movie.item_lines)
            for (const char* unit : {"ltr_0:altup\", ", "ltr_1:altup\", ", "ltr_2:altup\", "})
                if (const auto at = line.find(unit); at != std::string::npos)
                    values += std::string(unit).substr(0, 5) + "=" + line.substr(at + 14, 1) + " ";
        EXPECT_EQ(values, rtl ? "ltr_2=0 ltr_1=1 ltr_0=0 " : "ltr_0=0 ltr_1=1 ltr_2=0 ");
    }
}

TEST(RotationPaths, WhirlpoolAlternateDocumentJumpsOnALayerOfItsOwn)
{
    WhirlpoolAlternateEffect fx;
    FlaBuild build(fx, 12, 24);
    ASSERT_NE(build.symbol, nullptr);
    EXPECT_EQ(build.symbol->name, L"WhirlpoolAlternate_FX3");
    const auto& layers = build.symbol->timeline->layers;
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0]->name, L"Letter");
    EXPECT_EQ(layers[1]->name, L"Layer 2");
    const V keys = fxtest::DumpLayer(*layers[0]);
    ASSERT_EQ(keys.size(), 50u);
    EXPECT_EQ(keys[0], "d0 | c40 'ltr' @0,0 m6554,6554,0,0 ct3:0");
    EXPECT_EQ(keys[24], "d0 | c40 @0,0 ct4:256 {stop();}");
    EXPECT_EQ(keys[25], "d0 | c40 'ltr' @0,0 m6554,6554,0,0 ct3:0");
    EXPECT_EQ(keys[37], "d0 | c40 @-1000,-1000 m0,0,-65535,65536 ct4:64");
    EXPECT_EQ(keys[49], "d0 | c40 @0,0 ct4:256 {stop();}");
    EXPECT_EQ(fxtest::DumpLayer(*layers[1]), V{"d0 {if (altup == 1) {} {gotoAndPlay(26);} {}}"});
}

// One item of `text` built into a document; the item's symbol is "FX_0".
struct Document {
    FontFixture fonts;
    Font font;
    fxtest::ItemDocument document;

    Document(text_fx& fx, const wchar_t* text)
    {
        font.SetSize(24);
        fx.SetOutFx(new text_fx);
        EXPECT_NE(document.Build(fx, fxtest::ItemFacts(font, text)), 0) << fxtest::Narrow(fx.build_error);
    }
    // Each unit's layer of the item: its keys, then its script lines.
    V Units() const
    {
        V out;
        const FlaSymbol* item = document.Symbol(L"FX_0");
        if (!item)
            return out;
        for (const auto& layer : item->timeline->layers) {
            std::string line;
            for (const auto& key : layer->keyframes) {
                line += "d" + std::to_string(key->duration) + (key->instances.empty() ? " - " : " ltr ");
                for (const auto& script : key->script->lines)
                    line += fxtest::Narrow(script) + " ";
            }
            out.push_back(line);
        }
        return out;
    }
};

TEST(RotationPaths, WhirlpoolAlternateDocumentTellsEachLetterItsWhirl)
{
    // Each letter's placement sets its letter, then altup: the index the
    // item hands the placement, mod 2. That index is the letter's place in
    // the text; the display order changes only when each letter starts
    // (letters 200 ms, 2 frames, apart). Every placement lasts to the end
    // of the hold (4 letters: 6 + 24 frames, then 12), as with "Whirlpool".
    const struct {
        text_fx::Display display;
        V units;
    } cases[] = {
        {text_fx::kLeftToRight,
            {"d42 ltr ltr_0.ltr.dummyletter = \"a\"; ltr_0.altup = 0; ",
                "d1 - d40 ltr ltr_1.ltr.dummyletter = \"b\"; ltr_1.altup = 1; ",
                "d3 - d38 ltr ltr_2.ltr.dummyletter = \"c\"; ltr_2.altup = 0; ",
                "d5 - d36 ltr ltr_3.ltr.dummyletter = \"d\"; ltr_3.altup = 1; "}},
        {text_fx::kRightToLeft,
            {"d5 - d36 ltr ltr_0.ltr.dummyletter = \"a\"; ltr_0.altup = 0; ",
                "d3 - d38 ltr ltr_1.ltr.dummyletter = \"b\"; ltr_1.altup = 1; ",
                "d1 - d40 ltr ltr_2.ltr.dummyletter = \"c\"; ltr_2.altup = 0; ",
                "d42 ltr ltr_3.ltr.dummyletter = \"d\"; ltr_3.altup = 1; "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.display);
        WhirlpoolAlternateEffect fx;
        fx.display = c.display;
        V units = Document(fx, L"abcd").Units();
        ASSERT_GE(units.size(), 4u);
        units.resize(4);
        EXPECT_EQ(units, c.units);
        WhirlpoolEffect plain;
        plain.display = c.display;
        V plain_units = Document(plain, L"abcd").Units();
        ASSERT_GE(plain_units.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(
                plain_units[i] + "ltr_" + std::to_string(i) + ".altup = " + std::to_string(i % 2) + "; ", units[i]);
    }
}

TEST(RotationPaths, WhirlpoolAlternateAtNoFramesRestsInBothHalves)
{
    WhirlpoolAlternateEffect fx;
    fx.speed = 0;
    SwfBuild build(fx, 12, 24);
    const V lines = fxtest::DumpSprite(*build.clip);
    EXPECT_EQ(fxtest::LastFrame(lines), 1);
    EXPECT_EQ(Stops(*build.clip), (std::vector<int>{0, 1}));
    for (const int frame : {0, 1}) {
        const Shown at = ShownAt(*build.clip, frame).at(1);
        EXPECT_EQ(at.sx, 65536) << frame;
        EXPECT_EQ(at.alpha, 256) << frame;
    }
}

TEST(RotationPaths, WideTurnSweepsThenShrinks)
{
    // 2000 ms: 24 frames, 16 sweeping; at the last step p = 265.1.
    WideTurnEffect fx;
    SwfBuild build(fx, 12, 24);
    const Shown swept = ShownAt(*build.clip, 16).at(1);
    EXPECT_EQ(swept.x, 4);
    EXPECT_EQ(swept.y, 85);
    EXPECT_EQ(swept.alpha, 179);
    const V lines = fxtest::DumpSprite(*build.clip);
    EXPECT_EQ(fxtest::FrameLines(lines, 17), V{"move d1 t0,0 s655360,52429 a179"});
    EXPECT_EQ(Stops(*build.clip), std::vector<int>{25});
    EXPECT_EQ(fxtest::LastFrame(lines), 25);
    const Shown rest = ShownAt(*build.clip, 25).at(1);
    EXPECT_EQ(rest.sx, 65536);
    EXPECT_EQ(rest.alpha, 256);

    // 833 ms: 10 frames, 7 sweeping; 7500 ms: 90, and 90 × 0.7 is just
    // below 63, so 62 sweep.
    const struct {
        std::int32_t speed;
        int stretched, stop;
    } cases[] = {{833, 8, 11}, {7500, 63, 91}, {84, 1, 2}, {0, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        WideTurnEffect turn;
        turn.speed = c.speed;
        SwfBuild b(turn, 12, 24);
        EXPECT_EQ(Stops(*b.clip), std::vector<int>{c.stop});
        const Shown at = ShownAt(*b.clip, c.stretched).at(1);
        if (c.stretched == c.stop) {
            // No frames to shrink in: the letter rests in the stretched frame.
            EXPECT_EQ(at.sx, 65536);
            EXPECT_EQ(at.alpha, 256);
        } else {
            EXPECT_EQ(at.sx, 655360);
            EXPECT_EQ(at.sy, 52429);
            EXPECT_EQ(at.alpha, 179);
        }
    }
}

TEST(RotationPaths, WideTurnSweepWidensAndSpins)
{
    // 833 ms: 10 frames, 7 sweeping. Step i spins by e = 355 (i/7)^2
    // degrees and grows to sx = 0.1 + 10 (i/7)^2 by sy = 0.1 + 0.8 (i/7)^2;
    // the terms are the rotation rule's, sin and cos in single precision:
    // ScaleX = cos e × sx, ScaleY = cos e × sy, RotateSkew0 = sin e × sx,
    // RotateSkew1 = -sin e × sy, each × 65536, +0.5, truncated. Worked out
    // by hand; the movie and the document carry the same matrices.
    const struct {
        int step;
        std::int32_t sx, sy, r0, r1;
    } rows[] = {
        {1, 19769, 7563, 2513, -960}, // e 7.245
        {2, 52533, 9477, 29095, -5248}, // e 28.98
        {3, 53231, 6787, 115224, -14690}, // e 65.204
        {4, -96399, -10346, 198365, -21291}, // e 115.918
        {5, -340855, -33296, -6677, 652}, // e 181.122
        {6, -77891, -7193, -481786, 44495}, // e 260.816
        {7, 659395, 58758, -57688, 5141}, // e 355, 10.1 by 0.9
    };
    WideTurnEffect fx;
    fx.speed = 833;
    SwfBuild build(fx, 12, 24);
    const V keys = Keys(fx);
    ASSERT_EQ(keys.size(), 10u);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.step);
        const Shown at = ShownAt(*build.clip, row.step).at(1);
        EXPECT_EQ(at.sx, row.sx);
        EXPECT_EQ(at.sy, row.sy);
        EXPECT_EQ(at.r0, row.r0);
        EXPECT_EQ(at.r1, row.r1);
        const std::string matrix = " m" + std::to_string(row.sx) + "," + std::to_string(row.sy) + ","
            + std::to_string(row.r0) + "," + std::to_string(row.r1) + " ";
        EXPECT_NE(keys[static_cast<std::size_t>(row.step)].find(matrix), std::string::npos)
            << keys[static_cast<std::size_t>(row.step)];
    }
}

TEST(RotationPaths, WideTurnBigGoesOverTheTopAndBack)
{
    WideTurnBigEffect fx;
    EXPECT_EQ(fx.UnitMs(), 2600u);
    fx.speed = 833;
    SwfBuild build(fx, 12, 24);
    const V lines = fxtest::DumpSprite(*build.clip);
    EXPECT_EQ(fxtest::FrameLines(lines, 11), V{"move d1 t0,0 s655360,98304 a77"});
    EXPECT_EQ(Stops(*build.clip), std::vector<int>{14});
    EXPECT_EQ(fxtest::LastFrame(lines), 14);
    // Part 1 ends on the far side (p 90.1), part 2 back at the place.
    EXPECT_EQ(ShownAt(*build.clip, 3).at(1).x, 1999);
    EXPECT_EQ(ShownAt(*build.clip, 3).at(1).alpha, 179);
    EXPECT_EQ(ShownAt(*build.clip, 10).at(1).x, 1000 + (-1000));
    EXPECT_EQ(ShownAt(*build.clip, 10).at(1).alpha, 77);

    // One frame: one step of part 1 at p 90.1, stretched, then at rest.
    WideTurnBigEffect one;
    one.speed = 84;
    SwfBuild b(one, 12, 24);
    const Shown step = ShownAt(*b.clip, 1).at(1);
    EXPECT_EQ(step.x, 1999);
    EXPECT_EQ(step.y, 1);
    EXPECT_EQ(step.alpha, 179);
    EXPECT_EQ(Stops(*b.clip), std::vector<int>{3});

    FlaBuild fla(fx, 12, 24);
    ASSERT_NE(fla.symbol, nullptr);
    EXPECT_EQ(fla.symbol->name, L"WideTurn_FX3");
}

TEST(RotationPaths, WideTurnDocumentTweensTheShrink)
{
    WideTurnEffect fx;
    fx.speed = 833; // m 7, r 3
    const V keys = Keys(fx);
    ASSERT_EQ(keys.size(), 10u);
    EXPECT_EQ(keys[0], "d0 | c40 'ltr' @0,0 m6554,6554,0,0 ct3:0");
    EXPECT_EQ(keys[8], "d2 tween kind2 | c40 @0,0 m655360,52429,0,0 ct3:179");
    EXPECT_EQ(keys[9], "d0 | c40 @0,0 {stop();}");
}

} // namespace

namespace {

template <class E> std::unique_ptr<ClipTrackEffect> At(std::int32_t speed)
{
    auto fx = std::make_unique<E>();
    fx->speed = speed;
    return fx;
}

} // namespace

TEST(RotationPaths, ShortSpeedsEndWithTheLetterAtRest)
{
    // 0 to 3 frames at 12 fps, and the default: the clip's last frame
    // shows the letter upright, opaque and at its place, and holds the
    // (last) Stop; no frame moves the letter twice.
    for (const std::int32_t speed : {0, 83, 167, 250, 2000}) {
        std::vector<std::unique_ptr<ClipTrackEffect>> fxs;
        fxs.push_back(At<WhirlpoolEffect>(speed));
        fxs.push_back(At<WhirlpoolAlternateEffect>(speed));
        fxs.push_back(At<WideTurnEffect>(speed));
        fxs.push_back(At<WideTurnBigEffect>(speed));
        for (const auto& fx : fxs) {
            SCOPED_TRACE(fxtest::Narrow(fx->name) + " at " + std::to_string(speed));
            SwfBuild build(*fx, 12, 24);
            const V lines = fxtest::DumpSprite(*build.clip);
            const int last = fxtest::LastFrame(lines);
            const std::vector<int> stops = Stops(*build.clip);
            ASSERT_FALSE(stops.empty());
            EXPECT_EQ(stops.back(), last);
            const Shown rest = ShownAt(*build.clip, last).at(1);
            EXPECT_EQ(rest.x, 0);
            EXPECT_EQ(rest.y, 0);
            EXPECT_EQ(rest.sx, 65536);
            EXPECT_EQ(rest.sy, 65536);
            EXPECT_EQ(rest.r0, 0);
            EXPECT_EQ(rest.r1, 0);
            EXPECT_EQ(rest.alpha, 256);
            for (int frame = 0; frame <= last; ++frame) {
                int moves = 0;
                for (const std::string& line : fxtest::FrameLines(lines, frame))
                    moves += line.rfind("place", 0) == 0 || line.rfind("move", 0) == 0;
                EXPECT_LE(moves, 1) << frame;
            }
            FlaBuild fla(*fx, 12, 24);
            ASSERT_NE(fla.symbol, nullptr);
        }
    }
}
