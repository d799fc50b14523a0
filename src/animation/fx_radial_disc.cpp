/*
 * Turns one disc description into a movie shape tag or a document shape, converting the same stops
 * and gradient scale for each. Symbol wraps both conversions in callbacks for the list that
 * defines an effect's characters. The description is requested only when a callback runs,
 * separately for each form, so it reflects the effect's values at that moment.
 */
#include "animation/fx_radial_disc.h"

#include <cmath>

#include "animation/text_fx.h"
#include "fla/fla_document.h"
#include "fla/fla_elements.h"
#include "fla/fla_shape.h"
#include "fla/fla_timeline.h"
#include "swf/define_shape_tag.h"
#include "swf/swf_file_writer.h"
#include "swf/swf_styles.h"
#include "swf/swf_units.h"

// The size is taken as a fraction of the full square before conversion: 16384 twips is 0.5, which
// is 32768 in 16.16.
std::int32_t FxRadialDisc::GradientScale() const
{
    return swfunits::ToFixed16(static_cast<double>(gradient_size) / 32768.0);
}

std::unique_ptr<DefineShape3Tag> FxRadialDisc::MakeSwf(std::uint16_t id) const
{
    auto gradient = std::make_unique<SwfGradient>();
    for (const FxGradientStop& stop : stops) {
        auto record = std::make_unique<SwfGradRecord>();
        record->Set(stop.ratio,
            std::make_unique<SwfRgba>(stop.colour.red, stop.colour.green, stop.colour.blue, stop.alpha), true);
        gradient->records.push_back(std::move(record));
    }
    auto matrix = std::make_unique<SwfMatrix>();
    matrix->hasScale = true;
    // Equal scales on both axes keep the gradient round.
    matrix->scaleX = matrix->scaleY = GradientScale();
    auto fill = std::make_unique<SwfFillStyle>();
    SetGradientFillStyle(*fill, 0x12, std::move(matrix), std::move(gradient));
    auto shape = std::make_unique<DefineShape3Tag>();
    shape->SetId(id);
    shape->MakeCircle(0, 0, radius, std::move(fill), nullptr);
    return shape;
}

std::unique_ptr<FlaShape> FxRadialDisc::MakeFla() const
{
    auto* gradient = new FlaGradient;
    for (const FxGradientStop& stop : stops) {
        auto* entry = new FlaGradientEntry;
        entry->SetColor(stop.colour.red, stop.colour.green, stop.colour.blue, stop.alpha);
        entry->ratio = stop.ratio;
        gradient->Add(entry);
    }
    auto* matrix = new FlaMatrix;
    matrix->scale_x = matrix->scale_y = GradientScale();
    auto* fill = new FlaFillStyle(FlaFillStyle::kRadialGradient);
    fill->SetGradient(gradient);
    fill->SetMatrix(matrix);
    auto shape = std::make_unique<FlaShape>();
    // The circle starts at y = -radius so that its centre falls on the origin, matching the (0, 0)
    // centre in MakeSwf.
    shape->AddCircle(0, -radius, radius, fill);
    return shape;
}

namespace fxdisc {

FxSymbol Symbol(text_fx& fx, std::uint16_t* id, std::wstring fla_name, std::function<FxRadialDisc(FxForm)> disc)
{
    return {
        .kind = FxSymbol::Kind::kOwn,
        .id = id,
        .fla_name = std::move(fla_name),
        .own_swf = [&fx, disc](SwfFileWriter* writer, std::uint16_t* id_counter) -> std::uint16_t {
            std::uint16_t made = 0;
            // A result of 0 tells DefineSwf that no character was made, and it then fails the
            // build.
            if (!fx.NextId(id_counter, &made))
                return 0;
            auto shape = disc(FxForm::kSwf).MakeSwf(made);
            // Without a writer the shape is discarded but its id stays taken, so a pass that
            // writes nothing still advances the counter.
            if (writer)
                writer->AddTag(shape.release(), false);
            return made;
        },
        .own_fla = [disc](FlaDocument* document, const std::wstring& name) -> std::uint16_t {
            FlaSymbol* symbol = document->AddSymbol();
            symbol->SetName(name);
            symbol->SetType(3);
            FlaKeyframe* keyframe = symbol->timeline->AddLayer()->AddKeyframe();
            keyframe->SetShape(disc(FxForm::kFla).MakeFla().release());
            return symbol->Id();
        },
    };
}

} // namespace fxdisc
