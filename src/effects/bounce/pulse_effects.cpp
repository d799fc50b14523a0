#include "effects/bounce/pulse_effects.h"

using namespace fxclip;

namespace {

// A letter placed as it is: no matrix, no colour transform.
FxTrack Bare(std::uint16_t depth, std::uint16_t letter, const wchar_t* name)
{
    FxTrack t = Letter(letter, At(0, 0));
    t.depth = depth;
    t.name = name;
    t.place_matrix = false;
    t.place_alpha_transform = false;
    return t;
}

} // namespace

// ---- "Pulse"

PulseEffect::PulseEffect()
{
    SetName(L"Pulse", true);
    InitDefaults();
}

FxClipTracks PulseEffect::Tracks(Form form) const
{
    const std::int64_t n = F();
    const std::int64_t h = n >> 1;
    FxTrack t = Bare(1, letter_clip_id, L"ltr");
    t.segments = {RunNoEase(h, 0, kScale | kAlpha, At(0, 0, 1.5, 1.5, 0.5)),
        RunNoEase(form == Form::kSwf ? h : n - h, 0, kScale | kAlpha, At(0, 0))};
    FxClipTracks clip;
    clip.tracks.push_back(t);
    return clip;
}

// ---- "Pulse Out"

PulseOutEffect::PulseOutEffect()
{
    SetName(L"Pulse Out", true);
    InitDefaults();
}

FxClipTracks PulseOutEffect::Tracks(Form) const
{
    const std::int64_t n = F();
    const std::int64_t h = n >> 1;
    const double size = PointSize();
    FxClipTracks clip;
    clip.tracks.push_back(Bare(1, letter_clip_id, L"ltr"));
    // Two copies, each its own letter, swell to the upper left and back.
    const struct {
        const wchar_t* name;
        double offset;
        double scale;
    } copies[] = {{L"pulse1", 0.15, 1.2}, {L"pulse2", 0.2, 1.3}};
    std::uint16_t depth = 2;
    for (const auto& c : copies) {
        const auto r = static_cast<std::int32_t>(T(-20 * size * c.offset));
        FxTrack copy = Bare(depth++, letter_clip_id, c.name);
        copy.letter_copy = true;
        copy.layer_name.clear();
        copy.start.alpha = 0.8;
        copy.place_alpha_transform = true;
        copy.fla_alpha_as_transform = false;
        copy.segments = {RunNoEase(h, 0, kMove | kScale, At(r, r, c.scale, c.scale, 0.8)),
            RunNoEase(n - h - 1, 0, kMove | kScale, At(0, 0, 1.0, 1.0, 0.8))};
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

FxClipTracks ZoomInEffect::Tracks(Form) const
{
    const std::int64_t n = F();
    const std::int64_t h = n >> 1;
    FxTrack letter = Letter(letter_clip_id, At(0, 0, 0.01, 0.01, 0.0));
    letter.segments = {RunNoEase(h, 0, kScale | kAlpha, At(0, 0))};
    // From the middle of the zoom a copy of the letter grows and fades.
    FxTrack copy = Bare(2, letter_clip_id, L"zoomltr");
    copy.letter_copy = true;
    copy.layer_name = L"Zoom";
    copy.fla_full_alpha_transform = true;
    copy.start_frame = h - 1;
    copy.segments = {RunNoEase(n - h, 0, kScale | kAlpha, At(0, 0, 4.0, 4.0, 0.0))};
    copy.remove_frame = n;
    FxClipTracks clip;
    clip.tracks = {letter, copy};
    return clip;
}
