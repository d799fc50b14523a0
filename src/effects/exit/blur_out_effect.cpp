#include "effects/exit/blur_out_effect.h"

#include <cstdint>

#include "animation/fx_limits.h"
#include "core/font.h"

using namespace fxtable;

namespace {

// The three copies of the letter, by depth: the one the unit's letter is
// given to, and two that take it from there.
struct BlurCopy {
    const wchar_t* name;
    int side; // +1 right, −1 left, 0 in place
};

constexpr BlurCopy kCopies[] = {{L"ltr", 1}, {L"ltr2", -1}, {L"ltr3", 0}};

} // namespace

BlurOutEffect::BlurOutEffect()
{
    control_base = 100;
    SetName(L"Blur Out", true);
    InitDefaults();
}

const FxParamTable* BlurOutEffect::Params() const
{
    static const FxParamRow rows[] = {FxSpeedRow("speed", 1000, FxField<&BlurOutEffect::speed>())};
    static const FxParamTable table = FxExitParams(rows);
    return &table;
}

std::uint32_t BlurOutEffect::UnitFrames() const { return MsToFrames(speed); }

std::uint32_t BlurOutEffect::UnitMs() const { return fxlimits::NonNegative(speed); }

std::int32_t BlurOutEffect::Drift() const { return build_item.font && build_item.font->GetSize() <= 9 ? 20 : 40; }

std::vector<FxSymbol> BlurOutEffect::Symbols()
{
    return {
        FxSymbol::StyleLetter(&letter_clip_id),
        {.id = &effect_clip_id, .fla_name = L"BlurOut_%u", .table = [this](FxForm) { return Copies(); }},
    };
}

FxTable BlurOutEffect::Copies() const
{
    const std::int64_t n = UnitFrames();
    const auto a = static_cast<std::int64_t>(0.6 * static_cast<double>(n)); // the final fade
    const std::int64_t b = n - a;
    FxTable clip = {.stop = FxTable::Stop::kNone};
    std::uint16_t depth = 1;
    for (const BlurCopy& copy : kCopies) {
        const FxState side = {.x = copy.side * Drift()};
        FxTrack track = Bare(letter_clip_id, copy.name);
        track.depth = depth++;
        // The copies show the unit's letter, not the clip's own initial
        // text: they take it from "ltr" once all three stand.
        if (copy.side <= 0)
            track.letter = FxTrack::Letter::kCopy;
        track.letter_at = FxTrack::LetterAt::kAfterTable;
        track.fla_colour = FxFlaColour::kPlain;
        if (copy.side != 0) {
            // Out to the side at half opacity, then fading where it stands.
            FxState half = side;
            half.alpha = 0.5;
            FxState gone = side;
            gone.alpha = 0.0;
            track.steps = {
                {.frames = b - 1, .flags = kMove | kAlpha, .to = half, .tween_kind = 0},
                {.frames = a, .flags = kMove | kAlpha, .to = gone, .tween_kind = 0},
            };
        } else {
            track.steps = {{.frames = n - 1, .flags = kAlpha, .to = {.alpha = 0.0}, .tween_kind = 0}};
        }
        track.remove_frame = FxTable::LastFrame(track) + 1;
        clip.tracks.push_back(track);
    }
    return clip;
}
