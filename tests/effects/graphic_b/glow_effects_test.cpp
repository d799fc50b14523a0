// "Line Group", "Nova" and "White Streak" at 12 fps with a 24-point font
// (one em is 480 twips): the glows they draw, their clips and symbols, the
// shortest speeds, their panels and files.
#include <gtest/gtest.h>

#include <fstream>

#include "../support/fx_catalogue_support.h"
#include "../support/fx_fla_export.h"
#include "../support/fx_player_support.h"
#include "../support/glow_effects_support.h"
#include "animation/fla_export.h"
#include "core/path.h"
#include "effects/graphic_b/graphic_b_catalogue.h"
#include "effects/graphic_b/line_group_effect.h"
#include "effects/graphic_b/nova_effect.h"
#include "effects/graphic_b/white_streak_effect.h"

namespace {

using disctest::DiscCase;
using disctest::Frame;
using disctest::ItemBuild;
using disctest::PanelControl;
using disctest::ShortCase;
using disctest::V;
using disctest::WithSpeed;

using fxtest::Make;

// ---- the glows, in the movie and in the document (the glow takes id 1)

text_fx* RedWhiteStreak()
{
    auto* fx = new WhiteStreakEffect;
    fx->glow_color = 0x000000FF;
    return fx;
}

const DiscCase kDiscs[] = {
    // One and a half ems, the gradient over twice that; the document's
    // circle twice the radius with the same gradient.
    {"Line Group", Make<LineGroupEffect>, L"LineGroup_Line0", "c32 r720 t18 g2880,2880 0:255,255,255,255 255:0,0,0,0",
        "k3 r1440 t18 g2880,2880 0:255,255,255,255 255:0,0,0,0"},
    {"White Streak", Make<WhiteStreakEffect>, L"WhiteStreak_Glow0",
        "c32 r720 t18 g2880,2880 0:255,255,255,255 255:0,0,0,0",
        "k3 r1440 t18 g2880,2880 0:255,255,255,255 255:0,0,0,0"},
    {"White Streak in red", RedWhiteStreak, L"WhiteStreak_Glow0", "c32 r720 t18 g2880,2880 0:255,0,0,255 255:0,0,0,0",
        "k3 r1440 t18 g2880,2880 0:255,0,0,255 255:0,0,0,0"},
    // Four ems, the gradient over the radius: its outer half stays clear.
    // The same numbers in the document, under White Streak's glow name.
    {"Nova", Make<NovaEffect>, L"WhiteStreak_Glow0", "c32 r1920 t18 g3840,3840 0:255,255,255,255 255:0,0,0,0",
        "k3 r1920 t18 g3840,3840 0:255,255,255,255 255:0,0,0,0"},
};

TEST(GlowEffects, GlowsOfTheMovieAndTheDocument) { disctest::ExpectGlowsOfTheMovieAndTheDocument(kDiscs); }

// ---- Line Group

TEST(LineGroup, TheLetterSpringsWhileFourLinesSweepAcross)
{
    LineGroupEffect fx; // f 6, h 3, U 18; line 1, letter clip 2, effect clip 3
    const ItemBuild b(fx);
    EXPECT_EQ(fx.UnitFrames(), 18u);
    EXPECT_EQ(fx.UnitMs(), 1500u);
    const V lines = b.Sprite(3);
    EXPECT_EQ(Frame(lines, 0),
        (V{"place d1 c2 'ltr' t0,0 s6554,6554 a51", "place d2 c1 t-360,0 s6554,262144",
            "place d3 c1 t-528,0 s3277,98304", "place d4 c1 t-480,0 s5243,131072",
            "place d5 c1 t-288,0 s6554,144179"}));
    // The first phase's end; the lines are on their way.
    EXPECT_EQ(Frame(lines, 6).at(0), "move d1 t0,0 s52429,131072 a205");
    EXPECT_EQ(Frame(lines, 9).size(), 5u);
    EXPECT_EQ(Frame(lines, 9).at(1), "move d2 t360,0 s6554,262144");
    const V gone = Frame(lines, 10);
    ASSERT_EQ(gone.size(), 5u);
    EXPECT_EQ(V(gone.begin() + 1, gone.end()), (V{"remove d2", "remove d3", "remove d4", "remove d5"}));
    // The fourth phase writes no alpha: the letter stays opaque.
    EXPECT_EQ(Frame(lines, 15), V{"move d1 t0,0 s6554,6554"});
    EXPECT_EQ(Frame(lines, 18), (V{"move d1 t0,0 s65536,65536", "do [Stop]"}));
    EXPECT_EQ(disctest::LastFrame(lines), 18);

    const std::string line = std::to_string(b.Symbol(L"LineGroup_Line0")->Id());
    const auto layers = b.Layers(L"LineGroup_FX0");
    ASSERT_EQ(layers.size(), 5u);
    // The fifth keyframe holds 0.3 at half alpha, where the movie's clip
    // stands at a tenth, opaque; alphas are the instance's own.
    EXPECT_EQ(layers[0],
        (V{"d5 tween kind2 | c40 'ltr' @0,0 m6554,6554,0,0 ct4:51",
            "d2 tween kind2 | c40 @0,0 m52429,131072,0,0 ct4:205",
            "d2 tween kind2 ease-100 | c40 @0,0 m6554,6554,0,0 ct4:128",
            "d2 tween kind2 ease100 | c40 @0,0 m52429,131072,0,0",
            "d2 tween kind2 ease-100 | c40 @0,0 m19661,19661,0,0 ct4:128", "d0 | c40 @0,0 {stop();}"}));
    // The lines start half a phase later and end on their keyframe.
    EXPECT_EQ(layers[1],
        (V{"d2", "d8 tween | c" + line + " @-360,0 m6554,262144,0,0", "d0 | c" + line + " @360,0 m6554,262144,0,0"}));
    EXPECT_EQ(layers[4],
        (V{"d2", "d8 tween | c" + line + " @-288,0 m6554,144179,0,0", "d0 | c" + line + " @288,0 m6554,144179,0,0"}));
}

TEST(LineGroup, AnOddSpeedGivesTheLongerFirstPhase)
{
    LineGroupEffect fx;
    fx.speed = 583; // f 7, h 3
    const ItemBuild b(fx);
    EXPECT_EQ(fx.UnitFrames(), 19u);
    const DefineSpriteTag* clip = b.SpriteTag(3);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frame_count(), 20);
    EXPECT_EQ(fxtest::StopFrame(*clip), 19);
    const V gone = Frame(b.Sprite(3), 11);
    ASSERT_EQ(gone.size(), 5u);
    EXPECT_EQ(gone.at(1), "remove d2");
}

