#include "effects/cyber_wave/lazer_beam_effect.h"

#include <algorithm>

#include "animation/fx_limits.h"
#include "animation/fx_radial_disc.h"
#include "fla/fla_document.h"
#include "fla/fla_elements.h"
#include "fla/fla_shape.h"
#include "fla/fla_timeline.h"
#include "swf/define_shape_tag.h"
#include "swf/swf_file_writer.h"
#include "swf/swf_styles.h"
#include "swf/swf_values.h"

using namespace fxtable;
using Kind = FxStep::Kind;

namespace {

// The largest coordinate a document shape holds (half-twips in 16 bits).
constexpr std::int32_t kFlaShapeLimit = 32767;

} // namespace

LazerBeamEffect::LazerBeamEffect()
{
    SetName(L"Lazer Beam", true);
    InitDefaults();
}

const FxParamTable* LazerBeamEffect::Params() const
{
    static const FxParamRow rows[] = {
        SpeedRow(300),
        FxColorRow("lazer_color", FxField<&LazerBeamEffect::lazer_color>(), 0x00FF00),
    };
    // The delay is four times the default speed; the panel sets it from
    // the speed, so it shows no apply row.
    static const FxParamTable table{.rows = rows,
        .default_apply_delay = 1200,
        .default_apply = kLetter,
        .base_rows = kFxDisplayRow | kFxExitRows,
        .exit_rows_below = 20};
    return &table;
}

bool LazerBeamEffect::ControlsToParams()
{
    const bool read = PictureClipEffect::ControlsToParams();
    // Each letter's laser starts as the one before ends.
    apply_delay = SpeedTimes(4);
    return read;
}

std::uint32_t LazerBeamEffect::UnitFrames() const { return fxlimits::Mul(4, F()); }

void LazerBeamEffect::ForgetPictures() { anim_clip_id = beam_id = glow_id = star_id = star_bitmap_id = 0; }

FxSymbol LazerBeamEffect::Beam()
{
    const FxRgb colour = FxRgb::Of(lazer_color);
    return {
        .kind = FxSymbol::Kind::kOwn,
        .id = &beam_id,
        .fla_name = L"LazerBeam_Beam%u",
        .own_swf = [this, colour](SwfFileWriter* writer, std::uint16_t* ids) -> std::uint16_t {
            std::uint16_t id = 0;
            if (!NextId(ids, &id))
                return 0;
            // 20 twips high, from the letter's centre across the stage.
            auto fill = std::make_unique<SwfFillStyle>(true);
            fill->type = 0x00;
            fill->colour = std::make_unique<SwfRgba>(colour.red, colour.green, colour.blue, 255);
            auto shape = std::make_unique<DefineShape3Tag>();
            shape->SetId(id);
            shape->MakeRectangle(0, -10, StageWidth(), 20, std::move(fill), nullptr);
            if (writer)
                writer->AddTag(std::move(shape));
            return id;
        },
        .own_fla = [this, colour](FlaDocument* document, const std::wstring& name) -> std::uint16_t {
            FlaSymbol* symbol = document->AddSymbol();
            symbol->SetName(name);
            symbol->SetType(3);
            auto* fill = new FlaFillStyle(FlaFillStyle::kSolid);
            fill->SetColor(PackRgba(colour.red, colour.green, colour.blue, 255));
            // Document shapes are drawn in half-twips: the beam reaches
            // across the stage as in the movie, as far as a shape can hold.
            const std::int32_t width
                = static_cast<std::int32_t>(std::min<std::int64_t>(2 * std::int64_t{StageWidth()}, kFlaShapeLimit));
            auto* shape = new FlaShape;
            shape->AddRectangle(0, -20, width, 40, fill, nullptr);
            symbol->timeline->AddLayer()->AddKeyframe()->SetShape(shape);
            return symbol->Id();
        },
    };
}

std::vector<FxSymbol> LazerBeamEffect::FormSymbols(Form form)
{
    std::vector<FxSymbol> symbols{FxSymbol::StyleLetter(&letter_clip_id)};
    // The star's 150 x 162 pixels centred on the letter; the document
    // draws it at twice the movie's size.
    AddBitmapRectangle(symbols, form, 1005, BitmapKind::kJpeg3, {-1500, -1620, 3000, 3240}, {-3000, -3240, 6000, 6480},
        &star_bitmap_id, &star_id, L"LazerBeam_Star%u");
    symbols.push_back(Beam());
    const std::uint32_t colour = lazer_color;
    symbols.push_back(fxdisc::Symbol(*this, &glow_id, L"LazerBeam_Glow%u", [this, colour](Form f) {
        // One em across in the movie; the document draws its discs twice
        // as large and spans the gradient over its radius.
        const std::int32_t r = f == Form::kSwf ? Em() : 2 * Em();
        return FxRadialDisc{.radius = r,
            .gradient_size = f == Form::kSwf ? 2 * r : r,
            .stops = {{.ratio = 0, .colour = FxRgb::Of(colour), .alpha = 255}, {.ratio = 255, .alpha = 0}}};
    }));
    symbols.push_back(TableSymbol(&anim_clip_id, L"LazerBeam_Anim%u", [this](Form f) { return AnimTable(f); }));
    symbols.push_back(EffectClip());
    return symbols;
}

