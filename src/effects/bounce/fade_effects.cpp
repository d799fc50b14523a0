/*
 * Lays out fades for single letters, with or without translucent copies around them. One helper
 * makes the main letter's fade, and the richer effects add copies on tracks and depths of their
 * own. The frame totals must agree with what Tracks lays out, since waits, wave starts and
 * removals are all counted from the same values. Blur also lists its copies by name once the base
 * class has defined the symbols.
 */
#include "effects/bounce/fade_effects.h"

#include <iterator>

#include "animation/fx_limits.h"

using namespace fxtable;

namespace {

// The unit's letter, placed without a matrix, fading in over `frames`.
FxTrack FadingLetter(std::uint16_t letter, std::int64_t frames)
{
    return FadingLetterTrack(letter, {{.frames = frames, .flags = kAlpha, .tween_kind = 0}});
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
    // Static, like the table below, because the caller gets a pointer that must outlive this call.
    // The row refers to the field through a member pointer, so one table serves all instances.
    static const FxParamRow rows[] = {FxSpeedRow("fade_speed", 1000, FxField<&FadeInEffect::speed>(), 0)};
    static const FxParamTable table{.rows = rows, .default_apply_delay = 200, .default_apply = kLetter};
    return &table;
}

FxTable FadeInEffect::Tracks(Form) const
{
    FxTrack t = FadingLetter(letter_clip_id, F());
    t.fla_colour = FxFlaColour::kPlain;
    return {.tracks = {t}};
}

// ---- "X Fade In"

XFadeInEffect::XFadeInEffect()
{
    SetName(L"X Fade In", true);
    InitDefaults();
}

const FxParamTable* XFadeInEffect::Params() const
{
    // The interval and the count have neither an attribute nor a label, unlike the rows that are
    // meant for the user.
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
    // The count's row sets no minimum, so a negative value becomes 0 before the cast; -1 would
    // otherwise turn into 4294967295 waves.
    const std::uint32_t count = ghost_count < 0 ? 0 : static_cast<std::uint32_t>(ghost_count);
    // This is the letter's wait plus its fade. With 5 waves 3 frames apart and a fade of 30 frames
    // it gives 15 + 30 = 45.
    return fxlimits::Add(F(), fxlimits::Mul(count, MsToFrames(ghost_interval)));
}

std::uint32_t XFadeInEffect::UnitMs() const
{
    const std::uint32_t count = ghost_count < 0 ? 0 : static_cast<std::uint32_t>(ghost_count);
    const std::uint32_t interval = ghost_interval < 0 ? 0 : static_cast<std::uint32_t>(ghost_interval);
    return fxlimits::Add(fxlimits::Mul(count, interval), SpeedTimes(1));
}

FxTable XFadeInEffect::Tracks(Form) const
{
    const std::int64_t f = F();
    const std::int64_t g = MsToFrames(ghost_interval);
    const std::int64_t c = ghost_count < 0 ? 0 : ghost_count;
    // A quarter of the point size in twips, at 20 to the point: 20 points give 100.
    const auto o = static_cast<std::int32_t>(T(PointSize() * 20 * 0.25));
    FxTable clip;
    // Each wave: four copies on the diagonals, each its own letter.
    constexpr int kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (std::int64_t i = 0; i < c; ++i) {
        // The radius shrinks by o with each wave, from c * o down to o. With c = 5 and o = 100 it
        // runs 500, 400, 300, 200, 100 and never reaches the letter itself.
        const auto r = static_cast<std::int32_t>((c - i) * o);
        // Waves are c depths apart. Five waves take depths 3 to 6, 8 to 11 and so on up to 23 to
        // 26, which also keeps the names built from the depth distinct. Four copies a wave need a
        // stride of at least four.
        const auto base = static_cast<std::uint16_t>(i * c);
        for (int k = 0; k < 4; ++k) {
            const auto depth = static_cast<std::uint16_t>(base + 3 + k);
            clip.tracks.push_back({
                .depth = depth,
                .character = letter_clip_id,
                .name = L"ghost" + std::to_wstring(depth),
                .start_frame = i * g,
                .start = {.x = kCorners[k][0] * r, .y = kCorners[k][1] * r, .alpha = 0.25},
                .remove_frame = i * g + f - 1,
                .letter = FxTrack::Letter::kCopy,
            });
        }
    }
    // The letter waits, invisible, while the waves pass, then fades in,
    // its fading keyframe showing "ltr" again.
    FxTrack letter = FadingLetter(letter_clip_id, f);
    // The hold goes in front of the fade and lasts c * g frames, so the fade starts one interval
    // after the last wave has appeared.
    letter.steps.insert(letter.steps.begin(), {.kind = FxStep::Kind::kHold, .frames = c * g});
    letter.steps.back().named = true;
    clip.tracks.push_back(letter);
    return clip;
}

// ---- "Blur"

BlurEffect::BlurEffect()
{
    SetName(L"Blur", true);
    InitDefaults();
}

FxTable BlurEffect::Tracks(Form) const
{
    const std::int64_t n = F();
    // The copies brighten in place for p frames, then slide for n - p - 1, which leaves one frame
    // before their removal at n. For n = 30 and p = 18 the slide takes 11 frames and ends at 29.
    const std::int64_t p = T(n * 0.6);
    // Two pixels in twips, or one for text of 9 points and below.
    const std::int32_t d = PointSize() > 9 ? 40 : 20;
    FxTable clip;
    // Two copies, one on each side, fade to half and slide onto the
    // letter; their tweens keep the keyframe's default kind.
    std::uint16_t depth = 1;
    // The first copy starts on the right at depth 1, the second on the left at depth 2.
    for (const auto& [name, side] : {std::pair{L"blr1", d}, std::pair{L"blr2", -d}}) {
        clip.tracks.push_back({
            .depth = depth++,
            .character = letter_clip_id,
            .name = name,
            .start = {.x = side, .alpha = 0.0},
            .steps = {
                {.frames = p, .flags = kAlpha, .to = {.x = side, .alpha = 0.5}, .tween_kind = 0},
                {.frames = n - p - 1, .flags = kMove | kAlpha, .tween_kind = 0},
            },
            .remove_frame = n,
        });
    }
    FxTrack letter = FadingLetter(letter_clip_id, n);
    // Above both copies, so the letter covers them as they close in.
    letter.depth = 3;
    clip.tracks.push_back(letter);
    return clip;
}

bool BlurEffect::DefineSwfSymbols(text_item* item, SwfFileWriter* writer, std::uint16_t* id_counter)
{
    const bool ok = SpeedClipEffect::DefineSwfSymbols(item, writer, id_counter);
    // Assigned after the base call and whether or not it succeeded; only the base call's result is
    // returned. The order differs from the one in DefineFlaSymbols and must not be unified.
    letter_copies = {L"blr2", L"blr1", L"ltr"};
    return ok;
}

bool BlurEffect::DefineFlaSymbols(text_item* item, FlaDocument* document)
{
    const bool ok = SpeedClipEffect::DefineFlaSymbols(item, document);
    letter_copies = {L"blr1", L"blr2", L"ltr"};
    return ok;
}
