// The movies of "Ball", "Blast", "Fence" and "Fire": the characters they
// define in their order, the picture clips and the effect clips at the
// frames that matter, the tint script, and the shortest speeds. 12 fps and
// a 24-point font unless a case says otherwise; expected values are worked
// out by hand from the effects' descriptions.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "effects/graphic_a/ball_effect.h"
#include "effects/graphic_a/blast_effect.h"
#include "effects/graphic_a/fence_effect.h"
#include "effects/graphic_a/fire_effect.h"
#include "effects/graphic_a/tint_script.h"
#include "ready_pictures_support.h"
#include "swf/define_shape_tag.h"
#include "swf/do_action_tag.h"
#include "swf/swf_styles.h"

namespace {

using namespace picturetest;
using fxtest::ShownAt;
using fxtest::StopFrame;
using ::testing::PrintToString;

// Goes through the movie's tags for code 32, DefineShape3, with this id. The pointer is borrowed
// from the movie, so the fixture has to outlive it. A miss records a failure without stopping the
// test and gives null, which the caller must check.
const DefineShapeTag* Shape(const PictureMovie& m, std::uint16_t id)
{
    for (const auto& tag : m.movie.tags)
        if (tag->TagCode() == 32 && static_cast<const DefineShapeTag&>(*tag).GetId() == id)
            return static_cast<const DefineShapeTag*>(tag.get());
    ADD_FAILURE() << "no DefineShape3 " << id;
    return nullptr;
}

// A rectangle of the picture's bitmap, clipped, one pixel to 20 twips from
// its top-left corner.
void ExpectBitmapRectangle(const PictureMovie& m, std::uint16_t id, std::uint16_t bitmap, std::int32_t x,
    std::int32_t y, std::int32_t width, std::int32_t height)
{
    const DefineShapeTag* shape = Shape(m, id);
    // A fatal assertion leaves only this helper; the calling test carries on with its next line.
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->bounds->xmin, x);
    EXPECT_EQ(shape->bounds->ymin, y);
    EXPECT_EQ(shape->bounds->xmax, x + width);
    EXPECT_EQ(shape->bounds->ymax, y + height);
    // Fatal, because the next line reads the first style.
    ASSERT_EQ(shape->shape->fillStyles->styles.size(), 1u);
    const SwfFillStyle& fill = *shape->shape->fillStyles->styles[0];
    EXPECT_EQ(fill.type, 0x41);
    EXPECT_EQ(fill.bitmapId, bitmap);
    ASSERT_NE(fill.matrix, nullptr);
    // The fill matrix takes bitmap pixels to twips in 16.16 fixed point: 20 × 65536 = 1310720 =
    // 0x140000. A side of 3000 twips therefore shows 150 pixels.
    EXPECT_EQ(fill.matrix->scaleX, 0x140000);
    EXPECT_EQ(fill.matrix->scaleY, 0x140000);
    EXPECT_EQ(fill.matrix->translateX, x);
    EXPECT_EQ(fill.matrix->translateY, y);
}

// With a start of 0, rfind can match only at the beginning, so the rest of the string is not
// searched. An empty prefix matches any string.
bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

