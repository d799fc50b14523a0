// "Glow Circle" and "Line Drop" at 12 fps with a 24-point font (one font
// size is 480 twips): the glow and the line they draw, their clips and
// symbols, Glow Circle's frame actions and scripts, the shortest speeds,
// their panels and their files.
#include <gtest/gtest.h>

#include "../../animation/fx_file_support.h"
#include "../../animation/fx_panel_support.h"
#include "../support/fx_catalogue_support.h"
#include "../support/gradient_discs_support.h"
#include "animation/text_fx_xml.h"
#include "effects/motion/glow_circle_effect.h"
#include "effects/motion/line_drop_effect.h"
#include "effects/motion/motion_catalogue.h"
#include "swf/actions.h"
#include "ui/color_button.h"
#include "ui/edit_text.h"

namespace {

using disctest::Frame;
using disctest::ItemBuild;
using disctest::Join;
using disctest::PanelControl;
using disctest::ShortCase;
using disctest::Times;
using disctest::V;
using disctest::WithSpeed;

// Builds two gradient and line effects and compares what comes out with written expectations.
// ItemBuild gives one effect's movie tags and its document symbols, so the tests can hold the
// clip's frames, the scripts and the layers against each other. Short speeds, panel rows and file
// text then run from tables shared by both effects. This constant is the action sequence that
// applies the five script variables to the letter; it occurs in both of Glow Circle's frame
// scripts.
const V kSetFromVariables = Times(5, {"Push", "GetVariable", "SetProperty"});

// ---- Glow Circle

TEST(GlowCircle, GlowAnimationAndEffectClip)
{
    GlowCircleEffect fx;
    fx.glow_color = 0xFFFF8000; // red 0, green 128, blue 255; the top byte is ignored
    const ItemBuild b(fx);
    // Letter clip 1, glow 2, animation clip 3, effect clip 4, item 5.
    ASSERT_EQ(b.item, 5);
    // The shape is dereferenced next, so a missing one has to end the test here.
    ASSERT_NE(b.Shape(2), nullptr);
    // The gradient is a ring: clear at 50, the glow colour at full strength at 200, clear again at
    // the rim. The radius is 1.5 font sizes, 720 twips, and tag code 32 is DefineShape3, whose
    // colours carry alpha.
    EXPECT_EQ(disctest::DescribeDisc(*b.Shape(2)),
        "c32 r720 t18 g2880,2880 50:255,255,255,0 200:0,128,255,255 "
        "255:255,255,255,0");

    // n 12, h 6: the glow stands on frames 0 to 5, shrinks and fades on 6
    // to 10 and goes with the Stop on 11.
    const V anim = b.Sprite(3);
    EXPECT_EQ(Frame(anim, 0), (V{"place d1 c1 'ltr'", "place d2 c2"}));
    EXPECT_EQ(Frame(anim, 5), V{});
    // Five equal steps lead from frame 5 to frame 10. Scale falls by (65536 - 6554) / 5, about
    // 11796, which gives 53740; alpha falls by 51.2, which gives 205.
    EXPECT_EQ(Frame(anim, 6), V{"move d2 t0,0 s53740,53740 a205"});
    EXPECT_EQ(Frame(anim, 10), V{"move d2 t0,0 s6554,6554 a0"});
    EXPECT_EQ(Frame(anim, 11), (V{"remove d2", "do [Stop]"}));
    EXPECT_EQ(disctest::LastFrame(anim), 11);

    const DefineSpriteTag* clip = b.SpriteTag(4);
    ASSERT_NE(clip, nullptr);
    const V lines = b.Sprite(4);
    EXPECT_EQ(Frame(lines, 0).front(), "place d1 c3 'ltr'");
    // Frame 2 sends the clip back to frame 1, so the step script there runs again and again until
    // it stops the clip itself.
    EXPECT_EQ(Frame(lines, 2), V{"do [PreviousFrame] [Play]"});
    EXPECT_EQ(Frame(lines, 11), V{"do [Stop]"});
    // The step script also contains a Stop, in frame 1, but the frame reported here is the one
    // whose Stop stands alone.
    EXPECT_EQ(disctest::PlainStopFrame(lines), 11);

    // DoAction A: the pool, the random start and the steps toward home.
    const auto first = disctest::ActionsIn(*clip, 0);
    ASSERT_EQ(first.size(), 1u);
    const auto& a = *first[0];
    // The code is checked before the cast below: 0x88 is the constant pool, and it has to be the
    // first action because later pushes refer to its entries by index.
    ASSERT_EQ(a.Actions().front()->ActionCode(), 0x88);
    EXPECT_EQ(static_cast<const ActionConstantPool&>(*a.Actions().front()).entries,
        (std::vector<std::wstring>{L"ltr/ltr:dummyletter", L"ltr:dummyletter", L"xpos", L"ypos", L"alpha", L"scale",
            L"duration", L"xstep", L"ystep", L"alphastep", L"scalestep", L"ltr"}));
    const V random_from = {"Push", "RandomNumber", "Push", "Subtract", "SetVariable"};
    const V random_plus = {"Push", "RandomNumber", "Push", "Add2", "SetVariable"};
    // One pattern fits all four steps, since -xpos / duration is also written as a subtraction
    // followed by a division, just like (100 - alpha) / duration.
    const V step = {"Push", "GetVariable", "Subtract", "Push", "GetVariable", "Divide", "SetVariable"};
    EXPECT_EQ(disctest::DecodedNames(a),
        Join({{"ConstantPool", "Push", "GetVariable", "SetVariable"}, random_from, random_from, random_plus,
            random_plus, {"Push", "SetVariable"}, Times(4, step), kSetFromVariables}));
    // duration = h: constant 6, then the integer 6.
    const auto bytes = fxtest::ActionBytes(a);
    const std::vector<std::uint8_t> duration = {0x96, 0x07, 0x00, 0x08, 0x06, 0x07, 0x06, 0x00, 0x00, 0x00, 0x1D};
    // The decoded names leave out operands, so the value of duration can only be checked in the
    // raw bytes. Entry 6 of the pool above is "duration".
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), duration.begin(), duration.end()), bytes.end());

    // DoAction B: one step, or at the end home, full size, opaque, stopped.
    const auto second = disctest::ActionsIn(*clip, 1);
    ASSERT_EQ(second.size(), 1u);
    const auto& bb = *second[0];
    EXPECT_EQ(static_cast<const ActionConstantPool&>(*bb.Actions().front()).entries,
        (std::vector<std::wstring>{L"xpos", L"xstep", L"ypos", L"ystep", L"scale", L"scalestep", L"alpha", L"alphastep",
            L"duration", L"ltr"}));
    const V add = {"Push", "GetVariable", "Push", "GetVariable", "Add2", "SetVariable"};
    // The test duration > 0 is written as 0 < duration, inverted, so that If jumps to the at-rest
    // branch once the count has run out.
    EXPECT_EQ(disctest::DecodedNames(bb),
        Join({{"ConstantPool"}, Times(4, add), {"Push", "GetVariable", "Decrement", "SetVariable"},
            {"Push", "GetVariable", "Less2", "Not", "If"}, kSetFromVariables, {"Jump"},
            Times(5, {"Push", "SetProperty"}), {"Stop"}}));
    std::vector<int> offsets;
    for (const auto& action : bb.Actions())
        if (action->ActionCode() == 0x9D || action->ActionCode() == 0x99)
            offsets.push_back(static_cast<const ActionBranch&>(*action).offset);
    // Both offsets count bytes from the following action. The If passes the 70 bytes of property
    // settings plus the 5-byte Jump and lands on the at-rest branch; the Jump passes that branch.
    // Any change in the length of a skipped action changes these numbers.
    EXPECT_EQ(offsets, (std::vector<int>{75, 89}));
}