// ---- Nova

TEST(Nova, TheLetterWaitsUnderTheOpeningBurst)
{
    NovaEffect fx; // f 12, h 6
    const ItemBuild b(fx);
    const V lines = b.Sprite(3);
    // The streak: seven times as wide, a tenth as tall, its y axis turned over.
    EXPECT_EQ(Frame(lines, 0), (V{"place d1 c2 'ltr' t0,0 s16384,16384 a0", "place d2 c1 t0,0 s458752,-6553 r0,0"}));
    for (int frame = 1; frame <= 6; ++frame) {
        const V at = Frame(lines, frame);
        ASSERT_EQ(at.size(), 1u) << frame;
        EXPECT_EQ(at[0].rfind("move d2 ", 0), 0u) << frame << ": " << at[0];
    }
    // A sixth of the growth: 0.375 of the size, a sixth of the alpha.
    EXPECT_EQ(Frame(lines, 7).at(0), "move d1 t0,0 s24576,24576 a43");
    EXPECT_EQ(Frame(lines, 11).at(1), "move d2 t0,0 s458752,458752 r0,0 a0");
    // The Stop stands with the letter's last state, before the glow goes.
    EXPECT_EQ(Frame(lines, 12), (V{"move d1 t0,0 s65536,65536 a256", "do [Stop]", "remove d2"}));
    EXPECT_EQ(disctest::LastFrame(lines), 12);

    const std::string glow = std::to_string(b.Symbol(L"WhiteStreak_Glow0")->Id());
    EXPECT_EQ(b.LayerNames(L"Nova_FX0"), (std::vector<std::wstring>{L"Letter", L"Nova"}));
    // The document's letter grows opaque; its burst tweens with kind 6.
    EXPECT_EQ(b.Layers(L"Nova_FX0"),
        (std::vector<V>{
            {"d5 | c40 'ltr' @0,0 ct3:0", "d5 tween kind2 | c40 @0,0 m16384,16384,0,0", "d0 | c40 @0,0 {stop();}"},
            {"d10 tween kind6 | c" + glow + " @0,0 m458752,-6553,0,0",
                "d0 | c" + glow + " @0,0 m458752,458752,0,0 ct3:0"}}));

    // f 7, h 3: hidden in frames 1 to 3, growing over 4.
    NovaEffect odd;
    odd.speed = 583;
    const ItemBuild o(odd);
    const V odd_lines = o.Sprite(3);
    EXPECT_EQ(Frame(odd_lines, 3).size(), 1u);
    EXPECT_EQ(Frame(odd_lines, 4).at(0), "move d1 t0,0 s28672,28672 a64");
    EXPECT_EQ(Frame(odd_lines, 7), (V{"move d1 t0,0 s65536,65536 a256", "do [Stop]", "remove d2"}));
}

