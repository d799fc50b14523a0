#include "effects/graphic_a/boggle_effect.h"

#include <algorithm>

#include "animation/fx_limits.h"
#include "core/app_services.h"

using namespace fxtable;

BoggleEffect::BoggleEffect()
{
    uses_letter_clip = 1;
    SetName(L"Boggle", true);
    InitDefaults();
}

const FxParamTable* BoggleEffect::Params() const
{
    static const FxParamRow rows[] = {
        FxMsRow("shake", FxField<&BoggleEffect::shake>(), 1000, L"Shake:", 40),
        {.field = FxField<&BoggleEffect::zoom_speed>(), .kind = FxParamKind::kMs, .default_value = 300, .min_value = 0},
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 200, .default_apply = text_fx::kLetter};
    return &table;
}

std::uint32_t BoggleEffect::UnitFrames() const
{
    const std::uint64_t frames = std::uint64_t{MsToFrames(shake)} + 2 * std::uint64_t{MsToFrames(zoom_speed)};
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(frames, UINT32_MAX));
}

std::uint32_t BoggleEffect::UnitMs() const
{
    const std::int64_t ms = std::int64_t{std::max(shake, 0)} + 2 * std::int64_t{std::max(zoom_speed, 0)};
    return static_cast<std::uint32_t>(std::min<std::int64_t>(ms, UINT32_MAX));
}

FxTable BoggleEffect::Tracks(Form form) const
{
    const std::int64_t n = MsToFrames(shake);
    const std::int64_t m = MsToFrames(zoom_speed);
    FxTrack t = PlainLetterTrack(letter_clip_id);
    if (!fxlimits::Fits16(static_cast<std::uint64_t>(n + 2 * m))) {
        // Too long for a clip: the build fails on the length alone, before
        // any offset is drawn.
        t.steps = {{.kind = FxStep::Kind::kHold, .frames = n + 2 * m}};
        return {.tracks = {t}};
    }
    // Offsets right of and below the place, up to half the font size.
    const auto d = static_cast<std::int32_t>(T(PointSize() * 20) / 2);
    std::vector<FxState> offsets;
    for (std::int64_t i = 0; i < n; ++i) {
        const std::int32_t x = RandomInRange(d, 0);
        const std::int32_t y = RandomInRange(d, 0);
        offsets.push_back({.x = x, .y = y});
    }
    if (form == Form::kSwf) {
        // Frames 1 to n jump to the offsets.
        for (const FxState& at : offsets)
            t.steps.push_back({.kind = FxStep::Kind::kJump, .to = at});
    } else {
        // One keyframe of one frame per offset, each "ltr" again.
        if (!offsets.empty())
            t.start = offsets.front();
        for (std::size_t i = 1; i <= offsets.size(); ++i)
            t.steps.push_back(
                {.kind = FxStep::Kind::kJump, .to = i < offsets.size() ? offsets[i] : FxState{}, .named = true});
    }
    // The zoom starts back at the letter's place.
    t.steps.push_back({.frames = m,
        .flags = kScale | kAlpha,
        .to = {.scale_x = 20.0, .scale_y = 20.0, .alpha = 0.2},
        .from = FxState{},
        .named = !offsets.empty()});
    t.steps.push_back({.frames = m, .flags = kScale | kAlpha, .named = true});
    return {.tracks = {t}};
}
