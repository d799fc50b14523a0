#pragma once
// The own parameters of an effect as one table: where each value lives, its
// XML attribute and its field in the properties panel. The table drives the
// copy, the XML attributes and the panel rows, so an effect states each of
// its parameters once.
#include <cstdint>
#include <vector>

#include "animation/none_out_effect.h"
#include "animation/text_fx.h"
#include "ui/edit_text.h"

struct EffectParam {
    enum Kind : std::uint8_t {
        kMilliseconds,  // integer ms; the field shows seconds with 2 decimals
        kInteger,
        kDecimal,       // the field shows 2 decimals
    };
    Kind kind = kMilliseconds;
    const wchar_t* attribute = nullptr;  // null: internal, neither saved nor shown
    std::int32_t* integer = nullptr;     // kMilliseconds and kInteger
    double* decimal = nullptr;           // kDecimal
};

// One control of a panel row: a label, or the field of a parameter.
struct ParamRowItem {
    std::uint32_t id = 0;
    std::int16_t width = 0;
    const wchar_t* label = nullptr;  // a label's text; null for a field
    std::int32_t filter = 0;         // a field's key filter (0: none)
    std::int8_t param = -1;          // a field's parameter: its index in the table
};

struct ParamTable {
    std::vector<EffectParam> params;
    std::vector<std::vector<ParamRowItem>> rows;
    std::int16_t exit_rows_gap = 8;  // from the last own row down to the exit rows
};

// "Speed:", the field of params[param] in seconds, "sec": ids 6000 to 6002.
std::vector<ParamRowItem> SpeedRow(std::int8_t param = 0, std::int32_t filter = kFilterUnsignedDecimal);

namespace fxparams {

void CopyValues(const ParamTable& to, const ParamTable& from);
void WriteAttributes(XmlWriter& writer, const ParamTable& table);
void ReadAttributes(const XmlAttributes& attributes, const ParamTable& table);
// The base rows, the table's rows, the exit rows; the controls go to
// fx.param_controls.
void CreateRows(text_fx& fx, Window* window, Control* pane, const toolbox::Rect& origin, const ParamTable& table);
void ShowFields(text_fx& fx, const ParamTable& table);
void ReadFields(text_fx& fx, const ParamTable& table);
void DestroyRows(text_fx& fx);

} // namespace fxparams

// Gives an effect class the slots its parameter table drives: copy, XML,
// panel and the exit popup's command.
template <class Base>
class ParamEffect : public Base {
public:
    // The table over this object's own fields.
    virtual ParamTable Table() = 0;

    bool OnCommand(std::uint32_t command, toolbox::Event*) override { return this->OnOutFxCommand(command); }
    void CopyParams(const text_fx* source) override
    {
        auto* other = const_cast<ParamEffect*>(static_cast<const ParamEffect*>(source));
        fxparams::CopyValues(Table(), other->Table());
    }
    void ParamsToControls() override
    {
        this->ShowApplyParams();
        this->ShowDisplayParam();
        this->ShowOutFxParams();
        fxparams::ShowFields(*this, Table());
    }
    bool ControlsToParams() override
    {
        this->ReadApplyParams();
        this->ReadDisplayParam();
        this->ReadOutFxParams();
        fxparams::ReadFields(*this, Table());
        return true;
    }
    bool CreateControls(Window* window, Control* pane, const toolbox::Rect& origin) override
    {
        fxparams::CreateRows(*this, window, pane, origin, Table());
        ParamsToControls();
        return true;
    }
    bool DestroyControls() override
    {
        this->DestroyApplyControls();
        this->DestroyDisplayControls();
        this->DestroyOutFxControls();
        fxparams::DestroyRows(*this);
        return true;
    }
    bool ReadXmlAttributes(const XmlElement& element, const XmlAttributes& attributes) override
    {
        this->ReadApplyAttributes(element, attributes);
        this->ReadDisplayAttribute(element, attributes);
        fxparams::ReadAttributes(attributes, Table());
        return true;
    }
    bool WriteXmlAttributes(XmlWriter& writer) override
    {
        this->WriteApplyAttributes(writer);
        this->WriteDisplayAttribute(writer);
        fxparams::WriteAttributes(writer, Table());
        return true;
    }

protected:
    // Every entry effect of the family starts letter by letter with the
    // exit effect "[None]".
    void EntryDefaults(std::uint32_t delay_ms);
};

template <class Base>
void ParamEffect<Base>::EntryDefaults(std::uint32_t delay_ms)
{
    this->apply = text_fx::kLetter;
    this->apply_delay = delay_ms;
    this->SetOutFx(new NoneOutEffect);
}
