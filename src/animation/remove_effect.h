// The exit effect "Remove": takes the units off the stage one after another
// at the apply delay.
#pragma once

#include "animation/text_fx.h"

// An exit effect whose units vanish at once, so each reports a length of one frame and one
// millisecond. The two PlaceOut methods express the same removal in the two output formats, and
// the control and XML methods carry the inherited apply and display settings.
class RemoveEffect : public text_fx {
public:
    RemoveEffect();

    text_fx* Clone() const override;
    std::uint32_t UnitFrames() const override { return 1; }
    std::uint32_t UnitMs() const override { return 1; }
    void ParamsToControls() override;
    bool ControlsToParams() override;
    void PlaceOutUnitSwf(std::uint32_t index, TextUnit* unit, PlacedUnit* placed, std::uint16_t* id_counter,
        std::uint16_t* movie_depth_counter) override;
    void PlaceOutUnitFla(std::uint32_t index, TextUnit* unit, PlacedUnit* placed) override;
    void SetDefaults() override;
    bool CreateControls(Window* window, Control* pane, const toolbox::Rect& origin) override;
    bool DestroyControls() override;
    bool ReadXmlAttributes(const XmlElement& element, const XmlAttributes& attributes) override;
    bool WriteXmlAttributes(XmlWriter& writer) override;

private:
    // Reads fx_flags afresh, so the answer can change between two calls.
    bool WholeText() const { return (fx_flags & kWholeText) != 0; }
};
