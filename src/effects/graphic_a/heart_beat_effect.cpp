#include "effects/graphic_a/heart_beat_effect.h"

#include "animation/fx_letter.h"

using namespace fxtable;

HeartBeatEffect::HeartBeatEffect()
{
    SetName(L"Heart Beat", true);
    InitDefaults();
}

std::vector<FxSymbol> HeartBeatEffect::Symbols()
{
    return {
        FxSymbol::StyleLetter(&letter_clip_id),
        {.id = &beat_anim_id,
            .fla_name = L"HeartBeatAnim_FX%u",
            .table = [this](Form form) { return BeatTracks(form); }},
        {.id = &effect_clip_id, .fla_name = L"HeartBeat_FX%u", .table = [this](Form form) { return Tracks(form); }},
    };
}

FxTable HeartBeatEffect::BeatTracks(Form) const
{
    const std::int64_t f = F();
    FxTrack t{
        .character = letter_clip_id,
        .name = L"ltr",
        .place_matrix = FxMatrix::kNone,
        .place_colour = FxColour::kNone,
    };
    // The beat's first step falls in the placement's frame, so the clip
    // loops every f frames; a beat of no frames leaves a still copy.
    if (f > 0) {
        t.start = {.scale_x = 1.5, .scale_y = 1.5};
        t.moves_with_placement = true;
        t.steps = {{.frames = f, .flags = kScale | kAlpha, .to = {.alpha = 0.0}}};
    }
    return {.tracks = {t}, .stop = FxTable::Stop::kNone};
}

FxTable HeartBeatEffect::Tracks(Form form) const
{
    const std::int64_t f = F();
    FxTrack letter = PlainLetterTrack(letter_clip_id);
    FxTrack beat{
        .depth = 2,
        .character = beat_anim_id,
        .name = L"beatltr",
        .place_matrix = FxMatrix::kNone,
        .place_colour = FxColour::kNone,
    };
    // The pulsing copy shows the letter's character: in the clip an action
    // between the two placements, in the symbol a line of the letter's keyframe.
    if (form == Form::kSwf) {
        beat.letter = FxTrack::Letter::kCopy;
        beat.letter_path = L"beatltr.ltr";
        beat.letter_at = FxTrack::LetterAt::kBeforePlacement;
    } else {
        letter.end.script = {fxletter::CopyLetterLine(L"beatltr.ltr", L"ltr")};
    }
    // Both layers span one beat.
    return {.tracks = {letter, beat}, .stop = FxTable::Stop::kNone, .end_frame = std::max<std::int64_t>(f - 1, 0)};
}
