// "Strobe" and "Strobe 2": their clips built into real movies (timing,
// length, Stop or none, the flash states), their FLA symbols keyframe by
// keyframe, their one parameter in files and in the panel, and the
// speeds whose clip would pass the format's frame limit.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "../../animation/fx_panel_support.h"
#include "../support/fx_catalogue_support.h"
#include "../support/fx_clip_makers.h"
#include "../support/fx_clip_movie.h"
#include "../support/fx_fla_export.h"
#include "../support/fx_player_support.h"
#include "animation/fla_export.h"
#include "core/path.h"
#include "effects/graphic_b/graphic_b_catalogue.h"
#include "effects/graphic_b/strobe_effects.h"
#include "ui/edit_text.h"
#include "ui/static_text.h"

namespace {

using Lines = std::vector<std::string>;
using fxtest::ClipMovie;
using fxtest::ClipSymbol;
using fxtest::Shown;
using fxtest::clips::Make;
using fxtest::clips::Maker;

// Scales are 16.16 fixed point, so 65536 is 1.0, 163840 is 2.5 and 1638400 is 25. Alpha has its
// own scale, on which 256 is full.
constexpr std::int32_t kFull = 65536;

// Labels a failure with the effect and its speed. The cast is unchecked, so fx must derive from
// SpeedClipEffect; call this after the speed is set, or the label shows the default.
std::string What(const text_fx& fx)
{
    return fxtest::Narrow(fx.name) + " at " + std::to_string(static_cast<const SpeedClipEffect&>(fx).speed) + " ms";
}

// What the clip must show on one frame, counted from 0. The test compares the place, the two
// scales and the alpha.
struct Spot {
    int frame;
    Shown state;
};

// One effect at one speed. With n the speed in frames, a step takes n + 1 frames, so unit_frames
// is the number of steps times n + 1. The clip is one frame longer, for the closing rest state: 18
// x 2 = 36 frames give a clip of 37.
struct ClipCase {
    Maker make;
    // 0 cannot mean the default, because it is a real speed with cases of its own.
    std::int32_t speed; // -1: the default
    std::uint32_t unit_frames;
    std::uint32_t unit_ms;
    std::uint16_t clip_frames;
    // A frame index, so a clip that stops does so on clip_frames - 1: 36 in a clip of 37.
    int stop; // -1: none, the clip plays again
    std::vector<Spot> spots;
    // Lines that must occur somewhere in the sprite's dump. They need not be the whole of it, and
    // a case may leave them out.
    Lines has = {};
};

// At 12 fps the default 100 ms is 1.2 frames, which gives n = 1, so step k starts on frame 2k.
// Frame 1 then lies halfway between the first two states: scale 1.0 to 2.5 gives 1.75 (114688),
// and alpha 256 to 0 gives 128. At speed 0 step k starts on frame k, and the state that stood on
// frame 2 stands on frame 1.
TEST(StrobeClips, TimingClipsAndFlashes)
{
    // 12 fps, 24-point letters.
    const ClipCase cases[] = {
        // n = 1: eighteen steps of two frames, 37 frames, stopping at rest.
        // The letter clip stands plain in frame 0.
        {Make<StrobeEffect>, -1, 36, 1800, 37, 36,
            {{0, {0, 0, kFull, kFull, 0, 0, 256}}, {1, {0, 0, 114688, kFull, 0, 0, 128}},
                {2, {0, 0, 163840, kFull, 0, 0, 0}}, {6, {0, 0, 1277952, 249037, 0, 0, 0}},
                {12, {0, 0, 1638400, 1638400, 0, 0, 256}}, {34, {0, 0, 98304, 98304, 0, 0, 0}},
                {36, {0, 0, kFull, kFull, 0, 0, 256}}},
            {"0: place d1 c1 'ltr'", "2: move d1 t0,0 s163840,65536 a0", "36: move d1 t0,0 s65536,65536 a256"}},
        // n = 0: every step still takes a frame.
        {Make<StrobeEffect>, 0, 18, 0, 19, 18,
            {{1, {0, 0, 163840, kFull, 0, 0, 0}}, {18, {0, 0, kFull, kFull, 0, 0, 256}}}},
        // Alpha alone, no matrix; no Stop: the clip blinks again and again.
        {Make<Strobe2Effect>, -1, 4, 200, 5, -1, {{2, {0, 0, kFull, kFull, 0, 0, 0}}},
            {"0: place d1 c1 'ltr'", "1: move d1 a128", "2: move d1 a0", "3: move d1 a128", "4: move d1 a256"}},
        {Make<Strobe2Effect>, 0, 2, 0, 3, -1, {}, {"1: move d1 a0", "2: move d1 a256"}},
    };
    fxtest::SwfParserBatch parsed;
    for (const ClipCase& c : cases) {
        auto fx = c.make();
        // The speed has to be in place before ClipMovie builds the clip from it.
        if (c.speed >= 0)
            static_cast<SpeedClipEffect&>(*fx).speed = c.speed;
        const std::string what = What(*fx);
        ClipMovie built(*fx);
        // Fatal, because the checks below dereference the clip; the build's own message tells why
        // there is none.
        ASSERT_NE(built.clip, nullptr) << what << ": " << fxtest::Narrow(fx->build_error);
        EXPECT_EQ(fx->UnitFrames(), c.unit_frames) << what;
        EXPECT_EQ(fx->UnitMs(), c.unit_ms) << what;
        EXPECT_EQ(built.clip->frame_count(), c.clip_frames) << what;
        EXPECT_EQ(fxtest::StopFrame(*built.clip), c.stop) << what;
        for (const Spot& spot : c.spots) {
            const Shown s = built.At(spot.frame);
            const std::string at = what + ", frame " + std::to_string(spot.frame);
            EXPECT_EQ(s.x, spot.state.x) << at;
            EXPECT_EQ(s.y, spot.state.y) << at;
            EXPECT_EQ(s.sx, spot.state.sx) << at;
            EXPECT_EQ(s.sy, spot.state.sy) << at;
            EXPECT_EQ(s.alpha, spot.state.alpha) << at;
        }
        const Lines lines = fxtest::DumpSprite(*built.clip);
        for (const std::string& line : c.has)
            EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end())
                << what << ": no " << line << " in " << ::testing::PrintToString(lines);
        // In these cases the clips without a Stop are those of "Strobe 2", which changes alpha
        // alone. A matrix would show in the dump as " t" followed by the place, as in "move d1
        // t0,0"; the instance name 'ltr' does not match, since a quote stands before its t.
        if (c.stop < 0)
            for (const std::string& line : lines)
                EXPECT_EQ(line.find(" t"), std::string::npos) << what << ": " << line;
        parsed.Add(built.File(), what);
    }
    // The files are collected under their labels during the loop and checked together here.
    parsed.ExpectAllRead();
}

