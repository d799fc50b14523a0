// "Blaster", "Blaster 2", "Scan", "Scan 2" and "Cyber Type" at 12 fps with
// a 24-point font (one em is 480 twips): the glows they draw, their clips
// and symbols, the shortest speeds, large text, their panels and files.
#include <gtest/gtest.h>

#include "../support/fx_catalogue_support.h"
#include "../support/fx_clip_movie.h"
#include "../support/fx_player_support.h"
#include "../support/glow_effects_support.h"
#include "animation/fla_export.h"
#include "core/path.h"
#include "effects/cyber_wave/blaster_effects.h"
#include "effects/cyber_wave/cyber_type_effect.h"
#include "effects/cyber_wave/cyber_wave_catalogue.h"
#include "effects/cyber_wave/scan_effects.h"
#include "ui/edit_text.h"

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

text_fx* GreenScan()
{
    auto* fx = new ScanEffect;
    fx->scan_color = 0x0000FF00;
    return fx;
}

const DiscCase kDiscs[] = {
    // Three ems at the factor 3; the third stop is the colour at four
    // fifths (140, 140, 255 gives 112, 112, 204). The document's circle is
    // twice as wide with the same gradient, its first stop at 200.
    {"Blaster", Make<BlasterEffect>, L"Blaster_Blast0",
        "c32 r1440 t18 g5760,5760 100:255,255,255,190 130:140,140,255,190 160:112,112,204,100 190:255,255,255,0",
        "k3 r2880 t18 g5760,5760 100:255,255,255,200 130:140,140,255,190 160:112,112,204,100 190:255,255,255,0"},
    // Two ems more.
    {"Blaster 2", Make<Blaster2Effect>, L"Blaster2_Blast0",
        "c32 r2400 t18 g9600,9600 100:255,255,255,190 130:140,140,255,190 160:112,112,204,100 190:255,255,255,0",
        "k3 r4800 t18 g9600,9600 100:255,255,255,200 130:140,140,255,190 160:112,112,204,100 190:255,255,255,0"},
    // 20 points: a beam of 600 twips.
    {"Scan", Make<ScanEffect>, L"Scan_Beam0", "c32 r600 t18 g2400,2400 0:255,255,255,255 255:0,0,0,0",
        "k3 r1200 t18 g2400,2400 0:255,255,255,255 255:0,0,0,0", 20},
    {"Scan 2 in green", GreenScan, L"Scan_Beam0", "c32 r720 t18 g2880,2880 0:0,255,0,255 255:0,0,0,0",
        "k3 r1440 t18 g2880,2880 0:0,255,0,255 255:0,0,0,0"},
    {"Scan 2", Make<Scan2Effect>, L"Scan2_Beam0", "c32 r720 t18 g2880,2880 0:255,255,255,255 255:0,0,0,0",
        "k3 r1440 t18 g2880,2880 0:255,255,255,255 255:0,0,0,0"},
    // White, the colour at 50, clear black at the rim; four ems with the
    // gradient over the radius, the same numbers in the document.
    {"Cyber Type", Make<CyberTypeEffect>, L"CyberType_Glow0",
        "c32 r1920 t18 g3840,3840 0:255,255,255,255 50:255,255,255,255 255:0,0,0,0",
        "k3 r1920 t18 g3840,3840 0:255,255,255,255 50:255,255,255,255 255:0,0,0,0"},
};

TEST(CyberGlows, GlowsOfTheMovieAndTheDocument) { disctest::ExpectGlowsOfTheMovieAndTheDocument(kDiscs); }

// ---- Blaster

