// Three effects of the families still to come, written on the animation
// table as the effect files will be (their parameters, timing and tables),
// and checked against what their documents say they write: a letter that
// turns in with the FLA tween's own rotation while two copies split off
// ("Flip In Split"), a clip of four sections that jumps to one of them at
// random while a blast clip turns at a random angle ("Explode In"), and a
// whole-text table written straight into the item's sprite and symbol
// ("Spinner"). None of them is registered.
#include <gtest/gtest.h>

#include <algorithm>

#include "../effects/support/fx_build_support.h"
#include "../effects/support/fx_fla_layers.h"
#include "animation/clip_track_effect.h"
#include "animation/fx_action_list.h"
#include "animation/fx_table.h"
#include "animation/whole_text_effect.h"
#include "core/font.h"
#include "fla/fla_timeline.h"
#include "fla_writers/fla_document5.h"

namespace {

using fxtable::kAlpha;
using fxtable::kMove;
using fxtable::kRotate;
using fxtable::kScale;
using fxtable::T;
using V = std::vector<std::string>;
using Kind = FxStep::Kind;

// The lines of one frame of a sprite's dump.
V Frame(const V& lines, int frame)
{
    const std::string prefix = std::to_string(frame) + ": ";
    V out;
    for (const auto& line : lines)
        if (line.rfind(prefix, 0) == 0)
            out.push_back(line.substr(prefix.size()));
    return out;
}

// ---- "Flip In Split": a rotation step with the tween's turn and count

class FlipInSplitTrial : public ClipTrackEffect {
public:
    std::int32_t speed = 2000;
    FlipInSplitTrial() { uses_letter_clip = 1; }

