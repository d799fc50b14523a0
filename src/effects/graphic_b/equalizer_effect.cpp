/*
 * Draws a column of bars under a letter and lets its height wander without end. The height is the
 * playhead: frame i of the effect clip shows i + 1 bars with the letter i steps up, so moving one
 * frame raises or lowers the column by one bar. An actions clip placed inside loops over two
 * frames and sends its parent a frame forward or back at random. Symbols measures the bar width
 * first, then lists the effect clip last, since Tracks reads the ids of the clips before it.
 */
#include "effects/graphic_b/equalizer_effect.h"

#include "animation/fx_action_list.h"
#include "fla/fla_document.h"
#include "fla/fla_elements.h"
#include "fla/fla_shape.h"
#include "fla/fla_timeline.h"
#include "swf/actions.h"
#include "swf/control_tags.h"
#include "swf/define_shape_tag.h"
#include "swf/define_sprite_tag.h"
#include "swf/display_list_tags.h"
#include "swf/do_action_tag.h"
#include "swf/swf_file_writer.h"
#include "swf/swf_shape.h"
#include "swf/swf_styles.h"

using namespace fxtable;

EqualizerEffect::EqualizerEffect()
{
    uses_letter_clip = 1;
    SetName(L"Equalizer", true);
    InitDefaults();
}

const FxParamTable* EqualizerEffect::Params() const
{
    // The bars' count, width and step are never shown or saved; the three
    // colours share one row, each button a gap from the one before.
    static const FxParamRow rows[] = {
        {.field = FxField<&EqualizerEffect::bar_count>(), .default_value = 5},
        {.field = FxField<&EqualizerEffect::line_width>(), .default_value = 50},
        {.field = FxField<&EqualizerEffect::bar_step>(), .default_value = 4},
        {.attribute = "line1_color",
            .field = FxField<&EqualizerEffect::line1_color>(),
            .kind = FxParamKind::kColor,
            .default_value = 0x00FF00,
            .min_value = 0,
            .max_value = 0xFFFFFFFF,
            .label = L"Colors:",
            .label_width = 40,
            .field_width = 32,
            .control_id = 6000,
            .button_apart = true},
        {.attribute = "line2_color",
            .field = FxField<&EqualizerEffect::line2_color>(),
            .kind = FxParamKind::kColor,
            .default_value = 0x00FFFF,
            .min_value = 0,
            .max_value = 0xFFFFFFFF,
            .field_width = 32,
            .same_row = true},
        {.attribute = "line3_color",
            .field = FxField<&EqualizerEffect::line3_color>(),
            .kind = FxParamKind::kColor,
            .default_value = 0x0000FF,
            .min_value = 0,
            .max_value = 0xFFFFFFFF,
            .field_width = 32,
            .same_row = true},
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 500, .default_apply = text_fx::kLetter};
    return &table;
}

// Splits the column at 40 and 80 per cent of bar_count: with 5 bars the limits are 2 and 4, so
// bars 0 and 1 take line1_color, 2 and 3 line2_color, and 4 line3_color. With bar_count 0 both
// limits are 0, and the single bar that Bars still grants takes line3_color.
std::uint32_t EqualizerEffect::BandColour(std::int32_t i) const
{
    const std::int64_t n = bar_count;
    if (i < T(0.4 * static_cast<double>(n)))
        return line1_color;
    if (i < T(0.8 * static_cast<double>(n)))
        return line2_color;
    return line3_color;
}

