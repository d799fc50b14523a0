#pragma once
// A soft disc: a circle filled with a radial gradient, the decoration of
// every glow, light, dot and blast. The movie draws it as a DefineShape3
// (colours with alpha) and the document as a drawn shape in a symbol of
// its own; each form gives its own radius and gradient size, because the
// document draws its discs larger than the movie does.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "animation/fx_rgb.h"
#include "animation/fx_symbols.h"

class DefineShape3Tag;
class FlaShape;

struct FxGradientStop {
    std::uint8_t ratio = 0;
    FxRgb colour;
    std::uint8_t alpha = 255;
};

struct FxRadialDisc {
    std::int32_t radius = 0; // twips, centred on the origin
    // The twips the 32768-twip gradient square is scaled to.
    std::int32_t gradient_size = 0;
    std::vector<FxGradientStop> stops;

    // The gradient matrix's scale term in 16.16.
    std::int32_t GradientScale() const;
    // The movie's shape, with its id; no line.
    std::unique_ptr<DefineShape3Tag> MakeSwf(std::uint16_t id) const;
    // The document's drawn circle from its top point, with a radial fill.
    std::unique_ptr<FlaShape> MakeFla() const;
};

namespace fxdisc {

// A disc among an effect's characters: the movie's shape written at once,
// the document's symbol of kind 3 named by `fla_name`; its id kept at id.
FxSymbol Symbol(text_fx& fx, std::uint16_t* id, std::wstring fla_name, std::function<FxRadialDisc(FxForm)> disc);

} // namespace fxdisc
