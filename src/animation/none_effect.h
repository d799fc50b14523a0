// The entry effect "[None]": shows the text without animation, letter after
// letter at the apply delay. Every new item starts with it.
#pragma once

#include "animation/text_fx.h"

class NoneEffect : public text_fx {
public:
    NoneEffect();

    text_fx* Clone() const override;
    bool OnCommand(std::uint32_t command, toolbox::Event* event) override;
    bool DefineSwfSymbols(text_item* item, SwfFileWriter* writer, std::uint16_t* id_counter) override;
    bool DefineFlaSymbols(text_item* item, FlaDocument* document) override;
    std::uint32_t UnitFrames() const override { return 0; }
    // The text stands for a second after its last letter appears.
    std::uint32_t UnitMs() const override { return 1000; }
    void ParamsToControls() override;
    bool ControlsToParams() override;
    void SetDefaults() override;
    FlaLayer* PlaceUnitFla(text_item* item, std::uint32_t index, std::uint16_t glyph, std::uint32_t start,
        std::int32_t x, std::int32_t y, FlaTimeline* timeline) override;
    std::uint16_t PlaceUnitSwf(text_item* item, std::uint32_t index, std::uint16_t glyph, std::uint32_t start,
        std::int32_t x, std::int32_t y, SwfFileWriter* writer) override;
    bool CreateControls(Window* window, Control* pane, const toolbox::Rect& origin) override;
    bool DestroyControls() override;
    bool ReadXmlAttributes(const XmlElement& element, const XmlAttributes& attributes) override;
    bool WriteXmlAttributes(XmlWriter& writer) override;
};
