// "Lazer Beam", "Cyber Boxes" and "Cyber Columns": the characters they
// define in their order, their clips at the frames that matter, their
// actions, the documents' symbols, and the shortest speeds. 12 fps and
// 24-point letters unless a case says otherwise; expected values are
// worked out by hand from the effects' descriptions.
#include <algorithm>

#include "../support/fx_clip_movie.h"
#include "../support/fx_picture_support.h"
#include "effects/cyber_wave/cyber_boxes_effects.h"
#include "effects/cyber_wave/lazer_beam_effect.h"
#include "fla/fla_shape.h"
#include "swf/define_shape_tag.h"
#include "swf/do_action_tag.h"
#include "swf/swf_styles.h"

namespace {

using namespace picturetest;
using fxtest::ShownAt;
using ::testing::PrintToString;
using Bytes = std::vector<std::uint8_t>;

bool Has(const Lines& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

const DefineShapeTag* Shape(const PictureMovie& m, std::uint16_t id)
{
    for (const auto& tag : m.movie.tags)
        if (tag->TagCode() == 32 && static_cast<const DefineShapeTag&>(*tag).GetId() == id)
            return static_cast<const DefineShapeTag*>(tag.get());
    ADD_FAILURE() << "no DefineShape3 " << id;
    return nullptr;
}

const DoActionTag* ActionsAt(const DefineSpriteTag& sprite, int at)
{
    int frame = 0;
    for (const SwfTag* tag : sprite.Tags()) {
        if (tag->TagCode() == 1)
            ++frame;
        else if (tag->TagCode() == 12 && frame == at)
            return static_cast<const DoActionTag*>(tag);
    }
    return nullptr;
}

// ---- Lazer Beam

TEST(LazerBeam, DefaultsDrawFourBeamsAGlowAndTheStar)
{
    LazerBeamEffect fx;
    PictureMovie m(fx);
    // F 4.
    EXPECT_EQ(fx.UnitFrames(), 16u);
    EXPECT_EQ(fx.UnitMs(), 1200u);
    EXPECT_EQ(fx.DelayFrames(), 14u) << "1200 ms between letters";
    // The star's bitmap and rectangle, the beam, the glow, the anim clip,
    // the effect clip, the item.
    EXPECT_EQ(m.Characters(),
        (std::map<std::uint16_t, std::uint16_t>{{1, 35}, {2, 32}, {3, 32}, {4, 32}, {5, 39}, {6, 39}, {7, 39}}));

    // The beam: 20 twips high from the centre across the 550-pixel stage, green.
    const DefineShapeTag* beam = Shape(m, 3);
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->bounds->xmin, 0);
    EXPECT_EQ(beam->bounds->ymin, -10);
    EXPECT_EQ(beam->bounds->xmax, 11000);
    EXPECT_EQ(beam->bounds->ymax, 10);
    const SwfFillStyle& solid = *beam->shape->fillStyles->styles.at(0);
    EXPECT_EQ(solid.type, 0x00);
    EXPECT_EQ(solid.colour->r, 0);
    EXPECT_EQ(solid.colour->g, 255);
    EXPECT_EQ(solid.colour->b, 0);

    // The glow: r = 20 S = 480, its gradient scaled by 2r / 32768.
    const DefineShapeTag* glow = Shape(m, 4);
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->bounds->xmax, 480);
    const SwfFillStyle& radial = *glow->shape->fillStyles->styles.at(0);
    EXPECT_EQ(radial.type, 0x12);
    EXPECT_EQ(radial.matrix->scaleX, 1920);

    // h = 240: y1 120, y2 -96, y3 48, y4 -24; each beam starts at -y.
    const DefineSpriteTag& anim = m.Sprite(5);
    EXPECT_EQ(anim.frame_count(), 16);
    const Lines a = m.Dump(5);
    EXPECT_EQ(Frame(a, 0),
        (Lines{"place d1 c3 t0,-120 s65536,458752 a77", "place d2 c3 t0,96 s65536,262144 a77",
            "place d3 c3 t0,-48 s65536,32768 a205", "place d4 c3 t0,24 s65536,26214 a256",
            "place d5 c4 t0,0 s32768,32768", "place d6 c2 t0,0 s12288,12288"}))
        << PrintToString(a);
    // After the first quarter the beams have crossed the centre line.
    const auto quarter = ShownAt(anim, 4);
    EXPECT_EQ(quarter.at(1).y, 120);
    EXPECT_EQ(quarter.at(2).y, -96);
    EXPECT_EQ(quarter.at(5).sx, 49152);
    // The star's scale s = 0.375 at the end of the second quarter.
    EXPECT_EQ(ShownAt(anim, 8).at(6).sx, 24576);
    EXPECT_EQ(fxtest::StopFrame(anim), 15);

