/*
 * Gives a letter an exit in which it drifts, scales and fades in a single tween. Params ties five
 * fields to the saved attributes and the panel, and Symbols turns the same fields into one tween
 * step for the shared clip. The two offsets are kept in pixels and pass through EndX and EndY on
 * the way, because the step takes twips.
 */
#include "effects/exit/flow_out_effect.h"
#include "animation/fx_limits.h"

#include <algorithm>
#include <cstdint>

using namespace fxtable;

FlowOutEffect::FlowOutEffect()
{
    control_base = 100;
    SetName(L"Flow Out", true);
    InitDefaults();
}

const FxParamTable* FlowOutEffect::Params() const
{
    // The default values repeat the member initialisers in the header, so a change to one of them
    // has to be made in both places.
    static const FxParamRow rows[] = {
        FxSpeedRow("speed", 2000, FxField<&FlowOutEffect::speed>()),
        {.attribute = "flow_x",
            .field = FxField<&FlowOutEffect::flow_x>(),
            .default_value = -50,
            .label = L"End X:",
            .label_width = 45,
            .field_width = 40,
            .key_filter = kFilterSignedInteger,
            .typed_min = -kFxTypedPixels,
            .typed_max = kFxTypedPixels},
        {.attribute = "flow_y",
            .field = FxField<&FlowOutEffect::flow_y>(),
            .default_value = -50,
            .label = L"End Y:",
            .label_width = 45,
            .field_width = 40,
            .key_filter = kFilterSignedInteger,
            .same_row = true,
            .typed_min = -kFxTypedPixels,
            .typed_max = kFxTypedPixels},
        {.attribute = "flow_sx",
            .field = FxField<&FlowOutEffect::flow_sx>(),
            .kind = FxParamKind::kDouble,
            .default_value = 3.0,
            .min_value = -1e6,
            .max_value = 1e6,
            .label = L"Scale X:",
            .label_width = 45,
            .field_width = 40,
            .key_filter = kFilterUnsignedDecimal,
            .typed_min = -kFxTypedFactor,
            .typed_max = kFxTypedFactor},
        {.attribute = "flow_sy",
            .field = FxField<&FlowOutEffect::flow_sy>(),
            .kind = FxParamKind::kDouble,
            .default_value = 3.0,
            .min_value = -1e6,
            .max_value = 1e6,
            .label = L"Scale Y:",
            .label_width = 45,
            .field_width = 40,
            .key_filter = kFilterUnsignedDecimal,
            .same_row = true,
            .typed_min = -kFxTypedFactor,
            .typed_max = kFxTypedFactor},
    };
    static const FxParamTable table = FxExitParams(rows);
    return &table;
}

std::int32_t FlowOutEffect::EndX() const
{
    // A pixel is 20 twips, so the default -50 gives -1000. The ll suffix makes the product 64-bit,
    // so it can't overflow before the clamp, and the clamp keeps the narrowing cast in range:
    // 200000000 pixels would be 4000000000 twips and becomes INT32_MAX.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(flow_x * 20ll, INT32_MIN, INT32_MAX));
}

std::int32_t FlowOutEffect::EndY() const
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(flow_y * 20ll, INT32_MIN, INT32_MAX));
}

std::vector<FxSymbol> FlowOutEffect::Symbols()
{
    // The same library name as "Skew Off"'s symbol.
    return OneRunSymbols(L"SkewOff_%u", [this](FxForm) {
        // The callback reads the fields through this when it runs, so the effect has to be alive
        // then. It ignores the form, which gives the movie and the FLA the same step, and without
        // kRotate the flags ask for no turn.
        return FxStep{.flags = kMove | kScale | kAlpha,
            .to = {.x = EndX(), .y = EndY(), .scale_x = flow_sx, .scale_y = flow_sy, .alpha = 0.0}};
    });
}
