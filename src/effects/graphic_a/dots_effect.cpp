/*
 * Builds the symbols and frame tables for a letter that fades in beneath a travelling dot. The
 * clips are nested: the disc sits in a looping pulse clip, and the effect clip moves that clip as
 * a whole, so the pulse's scale multiplies with the travel's. Both timelines are cut from the same
 * F() frames.
 */
#include "effects/graphic_a/dots_effect.h"

#include <algorithm>

using namespace fxtable;

DotsEffect::DotsEffect()
{
    SetName(L"Dots", true);
    InitDefaults();
}

const FxParamTable* DotsEffect::Params() const { return fxdots::Params<DotsEffect>("speed", 1000, 200); }

std::vector<FxSymbol> DotsEffect::Symbols()
{
    // A dot half a font size across, fading to clear black.
    static const FxRgb black{0, 0, 0};
    // Each symbol comes after the ones its table places. The lambdas hold this and read ids,
    // colour and size only when called, so the effect must outlive the list.
    return {
        fxdisc::Symbol(*this, &dot_id, L"Dots_Dot%u",
            [this](Form form) {
                return fxdots::Dot(form, static_cast<std::int32_t>(T(Em() * 0.5)),
                    static_cast<std::int32_t>(T(2 * Em() * 0.5)), dot_color, &black);
            }),
        {.id = &dot_anim_id, .fla_name = L"Dots_DotAnim%u", .table = [this](Form form) { return PulseTracks(form); }},
        FxSymbol::StyleLetter(&letter_clip_id),
        {.id = &effect_clip_id, .fla_name = L"Dots_FX%u", .table = [this](Form form) { return Tracks(form); }},
    };
}

FxTable DotsEffect::PulseTracks(Form) const
{
    const std::int64_t u = F();
    // With u = 24, f is 19 and f1 is 9, which leaves 10 frames to grow back.
    const std::int64_t f = T(0.8 * static_cast<double>(u));
    const std::int64_t f1 = f / 2;
    const FxTrack dot{
        .depth = 1,
        .character = dot_id,
        .steps = {{.frames = f1, .flags = kScale, .to = {.scale_x = 0.5, .scale_y = 0.5}},
            {.frames = f - f1, .flags = kScale, .to = {}}},
        .place_matrix = FxMatrix::kNone,
        .fla_hold = false,
    };
    // Without a stop the clip loops, and ending at full size makes the wrap seamless.
    return {.tracks = {dot}, .stop = FxTable::Stop::kNone};
}

FxTable DotsEffect::Tracks(Form form) const
{
    const std::int64_t u = F();
    const std::int64_t h = u / 2;
    // With u = 24, 14 frames give three legs of 4, and the movie removes the dot at frame 13. The
    // cap at u only bites when u = 0, where 3 * n + 1 would be 1.
    const std::int64_t n = T(static_cast<double>(T(0.6 * static_cast<double>(u))) / 3);
    const std::int32_t s = Em();
    const std::int32_t third = s / 3;
    const bool swf = form == Form::kSwf;
    // Clear for the first half, then it grows from a tenth and fades in;
    // the document keeps the first keyframe at full size.
    const FxState small{.scale_x = 0.1, .scale_y = 0.1, .alpha = 0.0};
    const FxTrack letter{
        .depth = 1,
        .character = letter_clip_id,
        .name = L"ltr",
        .layer_name = L"Letter",
        .start = swf ? small : FxState{.alpha = 0.0},
        .steps = {{.kind = FxStep::Kind::kHold, .frames = h},
            {.frames = u - h, .flags = kScale | kAlpha, .to = {}, .from = small, .named = true}},
        .end = {.stop = true},
    };
    // The pulsing dot's round trip; it is gone before the letter is whole,
    // and never later than the Stop.
    const FxTrack dot{
        .depth = 2,
        .character = dot_anim_id,
        .layer_name = L"Dot",
        .steps
        = {{.frames = n, .flags = kMove | kScale, .to = {.x = -third, .y = -third, .scale_x = 0.5, .scale_y = 0.5}},
            {.frames = n, .flags = kMove | kScale, .to = {.x = third, .scale_x = 0.75, .scale_y = 0.75}},
            {.frames = n, .flags = kMove | kScale, .to = {}}},
        .remove_frame = swf ? std::min<std::int64_t>(3 * n + 1, u) : -1,
        .place_matrix = FxMatrix::kNone,
        .rest_rule = false,
        .fla_hold = false,
    };
    // The letter's end already carries the stop.
    return {.tracks = {letter, dot}, .stop = FxTable::Stop::kNone};
}
