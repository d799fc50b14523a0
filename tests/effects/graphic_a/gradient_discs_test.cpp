// "Diffuse Light", "Diffuse Light 2", "Dot Poof", "Dots", "Dot Trail" and
// "Explode In" at 12 fps with a 24-point font (one font size is 480
// twips): the discs they draw, their clips and symbols, Explode In's
// random jump and turn, the shortest speeds, their panels and files.
#include <gtest/gtest.h>

#include "../../animation/fx_file_support.h"
#include "../../animation/fx_panel_support.h"
#include "../support/fx_catalogue_support.h"
#include "../support/gradient_discs_support.h"
#include "animation/text_fx_xml.h"
#include "effects/graphic_a/diffuse_light_effects.h"
#include "effects/graphic_a/dot_poof_effect.h"
#include "effects/graphic_a/dot_trail_effect.h"
#include "effects/graphic_a/dots_effect.h"
#include "effects/graphic_a/explode_in_effect.h"
#include "effects/graphic_a/graphic_a_catalogue.h"
#include "ui/color_button.h"
#include "ui/edit_text.h"

namespace {

using disctest::Frame;
using disctest::ItemBuild;
using disctest::PanelControl;
using disctest::ShortCase;
using disctest::V;
using disctest::WithSpeed;

using fxtest::Make;

// ---- the discs, in the movie and in the document

struct DiscCase {
    const char* name;
    // Returns a raw pointer that the caller owns; the test puts it straight into a unique_ptr.
    text_fx* (*make)();
    std::uint16_t shape; // its id in the movie
    const wchar_t* symbol; // its name in the document
    // Expected disc text for the movie. The r and g fields may differ from the document's, as with
    // 720 against 1920 for Diffuse Light, but the gradient stops after them, written as
    // position:red,green,blue,alpha, agree in both.
    const char* swf;
    const char* fla;
};

// An effect with two discs takes two rows, each building the effect anew: Explode In's blasts are
// shapes 1 and 2 of the same movie.
const DiscCase kDiscs[] = {
    {"Diffuse Light", Make<DiffuseLightEffect>, 1, L"DiffuseLight_Light0",
        "c32 r720 t18 g2880,2880 0:255,255,255,255 255:255,255,255,0",
        "k3 r1920 t18 g3840,3840 0:255,255,255,255 255:255,255,255,0"},
    {"Diffuse Light 2", Make<DiffuseLight2Effect>, 1, L"DiffuseLight2_Light0",
        "c32 r720 t18 g2880,2880 0:255,255,255,255 255:255,255,255,0",
        "k3 r1920 t18 g3840,3840 0:255,255,255,255 255:255,255,255,0"},
    {"Dot Poof", Make<DotPoofEffect>, 1, L"DotPoof_Dot0", "c32 r480 t18 g1920,1920 0:255,255,255,255 255:255,255,255,0",
        "k3 r960 t18 g1920,1920 0:255,255,255,255 255:255,255,255,0"},
    {"Dot Trail", Make<DotTrailEffect>, 1, L"DotTrail_Dot0",
        "c32 r480 t18 g1920,1920 0:255,255,255,255 255:255,255,255,0",
        "k3 r960 t18 g1920,1920 0:255,255,255,255 255:255,255,255,0"},
    // Its outer end is clear black.
    {"Dots", Make<DotsEffect>, 1, L"Dots_Dot0", "c32 r240 t18 g960,960 0:255,255,255,255 255:0,0,0,0",
        "k3 r480 t18 g960,960 0:255,255,255,255 255:0,0,0,0"},
    {"Explode In blast 1", Make<ExplodeInEffect>, 1, L"ExplodeIn_Blast0",
        "c32 r480 t18 g1920,1920 0:255,128,0,255 65:255,128,0,191 255:255,255,255,0",
        "k3 r960 t18 g1920,1920 0:255,128,0,255 65:255,128,0,191 255:255,255,255,0"},
    {"Explode In blast 2", Make<ExplodeInEffect>, 2, L"ExplodeIn_Blast20",
        "c32 r480 t18 g1920,1920 0:255,255,255,255 40:255,255,100,255 200:255,255,255,0",
        "k3 r960 t18 g1920,1920 0:255,255,255,255 40:255,255,100,255 200:255,255,255,0"},
};

TEST(GradientDiscs, DiscsOfTheMovieAndTheDocument)
{
    for (const DiscCase& c : kDiscs) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<text_fx> fx(c.make());
        const ItemBuild b(*fx);
        // The shape is dereferenced on the next line, so a missing id has to end the test here
        // instead of crashing it.
        ASSERT_NE(b.Shape(c.shape), nullptr);
        EXPECT_EQ(disctest::DescribeDisc(*b.Shape(c.shape)), c.swf);
        const FlaSymbol* symbol = b.Symbol(c.symbol);
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(disctest::DescribeDisc(*symbol), c.fla);
    }
}

