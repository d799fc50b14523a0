#include "effects/bounce/fade_effects.h"

#include <iterator>

#include "animation/fx_limits.h"

using namespace fxclip;

namespace {

// The unit's letter, placed without a matrix, fading in over `frames`.
FxTrack FadingLetter(std::uint16_t letter, std::int64_t frames)
{
    FxTrack t = Letter(letter, At(0, 0, 1.0, 1.0, 0.0));
    t.place_matrix = false;
    t.segments = {RunNoEase(frames, 0, kAlpha, At(0, 0))};
    t.segments[0].fla_tween_kind = 0;
    return t;
}

} // namespace

// ---- "Fade In"

FadeInEffect::FadeInEffect()
{
    SetName(L"Fade In", true);
    InitDefaults();
}

const FxParamTable* FadeInEffect::Params() const
{
    static const FxParamRow rows[] = {FxSpeedRow("fade_speed", 1000, FxField<&FadeInEffect::speed>(), 0)};
    static const FxParamTable table{.rows = rows, .default_apply_delay = 200, .default_apply = kLetter};
    return &table;
}

FxClipTracks FadeInEffect::Tracks(Form) const
{
    FxTrack t = FadingLetter(letter_clip_id, F());
    t.fla_alpha_as_transform = false;
    FxClipTracks clip;
    clip.tracks.push_back(t);
    return clip;
}

// ---- "X Fade In"

XFadeInEffect::XFadeInEffect()
{
    SetName(L"X Fade In", true);
    InitDefaults();
}

const FxParamTable* XFadeInEffect::Params() const
{
    static const FxParamRow rows[] = {
        SpeedRow(1000),
        {.field = FxField<&XFadeInEffect::ghost_interval>(),
            .kind = FxParamKind::kMs,
            .default_value = 100,
            .min_value = 0},
        {.field = FxField<&XFadeInEffect::ghost_count>(), .default_value = 5},
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 500, .default_apply = kLetter};
    return &table;
}

std::uint32_t XFadeInEffect::UnitFrames() const
{
    const std::uint32_t count = ghost_count < 0 ? 0 : static_cast<std::uint32_t>(ghost_count);
    return fxlimits::Add(F(), fxlimits::Mul(count, MsToFrames(ghost_interval)));
}

std::uint32_t XFadeInEffect::UnitMs() const
{
    const std::uint32_t count = ghost_count < 0 ? 0 : static_cast<std::uint32_t>(ghost_count);
    const std::uint32_t interval = ghost_interval < 0 ? 0 : static_cast<std::uint32_t>(ghost_interval);
    return fxlimits::Add(fxlimits::Mul(count, interval), SpeedTimes(1));
}

FxClipTracks XFadeInEffect::Tracks(Form) const
{
    const std::int64_t f = F();
    const std::int64_t g = MsToFrames(ghost_interval);
    const std::int64_t c = ghost_count < 0 ? 0 : ghost_count;
    const auto o = static_cast<std::int32_t>(T(PointSize() * 20 * 0.25));
    FxClipTracks clip;
    // Each wave: four copies on the diagonals, each its own letter.
    constexpr int kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (std::int64_t i = 0; i < c; ++i) {
        const auto r = static_cast<std::int32_t>((c - i) * o);
        const auto base = static_cast<std::uint16_t>(i * c);
        for (int corner = 0; corner < 4; ++corner) {
            FxTrack copy;
            copy.depth = static_cast<std::uint16_t>(base + 3 + corner);
            copy.character = letter_clip_id;
            copy.name = L"ghost" + std::to_wstring(copy.depth);
            copy.letter_copy = true;
            copy.layer_name.clear();
            copy.start_frame = i * g;
            copy.start = At(kCorners[corner][0] * r, kCorners[corner][1] * r, 1.0, 1.0, 0.25);
            copy.remove_frame = i * g + f - 1;
            clip.tracks.push_back(copy);
        }
    }
    // The letter waits, invisible, while the waves pass, then fades in.
    FxTrack letter = FadingLetter(letter_clip_id, f);
    FxSegment wait = RunNoEase(c * g, 0, 0, At(0, 0, 1.0, 1.0, 0.0));
    wait.hold = true;
    letter.segments.insert(letter.segments.begin(), wait);
    // The fading keyframe shows "ltr" again.
    letter.segments.back().fla_named = true;
    clip.tracks.push_back(letter);
    return clip;
}

// ---- "Blur"

BlurEffect::BlurEffect()
{
    SetName(L"Blur", true);
    InitDefaults();
}

FxClipTracks BlurEffect::Tracks(Form) const
{
    const std::int64_t n = F();
    const std::int64_t p = T(n * 0.6);
    const std::int32_t d = PointSize() > 9 ? 40 : 20;
    FxClipTracks clip;
    // Two copies, one on each side, fade to half and slide onto the letter.
    std::uint16_t depth = 1;
    for (const auto& [name, side] : {std::pair{L"blr1", d}, std::pair{L"blr2", -d}}) {
        FxTrack copy;
        copy.depth = depth++;
        copy.character = letter_clip_id;
        copy.name = name;
        copy.layer_name.clear();
        copy.start = At(side, 0, 1.0, 1.0, 0.0);
        copy.segments
            = {RunNoEase(p, 0, kAlpha, At(side, 0, 1.0, 1.0, 0.5)), RunNoEase(n - p - 1, 0, kMove | kAlpha, At(0, 0))};
        // Their tweens keep the keyframe's default kind.
        for (auto& segment : copy.segments)
            segment.fla_tween_kind = 0;
        copy.remove_frame = n;
        clip.tracks.push_back(copy);
    }
    FxTrack letter = FadingLetter(letter_clip_id, n);
    letter.depth = 3;
    clip.tracks.push_back(letter);
    return clip;
}

bool BlurEffect::DefineSwfSymbols(text_item* item, SwfFileWriter* writer, std::uint16_t* id_counter)
{
    const bool ok = SpeedClipEffect::DefineSwfSymbols(item, writer, id_counter);
    letter_copies = {L"blr2", L"blr1", L"ltr"};
    return ok;
}

bool BlurEffect::DefineFlaSymbols(text_item* item, FlaDocument* document)
{
    const bool ok = SpeedClipEffect::DefineFlaSymbols(item, document);
    letter_copies = {L"blr1", L"blr2", L"ltr"};
    return ok;
}