TEST(ReadyPictureMovies, BallSwellsThenTheLetterPops)
{
    // 800 ms at 12 fps is 9.6 frames, rounded to F 10. The unit lasts 2F: the ball takes the first
    // F frames and the letter's pop the second.
    BallEffect fx;
    PictureMovie m(fx);
    // 800 ms: F 10, H = R = 5.
    EXPECT_EQ(fx.UnitFrames(), 20u);
    EXPECT_EQ(fx.UnitMs(), 1600u);
    // The shape, its scaled clip, the ball's clip, the effect clip, the item.
    EXPECT_EQ(m.Characters(), (std::map<std::uint16_t, std::uint16_t>{{1, 32}, {2, 39}, {3, 39}, {4, 39}, {5, 39}}));
    EXPECT_EQ(m.Dump(2), Lines{"0: place d1 c1 t0,0 s62915,62915"}) << "480 / 500 of the ball";

    const DefineSpriteTag& ball = m.Sprite(3);
    // Scales are 16.16 fixed point, so 16384 is a quarter and 65536 full size. The ball grows for
    // H = 5 frames and shrinks to nothing in the next R = 5, ending on frame 10.
    EXPECT_EQ(m.Dump(3).front(), "0: place d1 c2 'ball' t0,0 s16384,16384");
    EXPECT_EQ(ShownAt(ball, 5)[1].sx, 65536);
    EXPECT_EQ(ShownAt(ball, 10)[1].sx, 0);
    EXPECT_EQ(ShownAt(ball, 10)[1].sy, 0);
    EXPECT_EQ(StopFrame(ball), 10);
    // Frames count from 0, so a Stop in frame 10 as the last one makes 11 frames.
    EXPECT_EQ(ball.frame_count(), 11);

    const DefineSpriteTag& clip = m.Sprite(4);
    const Lines lines = m.Dump(4);
    // Entries of one frame come without their frame number and in tag order, so the index also
    // pins what comes first: letter, script, ball.
    const Lines first = Frame(lines, 0);
    ASSERT_EQ(first.size(), 3u) << PrintToString(lines);
    EXPECT_EQ(first[0], "place d1 c40 'ltr' t0,0 s16384,16384 a0");
    // Only the opening of the script is compared here; its bytes are checked by the tint tests
    // below.
    EXPECT_TRUE(StartsWith(first[1], "do [ConstantPool")) << first[1];
    EXPECT_EQ(first[2], "place d2 c3 'ball'");
    // The letter waits unseen until frame 10, where its pop starts half
    // seen: 0.25 + 1.25 / 5 and 0.5 + 0.5 / 5.
    EXPECT_EQ(ShownAt(clip, 9)[1].sx, 16384);
    EXPECT_EQ(ShownAt(clip, 9)[1].alpha, 0);
    EXPECT_EQ(ShownAt(clip, 10)[1].sx, 32768);
    // Alpha 256 is opaque: 0.6 × 256 = 153.6, rounded to 154.
    EXPECT_EQ(ShownAt(clip, 10)[1].alpha, 154);
    // The fifth step overshoots to 0.25 + 1.25 = 1.5, and five more frames bring the letter back
    // to its own size at frame 19.
    EXPECT_EQ(ShownAt(clip, 14)[1].sx, 98304);
    EXPECT_EQ(ShownAt(clip, 14)[1].alpha, 256);
    EXPECT_EQ(ShownAt(clip, 19)[1].sx, 65536);
    EXPECT_EQ(ShownAt(clip, 19)[1].alpha, 256);
    EXPECT_EQ(StopFrame(clip), 19);
    // In frame 10 the ball is scaled to nothing but still on the display list; it leaves one frame
    // later.
    EXPECT_TRUE(ShownAt(clip, 10).count(2));
    const Lines removal = Frame(lines, 11);
    // Searched for rather than indexed, so the check holds whatever else the frame contains, such
    // as a move of the letter.
    EXPECT_NE(std::find(removal.begin(), removal.end(), "remove d2"), removal.end()) << PrintToString(lines);
    EXPECT_FALSE(ShownAt(clip, 11).count(2));
}

TEST(ReadyPictureMovies, BallIsDrawnForTwentyFivePoints)
{
    // The scale is size / 25: 24 / 25 × 65536 = 62914.56, rounded to 62915, and 50 points doubles
    // the picture.
    const struct {
        std::uint32_t size;
        std::int32_t scale;
    } cases[] = {{25, 65536}, {24, 62915}, {50, 131072}};
    for (const auto& c : cases) {
        BallEffect fx;
        PictureMovie m(fx, c.size);
        const std::string scale = std::to_string(c.scale);
        EXPECT_EQ(m.Dump(2), Lines{"0: place d1 c1 t0,0 s" + scale + "," + scale}) << c.size;
    }
}