// ---- Diffuse Light

TEST(DiffuseLight, LetterFadesInWhileTheLightShrinks)
{
    // The default speed of 2000 ms at 12 fps gives U = 2000 × 12 / 1000 = 24 frames, which A and B
    // share as 18 + 6.
    DiffuseLightEffect fx; // U 24, A 18, B 6; light 1, letter clip 2, effect clip 3
    const ItemBuild b(fx);
    const V lines = b.Sprite(3);
    EXPECT_EQ(Frame(lines, 0), (V{"place d1 c2 'ltr' a0", "place d2 c1"}));
    // A ends here: the letter is opaque and the light has come down to half size, 32768 being 0.5
    // in 16.16.
    EXPECT_EQ(Frame(lines, 18), (V{"move d1 a256", "move d2 t0,0 s32768,32768"}));
    // The light reaches a tenth of its size (0.1 × 65536, rounded to 6554) and alpha 0 on the last
    // frame before its removal, so it never pops out while visible.
    EXPECT_EQ(Frame(lines, 23), V{"move d2 t0,0 s6554,6554 a0"});
    // The comparison is of whole lists, so order counts: the light is removed before the Stop is
    // written. Dot Poof and Dot Trail write their Stop first.
    EXPECT_EQ(Frame(lines, 24), (V{"remove d2", "do [Stop]"}));
    EXPECT_EQ(disctest::LastFrame(lines), 24);

    // The document gives the light an id of its own, unrelated to shape 1 in the movie, so it is
    // looked up by name and pasted into the expected text.
    const std::string light = std::to_string(b.Symbol(L"DiffuseLight_Light0")->Id());
    EXPECT_EQ(b.LayerNames(L"DiffuseLight_FX0"), (std::vector<std::wstring>{L"Letter", L"Light"}));
    // The number after d is the keyframe's length less one. The letter's 18 + 7 and the light's 18
    // + 5 + 1 + 1 frames both make 25, covering frames 0 to 24. The light's layer ends in an empty
    // keyframe that clears it and carries the stop.
    EXPECT_EQ(b.Layers(L"DiffuseLight_FX0"),
        (std::vector<V>{{"d17 tween | c40 'ltr' @0,0 ct3:0", "d6 | c40 @0,0"},
            {"d17 tween kind2 | c" + light + " @0,0", "d4 tween kind2 | c" + light + " @0,0 m32768,32768,0,0",
                "d0 | c" + light + " @0,0 m6554,6554,0,0 ct3:0", "d0 {stop();}"}}));
}

TEST(DiffuseLight, TheSecondTwinStartsTwistedAndStraightens)
{
    DiffuseLight2Effect fx;
    const ItemBuild b(fx);
    const V lines = b.Sprite(3);
    // Twice the size, the x axis turned by 45 degrees.
    EXPECT_EQ(Frame(lines, 0),
        (V{"place d1 c2 'ltr' t0,0 s92682,131072 r92682,0 a0", "place d2 c1 t0,0 s92682,131072 r92682,0"}));
    // The twist has to be undone by the end of A: rotate terms are back at 0, the letter is at 1.0
    // and the light at 0.5, the same sizes the first twin has at this frame.
    EXPECT_EQ(Frame(lines, 18), (V{"move d1 t0,0 s65536,65536 r0,0 a256", "move d2 t0,0 s32768,32768 r0,0"}));
    EXPECT_EQ(Frame(lines, 24), (V{"remove d2", "do [Stop]"}));
    const auto layers = b.Layers(L"DiffuseLight2_FX0");
    ASSERT_EQ(layers.size(), 2u);
    // The matrix lists both scales, then both rotate terms: 2 × cos 45° and 2 × sin 45° are each
    // 92682 in 16.16, while the untouched y axis keeps 131072.
    EXPECT_EQ(layers[0][0], "d17 tween kind6 | c40 'ltr' @0,0 m92682,131072,92682,0 ct3:0");
    // Only the first 17 characters are compared, since the light's id follows them. They show
    // kind6 where the first twin's light has kind2.
    EXPECT_EQ(layers[1][0].substr(0, 17), "d17 tween kind6 |");

    // U 4: A 3, B 1: the light goes at half size, without fading.
    DiffuseLight2Effect quick;
    // 333 ms is 3.996 frames, which comes out as U = 4.
    quick.speed = 333;
    const ItemBuild q(quick);
    const DefineSpriteTag* clip = q.SpriteTag(3);
    ASSERT_NE(clip, nullptr);
    // With B = 1 the light has a single frame after A, frame 3, and no step left to shrink or fade
    // in. It is still at 0.5 and opaque when frame 4 removes it.
    EXPECT_EQ(fxtest::ShownAt(*clip, 3).at(2).sx, 32768);
    EXPECT_EQ(fxtest::ShownAt(*clip, 3).at(2).alpha, 256);
    EXPECT_EQ(Frame(q.Sprite(3), 4), (V{"remove d2", "do [Stop]"}));
}

