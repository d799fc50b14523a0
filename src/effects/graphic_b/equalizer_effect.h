#pragma once
// "Equalizer": every letter rides half an em above a column of short bars,
// green, yellow and red from the bottom up, whose height wanders one bar up
// or down at random for as long as the item is on the stage.
#include <cstdint>

#include "animation/clip_track_effect.h"

class EqualizerEffect : public fx_class<EqualizerEffect, ClipTrackEffect> {
public:
    std::int32_t bar_count = 5;
    // Pixels; the width of "W" at the item's size replaces it at each build.
    std::int32_t line_width = 50;
    std::int32_t bar_step = 4; // pixels between bars
    std::uint32_t line1_color = 0x00FF00; // 0x00BBGGRR, the bottom band
    std::uint32_t line2_color = 0x00FFFF;
    std::uint32_t line3_color = 0x0000FF;
    // The line clip and the actions clip of the build under way.
    std::uint16_t line_clip_id = 0;
    std::uint16_t actions_clip_id = 0;

    EqualizerEffect();
    const FxParamTable* Params() const override;
    // No entry of its own: the column wanders from the first frame on.
    std::uint32_t UnitFrames() const override { return 0; }
    std::uint32_t UnitMs() const override { return 1000; }
    // The letter clip, the line clip, the actions clip, then the effect clip.
    std::vector<FxSymbol> Symbols() override;
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Equalizer_FX"; }

    // The colour of bar i, counted from 0 at the bottom.
    std::uint32_t BandColour(std::int32_t i) const;

private:
    std::int32_t Bars() const { return bar_count > 0 ? bar_count : 1; }
    std::uint16_t DefineLineSwf(SwfFileWriter* writer, std::uint16_t* id_counter);
    std::uint16_t DefineLineFla(FlaDocument* document, const std::wstring& name) const;
    // Two frames that step the effect clip one frame either way at random.
    FxTable ActionsClip(Form form) const;
};
