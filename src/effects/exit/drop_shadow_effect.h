#pragma once
// "Drop Shadow": a static style that shows the whole text at once, each
// letter drawn over a copy of itself painted in the shadow colour and
// shifted by a pixel offset. An entry effect without exit effect.
#include "animation/clip_track_effect.h"

class DropShadowEffect : public fx_class<DropShadowEffect, ClipTrackEffect> {
public:
    DropShadowEffect();

    std::uint32_t UnitFrames() const override { return 1; }
    std::uint32_t UnitMs() const override { return 1000; }
    void ParamsToControls() override;
    bool ControlsToParams() override;
    void CopyParams(const text_fx* source) override;
    void SetDefaults() override;
    // The shadow, then the letter over it, which is the unit.
    FxTable UnitTable(Form form, std::uint32_t index, std::uint16_t glyph, std::uint32_t start, std::int32_t x,
        std::int32_t y) const override;
    bool CreateControls(Window* window, Control* pane, const toolbox::Rect& origin) override;
    bool DestroyControls() override;
    bool ReadXmlAttributes(const XmlElement& element, const XmlAttributes& attributes) override;
    bool WriteXmlAttributes(XmlWriter& writer) override;
    const FxParamTable* Params() const override;

    std::int32_t shadow_x = 5; // pixels, positive to the right
    std::int32_t shadow_y = 5; // pixels, positive down
    std::uint32_t shadow_color = 0x808080; // 0x00BBGGRR

private:
    // The shadow's offset in twips.
    std::int32_t OffsetX() const;
    std::int32_t OffsetY() const;
};