TEST(Blaster, TheLetterShrinksInUnderTheBlast)
{
    BlasterEffect fx; // U 12, V 6; blast 1, letter clip 2, effect clip 3
    const ItemBuild b(fx);
    const V lines = b.Sprite(3);
    EXPECT_EQ(Frame(lines, 0), (V{"place d1 c2 'ltr' t0,0 s196608,196608 a128", "place d2 c1"}));
    EXPECT_EQ(Frame(lines, 6).at(1), "move d2 t0,0 s131072,131072");
    // Faded in place: alpha alone.
    EXPECT_EQ(Frame(lines, 7).at(1), "move d2 a192");
    EXPECT_EQ(Frame(lines, 10).at(1), "move d2 a0");
    EXPECT_EQ(Frame(lines, 11).at(1), "remove d2");
    EXPECT_EQ(Frame(lines, 12), (V{"move d1 t0,0 s65536,65536 a256", "do [Stop]"}));
    EXPECT_EQ(disctest::LastFrame(lines), 12);

    const std::string blast = std::to_string(b.Symbol(L"Blaster_Blast0")->Id());
    EXPECT_EQ(b.LayerNames(L"Blaster_FX0"), (std::vector<std::wstring>{L"Letter", L"Blaster"}));
    EXPECT_EQ(b.Layers(L"Blaster_FX0"),
        (std::vector<V>{
            {"d11 tween kind2 ease80 | c40 'ltr' @0,0 m196608,196608,0,0 ct4:128", "d0 | c40 @0,0 {stop();}"},
            {"d5 tween kind2 ease80 | c" + blast + " @0,0", "d3 tween | c" + blast + " @0,0 m131072,131072,0,0",
                "d0 | c" + blast + " @0,0 m131072,131072,0,0 ct4:0"}}));
}

TEST(Blaster, TheSecondShrinksItsBlastAndTheDocumentResizesItWhileFading)
{
    Blaster2Effect fx;
    const ItemBuild b(fx);
    const V lines = b.Sprite(3);
    EXPECT_EQ(Frame(lines, 6).at(1), "move d2 t0,0 s32768,32768");
    EXPECT_EQ(Frame(lines, 11).at(1), "remove d2");
    const std::string blast = std::to_string(b.Symbol(L"Blaster2_Blast0")->Id());
    const auto layers = b.Layers(L"Blaster2_FX0");
    ASSERT_EQ(layers.size(), 2u);
    // Half the factor: 1.5.
    EXPECT_EQ(layers[1],
        (V{"d5 tween kind2 ease80 | c" + blast + " @0,0", "d3 tween | c" + blast + " @0,0 m32768,32768,0,0",
            "d0 | c" + blast + " @0,0 m98304,98304,0,0 ct4:0"}));
}

// ---- Scan

TEST(Scan, TheBeamSweepsDownOverTheHiddenLetter)
{
    ScanEffect fx; // N 12, H 6, K 6, d 288
    const ItemBuild b(fx);
    EXPECT_EQ(fx.UnitFrames(), 12u);
    const V lines = b.Sprite(3);
    EXPECT_EQ(Frame(lines, 0), (V{"place d1 c2 'ltr' a0", "place d2 c1 t0,-288 s65536,6554 a51"}));
    for (int frame = 1; frame <= 6; ++frame)
        EXPECT_EQ(Frame(lines, frame).size(), 1u) << frame;
    EXPECT_EQ(Frame(lines, 6), V{"move d2 t0,0 s65536,6554 a256"});
    EXPECT_EQ(Frame(lines, 7).at(0), "move d1 a43");
    EXPECT_EQ(Frame(lines, 11).at(1), "move d2 t0,288 s65536,6554 a0");
    EXPECT_EQ(Frame(lines, 12), (V{"move d1 a256", "remove d2"}));
    // The Stop stands alone a frame later.
    EXPECT_EQ(Frame(lines, 13), V{"do [Stop]"});
    EXPECT_EQ(disctest::LastFrame(lines), 13);

    const std::string beam = std::to_string(b.Symbol(L"Scan_Beam0")->Id());
    EXPECT_EQ(b.LayerNames(L"Scan_FX0"), (std::vector<std::wstring>{L"Letter", L"Layer 2"}));
    EXPECT_EQ(b.Layers(L"Scan_FX0"),
        (std::vector<V>{{"d5 | c40 'ltr' @0,0 ct4:0", "d5 tween | c40 @0,0 ct4:0", "d0 | c40 @0,0 {stop();}"},
            {"d5 tween | c" + beam + " @0,-288 m65536,6554,0,0 ct4:51", "d4 tween | c" + beam + " @0,0 m65536,6554,0,0",
                "d0 | c" + beam + " @0,288 m65536,6554,0,0 ct4:0"}}));
}