TEST(GlowCircle, DocumentSymbolsAndScripts)
{
    GlowCircleEffect fx;
    const ItemBuild b(fx);
    const FlaSymbol* glow = b.Symbol(L"GlowCircle_Glow0");
    ASSERT_NE(glow, nullptr);
    // Twice the movie's radius, the same gradient.
    EXPECT_EQ(disctest::DescribeDisc(*glow),
        "k3 r1440 t18 g2880,2880 50:255,255,255,0 200:255,255,255,255 255:255,255,255,0");
    // The build hands out the symbol ids, so the expected lines are put together from the ids
    // found.
    const std::string g = std::to_string(glow->Id());
    const std::string anim = std::to_string(b.Symbol(L"GlowCircle_Anim0")->Id());
    // The number after "d" is one less than the frames a keyframe spans: 5 + 5 + 1 + 1 make the
    // glow's 12 frames, the same as the letter's d11.
    EXPECT_EQ(b.Layers(L"GlowCircle_Anim0"),
        (std::vector<V>{{"d11 | c40 'ltr' @0,0"},
            {"d4 | c" + g + " @0,0", "d4 tween kind2 | c" + g + " @0,0", "d0 | c" + g + " @0,0 m6554,6554,0,0 ct4:0",
                "d0 {stop();}"}}));
    const auto layers = b.Layers(L"GlowCircle_FX0");
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(b.LayerNames(L"GlowCircle_FX0")[0], L"Letter");
    EXPECT_EQ(layers[0], V{"d11 | c" + anim + " 'ltr' @0,0"});
    ASSERT_EQ(layers[1].size(), 3u);
    // The start is random: xpos and ypos from -100 to 99, alpha 10 to 99, scale 10 to 209. Each
    // step is the distance home divided by duration; an xpos of 60 gives an xstep of -10. One
    // scale serves both axes, which keeps the letter's proportions.
    EXPECT_EQ(layers[1][0],
        "d0 {ltr.ltr.dummyletter = ltr.dummyletter;} {xpos = random(200) - 100;} {ypos = random(200) - 100;} "
        "{alpha = random(90) + 10;} {scale = random(200) + 10;} {duration=6;} {xstep = -xpos / duration;} "
        "{ystep = -ypos / duration;} {alphastep = (100-alpha) / duration;} {scalestep = (100-scale) / duration;} "
        "{setProperty(\"ltr\", _x, xpos);} {setProperty(\"ltr\", _y, ypos);} {setProperty(\"ltr\", _alpha, alpha);} "
        "{setProperty(\"ltr\", _xscale, scale);} {setProperty(\"ltr\", _yscale, scale);}");
    // With duration 6 the script runs six times. Five runs bring an xpos of 60 down to 10; the
    // sixth finds duration at 0 and sets the exact rest values, so no rounding error of the steps
    // remains.
    EXPECT_EQ(layers[1][1],
        "d0 {xpos += xstep;} {ypos += ystep;} {scale += scalestep;} {alpha += alphastep;} {duration--;} "
        "{if (duration > 0) {} {\tsetProperty(\"ltr\", _x, xpos);} {\tsetProperty(\"ltr\", _y, ypos);} "
        "{\tsetProperty(\"ltr\", _alpha, alpha);} {\tsetProperty(\"ltr\", _xscale, scale);} "
        "{\tsetProperty(\"ltr\", _yscale, scale);} {}} {else {} {\tsetProperty(\"ltr\", _x, 0);} "
        "{\tsetProperty(\"ltr\", _y, 0);} {\tsetProperty(\"ltr\", _alpha, 100);} "
        "{\tsetProperty(\"ltr\", _xscale, 100);} {\tsetProperty(\"ltr\", _yscale, 100);} {\tstop();} {}}");
    EXPECT_EQ(layers[1][2], "d0 {prevFrame();} {play();}");
    EXPECT_EQ(layers[2], (V{"d10", "d0 {stop();}"}));
}