FxTable LazerBeamEffect::AnimTable(Form form) const
{
    const bool swf = form == Form::kSwf;
    const std::int64_t f = F();
    const std::int64_t runs[] = {f, f, f, f - 1};
    const std::int32_t h = Em() >> 1;
    // Each beam's offset from the centre line, its thickness and alpha;
    // the second and fourth start below the line and sweep against the
    // first and third.
    const struct {
        std::int32_t y;
        double scale_y, alpha;
    } beams[] = {{static_cast<std::int32_t>(T(0.5 * h)), 7.0, 0.3}, {static_cast<std::int32_t>(T(-0.4 * h)), 4.0, 0.3},
        {static_cast<std::int32_t>(T(0.2 * h)), 0.5, 0.8}, {static_cast<std::int32_t>(T(-0.1 * h)), 0.4, 1.0}};
    FxTable table;
    std::uint16_t depth = 1;
    for (const auto& b : beams) {
        FxTrack beam{
            .depth = depth++,
            .character = beam_id,
            .start = {.y = -b.y, .scale_y = b.scale_y, .alpha = b.alpha},
            .place_colour = FxColour::kAlpha,
            .rest_rule = false,
            .fla_colour = FxFlaColour::kTransformAlways,
        };
        std::int32_t y = b.y;
        for (std::int64_t run : runs) {
            beam.steps.push_back(
                {.frames = run, .flags = kMove | kScale, .to = {.y = y, .scale_y = b.scale_y, .alpha = b.alpha}});
            y = -y;
        }
        table.tracks.push_back(beam);
    }
    // The glow pulses, the star grows and shrinks.
    const struct {
        std::uint16_t character;
        FxMatrix matrix;
        double x0, y0;
        double ends[4][2];
    } shines[] = {
        {glow_id, FxMatrix::kAsNeeded, 0.5, 0.5, {{0.75, 0.75}, {1.0, 1.0}, {2.0, 1.1}, {1.0, 1.0}}},
        {star_id, FxMatrix::kScale, 0.5, 0.5, {{0.75, 0.75}, {1.0, 1.0}, {1.1, 1.1}, {0.2, 0.2}}},
    };
    const double s = PointSize() * 0.015625;
    for (const auto& shine : shines) {
        if (shine.character == 0)
            continue;
        const double k = shine.character == star_id ? s : 1.0;
        FxTrack track{
            .depth = depth++,
            .character = shine.character,
            .start = {.scale_x = shine.x0 * k, .scale_y = shine.y0 * k},
            .place_matrix = shine.matrix,
            .place_colour = FxColour::kNone,
            .rest_rule = false,
        };
        for (std::size_t i = 0; i < 4; ++i)
            track.steps.push_back({.frames = runs[i],
                .flags = kScale,
                .to = {.scale_x = shine.ends[i][0] * k, .scale_y = shine.ends[i][1] * k}});
        table.tracks.push_back(track);
    }
    if (!swf) {
        // The document stops on the last layer's last keyframe.
        table.stop = FxTable::Stop::kNone;
        table.tracks.back().end.stop = true;
    }
    return table;
}

FxTable LazerBeamEffect::Tracks(Form form) const
{
    const bool swf = form == Form::kSwf;
    const std::int64_t f = F();
    // The letter waits unseen for half the laser, then zooms in from a
    // quarter of its size: the movie places it small, the document at its
    // own size until the zoom's keyframe.
    const FxState small{.scale_x = 0.25, .scale_y = 0.25, .alpha = 0.0};
    FxTrack letter{
        .depth = 1,
        .character = letter_clip_id,
        .name = L"ltr",
        .layer_name = L"Letter",
        .start = swf ? small : FxState{.alpha = 0.0},
        .steps = {{.kind = Kind::kHold, .frames = swf ? 2 * f - 1 : 2 * f},
            {.frames = f, .flags = kScale | kAlpha, .to = {}, .from = small}},
    };
    FxTable clip{.tracks = {letter}};
    clip.tracks.push_back({
        .depth = 2,
        .character = anim_clip_id,
        .layer_name = L"Lazer",
        .remove_frame = 4 * f,
        .place_matrix = FxMatrix::kNone,
        .place_colour = FxColour::kNone,
        .fla_hold = false,
        .fla_ends_at_removal = true,
    });
    if (swf)
        return clip;
    clip.tracks.push_back({.layer_name = L"Actions", .start_frame = 4 * f, .end = {.stop = true}, .fla_hold = false});
    clip.stop = FxTable::Stop::kNone;
    return clip;
}