// A speed whose eighteen steps pass 65535 frames fails the build with the
// engine's message and defines nothing; the longest that fits builds.
TEST(StrobeClips, StepsPastTheFrameLimitFailTheBuild)
{
    FontFixture fonts;
    Font font;
    font.SetSize(24);
    // The speeds round to the nearest frame: 303333 ms at 12 fps is 3639.996 frames and counts as
    // 3640. The second speed is the largest 32-bit value, whose product with 12 no longer fits 32
    // bits; it must fail with the same message and not wrap to a short clip.
    struct Long {
        Maker make;
        std::int32_t speed;
    } const too_long[] = {
        // n = 3640: 18 x 3641 = 65538 frames.
        {Make<StrobeEffect>, 303333},
        {Make<StrobeEffect>, 2147483647},
        // n = 32767: 2 x 32768 = 65536.
        {Make<Strobe2Effect>, 2730583},
    };
    for (const Long& c : too_long) {
        auto fx = c.make();
        static_cast<SpeedClipEffect&>(*fx).speed = c.speed;
        // A new movie for each speed, so that the count of ids below belongs to this build alone.
        fxtest::ItemMovie movie(12);
        EXPECT_EQ(movie.Build(*fx, fxtest::ItemFacts(font, L"a", 0, 0)), 0) << What(*fx);
        EXPECT_EQ(fx->build_error, L"An item lasts more than 65535 frames.") << What(*fx);
        // The limit has to be found before an id is taken, or a failed build would leave a gap or
        // a half-defined character in the movie.
        EXPECT_EQ(movie.ids, 0) << What(*fx) << ": nothing was defined";
    }
    // n = 3639: 18 x 3640 = 65520 frames, the clip one more.
    StrobeEffect longest;
    // 303250 ms is exactly 3639 frames. One more frame in n adds 18 to the total, 65520 + 18 =
    // 65538, so no longer "Strobe" fits.
    longest.speed = 303250;
    ClipMovie built(longest);
    ASSERT_NE(built.clip, nullptr) << fxtest::Narrow(longest.build_error);
    EXPECT_EQ(longest.UnitFrames(), 65520u);
    EXPECT_EQ(built.clip->frame_count(), 65521);
    EXPECT_EQ(fxtest::StopFrame(*built.clip), 65520);
}

