/*
 * Builds the document form from two parts: one clip of moving squares that the lines share, and a
 * zoom for each letter. FormSymbols makes the squares' shape and clip and stores the clip's length
 * in anim_frames. For a line, BeginLineFla works out line_delay and squares_x and sets
 * squares_pending; PlaceUnitFla then shifts the letters by that delay and adds the clip once. The
 * symbols must therefore exist before letters are placed, and BeginLineFla must run before its
 * line's letters. For a movie, no squares are made and the glyphs go straight to text_fx.
 */
#include "effects/graphic_b/spooky_effect.h"

#include <algorithm>
#include <cmath>

#include "animation/fx_limits.h"
#include "fla/fla_document.h"
#include "fla/fla_elements.h"
#include "fla/fla_timeline.h"

using namespace fxtable;

namespace {

// One square of the swarm: it starts `lead` twips left of where it sets
// off, `y` off the line, at alpha `alpha`, arrives at `arrival` and then
// drifts `drift` further in a second, eased by `ease`, fading out. The
// distances are fractions of the font size (or of the stage width for
// the arrival) truncated toward zero, whole multiples exactly.
struct Square {
    double lead;
    double y;
    double alpha;
    double arrival;
    std::int32_t drift;
    std::int16_t ease;
};
constexpr Square kSquares[] = {
    {0, 0, 0.7, 1, 2000, -80},
    {0.1, 0, 0.5, 1, 2000, -80},
    {0.2, 0, 0.4, 1, 2000, -80},
    {0.9, 0, 0.5, 1.15, 2000, -80},
    {0.8, 0, 0.4, 1.15, 2000, -80},
    {1.1, 0, 0.5, 1.1, 2000, -80},
    {1.2, 0, 0.4, 1.1, 2000, -80},
    {4, 0.1, 0.5, 1, 2000, -80},
    {3.8, 0.1, 0.2, 1, 3000, -80},
    {2.5, -0.1, 0.2, 1, 2400, -80},
    {2.8, -0.1, 0.3, 0.9, 2400, -80},
    {3, -0.1, 0.2, 0.9, 2000, -80},
    {5, 0, 0.7, 1, 2000, 80},
    {5, 0, 0.2, 1, 2200, 80},
    {5.1, 0, 0.1, 1, 2400, 80},
    {5.1, 0, 0.1, 1, 2600, 80},
    {5, 0, 0.1, 1, 3600, 80},
};

// The square drawn for a font of 57.5 points.
constexpr double kSquareTwips = 1150.0;

// The fraction is dropped on both sides of zero: for a font size of 1155 twips, 0.1 gives 115 and
// -0.1 gives -115.
std::int32_t Times(double factor, std::int32_t value)
{
    return static_cast<std::int32_t>(std::trunc(factor * static_cast<double>(value)));
}

} // namespace

SpookyEffect::SpookyEffect()
{
    uses_letter_clip = 0;
    SetName(L"Spooky", true);
    InitDefaults();
}

const FxParamTable* SpookyEffect::Params() const
{
    // Rows and table are static because the caller receives a pointer that outlives this call. The
    // square_speed row has neither attribute nor label; it supplies the default of 4000.
    static const FxParamRow rows[] = {
        // Any key may be typed into the speed.
        {.attribute = "speed",
            .field = FxField<&SpookyEffect::speed>(),
            .kind = FxParamKind::kMsNoUnit,
            .default_value = 800,
            .min_value = 0,
            .label = L"Speed:",
            .label_width = 60,
            .field_width = 100},
        {.field = FxField<&SpookyEffect::square_speed>(), .default_value = 4000, .min_value = 0},
    };
    static const FxParamTable table{
        .rows = rows, .default_apply_delay = 200, .default_apply = kLetter, .exit_rows_below = 20};
    return &table;
}

std::uint32_t SpookyEffect::UnitMs() const { return fxlimits::NonNegative(speed); }

