#pragma once
// "Typewrite": each letter shows in its place, without motion, after a
// typing cursor has stood there for one apply delay: a thin line below the
// letter or a box over it, steady or blinking, in the cursor colour. The
// unit's time is its apply delay; the effect has no speed.
#include <cstdint>

#include "animation/clip_track_effect.h"

class TypewriteEffect : public fx_class<TypewriteEffect, ClipTrackEffect> {
public:
    enum CursorType : std::uint32_t { kLine = 0, kLineBlink = 1, kBox = 2, kBoxBlink = 3 };

    std::uint32_t cursor_color = 0xFFFFFFFF; // 0x00BBGGRR; the top byte is not used
    std::uint32_t cursor_type = kLine;
    // The cursor's shape and clip of the build under way.
    std::uint16_t cursor_shape_id = 0;
    std::uint16_t cursor_clip_id = 0;

    TypewriteEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return MsToFrames(apply_delay); }
    std::uint32_t UnitMs() const override { return apply_delay; }
    // The letter clip, the cursor's shape and clip, then the effect clip.
    std::vector<FxSymbol> Symbols() override;
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Typewrite_FX"; }
    // The unit's character goes to the clip's own "dummyletter", which the
    // clip hands to "ltr" when the letter shows.
    std::uint16_t PlaceUnitSwf(text_item* item, std::uint32_t index, std::uint16_t glyph, std::uint32_t start,
        std::int32_t x, std::int32_t y, SwfFileWriter* writer) override;
    FlaLayer* PlaceUnitFla(text_item* item, std::uint32_t index, std::uint16_t glyph, std::uint32_t start,
        std::int32_t x, std::int32_t y, FlaTimeline* timeline) override;

    // The cursor's rectangle (centred on its origin) and how far below the
    // letter's origin it stands, in twips at `scale` twips a point (20 in
    // the movie; the document draws its shape at twice that).
    struct Cursor {
        std::int32_t x, y, width, height, below;
    };
    Cursor CursorAt(std::int32_t scale) const;

private:
    bool Blinks() const { return cursor_type == kLineBlink || cursor_type == kBoxBlink; }
    std::uint16_t DefineCursorShapeSwf(SwfFileWriter* writer, std::uint16_t* id_counter);
    std::uint16_t DefineCursorShapeFla(FlaDocument* document, const std::wstring& name) const;
    FxTable CursorClip() const;
};