    FxTable Tracks(Form form) const override
    {
        const std::int64_t f = MsToFrames(speed);
        const std::int64_t f1 = f >> 1;
        const std::int64_t f2 = f - f1;
        const std::int32_t h = Em();
        const auto p = static_cast<std::int32_t>(T(-h * 1.5));
        const auto q = static_cast<std::int32_t>(T(h * 1.5));
        // The movie computes the turn frame by frame; the document leaves
        // it to one clockwise turn of the tween.
        const double turn = form == Form::kSwf ? -359.0 : 0.0;
        const FxTrack letter{
            .depth = 1,
            .character = letter_clip_id,
            .name = L"ltr",
            .layer_name = L"Letter",
            .start = {.x = p, .y = q, .angle0 = turn, .angle1 = turn, .alpha = 0.0},
            .steps = {{.frames = f1,
                .flags = kMove | kScale | kRotate | kAlpha,
                .to = {},
                .tween_kind = 6,
                .rotation = 1,
                .rotation_count = 1}},
            .fla_colour = FxFlaColour::kPlain,
        };
        auto copy = [&](std::uint16_t depth, FxState to, bool carries_stop) {
            return FxTrack{
                .depth = depth,
                .character = letter_clip_id,
                .name = L"ltr",
                .start_frame = f1,
                .start = {.alpha = 0.8},
                .steps = {{.frames = f2 - 1, .flags = kMove | kScale | kAlpha, .to = to}},
                // In the document the first copy's layer just ends; the
                // second one's holds the stop in the frame after.
                .remove_frame = form == Form::kSwf || carries_stop ? f : -1,
                .place_matrix = FxMatrix::kNone,
                .fla_colour = FxFlaColour::kPlain,
                .fla_hold = false,
            };
        };
        return {.tracks = {letter, copy(2, {.x = q, .y = p, .scale_x = 4.0, .scale_y = 4.0, .alpha = 0.0}, false),
                    copy(3, {.x = -h, .y = -h, .scale_x = 0.5, .scale_y = 0.5, .alpha = 0.0}, true)}};
    }
};

TEST(FxTableTrials, FlipInSplitTurnsInWhileTwoCopiesSplitOff)
{
    Font font;
    font.SetSize(12); // h 240, P -360, Q 360
    auto writer = RateOnlyWriter(12.0f);
    FlipInSplitTrial fx;
    fx.swf_writer = writer.get();
    fx.build_item.font = &font;
    fx.letter_clip_id = 40;
    DefineSpriteTag clip;
    ASSERT_TRUE(fx.Tracks(FxForm::kSwf).BuildSwf(clip)); // F 24, F1 12, F2 12
    const V lines = fxtest::DumpSprite(clip);
    // cos 1° and sin 1° as 16.16 terms: 65526, 1144 and -1143 (one nearer zero).
    EXPECT_EQ(Frame(lines, 0), V{"place d1 c40 'ltr' t-360,360 s65526,65526 r1144,-1143 a0"});
    EXPECT_EQ(Frame(lines, 12),
        (V{"move d1 t0,0 s65536,65536 r0,0 a256", "place d2 c40 'ltr' a205", "place d3 c40 'ltr' a205"}));
    EXPECT_EQ(Frame(lines, 24), (V{"remove d2", "remove d3", "do [Stop]"}));
    // The copies move on frames 13 to 23 and end where the Part puts them.
    const auto end = fxtest::ShownAt(clip, 23);
    EXPECT_EQ(end.at(2).x, 360);
    EXPECT_EQ(end.at(2).y, -360);
    EXPECT_EQ(end.at(2).sx, 262144);
    EXPECT_EQ(end.at(3).sx, 32768);
    EXPECT_EQ(end.at(3).alpha, 0);
    EXPECT_EQ(Frame(lines, 13).size(), 2u) << "the letter is at rest; both copies move";

    FlaDocument5 document;
    document.SetFrameRate(12);
    FlipInSplitTrial fla;
    fla.fla_document = &document;
    fla.build_item.font = &font;
    fla.letter_clip_id = 40;
    FlaTimeline& timeline = *document.AddSymbol()->timeline;
    ASSERT_TRUE(fla.Tracks(FxForm::kFla).BuildFla(timeline));
    ASSERT_EQ(timeline.layers.size(), 3u);
    EXPECT_EQ(timeline.layers[0]->name, L"Letter");
    EXPECT_EQ(fxtest::DumpLayer(*timeline.layers[0]),
        (V{"d11 tween kind6 rot1x1 | c40 'ltr' @-360,360 ct4:0", "d12 | c40 @0,0"}));
    EXPECT_EQ(fxtest::DumpLayer(*timeline.layers[1]),
        (V{"d11", "d10 tween kind2 | c40 'ltr' @0,0 ct4:205", "d0 | c40 @360,-360 m262144,262144,0,0 ct4:0"}));
    EXPECT_EQ(fxtest::DumpLayer(*timeline.layers[2]),
        (V{"d11", "d10 tween kind2 | c40 'ltr' @0,0 ct4:205", "d0 | c40 @-240,-240 m32768,32768,0,0 ct4:0",
            "d0 {stop();}"}));
}

// ---- "Explode In": sections, a random jump between them, actions before a placement

class ExplodeInTrial : public ClipTrackEffect {
public:
    std::int32_t fade_speed = 800;
    std::uint16_t blast_anim_id = 0;
    ExplodeInTrial() { uses_letter_clip = 1; }