TEST(Scan, TheSecondBeamGoesDownBackAndUpOverATwiceLongerUnit)
{
    Scan2Effect fx; // N 12
    const ItemBuild b(fx);
    EXPECT_EQ(fx.UnitFrames(), 24u);
    EXPECT_EQ(fx.UnitMs(), 2000u);
    const V lines = b.Sprite(3);
    EXPECT_EQ(Frame(lines, 12), (V{"move d1 a128", "move d2 t0,288 s65536,6554 a256"}));
    EXPECT_EQ(Frame(lines, 18).at(1), "move d2 t0,0 s65536,6554 a256");
    // Removed in the frame of its last move, after it.
    const V last = Frame(lines, 23);
    ASSERT_EQ(last.size(), 3u);
    EXPECT_EQ(last[1], "move d2 t0,-288 s65536,6554 a0");
    EXPECT_EQ(last[2], "remove d2");
    EXPECT_EQ(Frame(lines, 24), V{"move d1 a256"});
    EXPECT_EQ(Frame(lines, 25), V{"do [Stop]"});

    const std::string beam = std::to_string(b.Symbol(L"Scan2_Beam0")->Id());
    EXPECT_EQ(b.Layers(L"Scan2_FX0"),
        (std::vector<V>{{"d11 tween | c40 'ltr' @0,0 ct4:0", "d11 tween | c40 @0,0 ct4:128", "d0 | c40 @0,0 {stop();}"},
            {"d11 tween | c" + beam + " @0,-288 m65536,6554,0,0 ct4:51",
                "d5 tween | c" + beam + " @0,288 m65536,6554,0,0", "d4 tween | c" + beam + " @0,0 m65536,6554,0,0",
                "d0 | c" + beam + " @0,-288 m65536,6554,0,0 ct4:0"}}));
}

// ---- Cyber Type

TEST(CyberType, TheFlashCollapsesWhileTheLetterFadesIn)
{
    CyberTypeEffect fx; // U 12, h 6
    const ItemBuild b(fx);
    const V lines = b.Sprite(3);
    EXPECT_EQ(Frame(lines, 0), (V{"place d1 c2 'ltr' a0", "place d2 c1 t0,0 s65536,196608"}));
    EXPECT_EQ(Frame(lines, 7), (V{"move d1 a149", "move d2 t0,0 s0,0 a0"}));
    EXPECT_EQ(Frame(lines, 8), (V{"move d1 a171", "remove d2"}));
    EXPECT_EQ(Frame(lines, 12), (V{"move d1 a256", "do [Stop]"}));
    EXPECT_EQ(disctest::LastFrame(lines), 12);

    const std::string glow = std::to_string(b.Symbol(L"CyberType_Glow0")->Id());
    EXPECT_EQ(b.LayerNames(L"CyberType_FX0"), (std::vector<std::wstring>{L"Letter", L"Cyber Glow"}));
    // The document collapses the flash over six frames, not seven.
    EXPECT_EQ(b.Layers(L"CyberType_FX0"),
        (std::vector<V>{{"d11 tween | c40 'ltr' @0,0 ct3:0", "d0 | c40 @0,0 {stop();}"},
            {"d5 tween kind2 | c" + glow + " @0,0 m65536,196608,0,0", "d0 | c" + glow + " @0,0 m0,0,0,0 ct3:0"}}));

    // U 7: h 3, a collapse of four frames, gone in the fifth.
    CyberTypeEffect odd;
    odd.speed = 583;
    const ItemBuild o(odd);
    EXPECT_EQ(Frame(o.Sprite(3), 4).at(1), "move d2 t0,0 s0,0 a0");
    EXPECT_EQ(Frame(o.Sprite(3), 5).at(1), "remove d2");
}

// Where the glow goes in the letter's last frame, the Stop follows the
// letter's tags and the removal comes after it, as the clips are written.
TEST(CyberGlows, TheStopComesBeforeAGlowThatGoesWithIt)
{
    BlasterEffect blaster;
    blaster.speed = 167; // U 2, V 1: the blast goes in frame 2
    const ItemBuild b(blaster);
    EXPECT_EQ(Frame(b.Sprite(3), 2), (V{"move d1 t0,0 s65536,65536 a256", "do [Stop]", "remove d2"}));
    CyberTypeEffect cyber;
    cyber.speed = 333; // U 4, h 2: the flash goes in frame 4
    const ItemBuild c(cyber);
    EXPECT_EQ(Frame(c.Sprite(3), 4), (V{"move d1 a256", "do [Stop]", "remove d2"}));
}