// ---- Dot Poof

TEST(DotPoof, FourDotsSwingFallBounceAndPoof)
{
    // 800 ms is 9.6 frames, rounded to P = 10, and the clip runs for five such phases.
    DotPoofEffect fx; // P 10, 50 frames; dot 1, letter clip 2, effect clip 3
    const ItemBuild b(fx);
    const DefineSpriteTag* clip = b.SpriteTag(3);
    ASSERT_NE(clip, nullptr);
    const V lines = b.Sprite(3);
    // The dots start one font size (480 twips) above, below, right and left of the letter, at a
    // quarter of their size (16384) and transparent. Y grows downwards, so -480 is above.
    EXPECT_EQ(Frame(lines, 0),
        (V{"place d1 c2 'ltr' a0", "place d2 c1 t0,-480 s16384,16384 a0", "place d3 c1 t0,480 s16384,16384 a0",
            "place d4 c1 t480,0 s16384,16384 a0", "place d5 c1 t-480,0 s16384,16384 a0"}));
    // A quarter turn clockwise by frame 10: the first dot from above to the right.
    EXPECT_EQ(fxtest::ShownAt(*clip, 10).at(2).x, 480);
    // The fade-in takes the same ten frames as the swing.
    EXPECT_EQ(fxtest::ShownAt(*clip, 10).at(2).alpha, 256);
    // The fourth dot's poof drifts back up; nine steps of -480/9, added up
    // and truncated, end a twip short.
    const auto poof = fxtest::ShownAt(*clip, 49).at(5);
    EXPECT_EQ((std::vector<int>{poof.x, poof.y, poof.sx, poof.alpha}), (std::vector<int>{0, -479, 6554, 0}));
    // The letter stays hidden for four phases and fades in over the fifth: one tenth of 256 is
    // 25.6, hence a26 at frame 41, and a256 is reached at frame 50.
    EXPECT_EQ(fxtest::ShownAt(*clip, 40).at(1).alpha, 0);
    EXPECT_EQ(Frame(lines, 41).front(), "move d1 a26");
    EXPECT_EQ(Frame(lines, 50), (V{"move d1 a256", "do [Stop]", "remove d2", "remove d3", "remove d4", "remove d5"}));

    EXPECT_EQ(b.LayerNames(L"DotPoof_FX0"), (std::vector<std::wstring>{L"Letter", L"Dot1", L"Dot2", L"Dot3", L"Dot4"}));
    const auto layers = b.Layers(L"DotPoof_FX0");
    ASSERT_EQ(layers.size(), 5u);
    // 40 + 10 + 1 keyframe frames span 0 to 50, matching the movie: hidden, fading in, then at
    // rest.
    EXPECT_EQ(layers[0], (V{"d39 | c40 'ltr' @0,0 ct3:0", "d9 tween | c40 @0,0 ct3:0", "d0 | c40 @0,0"}));
    // One keyframe fewer than the fourth dot's layer, whose seventh is the empty one that holds
    // the stop.
    EXPECT_EQ(layers[1].size(), 6u);
    const std::string d = "c" + std::to_string(b.Symbol(L"DotPoof_Dot0")->Id());
    // The document passes the middle positions at 0.2 where the movie keeps 0.25.
    EXPECT_EQ(layers[4],
        (V{"d9 tween | " + d + " @-480,0 m16384,16384,0,0 ct3:0", "d9 tween | " + d + " @0,-480 m16384,16384,0,0",
            "d9 tween | " + d + " @0,0 m13107,13107,0,0", "d9 tween kind2 | " + d + " @0,-480 m13107,13107,0,0",
            "d8 tween kind2 | " + d + " @0,0 m49152,49152,0,0", "d0 | " + d + " @0,-480 m6554,6554,0,0 ct3:0",
            "d0 {stop();}"}));
}

// ---- Dots

