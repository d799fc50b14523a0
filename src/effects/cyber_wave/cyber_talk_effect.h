#pragma once
// "Cyber Talk": a glyph of a made-up alphabet, small white dots on a 4 × 4
// grid picked at random, stands at each letter's place, fades out and back
// in, and gives way to the letter, which fades out and back in and stays.
#include <cstdint>

#include "animation/speed_clip_effect.h"

class CyberTalkEffect : public fx_class<CyberTalkEffect, SpeedClipEffect> {
public:
    // Shown, saved and copied; the dots are white whatever it holds.
    std::uint32_t glow_color = 0xFFFFFFFF;
    // The dot and the glyph clip of the build under way.
    std::uint16_t dot_id = 0;
    std::uint16_t glyph_clip_id = 0;

    CyberTalkEffect();
    const FxParamTable* Params() const override;
    // Four fades of the speed each, worked out on the milliseconds, and the
    // frame the glyph gives way in.
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override { return SpeedTimes(4); }
    // The dot, the glyph clip, the letter clip, then the effect clip.
    std::vector<FxSymbol> Symbols() override;
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"CyberTalk_FX"; }
    // The unit's character goes to the clip's own "dummyletter", which the
    // clip hands to "ltr" when the letter shows.
    std::uint16_t PlaceUnitSwf(text_item* item, std::uint32_t index, std::uint16_t glyph, std::uint32_t start,
        std::int32_t x, std::int32_t y, SwfFileWriter* writer) override;
    FlaLayer* PlaceUnitFla(text_item* item, std::uint32_t index, std::uint16_t glyph, std::uint32_t start,
        std::int32_t x, std::int32_t y, FlaTimeline* timeline) override;

private:
    std::uint16_t DefineDotSwf(SwfFileWriter* writer, std::uint16_t* id_counter);
    std::uint16_t DefineDotFla(FlaDocument* document, const std::wstring& name) const;
    // The eight patterns, one a frame, each stopping.
    FxTable GlyphClip() const;
};
