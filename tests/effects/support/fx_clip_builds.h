#pragma once
// A clip effect's own clip and symbol built alone, as the movie and the
// document builds would hand them over, for the effect tests of every
// family.
#include <gtest/gtest.h>

#include <cstdint>

#include "animation/clip_track_effect.h"
#include "core/font.h"
#include "fla/fla_document.h"
#include "fla/fla_timeline.h"
#include "fla_writers/fla_document5.h"
#include "fx_movie_replay.h"
#include "swf/define_sprite_tag.h"
#include "swf/swf_file_writer.h"

namespace fxtest {

// Hands the effect what DefineSwfSymbols would (the writer, the style and
// the letter clip's id) and builds its clip; false when the table failed.
inline bool BuildClipSwf(
    ClipTrackEffect& fx, SwfFileWriter& writer, const Font& font, std::uint16_t letter_clip, DefineSpriteTag& clip)
{
    fx.fla_document = nullptr;
    fx.swf_writer = &writer;
    fx.build_item.font = &font;
    fx.letter_clip_id = letter_clip;
    return fx.Tracks(ClipTrackEffect::Form::kSwf).BuildSwf(clip);
}

// The effect's FLA symbol in a fresh document of `width` twips by 8000 at
// rate, for the item at `index`; the document is kept in `document`.
struct ClipSymbolBuild {
    FlaDocument5 document;
    Font font;
    const FlaSymbol* symbol = nullptr;

    ClipSymbolBuild(ClipTrackEffect& fx, std::uint8_t rate, std::uint32_t size, std::int32_t width, std::uint32_t index,
        std::uint16_t letter_symbol)
    {
        document.SetFrameRate(rate);
        document.SetSize(width, 8000, FlaDocument::kTwips);
        font.SetSize(size);
        fx.swf_writer = nullptr;
        fx.fla_document = &document;
        fx.build_item.font = &font;
        fx.build_item.index = index;
        fx.build_item.letter_symbol_id = [letter_symbol] { return letter_symbol; };
        EXPECT_TRUE(fx.DefineFlaSymbols(nullptr, &document)) << Narrow(fx.name);
        symbol = document.symbols.back().get();
    }
};

} // namespace fxtest
