#include "effects/motion/criss_cross_effect.h"

#include "animation/fx_letter.h"

using namespace fxtable;
using Kind = FxStep::Kind;

namespace {

constexpr int kSections = 4;
constexpr int kCopies = 4; // the letter and three trailing copies
// The direction of each section: from above right, below right, above left, below left.
constexpr int kSigns[kSections][2] = {{1, -1}, {1, 1}, {-1, -1}, {-1, 1}};

// The trailing copies have names of their own, so each gets the letter.
std::wstring CopyName(int k) { return k == 0 ? L"ltr" : L"ltr" + std::to_wstring(k + 1); }

} // namespace

CrissCrossEffect::CrissCrossEffect()
{
    SetName(L"Criss Cross", true);
    InitDefaults();
}

const FxParamTable* CrissCrossEffect::Params() const
{
    static const FxParamRow rows[] = {
        FxSpeedRow("speed", 1000, FxField<&SpeedClipEffect::speed>(), 0),
        FxDistanceRow(FxField<&CrissCrossEffect::distance>(), 100, 50),
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 200, .default_apply = kLetter};
    return &table;
}

FxTable CrissCrossEffect::Tracks(Form form) const
{
    const std::int64_t n = F();
    const std::int64_t length = n + 1;
    const std::int32_t d = distance * 20 + 100;
    const std::int32_t h = (distance >> 1) * 20;
    const auto g = static_cast<std::int32_t>(T(PointSize() * 20 * 0.1));
    const bool swf = form == Form::kSwf;
    FxTrack jump = RandomSectionJump(kSections, length);
    jump.layer_name = L"Actions";
    // The Stops at the end of each section, after the copies are taken away.
    FxTrack stops{.depth = kCopies + 1, .start_frame = n, .end = {.stop = true}, .fla_hold = false};
    for (int v = 1; v < kSections; ++v)
        stops.steps.push_back({.kind = Kind::kHold, .frames = length, .stop = true});

    if (n < 2) {
        // No frames to fly in: each section shows the letter at rest and stops.
        const FxTrack letter{.character = letter_clip_id,
            .name = L"ltr",
            .steps = {{.kind = Kind::kHold, .frames = kSections * length - 1}}};
        return {.tracks = swf ? std::vector<FxTrack>{jump, letter, stops} : std::vector<FxTrack>{letter, stops, jump},
            .stop = FxTable::Stop::kNone};
    }

    // The movie places each copy at its start with a zero scale pair, so it
    // shows only from the next frame; the document shows the start itself.
    auto start = [&](int v, int k) {
        const double scale = swf ? 0.0 : 1.0;
        return FxState{.x = kSigns[v][0] * (h + k * g),
            .y = kSigns[v][1] * (d + k * g),
            .scale_x = scale,
            .scale_y = scale,
            .alpha = k == 0 ? 0.1 : 0.0};
    };
    auto fly = [&](int v, int k) {
        return FxStep{.frames = n - 1,
            .easing = 80,
            .flags = kMove | kAlpha,
            .to = {},
            .from = swf ? std::nullopt : std::optional<FxState>(start(v, k)),
            .tween_kind = 0,
            .named = v > 0};
    };
    FxTable table{.stop = FxTable::Stop::kNone, .end_frame = kSections * length - 1};
    // The letter flies in, rests a frame, and in a later section jumps to its new start.
    FxTrack letter{.depth = 1, .character = letter_clip_id, .name = L"ltr", .start = start(0, 0)};
    for (int v = 0; v < kSections; ++v) {
        if (v > 0 && swf)
            letter.steps.push_back({.kind = Kind::kJump, .to = start(v, 0), .colour = FxColour::kAlpha});
        letter.steps.push_back(fly(v, 0));
        letter.steps.push_back({.kind = Kind::kHold, .frames = 1});
        if (!swf && v + 1 < kSections)
            letter.steps.push_back({.kind = Kind::kHold, .frames = 1});
    }
    if (swf) {
        table.tracks = {jump, letter};
        // Each section places its copies anew and takes them away at its end.
        for (int v = 0; v < kSections; ++v)
            for (int k = 1; k < kCopies; ++k)
                table.tracks.push_back({.depth = static_cast<std::uint16_t>(k + 1),
                    .character = letter_clip_id,
                    .name = CopyName(k),
                    .start_frame = v * length,
                    .start = start(v, k),
                    .steps = {fly(v, k)},
                    .remove_frame = v * length + n,
                    .place_ratio = v > 0 ? static_cast<std::int32_t>(v * length) : -1,
                    .letter = FxTrack::Letter::kCopy});
        table.tracks.push_back(stops);
        return table;
    }
    // The document keeps each copy on one layer, empty for the frame
    // between two sections; the last copy's layer holds the stops.
    table.tracks.push_back(letter);
    for (int k = 1; k < kCopies; ++k) {
        FxTrack copy{.depth = static_cast<std::uint16_t>(k + 1),
            .character = letter_clip_id,
            .name = CopyName(k),
            .start = start(0, k),
            .letter = FxTrack::Letter::kCopy,
            .fla_hold = false};
        for (int v = 0; v < kSections; ++v) {
            FxStep step = fly(v, k);
            if (v > 0)
                step.script = {fxletter::CopyLetterLine(CopyName(k), L"ltr")};
            copy.steps.push_back(step);
            copy.steps.push_back({.kind = Kind::kHold, .frames = 1});
            copy.steps.push_back({.kind = Kind::kGap,
                .frames = 1,
                .to = v + 1 < kSections ? start(v + 1, k) : FxState{},
                .stop = k + 1 == kCopies});
        }
        table.tracks.push_back(copy);
    }
    table.tracks.push_back(jump);
    return table;
}