std::uint16_t EqualizerEffect::DefineLineSwf(SwfFileWriter* writer, std::uint16_t* id_counter)
{
    // A white line w / 2 pixels long and 2 thick, centred on its origin,
    // drawn from its right end, in a one-frame clip of its own.
    const std::int32_t w = line_width;
    std::uint16_t shape_id = 0;
    if (!NextId(id_counter, &shape_id))
        return 0;
    auto shape = std::make_unique<DefineShapeTag>();
    shape->SetId(shape_id);
    // In twips: with w = 50 the line runs from -250 to 250, which is 25 pixels, and the 40-twip
    // stroke reaches 20 to either side of y 0.
    shape->bounds = std::make_unique<SwfRect>(-5 * w, -20, 5 * w, 20);
    shape->shape = std::make_unique<SwfShapeWithStyle>(false);
    SwfShapeWithStyle& styled = *shape->shape;
    auto fill = std::make_unique<SwfFillStyle>(false);
    fill->type = 0x00;
    fill->colour = std::make_unique<SwfRgb>(255, 255, 255);
    styled.fillStyles = std::make_unique<SwfFillStyleArray>(false);
    styled.fillStyles->Add(std::move(fill));
    styled.lineStyles = std::make_unique<SwfLineStyleArray>(false);
    styled.lineStyles->Add(std::make_unique<SwfLineStyle>(40, std::make_unique<SwfRgb>(255, 255, 255), false));
    styled.SetFillBits(15);
    styled.SetLineBits(15);
    auto start = std::make_unique<StyleChangeRecord>(kStyleMoveTo | kStyleFill0 | kStyleFill1 | kStyleLine, &styled);
    start->moveX = 5 * w;
    start->moveY = 0;
    start->fillStyle0 = 1;
    start->fillStyle1 = 1;
    start->lineStyle = 1;
    styled.Add(std::move(start));
    styled.Add(std::make_unique<StraightEdgeRecord>(-10 * w, 0, kLineHorizontal));
    styled.Add(std::make_unique<EndShapeRecord>());
    // Without a writer the shape is freed on return, but its id stays taken and the clip is still
    // asked for below.
    if (writer)
        writer->AddTag(shape.release(), false);
    return DefineOneFrameClipSwf(shape_id, writer, id_counter);
}

std::uint16_t EqualizerEffect::DefineLineFla(FlaDocument* document, const std::wstring& name) const
{
    // The same line in the document's half-twips.
    const std::int32_t w = line_width;
    const std::uint32_t white = PackRgba(255, 255, 255, 255);
    FlaSymbol* symbol = document->AddSymbol();
    symbol->SetName(name);
    auto* shape = new FlaShape;
    auto* line = new FlaLineStyle;
    line->SetColor(white);
    line->SetWidth(40);
    shape->AddLineStyle(line);
    auto* fill = new FlaFillStyle(FlaFillStyle::kSolid);
    fill->SetColor(white);
    shape->AddFillStyle(fill);
    auto* edge = new FlaStraightEdge;
    // Half-twips double the movie's figures: w = 50 starts the edge at -500, the movie's -250
    // twips. It is drawn from the left end here.
    edge->MoveTo(-10 * w, 0);
    edge->SetLineStyle(1);
    edge->SetFillStyle(1, 0);
    edge->SetAnchor(20 * w, 0);
    shape->edges.emplace_back(edge);
    symbol->timeline->AddLayer()->AddKeyframe()->SetShape(shape);
    return symbol->Id();
}

// The first frame draws a number from 0 to 99 and moves the parent forward below 50, back
// otherwise, an even chance; the second jumps back to the first, so the column takes one step
// every two frames. At either end of the parent's timeline a step that would leave it has no
// effect, which keeps the column between one bar and the full count without a test.
FxTable EqualizerEffect::ActionsClip(Form form) const
{
    FxTrack actions{.fla_hold = false};
    if (form == Form::kSwf) {
        actions.steps = {{.kind = FxStep::Kind::kHold, .frames = 1, .actions = [] {
                              return FxActionList()
                                  .Assemble(LR"(
                        Push(@"nextstep", 100) RandomNumber SetVariable
                        Push(@"nextstep") GetVariable ToNumber Push(50) Less2 NOT If back
                        SetTarget "../" NextFrame SetTarget ""
                        Jump done
                      back:
                        SetTarget "../" PreviousFrame SetTarget ""
                      done:)")
                                  .Finish();
                          }}};
        // GotoFrame counts from 0 and leaves the playhead stopped, so Play has to follow; the
        // document's gotoAndPlay counts the same frame as 1.
        actions.end.actions = [] { return FxActionList().Do<ActionGotoFrame>(0).Do<ActionPlay>().Finish(); };
    } else {
        actions.steps = {{.kind = FxStep::Kind::kHold,
            .frames = 1,
            .script = {L"nextstep = random(100);", L"if (Number(nextstep)<50) {", L"\ttellTarget(\"../\") {",
                L"\t\tnextFrame();", L"\t}", L"} else {", L"\ttellTarget(\"../\") {", L"\t\tprevFrame();", L"\t}",
                L"}"}}};
        actions.end.script = {L"gotoAndPlay(1);"};
    }
    // No Stop here, or the wandering would end after a single step.
    return {.tracks = {actions}, .stop = FxTable::Stop::kNone};
}