    // The effect clip: 17 frames; the letter zooms in over frames 8 to 11.
    const DefineSpriteTag& clip = m.Sprite(6);
    EXPECT_EQ(clip.frame_count(), 17);
    const Lines c = m.Dump(6);
    EXPECT_EQ(Frame(c, 0), (Lines{"place d1 c40 'ltr' t0,0 s16384,16384 a0", "place d2 c5"}));
    EXPECT_EQ(ShownAt(clip, 7).at(1).alpha, 0);
    EXPECT_EQ(ShownAt(clip, 8).at(1).sx, 28672);
    EXPECT_EQ(ShownAt(clip, 8).at(1).alpha, 64);
    EXPECT_EQ(ShownAt(clip, 11).at(1).sx, 65536);
    EXPECT_EQ(ShownAt(clip, 11).at(1).alpha, 256);
    EXPECT_EQ(Frame(c, 16), (Lines{"remove d2", "do [Stop]"}));
    std::string log;
    EXPECT_TRUE(fxtest::SwfParserReads(m.movie.dir.path / "item.swf", log)) << log;
}

// lazer_color 255 is red: its low byte.
TEST(LazerBeam, ColourIsRedInItsLowByte)
{
    LazerBeamEffect fx;
    fx.lazer_color = 255;
    PictureMovie m(fx);
    const SwfFillStyle& solid = *Shape(m, 3)->shape->fillStyles->styles.at(0);
    EXPECT_EQ(solid.colour->r, 255);
    EXPECT_EQ(solid.colour->g, 0);
    const SwfFillStyle& radial = *Shape(m, 4)->shape->fillStyles->styles.at(0);
    EXPECT_EQ(radial.gradient->records.at(0)->colour->r, 255);
    EXPECT_EQ(radial.gradient->records.at(0)->colour->g, 0);
}

TEST(LazerBeam, ShortSpeeds)
{
    // F 1: the fourth quarter has no frames, the anim clip four.
    LazerBeamEffect one;
    one.speed = 83;
    PictureMovie m1(one);
    EXPECT_EQ(one.UnitFrames(), 4u);
    EXPECT_EQ(m1.Sprite(5).frame_count(), 4);
    EXPECT_EQ(fxtest::StopFrame(m1.Sprite(5)), 3);
    const auto rest1 = ShownAt(m1.Sprite(6), fxtest::StopFrame(m1.Sprite(6)));
    ASSERT_EQ(rest1.size(), 1u);
    EXPECT_EQ(rest1.at(1).sx, 65536);
    EXPECT_EQ(rest1.at(1).alpha, 256);

    // F 0: one frame, and in it the letter at rest, no laser.
    LazerBeamEffect none;
    none.speed = 0;
    PictureMovie m0(none);
    const DefineSpriteTag& clip = m0.Sprite(6);
    EXPECT_EQ(clip.frame_count(), 1);
    EXPECT_EQ(fxtest::StopFrame(clip), 0);
    const auto rest0 = ShownAt(clip, 0);
    ASSERT_EQ(rest0.size(), 1u);
    EXPECT_EQ(rest0.at(1).sx, 65536);
    EXPECT_EQ(rest0.at(1).alpha, 256);

    for (const std::int32_t speed : {0, 83}) {
        LazerBeamEffect fx;
        fx.speed = speed;
        PictureDocument d(fx);
        for (const std::wstring& name : {L"LazerBeam_Anim3", L"LazerBeam_FX3"})
            for (const auto& layer : d.Symbol(name)->timeline->layers)
                for (const auto& key : layer->keyframes)
                    EXPECT_LT(key->duration, 65535) << speed << " " << fxtest::Narrow(name);
    }
}

