#include "animation/clip_track_effect.h"

#include "core/font.h"
#include "fla/fla_document.h"
#include "swf/swf_file_writer.h"

bool ClipTrackEffect::DefineSwfSymbols(text_item*, SwfFileWriter* writer, std::uint16_t* id_counter)
{
    return fxsymbols::DefineSwf(*this, Symbols(), writer, id_counter);
}

bool ClipTrackEffect::DefineFlaSymbols(text_item*, FlaDocument* document)
{
    return fxsymbols::DefineFla(*this, Symbols(), document);
}

std::vector<FxSymbol> ClipTrackEffect::Symbols()
{
    return {
        {.kind = FxSymbol::Kind::kLetterClip, .id = &letter_clip_id},
        {.id = &effect_clip_id,
            .fla_name = std::wstring(SymbolPrefix()) + L"%u",
            .table = [this](Form form) { return Tracks(form); }},
    };
}

double ClipTrackEffect::PointSize() const { return build_item.font ? build_item.font->GetSize() : 0.0; }

std::int32_t ClipTrackEffect::Em() const { return static_cast<std::int32_t>(20 * PointSize()); }

std::int32_t ClipTrackEffect::StageWidth() const
{
    if (fla_document)
        return fla_document->Width(FlaDocument::kTwips);
    return swf_writer ? swf_writer->Width() : 0;
}

std::int32_t ClipTrackEffect::StageHeight() const
{
    if (fla_document)
        return fla_document->Height(FlaDocument::kTwips);
    return swf_writer ? swf_writer->Height() : 0;
}
