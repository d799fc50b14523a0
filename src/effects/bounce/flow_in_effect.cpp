/*
 * Describes a single tween from a user-chosen offset and scale to the rest state, along with the
 * parameter rows that supply those four values. The rows write straight into the fields, and
 * Tracks reads the fields afresh on each call, so an edited value shows in the next table built.
 */
#include "effects/bounce/flow_in_effect.h"

#include <cfloat>
#include <cstdint>
#include <iterator>

#include "animation/fx_coordinates.h"
#include "ui/edit_text.h"

using namespace fxtable;

FlowInEffect::FlowInEffect()
{
    // The in-class initialisers have already run here, so whatever InitDefaults writes replaces
    // the 0 and 1.0 given in the class.
    SetName(L"Flow In", true);
    InitDefaults();
}

const FxParamTable* FlowInEffect::Params() const
{
    // The Y rows set same_row to sit beside their X partners, so each pair must stay adjacent and
    // in this order. The scales accept the whole finite range; the lower end is -DBL_MAX because
    // DBL_MIN is the smallest positive normal value, not the most negative one.
    static const FxParamRow rows[] = {
        SpeedRow(1000),
        {.attribute = "flow_x",
            .field = FxField<&FlowInEffect::flow_x>(),
            .default_value = -50,
            .label = L"Start X:",
            .label_width = 45,
            .field_width = 40,
            .key_filter = kFilterSignedInteger,
            .typed_min = -kFxTypedPixels,
            .typed_max = kFxTypedPixels},
        {.attribute = "flow_y",
            .field = FxField<&FlowInEffect::flow_y>(),
            .default_value = -50,
            .label = L"Start Y:",
            .label_width = 45,
            .field_width = 40,
            .key_filter = kFilterSignedInteger,
            .same_row = true,
            .typed_min = -kFxTypedPixels,
            .typed_max = kFxTypedPixels},
        {.attribute = "flow_sx",
            .field = FxField<&FlowInEffect::flow_sx>(),
            .kind = FxParamKind::kDouble,
            .default_value = 3.0,
            .min_value = -DBL_MAX,
            .max_value = DBL_MAX,
            .label = L"Scale X:",
            .label_width = 45,
            .field_width = 40,
            .key_filter = kFilterUnsignedDecimal,
            .typed_min = -kFxTypedFactor,
            .typed_max = kFxTypedFactor},
        {.attribute = "flow_sy",
            .field = FxField<&FlowInEffect::flow_sy>(),
            .kind = FxParamKind::kDouble,
            .default_value = 3.0,
            .min_value = -DBL_MAX,
            .max_value = DBL_MAX,
            .label = L"Scale Y:",
            .label_width = 45,
            .field_width = 40,
            .key_filter = kFilterUnsignedDecimal,
            .same_row = true,
            .typed_min = -kFxTypedFactor,
            .typed_max = kFxTypedFactor},
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 500, .default_apply = kLetter};
    return &table;
}

FxTable FlowInEffect::Tracks(Form) const
{
    // The offset is relative to the unit's place, with negative values to the left and above: -50
    // pixels become -1000 twips. Position, scale and alpha all start away from rest, hence the
    // three flags. The step gives no target, so it ends at the rest state, and its length is the
    // whole of UnitFrames.
    return {.tracks = {{
                .character = letter_clip_id,
                .name = L"ltr",
                .layer_name = L"Letter",
                .start = {.x = fxlimits::Twips(flow_x),
                    .y = fxlimits::Twips(flow_y),
                    .scale_x = flow_sx,
                    .scale_y = flow_sy,
                    .alpha = 0.0},
                .steps = {{.frames = F(), .flags = kMove | kScale | kAlpha}},
                // The scale part is written even at 1.0 × 1.0.
                .place_matrix = FxMatrix::kScale,
            }}};
}