TEST(LazerBeam, DocumentSymbols)
{
    LazerBeamEffect fx;
    PictureDocument d(fx);
    EXPECT_EQ(d.SymbolNames(),
        (std::vector<std::wstring>{L"LazerBeam_Star3", L"LazerBeam_Beam3", L"LazerBeam_Glow3", L"LazerBeam_Anim3",
            L"LazerBeam_FX3", L"FX_3"}));
    EXPECT_EQ(d.Symbol(L"LazerBeam_Star3")->kind, 2);
    EXPECT_EQ(d.Symbol(L"LazerBeam_Beam3")->kind, 3);
    const std::string anim = std::to_string(d.Symbol(L"LazerBeam_Anim3")->Id());
    const std::string beam = std::to_string(d.Symbol(L"LazerBeam_Beam3")->Id());

    // Six layers of five keyframes: F, F, F and F - 1 frames, then one.
    const std::vector<Lines> layers = d.Layers(L"LazerBeam_Anim3");
    ASSERT_EQ(layers.size(), 6u);
    EXPECT_EQ(layers[0],
        (Lines{"Layer 1", "d3 tween kind2 | c" + beam + " @0,-120 m65536,458752,0,0 ct3:77",
            "d3 tween kind2 | c" + beam + " @0,120 m65536,458752,0,0 ct3:77",
            "d3 tween kind2 | c" + beam + " @0,-120 m65536,458752,0,0 ct3:77",
            "d2 tween kind2 | c" + beam + " @0,120 m65536,458752,0,0 ct3:77",
            "d0 | c" + beam + " @0,-120 m65536,458752,0,0 ct3:77"}))
        << PrintToString(layers[0]);
    // The fourth beam keeps a colour transform of its full alpha.
    EXPECT_EQ(layers[3][1], "d3 tween kind2 | c" + beam + " @0,24 m65536,26214,0,0 ct3:256");
    EXPECT_EQ(layers[5].back().substr(layers[5].back().size() - 10), " {stop();}");

    const std::vector<Lines> clip = d.Layers(L"LazerBeam_FX3");
    ASSERT_EQ(clip.size(), 3u);
    EXPECT_EQ(clip[0],
        (Lines{"Letter", "d7 | c40 'ltr' @0,0 ct3:0", "d3 tween kind2 | c40 @0,0 m16384,16384,0,0 ct3:0",
            "d4 | c40 @0,0"}));
    EXPECT_EQ(clip[1], (Lines{"Lazer", "d15 | c" + anim + " @0,0"}));
    EXPECT_EQ(clip[2], (Lines{"Actions", "d15", "d0 {stop();}"}));
}

// The document's beam is drawn in half-twips: twice the stage's width in
// twips reaches across it, as far as a shape holds.
TEST(LazerBeam, DocumentBeamReachesAcrossTheStage)
{
    const struct {
        std::int32_t stage_twips, width;
    } cases[] = {{11000, 22000}, {40000, 32767}};
    for (const auto& c : cases) {
        FontFixture fonts;
        Font font;
        font.SetSize(24);
        fxtest::ItemDocument doc;
        doc.document.SetSize(c.stage_twips, 8000, FlaDocument::kTwips);
        LazerBeamEffect fx;
        ASSERT_NE(doc.Build(fx, fxtest::ItemFacts(font, L"a")), 0);
        const FlaSymbol* beam = doc.Symbol(L"LazerBeam_Beam0");
        ASSERT_NE(beam, nullptr);
        const FlaShape& shape = *beam->timeline->layers.at(0)->keyframes.at(0)->shape;
        std::int32_t reach = 0;
        for (const auto& edge : shape.edges)
            reach = std::max(reach, edge->anchor_x);
        EXPECT_EQ(reach, c.width) << c.stage_twips;
    }
}

// ---- Cyber Boxes and Cyber Columns