TEST(ReadyPictureMovies, BlastTurnsTwoCopiesWhileTheLetterGrows)
{
    // Unlike Ball, the unit is a single F: the blast and the letter's growth run at the same time.
    BlastEffect fx;
    PictureMovie m(fx);
    // 800 ms: F 10, H 5, P 4, R 5.
    EXPECT_EQ(fx.UnitFrames(), 10u);
    EXPECT_EQ(fx.UnitMs(), 800u);
    // The bitmap, tag 36, precedes the shape filled with it; the blast's clip, the effect clip and
    // the item follow.
    EXPECT_EQ(m.Characters(), (std::map<std::uint16_t, std::uint16_t>{{1, 36}, {2, 32}, {3, 39}, {4, 39}, {5, 39}}));
    // The square is centred on the origin, so turning and scaling a copy leaves its middle in
    // place.
    ExpectBitmapRectangle(m, 2, 1, -1500, -1500, 3000, 3000);

    const DefineSpriteTag& blast = m.Sprite(3);
    const Lines lines = m.Dump(3);
    // Copy 1 turned a quarter, copy 2 upright, both at a quarter size.
    auto at0 = ShownAt(blast, 0);
    // A quarter turn moves the whole scale into the skew terms: cos 90 is 0 and 0.25 × sin 90
    // gives 16384. The tolerance takes up rounding, and the absolute values leave the sign
    // convention open.
    EXPECT_NEAR(at0[1].sx, 0, 1);
    EXPECT_NEAR(std::abs(at0[1].r0), 16384, 1);
    EXPECT_NEAR(std::abs(at0[1].r1), 16384, 1);
    EXPECT_EQ(Frame(lines, 0)[1], "place d2 c2 t0,0 s16384,16384");
    // Frame 4: 0.8 turned 90 degrees, and 1.0 turned -15 degrees.
    auto at4 = ShownAt(blast, 4);
    // 0.8 × 65536 = 52428.8; at 90 degrees all of it is in the skew.
    EXPECT_NEAR(std::abs(at4[1].r0), 52429, 1);
    EXPECT_EQ(at4[1].alpha, 256);
    EXPECT_NEAR(at4[2].sx, 63303, 1); // cos 15 degrees
    EXPECT_NEAR(std::abs(at4[2].r0), 16962, 1); // sin 15 degrees
    // Frame 9: 1.2 turned 80 degrees and 3.0 turned -20, both gone; the
    // clip stops right after the first copy's frame.
    auto at9 = ShownAt(blast, 9);
    EXPECT_NEAR(at9[1].sx, 13656, 2); // 1.2 cos 80 degrees
    EXPECT_NEAR(at9[2].sx, 184750, 2); // 3 cos 20 degrees
    EXPECT_EQ(at9[1].alpha, 0);
    EXPECT_EQ(at9[2].alpha, 0);
    const Lines last = Frame(lines, 9);
    ASSERT_EQ(last.size(), 3u) << PrintToString(lines);
    EXPECT_EQ(last[1], "do [Stop]");
    EXPECT_EQ(blast.frame_count(), 10);

    const DefineSpriteTag& clip = m.Sprite(4);
    const Lines clip_lines = m.Dump(4);
    const Lines first = Frame(clip_lines, 0);
    ASSERT_EQ(first.size(), 3u) << PrintToString(clip_lines);
    // The letter starts at a tenth, 0.1 × 65536 = 6553.6, and reaches full size and opacity
    // together at frame H = 5.
    EXPECT_EQ(first[0], "place d1 c40 'ltr' t0,0 s6554,6554 a0");
    EXPECT_TRUE(StartsWith(first[1], "do [ConstantPool")) << first[1];
    EXPECT_EQ(first[2], "place d2 c3 'blast'");
    EXPECT_LT(ShownAt(clip, 4)[1].alpha, 256);
    EXPECT_EQ(ShownAt(clip, 5)[1].sx, 65536);
    EXPECT_EQ(ShownAt(clip, 5)[1].alpha, 256);
    // The blast's own clip stops in frame 9 with both copies transparent, so it can be removed in
    // frame 10. That frame lies just past the 10 the unit counts.
    EXPECT_EQ(Frame(clip_lines, 10), (Lines{"remove d2", "do [Stop]"}));
}