    FxTable Tracks(Form form) const override
    {
        const std::int64_t p = MsToFrames(fade_speed);
        const std::int64_t a = T(0.75 * static_cast<double>(p));
        const std::int64_t b = p - a;
        const std::int64_t length = 2 * p + 1;
        const double s = Em();
        const FxState spots[4] = {
            {.x = static_cast<std::int32_t>(-2 * s), .y = static_cast<std::int32_t>(T(-2.1 * s))},
            {.x = static_cast<std::int32_t>(T(-1.8 * s)), .y = static_cast<std::int32_t>(2 * s)},
            {.x = static_cast<std::int32_t>(T(2.3 * s)), .y = static_cast<std::int32_t>(T(-1.8 * s))},
            {.x = static_cast<std::int32_t>(2 * s), .y = static_cast<std::int32_t>(T(2.5 * s))},
        };
        auto small = [](FxState spot) {
            spot.scale_x = spot.scale_y = 0.1;
            return spot;
        };
        FxTrack letter{.depth = 1, .character = letter_clip_id, .name = L"ltr", .layer_name = L"Letter"};
        letter.start = small(spots[0]);
        // Every section grows the letter on its spot, waits, flies it home
        // and stops; the next one begins with a jump to its own spot.
        for (int i = 0; i < 4; ++i) {
            if (i > 0)
                letter.steps.push_back({.kind = Kind::kJump, .to = small(spots[i]), .stop = true});
            letter.steps.push_back({.frames = a, .flags = kScale, .to = spots[i], .named = i > 0});
            letter.steps.push_back({.kind = Kind::kHold, .frames = b});
            letter.steps.push_back({.frames = p, .flags = kMove, .to = {}, .tween_kind = 0});
        }
        letter.end.stop = true;
        // The clip ends with the last section, whatever the blast layer holds.
        FxTable table{.tracks = {letter}, .stop = FxTable::Stop::kNone, .end_frame = 4 * length - 1};
        // The blast of each section, turned at random as it is placed: a
        // depth of its own in the movie, one layer for all four in the document.
        const std::wstring turn = L"setProperty(\"blast\", _rotation, Number(random(360)));";
        if (form == Form::kSwf) {
            for (int i = 0; i < 4; ++i)
                table.tracks.push_back({
                    .depth = static_cast<std::uint16_t>(i + 2),
                    .character = blast_anim_id,
                    .name = L"blast",
                    .start_frame = i * length,
                    .start = spots[i],
                    .end = {.actions =
                                [] {
                                    return FxActionList()
                                        .Assemble(LR"(Push("blast", 10.0f, 360) RandomNumber ToNumber SetProperty)")
                                        .Finish();
                                }},
                    .remove_frame = i * length + p + 1,
                    .actions_before_placement = true,
                });
        } else {
            FxTrack blast{
                .depth = 2, .character = blast_anim_id, .name = L"blast", .start = spots[0], .fla_hold = false};
            for (int i = 0; i < 4; ++i) {
                blast.steps.push_back({.kind = Kind::kHold, .frames = p + 1, .named = i > 0, .script = {turn}});
                blast.steps.push_back({.kind = Kind::kGap, .frames = p, .to = spots[std::min(i + 1, 3)]});
            }
            table.tracks.push_back(blast);
        }
        table.tracks.push_back(fxtable::RandomSectionJump(4, length));
        return table;
    }
};

TEST(FxTableTrials, ExplodeInJumpsToOneOfFourSections)
{
    Font font;
    font.SetSize(10); // S 200: spots (-400, -420), (-360, 400), (459, -360), (400, 500)
    auto writer = RateOnlyWriter(12.0f);
    ExplodeInTrial fx;
    fx.swf_writer = writer.get();
    fx.build_item.font = &font;
    fx.letter_clip_id = 40;
    fx.blast_anim_id = 43;
    DefineSpriteTag clip;
    ASSERT_TRUE(fx.Tracks(FxForm::kSwf).BuildSwf(clip)); // P 10, A 7, B 3, sections of 21 frames
    const V lines = fxtest::DumpSprite(clip);
    const std::string turn = "do [Push \"blast\", 10.0000, 360] [RandomNumber] [ToNumber] [SetProperty]";
    const std::string jump = "do [Push 4] [RandomNumber] [Push 21] [Multiply] [Push 1] [Add2] [GotoFrame2]";
    // The letter first, the blast's turn ahead of its placement, the jump last.
    EXPECT_EQ(Frame(lines, 0),
        (V{"place d1 c40 'ltr' t-400,-420 s6554,6554", turn, "place d2 c43 'blast' t-400,-420", jump}));
    EXPECT_EQ(Frame(lines, 7), V{"move d1 t-400,-420 s65536,65536"}) << "grown on its spot";
    EXPECT_EQ(Frame(lines, 8), V{}) << "it waits";
    EXPECT_EQ(Frame(lines, 11), (V{"move d1 t-360,-378", "remove d2"}));
    EXPECT_EQ(Frame(lines, 20), (V{"move d1 t0,0", "do [Stop]"}));
    EXPECT_EQ(Frame(lines, 42), (V{"move d1 t459,-360 s6554,6554", turn, "place d4 c43 'blast' t459,-360"}));
    EXPECT_EQ(Frame(lines, 83), (V{"move d1 t0,0", "do [Stop]"}));
    // The blast's turn and the jump, action by action: each value in a push of its own in the jump.
    const FxTable table = fx.Tracks(FxForm::kSwf);
    EXPECT_EQ(fxtest::ActionBytes(*table.tracks[1].end.actions()),
        (std::vector<std::uint8_t>{0x96, 0x11, 0x00, 0x00, 'b', 'l', 'a', 's', 't', 0x00, 0x01, 0x00, 0x00, 0x20, 0x41,
            0x07, 0x68, 0x01, 0x00, 0x00, 0x30, 0x4A, 0x23}));
    EXPECT_EQ(fxtest::ActionBytes(*table.tracks.back().end.actions()),
        (std::vector<std::uint8_t>{0x96, 0x05, 0x00, 0x07, 0x04, 0x00, 0x00, 0x00, 0x30, 0x96, 0x05, 0x00, 0x07, 0x15,
            0x00, 0x00, 0x00, 0x0C, 0x96, 0x05, 0x00, 0x07, 0x01, 0x00, 0x00, 0x00, 0x47, 0x9F, 0x01, 0x00, 0x01}));

    FlaDocument5 document;
    document.SetFrameRate(12);
    ExplodeInTrial fla;
    fla.fla_document = &document;
    fla.build_item.font = &font;
    fla.letter_clip_id = 40;
    fla.blast_anim_id = 43;
    FlaTimeline& timeline = *document.AddSymbol()->timeline;
    ASSERT_TRUE(fla.Tracks(FxForm::kFla).BuildFla(timeline));
    ASSERT_EQ(timeline.layers.size(), 3u);
    EXPECT_EQ(timeline.layers[0]->name, L"Letter");
    const V letter = fxtest::DumpLayer(*timeline.layers[0]);
    ASSERT_EQ(letter.size(), 16u);
    EXPECT_EQ(V(letter.begin(), letter.begin() + 5),
        (V{"d6 tween kind2 | c40 'ltr' @-400,-420 m6554,6554,0,0", "d2 | c40 @-400,-420", "d9 tween | c40 @-400,-420",
            "d0 | c40 @0,0 {stop();}", "d6 tween kind2 | c40 'ltr' @-360,400 m6554,6554,0,0"}));
    EXPECT_EQ(letter.back(), "d0 | c40 @0,0 {stop();}");
    const std::string script = " {setProperty(\"blast\", _rotation, Number(random(360)));}";
    EXPECT_EQ(fxtest::DumpLayer(*timeline.layers[1]),
        (V{"d10 | c43 'blast' @-400,-420" + script, "d9", "d10 | c43 'blast' @-360,400" + script, "d9",
            "d10 | c43 'blast' @459,-360" + script, "d9", "d10 | c43 'blast' @400,500" + script, "d9"}));
    EXPECT_EQ(fxtest::DumpLayer(*timeline.layers[2]), V{"d0 {gotoAndPlay((random(4)*21)+1);}"});
}

// ---- "Spinner": a whole-text table written into the item

using Line = WholeTextEffect::Line;

// Every line turns half a revolution about its own centre, all at once.
FxTable SpinnerTable(FxForm form, const std::vector<Line>& lines, std::int64_t f, std::int32_t em, std::int64_t hold)
{
    const std::int64_t h = f >> 1;
    const std::int64_t r = f - h;
    const bool swf = form == FxForm::kSwf;
    // The line symbols hold their glyphs half a font size higher.
    const std::int32_t y = swf ? 0 : em >> 1;
    FxTable table{.stop = FxTable::Stop::kNone, .end_frame = f + hold};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::int32_t x = lines[i].x;
        const FxState thin_back{.x = x, .y = y, .scale_x = 0.01, .angle0 = 180};
        const FxState thin_front{.x = x, .y = y, .scale_x = 0.01};
        FxTrack line{
            .depth = static_cast<std::uint16_t>(2 * i + 1),
            .character = lines[i].character,
            .start = {.x = x, .y = y, .angle0 = 180, .alpha = swf ? 0.1 : 0.0},
            .fla_colour = FxFlaColour::kPlain,
        };
        if (swf)
            line.steps
                = {{.frames = h, .flags = kScale | kAlpha, .to = thin_back}, {.kind = Kind::kJump, .to = thin_front},
                    {.frames = r, .flags = kScale, .to = {.x = x}, .from = thin_front}};
        else
            line.steps = {{.frames = h, .to = thin_back, .tween_kind = 6}, {.kind = Kind::kHold, .frames = 1},
                {.frames = r - 1, .to = {.x = x, .y = y}, .from = thin_front, .tween_kind = 6}};
        table.tracks.push_back(line);
    }
    return table;
}

