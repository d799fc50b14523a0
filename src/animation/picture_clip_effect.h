#pragma once
// An entry effect that shows ready-made pictures from the application's
// resources beside its letters: a shape scaled to the font size, or a
// bitmap shown in a rectangle. Its characters are declared per build and
// form; a picture whose resource is missing or unreadable is left out
// with every character that would show it, so no placement ever names an
// id nothing defines. Ids are taken afresh in every build.
#include <cstdint>
#include <functional>
#include <vector>

#include "animation/speed_clip_effect.h"

class PictureClipEffect : public SpeedClipEffect {
public:
    bool DefineSwfSymbols(text_item* item, SwfFileWriter* writer, std::uint16_t* id_counter) override;
    bool DefineFlaSymbols(text_item* item, FlaDocument* document) override;

protected:
    // A rectangle in twips: its top-left corner and its size.
    struct Box {
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int32_t width = 0;
        std::int32_t height = 0;
    };
    enum class BitmapKind : std::uint8_t { kLossless, kJpeg3 };

    // The characters of the build under way, in the order their ids are
    // taken; the pictures among them only where their resources can be read.
    virtual std::vector<FxSymbol> FormSymbols(Form form) = 0;
    // Zeroes every picture id before a build.
    virtual void ForgetPictures() = 0;

    // The resource's shape under its own new id, then a one-frame clip
    // showing it scaled by `scale` in both axes (FLA: a shape symbol and a
    // symbol holding it). False, adding nothing, when the resource has no
    // shape. A document whose placements scale the shape themselves needs
    // no symbol holding it scaled: a null `scaled_name` leaves it out, and
    // `scaled_id` then keeps the shape's own id.
    bool AddScaledShape(std::vector<FxSymbol>& symbols, Form form, std::int16_t resource, double scale,
        std::uint16_t* shape_id, std::uint16_t* scaled_id, const wchar_t* shape_name, const wchar_t* scaled_name);
    // The resource's bitmap, then a shape of the `swf` box filled with it
    // at 20 twips a pixel from the box's corner (FLA: a bitmap medium and a
    // symbol of the `fla` box). Without the bitmap the movie still uses up
    // the bitmap's id but defines nothing, and the document adds nothing.
    // False when the bitmap is missing.
    bool AddBitmapRectangle(std::vector<FxSymbol>& symbols, Form form, std::int16_t resource, BitmapKind kind, Box swf,
        Box fla, std::uint16_t* bitmap_id, std::uint16_t* shape_id, const wchar_t* fla_name);
    // A clip written from a table, named by `fla_name` and the item's index.
    static FxSymbol TableSymbol(std::uint16_t* id, const wchar_t* fla_name, std::function<FxTable(Form)> table);
    // The effect clip, from Tracks.
    FxSymbol EffectClip();
    // The scale that fits a picture drawn for `points` to the item's font:
    // the font's size in twips (a whole number) over the picture's.
    double FontScale(double points) const;
    // The frame that takes a picture away: never the first, where it is
    // placed, so that even a clip of no length ends with a frame without it.
    static std::int64_t RemovalFrame(std::int64_t frame);
};
