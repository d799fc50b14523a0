#include "effects/rotation/spinner_effect.h"

#include "animation/fx_limits.h"

using namespace fxtable;

SpinnerEffect::SpinnerEffect()
{
    SetName(L"Spinner", true);
    InitDefaults();
}

const FxParamTable* SpinnerEffect::Params() const
{
    static const FxParamRow rows[] = {{.attribute = "speed",
        .field = FxField<&SpinnerEffect::speed>(),
        .kind = FxParamKind::kMsNoUnit,
        .default_value = 2000,
        .min_value = 0,
        .label = L"Speed:",
        .label_width = 40,
        .field_width = 50,
        .key_filter = 6}};
    static const FxParamTable table{
        .rows = rows, .default_apply_delay = 0, .default_apply = kAll, .base_rows = kFxExitRows, .exit_rows_below = 20};
    return &table;
}

std::uint32_t SpinnerEffect::UnitFrames() const { return fxlimits::Add(MsToFrames(speed), 1); }

std::uint32_t SpinnerEffect::UnitMs() const { return fxlimits::NonNegative(speed); }

WholeTextEffect::ItemTable SpinnerEffect::LinesTable(FxForm form, const std::vector<Line>& lines) const
{
    const std::int64_t f = MsToFrames(speed);
    const std::int64_t h = f >> 1;
    const std::int64_t r = f - h;
    const bool swf = form == FxForm::kSwf;
    // The line symbols hold their glyphs half a font size higher.
    const std::int32_t y = swf ? 0 : Em() >> 1;
    // In the document the last keyframe lasts to the item's end of hold.
    ItemTable item{.table = {.stop = FxTable::Stop::kNone, .end_frame = f + MsToFrames(build_item.duration)}};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::int32_t x = lines[i].x;
        const FxState thin_back{.x = x, .y = y, .scale_x = 0.01, .angle0 = 180};
        const FxState thin_front{.x = x, .y = y, .scale_x = 0.01};
        // Depths past 65535 are 0, which the table refuses to write.
        const std::uint64_t depth = 2 * static_cast<std::uint64_t>(i) + 1;
        FxTrack line{
            .depth = static_cast<std::uint16_t>(fxlimits::Fits16(depth) ? depth : 0),
            .character = lines[i].character,
            .start = {.x = x, .y = y, .angle0 = 180, .alpha = swf ? 0.1 : 0.0},
            .fla_colour = FxFlaColour::kPlain,
        };
        // The movie flips in a frame of its own; the document holds the
        // sliver for a keyframe between the two tweens.
        if (swf)
            line.steps = {{.frames = h, .flags = kScale | kAlpha, .to = thin_back},
                {.kind = FxStep::Kind::kJump, .to = thin_front},
                {.frames = r, .flags = kScale, .to = {.x = x}, .from = thin_front}};
        else
            line.steps = {{.frames = h, .to = thin_back, .tween_kind = 6}, {.kind = FxStep::Kind::kHold, .frames = 1},
                {.frames = r - 1, .to = {.x = x, .y = y}, .from = thin_front, .tween_kind = 6}};
        item.table.tracks.push_back(line);
        LineExit exit{.track = i};
        exit.placed.Set(lines[i].character, x, y, 1.0, 1.0, 0, 0);
        item.exits.push_back(exit);
    }
    return item;
}