void SpookyEffect::SetDefaults()
{
    if (const FxParamTable* table = Params()) {
        apply_delay = table->default_apply_delay;
        FxSetDefaults(*this, *table);
        apply = table->default_apply;
    }
}

bool SpookyEffect::DestroyControls()
{
    // The values are read first, while the controls still exist.
    ControlsToParams();
    return PictureClipEffect::DestroyControls();
}

std::uint16_t SpookyEffect::PlaceUnitSwf(text_item* item, std::uint32_t index, std::uint16_t glyph, std::uint32_t start,
    std::int32_t x, std::int32_t y, SwfFileWriter* writer)
{
    return text_fx::PlaceUnitSwf(item, index, glyph, start, x, y, writer);
}

void SpookyEffect::ForgetPictures()
{
    // PlaceUnitFla takes a zero square_anim_id to mean that there is no clip to place.
    square_id = scaled_square_id = square_anim_id = 0;
    anim_frames = 0;
}

std::vector<FxSymbol> SpookyEffect::FormSymbols(Form form)
{
    // The squares exist only in the document.
    std::vector<FxSymbol> symbols;
    if (form == Form::kFla
        && AddScaledShape(symbols, form, 1006, static_cast<double>(Em()) / kSquareTwips, &square_id, &scaled_square_id,
            L"Spooky_Square%u", L"Spooky_SquareScaled%u")) {
        // Only the length is wanted here, for the keyframe PlaceUnitFla makes later. The clip's
        // callback builds the table again and drops the length instead.
        SquareTable(&anim_frames);
        symbols.push_back(TableSymbol(&square_anim_id, L"Spooky_SquareAnim%u", [this](Form) {
            std::int64_t frames = 0;
            return SquareTable(&frames);
        }));
    }
    return symbols;
}

// Travel divides before multiplying by the frame rate, so it counts whole seconds: 11000 twips at
// a pace of 4000 count as 2 seconds, or 48 frames at 24 a second.
FxTable SpookyEffect::SquareTable(std::int64_t* frames) const
{
    const std::int64_t rate = fla_document ? fla_document->frame_rate : 0;
    const std::int32_t w = StageWidth();
    const std::int32_t size = Em();
    const std::int64_t second = MsToFrames(1000);
    const std::int64_t pace = square_speed > 0 ? square_speed : 0;
    FxTable table{.stop = FxTable::Stop::kNone};
    *frames = 0;
    // Depths follow the order of the rows, so later squares lie above earlier ones. The 17 squares
    // take 1 to 17 and the track with the stop script takes 18.
    std::uint16_t depth = 0;
    for (const Square& square : kSquares) {
        const std::int32_t lead = Times(square.lead, size);
        const std::int32_t arrival = Times(square.arrival, w);
        // The frames it takes to travel at the squares' pace; none at a pace of 0.
        const std::int64_t travel = pace > 0 ? rate * ((std::int64_t{arrival} + lead) / pace) : 0;
        const std::int32_t y = Times(square.y, size);
        // The two steps last travel + 1 and second + 1 frames, and the clip's length allows one
        // more, hence the 3 added below. The square with the longest travel decides the length.
        table.tracks.push_back({
            .depth = ++depth,
            .character = scaled_square_id,
            .start = {.x = -lead, .y = y, .alpha = square.alpha},
            .steps = {{.frames = travel + 1, .to = {.x = arrival, .y = y, .alpha = square.alpha}, .tween_kind = 0},
                {.frames = second + 1,
                    .easing = square.ease,
                    .to = {.x = arrival + square.drift, .y = y, .alpha = 0},
                    .tween_kind = 0}},
            .fla_colour = FxFlaColour::kTransformAlways,
            .fla_hold = false,
        });
        *frames = std::max(*frames, travel + second + 3);
    }
    // The clip stops once the last square has gone.
    table.tracks.push_back({
        .depth = ++depth,
        .steps = {{.kind = FxStep::Kind::kHold, .frames = *frames}},
        .end = {.script = {L"stop();"}},
        .fla_hold = false,
    });
    return table;
}

