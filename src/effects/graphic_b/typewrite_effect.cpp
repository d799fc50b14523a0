/*
 * Builds a typing cursor and the letter that replaces it once the delay is over. Symbols lists
 * four symbols whose ids live in fields of the effect: the letter clip, the cursor's shape, the
 * cursor clip that places this shape, and the effect clip that uses both clips. CursorAt is the
 * one source of the cursor's measurements, for the movie and the document alike. Tracks times the
 * change from cursor to letter by UnitFrames, and the two PlaceUnit methods hand each letter on to
 * the shared placement.
 */
#include "effects/graphic_b/typewrite_effect.h"

#include <algorithm>

#include "animation/fx_action_list.h"
#include "animation/fx_rgb.h"
#include "fla/fla_document.h"
#include "fla/fla_elements.h"
#include "fla/fla_shape.h"
#include "fla/fla_timeline.h"
#include "fla/fla_value_records.h"
#include "swf/define_shape_tag.h"
#include "swf/do_action_tag.h"
#include "swf/swf_file_writer.h"
#include "swf/swf_styles.h"

using namespace fxtable;

namespace {

using fxrgb::Channel;

} // namespace

TypewriteEffect::TypewriteEffect()
{
    uses_letter_clip = 1;
    SetName(L"Typewrite", true);
    InitDefaults();
}

const FxParamTable* TypewriteEffect::Params() const
{
    // Both lists are indexed by cursor_type in the order of CursorType, so 2 is "Box" in the panel
    // and "box" as a word. A new type needs an entry in each and a higher max_value.
    static constexpr const wchar_t* kItems[] = {L"Line", L"Line Blink", L"Box", L"Box Blink"};
    static constexpr const char* kWords[] = {"line", "line_blink", "box", "box_blink"};
    // Saved colour first, then the type; the panel shows the type first,
    // the colour's button right against its label.
    static const FxParamRow rows[] = {
        {.attribute = "cursor_color",
            .field = FxField<&TypewriteEffect::cursor_color>(),
            .kind = FxParamKind::kColor,
            .default_value = 4294967295.0,
            .min_value = 0,
            .max_value = 4294967295.0,
            .label = L"Color:",
            .label_width = 35,
            .field_width = 32,
            .same_row = true,
            .control_id = 6003},
        {.attribute = "cursor_type",
            .field = FxField<&TypewriteEffect::cursor_type>(),
            .kind = FxParamKind::kPopup,
            .min_value = 0,
            .max_value = 3,
            .label = L"Cursor Type:",
            .label_width = 70,
            .field_width = 80,
            .control_id = 6005,
            .items = kItems,
            .words = kWords},
    };
    // These are indexes into rows, so moving a row means changing them too.
    static constexpr std::uint8_t kPanelOrder[] = {1, 0};
    static const FxParamTable table{
        .rows = rows, .panel_order = kPanelOrder, .default_apply_delay = 500, .default_apply = text_fx::kLetter};
    return &table;
}

// At 20 points and a scale of 20, a line is 40 twips high and stands 160 below the letter's
// origin, while a box is 280 high and stands 20 below. At a scale of 40 the heights double to 80
// and 560, but the offset stays the same.
TypewriteEffect::Cursor TypewriteEffect::CursorAt(std::int32_t scale) const
{
    const auto size = static_cast<std::int64_t>(PointSize());
    // Relies on the two line types coming first in the enum. A value above kBoxBlink gets a box's
    // height.
    const bool line = cursor_type <= kLineBlink;
    Cursor c{};
    // Half of WidthOfWOrAdvance at this scale, multiplied in 64 bits so that the product does not
    // overflow before it is halved.
    c.width = static_cast<std::int32_t>((static_cast<std::int64_t>(scale) * WidthOfWOrAdvance()) >> 1);
    c.height = static_cast<std::int32_t>(T(static_cast<double>(scale * size) * (line ? 0.1 : 0.7)));
    // The shift rounds down, so an odd width leans one twip to the left: 41 gives x = -21 and a
    // right edge at 20.
    c.x = (-c.width) >> 1;
    c.y = (-c.height) >> 1;
    // The offset is the movie's (20 twips a point) in both forms; a type
    // outside the four has none.
    c.below = cursor_type > kBoxBlink
        ? 0
        : static_cast<std::int32_t>(T(static_cast<double>(20 * size) * (line ? 0.4 : 0.05)));
    return c;
}

// Returns 0, with nothing written, when NextId fails. With a null writer an id is still used up
// and returned, but the shape is dropped.
std::uint16_t TypewriteEffect::DefineCursorShapeSwf(SwfFileWriter* writer, std::uint16_t* id_counter)
{
    const Cursor c = CursorAt(20);
    std::uint16_t id = 0;
    if (!NextId(id_counter, &id))
        return 0;
    auto shape = std::make_unique<DefineShape3Tag>();
    shape->SetId(id);
    auto fill = std::make_unique<SwfFillStyle>(true);
    fill->type = 0x00;
    // Red is the lowest byte, so 0x0000FF draws a red cursor. Alpha is fixed at 255 whatever the
    // top byte holds.
    fill->colour
        = std::make_unique<SwfRgba>(Channel(cursor_color, 0), Channel(cursor_color, 8), Channel(cursor_color, 16), 255);
    shape->MakeRectangle(c.x, c.y, c.width, c.height, std::move(fill), nullptr);
    if (writer)
        writer->AddTag(std::move(shape));
    return id;
}

