#pragma once
// "Scramble": every unit first shows, half transparent, a run of random
// characters that change every 50 milliseconds or more, each change leaving
// a ghost of the previous character that grows and fades; after a random
// number of changes it settles on its own character at full opacity. The
// animation runs in the player, from clip actions (SWF) or clip scripts
// (FLA), and its randomness is the player's.
#include "animation/standard_fx.h"

class DoActionTag;

class ScrambleEffect : public fx_class<ScrambleEffect> {
public:
    // The scramble clip ("ltr" and the fader "ltrfade") and the fader clip
    // ("ltr" with the actions that copy, grow and fade it).
    std::uint16_t scramble_clip_id = 0;
    std::uint16_t fader_clip_id = 0;

    ScrambleEffect();
    const FxParamTable* Params() const override;
    bool DefineSwfSymbols(text_item* item, SwfFileWriter* writer, std::uint16_t* id_counter) override;
    bool DefineFlaSymbols(text_item* item, FlaDocument* document) override;
    std::uint32_t UnitFrames() const override { return MsToFrames(2000); }
    std::uint32_t UnitMs() const override { return 2000; }
    std::uint16_t PlaceUnitSwf(text_item* item, std::uint32_t index, std::uint16_t glyph, std::uint32_t start,
        std::int32_t x, std::int32_t y, SwfFileWriter* writer) override;
    FlaLayer* PlaceUnitFla(text_item* item, std::uint32_t index, std::uint16_t glyph, std::uint32_t start,
        std::int32_t x, std::int32_t y, FlaTimeline* timeline) override;

    // The enter-frame actions of unit `name`: every 50 ms or more a new
    // random letter and a fading copy, until the unit settles.
    static std::unique_ptr<DoActionTag> UnitEnterFrameActions(const std::wstring& name);
};
