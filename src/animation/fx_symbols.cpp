/*
 * Defines an effect's characters one by one, as movie tags or document symbols, and supplies a
 * ready-made solid square entry. Each id is stored through the entry's pointer before the next
 * entry is handled, so a table callback can read the ids of characters listed before it. An id of
 * 0 means failure and ends the walk, leaving ids already stored in place. In a counting pass,
 * table entries take an id but their frames are not built.
 */
#include "animation/fx_symbols.h"

#include <cwchar>

#include "animation/fx_rgb.h"
#include "animation/text_fx.h"
#include "fla/fla_document.h"
#include "fla/fla_elements.h"
#include "fla/fla_shape.h"
#include "fla/fla_timeline.h"
#include "fla/fla_value_records.h"
#include "swf/define_shape_tag.h"
#include "swf/define_sprite_tag.h"
#include "swf/swf_file_writer.h"
#include "swf/swf_styles.h"

namespace fxsymbols {

std::uint16_t LetterClip(text_fx& fx, SwfFileWriter* writer, std::uint16_t* id_counter)
{
    // An absent callback is treated like a style without a clip. The field is overwritten even on
    // failure, so an id from an earlier build does not linger.
    fx.letter_clip_id = fx.build_item.letter_clip_id ? fx.build_item.letter_clip_id(writer, id_counter) : 0;
    if (fx.letter_clip_id == 0)
        fx.FailBuild(L"The item's text style has no letter clip.");
    return fx.letter_clip_id;
}

std::uint16_t LetterSymbol(text_fx& fx)
{
    fx.letter_clip_id = fx.build_item.letter_symbol_id ? fx.build_item.letter_symbol_id() : 0;
    // Both 0 and 65535 mean there is no symbol; returning 0 for either lets DefineFla test for a
    // single value.
    if (fx.letter_clip_id == 0 || fx.letter_clip_id == 65535) {
        fx.FailBuild(L"The item's text style has no letter symbol.");
        return 0;
    }
    return fx.letter_clip_id;
}

// The format should consume just the item index: "Glow %u" with index 3 gives "Glow 3". The result
// must fit in 127 characters plus the terminator.
std::wstring Name(const text_fx& fx, const std::wstring& format)
{
    wchar_t buffer[128];
    std::swprintf(buffer, 128, format.c_str(), fx.build_item.index);
    return buffer;
}

bool DefineSwf(text_fx& fx, const std::vector<FxSymbol>& symbols, SwfFileWriter* writer, std::uint16_t* id_counter)
{
    for (const FxSymbol& symbol : symbols) {
        std::uint16_t id = 0;
        switch (symbol.kind) {
        case FxSymbol::Kind::kLetterClip: id = LetterClip(fx, writer, id_counter); break;
        case FxSymbol::Kind::kOwn:
            id = symbol.own_swf ? symbol.own_swf(writer, id_counter) : 0;
            if (id == 0)
                fx.FailBuild(L"An effect's character could not be made.");
            break;
        case FxSymbol::Kind::kTable: {
            // A count takes the clip's id and leaves its frames unbuilt.
            if (fx.counting_only) {
                if (!fx.NextId(id_counter, &id))
                    return false;
                break;
            }
            // The table is requested before its own id is taken, so it can use ids from earlier
            // entries but not its own. Without a callback the table is empty.
            const FxTable table = symbol.table ? symbol.table(FxForm::kSwf) : FxTable{};
            if (!fx.NextId(id_counter, &id))
                return false;
            auto clip = std::make_unique<DefineSpriteTag>(id, 0);
            // The addresses are compared, not the ids: the entry that stores into effect_clip_id
            // is the effect's main clip. A counting pass does not get here and leaves
            // letter_copies as it was.
            if (symbol.id == &fx.effect_clip_id)
                fx.letter_copies = table.FirstFrameCopies();
            if (!table.BuildSwf(*clip)) {
                fx.FailBuild(L"An effect clip cannot be written: it lasts more than 65535 frames or its actions "
                             L"cannot be laid out.");
                return false;
            }
            // The clip is built even without a writer, so frame and depth limits are still
            // checked; it is then discarded.
            if (writer)
                writer->AddTag(clip.release(), false);
            break;
        }
        }
        if (id == 0)
            return false;
        // Stored only once the character is complete, and before the loop reaches the entries that
        // refer to it.
        if (symbol.id)
            *symbol.id = id;
    }
    return true;
}

bool DefineFla(text_fx& fx, const std::vector<FxSymbol>& symbols, FlaDocument* document)
{
    if (!document)
        return false;
    for (const FxSymbol& symbol : symbols) {
        std::uint16_t id = 0;
        switch (symbol.kind) {
        case FxSymbol::Kind::kLetterClip: id = LetterSymbol(fx); break;
        case FxSymbol::Kind::kOwn:
            id = symbol.own_fla ? symbol.own_fla(document, Name(fx, symbol.fla_name)) : 0;
            if (id == 0)
                fx.FailBuild(L"An effect's symbol could not be made.");
            break;
        case FxSymbol::Kind::kTable: {
            // Counting adds a bare symbol, without name or frames, just to obtain its id. Entries
            // of the other kinds are processed as in a full build.
            if (fx.counting_only) {
                id = document->AddSymbol()->Id();
                break;
            }
            const FxTable table = symbol.table ? symbol.table(FxForm::kFla) : FxTable{};
            FlaSymbol* made = document->AddSymbol();
            made->SetName(Name(fx, symbol.fla_name));
            id = made->Id();
            if (symbol.id == &fx.effect_clip_id)
                fx.letter_copies = table.FirstFrameCopies();
            // The symbol is already in the document at this point, and a failure here does not
            // remove it.
            if (!table.BuildFla(*made->timeline)) {
                fx.FailBuild(L"An effect symbol lasts more than 65535 frames.");
                return false;
            }
            break;
        }
        }
        if (id == 0)
            return false;
        if (symbol.id)
            *symbol.id = id;
    }
    return true;
}

// The colour is kept as a pointer and fx as a reference, so both must stay valid until the entry
// is defined. A colour changed before then shows in the square.
FxSymbol SolidSquare(text_fx& fx, std::uint16_t* id, const wchar_t* fla_name, const std::uint32_t* colour,
    std::function<std::int32_t(FxForm)> side)
{
    using fxrgb::Channel;
    return {.kind = FxSymbol::Kind::kOwn,
        .id = id,
        .fla_name = fla_name,
        .own_swf = [&fx, colour, side](SwfFileWriter* writer, std::uint16_t* ids) -> std::uint16_t {
            const std::int32_t b = side(FxForm::kSwf);
            std::uint16_t shape_id = 0;
            // The shape takes its id first; the id returned to the list is that of the one-frame
            // clip made around it.
            if (!fx.NextId(ids, &shape_id))
                return 0;
            auto shape = std::make_unique<DefineShape3Tag>();
            shape->SetId(shape_id);
            auto fill = std::make_unique<SwfFillStyle>(true);
            fill->type = 0x00;
            // Red is in the low byte: 0x00FF8000 gives red 0, green 128 and blue 255. The top byte
            // is ignored and alpha is fixed at 255.
            fill->colour
                = std::make_unique<SwfRgba>(Channel(*colour, 0), Channel(*colour, 8), Channel(*colour, 16), 255);
            // Halving drops the remainder, so an odd side sits one twip off centre: 101 runs from
            // -50 to 51.
            shape->MakeRectangle(-(b / 2), -(b / 2), b, b, std::move(fill), nullptr);
            if (writer)
                writer->AddTag(std::move(shape));
            return fx.DefineOneFrameClipSwf(shape_id, writer, ids);
        },
        .own_fla = [&fx, colour, side](FlaDocument* document, const std::wstring& name) -> std::uint16_t {
            const std::int32_t q = side(FxForm::kFla);
            FlaSymbol* symbol = document->AddSymbol();
            symbol->SetName(name);
            symbol->SetType(3);
            auto* fill = new FlaFillStyle(FlaFillStyle::kSolid);
            fill->SetColor(PackRgba(Channel(*colour, 0), Channel(*colour, 8), Channel(*colour, 16), 255));
            auto* shape = new FlaShape;
            // Uses the same rounding as the movie's square, though side may give this form a
            // different size.
            shape->AddRectangle(-(q / 2), -(q / 2), q, q, fill, nullptr);
            symbol->timeline->AddLayer()->AddKeyframe()->SetShape(shape);
            return symbol->Id();
        }};
}

} // namespace fxsymbols