std::uint16_t TypewriteEffect::DefineCursorShapeFla(FlaDocument* document, const std::wstring& name) const
{
    const Cursor c = CursorAt(40);
    FlaSymbol* symbol = document->AddSymbol();
    symbol->SetName(name);
    symbol->SetType(3);
    auto* fill = new FlaFillStyle(FlaFillStyle::kSolid);
    fill->SetColor(PackRgba(Channel(cursor_color, 0), Channel(cursor_color, 8), Channel(cursor_color, 16), 255));
    auto* shape = new FlaShape;
    shape->AddRectangle(c.x, c.y, c.width, c.height, fill, nullptr);
    symbol->timeline->AddLayer()->AddKeyframe()->SetShape(shape);
    return symbol->Id();
}

FxTable TypewriteEffect::CursorClip() const
{
    // The shape, moved down; a blinking cursor is taken away every other
    // frame of its looping clip.
    return {.tracks = {{
                .character = cursor_shape_id,
                .start = {.y = CursorAt(20).below},
                .remove_frame = Blinks() ? 1 : -1,
                .place_colour = FxColour::kNone,
                .fla_hold = false,
            }},
        .stop = FxTable::Stop::kNone};
}

// The order matters: the cursor clip reads cursor_shape_id, and the effect clip reads the ids of
// the letter and cursor clips. The lambdas read them only when called, and they hold this, so the
// effect must outlive the list.
std::vector<FxSymbol> TypewriteEffect::Symbols()
{
    return {
        FxSymbol::StyleLetter(&letter_clip_id),
        {.kind = FxSymbol::Kind::kOwn,
            .id = &cursor_shape_id,
            .fla_name = L"Typewrite_CursorShape%u",
            .own_swf = [this](SwfFileWriter* writer, std::uint16_t* ids) { return DefineCursorShapeSwf(writer, ids); },
            .own_fla
            = [this](FlaDocument* document, const std::wstring& name) { return DefineCursorShapeFla(document, name); }},
        {.id = &cursor_clip_id, .fla_name = L"Typewrite_CursorAnim%u", .table = [this](Form) { return CursorClip(); }},
        {.id = &effect_clip_id, .fla_name = L"Typewrite_FX%u", .table = [this](Form form) { return Tracks(form); }},
    };
}

FxTable TypewriteEffect::Tracks(Form form) const
{
    const std::int64_t n = UnitFrames();
    // The letter comes when the delay is over and takes the clip's own
    // letter; the clip then stops.
    FxTrack letter{
        .character = letter_clip_id,
        .name = L"ltr",
        .layer_name = L"Letter",
        .start_frame = n,
        .place_matrix = FxMatrix::kNone,
        .place_colour = FxColour::kNone,
    };
    FxTrack cursor{
        .depth = 2,
        .character = cursor_clip_id,
        .layer_name = L"Cursor",
        .place_matrix = FxMatrix::kNone,
        .place_colour = FxColour::kNone,
    };
    FxTable table{.stop = FxTable::Stop::kNone};
    if (form == Form::kSwf) {
        // GetVariable replaces the upper string with the value of the clip's dummyletter, and
        // SetVariable stores that value under the path left below it.
        letter.end.actions = [] {
            return FxActionList()
                .Assemble(LR"(Push("ltr:dummyletter", "dummyletter") GetVariable SetVariable Stop)")
                .Finish();
        };
        // The letter is placed in this same frame, so the cursor goes as the letter comes.
        cursor.remove_frame = n;
        table.tracks = {letter, cursor};
        return table;
    }
    letter.end.script = {L"ltr.dummyletter = dummyletter;", L"stop();"};
    table.tracks = {letter};
    // The cursor's layer ends where the letter comes; with no delay there
    // is no cursor to show.
    if (n > 0) {
        table.tracks.push_back(cursor);
        // With a delay of 12 frames the cursor's layer runs from frame 0 to 11 and the letter
        // starts at 12.
        table.end_frame = n - 1;
    }
    return table;
}

std::uint16_t TypewriteEffect::PlaceUnitSwf(text_item* item, std::uint32_t index, std::uint16_t glyph,
    std::uint32_t start, std::int32_t x, std::int32_t y, SwfFileWriter* writer)
{
    return PlaceLetterSwf(item, index, glyph, start, x, y, writer, true);
}

FlaLayer* TypewriteEffect::PlaceUnitFla(text_item* item, std::uint32_t index, std::uint16_t glyph, std::uint32_t start,
    std::int32_t x, std::int32_t y, FlaTimeline* timeline)
{
    return PlaceLetterFla(item, index, glyph, start, x, y, timeline, true);
}
