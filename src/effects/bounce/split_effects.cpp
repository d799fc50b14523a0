#include "effects/bounce/split_effects.h"

#include <cfloat>
#include <cstdint>
#include <iterator>

#include "ui/edit_text.h"

using namespace fxclip;

namespace {

// The unit's letter fading in over n frames, no matrix.
FxTrack FadingLetter(std::uint16_t depth, std::uint16_t letter, std::int64_t n)
{
    FxTrack t = Letter(letter, At(0, 0, 1.0, 1.0, 0.0));
    t.depth = depth;
    t.place_matrix = false;
    t.segments = {RunNoEase(n, 0, kAlpha, At(0, 0))};
    t.segments[0].fla_tween_kind = 0;
    return t;
}

// A copy of the letter, its own name, placed without a matrix at alpha.
FxTrack Copy(std::uint16_t depth, std::uint16_t letter, const wchar_t* name, double alpha)
{
    FxTrack t = Letter(letter, At(0, 0, 1.0, 1.0, alpha));
    t.depth = depth;
    t.name = name;
    t.letter_copy = true;
    t.place_matrix = false;
    return t;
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
    static const FxParamRow rows[] = {
        SpeedRow(1000),
        {.field = FxField<&SplitEffect::split_distance>(), .default_value = 80},
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 200, .default_apply = kLetter};
    return &table;
}

FxClipTracks SplitEffect::Tracks(Form) const
{
    const std::int64_t n = F();
    const std::int32_t d = 20 * split_distance;
    FxClipTracks clip;
    std::uint16_t depth = 1;
    for (const auto& [name, layer, end] :
        {std::tuple{L"split1ltr", L"Split Up", -d}, std::tuple{L"split2ltr", L"Split Down", d}}) {
        FxTrack copy = Copy(depth++, letter_clip_id, name, 0.5);
        copy.layer_name = layer;
        copy.segments = {RunNoEase(n - 1, 0, kMove | kAlpha, At(0, end, 1.0, 1.0, 0.0))};
        copy.segments[0].fla_tween_kind = 0;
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
            .key_filter = kFilterUnsignedDecimal},
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 500, .default_apply = kLetter};
    return &table;
}

FxClipTracks SplitStretchEffect::Tracks(Form) const
{
    const std::int64_t n = F();
    const std::int64_t h = n >> 1;
    auto stretched = [this](double factor, double alpha) {
        return wide_ ? At(0, 0, factor, 1.0, alpha) : At(0, 0, 1.0, factor, alpha);
    };
    FxClipTracks clip;
    clip.tracks.push_back(FadingLetter(1, letter_clip_id, n));
    clip.tracks.back().fla_alpha_as_transform = false;
    FxTrack copy = Copy(2, letter_clip_id, L"stretchltr", 0.5);
    copy.layer_name.clear();
    copy.fla_alpha_as_transform = false;
    copy.segments = {RunNoEase(h, 0, kScale | kAlpha, stretched(0.5 * stretch, 0.8)),
        RunNoEase(n - h - 1, 0, kScale | kAlpha, stretched(stretch, 0.0))};
    // The second keyframe names the copy again.
    copy.segments[1].fla_named = true;
    copy.remove_frame = n;
    clip.tracks.push_back(copy);
    // The SWF clip stops on the frame after the letter's last tween frame.
    clip.swf_stop_delay = 1;
    return clip;
}
