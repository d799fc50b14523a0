#pragma once
// "Spooky": in a document, a swarm of faint squares sweeps over every line
// of the text from the left, reaches its right end and drifts on beyond it
// while fading out; the line's letters, held back by the room the line
// leaves on the stage, appear one after another, each growing from a
// tenth of its size while it fades in. A movie shows the letters at their
// start frames, drawn with their own glyphs, without squares.
#include <cstdint>

#include "animation/picture_clip_effect.h"

class SpookyEffect : public fx_class<SpookyEffect, PictureClipEffect> {
public:
    // How fast the squares travel, in twips a second; never shown or saved.
    std::int32_t square_speed = 0;

    SpookyEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return F(); }
    std::uint32_t UnitMs() const override;
    // A new Spooky has no exit effect until one is chosen.
    void SetDefaults() override;
    // What the panel shows is kept when it closes.
    bool DestroyControls() override;
    // The movie places each glyph at its start frame and leaves it there.
    std::uint16_t PlaceUnitSwf(text_item* item, std::uint32_t index, std::uint16_t glyph, std::uint32_t start,
        std::int32_t x, std::int32_t y, SwfFileWriter* writer) override;
    // A document holds each line back for the room it leaves on the stage,
    // and lengthens the item's entry by that time.
    void BeginLineFla(text_item* item, TextUnit* unit, std::uint32_t line, FlaTimeline* timeline) override;
    // The letter's layer, then, after a line's first letter, the layer of
    // the line's squares.
    FlaLayer* PlaceUnitFla(text_item* item, std::uint32_t index, std::uint16_t glyph, std::uint32_t start,
        std::int32_t x, std::int32_t y, FlaTimeline* timeline) override;
    FxTable UnitTable(Form form, std::uint32_t index, std::uint16_t glyph, std::uint32_t start, std::int32_t x,
        std::int32_t y) const override;

protected:
    std::vector<FxSymbol> FormSymbols(Form form) override;
    void ForgetPictures() override;

private:
    // The squares' clip, and how long it runs before it stops.
    FxTable SquareTable(std::int64_t* frames) const;

    std::uint16_t square_id = 0;
    std::uint16_t scaled_square_id = 0;
    std::uint16_t square_anim_id = 0;
    std::int64_t anim_frames = 0;
    // The line under way in a document build: its delay, and where its
    // squares go once its first letter is placed.
    std::int64_t line_delay = 0;
    bool squares_pending = false;
    std::int32_t squares_x = 0;
};