// The lambdas hold `this` and read the members when they are called, so the effect has to outlive
// the returned list and line_width must be set before the line is drawn.
std::vector<FxSymbol> EqualizerEffect::Symbols()
{
    // Bars as wide as the item's "W", never negative.
    line_width = WidthOfWOrAdvance();
    return {
        FxSymbol::StyleLetter(&letter_clip_id),
        {.kind = FxSymbol::Kind::kOwn,
            .id = &line_clip_id,
            .fla_name = L"Equalizer_Line%u",
            .own_swf = [this](SwfFileWriter* writer, std::uint16_t* ids) { return DefineLineSwf(writer, ids); },
            .own_fla
            = [this](FlaDocument* document, const std::wstring& name) { return DefineLineFla(document, name); }},
        {.id = &actions_clip_id,
            .fla_name = L"Equalizer_Actions%u",
            .table = [this](Form form) { return ActionsClip(form); }},
        {.id = &effect_clip_id, .fla_name = L"Equalizer_FX%u", .table = [this](Form form) { return Tracks(form); }},
    };
}

FxTable EqualizerEffect::Tracks(Form) const
{
    const std::int32_t n = Bars();
    const std::int32_t p = bar_step * 20;
    const std::int32_t y0 = Em() / 2;
    // Frame i shows bars 0 to i; in the document keyframe i holds them all.
    FxTable table{.stop = FxTable::Stop::kNone, .end_frame = n - 1};
    // One white line clip serves all the bands because each placement gives it its colour. With n
    // = 5 and p = 80 twips, bar 4 first appears in frame 4 at y0 - 320, above the bars already
    // there.
    for (std::int32_t i = 0; i < n; ++i)
        table.tracks.push_back({
            .depth = static_cast<std::uint16_t>(i + 1),
            .character = line_clip_id,
            .start_frame = i,
            .start = {.y = y0 - i * p},
            .place_colour = FxColour::kSolid,
            .solid_colour = BandColour(i),
            .fla_colour = FxFlaColour::kSolid,
            .fla_shares_layer = i > 0,
        });
    // The letter climbs one bar a frame; the actions clip steps the clip
    // from frame to frame.
    FxTrack letter{
        .depth = static_cast<std::uint16_t>(n + 1),
        .character = letter_clip_id,
        .name = L"ltr",
        .place_colour = FxColour::kNone,
    };
    letter.end.named = true;
    // Jump j lifts the letter by j * p, as far as the bar that appears in the same frame, so the
    // gap between the two stays y0. A single bar gives no jumps.
    for (std::int32_t j = 1; j < n; ++j)
        letter.steps.push_back({.kind = FxStep::Kind::kJump, .to = {.y = -j * p}, .named = true});
    table.tracks.push_back(letter);
    // This clip draws nothing; being placed in the effect clip is what makes that clip the `../`
    // its script moves.
    table.tracks.push_back({
        .depth = static_cast<std::uint16_t>(n + 2),
        .character = actions_clip_id,
        .place_matrix = FxMatrix::kNone,
        .place_colour = FxColour::kNone,
    });
    return table;
}