void SpookyEffect::BeginLineFla(text_item*, TextUnit* unit, std::uint32_t, FlaTimeline*)
{
    // A null unit or a line without a stored width counts as 0 wide, so its room is the whole
    // stage.
    const std::int32_t w = unit && unit->line < line_widths.size() ? line_widths[unit->line] : 0;
    const std::int32_t room = StageWidth() - w;
    const std::int64_t rate = fla_document ? fla_document->frame_rate : 0;
    // A line wider than the stage waits for nothing.
    line_delay = room > 0 && square_speed > 0 ? rate * (room / square_speed) : 0;
    // Each line begun adds its own delay to the entry. The sum is made in 64 bits so that it
    // cannot wrap before it is clamped.
    in_frames = fxlimits::Saturate32(std::uint64_t{in_frames} + static_cast<std::uint64_t>(line_delay));
    squares_pending = true;
    // Puts a square that arrives at the stage width on the line's right end: with x 1000, width
    // 3000 and a stage of 11000 this is -7000, and -7000 + 11000 = 4000. The line's left end is
    // then 8000 from the clip's origin, the same room the delay is worked out from.
    squares_x = unit ? static_cast<std::int32_t>(std::int64_t{unit->x} + w - StageWidth()) : 0;
}

FlaLayer* SpookyEffect::PlaceUnitFla(text_item* item, std::uint32_t index, std::uint16_t glyph, std::uint32_t start,
    std::int32_t x, std::int32_t y, FlaTimeline* timeline)
{
    // The delay is the same for all letters of a line, so their spacing in time is kept.
    const std::uint64_t delayed = std::uint64_t{start} + static_cast<std::uint64_t>(line_delay);
    if (!fxlimits::Fits16(delayed)) {
        FailBuild(L"An item lasts more than 65535 frames.");
        return nullptr;
    }
    FlaLayer* layer
        = PictureClipEffect::PlaceUnitFla(item, index, glyph, static_cast<std::uint32_t>(delayed), x, y, timeline);
    // A letter that yields no layer leaves the flag set, so the squares go in with the line's next
    // letter that does.
    if (!squares_pending || !layer || !timeline)
        return layer;
    squares_pending = false;
    if (square_anim_id == 0)
        return layer;
    if (!fxlimits::Fits16(static_cast<std::uint64_t>(anim_frames))) {
        FailBuild(L"An item lasts more than 65535 frames.");
        return layer;
    }
    FlaKeyframe* keyframe = timeline->AddLayer()->AddKeyframe();
    keyframe->SetDuration(static_cast<std::uint16_t>(anim_frames));
    FlaInstance* squares = keyframe->AddInstance();
    squares->symbol_id = square_anim_id;
    squares->SetX(squares_x);
    squares->SetY(Em() >> 1);
    return layer;
}

FxTable SpookyEffect::UnitTable(
    Form form, std::uint32_t, std::uint16_t glyph, std::uint32_t start, std::int32_t x, std::int32_t y) const
{
    if (form == Form::kSwf)
        return {};
    // The letter zooms in over half the speed, then rests to the item's
    // entry length.
    const std::int64_t n = F();
    // For n = 20 the zoom takes (19 >> 1) + 1 = 10 frames. Since n is signed, n = 0 gives -1 + 1 =
    // 0 frames rather than a huge count.
    const FxTrack letter{
        .character = glyph,
        .start_frame = start,
        .start = {.x = x, .y = y, .scale_x = 0.1, .scale_y = 0.1, .alpha = 0.0},
        .steps = {{.frames = ((n - 1) >> 1) + 1, .to = {.x = x, .y = y}}},
        .fla_colour = FxFlaColour::kPlain,
    };
    return {.tracks = {letter}};
}
