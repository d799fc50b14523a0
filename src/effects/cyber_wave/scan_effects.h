#pragma once
// "Scan" and "Scan 2": a flat beam of light, a round glow squeezed to a
// tenth of its height, passes over each letter. In "Scan" it sweeps down
// once, brightening on the way in and fading on the way out, while the
// letter stays hidden for the first half and fades in during the second.
// In "Scan 2" the beam sweeps down, comes back to the middle and carries
// on upward while it fades, and the letter fades in over a unit twice as
// long.
#include <cstdint>

#include "animation/fx_radial_disc.h"
#include "animation/speed_clip_effect.h"

class ScanBase : public SpeedClipEffect {
public:
    enum Kind : std::uint8_t { kScan, kScan2 };

    std::uint32_t scan_color = 0; // 0x00BBGGRR
    std::uint16_t beam_id = 0;

    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;
    std::vector<FxSymbol> Symbols() override;
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override;
    FxRadialDisc Beam(Form form) const;

protected:
    explicit ScanBase(Kind kind);

private:
    Kind kind_;
};

class ScanEffect : public fx_class<ScanEffect, ScanBase> {
public:
    ScanEffect()
        : fx_class(kScan)
    {
    }
};

class Scan2Effect : public fx_class<Scan2Effect, ScanBase> {
public:
    Scan2Effect()
        : fx_class(kScan2)
    {
    }
};
