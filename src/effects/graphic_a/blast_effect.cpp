/*
 * Shows a letter growing while two tinted copies of an explosion picture swell and fade over it.
 * The symbol list puts the picture's rectangle first, then a clip animating both copies, then the
 * effect clip that holds that animation beside the letter. An animation id of zero means there is
 * no explosion, and the effect clip then carries the letter alone. The movie and the document
 * share the motion but differ in some frame counts and in where the animation stops.
 */
#include "effects/graphic_a/blast_effect.h"

#include "effects/graphic_a/tint_script.h"
#include "swf/do_action_tag.h"

using namespace fxtable;
using Kind = FxStep::Kind;

BlastEffect::BlastEffect()
{
    SetName(L"Blast", true);
    InitDefaults();
}

const FxParamTable* BlastEffect::Params() const
{
    static const FxParamRow rows[] = {
        SpeedRow(800),
        FxColorRow("blast_color", FxField<&BlastEffect::blast_color>(), 0xFFFFFFFF),
    };
    static const FxParamTable table{
        .rows = rows, .default_apply_delay = 200, .default_apply = kLetter, .exit_rows_below = 20};
    return &table;
}

// The zero matters beyond tidiness: Tracks tests blast_anim_id to decide whether to place the
// explosion, so an id left from another build would bring in a character that does not belong to
// this one.
void BlastEffect::ForgetPictures() { blast_bitmap_id = explosion_id = blast_anim_id = 0; }

// The animation clip is listed only when the rectangle could be added, since its two tracks place
// that rectangle. The effect clip comes last because it uses both the letter and the animation. At
// 20 twips a pixel, the 150-pixel picture is 3000 units wide, so a corner at -1500 centres it.
std::vector<FxSymbol> BlastEffect::FormSymbols(Form form)
{
    std::vector<FxSymbol> symbols{FxSymbol::StyleLetter(&letter_clip_id)};
    // The movie's square just covers the picture; the document's is twice
    // as wide, with the picture placed alike.
    if (AddBitmapRectangle(symbols, form, 1001, BitmapKind::kLossless, {-1500, -1500, 3000, 3000},
            {-3000, -3000, 6000, 6000}, &blast_bitmap_id, &explosion_id, L"Blast_Explosion%u"))
        symbols.push_back(TableSymbol(&blast_anim_id, L"BlastAnim%u", [this](Form f) { return ExplosionTable(f); }));
    symbols.push_back(EffectClip());
    return symbols;
}

FxTable BlastEffect::ExplosionTable(Form form) const
{
    const bool swf = form == Form::kSwf;
    const std::int64_t f = F();
    // The swelling takes about two fifths of the time and the fade the rest, less one frame for
    // the placement: with f = 20 the runs are 8 and 11 frames, which end on frame 19, counted from
    // 0.
    const std::int64_t p = T(f * 0.4);
    // Giving both axes the same angle turns a copy without skewing it. The first holds 90 degrees
    // while swelling and turns to 80 as it fades; the second goes from 0 through -15 to -20 and
    // ends at three times its size.
    const struct {
        double angle, middle_scale, middle_angle, end_scale, end_angle;
    } copies[] = {{90, 0.8, 90, 1.2, 80}, {0, 1.0, -15, 3.0, -20}};
    // The table's own stop is switched off because one of the tracks carries it instead; with no
    // stop at all the clip would loop and the explosion would replay.
    FxTable table{.stop = FxTable::Stop::kNone};
    std::uint16_t depth = 1;
    for (const auto& c : copies) {
        table.tracks.push_back({
            .depth = depth++,
            .character = explosion_id,
            // Only the document names the copies.
            .name = swf ? L"" : L"blast",
            .start = {.scale_x = 0.25, .scale_y = 0.25, .angle0 = c.angle, .angle1 = c.angle},
            .steps = {{.frames = p,
                          .flags = kScale | kRotate,
                          .to = {.scale_x = c.middle_scale,
                              .scale_y = c.middle_scale,
                              .angle0 = c.middle_angle,
                              .angle1 = c.middle_angle},
                          .tween_kind = 6},
                {.frames = f - p - 1,
                    .flags = kScale | kRotate | kAlpha,
                    .to = {.scale_x = c.end_scale,
                        .scale_y = c.end_scale,
                        .angle0 = c.end_angle,
                        .angle1 = c.end_angle,
                        .alpha = 0.0},
                    .tween_kind = 6}},
            .place_colour = FxColour::kNone,
            // At the shortest speeds the copies keep their first state and
            // the effect clip takes them away.
            .rest_rule = false,
        });
    }
    // The movie stops right after the first copy's last frame, the
    // document on the second copy's last keyframe.
    table.tracks[swf ? 0 : 1].end.stop = true;
    return table;
}

FxTable BlastEffect::Tracks(Form form) const
{
    const bool swf = form == Form::kSwf;
    const std::int64_t f = F();
    const std::int64_t h = f / 2;
    // The letter is full size about halfway through: with f = 20 its run is 10 frames in the movie
    // and 11 in the document. At depth 1 it lies beneath the explosion at depth 2.
    FxTable clip{.tracks = {{
                     .depth = 1,
                     .character = letter_clip_id,
                     .name = L"ltr",
                     .layer_name = L"Letter",
                     .start = {.scale_x = 0.1, .scale_y = 0.1, .alpha = 0.0},
                     // The document's tween starts in the placement's frame.
                     .steps = {{.frames = swf ? h : h + 1, .flags = kScale | kAlpha, .to = {}}},
                     .fla_colour = FxFlaColour::kPlain,
                 }}};
    if (blast_anim_id == 0)
        return clip;
    // The colour is copied so that the action function does not depend on this object when it is
    // called. The name given to the tint script must match the track's name, as that is how the
    // script finds the clip to colour.
    const std::uint32_t colour = blast_color;
    clip.tracks.push_back({
        .depth = 2,
        .character = blast_anim_id,
        .name = L"blast",
        .layer_name = L"Blast",
        .steps = {{.kind = Kind::kHold,
            .frames = f,
            .actions = [colour] { return tint::Actions(L"blast", colour); },
            .script = tint::ScriptLines(L"blast", colour)}},
        .remove_frame = RemovalFrame(f),
        .place_matrix = FxMatrix::kNone,
        .place_colour = FxColour::kNone,
        .actions_before_placement = true,
        .fla_hold = false,
    });
    return clip;
}
