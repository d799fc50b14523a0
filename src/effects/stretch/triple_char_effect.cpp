#include "effects/stretch/triple_char_effect.h"

#include "animation/fx_limits.h"

using namespace fxtable;

namespace {

struct Ghost {
    const wchar_t* name;
    double scale; // of the base scale
    double movie_alpha;
    double document_alpha;
};

// The ghosts stand fainter in the document than in the movie.
constexpr Ghost kGhosts[] = {
    {L"ghost1ltr", 1.1, 0.4, 0.3},
    {L"ghost2ltr", 1.2, 0.3, 0.2},
};

} // namespace

TripleCharEffect::TripleCharEffect()
{
    SetName(L"Triple Char", true);
    InitDefaults();
}

const FxParamTable* TripleCharEffect::Params() const
{
    // The base scale has no row in the panel; a value from a file is held
    // where the ghosts' matrix terms stay within 16.16, and a negative one
    // mirrors the copies.
    static const FxParamRow rows[] = {
        SpeedRow(1000, 0),
        {.attribute = "base_scale",
            .field = FxField<&TripleCharEffect::base_scale>(),
            .kind = FxParamKind::kDouble,
            .default_value = 5.0,
            .min_value = -1000,
            .max_value = 1000},
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 200, .default_apply = kLetter};
    return &table;
}

std::uint32_t TripleCharEffect::UnitFrames() const { return fxlimits::Add(F(), 1); }

FxTable TripleCharEffect::Tracks(Form form) const
{
    const std::int64_t u = UnitFrames();
    const double b = base_scale;
    const bool fla = form == Form::kFla;
    // The letter rests a frame once it has shrunk, while the ghosts go.
    FxTable table{.tracks = {{
                      .character = letter_clip_id,
                      .name = L"ltr",
                      .layer_name = L"Letter",
                      .start = {.scale_x = b, .scale_y = b, .alpha = 0.5},
                      .steps = {{.frames = u, .flags = kScale | kAlpha}, {.kind = FxStep::Kind::kHold, .frames = 1}},
                  }}};
    // Each ghost is a copy of the letter with a name of its own; it
    // shrinks with the letter, its faintness set on the placement alone.
    // The document keeps each ghost's last state on a keyframe of its own.
    std::uint16_t depth = 2;
    for (const Ghost& ghost : kGhosts) {
        const double alpha = fla ? ghost.document_alpha : ghost.movie_alpha;
        const double start = ghost.scale * b;
        FxTrack copy{
            .depth = depth++,
            .character = letter_clip_id,
            .name = ghost.name,
            .start = {.scale_x = start, .scale_y = start, .alpha = alpha},
            .steps = {{.frames = u, .flags = kScale, .to = {.alpha = alpha}}},
            .letter = FxTrack::Letter::kCopy,
            .fla_colour = FxFlaColour::kPlain,
            .fla_hold = false,
        };
        if (!fla)
            copy.remove_frame = u + 1;
        table.tracks.push_back(copy);
    }
    return table;
}
