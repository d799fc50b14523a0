#include "effects/bounce/flow_in_effect.h"

#include <cfloat>
#include <cstdint>
#include <iterator>

#include "ui/edit_text.h"

using namespace fxclip;

FlowInEffect::FlowInEffect()
{
    SetName(L"Flow In", true);
    InitDefaults();
}

const FxParamTable* FlowInEffect::Params() const
{
    static const FxParamRow rows[] = {
        SpeedRow(1000),
        {"flow_x", FxParamKind::kInt, -50, INT32_MIN, INT32_MAX, L"Start X:", 45, 40, kFilterSignedInteger,
            FxField<&FlowInEffect::flow_x>()},
        {"flow_y", FxParamKind::kInt, -50, INT32_MIN, INT32_MAX, L"Start Y:", 45, 40, kFilterSignedInteger,
            FxField<&FlowInEffect::flow_y>(), true},
        {"flow_sx", FxParamKind::kDouble, 3.0, -DBL_MAX, DBL_MAX, L"Scale X:", 45, 40, kFilterUnsignedDecimal,
            FxField<&FlowInEffect::flow_sx>()},
        {"flow_sy", FxParamKind::kDouble, 3.0, -DBL_MAX, DBL_MAX, L"Scale Y:", 45, 40, kFilterUnsignedDecimal,
            FxField<&FlowInEffect::flow_sy>(), true},
    };
    static const FxParamTable table{rows, std::size(rows), 6000, 500, kLetter};
    return &table;
}

FxClipTracks FlowInEffect::Tracks(Form) const
{
    FxTrack t = Letter(letter_clip_id, At(20 * flow_x, 20 * flow_y, flow_sx, flow_sy, 0.0));
    // The scale part is written even at 1.0 × 1.0.
    t.write_start_scale = true;
    t.segments = {RunNoEase(F(), 0, kMove | kScale | kAlpha, At(0, 0))};
    FxClipTracks clip;
    clip.tracks.push_back(t);
    return clip;
}
