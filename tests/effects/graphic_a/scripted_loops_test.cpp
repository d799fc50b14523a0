// "Airport", "Bitmap", "Letter Field" and "Letter Field Spin": their loops
// as typed action lines and branch offsets (checked again by an independent
// AVM1 decoder), their clips read back from real movies and their symbols
// from FLA documents, at 12 fps and 24 points on a 550 × 400 stage.
#include "effects/graphic_a/airport_effect.h"
#include "effects/graphic_a/bitmap_effect.h"
#include "effects/graphic_a/letter_field_effects.h"
#include "fla/fla_shape.h"
#include "loops_and_copies_support.h"
#include "swf/define_shape_tag.h"

namespace {

using namespace loopstest;
using fxtest::ShownAt;
using fxtest::StopFrame;

// Compares whole entries, so the line wanted must hold the action with all its operands as
// printed.
bool Has(const Lines& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Returns the first layer of that name, owned by the symbol, or null when there is none.
const FlaLayer* LayerNamed(const FlaSymbol& symbol, const std::wstring& name)
{
    for (const auto& layer : symbol.timeline->layers)
        if (layer->name == name)
            return layer.get();
    return nullptr;
}

// ---- "Airport"

TEST(ScriptedLoops, AirportFlipsThenShowsItsCharacter)
{
    // The unit's 14 frames are 12 of flipping plus 2, while its 1000 ms cover the 12 flipping
    // frames alone.
    AirportEffect fx;
    SwfItem built(fx, 24, L"abcd");
    EXPECT_EQ(fx.UnitFrames(), 14u);
    EXPECT_EQ(fx.UnitMs(), 1000u);
    const DefineSpriteTag& clip = built.Clip(fx.effect_clip_id);
    // Three frames are enough because the scripts loop: frame 0 draws and counts, frame 1 steps
    // back to it, and frame 2 is where the clip rests.
    EXPECT_EQ(clip.frame_count(), 3);
    const Lines lines = built.Dump(fx.effect_clip_id);
    ASSERT_EQ(lines.size(), 6u) << ::testing::PrintToString(lines);
    // Both instances show the same letter clip; the one behind has 0.6 × 256 = 153.6, rounded to
    // 154.
    EXPECT_EQ(lines[0], "0: place d1 c1 'ltr2' a154");
    EXPECT_EQ(lines[1], "0: place d2 c1 'ltr'");
    EXPECT_EQ(lines[4], "2: remove d1");
    const auto actions = ActionsOf(clip);
    ASSERT_EQ(actions.size(), 3u);
    // random(57) gives 0 to 56, so the codes run from 65 to 121. The loop is left once 12 <
    // ltrcnt; until then If 6 skips the 5 bytes of GotoFrame and the 1 byte of Play.
    EXPECT_EQ(Listing(*actions[0].second),
        (Lines{"Pool 'ltr:dummyletter', 'ltr2:dummyletter', 'ltrcnt'", "Push c0, 65, 57", "RandomNumber", "ToNumber",
            "Add2", "ASCIIToChar", "SetVariable", "Push c1, 65, 57", "RandomNumber", "ToNumber", "Add2", "ASCIIToChar",
            "SetVariable", "Push c2, c2", "GetVariable", "ToNumber", "Push 1", "Add2", "SetVariable", "Push 12, c2",
            "GetVariable", "ToNumber", "Less2", "NOT", "If 6", "GotoFrame 2", "Play"}));
    EXPECT_EQ(actions[1].first, 1);
    EXPECT_EQ(Listing(*actions[1].second), (Lines{"PreviousFrame", "Play"}));
    EXPECT_EQ(actions[2].first, 2);
    // The last frame replaces the random character in "ltr" with the one kept in the clip's own
    // variable, then stops.
    EXPECT_EQ(Listing(*actions[2].second),
        (Lines{"Push 'ltr:dummyletter', 'dummyletter'", "GetVariable", "SetVariable", "Stop"}));
    for (const auto& [frame, tag] : actions)
        ExpectDecodes(*tag, "airport frame " + std::to_string(frame));
    // The unit's character goes to the clip's own variable.
    bool found = false;
    // Units are counted from 0, so the fourth character of "abcd" belongs to ltr_3.
    for (const std::string& line : built.Dump(built.item))
        found = found || line.find("\"ltr_3:dummyletter\", \"d\"") != std::string::npos;
    EXPECT_TRUE(found) << ::testing::PrintToString(built.Dump(built.item));

    // Every code the loop draws, 65 to 121, has a glyph.
    for (wchar_t c = 65; c <= 121; ++c)
        EXPECT_NE(fx.ExtraChars().find(c), std::wstring::npos) << char(c);

    // A flip of no frames draws once and goes on to the last frame.
    AirportEffect fast;
    // After the first draw the counter is 1, and 0 < 1 already holds, so the clip never steps
    // back. The unit is then just the 2 extra frames.
    fast.flip = 0;
    SwfItem short_built(fast);
    EXPECT_EQ(fast.UnitFrames(), 2u);
    const auto first = ActionsOf(short_built.Clip(fast.effect_clip_id)).at(0).second;
    EXPECT_TRUE(Has(Listing(*first), "Push 0, c2"));
}

TEST(ScriptedLoops, AirportSymbol)
{
    AirportEffect fx;
    FlaItem built(fx);
    const FlaSymbol& symbol = built.Symbol(fx.effect_clip_id);
    EXPECT_EQ(symbol.name, L"Airport_FX0");
    ASSERT_EQ(symbol.timeline->layers.size(), 3u);
    const FlaLayer& behind = *symbol.timeline->layers[0];
    EXPECT_EQ(behind.name, L"Letter2");
    // Two frames, then nothing.
    EXPECT_EQ(fxtest::DescribeLayer(behind), (Lines{"2 ['ltr2' 0,0 a154]", "1"}));
    // "ltr2" lies inside the effect clip, so _parent.ltrcnt is the very counter that the frame
    // script raises.
    EXPECT_EQ(behind.keyframes[0]->instances[0]->script->lines,
        (std::vector<std::wstring>{L"onClipEvent(load) {", L"_parent.ltrcnt = 0;", L"}"}));
    EXPECT_EQ(symbol.timeline->layers[1]->name, L"Letter");
    EXPECT_EQ(fxtest::DescribeLayer(*symbol.timeline->layers[1]), (Lines{"3 ['ltr' 0,0]"}));
    const FlaLayer& actions = *symbol.timeline->layers[2];
    EXPECT_EQ(actions.name, L"Actions");
    // The same loop as in the movie, but it leaves by a label instead of a frame number.
    EXPECT_EQ(fxtest::DescribeLayer(actions),
        (Lines{"1 {ltr.dummyletter = chr(65+Number(random(57)));} {ltr2.dummyletter = chr(65+Number(random(57)));} "
               "{ltrcnt = Number(ltrcnt)+1;} {if (Number(ltrcnt)>12) {} {\tgotoAndPlay (\"Finish\");} {}}",
            "1 {prevFrame();} {play();}", "1 {ltr.dummyletter = dummyletter;} {stop();}"}));
    // The label must stay on the third keyframe, as gotoAndPlay in the first one looks for it by
    // name.
    EXPECT_EQ(actions.keyframes[2]->label, L"Finish");
}

// ---- "Bitmap"

TEST(ScriptedLoops, BitmapMosaic)
{
    BitmapEffect fx;
    // 333 ms at 12 fps is 3.996 frames, rounded to 4.
    fx.fade_speed = 333; // F = 4, G = 3
    SwfItem built(fx);
    // The square first: a shape 96 twips wide, B = 24 × 20 × 0.2, centred.
    const DefineSpriteTag& square = built.Clip(fx.box_id);
    EXPECT_EQ(square.frame_count(), 1);
    // The square's clip starts with the placement of its shape, and that character id leads back
    // to the shape's tag.
    const auto* place = static_cast<const PlaceObject2Tag*>(square.Tags().at(0));
    const DefineShapeTag* shape = nullptr;
    for (const auto& tag : built.movie.tags)
        if (tag->TagCode() == 32 && static_cast<const DefineShapeTag&>(*tag).GetId() == place->characterId)
            shape = static_cast<const DefineShapeTag*>(tag.get());
    ASSERT_NE(shape, nullptr);
    // Half of 96 on either side of the origin, so a square's position is its middle.
    EXPECT_EQ(shape->bounds->xmin, -48);
    EXPECT_EQ(shape->bounds->xmax, 48);
    // SWF needs a character defined before it is placed, so the ids rise from the shape to its
    // clip and on to the letter.
    EXPECT_LT(place->characterId, fx.box_id);
    EXPECT_LT(fx.box_id, fx.letter_clip_id);

    const DefineSpriteTag& clip = built.Clip(fx.effect_clip_id);
    // F = 4 frames of fade and one more in which the letter is opaque and the clip stops.
    EXPECT_EQ(clip.frame_count(), 5);
    EXPECT_EQ(StopFrame(clip), 4);
    // Squares 1 and 36 at the grid's corners, 96 apart from -240.
    const auto start = ShownAt(clip, 0);
    // The letter at depth 1 and 36 squares, square i at depth i + 1. Rows hold six, so depth 8 is
    // square 7, the first of the second row, at -240 + 96 = -144.
    ASSERT_EQ(start.size(), 37u);
    EXPECT_EQ(start.at(1).alpha, 0);
    EXPECT_EQ(start.at(2).x, -240);
    EXPECT_EQ(start.at(2).y, -240);
    EXPECT_EQ(start.at(8).x, -240);
    EXPECT_EQ(start.at(8).y, -144);
    EXPECT_EQ(start.at(37).x, 240);
    EXPECT_EQ(start.at(37).y, 240);
    // The squares leave in frame G = 3, one frame before the letter is fully opaque.
    EXPECT_EQ(DepthsAt(clip, 3), (std::vector<std::uint16_t>{1}));
    EXPECT_EQ(ShownAt(clip, 4).at(1).alpha, 256);
    const Lines lines = built.Dump(fx.effect_clip_id);
    // The instance name matters as much as the place: the script reaches each square by joining
    // "box" and its number.
    EXPECT_TRUE(Has(lines, "0: place d37 c" + std::to_string(fx.box_id) + " 'box36' t240,240"));

    // a(i) = 50, 34, 18, pushed for the random draw and for the sum.
    const auto actions = ActionsOf(clip);
    ASSERT_EQ(actions.size(), 4u); // three mosaic frames and the Stop
    // Each frame sets a square's alpha to random(a) + a, so the ranges are 50 to 99, 34 to 67 and
    // 18 to 35 percent and the mosaic thins out.
    const int a[] = {50, 34, 18};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(actions[i].first, i);
        const DoActionTag& tag = *actions[i].second;
        // Offsets are bytes from the end of the branch. The loop's test with its If takes 20 bytes
        // and the body with its Jump 58, so If leaves past the Jump and -78 returns to the start
        // of the test. A longer or shorter push in the loop changes both.
        EXPECT_EQ(BranchOffsets(tag), (std::vector<std::int16_t>{58, -78})) << i;
        const Lines listing = Listing(tag);
        // f6 is property number 6, _alpha, pushed as a float; the number after it is the bound of
        // the random draw.
        EXPECT_TRUE(Has(listing, "Push f6, " + std::to_string(a[i]))) << i;
        EXPECT_TRUE(Has(listing, "Push " + std::to_string(a[i]))) << i;
        ExpectDecodes(tag, "bitmap frame " + std::to_string(i));
    }
    // The counter starts as the text '1', hence the ToNumber before each comparison and sum. The
    // two NOTs cancel out, so the loop ends when 36 < k, after square 36.
    EXPECT_EQ(Listing(*actions[0].second),
        (Lines{"Pool 'k', '1', 'box'", "Push c0, c1", "SetVariable", "Push 36, c0", "GetVariable", "ToNumber", "Less2",
            "NOT", "NOT", "If 58", "Push c2, c0", "GetVariable", "StringAdd", "Push f6, 50", "RandomNumber", "ToNumber",
            "Push 50", "Add2", "SetProperty", "Push c0, c0", "GetVariable", "ToNumber", "Push 1", "Add2", "SetVariable",
            "Jump -78"}));
}

TEST(ScriptedLoops, BitmapSymbols)
{
    BitmapEffect fx;
    fx.fade_speed = 333;
    fx.box_color = 0x00336699;
    FlaItem built(fx);
    const FlaSymbol& square = built.Symbol(fx.box_id);
    EXPECT_EQ(square.name, L"Bitmap_Box0");
    EXPECT_EQ(square.kind, 3);
    const FlaShape& shape = *square.timeline->layers.at(0)->keyframes.at(0)->shape;
    ASSERT_EQ(shape.fill_styles.size(), 1u);
    // The colour setting has red in its low byte: 0x00336699 is red 0x99, green 0x66, blue 0x33.
    EXPECT_EQ(shape.fill_styles[0]->colour, PackRgba(0x99, 0x66, 0x33, 255));

    const FlaSymbol& symbol = built.Symbol(fx.effect_clip_id);
    ASSERT_EQ(symbol.timeline->layers.size(), 4u);
    EXPECT_TRUE(symbol.timeline->layers[0]->keyframes.empty());
    // Four tweened frames from transparent, then a one-frame keyframe with the Stop, matching the
    // movie's five frames.
    EXPECT_EQ(
        fxtest::DescribeLayer(*LayerNamed(symbol, L"Letter")), (Lines{"4 tween2 ['ltr' 0,0 a0]", "1 [0,0] {stop();}"}));
    const FlaLayer& boxes = *LayerNamed(symbol, L"Boxes");
    ASSERT_EQ(boxes.keyframes.size(), 2u);
    EXPECT_EQ(boxes.keyframes[0]->duration, 2);
    ASSERT_EQ(boxes.keyframes[0]->instances.size(), 36u);
    // Instances count from 0 and names from 1, so index 35 is box36, in the far corner of the
    // grid.
    const FlaInstance& last = *boxes.keyframes[0]->instances[35];
    EXPECT_EQ(last.name, L"box36");
    EXPECT_EQ(last.x, 240);
    EXPECT_EQ(last.y, 240);
    EXPECT_TRUE(boxes.keyframes[1]->instances.empty());
    // One keyframe for each mosaic frame, with the same bounds 50, 34 and 18 as the movie's
    // actions.
    EXPECT_EQ(fxtest::DescribeLayer(*symbol.timeline->layers[3]),
        (Lines{"1 {k = \"1\";} {while (Number(k)<=36) {} {\tsetProperty(\"box\" add k, _alpha, "
               "Number(random(50))+50);} {\tk = Number(k)+1;} {}}",
            "1 {k = \"1\";} {while (Number(k)<=36) {} {\tsetProperty(\"box\" add k, _alpha, Number(random(34))+34);} "
            "{\tk = Number(k)+1;} {}}",
            "1 {k = \"1\";} {while (Number(k)<=36) {} {\tsetProperty(\"box\" add k, _alpha, Number(random(18))+18);} "
            "{\tk = Number(k)+1;} {}}"}));
}

// ---- "Letter Field" and "Letter Field Spin"

struct FieldCase {
    const char* what;
    bool spin;
    std::vector<std::vector<std::int16_t>> offsets; // of B, C and D
    // The constant pool that opens each list, in the same order as the offsets.
    Lines pools;
};

TEST(ScriptedLoops, LetterFieldLoops)
{
    const FieldCase cases[] = {
        {"field", false, {{241, -262}, {86, -107}, {225, 171, -246}},
            {"Pool 'ltr2:dummyletter', 'ltr:dummyletter', 'maxltr', 'tmp', 'ltr2', 'dupltr', ':dummyletter', 'ltr', "
             "'temp_var'",
                "Pool 'tmp', 'maxltr', 'dupltr'", "Pool 'tmp', 'maxltr', 'dupltr', 'temp_var', 'ltr'"}},
        {"spin", true, {{245, -266}, {111, -132}, {229, 175, -250}},
            {"Pool 'ltr2:dummyletter', 'ltr:dummyletter', 'maxltr', 'tmp', 'ltr2', 'dupltr', ':dummyletter', 'ltr'",
                "Pool 'tmp', 'maxltr', 'dupltr'", "Pool 'tmp', 'maxltr', 'dupltr', 'ltr'"}},
    };
    for (const auto& c : cases) {
        // The spin effect is held through its base class, so both variants run through the same
        // checks.
        std::unique_ptr<LetterFieldEffect> fx(c.spin ? new LetterFieldSpinEffect : new LetterFieldEffect);
        SwfItem built(*fx);
        const DefineSpriteTag& clip = built.Clip(fx->effect_clip_id);
        // F = 10: the sprite is padded to ten frames and never stops.
        EXPECT_EQ(clip.frame_count(), 10) << c.what;
        EXPECT_EQ(StopFrame(clip), -1) << c.what;
        const auto actions = ActionsOf(clip);
        // Frame 0 has two scripts, the one that hands the character down and the set-up list, so
        // list k is found at index k + 1.
        ASSERT_EQ(actions.size(), 4u) << c.what;
        // "ltr" here is the fade's clip with another "ltr" inside it; the character has to be
        // passed one level further down to be shown.
        EXPECT_EQ(Listing(*actions[0].second),
            (Lines{"Push 'ltr/ltr:dummyletter', 'ltr:dummyletter'", "GetVariable", "SetVariable"}))
            << c.what;
        for (int k = 0; k < 3; ++k) {
            const DoActionTag& tag = *actions[k + 1].second;
            EXPECT_EQ(actions[k + 1].first, k) << c.what;
            // In each list the loop's test takes 21 bytes, so the way back is the way out plus 21:
            // 241 and -262, 86 and -107, 225 and -246. The third list has one more offset, for the
            // condition inside its loop.
            EXPECT_EQ(BranchOffsets(tag), c.offsets[k]) << c.what << " list " << k;
            EXPECT_EQ(Listing(tag).at(0), c.pools[k]) << c.what << " list " << k;
            ExpectDecodes(tag, std::string(c.what) + " list " + std::to_string(k));
        }
    }
}

// The set-up list step by step, S = 24 pixels, h = 400.
TEST(ScriptedLoops, LetterFieldSetUp)
{
    LetterFieldEffect fx;
    SwfItem built(fx);
    const auto actions = ActionsOf(built.Clip(fx.effect_clip_id));
    ASSERT_EQ(actions.size(), 4u);
    const Lines b = Listing(*actions[1].second);
    // The loop runs while tmp < maxltr, so 8 gives seven copies, dupltr1 to dupltr7. Each goes to
    // depth 16384 + tmp and takes its character from ltr2. Its x is the letter's plus 24 minus
    // random(48), an offset of -23 to 24; its alpha is 10 to 79; its y is -400. One draw of 26 to
    // 150 sets both scales, which keeps the letter's proportions.
    const Lines expected = {// B1 to B4
        "Push c0, c1", "GetVariable", "SetVariable", "Push c2, 8", "SetVariable", "Push c3, 1", "SetVariable",
        "Push c3", "GetVariable", "ToNumber", "Push c2", "GetVariable", "ToNumber", "Less2", "NOT", "If 241",
        // B5, B6
        "Push c4, c5, c3", "GetVariable", "StringAdd", "Push 16384, c3", "GetVariable", "Add2", "CloneSprite",
        "Push c5, c3", "GetVariable", "StringAdd", "Push c6", "StringAdd", "Push c1", "GetVariable", "SetVariable",
        // B7 to B9
        "Push c5, c3", "GetVariable", "StringAdd", "Push f0, c7, d0", "GetProperty", "ToNumber", "Push 24", "Add2",
        "Push 48", "RandomNumber", "Subtract", "SetProperty", "Push c5, c3", "GetVariable", "StringAdd", "Push f6, 70",
        "RandomNumber", "ToNumber", "Push 10", "Add2", "SetProperty", "Push c5, c3", "GetVariable", "StringAdd",
        "Push f1, -400", "SetProperty",
        // B10 to B14
        "Push c8, 125", "RandomNumber", "ToNumber", "Push 26", "Add2", "SetVariable", "Push c5, c3", "GetVariable",
        "StringAdd", "Push f2, c8", "GetVariable", "SetProperty", "Push c5, c3", "GetVariable", "StringAdd",
        "Push f3, c8", "GetVariable", "SetProperty", "Push c3, c3", "GetVariable", "ToNumber", "Push 1", "Add2",
        "SetVariable", "Jump -262"};
    // The first entry, the pool, is already compared in the test above.
    EXPECT_EQ(Lines(b.begin() + 1, b.end()), expected);
    // The respawn ends by playing on from the fall step.
    const Lines d = Listing(*actions[3].second);
    // GotoFrame counts from 0, so 1 is the second frame; frame 0 is not visited again and the
    // copies are made only once.
    EXPECT_EQ(Lines(d.end() - 2, d.end()), (Lines{"GotoFrame 1", "Play"}));
    // The indices refer to this list's own pool, where c2 is dupltr and c0 is tmp; in the set-up
    // list the same numbers mean other names.
    EXPECT_TRUE(Has(d, "Push 400, c2, c0"));
    EXPECT_TRUE(Has(d, "Push 11"));
}

TEST(ScriptedLoops, LetterFieldClips)
{
    LetterFieldEffect fx;
    SwfItem built(fx);
    // The fade: alpha 0 to 1 over F = 10 frames, then the Stop.
    const DefineSpriteTag& fade = built.Clip(fx.fade_clip_id);
    // Ten frames of fade and the frame that holds the Stop.
    EXPECT_EQ(fade.frame_count(), 11);
    EXPECT_EQ(StopFrame(fade), 10);
    EXPECT_EQ(ShownAt(fade, 0).at(1).alpha, 0);
    EXPECT_EQ(ShownAt(fade, 10).at(1).alpha, 256);
    const Lines lines = built.Dump(fx.effect_clip_id);
    EXPECT_EQ(lines.at(1), "0: place d1 c" + std::to_string(fx.fade_clip_id) + " 'ltr'");
    // -8000 twips are 400 pixels above the origin, which keeps the template itself out of view
    // while copies are made from it.
    EXPECT_EQ(lines.at(2), "0: place d2 c1 'ltr2' t0,-8000 a256");
    // The template is painted in the field colour: green adds 256.
    const DefineSpriteTag& clip = built.Clip(fx.effect_clip_id);
    // The third tag of the clip, after the first script and the placement of "ltr".
    const auto* templ = static_cast<const PlaceObject2Tag*>(clip.Tags().at(2));
    ASSERT_NE(templ->cxformWithAlpha, nullptr);
    // Multipliers of 0 drop the letter's own colour, so the added terms alone decide the copy's
    // colour.
    EXPECT_EQ(templ->cxformWithAlpha->redMult, 0);
    EXPECT_EQ(templ->cxformWithAlpha->greenMult, 0);
    EXPECT_EQ(templ->cxformWithAlpha->redAdd, 0);
    EXPECT_EQ(templ->cxformWithAlpha->greenAdd, 256);
    EXPECT_EQ(templ->cxformWithAlpha->blueAdd, 0);

    // A short fade: the letter stands at once, the clip keeps its three frames.
    LetterFieldEffect fast;
    // With no frames to fade, the single frame is both the first and the last and must be opaque
    // at once.
    fast.fade_speed = 0;
    SwfItem short_built(fast);
    const DefineSpriteTag& short_fade = short_built.Clip(fast.fade_clip_id);
    EXPECT_EQ(short_fade.frame_count(), 1);
    EXPECT_EQ(StopFrame(short_fade), 0);
    EXPECT_EQ(ShownAt(short_fade, 0).at(1).alpha, 256);
    // One frame for each list is the least the loop can work with, so the padding to F does not
    // apply here.
    EXPECT_EQ(short_built.Clip(fast.effect_clip_id).frame_count(), 3);
}

TEST(ScriptedLoops, LetterFieldSymbols)
{
    // Both variants share the layout; only the names, the scripts' lengths and the rotation line
    // differ.
    for (bool spin : {false, true}) {
        std::unique_ptr<LetterFieldEffect> fx(spin ? new LetterFieldSpinEffect : new LetterFieldEffect);
        FlaItem built(*fx);
        const FlaSymbol& fade = built.Symbol(fx->fade_clip_id);
        EXPECT_EQ(fade.name, spin ? L"LetterFieldSpin_Fade0" : L"LetterField_Fade0");
        EXPECT_EQ(fxtest::DescribeLayer(*fade.timeline->layers.at(0)),
            (Lines{"10 tween4 ['ltr' 0,0 a0]", "1 [0,0] {stop();}"}));
        const FlaSymbol& symbol = built.Symbol(fx->effect_clip_id);
        EXPECT_EQ(symbol.name, spin ? L"LetterFieldSpin_FX0" : L"LetterField_FX0");
        ASSERT_EQ(symbol.timeline->layers.size(), 3u);
        // The dotted form of the movie's "ltr/ltr:dummyletter": from the fade's clip to the letter
        // inside it.
        EXPECT_EQ(fxtest::DescribeLayer(*LayerNamed(symbol, L"Letter")),
            (Lines{"10 ['ltr' 0,0] {ltr.ltr.dummyletter = ltr.dummyletter;}"}));
        const FlaLayer& templ = *symbol.timeline->layers[1];
        EXPECT_EQ(fxtest::DescribeLayer(templ), (Lines{"10 ['ltr2' 0,-8000]"}));
        const FlaLayer& actions = *LayerNamed(symbol, L"Actions");
        ASSERT_EQ(actions.keyframes.size(), 3u);
        // The label marks the frame that the movie reaches as GotoFrame 1.
        EXPECT_EQ(actions.keyframes[1]->label, L"doLoop");
        const auto& setup = actions.keyframes[0]->script->lines;
        EXPECT_EQ(setup.at(1), L"maxltr = 8;");
        // 24 is the font size in pixels and 48 twice that, so copies scatter about one letter's
        // width to either side.
        EXPECT_EQ(
            setup.at(6), L"setProperty(\"dupltr\" add tmp, _x, (Number((getProperty(\"ltr\", _x)))+24)-(random(48)));");
        EXPECT_EQ(setup.at(8), L"setProperty(\"dupltr\" add tmp, _y, -400);");
        // The spin variant has one line fewer; its pools above also lack temp_var, the variable
        // that holds the drawn scale in the plain field.
        EXPECT_EQ(setup.size(), spin ? 13u : 14u);
        const auto& fall = actions.keyframes[1]->script->lines;
        // The extra line gives each copy a new random angle of 0 to 359 degrees in each fall step,
        // so the angle jumps rather than turns evenly. In the movie it lengthens the loop from 86
        // to 111 bytes.
        EXPECT_EQ(fall.size(), spin ? 6u : 5u);
        if (spin)
            EXPECT_EQ(fall.at(3), L"setProperty(\"dupltr\" add tmp, _rotation, (Number(random(360))));");
        const auto& respawn = actions.keyframes[2]->script->lines;
        // A copy starts over only once it is below the stage's height of 400; at exactly 400 it
        // still falls on.
        EXPECT_EQ(respawn.at(2), L"if (getProperty(\"dupltr\" add tmp , _y) > 400) {");
        EXPECT_EQ(respawn.back(), L"gotoAndPlay(\"doLoop\");");
    }
}

} // namespace
