#include "effects/bounce/flow_in_effect.h"

using namespace fxclip;

FlowInEffect::FlowInEffect()
{
    SetName(L"Flow In", true);
    InitDefaults();
}

text_fx* FlowInEffect::Clone() const
{
    auto* copy = new FlowInEffect;
    copy->CopyFrom(this);
    return copy;
}

void FlowInEffect::SetDefaults()
{
    speed = 1000;
    flow_x = -50;
    flow_y = -50;
    flow_sx = 3.0;
    flow_sy = 3.0;
    EntryDefaults(500);
}

ParamTable FlowInEffect::Table()
{
    ParamTable table = SpeedClipEffect::Table();
    table.params.push_back({EffectParam::kInteger, L"flow_x", &flow_x});
    table.params.push_back({EffectParam::kInteger, L"flow_y", &flow_y});
    table.params.push_back({EffectParam::kDecimal, L"flow_sx", nullptr, &flow_sx});
    table.params.push_back({EffectParam::kDecimal, L"flow_sy", nullptr, &flow_sy});
    table.rows.push_back({{6003, 45, L"Start X:"},
                          {6004, 40, nullptr, kFilterSignedInteger, 1},
                          {6005, 45, L"Start Y:"},
                          {6006, 40, nullptr, kFilterSignedInteger, 2}});
    table.rows.push_back({{6007, 45, L"Scale X:"},
                          {6008, 40, nullptr, kFilterUnsignedDecimal, 3},
                          {6009, 45, L"Scale Y:"},
                          {6010, 40, nullptr, kFilterUnsignedDecimal, 4}});
    return table;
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