// ---- Line Drop

TEST(LineDrop, LineClipAndEffectClip)
{
    LineDropEffect fx;
    // Red sits in the low byte, so this value has to come out as red 0, green 128, blue 255.
    fx.line_color = 0x00FF8000;
    const ItemBuild b(fx);
    // Line shape 1 and its clip 2 come before the letter clip 3; effect clip 4.
    ASSERT_EQ(b.item, 5);
    const DefineShapeTag* shape = b.Shape(1);
    ASSERT_NE(shape, nullptr);
    // Code 2 is the plain DefineShape, whose colours have no alpha; the line's fading therefore
    // comes from the alpha of its placement.
    EXPECT_EQ(shape->TagCode(), 2);
    ASSERT_TRUE(shape->shape && shape->shape->lineStyles);
    ASSERT_EQ(shape->shape->lineStyles->styles.size(), 1u);
    EXPECT_EQ(shape->shape->lineStyles->styles[0]->width, 40);
    const SwfRgb& ink = *shape->shape->lineStyles->styles[0]->colour;
    EXPECT_EQ((std::vector<int>{ink.r, ink.g, ink.b}), (std::vector<int>{0, 128, 255}));
    // One straight edge of 720 twips, centred on the origin.
    int width = 0;
    // Records that are not straight edges fail the cast and add nothing to the sum.
    for (const auto& record : shape->shape->records)
        if (auto* edge = dynamic_cast<const StraightEdgeRecord*>(record.get()))
            width += edge->dx;
    EXPECT_EQ(width, 720);
    EXPECT_EQ(b.Sprite(2), V{"0: place d1 c1"});

    // The default drop of 100 pixels is Dd = 2000 twips, and H is one font size, 480, so the
    // hidden letter waits at 480 - 2000 = -1520.
    const V lines = b.Sprite(4);
    // The letter hidden, folded, at H - Dd; the line clear at (L, -Dd).
    EXPECT_EQ(Frame(lines, 0), (V{"place d1 c3 'ltr' t0,-1520 s65536,6554 a0", "place d2 c2 t720,-2000 a0"}));
    EXPECT_EQ(Frame(lines, 6), V{"move d2 t0,-2000 a256"});
    // First of six steps after the line reaches the middle: the letter sinks 480 / 6 = 80 from
    // -2000 and its height grows by 9830 from 6554 to 16384, while the line moves 720 / 6 = 120 to
    // the left and loses a sixth of its alpha.
    EXPECT_EQ(Frame(lines, 7), (V{"move d1 t0,-1920 s65536,16384 a256", "move d2 t-120,-2000 a213"}));
    EXPECT_EQ(Frame(lines, 12), (V{"move d1 t0,-1520 s65536,65536 a256", "move d2 t-720,-2000 a0"}));
    // The fall takes twelve frames: 1520 / 12 is about 126.7, so the first step ends at -1393. The
    // line is removed in the same frame.
    EXPECT_EQ(Frame(lines, 13), (V{"move d1 t0,-1393", "remove d2"}));
    EXPECT_EQ(Frame(lines, 24), (V{"move d1 t0,0", "do [Stop]"}));
    EXPECT_EQ(disctest::LastFrame(lines), 24);

    const std::string line = std::to_string(b.document.document.symbols.front()->Id());
    // Widening the id character by character works because it consists of ASCII digits.
    EXPECT_EQ(b.document.document.symbols.front()->name, L"Symbol " + std::wstring(line.begin(), line.end()));
    // The letter's spans add up to 6 + 6 + 12 + 1 = 25 frames, 0 to 24. The line's end after 13,
    // which agrees with its removal at frame 13 of the clip.
    EXPECT_EQ(b.Layers(L"LineDrop_FX0"),
        (std::vector<V>{{"d5 | c40 'ltr' @0,-2000 ct3:0", "d5 tween kind2 | c40 'ltr' @0,-2000 m65536,6554,0,0",
                            "d11 tween | c40 @0,-1520", "d0 | c40 @0,0 {stop();}"},
            {"d5 tween | c" + line + " @720,-2000 ct3:0", "d5 tween | c" + line + " @0,-2000",
                "d0 | c" + line + " @-720,-2000 ct3:0"}}));
}