TEST(ReadyPictureMovies, FenceRisesBehindTheLetterAndCollapses)
{
    // 2000 ms is exactly 24 frames. The unit lasts 2F, but the fence rises and collapses within
    // the first F.
    FenceEffect fx;
    PictureMovie m(fx);
    // 2000 ms: F 24, a = b = 12.
    EXPECT_EQ(fx.UnitFrames(), 48u);
    EXPECT_EQ(fx.UnitMs(), 4000u);
    EXPECT_EQ(m.Characters(), (std::map<std::uint16_t, std::uint16_t>{{1, 32}, {2, 39}, {3, 39}, {4, 39}, {5, 39}}));
    EXPECT_EQ(m.Dump(2), Lines{"0: place d1 c1 t0,0 s62915,62915"});

    const DefineSpriteTag& fence = m.Sprite(3);
    // It starts at full width, a quarter of its height and transparent, so the rise is seen in
    // height and opacity only.
    EXPECT_EQ(m.Dump(3).front(), "0: place d1 c2 'fence' t0,0 s65536,16384 a0");
    auto full = ShownAt(fence, 12)[1];
    EXPECT_EQ(full.sx, 65536);
    EXPECT_EQ(full.sy, 65536);
    EXPECT_EQ(full.alpha, 256);
    // Frame 23 is the last of the F frames counted from 0, so the collapse from frame 12 takes 11
    // steps.
    auto gone = ShownAt(fence, 23)[1];
    EXPECT_EQ(gone.sx, 0);
    EXPECT_EQ(gone.sy, 0);
    EXPECT_EQ(gone.alpha, 0);
    EXPECT_EQ(StopFrame(fence), 23);

    const DefineSpriteTag& clip = m.Sprite(4);
    const Lines lines = m.Dump(4);
    const Lines first = Frame(lines, 0);
    ASSERT_EQ(first.size(), 3u) << PrintToString(lines);
    // The letter is placed first but at depth 2, the fence after it at depth 1: stacking follows
    // depth, not tag order, so the fence stands behind. The start scale is 0.01 × 65536 = 655.36.
    EXPECT_EQ(first[0], "place d2 c40 'ltr' t0,0 s655,655 a0");
    EXPECT_TRUE(StartsWith(first[1], "do [ConstantPool")) << first[1];
    EXPECT_EQ(first[2], "place d1 c3 'fence'");
    EXPECT_EQ(ShownAt(clip, 12)[2].sx, 65536);
    EXPECT_EQ(ShownAt(clip, 12)[2].alpha, 256);
    // Here the removal shares frame 23 with the fence's own Stop instead of coming one frame later
    // as in Ball.
    EXPECT_EQ(Frame(lines, 23), (Lines{"remove d1", "do [Stop]"}));
}

