/*
 * Builds a symbol description that carries two callbacks, one writing the clip as a sprite and one
 * as a document symbol. Nothing is written when PaddedClip runs: each callback asks the table for
 * the tracks of its own form when it is called, then adds the padding around them. Both return the
 * new id, or 0 on failure.
 */
#include "animation/fx_padded_clip.h"

#include "animation/fx_limits.h"
#include "animation/text_fx.h"
#include "fla/fla_document.h"
#include "fla/fla_elements.h"
#include "fla/fla_timeline.h"
#include "swf/define_sprite_tag.h"
#include "swf/swf_file_writer.h"

namespace fxsymbols {

FxSymbol PaddedClip(text_fx& fx, std::uint16_t* id, const std::wstring& fla_name, std::function<FxTable(FxForm)> table,
    ClipPadding padding)
{
    FxSymbol symbol{.kind = FxSymbol::Kind::kOwn, .id = id, .fla_name = fla_name};
    // The effect is held by reference and must outlive the symbol; the table function and the
    // padding are copied.
    symbol.own_swf = [&fx, table, padding](SwfFileWriter* writer, std::uint16_t* id_counter) -> std::uint16_t {
        std::uint16_t clip_id = 0;
        // A count takes the clip's id and leaves its frames unbuilt, as a
        // table's clip does.
        if (fx.counting_only)
            return fx.NextId(id_counter, &clip_id) ? clip_id : 0;
        const FxTable tracks = table(FxForm::kSwf);
        if (!fx.NextId(id_counter, &clip_id))
            return 0;
        auto clip = std::make_unique<DefineSpriteTag>(clip_id, 0);
        if (!tracks.BuildSwf(*clip)) {
            fx.FailBuild(L"An effect clip cannot be written: it lasts more than 65535 frames or its actions cannot be "
                         L"laid out.");
            return 0;
        }
        // The upper bound is tested first, so the 64-bit count is known to fit before it is
        // narrowed. Frames are indexed from 0: a minimum of 30 reaches for frame 29.
        if (padding.min_frames > fxlimits::kMax16
            || (padding.min_frames > 0 && !clip->AddTag(nullptr, static_cast<std::int32_t>(padding.min_frames - 1)))) {
            fx.FailBuild(L"An effect clip cannot be written: it lasts more than 65535 frames.");
            return 0;
        }
        if (writer)
            writer->AddTag(clip.release(), false);
        return clip_id;
    };
    symbol.own_fla = [&fx, table, padding](FlaDocument* document, const std::wstring& name) -> std::uint16_t {
        if (fx.counting_only)
            return document->AddSymbol()->Id();
        const FxTable tracks = table(FxForm::kFla);
        FlaSymbol* made = document->AddSymbol();
        made->SetName(name);
        // This has to come before BuildFla, so that the empty layer precedes the ones the tracks
        // add.
        if (padding.empty_first_layer)
            made->timeline->AddLayer();
        // On failure the symbol already added stays in the document; only the returned 0 and the
        // failed build tell the caller.
        if (!tracks.BuildFla(*made->timeline)) {
            fx.FailBuild(L"An effect symbol lasts more than 65535 frames.");
            return 0;
        }
        return made->Id();
    };
    return symbol;
}

} // namespace fxsymbols