TEST(Dots, PulsingDotTravelsWhileTheLetterGrows)
{
    // At 1000 ms U is 12 and h is half of it: the dot travels during the first half and the letter
    // grows during the second.
    DotsEffect fx; // U 12, h 6, F 9, F1 4, n 2; dot 1, pulse 2, letter clip 3, effect clip 4
    const ItemBuild b(fx);
    const DefineSpriteTag* pulse = b.SpriteTag(2);
    ASSERT_NE(pulse, nullptr);
    const V beat = b.Sprite(2);
    // The pulse shrinks to half over F1 = 4 frames and takes the remaining 5 to grow back, so its
    // last frame equals its first and the loop shows no jump.
    EXPECT_EQ(Frame(beat, 0), V{"place d1 c1"});
    EXPECT_EQ(Frame(beat, 4), V{"move d1 t0,0 s32768,32768"});
    EXPECT_EQ(Frame(beat, 9), V{"move d1 t0,0 s65536,65536"});
    EXPECT_EQ(disctest::LastFrame(beat), 9);
    EXPECT_EQ(fxtest::StopFrame(*pulse), -1) << "the pulse loops";

    const V lines = b.Sprite(4);
    EXPECT_EQ(Frame(lines, 0), (V{"place d1 c3 'ltr' t0,0 s6554,6554 a0", "place d2 c2"}));
    // The dot travels in three legs of n = 2 frames, through offsets of a third of the font size
    // (480 / 3 = 160) and scales 0.5, 0.75 and 1.
    EXPECT_EQ(Frame(lines, 2), V{"move d2 t-160,-160 s32768,32768"});
    EXPECT_EQ(Frame(lines, 4), V{"move d2 t160,0 s49152,49152"});
    EXPECT_EQ(Frame(lines, 6), V{"move d2 t0,0 s65536,65536"});
    // The first of the letter's six steps from 0.1 to 1.0: 0.1 + 0.9 / 6 = 0.25, which is 16384,
    // and 256 / 6 = 42.7 gives alpha 43. The dot goes in the same frame.
    EXPECT_EQ(Frame(lines, 7), (V{"move d1 t0,0 s16384,16384 a43", "remove d2"}));
    EXPECT_EQ(Frame(lines, 12), (V{"move d1 t0,0 s65536,65536 a256", "do [Stop]"}));

    const std::string dot = std::to_string(b.Symbol(L"Dots_Dot0")->Id());
    const std::string anim = std::to_string(b.Symbol(L"Dots_DotAnim0")->Id());
    // 4 + 5 + 1 frames, the same uneven halves as the movie's pulse clip.
    EXPECT_EQ(b.Layers(L"Dots_DotAnim0"),
        (std::vector<V>{{"d3 tween kind2 | c" + dot + " @0,0", "d4 tween kind2 | c" + dot + " @0,0 m32768,32768,0,0",
            "d0 | c" + dot + " @0,0"}}));
    EXPECT_EQ(b.LayerNames(L"Dots_FX0"), (std::vector<std::wstring>{L"Letter", L"Dot"}));
    // The letter's layer covers 6 + 6 + 1 = 13 frames and carries the stop. The dot's ends after 2
    // + 2 + 2 + 1 = 7, so the dot vanishes from frame 7 without an empty keyframe to clear it.
    EXPECT_EQ(b.Layers(L"Dots_FX0"),
        (std::vector<V>{{"d5 | c40 'ltr' @0,0 ct3:0", "d5 tween kind2 | c40 'ltr' @0,0 m6554,6554,0,0 ct3:0",
                            "d0 | c40 @0,0 {stop();}"},
            {"d1 tween kind2 | c" + anim + " @0,0", "d1 tween kind2 | c" + anim + " @-160,-160 m32768,32768,0,0",
                "d1 tween kind2 | c" + anim + " @160,0 m49152,49152,0,0", "d0 | c" + anim + " @0,0"}}));
}

// ---- Dot Trail

