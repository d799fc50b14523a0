#pragma once
// The conventions exit effects follow, stated once: parameters from the
// effect's table, the panel (apply with delay and display unless the entry
// effect animates the whole text, then the own rows) and the XML attributes
// (apply, apply delay, display, then the table's). An exit effect derives
// from exit_fx_class<ItsClass> and keeps its table, its timing and its
// animation.
#include "animation/param_table_fx.h"

class standard_exit_fx : public param_table_fx {
public:
    standard_exit_fx() { takes_text_away = 1; }
    void ParamsToControls() override;
    bool ControlsToParams() override;
    // The table's apply delay and apply, then its parameters; display keeps
    // what InitDefaults gave it. An exit effect has no exit effect.
    void SetDefaults() override;
    bool CreateControls(Window* window, Control* pane, const toolbox::Rect& origin) override;
    bool DestroyControls() override;

protected:
    // None under an entry effect that animates the whole text, else those
    // the table names.
    bool ShowsBaseRows(FxBaseRows rows) const override;
    // Under an entry effect that animates the whole text, the apply and
    // display rows are hidden and the effect applies to all.
    bool WholeText() const { return (fx_flags & kWholeText) != 0; }
};

// Clone for a class deriving from standard_exit_fx (or from a class that does).
template <class Derived, class Base = standard_exit_fx> class exit_fx_class : public Base {
public:
    using Base::Base;
    text_fx* Clone() const override
    {
        auto* copy = new Derived;
        copy->CopyFrom(this);
        return copy;
    }
};