TEST(CyberBoxes, DefaultsSlideABoxInFromEitherSide)
{
    CyberBoxesEffect fx;
    PictureMovie m(fx);
    // 800 ms: n 3.
    EXPECT_EQ(fx.UnitFrames(), 22u);
    EXPECT_EQ(fx.UnitMs(), 1863u);
    // The square, its scaled clip, the box clip, the effect clip, the item.
    EXPECT_EQ(m.Characters(), (std::map<std::uint16_t, std::uint16_t>{{1, 32}, {2, 39}, {3, 39}, {4, 39}, {5, 39}}));
    // 480 / 1150 of the square.
    EXPECT_EQ(m.Dump(2), Lines{"0: place d1 c1 t0,0 s27354,27354"});

    const DefineSpriteTag& box = m.Sprite(3);
    EXPECT_EQ(box.frame_count(), 46);
    // random(100) > 50 goes to variant B at frame 23.
    const Bytes choice = {0x96, 0x0A, 0x00, 0x07, 50, 0, 0, 0, 0x07, 100, 0, 0, 0, 0x30, 0x48, 0x12, 0x9D, 0x02, 0x00,
        0x06, 0x00, 0x81, 0x02, 0x00, 23, 0x00, 0x06};
    ASSERT_NE(ActionsAt(box, 0), nullptr);
    EXPECT_EQ(fxtest::ActionBytes(*ActionsAt(box, 0)), choice);
    const Lines b = m.Dump(3);
    ASSERT_GE(b.size(), 2u);
    EXPECT_EQ(b[1], "0: place d1 c2 t6000,0 a26") << "after the choice";
    // Variant A: 6000, 4000, 2000, 0 with alphas 0.1, 1.0, 0.3, 0.0, then
    // flickers of 0.8, 0.2, 0.8, 0.2; variant B mirrored, with 0.9. The
    // even steps of -2000 / 3 are added up frame by frame, so the first
    // run ends a hair short of 4000 twips and is truncated to 3999.
    const struct {
        int frame;
        std::int32_t x, alpha;
    } spots[] = {{3, 3999, 256}, {6, 2000, 77}, {9, 0, 0}, {12, 0, 205}, {15, 0, 51}, {18, 0, 205}, {21, 0, 51},
        {23, -6000, 26}, {26, -3999, 256}, {29, -2000, 77}, {32, 0, 0}, {35, 0, 230}, {38, 0, 51}, {41, 0, 230},
        {44, 0, 51}};
    for (const auto& s : spots) {
        const auto shown = ShownAt(box, s.frame);
        ASSERT_TRUE(shown.count(1)) << s.frame;
        EXPECT_EQ(shown.at(1).x, s.x) << s.frame;
        EXPECT_EQ(shown.at(1).alpha, s.alpha) << s.frame;
    }
    EXPECT_EQ(Frame(b, 22), (Lines{"remove d1", "do [Stop]"}));
    EXPECT_EQ(Frame(b, 45), (Lines{"remove d1", "do [Stop]"}));
    fxtest::ExpectEveryListDecodes(box);

    // The effect clip: 23 frames; the letter unseen up to frame 10, then
    // 0.2, 0.1, 0.2 and 1.0 at frames 13, 16, 19 and 22.
    const DefineSpriteTag& clip = m.Sprite(4);
    EXPECT_EQ(clip.frame_count(), 23);
    const Lines c = m.Dump(4);
    EXPECT_EQ(Frame(c, 0), (Lines{"place d1 c40 'ltr' a0", "place d2 c3"}));
    EXPECT_EQ(ShownAt(clip, 10).at(1).alpha, 0);
    EXPECT_EQ(ShownAt(clip, 13).at(1).alpha, 51);
    EXPECT_EQ(ShownAt(clip, 16).at(1).alpha, 26);
    EXPECT_EQ(ShownAt(clip, 19).at(1).alpha, 51);
    EXPECT_EQ(ShownAt(clip, 22).at(1).alpha, 256);
    const Lines last = Frame(c, 22);
    ASSERT_EQ(last.size(), 3u) << PrintToString(c);
    EXPECT_EQ(last[1], "remove d2");
    EXPECT_EQ(last[2], "do [Stop]");
    std::string log;
    EXPECT_TRUE(fxtest::SwfParserReads(m.movie.dir.path / "item.swf", log)) << log;
}

TEST(CyberBoxes, ColumnsTravelTwoHundredPixels)
{
    CyberColumnsEffect fx;
    PictureMovie m(fx);
    EXPECT_EQ(m.Dump(3).at(1), "0: place d1 c2 t4000,0 a26");
    // t = 1333: the third step takes the remainder. Steps of -1333 / 3
    // added up fall a hair short of 2667 and are truncated.
    EXPECT_EQ(ShownAt(m.Sprite(3), 3).at(1).x, 2666);
    EXPECT_EQ(ShownAt(m.Sprite(3), 6).at(1).x, 1334);
    EXPECT_EQ(ShownAt(m.Sprite(3), 9).at(1).x, 0);
    PictureDocument d(fx);
    EXPECT_EQ(d.SymbolNames(),
        (std::vector<std::wstring>{L"CyberBoxes_Square3", L"CyberColumns_BoxAnim3", L"CyberBoxes_FX3", L"FX_3"}));
}