TEST(DotTrail, OneDotGlidesInThenFourBurstAndSwing)
{
    // P is 10 as in Dot Poof, from the same 800 ms, but the clip has three phases: glide, burst
    // and swing.
    DotTrailEffect fx; // P 10, 30 frames; dot 1, letter clip 2, effect clip 3
    const ItemBuild b(fx);
    const DefineSpriteTag* clip = b.SpriteTag(3);
    ASSERT_NE(clip, nullptr);
    const V lines = b.Sprite(3);
    EXPECT_EQ(Frame(lines, 0), (V{"place d1 c2 'ltr' a0", "place d2 c1 t480,480 a0"}));
    // The first dot arrives from below right just as the other three appear at the same point, so
    // one dot seems to split into four.
    EXPECT_EQ(Frame(lines, 10), (V{"move d2 t0,0 a256", "place d3 c1", "place d4 c1", "place d5 c1"}));
    EXPECT_EQ(Frame(lines, 11).front(), "move d1 a26");
    // Each dot swings from its burst point a quarter turn clockwise (nine
    // steps of 480/9, added up and truncated, end a twip short).
    const auto swung = fxtest::ShownAt(*clip, 29);
    // The burst fills frames 10 to 20 and leaves nine steps for the swing. At its last frame the
    // dot is at 0.2 of its size (13107) and transparent, so the removals in frame 30 can't be
    // seen.
    EXPECT_EQ((std::vector<int>{swung.at(2).x, swung.at(2).y, swung.at(2).sx, swung.at(2).alpha}),
        (std::vector<int>{479, 0, 13107, 0}));
    EXPECT_EQ((std::vector<int>{swung.at(5).x, swung.at(5).y}), (std::vector<int>{0, 479}));
    EXPECT_EQ(Frame(lines, 30), (V{"do [Stop]", "remove d2", "remove d3", "remove d4", "remove d5"}));

    const auto layers = b.Layers(L"DotTrail_FX0");
    ASSERT_EQ(layers.size(), 5u);
    // 10 + 10 + 11 frames: the letter fades in during the burst and stands still while the dots
    // swing.
    EXPECT_EQ(layers[0], (V{"d9 | c40 'ltr' @0,0 ct3:0", "d9 tween | c40 @0,0 ct3:0", "d10 | c40 @0,0"}));
    const std::string d = "c" + std::to_string(b.Symbol(L"DotTrail_Dot0")->Id());
    // The first dot's layer starts at frame 0 and has the extra empty keyframe with the stop, 31
    // frames in all.
    EXPECT_EQ(layers[1],
        (V{"d9 tween | " + d + " @480,480 ct3:0", "d9 tween kind2 | " + d + " @0,0",
            "d8 tween | " + d + " @0,-480 m13107,13107,0,0", "d0 | " + d + " @480,0 m13107,13107,0,0 ct3:0",
            "d0 {stop();}"}));
    // The other dots don't exist during the glide, so this layer opens with ten empty frames. It
    // ends at frame 29, as the stop belongs to the first dot's layer.
    EXPECT_EQ(layers[2],
        (V{"d9", "d9 tween kind2 | " + d + " @0,0", "d8 tween | " + d + " @0,480 m13107,13107,0,0",
            "d0 | " + d + " @-480,0 m13107,13107,0,0 ct3:0"}));
}

// ---- Explode In