// "Spinner" on the whole-text base: its speed row without "sec", the exit
// rows 20 below, and line i of the exit pass at track i.
class SpinnerTrial : public fx_class<SpinnerTrial, WholeTextEffect> {
public:
    std::int32_t speed = 2000;
    SpinnerTrial() { SetDefaults(); }

    const FxParamTable* Params() const override
    {
        static const FxParamRow rows[] = {{.attribute = "speed",
            .field = FxField<&SpinnerTrial::speed>(),
            .kind = FxParamKind::kMsNoUnit,
            .default_value = 2000,
            .min_value = 0,
            .label = L"Speed:",
            .label_width = 40,
            .field_width = 50,
            .key_filter = 6}};
        static const FxParamTable table{.rows = rows,
            .default_apply_delay = 0,
            .default_apply = kAll,
            .base_rows = kFxExitRows,
            .exit_rows_below = 20};
        return &table;
    }
    std::uint32_t UnitFrames() const override { return MsToFrames(speed); }
    std::uint32_t UnitMs() const override { return static_cast<std::uint32_t>(speed); }

protected:
    ItemTable LinesTable(FxForm form, const std::vector<Line>& lines) const override
    {
        ItemTable item{.table = SpinnerTable(form, lines, MsToFrames(speed), Em(), MsToFrames(build_item.duration))};
        const std::int32_t y = form == FxForm::kSwf ? 0 : Em() >> 1;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            LineExit exit{.track = i};
            exit.placed.Set(lines[i].character, lines[i].x, y, 1.0, 1.0, 0, 0);
            item.exits.push_back(exit);
        }
        return item;
    }
};

