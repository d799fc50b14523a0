/*
 * Describes three scaling effects as keyframe tables, one clip per unit, with all times derived
 * from the frame count F(). A track starts in its start state and runs its steps in order; a step
 * that names no target returns the letter to its natural state. The copies in the last two effects
 * are tracks of their own above the letter, and are removed at frame n.
 */
#include "effects/bounce/pulse_effects.h"

using namespace fxtable;

namespace {

// A letter placed as it is: no matrix, no colour transform.
FxTrack Bare(std::uint16_t depth, std::uint16_t letter, const wchar_t* name)
{
    return {
        .depth = depth,
        .character = letter,
        .name = name,
        .place_matrix = FxMatrix::kNone,
        .place_colour = FxColour::kNone,
    };
}

} // namespace

// ---- "Pulse"

PulseEffect::PulseEffect()
{
    // InitDefaults runs in this constructor's body, where virtual calls already reach this class's
    // overrides such as Params(); from a base constructor they would not.
    SetName(L"Pulse", true);
    InitDefaults();
}

// With n = 25, h is 12: the clip takes 12 + 12 = 24 frames and the symbol 12 + 13 = 25. For an
// even n both forms agree.
FxTable PulseEffect::Tracks(Form form) const
{
    const std::int64_t n = F();
    const std::int64_t h = n >> 1;
    FxTrack t = Bare(1, letter_clip_id, L"ltr");
    t.layer_name = L"Letter";
    // The symbol's shrink takes the odd frame.
    t.steps = {
        {.frames = h, .flags = kScale | kAlpha, .to = {.scale_x = 1.5, .scale_y = 1.5, .alpha = 0.5}},
        {.frames = form == Form::kSwf ? h : n - h, .flags = kScale | kAlpha},
    };
    return {.tracks = {t}};
}

// ---- "Pulse Out"

PulseOutEffect::PulseOutEffect()
{
    SetName(L"Pulse Out", true);
    InitDefaults();
}

FxTable PulseOutEffect::Tracks(Form) const
{
    const std::int64_t n = F();
    const std::int64_t h = n >> 1;
    const double size = PointSize();
    FxTable clip;
    clip.tracks.push_back(Bare(1, letter_clip_id, L"ltr"));
    clip.tracks.back().layer_name = L"Letter";
    // Two copies, each its own letter, swell to the upper left and back.
    const struct {
        const wchar_t* name;
        double offset;
        double scale;
    } copies[] = {{L"pulse1", 0.15, 1.2}, {L"pulse2", 0.2, 1.3}};
    std::uint16_t depth = 2;
    for (const auto& c : copies) {
        // In twips, 20 to the pixel, and negative to go left and up. At 40 points the first copy
        // moves by about -120 twips, 6 pixels, and the second by about -160, 8 pixels.
        const auto r = static_cast<std::int32_t>(T(-20 * size * c.offset));
        FxTrack copy = Bare(depth++, letter_clip_id, c.name);
        copy.letter = FxTrack::Letter::kCopy;
        copy.start.alpha = 0.8;
        copy.place_colour = FxColour::kWhenFading;
        copy.fla_colour = FxFlaColour::kPlain;
        copy.steps = {
            {.frames = h,
                .flags = kMove | kScale,
                .to = {.x = r, .y = r, .scale_x = c.scale, .scale_y = c.scale, .alpha = 0.8}},
            {.frames = n - h - 1, .flags = kMove | kScale, .to = {.alpha = 0.8}},
        };
        // The two steps fill h + (n - h - 1) = n - 1 frames, so the copy is back on the letter
        // just before it is removed. Its alpha is 0.8 at the start and in both targets, hence no
        // kAlpha flag.
        copy.remove_frame = n;
        clip.tracks.push_back(copy);
    }
    return clip;
}

// ---- "Zoom In"

ZoomInEffect::ZoomInEffect()
{
    SetName(L"Zoom In", true);
    InitDefaults();
}

FxTable ZoomInEffect::Tracks(Form) const
{
    const std::int64_t n = F();
    const std::int64_t h = n >> 1;
    // From the middle of the zoom a copy of the letter grows and fades.
    FxTrack copy = Bare(2, letter_clip_id, L"zoomltr");
    copy.letter = FxTrack::Letter::kCopy;
    copy.layer_name = L"Zoom";
    copy.fla_colour = FxFlaColour::kTransformFirst;
    // Starting at h - 1 and lasting n - h frames, the zoom ends at n - 1, one frame before the
    // removal: for n = 24 it runs from 11 to 23 and goes at 24.
    copy.start_frame = h - 1;
    copy.steps = {{.frames = n - h, .flags = kScale | kAlpha, .to = {.scale_x = 4.0, .scale_y = 4.0, .alpha = 0.0}}};
    copy.remove_frame = n;
    return {.tracks = {
                {
                    .character = letter_clip_id,
                    .name = L"ltr",
                    .layer_name = L"Letter",
                    .start = {.scale_x = 0.01, .scale_y = 0.01, .alpha = 0.0},
                    .steps = {{.frames = h, .flags = kScale | kAlpha}},
                },
                copy,
            }};
}