TEST(ExplodeIn, BlastClipAndFourSections)
{
    // Clip ids follow the order of creation, so the effect clip is 5 here: two blast shapes
    // instead of one and a clip for the blast come before it.
    ExplodeInEffect fx; // P 10, A 7, B 3; blasts 1 and 2, blast clip 3, letter clip 4, effect clip 5
    const ItemBuild b(fx);
    const DefineSpriteTag* blast = b.SpriteTag(3);
    ASSERT_NE(blast, nullptr);
    const V fragments = b.Sprite(3);
    // One placement for each of the seven fragments; the two lines below index into this list,
    // hence the assert.
    ASSERT_EQ(Frame(fragments, 0).size(), 7u);
    EXPECT_EQ(Frame(fragments, 0)[0], "place d1 c1 t-120,120 s32768,32768");
    // Only the depth, the shape (the second blast) and the offset are checked. The scale after the
    // s is left open.
    EXPECT_EQ(Frame(fragments, 0)[5].rfind("place d6 c2 t8,-8 s", 0), 0u) << Frame(fragments, 0)[5];
    const auto thrown = fxtest::ShownAt(*blast, 9).at(1);
    // Fragment 1 on its last visible frame: it has flown from (-120, 120) to (-518, -278) and
    // faded to alpha 102, about 0.4 of 256, not to nothing.
    EXPECT_EQ((std::vector<int>{thrown.x, thrown.y, thrown.alpha}), (std::vector<int>{-518, -278, 102}));
    // The blast clip clears itself before stopping, so a parent that stops while still holding it
    // shows nothing of it.
    EXPECT_EQ(Frame(fragments, 10),
        (V{"remove d1", "remove d2", "remove d3", "remove d4", "remove d5", "remove d6", "remove d7", "do [Stop]"}));

    const DefineSpriteTag* clip = b.SpriteTag(5);
    ASSERT_NE(clip, nullptr);
    const V lines = b.Sprite(5);
    // Property 10 is _rotation in the SWF format, and RandomNumber with 360 yields 0 to 359, so
    // the blast is turned by a random whole number of degrees.
    const std::string turn = "do [Push \"blast\", 10.0000, 360] [RandomNumber] [ToNumber] [SetProperty]";
    const V frame0 = Frame(lines, 0);
    // Two placements and two action blocks; the fourth entry, the jump, is checked through the
    // decoder further down.
    ASSERT_EQ(frame0.size(), 4u);
    // The first spot is -2 and -2.1 font sizes from home: -960 and -1008 twips.
    EXPECT_EQ(frame0[0], "place d1 c4 'ltr' t-960,-1008 s6554,6554");
    // The turn is listed before the 'blast' it names is placed. That works because a player runs a
    // frame's actions only when the frame is shown, after its placements.
    EXPECT_EQ(frame0[1], turn);
    EXPECT_EQ(frame0[2], "place d2 c3 'blast' t-960,-1008");
    // The letter flies home in ten steps from frame 10 to 20: after one, nine tenths remain, -864
    // and -907.2, truncated to -907.
    EXPECT_EQ(Frame(lines, 11), (V{"move d1 t-864,-907", "remove d2"}));
    // Each section closes with its own Stop, so a jump into one plays that section alone. Frames 0
    // to 20 make a section 21 frames long.
    EXPECT_EQ(Frame(lines, 20), (V{"move d1 t0,0", "do [Stop]"}));
    // The second section repeats the pattern from its own spot; its blast takes depth 3, not the
    // depth 2 of the first.
    EXPECT_EQ(Frame(lines, 21), (V{"move d1 t-864,960 s6554,6554", turn, "place d3 c3 'blast' t-864,960"}));
    EXPECT_EQ(Frame(lines, 83), (V{"move d1 t0,0", "do [Stop]"}));
    // Four sections of 21 frames end at 4 × 21 - 1 = 83.
    EXPECT_EQ(disctest::LastFrame(lines), 83);
    // The turn and the jump, read by the independent decoder.
    const auto actions = disctest::ActionsIn(*clip, 0);
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(disctest::DecodedNames(*actions[0]), (V{"Push", "RandomNumber", "ToNumber", "SetProperty"}));
    // This computes random(4) × 21 + 1, giving 1, 22, 43 or 64. Frame numbers count from 1 there,
    // so these are frames 0, 21, 42 and 63 of this test, the section starts.
    EXPECT_EQ(disctest::DecodedNames(*actions[1]),
        (V{"Push", "RandomNumber", "Push", "Multiply", "Push", "Add2", "GotoFrame2"}));
    // The names above carry no operands, so the bytes are pinned too: a wrong section count or
    // length would pass the name check. Changing the section length means changing these as well.
    EXPECT_EQ(fxtest::ActionBytes(*actions[1]),
        (std::vector<std::uint8_t>{0x96, 0x05, 0x00, 0x07, 0x04, 0x00, 0x00, 0x00, 0x30, 0x96, 0x05, 0x00, 0x07, 0x15,
            0x00, 0x00, 0x00, 0x0C, 0x96, 0x05, 0x00, 0x07, 0x01, 0x00, 0x00, 0x00, 0x47, 0x9F, 0x01, 0x00, 0x01}));

    const auto anim = b.Layers(L"ExplodeIn_Anim0");
    // One layer for each fragment.
    ASSERT_EQ(anim.size(), 7u);
    const std::string b1 = std::to_string(b.Symbol(L"ExplodeIn_Blast0")->Id());
    ASSERT_EQ(anim[0].size(), 2u);
    EXPECT_EQ(anim[0][0], "d8 tween kind6 | c" + b1 + " @-120,120 m32768,32768,0,0");
    EXPECT_EQ(anim[0][1].rfind("d0 | c" + b1 + " @-518,-278 m", 0), 0u) << anim[0][1];
    // The matrix between the offset and this tail is left unchecked; the tail shows the same alpha
    // of 102 as the movie.
    EXPECT_EQ(anim[0][1].substr(anim[0][1].size() - 7), "ct4:102");
    // The last fragment's layer has a third keyframe, empty, which puts the stop at frame 10 after
    // the 9 + 1 frames of flight.
    ASSERT_EQ(anim[6].size(), 3u);
    EXPECT_EQ(anim[6][2], "d0 {stop();}");
    const auto layers = b.Layers(L"ExplodeIn_FX0");
    ASSERT_EQ(layers.size(), 3u);
    // Sixteen keyframes for the letter and eight for the blasts, spread over the four sections.
    ASSERT_EQ(layers[0].size(), 16u);
    EXPECT_EQ(layers[0][0], "d6 tween kind2 | c40 'ltr' @-960,-1008 m6554,6554,0,0");
    EXPECT_EQ(layers[1].size(), 8u);
    // The jump has a layer of its own. Its 21 is the section length, which must agree with the
    // length of the letter's sections.
    EXPECT_EQ(layers[2], V{"d0 {gotoAndPlay((random(4)*21)+1);}"});
}

TEST(ExplodeIn, SpotsAreTruncatedAfterADoubleProduct)
{
    ExplodeInEffect fx;
    const ItemBuild b(fx, 10); // S 200
    const DefineSpriteTag* clip = b.SpriteTag(5);
    ASSERT_NE(clip, nullptr);
    // The 459 is the telling value: 2.3 has no exact binary form and lies slightly below, so 200 ×
    // 2.3 in double is a hair under 460 and truncates to 459. A single-precision product would
    // round up to 460.
    const int want[4][2] = {{-400, -420}, {-360, 400}, {459, -360}, {400, 500}};
    for (int i = 0; i < 4; ++i) {
        // Section i starts at frame i × 21, where the letter still stands on its spot.
        const auto at = fxtest::ShownAt(*clip, i * 21).at(1);
        EXPECT_EQ((std::vector<int>{at.x, at.y}), (std::vector<int>{want[i][0], want[i][1]})) << "spot " << i;
    }
}

