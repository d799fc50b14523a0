#include "effects/graphic_a/creatures_effect.h"

using namespace fxtable;

namespace {

// The letter and its copies: the wave that brings each (its start frame is
// wave × F − 1, the letter's 0), its distorted start and its name. Each
// copy has a name of its own so that it can take the letter's character.
struct Creature {
    int wave;
    FxState start;
    const wchar_t* name;
};
const Creature kCreatures[] = {
    {0, {.scale_x = 1.5, .scale_y = 1.0, .angle0 = 45}, L"ltr"},
    {0, {.scale_x = 1.5, .scale_y = 1.0, .angle0 = -45}, L"creature2"},
    {1, {.scale_x = 1.0, .scale_y = 1.5, .angle1 = 45}, L"creature3"},
    {1, {.scale_x = 1.0, .scale_y = 1.5, .angle1 = -45}, L"creature4"},
    {2, {.scale_x = 1.2, .scale_y = 1.1, .angle0 = 30, .angle1 = 60}, L"creature5"},
    {2, {.scale_x = 1.2, .scale_y = 1.1, .angle0 = -30, .angle1 = -60}, L"creature6"},
};

} // namespace

CreaturesEffect::CreaturesEffect()
{
    SetName(L"Creatures", true);
    InitDefaults();
}

FxTable CreaturesEffect::Tracks(Form) const
{
    const std::int64_t f = F();
    FxTable clip;
    std::uint16_t depth = 1;
    for (const Creature& c : kCreatures) {
        // At speeds too short for a wave the copies never show.
        if (f == 0 && depth > 1)
            break;
        FxTrack t{
            .depth = depth++,
            .character = letter_clip_id,
            .name = c.name,
            .start_frame = c.wave == 0 ? 0 : c.wave * f - 1,
            .start = c.start,
            .steps = {{.frames = f, .flags = kScale | kRotate, .tween_kind = 6}},
        };
        if (t.depth == 1) {
            t.layer_name = L"Letter";
        } else {
            // Each copy goes the frame after it has settled on the letter.
            t.letter = FxTrack::Letter::kCopy;
            t.remove_frame = t.start_frame + f + 1;
        }
        clip.tracks.push_back(t);
    }
    return clip;
}