TEST(CyberBoxes, DocumentHoldsBothRunsAndTheChoice)
{
    CyberBoxesEffect fx;
    PictureDocument d(fx);
    EXPECT_EQ(d.SymbolNames(),
        (std::vector<std::wstring>{L"CyberBoxes_Square3", L"CyberBoxes_BoxAnim3", L"CyberBoxes_FX3", L"FX_3"}));
    EXPECT_EQ(d.Symbol(L"CyberBoxes_Square3")->kind, 3);
    const std::string sq = std::to_string(d.Symbol(L"CyberBoxes_Square3")->Id());
    const std::string box = std::to_string(d.Symbol(L"CyberBoxes_BoxAnim3")->Id());
    const std::string m = " m27354,27354,0,0";

    const std::vector<Lines> layers = d.Layers(L"CyberBoxes_BoxAnim3");
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0],
        (Lines{"Layer 1", "d2 tween | c" + sq + " @6000,0" + m + " ct4:26", "d2 tween | c" + sq + " @4000,0" + m,
            "d2 tween | c" + sq + " @2000,0" + m + " ct4:77", "d2 tween | c" + sq + " @0,0" + m + " ct4:0",
            "d2 tween | c" + sq + " @0,0" + m + " ct4:205", "d2 tween | c" + sq + " @0,0" + m + " ct4:51",
            "d2 tween | c" + sq + " @0,0" + m + " ct4:205", "d0 | c" + sq + " @0,0" + m + " ct4:51", "d0 {stop();}",
            "d2 tween | c" + sq + " @-6000,0" + m + " ct4:26", "d2 tween | c" + sq + " @-4000,0" + m,
            "d2 tween | c" + sq + " @-2000,0" + m + " ct4:77", "d2 tween | c" + sq + " @0,0" + m + " ct4:0",
            "d2 tween | c" + sq + " @0,0" + m + " ct4:230", "d2 tween | c" + sq + " @0,0" + m + " ct4:51",
            "d2 tween | c" + sq + " @0,0" + m + " ct4:230", "d0 | c" + sq + " @0,0" + m + " ct4:51", "d0 {stop();}"}))
        << PrintToString(layers[0]);
    EXPECT_EQ(layers[1], (Lines{"Layer 2", "d0 {if (random(100) > 50){} {\tgotoAndPlay(24);} {}}"}));

    const std::vector<Lines> clip = d.Layers(L"CyberBoxes_FX3");
    ASSERT_EQ(clip.size(), 2u);
    EXPECT_EQ(clip[0],
        (Lines{"Letter", "d9 | c40 'ltr' @0,0 ct4:0", "d2 tween | c40 @0,0 ct4:0", "d2 tween | c40 @0,0 ct4:51",
            "d2 tween | c40 @0,0 ct4:26", "d2 tween | c40 @0,0 ct4:51", "d0 | c40 @0,0 {stop();}"}));
    EXPECT_EQ(clip[1], (Lines{"Layer 2", "d21 | c" + box + " @0,0"}));
}

// n 0: the box clip has four frames, and the letter, which the runs
// without frames would leave unseen, ends at rest with the box gone.
TEST(CyberBoxes, ShortestSpeedEndsAtRest)
{
    CyberBoxesEffect fx;
    fx.speed = 200;
    PictureMovie m(fx);
    EXPECT_EQ(fx.UnitFrames(), 1u);
    EXPECT_EQ(m.Sprite(3).frame_count(), 4);
    const DefineSpriteTag& clip = m.Sprite(4);
    EXPECT_EQ(clip.frame_count(), 2);
    EXPECT_EQ(fxtest::StopFrame(clip), 1);
    const auto rest = ShownAt(clip, 1);
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest.at(1).alpha, 256);

    CyberBoxesEffect again;
    again.speed = 200;
    PictureDocument d(again);
    for (const std::wstring& name : {L"CyberBoxes_BoxAnim3", L"CyberBoxes_FX3"})
        for (const auto& layer : d.Symbol(name)->timeline->layers)
            for (const auto& key : layer->keyframes)
                EXPECT_LT(key->duration, 65535) << fxtest::Narrow(name);
    const std::vector<Lines> box = d.Layers(L"CyberBoxes_BoxAnim3");
    EXPECT_EQ(box[1], (Lines{"Layer 2", "d0 {if (random(100) > 50){} {\tgotoAndPlay(3);} {}}"}));
    EXPECT_EQ(d.Layers(L"CyberBoxes_FX3")[0].back(), "d0 | c40 @0,0 {stop();}");
}

} // namespace
