#pragma once
// The conventions most entry effects follow, stated once: parameters from
// the effect's table, the standard panel (apply with delay, display, own
// rows, the exit group; the table may leave base rows out), the standard
// XML attributes, a new "[None]" exit effect with the defaults, and units
// shown through the effect's clip. An effect derives from
// fx_class<ItsClass> and keeps only its table, its timing and its clip.
#include "animation/param_table_fx.h"

class standard_fx : public param_table_fx {
public:
    bool OnCommand(std::uint32_t command, toolbox::Event* event) override;
    void ParamsToControls() override;
    bool ControlsToParams() override;
    // The table's apply delay, apply and parameters, then a new "[None]"
    // exit effect; display keeps what InitDefaults gave it.
    void SetDefaults() override;
    FlaLayer* PlaceUnitFla(text_item* item, std::uint32_t index, std::uint16_t glyph, std::uint32_t start,
        std::int32_t x, std::int32_t y, FlaTimeline* timeline) override;
    std::uint16_t PlaceUnitSwf(text_item* item, std::uint32_t index, std::uint16_t glyph, std::uint32_t start,
        std::int32_t x, std::int32_t y, SwfFileWriter* writer) override;
    bool CreateControls(Window* window, Control* pane, const toolbox::Rect& origin) override;
    bool DestroyControls() override;
};

// Clone for a class deriving from standard_fx (or from a class that does).
template <class Derived, class Base = standard_fx> class fx_class : public Base {
public:
    using Base::Base;
    text_fx* Clone() const override
    {
        auto* copy = new Derived;
        copy->CopyFrom(this);
        return copy;
    }
};