TEST(FxTableTrials, SpinnerTurnsEveryLineInTheItemItself)
{
    // 12 fps and the default 2000 ms: f 24, h 12, r 12.
    DefineSpriteTag item;
    ASSERT_TRUE(SpinnerTable(FxForm::kSwf, {{.character = 7, .width = 4000}}, 24, 240, 0).BuildSwf(item));
    const V lines = fxtest::DumpSprite(item);
    EXPECT_EQ(Frame(lines, 0), V{"place d1 c7 t0,0 s-65535,65536 r0,0 a26"}) << "mirrored and faint";
    EXPECT_EQ(Frame(lines, 12), V{"move d1 t0,0 s-654,65536 r0,0 a256"});
    EXPECT_EQ(Frame(lines, 13), V{"move d1 t0,0 s655,65536"}) << "the flip, with no colour";
    EXPECT_EQ(Frame(lines, 25), V{"move d1 t0,0 s65536,65536"});
    EXPECT_EQ(lines.size(), 26u) << "no Stop: the item plays on";
    const auto shown = fxtest::ShownAt(item, 25);
    EXPECT_EQ(shown.at(1).alpha, 256) << "the second run keeps the alpha the first one reached";

    // Three lines start together at depths 1, 3 and 5; left and right
    // alignments put each line's centre on its laid-out centre.
    DefineSpriteTag three;
    ASSERT_TRUE(
        SpinnerTable(FxForm::kSwf, {{7, 3001, 1500}, {8, 3001, 1500}, {9, 100, 50}}, 24, 240, 0).BuildSwf(three));
    EXPECT_EQ(Frame(fxtest::DumpSprite(three), 0),
        (V{"place d1 c7 t1500,0 s-65535,65536 r0,0 a26", "place d3 c8 t1500,0 s-65535,65536 r0,0 a26",
            "place d5 c9 t50,0 s-65535,65536 r0,0 a26"}));
    DefineSpriteTag right;
    ASSERT_TRUE(SpinnerTable(FxForm::kSwf, {{7, 3001, -1500}}, 24, 240, 0).BuildSwf(right));
    EXPECT_EQ(Frame(fxtest::DumpSprite(right), 0), V{"place d1 c7 t-1500,0 s-65535,65536 r0,0 a26"});

    // The symbol: spans 12, 1 and 11, then the item's 2 seconds and one frame.
    FlaDocument5 document;
    FlaTimeline& timeline = *document.AddSymbol()->timeline;
    ASSERT_TRUE(SpinnerTable(FxForm::kFla, {{.character = 7, .width = 4000}}, 24, 240, 24).BuildFla(timeline));
    ASSERT_EQ(timeline.layers.size(), 1u);
    EXPECT_EQ(fxtest::DumpLayer(*timeline.layers[0]),
        (V{"d11 tween kind6 | c7 @0,120 m-65535,65536,0,0 ct4:0", "d0 | c7 @0,120 m-654,65536,0,0",
            "d10 tween kind6 | c7 @0,120 m655,65536,0,0", "d24 | c7 @0,120"}));
}

