/*
 * Builds the frame tables of effects in which a unit fades in while half-transparent copies leave
 * it. Params() describes the fields and their defaults; Tracks() turns the current field values
 * into tracks whose lengths all come from F(). The two helpers fix what the effects share, and
 * their timing agrees: the letter tweens for n frames, while a copy finishes after n - 1 and is
 * removed at frame n.
 */
#include "effects/bounce/split_effects.h"

#include <cfloat>
#include <cstdint>
#include <iterator>

#include "ui/edit_text.h"

using namespace fxtable;

namespace {

// The unit's letter fading in over n frames, no matrix.
FxTrack FadingLetter(std::uint16_t depth, std::uint16_t letter, std::int64_t n)
{
    return {
        .depth = depth,
        .character = letter,
        .name = L"ltr",
        .layer_name = L"Letter",
        .start = {.alpha = 0.0},
        .steps = {{.frames = n, .flags = kAlpha, .tween_kind = 0}},
        .place_matrix = FxMatrix::kNone,
    };
}

// A copy of the letter, its own name, placed without a matrix at alpha.
FxTrack Copy(std::uint16_t depth, std::uint16_t letter, const wchar_t* name, double alpha)
{
    return {
        .depth = depth,
        .character = letter,
        .name = name,
        .start = {.alpha = alpha},
        .place_matrix = FxMatrix::kNone,
        .letter = FxTrack::Letter::kCopy,
    };
}

} // namespace

// ---- "Split"

SplitEffect::SplitEffect()
{
    SetName(L"Split", true);
    InitDefaults();
}

const FxParamTable* SplitEffect::Params() const
{
    // The caller receives a pointer, so the table and its rows have to outlive the call.
    static const FxParamRow rows[] = {
        SpeedRow(1000),
        {.field = FxField<&SplitEffect::split_distance>(), .default_value = 80},
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 200, .default_apply = kLetter};
    return &table;
}

FxTable SplitEffect::Tracks(Form) const
{
    // Signed, so that n - 1 below becomes -1 rather than a huge unsigned number when the speed
    // gives no frames.
    const std::int64_t n = F();
    // Pixels to twips, 20 to a pixel: the default 80 gives 1600. Y grows downwards, so -d moves a
    // copy up.
    const std::int32_t d = 20 * split_distance;
    FxTable clip;
    std::uint16_t depth = 1;
    for (const auto& [name, layer, end] :
        {std::tuple{L"split1ltr", L"Split Up", -d}, std::tuple{L"split2ltr", L"Split Down", d}}) {
        FxTrack copy = Copy(depth++, letter_clip_id, name, 0.5);
        copy.layer_name = layer;
        copy.steps = {{.frames = n - 1, .flags = kMove | kAlpha, .to = {.y = end, .alpha = 0.0}, .tween_kind = 0}};
        copy.remove_frame = n;
        clip.tracks.push_back(copy);
    }
    clip.tracks.push_back(FadingLetter(3, letter_clip_id, n));
    return clip;
}

// ---- "Split Tall" and "Split Wide"

SplitTallEffect::SplitTallEffect()
{
    SetName(L"Split Tall", true);
    InitDefaults();
}

SplitWideEffect::SplitWideEffect()
{
    wide_ = true;
    SetName(L"Split Wide", true);
    InitDefaults();
}

const FxParamTable* SplitStretchEffect::Params() const
{
    static const FxParamRow rows[] = {
        SpeedRow(1000),
        {.attribute = "stretch",
            .field = FxField<&SplitStretchEffect::stretch>(),
            .kind = FxParamKind::kDouble,
            .default_value = 8.0,
            .min_value = -DBL_MAX,
            .max_value = DBL_MAX,
            .label = L"Stretch:",
            .label_width = 40,
            .field_width = 50,
            .key_filter = kFilterUnsignedDecimal,
            .typed_min = -kFxTypedFactor,
            .typed_max = kFxTypedFactor},
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 500, .default_apply = kLetter};
    return &table;
}

FxTable SplitStretchEffect::Tracks(Form) const
{
    const std::int64_t n = F();
    // The copy's two tweens share n - 1 frames. With n = 25, h is 12 and the second tween gets 25
    // - 12 - 1 = 12; with n = 24 they get 12 and 11.
    const std::int64_t h = n >> 1;
    // Sets the chosen axis and leaves the other at FxState's default. With stretch at 8, the copy
    // reaches factor 4 at alpha 0.8, then 8 at alpha 0.
    auto stretched = [this](double factor, double alpha) {
        return wide_ ? FxState{.scale_x = factor, .alpha = alpha} : FxState{.scale_y = factor, .alpha = alpha};
    };
    FxTrack letter = FadingLetter(1, letter_clip_id, n);
    letter.fla_colour = FxFlaColour::kPlain;
    FxTrack copy = Copy(2, letter_clip_id, L"stretchltr", 0.5);
    copy.fla_colour = FxFlaColour::kPlain;
    // The second keyframe names the copy again.
    copy.steps = {
        {.frames = h, .flags = kScale | kAlpha, .to = stretched(0.5 * stretch, 0.8)},
        {.frames = n - h - 1, .flags = kScale | kAlpha, .to = stretched(stretch, 0.0), .named = true},
    };
    copy.remove_frame = n;
    // The SWF clip stops on the frame after the letter's last tween frame.
    return {.tracks = {letter, copy}, .swf_stop_delay = 1};
}
