#include "effects/motion/from_edge_effects.h"

using namespace fxtable;

namespace {

// Where each member starts: a whole stage width or height from the letter's
// own place, so letters of different lines travel side by side.
struct EdgeRow {
    const wchar_t* name;
    const wchar_t* symbol_prefix;
    std::int32_t across; // stage widths along x
    std::int32_t down; // stage heights along y
};

constexpr EdgeRow kEdges[] = {
    {L"From Left", L"FromLeft_FX", -1, 0},
    {L"From Right", L"FromRight_FX", 1, 0},
    {L"From Top", L"FromTop_FX", 0, -1},
    {L"From Bottom", L"FromBottom_FX", 0, 1},
};

} // namespace

FromEdgeEffect::FromEdgeEffect(Edge edge)
    : edge_(edge)
{
    SetName(kEdges[edge_].name, true);
    InitDefaults();
}

const wchar_t* FromEdgeEffect::SymbolPrefix() const { return kEdges[edge_].symbol_prefix; }

FxTable FromEdgeEffect::Tracks(Form) const
{
    const EdgeRow& row = kEdges[edge_];
    // The fade and the slide ease out together; the keyframe keeps its
    // default tween kind.
    return {.tracks = {{
                .character = letter_clip_id,
                .name = L"ltr",
                .layer_name = L"Letter",
                .start = {.x = row.across * StageWidth(), .y = row.down * StageHeight(), .alpha = 0.0},
                .steps = {{.frames = F(), .easing = 80, .flags = kMove | kAlpha, .tween_kind = 0}},
            }}};
}