// ---- short speeds: the letter at rest, the decorations gone, no empty span

const ShortCase kShort[] = {
    {"Glow Circle at n 1", WithSpeed<GlowCircleEffect>, 100, 4, 1},
    {"Glow Circle at n 0", WithSpeed<GlowCircleEffect>, 0, 4, 1},
    {"Line Drop at m 1", WithSpeed<LineDropEffect>, 100, 4, 2},
    {"Line Drop at m 0", WithSpeed<LineDropEffect>, 0, 4, 1},
};

TEST(GradientDiscMotion, ShortSpeedsEndAtRest)
{
    // At 12 fps, 100 ms is 1.2 frames and counts as 1. Both speeds stop Glow Circle at frame 1,
    // but Line Drop at frame 2 for m 1 and at frame 1 for m 0.
    for (const ShortCase& c : kShort) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<text_fx> fx(c.make(c.speed));
        const ItemBuild b(*fx);
        EXPECT_EQ(disctest::PlainStopFrame(b.Sprite(c.clip)), c.stop);
        EXPECT_TRUE(b.NoEmptySpans());
    }
    // Glow Circle: the glow goes in frame 0; the first step runs before the Stop.
    {
        GlowCircleEffect fx;
        fx.speed = 100;
        const ItemBuild b(fx);
        // Placing and removing the glow within one frame means it is gone before that frame is
        // drawn.
        EXPECT_EQ(Frame(b.Sprite(3), 0), (V{"place d1 c1 'ltr'", "place d2 c2", "remove d2", "do [Stop]"}));
        const V lines = b.Sprite(4);
        ASSERT_EQ(Frame(lines, 1).size(), 2u);
        EXPECT_EQ(Frame(lines, 1)[1], "do [Stop]");
    }
    // Line Drop at m 0: the letter at home from frame 0, the line gone by the Stop.
    {
        LineDropEffect fx;
        fx.speed = 0;
        const ItemBuild b(fx);
        const V lines = b.Sprite(4);
        // The letter needs no later move because it is placed at home and opaque, while the line
        // is still placed, clear, at its starting point.
        EXPECT_EQ(Frame(lines, 0), (V{"place d1 c3 'ltr' t0,0 a256", "place d2 c2 t720,-2000 a0"}));
        EXPECT_EQ(Frame(lines, 1), (V{"remove d2", "do [Stop]"}));
    }
}