TEST(ReadyPictureMovies, FireBurnsUnderTheRisingLetter)
{
    // 300 ms is 3.6 frames, rounded to F 4. The unit lasts 6F = 24 frames, or six times the speed
    // in milliseconds.
    FireEffect fx;
    PictureMovie m(fx);
    // 300 ms: F 4; Z = 480 twips, k = 0.75.
    EXPECT_EQ(fx.UnitFrames(), 24u);
    EXPECT_EQ(fx.UnitMs(), 1800u);
    // Two bitmaps, tag 35, each followed by the shape that uses it: first the flame, then the
    // puff.
    EXPECT_EQ(m.Characters(),
        (std::map<std::uint16_t, std::uint16_t>{{1, 35}, {2, 32}, {3, 35}, {4, 32}, {5, 39}, {6, 39}, {7, 39}}));
    // The flame's rectangle ends at y 0, so scaling stretches it upwards from its base. The puff's
    // is centred on its origin.
    ExpectBitmapRectangle(m, 2, 1, -430, -1000, 860, 1000);
    ExpectBitmapRectangle(m, 4, 3, -480, -530, 960, 1060);

    const DefineSpriteTag& fire = m.Sprite(5);
    const Lines lines = m.Dump(5);
    // The flame is at depth 6, above the puffs at 2 to 4, which do not appear until frame F. 0.35
    // × 65536 = 22937.6.
    EXPECT_EQ(Frame(lines, 0), Lines{"place d6 c2 t0,0 s6554,22938"});
    const Lines puffs = Frame(lines, 4);
    ASSERT_EQ(puffs.size(), 4u) << PrintToString(lines);
    EXPECT_EQ(puffs[0], "place d2 c4 t0,-1060");
    EXPECT_EQ(puffs[1], "place d3 c4 t96,-480");
    EXPECT_EQ(puffs[2], "place d4 c4 t-48,-480");
    // The puffs rise by 2Z in 6, 8 and 10 frames and fade out.
    const struct {
        std::uint16_t depth;
        int frame;
        std::int32_t y, sx, sy;
    } ends[] = {{2, 10, -2020, 19661, 19661}, {3, 12, -1440, 65536, 65536}, {4, 14, -1440, 32768, 98304}};
    // The first puff starts in frame 4 at -1060 and ends 6 frames later at -1060 - 960 = -2020;
    // the third ends in frame 4 + 10 = 14 at -480 - 960 = -1440.
    for (const auto& e : ends) {
        const auto s = ShownAt(fire, e.frame)[e.depth];
        EXPECT_EQ(s.y, e.y) << e.depth;
        EXPECT_EQ(s.sx, e.sx) << e.depth;
        EXPECT_EQ(s.sy, e.sy) << e.depth;
        EXPECT_EQ(s.alpha, 0) << e.depth;
        // Still visible one frame earlier, which pins the end of the fade to exactly this frame.
        EXPECT_GT(ShownAt(fire, e.frame - 1)[e.depth].alpha, 0) << e.depth;
    }
    // The flame's first stretch, its fifth squash, and its last segment of
    // 3 frames down to nothing.
    const auto stretch = ShownAt(fire, 4)[6];
    EXPECT_EQ(stretch.y, 200);
    EXPECT_EQ(stretch.sx, 98304);
    EXPECT_EQ(stretch.sy, 131072);
    // Frame 20 is 5F, and 0.3 × 65536 = 19660.8. The last segment runs from here to 23 = 6F - 1.
    EXPECT_EQ(ShownAt(fire, 20)[6].sy, 19661);
    EXPECT_GT(ShownAt(fire, 22)[6].alpha, 0);
    const auto out = ShownAt(fire, 23)[6];
    EXPECT_EQ(out.sx, 655);
    EXPECT_EQ(out.sy, 6554);
    EXPECT_EQ(out.alpha, 0);
    EXPECT_EQ(StopFrame(fire), 23);

    const DefineSpriteTag& clip = m.Sprite(6);
    const Lines clip_lines = m.Dump(6);
    // The flame is set Z / 2 = 240 twips down and scaled by k: 0.75 × 65536 = 49152. The letter
    // starts a quarter wide and a hundredth high.
    EXPECT_EQ(
        Frame(clip_lines, 0), (Lines{"place d1 c40 'ltr' t0,0 s16384,655 a0", "place d2 c5 t0,240 s49152,49152"}));
    // The letter waits for F frames and then takes F steps: frame 4 is already step 1, 0.4375 ×
    // 65536 = 28672, and frame 7 is step 4 at full size.
    EXPECT_EQ(ShownAt(clip, 3)[1].alpha, 0);
    EXPECT_EQ(ShownAt(clip, 4)[1].sx, 28672) << "0.25 + 0.75 / 4";
    const auto risen = ShownAt(clip, 7)[1];
    EXPECT_EQ(risen.sx, 65536);
    EXPECT_EQ(risen.sy, 65536);
    EXPECT_EQ(risen.alpha, 256);
    // Frame 24 follows the flame's Stop in frame 23, so the clip is one frame longer than 6F.
    EXPECT_EQ(Frame(clip_lines, 24), (Lines{"remove d2", "do [Stop]"}));
}

// At speed 0 and at the speeds that empty a run, each clip still ends in a
// frame with its Stop where "ltr" stands at rest, opaque, and alone.
TEST(ReadyPictureMovies, ShortestSpeedsEndWithTheLetterAlone)
{
    struct Case {
        const char* name;
        // std::function lets lambdas of different types share one column of the table.
        std::function<std::unique_ptr<text_fx>(std::int32_t)> make;
        std::int32_t speed;
        // 2 for Fence, whose picture takes depth 1, and 1 for the others.
        std::uint16_t letter_depth;
    };
    // The speed is set while the pointer still has the concrete effect type; then ownership moves
    // to the base pointer, since a unique_ptr cannot be copied.
    auto with = [](auto fx, std::int32_t speed) {
        fx->speed = speed;
        return std::unique_ptr<text_fx>(std::move(fx));
    };
    auto ball = [&](std::int32_t s) { return with(std::make_unique<BallEffect>(), s); };
    auto blast = [&](std::int32_t s) { return with(std::make_unique<BlastEffect>(), s); };
    auto fence = [&](std::int32_t s) { return with(std::make_unique<FenceEffect>(), s); };
    auto fire = [&](std::int32_t s) { return with(std::make_unique<FireEffect>(), s); };
    // 100 ms is one frame at 12 fps, 170 ms two.
    const Case cases[] = {
        {"Ball", ball, 0, 1},
        {"Ball", ball, 100, 1},
        {"Blast", blast, 0, 1},
        {"Blast", blast, 100, 1},
        {"Blast", blast, 170, 1},
        {"Fence", fence, 0, 2},
        {"Fence", fence, 100, 2},
        {"Fire", fire, 0, 1},
        {"Fire", fire, 100, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.speed) + " ms");
        auto fx = c.make(c.speed);
        PictureMovie m(*fx);
        // The effect clip is numbered just before the item, 4 and 5 for Ball, 6 and 7 for Fire, so
        // one expression serves movies with different numbers of characters.
        const DefineSpriteTag& clip = m.Sprite(m.item - 1);
        const int stop = StopFrame(clip);
        // StopFrame gives -1 for a clip without a Stop. A fatal failure here also skips the cases
        // still to come.
        ASSERT_GE(stop, 0) << PrintToString(m.Dump(m.item - 1));
        EXPECT_EQ(stop + 1, clip.frame_count());
        const auto shown = ShownAt(clip, stop);
        // Fatal, because begin() is read next and needs an entry.
        ASSERT_EQ(shown.size(), 1u) << PrintToString(m.Dump(m.item - 1));
        const auto& letter = shown.begin()->second;
        EXPECT_EQ(shown.begin()->first, c.letter_depth);
        EXPECT_EQ(letter.sx, 65536);
        EXPECT_EQ(letter.sy, 65536);
        EXPECT_EQ(letter.alpha, 256);
        // The letter's clip is handed to the check because these movies place it without listing
        // it among their own characters.
        EXPECT_TRUE(UndefinedPlacements(m.movie.tags, {kLetterClip}).empty());
    }
}