// ---- White Streak

TEST(WhiteStreak, TheStreakStraightensUnderAFlaringGlow)
{
    WhiteStreakEffect fx; // U 10, G 3, H 5
    const ItemBuild b(fx);
    EXPECT_EQ(fx.UnitFrames(), 10u);
    const V lines = b.Sprite(3);
    // 0.8 wide, three times as tall, the y axis tipped by -70 degrees.
    EXPECT_EQ(Frame(lines, 0), (V{"place d1 c2 'ltr' t0,0 s52429,67244 r0,184751 a0", "place d2 c1 a0"}));
    const char* const glow[]
        = {"move d2 a85", "move d2 a171", "move d2 a256", "move d2 a171", "move d2 a85", "move d2 a0"};
    for (int frame = 1; frame <= 6; ++frame)
        EXPECT_EQ(Frame(lines, frame).at(1), glow[frame - 1]) << frame;
    EXPECT_EQ(Frame(lines, 7).at(1), "remove d2");
    EXPECT_EQ(Frame(lines, 9), V{"move d1 t0,0 s65536,65536 r0,0 a256"});
    // The plain letter: no scale, no turn, no colour transform.
    EXPECT_EQ(Frame(lines, 10), (V{"move d1 t0,0", "do [Stop]"}));
    EXPECT_EQ(disctest::LastFrame(lines), 10);

    const std::string g = std::to_string(b.Symbol(L"WhiteStreak_Glow0")->Id());
    EXPECT_EQ(b.LayerNames(L"WhiteStreak_FX0"), (std::vector<std::wstring>{L"Letter", L"Glow"}));
    EXPECT_EQ(b.Layers(L"WhiteStreak_FX0"),
        (std::vector<V>{{"d9 tween kind6 | c40 'ltr' @0,0 m52429,67244,0,184751 ct3:0", "d0 | c40 @0,0 {stop();}"},
            {"d4 tween | c" + g + " @0,0 ct3:0", "d3 tween | c" + g + " @0,0", "d0 | c" + g + " @0,0 ct3:0"}}));
}

// ---- short speeds: the letter at rest at the Stop, the glows gone

const ShortCase kShort[] = {
    // The lines go the frame after the letter's last.
    {"Line Group at f 0", WithSpeed<LineGroupEffect>, 0, 3, 1},
    {"Line Group at f 1", WithSpeed<LineGroupEffect>, 83, 3, 2},
    {"Nova at f 0", WithSpeed<NovaEffect>, 0, 3, 1},
    {"Nova at f 1", WithSpeed<NovaEffect>, 83, 3, 1},
    {"White Streak at U 0", WithSpeed<WhiteStreakEffect>, 0, 3, 1},
    {"White Streak at U 1", WithSpeed<WhiteStreakEffect>, 83, 3, 1},
};

TEST(GlowEffects, ShortSpeedsEndAtRest) { disctest::ExpectShortSpeedsEndAtRest(kShort); }

// ---- panels

class GlowPanel : public disctest::GlowPanelTest { };

