#pragma once
// "Ping": each letter grows at its place from a quarter of its size while
// it fades in, and the moment it arrives a star flashes a quarter em above
// it: small and turned, it swells to one and a half times its size while
// it turns back, shrinks again and vanishes. The star is a ready-made
// picture with an alpha channel, drawn as a silhouette in the effect's
// colour; with "Random Ping" the player lets two stars in three flash.
#include <cstdint>

#include "animation/picture_clip_effect.h"

class PingEffect : public fx_class<PingEffect, PictureClipEffect> {
public:
    std::uint32_t ping_step = 0; // ms, each of the star's six phases
    std::uint32_t ping_color = 0xFFFFFF; // 0x00BBGGRR
    bool random_ping = true;

    PingEffect();
    const FxParamTable* Params() const override;
    // The letter's entry, the star's six phases and two frames more.
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Ping_FX"; }

protected:
    std::vector<FxSymbol> FormSymbols(Form form) override;
    void ForgetPictures() override;

private:
    // A: one phase of the star in frames.
    std::uint32_t A() const { return MsToFrames(ping_step); }
    // The ping clip: stopped on an empty frame until told to play, then the
    // star's flash.
    FxTable PingTable(Form form) const;

    std::uint16_t star_bitmap_id = 0;
    std::uint16_t star_clip_id = 0;
    std::uint16_t ping_clip_id = 0;
};
