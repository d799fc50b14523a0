/*
 * Narrows a letter and stretches it tall while one of its axes swings half a turn and it fades.
 * Symbols builds this as one step for the shared clip from the fields that Params exposes.
 */
#include "effects/exit/skew_off_effect.h"
#include "animation/fx_limits.h"

#include <cstdint>

using namespace fxtable;

SkewOffEffect::SkewOffEffect()
{
    control_base = 100;
    SetName(L"Skew Off", true);
    InitDefaults();
}

const FxParamTable* SkewOffEffect::Params() const
{
    static const FxParamRow rows[] = {
        FxSpeedRow("speed", 2000, FxField<&SkewOffEffect::speed>()),
        FxStretchRow(FxField<&SkewOffEffect::out_stretch>(), 80.0),
        FxCheckRow("clockwise", FxField<&SkewOffEffect::clockwise>(), L"Clockwise", false, 100),
    };
    static const FxParamTable table = FxExitParams(rows);
    return &table;
}

std::vector<FxSymbol> SkewOffEffect::Symbols()
{
    return OneRunSymbols(L"SkewOff_%u", [this](FxForm form) {
        // The movie swings the upright axis either way; the symbol always to
        // -180, its sense coming from the tween's rotation.
        const double swing = form == FxForm::kSwf && clockwise ? 180 : -180;
        // Clockwise gives 180 in the movie, but -180 with rotation 1 in the FLA. Otherwise both
        // forms take -180, with rotation 2.
        return FxStep{.flags = kScale | kRotate | kAlpha,
            .to = {.scale_x = 0.8, .scale_y = out_stretch, .angle1 = swing, .alpha = 0.0},
            .tween_kind = 6,
            .rotation = static_cast<std::uint8_t>(clockwise ? 1 : 2)};
    });
}