struct SymbolCase {
    Maker make;
    std::int32_t speed;
    const wchar_t* name;
    // Compared as a whole, so a missing, extra or reordered keyframe fails.
    Lines keyframes; // DumpKeyframe lines
};

// In a dump "d1" is a keyframe of two frames and "d0" one of a single frame. Eighteen times two
// and the closing one make 37 frames, the length of the movie's clip at the same speed. The m part
// is absent where the scale is 1.0, and ct3:0 marks the keyframes where the letter is invisible.
TEST(StrobeSymbols, KeyframesOfTheSymbols)
{
    // The item is the project's fourth (index 3); letters are symbol 40.
    const SymbolCase cases[] = {
        // Nineteen keyframes: eighteen motion tweens of two frames, each
        // with the step's start; a colour transform where the letter is out.
        {Make<StrobeEffect>, -1, L"Strobe_FX3",
            {"d1 tween kind2 | c40 'ltr' @0,0", "d1 tween kind2 | c40 @0,0 m163840,65536,0,0 ct3:0",
                "d1 tween kind2 | c40 @0,0 m425984,65536,0,0", "d1 tween kind2 | c40 @0,0 m1277952,249037,0,0 ct3:0",
                "d1 tween kind2 | c40 @0,0 m491520,65536,0,0", "d1 tween kind2 | c40 @0,0 m262144,65536,0,0 ct3:0",
                "d1 tween kind2 | c40 @0,0 m1638400,1638400,0,0", "d1 tween kind2 | c40 @0,0 m425984,425984,0,0 ct3:0",
                "d1 tween kind2 | c40 @0,0 m393216,393216,0,0", "d1 tween kind2 | c40 @0,0 m360448,360448,0,0 ct3:0",
                "d1 tween kind2 | c40 @0,0 m327680,327680,0,0", "d1 tween kind2 | c40 @0,0 m294912,294912,0,0 ct3:0",
                "d1 tween kind2 | c40 @0,0 m262144,262144,0,0", "d1 tween kind2 | c40 @0,0 m229376,229376,0,0 ct3:0",
                "d1 tween kind2 | c40 @0,0 m196608,196608,0,0", "d1 tween kind2 | c40 @0,0 m163840,163840,0,0 ct3:0",
                "d1 tween kind2 | c40 @0,0 m131072,131072,0,0", "d1 tween kind2 | c40 @0,0 m98304,98304,0,0 ct3:0",
                "d0 | c40 @0,0 {stop();}"}},
        // n = 0: the same steps, one frame each.
        {Make<Strobe2Effect>, 0, L"Strobe2_FX3",
            {"d0 tween | c40 'ltr' @0,0", "d0 tween | c40 @0,0 ct3:0", "d0 | c40 @0,0"}},
        // The tween flag alone, the kind left at its default; no script.
        {Make<Strobe2Effect>, -1, L"Strobe2_FX3",
            {"d1 tween | c40 'ltr' @0,0", "d1 tween | c40 @0,0 ct3:0", "d0 | c40 @0,0"}},
    };
    for (const SymbolCase& c : cases) {
        auto fx = c.make();
        if (c.speed >= 0)
            static_cast<SpeedClipEffect&>(*fx).speed = c.speed;
        const std::string what = What(*fx);
        ClipSymbol built(*fx);
        ASSERT_NE(built.item, 0) << what << ": " << fxtest::Narrow(fx->build_error);
        ASSERT_NE(built.symbol, nullptr) << what;
        // The name ends in the item's index, which keeps the symbols of several items in one
        // project apart.
        EXPECT_EQ(built.symbol->name, c.name) << what;
        const FlaLayer* layer = built.Layer();
        ASSERT_NE(layer, nullptr) << what;
        EXPECT_EQ(layer->name, L"Letter") << what;
        EXPECT_EQ(fxtest::DumpLayer(*layer), c.keyframes) << what;
    }
}