// ---- panels

class GradientDiscMotionPanel : public FxPanelTest { };

TEST_F(GradientDiscMotionPanel, RowsStandWhereTheyShould)
{
    // The table has no height column, as each control is expected to be 16 high.
    struct Case {
        text_fx* fx;
        std::vector<PanelControl> own;
        std::vector<std::int32_t> filters; // of the edit fields, in order
    };
    Case cases[] = {
        {new GlowCircleEffect,
            {{6000, 10, 58, 40}, {6001, 58, 58, 50}, {6002, 116, 58, 20}, {6003, 10, 82, 40}, {6004, 50, 82, 32}},
            {kFilterUnsignedDecimal}},
        // The distance row's ids come after the colour's.
        {new LineDropEffect,
            {{6000, 10, 58, 40}, {6001, 58, 58, 50}, {6002, 116, 58, 20}, {6005, 10, 82, 50}, {6006, 68, 82, 40},
                {6003, 116, 82, 40}, {6004, 156, 82, 32}},
            {0, 0}},
    };
    for (Case& c : cases) {
        // Takes ownership of the effect allocated in the table, so a row can be used only once.
        std::unique_ptr<text_fx> fx(c.fx);
        SCOPED_TRACE(fxtest::Narrow(fx->name));
        Show(*fx);
        ASSERT_EQ(fx->panel->param_controls.size(), c.own.size());
        std::vector<std::int32_t> filters;
        for (std::size_t i = 0; i < c.own.size(); ++i) {
            toolbox::Rect r;
            fx->panel->param_controls[i]->GetBounds(r);
            EXPECT_EQ(fx->panel->param_controls[i]->GetCommandID(), c.own[i].id);
            EXPECT_EQ((std::vector<int>{r.left, r.top, r.right - r.left, r.bottom - r.top}),
                (std::vector<int>{c.own[i].left, c.own[i].top, c.own[i].width, 16}))
                << c.own[i].id;
            // Only edit fields have a filter, so the cast picks them out and the list follows the
            // order of the rows.
            if (auto* field = dynamic_cast<EditText*>(fx->panel->param_controls[i].get()))
                filters.push_back(field->GetFilterMode());
        }
        EXPECT_EQ(filters, c.filters);
        // The colour button has to be the last control, which holds for Line Drop too although its
        // ids there run 6005, 6006, 6003, 6004.
        EXPECT_NE(dynamic_cast<ColorButton*>(fx->panel->param_controls.back().get()), nullptr);
        toolbox::Rect group;
        fx->panel->out_group.GetBounds(group);
        // Rows are 24 apart, at 58 and 82, so the group below the effect's own rows starts at 106.
        EXPECT_EQ(group.top, 106);
        // The controls are taken down while the effect still exists; it is destroyed at the end of
        // this pass.
        fx->RemoveControls();
    }
}