// ---- the tint

TEST(ReadyPictureTint, PercentagesOfTheColoursRedGreenAndBlue)
{
    // Each byte becomes a rounded share of 255: 0x80 is 50.2 percent and gives 50, 0x40 is 25.1
    // and gives 25.
    const struct {
        std::uint32_t colour;
        std::int32_t r, g, b;
    } cases[] = {
        {0xFFFFFFFF, 100, 100, 100}, // the high byte is ignored
        {0x00FFFFFF, 100, 100, 100},
        {0x00808080, 50, 50, 50},
        {0x00000000, 0, 0, 0},
        {0x000000FF, 100, 0, 0}, // red is the low byte
        {0x00FF4000, 0, 25, 100},
    };
    for (const auto& c : cases) {
        const tint::Percentages p = tint::Of(c.colour);
        EXPECT_EQ(p.red, c.r) << std::hex << c.colour;
        EXPECT_EQ(p.green, c.g) << std::hex << c.colour;
        EXPECT_EQ(p.blue, c.b) << std::hex << c.colour;
    }
    // The object first gets full alpha and zero offsets; then only the three colour percentages
    // are overwritten, so the tint leaves the clip's alpha alone.
    EXPECT_EQ(tint::ScriptLines(L"fence", 0x00FF4000),
        (std::vector<std::wstring>{L"bclr = new Color( fence);", L"cx = new Object();",
            L"cx = { ra: '0', rb: '0', ga: '0', gb: '0', ba: '0', bb: '0', aa: '100', ab: '0'};", L"cx.ra = 0;",
            L"cx.ga = 25;", L"cx.ba = 100;", L"bclr.setTransform( cx);"}));
}

// The part must occur as one unbroken run. Several actions in one pattern therefore also prove
// their order.
bool Contains(const std::vector<std::uint8_t>& bytes, const std::vector<std::uint8_t>& part)
{
    return std::search(bytes.begin(), bytes.end(), part.begin(), part.end()) != bytes.end();
}