// Both in one project, exported by both generations of writers: each
// symbol carries its item's index, and olefile lists the file.
class StrobeExport : public fxtest::FlaExportTest { };

TEST_F(StrobeExport, ProjectsExportInBothGenerations)
{
    const std::vector<fxtest::PlayedItem> items = {
        {.text = "Hip", .x = 10, .y = 10, .fx = fxtest::NamedFx("Strobe")},
        {.text = "Hip", .x = 10, .y = 50, .fx = fxtest::NamedFx("Strobe 2")},
    };
    text_data doc;
    // A fatal failure inside ReadProject returns only from that helper; this wrapper ends the test
    // too, so no half-read project is exported.
    ASSERT_NO_FATAL_FAILURE(ReadProject("strobes", 400, 120, 20, items, doc));
    ExpectBothGenerations(doc, "strobes", [&](const FlaDocument& fla) {
        for (const wchar_t* name : {L"Strobe_FX0", L"Strobe2_FX1"}) {
            bool found = false;
            for (const auto& symbol : fla.symbols)
                found = found || symbol->name == name;
            // Not fatal, so a missing first symbol does not hide the result for the second.
            EXPECT_TRUE(found) << fxtest::Narrow(name);
        }
    });
}

using Case = fxtest::XmlCase;
using fxtest::Element;

// Each changed value differs from its default, so an attribute that is dropped on reading or
// writing shows up. The speed of 0 in the second row must come back as 0 and not as the default
// 100.
const Case kCases[] = {
    {"Strobe", "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"100\"",
        "apply=\"word\" apply_delay=\"0\" display=\"random\" speed=\"250\""},
    {"Strobe 2", "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"100\"",
        "apply=\"line\" apply_delay=\"75\" display=\"middle_out_lr\" speed=\"0\""},
};

class StrobeParamsTest : public fxtest::FamilyFileTest<RegisterGraphicBEffects> {
protected:
    // Takes ownership of the effect that ReadEffectText returns. It may be null, so callers check
    // before use.
    std::unique_ptr<text_fx> Read(const std::string& element)
    {
        return std::unique_ptr<text_fx>(ReadEffectText(scratch, element, false));
    }
};

