#include "effects/graphic_b/rainbow_effects.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "animation/fx_limits.h"

using namespace fxtable;

namespace {

// 0x00BBGGRR.
constexpr std::uint32_t kRed = 0x0000FF, kYellow = 0x00FFFF, kGreen = 0x00FF00, kBlue = 0xFF0000;
constexpr std::uint32_t kMagenta = 0xFF00FF, kCyan = 0xFFFF00;

constexpr std::uint32_t kRainbow[] = {kRed, kYellow, kGreen, kBlue};
constexpr std::uint32_t kRandomColours[] = {kRed, kGreen, kBlue, kYellow, kMagenta, kCyan};

// The red, green and blue components of a colour as they run through a
// blend.
struct Running {
    double c[3];

    static Running Of(std::uint32_t colour)
    {
        return {{static_cast<double>(colour & 0xFF), static_cast<double>((colour >> 8) & 0xFF),
            static_cast<double>((colour >> 16) & 0xFF)}};
    }
    // Each component truncated toward zero and kept to 8 bits.
    std::uint32_t Colour() const
    {
        std::uint32_t colour = 0;
        for (int i = 0; i < 3; ++i)
            colour |= (static_cast<std::uint32_t>(static_cast<std::int64_t>(std::trunc(c[i]))) & 0xFF) << (8 * i);
        return colour;
    }
};

// The frame of a blend: the letter in a solid colour, nothing else changed.
FxStep Tinted(std::uint32_t colour)
{
    return {
        .kind = FxStep::Kind::kJump, .to = {.solid = colour}, .matrix = FxMatrix::kNone, .colour = FxColour::kSolid};
}

// m frames from a towards b: the steps come from the integer components,
// the running values go on from where they stand.
void Blend(std::vector<FxStep>& steps, Running& running, std::uint32_t a, std::uint32_t b, std::int64_t m)
{
    if (m <= 0)
        return;
    const Running from = Running::Of(a), to = Running::Of(b);
    double step[3];
    for (int i = 0; i < 3; ++i)
        step[i] = (to.c[i] - from.c[i]) / static_cast<double>(m);
    for (std::int64_t frame = 0; frame < m; ++frame) {
        for (int i = 0; i < 3; ++i)
            running.c[i] += step[i];
        steps.push_back(Tinted(running.Colour()));
    }
}

// A letter track, placed as the letter clip itself; its document
// instances are tinted where a state has its own colour.
FxTrack Letter(std::uint16_t character)
{
    return {
        .character = character,
        .name = L"ltr",
        .layer_name = L"Letter",
        .place_matrix = FxMatrix::kNone,
        .place_colour = FxColour::kNone,
        .fla_colour = FxFlaColour::kStateSolid,
    };
}

// A clip too long for the formats, whose frames are never worked out one
// by one: its build fails on the frame limit.
FxTable TooLong(std::uint16_t character, std::int64_t frames)
{
    FxTrack letter = Letter(character);
    letter.steps = {{.kind = FxStep::Kind::kHold, .frames = frames}};
    return {.tracks = {letter}};
}

} // namespace

RainbowEffect::RainbowEffect()
{
    SetName(L"Rainbow", true);
    InitDefaults();
}

const FxParamTable* RainbowEffect::Params() const { return SpeedParams<1000, 500, 0>(); }

std::uint32_t RainbowEffect::UnitFrames() const { return fxlimits::Mul(5, F()); }

FxTable RainbowEffect::Tracks(Form form) const
{
    const std::int64_t n = F();
    if (5 * n > fxlimits::kMax16)
        return TooLong(letter_clip_id, 5 * n);
    const std::uint32_t item = build_item.colour;
    FxTrack letter = Letter(letter_clip_id);
    if (form == Form::kFla) {
        // One tinted keyframe per colour, each tweened to the next; the
        // letter starts and ends without a colour transform.
        for (const std::uint32_t colour : kRainbow)
            letter.steps.push_back({.frames = n, .to = {.solid = colour}, .tween_kind = 0});
        letter.steps.push_back({.frames = n, .to = {}, .tween_kind = 0});
        return {.tracks = {letter}};
    }
    // Every frame its own colour; each blend starts from the exact colour
    // the one before aimed at.
    std::uint32_t from = item;
    for (const std::uint32_t colour : {kRed, kYellow, kGreen, kBlue, item}) {
        Running running = Running::Of(from);
        Blend(letter.steps, running, from, colour, n);
        from = colour;
    }
    return {.tracks = {letter}};
}

RainbowRandomEffect::RainbowRandomEffect()
{
    SetName(L"Rainbow Random", true);
    InitDefaults();
}

const FxParamTable* RainbowRandomEffect::Params() const { return SpeedParams<1000, 500, 0>(); }

FxTable RainbowRandomEffect::Tracks(Form form) const
{
    const std::int64_t u = F();
    const std::int64_t section = u + 1;
    if (6 * section > fxlimits::kMax16)
        return TooLong(letter_clip_id, 6 * section);
    const std::int64_t h1 = u / 2, h2 = u - h1;
    const std::uint32_t item = build_item.colour;
    FxTrack letter = Letter(letter_clip_id);
    for (std::size_t k = 0; k < std::size(kRandomColours); ++k) {
        const std::uint32_t colour = kRandomColours[k];
        const bool last = k + 1 == std::size(kRandomColours);
        if (form == Form::kFla) {
            // Named afresh in each section; the section's last frame stops,
            // the last section's through the table's own Stop.
            letter.steps.push_back({.frames = h1, .to = {.solid = colour}, .tween_kind = 0, .named = k > 0});
            letter.steps.push_back({.frames = h2, .to = {}, .tween_kind = 0});
            if (!last)
                letter.steps.push_back({.kind = FxStep::Kind::kHold, .frames = 1, .stop = true});
            continue;
        }
        if (k > 0) {
            // A bare move opens the section; the Stop of the section before
            // stands in the frame before it.
            const FxState keeps = letter.steps.empty() ? FxState{} : letter.steps.back().to;
            letter.steps.push_back({.kind = FxStep::Kind::kJump,
                .to = keeps,
                .matrix = FxMatrix::kNone,
                .colour = FxColour::kNone,
                .stop = true});
        }
        // Out to the section's colour, then back from where that left the
        // running values; with no frames to go out in, the letter stays in
        // its own colour.
        Running running = Running::Of(item);
        Blend(letter.steps, running, item, colour, h1);
        Blend(letter.steps, running, h1 > 0 ? colour : item, item, h2);
    }
    return {.tracks = {letter, RandomSectionJump(6, section)}};
}