TEST(ReadyPictureTint, ActionsBindAColorAndSetItsTransform)
{
    const std::vector<std::uint8_t> bytes = fxtest::ActionBytes(*tint::Actions(L"ball", 0x000000FF));
    // The pool of 16 texts (69 bytes and the count), then
    // bclr = new color(ball) and cx = new object().
    const std::vector<std::uint8_t> start = {0x88, 0x47, 0x00, 0x10, 0x00, 'b', 'c', 'l', 'r', 0, 'b', 'a', 'l', 'l', 0,
        'c', 'o', 'l', 'o', 'r', 0, 'c', 'x', 0, 'o', 'b', 'j', 'e', 'c', 't', 0, 'r', 'a', 0, '0', 0, 'r', 'b', 0, 'g',
        'a', 0, 'g', 'b', 0, 'b', 'a', 0, 'b', 'b', 0, 'a', 'a', 0, '1', '0', '0', 0, 'a', 'b', 0, 's', 'e', 't', 'T',
        'r', 'a', 'n', 's', 'f', 'o', 'r', 'm', 0, 0x96, 0x04, 0x00, 0x08, 0x00, 0x08, 0x01, 0x1C, 0x96, 0x07, 0x00,
        0x07, 0x01, 0x00, 0x00, 0x00, 0x08, 0x02, 0x40, 0x1D, 0x96, 0x0D, 0x00, 0x08, 0x03, 0x06, 0, 0, 0, 0, 0, 0, 0,
        0, 0x08, 0x04, 0x40, 0x1D};
    // Without this, the iterator below could run past the end of a shorter script.
    ASSERT_GE(bytes.size(), start.size());
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + start.size()), start);
    // cx.ra = 100, cx.ga = 0, cx.ba = 0, each after cx is fetched.
    EXPECT_TRUE(
        Contains(bytes, {0x96, 0x02, 0x00, 0x08, 0x03, 0x1C, 0x96, 0x07, 0x00, 0x08, 0x05, 0x07, 100, 0, 0, 0, 0x4F}));
    // The byte before each number counts into the pool above from 0: ra is 5, ga is 8 and ba is
    // 10, or 0x0A. A text added to the pool ahead of them would shift these.
    EXPECT_TRUE(Contains(bytes, {0x96, 0x07, 0x00, 0x08, 0x08, 0x07, 0, 0, 0, 0, 0x4F}));
    EXPECT_TRUE(Contains(bytes, {0x96, 0x07, 0x00, 0x08, 0x0A, 0x07, 0, 0, 0, 0, 0x4F}));
    // bclr.setTransform(cx), its result dropped.
    const std::vector<std::uint8_t> end = {0x96, 0x02, 0x00, 0x08, 0x03, 0x1C, 0x96, 0x07, 0x00, 0x07, 0x01, 0x00, 0x00,
        0x00, 0x08, 0x00, 0x1C, 0x96, 0x02, 0x00, 0x08, 0x0F, 0x52, 0x17};
    ASSERT_GE(bytes.size(), end.size());
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.end() - static_cast<std::ptrdiff_t>(end.size()), bytes.end()), end);

    // The independent decoder reads the same actions in the same order.
    std::string listing;
    // The decoder returns 0 on success and lists action names without operands, so this pins the
    // sequence while the byte patterns above pin the values.
    ASSERT_EQ(fxtest::DecodeActions(bytes, listing), 0) << listing;
    std::string expected = "ConstantPool\nPush\nGetVariable\nPush\nNewObject\nSetVariable\nPush\nNewObject\n"
                           "SetVariable\nPush\nInitObject\nSetVariable\n";
    // One round each for ra, ga and ba.
    for (int i = 0; i < 3; ++i)
        expected += "Push\nGetVariable\nPush\nSetMember\n";
    expected += "Push\nGetVariable\nPush\nGetVariable\nPush\nCallMethod\nPop\n";
    EXPECT_EQ(listing, expected);
}

} // namespace

namespace {

// A clip that would pass 65535 frames fails the build with the base's
// error rather than wrap: Ball's 2F, Fire's 6F.
TEST(ReadyPictureMovies, ClipsPastSixteenBitsFailTheBuild)
{
    // SWF keeps a sprite's frame count in 16 bits: 72000 would wrap to 72000 - 65536 = 6464, a
    // clip that looks valid but is cut short.
    BallEffect ball;
    ball.speed = 3000000; // F 36000, clip 72000 frames
    FireEffect fire;
    fire.speed = 1000000; // F 12000, clip 72001 frames
    for (text_fx* fx : std::initializer_list<text_fx*>{&ball, &fire}) {
        SCOPED_TRACE(fxtest::Narrow(fx->name));
        FontFixture fonts;
        Font font;
        font.SetSize(24);
        fxtest::ItemMovie movie;
        // A result of 0 marks the failed build. The error text is checked before the document is
        // built, so it must come from this call.
        EXPECT_EQ(
            fx->BuildItemSwf(fxtest::ItemFacts(font, L"a"), nullptr, &movie.writer, &movie.ids, &movie.depths), 0);
        EXPECT_FALSE(fx->build_error.empty());
        fxtest::ItemDocument doc;
        // The document build of the same effect has to refuse as well.
        EXPECT_EQ(doc.Build(*fx, fxtest::ItemFacts(font, L"a")), 0);
    }
}

} // namespace