TEST_F(StrobeParamsTest, BothAreFoundAndClonedWithTheirDefaults)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::wstring name = fxtest::Wide(c.name);
        const std::int32_t index = fxtest::EntryIndex(registry(), name);
        ASSERT_GE(index, 0);
        // With false the registry returns its own prototype, held here as a plain pointer and not
        // freed; with true it returns a new copy, which the caller owns.
        text_fx* prototype = registry().EffectAt(index, false, FxList::kEntry);
        std::unique_ptr<text_fx> clone(registry().EffectAt(index, true, FxList::kEntry));
        ASSERT_NE(clone, nullptr);
        EXPECT_NE(clone.get(), prototype);
        EXPECT_EQ(clone->alias, name);
        EXPECT_EQ(clone->uses_letter_clip, 1);
        ASSERT_NE(clone->out_fx, nullptr);
        EXPECT_EQ(clone->out_fx->name, L"[None]");
        // The exit effect must be copied along with its owner. If both shared one, each would
        // delete it, and a change to one item's exit would alter the prototype.
        EXPECT_NE(clone->out_fx.get(), prototype->out_fx.get());
        EXPECT_EQ(Written(*clone), Element(c.name, c.defaults));
    }
}

TEST_F(StrobeParamsTest, ElementsReadBackAsWritten)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string element = Element(c.name, c.changed);
        auto effect = Read(element);
        ASSERT_NE(effect, nullptr);
        // Reading and writing must give the same text, so attribute order and number format count
        // as well as the values.
        EXPECT_EQ(Written(*effect), element);
        // Without speed the element keeps 100 ms.
        auto bare = Read(Element(c.name, "apply=\"word\""));
        ASSERT_NE(bare, nullptr);
        EXPECT_EQ(static_cast<SpeedClipEffect&>(*bare).speed, 100);
    }
}

using toolbox::Rect;

// "Speed:" at 10, the field at 58 showing 0.10 with no key filter, "sec"
// at 116, all 58 down; the exit rows 8 below.
class StrobePanelTest : public FxPanelTest { };

TEST_F(StrobePanelTest, TheSpeedRowTakesAnyKey)
{
    for (auto make : {fxtest::Make<StrobeEffect>, fxtest::Make<Strobe2Effect>}) {
        std::unique_ptr<text_fx> fx(make());
        SCOPED_TRACE(fxtest::Narrow(fx->name));
        Show(*fx);
        const std::vector<fxtest::Own> own = fxtest::TimeRow(L"Speed:", L"0.10");
        // Fatal, because the loop indexes both lists by the same i.
        ASSERT_EQ(fx->panel->param_controls.size(), own.size());
        for (std::size_t i = 0; i < own.size(); ++i) {
            Control& control = *fx->panel->param_controls[i];
            EXPECT_EQ(control.GetCommandID(), own[i].id);
            Rect r;
            control.GetBounds(r);
            EXPECT_EQ(r.left, own[i].left);
            EXPECT_EQ(r.top, own[i].top);
            EXPECT_EQ(r.right - r.left, own[i].width);
            // An entry with a label is a static text, compared by its control's text; one without
            // is the edit field, compared by what it shows.
            if (own[i].label) {
                EXPECT_EQ((*control.GetControlHandle())->text, own[i].label);
            } else {
                auto* field = dynamic_cast<EditText*>(&control);
                ASSERT_NE(field, nullptr);
                EXPECT_EQ(field->GetFilterMode(), 0);
                EXPECT_EQ(field->GetText(), own[i].shown);
            }
        }
        Rect group;
        fx->panel->out_group.GetBounds(group);
        EXPECT_EQ(group.top, 82);
        // The field shows seconds while the effect keeps milliseconds: 0.25 becomes 250 once
        // ControlsToParams has read it.
        static_cast<EditText&>(*fx->panel->param_controls[1]).SetText(L"0.25", false);
        EXPECT_TRUE(fx->ControlsToParams());
        EXPECT_EQ(static_cast<SpeedClipEffect&>(*fx).speed, 250);
        // The controls are taken away while the effect still exists; fx is destroyed at the end of
        // each round.
        fx->RemoveControls();
    }
}

} // namespace