// ---- files

using fxtest::Element;

using GradientDiscMotionFiles = fxtest::FamilyFileTest<RegisterMotionEffects>;

TEST_F(GradientDiscMotionFiles, DefaultsAndRoundTrips)
{
    struct Case {
        const char* name;
        const char* defaults;
        const char* changed; // read and written back unchanged
        const char* read; // read ...
        const char* kept; // ... and written as
    };
    // The read rows give only some attributes, and the others come back as defaults. Glow Circle's
    // row also lists the colour before the speed, yet it is written in the usual order, and its
    // negative speed becomes 0.
    const Case cases[] = {
        // The default white is written unsigned and read back unsigned, as it was.
        {"Glow Circle",
            "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"1000\" glow_color=\"4294967295\"",
            "apply=\"word\" apply_delay=\"50\" display=\"random\" speed=\"1250\" glow_color=\"65280\"",
            "glow_color=\"4294967295\" speed=\"-1500\"",
            "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"0\" glow_color=\"4294967295\""},
        // The drop distance is held within 100000 pixels either way.
        {"Line Drop",
            "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"1000\" drop_distance=\"100\" "
            "line_color=\"16777215\"",
            "apply=\"line\" apply_delay=\"0\" display=\"middle_in\" speed=\"700\" drop_distance=\"-30\" "
            "line_color=\"255\"",
            "drop_distance=\"-500000\"",
            "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"1000\" drop_distance=\"-100000\" "
            "line_color=\"16777215\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        text_fx* prototype = fxtest::EntryNamed(registry(), fxtest::Wide(c.name));
        ASSERT_NE(prototype, nullptr);
        // Works on a clone, so the registry's prototype is left as it was.
        std::unique_ptr<text_fx> fresh(prototype->Clone());
        EXPECT_EQ(Written(*fresh), Element(c.name, c.defaults));
        // The reader returns a raw pointer that the test takes over; null would mean that the text
        // gave no effect.
        std::unique_ptr<text_fx> changed(ReadEffectText(scratch, Element(c.name, c.changed), false));
        ASSERT_NE(changed, nullptr);
        EXPECT_EQ(Written(*changed), Element(c.name, c.changed));
        std::unique_ptr<text_fx> read(ReadEffectText(scratch, Element(c.name, c.read), false));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(Written(*read), Element(c.name, c.kept));
    }
}

} // namespace