// ---- short speeds: the letter at rest at the Stop, the glows gone

const ShortCase kShort[] = {
    {"Blaster at U 0", WithSpeed<BlasterEffect>, 0, 3, 1},
    // V 1: the blast grows in frame 1 and goes in frame 2.
    {"Blaster at U 2", WithSpeed<BlasterEffect>, 167, 3, 2},
    {"Blaster 2 at U 0", WithSpeed<Blaster2Effect>, 0, 3, 1},
    // The Stop a frame after the last state.
    {"Scan at N 0", WithSpeed<ScanEffect>, 0, 3, 2},
    {"Scan at N 1", WithSpeed<ScanEffect>, 83, 3, 2},
    {"Scan 2 at N 0", WithSpeed<Scan2Effect>, 0, 3, 2},
    {"Scan 2 at N 1", WithSpeed<Scan2Effect>, 83, 3, 3},
    // The flash goes after its collapse: the Stop waits for it.
    {"Cyber Type at U 0", WithSpeed<CyberTypeEffect>, 0, 3, 2},
    {"Cyber Type at U 2", WithSpeed<CyberTypeEffect>, 167, 3, 3},
};

TEST(CyberGlows, ShortSpeedsEndAtRest) { disctest::ExpectShortSpeedsEndAtRest(kShort); }

// ---- large text and large factors

// An FLA shape coordinate is a signed 16-bit count of half twips: a
// 200-point Blaster 2 blast (a radius of 40000) cannot be drawn there.
// The movie builds; the export fails with the writer's reason and leaves
// no file.
TEST(Blaster, LargeBlastsBuildTheirMovieButNotADocumentTheyCannotHold)
{
    struct Large {
        double size;
        double factor;
        bool exports;
    } const cases[] = {{100, 3, true}, {200, 3, false}, {1000, 1000, false}};
    for (const Large& c : cases) {
        SCOPED_TRACE(
            std::to_string(static_cast<int>(c.size)) + " points, factor " + std::to_string(static_cast<int>(c.factor)));
        EffectRegistry::Get().Reset();
        UseEffectFamilies();
        EffectRegistry::Get().RegisterAll();
        fxtest::TempDir dir;
        const auto project = dir.path / "blast.qlt";
        const std::vector<fxtest::PlayedItem> items = {{.text = "a",
            .x = 10,
            .y = 10,
            .fx = "name=\"Blaster 2\" scale_factor=\"" + std::to_string(c.factor) + "\""}};
        std::string xml = fxtest::ProjectXml(550, 400, static_cast<int>(c.size), items);
        std::ofstream(project) << xml;
        text_data doc;
        ASSERT_TRUE(playertest::ReadProject(project, doc));
        const auto movie = dir.path / "blast.swf";
        SwfBuildResult result;
        ASSERT_TRUE(BuildSwfMovie(doc, Path(movie.wstring()), -1, false, &result)) << fxtest::Narrow(result.error);
        std::string log;
        EXPECT_TRUE(fxtest::SwfParserReads(movie, log)) << log;
        const auto fla = dir.path / "blast.fla";
        EXPECT_EQ(ExportFla(doc, Path(fla.wstring()), 7), c.exports);
        EXPECT_EQ(std::filesystem::exists(fla), c.exports);
        EffectRegistry::Get().Reset();
    }
}

// ---- panels

class CyberGlowPanel : public disctest::GlowPanelTest { };

TEST_F(CyberGlowPanel, RowsStandWhereTheyShould)
{
    // "Color:" and its button without a gap, one row below the speed;
    // Blaster's "Scale" and its field each a column gap further on.
    const std::vector<PanelControl> speed_and_colour
        = {{6000, 10, 58, 40}, {6001, 58, 58, 50}, {6002, 116, 58, 20}, {6003, 10, 82, 40}, {6004, 50, 82, 32}};
    std::vector<PanelControl> with_scale = speed_and_colour;
    with_scale.push_back({6005, 90, 82, 40});
    with_scale.push_back({6006, 138, 82, 50});
    struct Case {
        text_fx* fx;
        std::vector<PanelControl> own;
        std::int32_t filter; // the speed field's
    };
    Case cases[] = {
        {new BlasterEffect, with_scale, kFilterUnsignedDecimal},
        {new Blaster2Effect, with_scale, kFilterUnsignedDecimal},
        {new ScanEffect, speed_and_colour, kFilterUnsignedDecimal},
        {new Scan2Effect, speed_and_colour, kFilterUnsignedDecimal},
        // Any key may be typed into Cyber Type's speed.
        {new CyberTypeEffect, speed_and_colour, 0},
    };
    for (Case& c : cases) {
        std::unique_ptr<text_fx> fx(c.fx);
        SCOPED_TRACE(fxtest::Narrow(fx->name));
        ASSERT_NO_FATAL_FAILURE(ExpectOwnRows(*fx, c.own, c.filter));
        if (c.own.size() == 7) {
            auto* scale = dynamic_cast<EditText*>(fx->panel->param_controls[6].get());
            ASSERT_NE(scale, nullptr);
            EXPECT_EQ(scale->GetFilterMode(), 0);
            EXPECT_EQ(scale->GetText(), L"3.00");
        }
        fx->RemoveControls();
    }
}

