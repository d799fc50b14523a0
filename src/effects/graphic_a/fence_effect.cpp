/*
 * Builds one letter's clip as tables of tracks, once for the movie and once for the document.
 * FormSymbols lists the parts from the inside out: the letter, the fence shape and its scaled
 * copy, the fence's own animated clip, then the effect clip that places letter and fence together.
 * The tables come from callbacks, so they read the ids at the time they are built. A fence id of
 * zero means there is no fence, and Tracks then gives the letter alone.
 */
#include "effects/graphic_a/fence_effect.h"

#include <algorithm>

#include "effects/graphic_a/tint_script.h"
#include "swf/do_action_tag.h"

using namespace fxtable;
using Kind = FxStep::Kind;

FenceEffect::FenceEffect()
{
    SetName(L"Fence", true);
    InitDefaults();
}

const FxParamTable* FenceEffect::Params() const
{
    static const FxParamRow rows[] = {
        SpeedRow(2000),
        FxColorRow("fence_color", FxField<&FenceEffect::fence_color>(), 0xFFFFFFFF),
    };
    static const FxParamTable table{
        .rows = rows, .default_apply_delay = 200, .default_apply = kLetter, .exit_rows_below = 20};
    return &table;
}

// Zero is the mark Tracks tests for, so after this call the effect draws without a fence until the
// ids are set again.
void FenceEffect::ForgetPictures() { fence_shape_id = fence_scaled_id = fence_anim_id = 0; }

std::vector<FxSymbol> FenceEffect::FormSymbols(Form form)
{
    std::vector<FxSymbol> symbols{FxSymbol::StyleLetter(&letter_clip_id)};
    // The animated clip is listed just when the shape could be added, because its table places
    // fence_scaled_id.
    if (AddScaledShape(symbols, form, 1002, FontScale(25), &fence_shape_id, &fence_scaled_id, L"FenceShape%u",
            L"FenceShapeScaled%u"))
        symbols.push_back(TableSymbol(&fence_anim_id, L"FenceAnim%u", [this](Form f) { return FenceTable(f); }));
    symbols.push_back(EffectClip());
    return symbols;
}

FxTable FenceEffect::FenceTable(Form form) const
{
    const std::int64_t f = F();
    // The two runs add up to f - 1 frames. With f = 24 the fence rises for 12 and collapses for
    // 11; with f = 25 it takes 12 and 12.
    const std::int64_t a = f / 2;
    // The movie's fence collapses to a point, the document's to a line.
    const FxState gone = form == Form::kSwf ? FxState{.scale_x = 0.0, .scale_y = 0.0, .alpha = 0.0}
                                            : FxState{.scale_x = 1.0, .scale_y = 0.0, .alpha = 0.0};
    return {.tracks = {{
                .depth = 1,
                .character = fence_scaled_id,
                .name = L"fence",
                .start = {.scale_x = 1.0, .scale_y = 0.25, .alpha = 0.0},
                .steps = {{.frames = a, .flags = kScale | kAlpha, .to = {}},
                    {.frames = f - a - 1, .flags = kScale | kAlpha, .to = gone}},
                // At the shortest speeds the fence stays unseen and the
                // effect clip takes it away.
                .rest_rule = false,
            }}};
}

FxTable FenceEffect::Tracks(Form form) const
{
    const bool swf = form == Form::kSwf;
    const std::int64_t f = F();
    // The same half as in FenceTable, so the letter's growth takes as many frames as the fence's
    // rise.
    const std::int64_t a = f / 2;
    const FxTrack letter{
        .depth = 2,
        .character = letter_clip_id,
        .name = L"ltr",
        .layer_name = L"Letter",
        .start = {.scale_x = 0.01, .scale_y = 0.01, .alpha = 0.0},
        .steps = {{.frames = a, .flags = kScale | kAlpha, .to = {}}},
    };
    if (fence_anim_id == 0)
        return {.tracks = {letter}};
    // Copied to a local so that the tint callback below holds the colour itself and needs neither
    // this effect nor its later settings.
    const std::uint32_t colour = fence_color;
    const std::int64_t removal = RemovalFrame(f - 1);
    const FxTrack fence{
        .depth = 1,
        .character = fence_anim_id,
        .name = L"fence",
        .layer_name = L"Fence",
        .steps = {{.kind = Kind::kHold,
            .frames = f - 1,
            .actions = [colour] { return tint::Actions(L"fence", colour); },
            .script = tint::ScriptLines(L"fence", colour)}},
        .remove_frame = removal,
        .place_matrix = FxMatrix::kNone,
        .place_colour = FxColour::kNone,
        .actions_before_placement = true,
        .fla_hold = false,
    };
    // The movie's table keeps its default stop. The document's turns that off with kNone, as its
    // extra layer carries the stop.
    if (swf)
        return {.tracks = {letter, fence}};
    // The document draws the fence's layer first and keeps its "stop();"
    // on a layer of its own, where the fence is gone and the letter stands.
    const FxTrack stop{
        .start_frame = std::max(removal, a),
        .end = {.stop = true},
        .fla_hold = false,
    };
    return {.tracks = {fence, letter, stop}, .stop = FxTable::Stop::kNone};
}