TEST_F(GlowPanel, RowsStandWhereTheyShould)
{
    // "Color:" and its button without a gap, one row below the speed.
    const std::vector<PanelControl> own
        = {{6000, 10, 58, 40}, {6001, 58, 58, 50}, {6002, 116, 58, 20}, {6003, 10, 82, 40}, {6004, 50, 82, 32}};
    struct Case {
        text_fx* fx;
        std::int32_t filter; // the speed field's
    };
    Case cases[] = {
        {new LineGroupEffect, kFilterUnsignedDecimal},
        // Any key may be typed into Nova's speed.
        {new NovaEffect, 0},
        {new WhiteStreakEffect, kFilterUnsignedDecimal},
    };
    for (Case& c : cases) {
        std::unique_ptr<text_fx> fx(c.fx);
        SCOPED_TRACE(fxtest::Narrow(fx->name));
        ASSERT_NO_FATAL_FAILURE(ExpectOwnRows(*fx, own, c.filter));
        fx->RemoveControls();
    }
}

// ---- files

using GlowFiles = fxtest::FamilyFileTest<RegisterGraphicBEffects>;

TEST_F(GlowFiles, DefaultsAndRoundTrips)
{
    const fxtest::XmlCase cases[] = {
        {"Line Group",
            "apply=\"letter\" apply_delay=\"250\" display=\"left_to_right\" speed=\"500\" line_color=\"4294967295\"",
            "apply=\"word\" apply_delay=\"0\" display=\"random\" speed=\"583\" line_color=\"255\""},
        {"Nova",
            "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" fade_speed=\"1000\" "
            "nova_color=\"4294967295\"",
            "apply=\"line\" apply_delay=\"10\" display=\"middle_in\" fade_speed=\"0\" nova_color=\"65280\""},
        {"White Streak",
            "apply=\"letter\" apply_delay=\"100\" display=\"left_to_right\" fade_speed=\"800\" "
            "glow_color=\"4294967295\"",
            "apply=\"all\" apply_delay=\"300\" display=\"middle_out\" fade_speed=\"83\" glow_color=\"16711680\""},
    };
    ExpectDefaultsAndRoundTrips(cases);
}

// The eight glow effects of both families in one project, exported by both
// generations of writers: each glow symbol (a drawn shape, kind 3) and
// effect symbol carries its item's index, and olefile lists the file.
class GlowExport : public fxtest::FlaExportTest { };

TEST_F(GlowExport, ProjectsExportInBothGenerations)
{
    struct Named {
        const char* name;
        const wchar_t* glow;
        const wchar_t* clip;
    } const kNames[] = {
        {"Line Group", L"LineGroup_Line", L"LineGroup_FX"},
        {"Nova", L"WhiteStreak_Glow", L"Nova_FX"},
        {"White Streak", L"WhiteStreak_Glow", L"WhiteStreak_FX"},
        {"Blaster", L"Blaster_Blast", L"Blaster_FX"},
        {"Blaster 2", L"Blaster2_Blast", L"Blaster2_FX"},
        {"Scan", L"Scan_Beam", L"Scan_FX"},
        {"Scan 2", L"Scan2_Beam", L"Scan2_FX"},
        {"Cyber Type", L"CyberType_Glow", L"CyberType_FX"},
    };
    std::vector<fxtest::PlayedItem> items;
    int y = 10;
    for (const Named& n : kNames) {
        items.push_back({.text = "Hip", .x = 10, .y = y, .fx = fxtest::NamedFx(n.name)});
        y += 40;
    }
    text_data doc;
    ASSERT_NO_FATAL_FAILURE(ReadProject("glows", 400, y + 40, 20, items, doc));
    ExpectBothGenerations(doc, "glows", [&](const FlaDocument& fla) {
        for (std::size_t i = 0; i < std::size(kNames); ++i) {
            SCOPED_TRACE(kNames[i].name);
            const std::wstring glow = kNames[i].glow + std::to_wstring(i);
            const std::wstring clip = kNames[i].clip + std::to_wstring(i);
            int glows = 0, clips = 0;
            for (const auto& symbol : fla.symbols) {
                if (symbol->name == glow) {
                    ++glows;
                    EXPECT_EQ(symbol->kind, 3);
                }
                clips += symbol->name == clip ? 1 : 0;
            }
            EXPECT_EQ(glows, 1);
            EXPECT_EQ(clips, 1);
        }
    });
}

} // namespace
