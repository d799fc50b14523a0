/*
 * Writes one coloured horizontal line in two forms, as movie tags and as a document symbol. The
 * movie side takes an id for the shape, hands the shape to the writer and then has a one-frame
 * clip made around it, whose id the caller gets. The document side builds a single edge inside a
 * fresh symbol and returns that symbol's id.
 */
#include "animation/fx_line_clip.h"

#include <memory>

#include "animation/fx_radial_disc.h"
#include "animation/text_fx.h"
#include "fla/fla_document.h"
#include "fla/fla_elements.h"
#include "fla/fla_shape.h"
#include "fla/fla_timeline.h"
#include "swf/control_tags.h"
#include "swf/define_shape_tag.h"
#include "swf/define_sprite_tag.h"
#include "swf/display_list_tags.h"
#include "swf/swf_file_writer.h"
#include "swf/swf_styles.h"

namespace fxlineclip {

std::uint16_t DefineSwf(text_fx& fx, const FxLineClip& line, SwfFileWriter* writer, std::uint16_t* id_counter)
{
    const FxRgb c = FxRgb::Of(line.colour);
    std::uint16_t shape_id = 0;
    if (!fx.NextId(id_counter, &shape_id))
        return 0;
    auto fill = std::make_unique<SwfFillStyle>(false);
    fill->colour = std::make_unique<SwfRgb>(c.red, c.green, c.blue);
    auto stroke = std::make_unique<SwfLineStyle>(line.stroke, std::make_unique<SwfRgb>(c.red, c.green, c.blue), false);
    auto shape = std::make_unique<DefineShapeTag>();
    shape->SetId(shape_id);
    shape->MakeLine(0, 0, line.swf_width, 0, std::move(fill), std::move(stroke));
    // Without a writer the shape is dropped here, but its id stays taken, so the numbering is the
    // same as in a pass that writes.
    if (writer)
        writer->AddTag(shape.release(), false);
    return fx.DefineOneFrameClipSwf(shape_id, writer, id_counter);
}

std::uint16_t DefineFla(const FxLineClip& line, FlaDocument* document)
{
    const FxRgb c = FxRgb::Of(line.colour);
    const std::uint32_t colour = PackRgba(c.red, c.green, c.blue, 255);
    FlaSymbol* symbol = document->AddSymbol();
    auto* shape = new FlaShape;
    auto* fill = new FlaFillStyle(FlaFillStyle::kSolid);
    fill->SetColor(colour);
    shape->AddFillStyle(fill);
    auto* stroke = new FlaLineStyle;
    stroke->SetWidth(line.stroke);
    stroke->SetColor(colour);
    shape->AddLineStyle(stroke);
    auto* edge = new FlaStraightEdge;
    // A length of 400 starts at -200; the anchor is the whole length counted from there, which
    // puts the end at 200.
    edge->MoveTo(-(line.fla_length >> 1), 0);
    // Styles are numbered from 1, so this is the stroke added above.
    edge->SetLineStyle(1);
    edge->SetFillStyle(1, 0);
    edge->SetAnchor(line.fla_length, 0);
    shape->edges.emplace_back(edge);
    symbol->timeline->AddLayer()->AddKeyframe()->SetShape(shape);
    return symbol->Id();
}

} // namespace fxlineclip