// The base builds the lines, writes the table into the item, hands each
// line to the exit pass through its unit and ends with the loop actions;
// the lines' x follows the alignment.
TEST(FxTableTrials, WholeTextBaseBuildsTheItemFromTheLinesTable)
{
    FontFixture fonts; // letters 10 points wide: a line "ab" is 400 twips
    Font font;
    font.SetSize(12);
    SpinnerTrial fx;
    fx.SetOutFx(new text_fx);
    EXPECT_EQ(fx.apply, text_fx::kAll);
    fxtest::ItemMovie movie;
    const FxItemFacts facts = fxtest::ItemFacts(font, L"ab\rcd", 1000);
    const std::uint16_t id = movie.Build(fx, facts);
    ASSERT_NE(id, 0) << fxtest::Narrow(fx.build_error);
    const V lines = movie.Finish(id);
    // The item sprite first, then one line sprite per line.
    EXPECT_EQ(
        Frame(lines, 0), (V{"place d1 c2 t200,0 s-65535,65536 r0,0 a26", "place d3 c3 t200,0 s-65535,65536 r0,0 a26"}));
    EXPECT_EQ(Frame(lines, 13), (V{"move d1 t200,0 s655,65536", "move d3 t200,0 s655,65536"}));
    EXPECT_NE(fxtest::StopFrame(*fxtest::FindSprite(movie.tags, id)), -1) << "the loop actions end the item";
    ASSERT_NE(fx.FindSwfUnit(3), nullptr);
    EXPECT_EQ(fx.FindSwfUnit(3)->character, 3u);
    EXPECT_EQ(fx.FindSwfUnit(3)->x, 200);

    // Right-aligned in the document: one layer per line, each line's exit unit on its layer.
    fxtest::ItemDocument document;
    SpinnerTrial fla;
    fla.SetOutFx(new text_fx);
    FxItemFacts right = facts;
    right.halign = 2;
    const std::uint16_t symbol = document.Build(fla, right);
    ASSERT_NE(symbol, 0) << fxtest::Narrow(fla.build_error);
    const auto layers = document.Layers(symbol);
    ASSERT_GE(layers.size(), 2u);
    ASSERT_EQ(layers[0].size(), 4u);
    EXPECT_EQ(layers[0][0].substr(0, 17), "d11 tween kind6 |");
    EXPECT_NE(layers[0][0].find("@-200,120"), std::string::npos) << layers[0][0];
    EXPECT_EQ(layers[0][3].substr(0, 3), "d12") << "the last keyframe lasts the item's second";
    const FlaSymbol* item = fxtest::FindSymbol(document.document, symbol);
    ASSERT_NE(fla.FindFlaUnit(item->timeline->layers[1].get()), nullptr);
    EXPECT_EQ(fla.FindFlaUnit(item->timeline->layers[1].get())->y, 120);
}

} // namespace