// ---- short speeds: the letter at rest at the Stop, the decorations gone

const ShortCase kShort[] = {
    {"Diffuse Light at 0", WithSpeed<DiffuseLightEffect>, 0, 3, 1},
    {"Diffuse Light at U 1", WithSpeed<DiffuseLightEffect>, 100, 3, 1},
    {"Diffuse Light 2 at U 1", WithSpeed<DiffuseLight2Effect>, 100, 3, 1},
    {"Dot Poof at 0", WithSpeed<DotPoofEffect>, 0, 3, 0},
    {"Dot Poof at P 1", WithSpeed<DotPoofEffect>, 100, 3, 5},
    {"Dots at 0", WithSpeed<DotsEffect>, 0, 4, 0},
    {"Dot Trail at 0", WithSpeed<DotTrailEffect>, 0, 3, 0},
    {"Dot Trail at P 1", WithSpeed<DotTrailEffect>, 100, 3, 3},
    {"Explode In at 0", WithSpeed<ExplodeInEffect>, 0, 5, 0},
};

TEST(GradientDiscs, ShortSpeedsEndAtRest)
{
    for (const ShortCase& c : kShort) {
        SCOPED_TRACE(c.name);
        // The speed is passed to the factory, so it is set before the build that derives the frame
        // counts from it.
        std::unique_ptr<text_fx> fx(c.make(c.speed));
        const ItemBuild b(*fx);
        const DefineSpriteTag* clip = b.SpriteTag(c.clip);
        ASSERT_NE(clip, nullptr);
        // 100 ms is 1.2 frames and counts as one, so Dot Poof's five phases stop at frame 5 and
        // Dot Trail's three at frame 3.
        EXPECT_EQ(fxtest::StopFrame(*clip), c.stop);
        const auto shown = fxtest::ShownAt(*clip, c.stop);
        ASSERT_EQ(shown.count(1), 1u);
        const auto letter = shown.at(1);
        // Home position, scale 1.0 on both axes, no rotate terms and alpha 256: rounding at short
        // speeds must leave no trace on the resting letter.
        EXPECT_EQ((std::vector<int>{letter.x, letter.y, letter.sx, letter.sy, letter.r0, letter.r1, letter.alpha}),
            (std::vector<int>{0, 0, 65536, 65536, 0, 0, 256}));
        // Explode In's blast clip empties itself; the others' decorations are gone.
        if (std::string(c.name).rfind("Explode", 0) != 0) {
            // The exemption goes by the row's name, so an Explode In row has to keep that word at
            // its start.
            EXPECT_EQ(shown.size(), 1u);
        }
        EXPECT_TRUE(b.NoEmptySpans());
    }
    // Every section of Explode In at 0 shows the letter home.
    ExplodeInEffect fx;
    // At speed 0 a section shrinks to a single frame, so section i is frame i. The loop starts at
    // 1 because the table's last row has already checked frame 0.
    fx.speed = 0;
    const ItemBuild b(fx);
    const DefineSpriteTag* clip = b.SpriteTag(5);
    ASSERT_NE(clip, nullptr);
    for (int i = 1; i < 4; ++i) {
        const auto at = fxtest::ShownAt(*clip, i).at(1);
        EXPECT_EQ((std::vector<int>{at.x, at.y, at.sx}), (std::vector<int>{0, 0, 65536})) << "section " << i;
    }
}

// ---- panels

class GradientDiscPanel : public FxPanelTest { };

