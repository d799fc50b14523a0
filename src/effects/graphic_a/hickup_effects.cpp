#include "effects/graphic_a/hickup_effects.h"

using namespace fxtable;

namespace {

// Each gulp's start scale; it ends at twice that.
constexpr double kGulps[] = {0.5, 0.6, 0.75, 0.9, 1.0};

struct Variant {
    std::uint32_t flags; // of each gulp's run
    double turn; // degrees the letter turns during a gulp
    std::uint8_t tween_kind; // of the FLA keyframes
};
constexpr Variant kPlain{kScale, 0.0, 2};
constexpr Variant kRotating{kScale | kRotate, 180.0, 6};

} // namespace

HickupEffect::HickupEffect()
{
    SetName(L"Hickup", true);
    InitDefaults();
}

FxTable HickupEffect::Tracks(Form) const { return Gulps(false); }

FxTable HickupEffect::Gulps(bool rotating) const
{
    const std::int64_t f = F();
    const Variant& v = rotating ? kRotating : kPlain;
    FxTrack t{
        .character = letter_clip_id,
        .name = L"ltr",
        .layer_name = L"Letter",
        .start = {.scale_x = kGulps[0], .scale_y = kGulps[0]},
        // Each gulp starts with a move of its own; the last move (or run)
        // brings the letter to rest.
        .rest_rule = false,
    };
    // Gulps of no frames leave their start sizes, one a frame, in both forms.
    auto run = [&t, f](FxStep step) {
        if (f > 0)
            t.steps.push_back(step);
    };
    for (std::size_t i = 0; i < std::size(kGulps); ++i) {
        const double s = kGulps[i];
        if (i > 0)
            // The move writes the plain scale: a turned letter snaps upright.
            t.steps.push_back(
                {.kind = FxStep::Kind::kJump, .to = {.scale_x = s, .scale_y = s}, .matrix = FxMatrix::kScale});
        run({.frames = f,
            .flags = v.flags,
            .to = {.scale_x = 2 * s, .scale_y = 2 * s, .angle0 = v.turn, .angle1 = v.turn},
            .tween_kind = v.tween_kind});
    }
    if (rotating)
        // Back upright and to its own size over one more gulp, turning the other way.
        run({.frames = f, .flags = v.flags, .tween_kind = v.tween_kind, .rotation = 2});
    else
        t.steps.push_back({.kind = FxStep::Kind::kJump, .matrix = FxMatrix::kScale});
    return {.tracks = {t}};
}

HickupRotateEffect::HickupRotateEffect()
{
    SetName(L"Hickup Rotate", true);
    InitDefaults();
}

FxTable HickupRotateEffect::Tracks(Form) const { return Gulps(true); }
