#pragma once
// "Airport": each letter's place flips through random characters, with a
// second, faded one behind it, like a flap display board, for the time set
// by "flip"; then it shows the unit's own character and stops. The
// flipping is a loop of frame actions in the effect clip, so every letter
// flips its own characters when the movie plays.
#include "animation/clip_track_effect.h"

class AirportEffect : public fx_class<AirportEffect, ClipTrackEffect> {
public:
    std::int32_t flip = 0; // ms

    AirportEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return MsToFrames(flip) + 2; }
    std::uint32_t UnitMs() const override;
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Airport_FX"; }
    // The unit's character goes to the clip's own "dummyletter", which the
    // clip hands to "ltr" once the flipping ends.
    std::uint16_t PlaceUnitSwf(text_item* item, std::uint32_t index, std::uint16_t glyph, std::uint32_t start,
        std::int32_t x, std::int32_t y, SwfFileWriter* writer) override;
    FlaLayer* PlaceUnitFla(text_item* item, std::uint32_t index, std::uint16_t glyph, std::uint32_t start,
        std::int32_t x, std::int32_t y, FlaTimeline* timeline) override;

    // The actions of the clip's first frame: two random characters, the
    // count, and on to the last frame once it passes `frames`.
    static std::unique_ptr<DoActionTag> FlipActions(std::uint32_t frames);
};