TEST_F(GradientDiscPanel, RowsStandWhereTheyShould)
{
    // Each entry is id, left, top and width. The first row has gaps of 8 (10 + 40 + 8 = 58, 58 +
    // 50 + 8 = 116); the colour button follows its label directly at 10 + 40 = 50.
    const std::vector<PanelControl> speed_and_colour
        = {{6000, 10, 58, 40}, {6001, 58, 58, 50}, {6002, 116, 58, 20}, {6003, 10, 82, 40}, {6004, 50, 82, 32}};
    struct Case {
        text_fx* fx;
        std::vector<PanelControl> own;
        std::int32_t filter; // the speed field's
    };
    Case cases[] = {
        {new DiffuseLightEffect, speed_and_colour, 0},
        {new DiffuseLight2Effect, speed_and_colour, 0},
        {new DotPoofEffect, speed_and_colour, 0},
        {new DotsEffect, speed_and_colour, 0},
        {new DotTrailEffect, speed_and_colour, 0},
        // The second button a gap right of the first; 6005 is not used.
        {new ExplodeInEffect,
            {{6000, 10, 58, 40}, {6001, 58, 58, 50}, {6002, 116, 58, 20}, {6003, 10, 82, 40}, {6004, 50, 82, 32},
                {6006, 90, 82, 32}},
            kFilterUnsignedDecimal},
    };
    for (Case& c : cases) {
        // Takes over the effect allocated in the table, so a row can be used only once.
        std::unique_ptr<text_fx> fx(c.fx);
        SCOPED_TRACE(fxtest::Narrow(fx->name));
        Show(*fx);
        // Must hold before the loop, which indexes the panel's controls by the length of the
        // expected list.
        ASSERT_EQ(fx->panel->param_controls.size(), c.own.size());
        for (std::size_t i = 0; i < c.own.size(); ++i) {
            toolbox::Rect r;
            fx->panel->param_controls[i]->GetBounds(r);
            EXPECT_EQ(fx->panel->param_controls[i]->GetCommandID(), c.own[i].id);
            // Bounds come as edges, so width and height are worked out here; the height is 16 for
            // each control and isn't in the table.
            EXPECT_EQ((std::vector<int>{r.left, r.top, r.right - r.left, r.bottom - r.top}),
                (std::vector<int>{c.own[i].left, c.own[i].top, c.own[i].width, 16}))
                << c.own[i].id;
        }
        // Control 1 is the speed field, id 6001. Its filter tells the effects apart: Explode In's
        // takes unsigned decimals, the others' is 0.
        auto* speed = dynamic_cast<EditText*>(fx->panel->param_controls[1].get());
        ASSERT_NE(speed, nullptr);
        EXPECT_EQ(speed->GetFilterMode(), c.filter);
        EXPECT_NE(dynamic_cast<ColorButton*>(fx->panel->param_controls.back().get()), nullptr);
        toolbox::Rect group;
        fx->panel->out_group.GetBounds(group);
        // One row pitch below the second row: 82 + 24 = 106. Explode In's second button shares
        // that row, so its group stands no lower.
        EXPECT_EQ(group.top, 106);
        // The controls are taken off the panel while the effect still exists; the unique_ptr
        // deletes it at the end of this pass.
        fx->RemoveControls();
    }
}

// ---- files

using GradientDiscFiles = fxtest::FamilyFileTest<RegisterGraphicAEffects>;

TEST_F(GradientDiscFiles, DefaultsAndRoundTrips)
{
    // Each row holds the name, the default attributes and a changed set. Colours are decimal with
    // red in the low byte: 33023 is 0x0080FF, the 255,128,0 of the first blast disc, and 6619135
    // is 0x64FFFF, the 255,255,100 in the second. Dots writes "speed" where the others write
    // "fade_speed".
    const fxtest::XmlCase cases[] = {
        {"Diffuse Light",
            "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" fade_speed=\"2000\" "
            "light_color=\"4294967295\"",
            "apply=\"word\" apply_delay=\"0\" display=\"random\" fade_speed=\"1500\" light_color=\"255\""},
        {"Diffuse Light 2",
            "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" fade_speed=\"2000\" "
            "light_color=\"4294967295\"",
            "apply=\"line\" apply_delay=\"10\" display=\"middle_in\" fade_speed=\"900\" light_color=\"65280\""},
        {"Dot Poof",
            "apply=\"letter\" apply_delay=\"100\" display=\"left_to_right\" fade_speed=\"800\" "
            "dot_color=\"4294967295\"",
            "apply=\"all\" apply_delay=\"300\" display=\"middle_out\" fade_speed=\"400\" dot_color=\"16711680\""},
        {"Dots",
            "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"1000\" dot_color=\"4294967295\"",
            "apply=\"word\" apply_delay=\"250\" display=\"right_to_left\" speed=\"1200\" dot_color=\"16777215\""},
        {"Dot Trail",
            "apply=\"letter\" apply_delay=\"100\" display=\"left_to_right\" fade_speed=\"800\" "
            "dot_color=\"4294967295\"",
            "apply=\"paragraph\" apply_delay=\"0\" display=\"middle_in_lr\" fade_speed=\"650\" dot_color=\"123456\""},
        {"Explode In",
            "apply=\"letter\" apply_delay=\"100\" display=\"left_to_right\" fade_speed=\"800\" blast1_color=\"33023\" "
            "blast2_color=\"6619135\"",
            "apply=\"word\" apply_delay=\"200\" display=\"random\" fade_speed=\"1000\" blast1_color=\"255\" "
            "blast2_color=\"65535\""},
    };
    ExpectDefaultsAndRoundTrips(cases);
}

} // namespace
