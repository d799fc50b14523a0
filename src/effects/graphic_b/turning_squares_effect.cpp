#include "effects/graphic_b/turning_squares_effect.h"

#include "animation/fx_limits.h"
#include "animation/fx_rgb.h"
#include "fla/fla_document.h"
#include "fla/fla_elements.h"
#include "fla/fla_shape.h"
#include "fla/fla_timeline.h"
#include "fla/fla_value_records.h"
#include "swf/define_shape_tag.h"
#include "swf/define_sprite_tag.h"
#include "swf/display_list_tags.h"
#include "swf/swf_file_writer.h"
#include "swf/swf_styles.h"

using namespace fxtable;
using fxrgb::Channel;

TurningSquaresEffect::TurningSquaresEffect()
{
    uses_letter_clip = 1;
    SetName(L"Turning Squares", true);
    InitDefaults();
}

const FxParamTable* TurningSquaresEffect::Params() const
{
    // The speed field takes any key; the colour's top byte is kept but
    // never drawn.
    static const FxParamRow rows[] = {
        FxSpeedRow("fade_speed", 1000, FxField<&TurningSquaresEffect::fade_speed>(), 0),
        FxColorRow("square_color", FxField<&TurningSquaresEffect::square_color>(), 0xFFFFFFFF),
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 500, .default_apply = text_fx::kLetter};
    return &table;
}

std::uint32_t TurningSquaresEffect::UnitMs() const { return fxlimits::NonNegative(fade_speed); }

std::vector<FxSymbol> TurningSquaresEffect::Symbols()
{
    return {
        // The font size a side.
        fxsymbols::SolidSquare(
            *this, &square_id, L"TurningSquares_Square%u", &square_color, [this](Form) { return Em(); }),
        FxSymbol::StyleLetter(&letter_clip_id),
        {.id = &effect_clip_id,
            .fla_name = L"TurningSquares_FX%u",
            .table = [this](Form form) { return Tracks(form); }},
    };
}

FxTable TurningSquaresEffect::Tracks(Form form) const
{
    const std::int64_t n = UnitFrames();
    const std::int64_t h1 = n >> 1;
    const std::int64_t h2 = n - h1;
    // The letter waits unseen under the square for the first half and
    // fades in over the second; the document names it again on its fade.
    FxTable clip{.tracks = {{
                     .character = letter_clip_id,
                     .name = L"ltr",
                     .layer_name = L"Letter",
                     .start = {.alpha = 0.0},
                     .steps = {{.kind = FxStep::Kind::kHold, .frames = h1},
                         {.frames = h2, .flags = kAlpha, .tween_kind = 0, .named = true}},
                     .place_matrix = FxMatrix::kNone,
                     .place_colour = FxColour::kAlpha,
                 }}};
    // Without frames there is no square to show.
    if (n == 0)
        return clip;
    // The square is taken away once it has spun: it shows its own start
    // even where its runs have no frames. The document keeps its last
    // state on a keyframe of its own instead.
    constexpr std::uint32_t kFlags = kScale | kRotate | kAlpha;
    FxTrack square{
        .depth = 2,
        .character = square_id,
        .layer_name = L"Square",
        .start = {.scale_x = 5.0, .scale_y = 5.0, .angle0 = -45.0, .angle1 = -45.0, .alpha = 0.75},
        .steps
        = {{.frames = h1, .flags = kFlags, .to = {.scale_x = 2.0, .scale_y = 2.0, .alpha = 0.5}, .tween_kind = 6},
            {.frames = h2 - 1,
                .flags = kFlags,
                .to = {.scale_x = 0.1, .scale_y = 0.1, .angle0 = 180.0, .angle1 = 180.0, .alpha = 0.0},
                .tween_kind = 6}},
        .rest_rule = false,
        .fla_hold = false,
    };
    if (form == Form::kSwf)
        square.remove_frame = n;
    clip.tracks.push_back(square);
    return clip;
}