// ---- files

using fxtest::Element;

using CyberGlowFiles = fxtest::FamilyFileTest<RegisterCyberWaveEffects>;

TEST_F(CyberGlowFiles, DefaultsAndRoundTrips)
{
    const fxtest::XmlCase cases[] = {
        {"Blaster",
            "apply=\"letter\" apply_delay=\"1000\" display=\"left_to_right\" speed=\"1000\" blast_color=\"16747660\" "
            "scale_factor=\"3\"",
            "apply=\"word\" apply_delay=\"0\" display=\"random\" speed=\"167\" blast_color=\"255\" "
            "scale_factor=\"1.5\""},
        {"Blaster 2",
            "apply=\"letter\" apply_delay=\"1000\" display=\"left_to_right\" speed=\"1000\" blast_color=\"16747660\" "
            "scale_factor=\"3\"",
            "apply=\"line\" apply_delay=\"10\" display=\"middle_in\" speed=\"2000\" blast_color=\"4294967295\" "
            "scale_factor=\"-2\""},
        {"Scan",
            "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"1000\" scan_color=\"4294967295\"",
            "apply=\"all\" apply_delay=\"300\" display=\"middle_out\" speed=\"83\" scan_color=\"65280\""},
        {"Scan 2",
            "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"1000\" scan_color=\"4294967295\"",
            "apply=\"paragraph\" apply_delay=\"50\" display=\"right_to_left\" speed=\"0\" scan_color=\"16711680\""},
        {"Cyber Type",
            "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" fade_speed=\"1000\" "
            "cyber_color=\"4294967295\"",
            "apply=\"word\" apply_delay=\"120\" display=\"middle_out_rl\" fade_speed=\"583\" cyber_color=\"33023\""},
    };
    ExpectDefaultsAndRoundTrips(cases);
}

// Factors read from files: as written, held at a thousand, or kept where
// they are not numbers; each builds a movie swf-parser reads, a negative
// factor mirroring the letter about a blast of its size.
TEST_F(CyberGlowFiles, FactorsReadFromFiles)
{
    struct Factor {
        const char* text;
        double value;
        std::int32_t letter_scale; // the letter's first scale term
        std::int32_t radius; // the blast's
    } const cases[] = {
        // A negative term comes out one nearer zero.
        {"-5", -5, -327679, 2400},
        {"1e9", 1000, 65536000, 480000},
        {"nan", 3, 196608, 1440},
    };
    fxtest::SwfParserBatch parsed;
    for (const Factor& c : cases) {
        SCOPED_TRACE(c.text);
        std::unique_ptr<text_fx> fx(
            ReadEffectText(scratch, Element("Blaster", std::string("scale_factor=\"") + c.text + "\""), false));
        ASSERT_NE(fx, nullptr);
        EXPECT_EQ(static_cast<BlasterEffect&>(*fx).scale_factor, c.value);
        fxtest::ClipMovie built(*fx);
        ASSERT_NE(built.clip, nullptr) << fxtest::Narrow(fx->build_error);
        EXPECT_EQ(built.At(0).sx, c.letter_scale);
        const ItemBuild b(*fx);
        ASSERT_NE(b.Shape(1), nullptr);
        EXPECT_EQ(b.Shape(1)->bounds->xmax, c.radius);
        parsed.Add(built.File(), c.text);
    }
    parsed.ExpectAllRead();
}

} // namespace
