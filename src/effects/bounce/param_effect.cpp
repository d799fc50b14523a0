/*
 * Moves the values of an effect's own parameters between objects, XML attributes and panel fields,
 * with a ParamTable telling where each value lives. CreateRows puts the controls into
 * fx.param_controls in row order; ShowFields and ReadFields later walk the same rows to find the
 * control of each parameter, and DestroyRows empties the list. The pairing is by position alone,
 * so the table must describe the same rows for as long as the panel exists. Values are reached
 * through the table's pointers, so even a const table changes the effect.
 */
#include "effects/bounce/param_effect.h"

#include <algorithm>
#include <memory>

#include "animation/text_fx_xml.h"
#include "core/xml_document.h"
#include "core/xml_writer.h"
#include "ui/static_text.h"

// Only the middle item, whose label is null, becomes a field; the labels keep param at -1. The ids
// are fixed, so two such rows in one panel would share them.
std::vector<ParamRowItem> SpeedRow(std::int8_t param, std::int32_t filter)
{
    return {{6000, 40, L"Speed:"}, {6001, 50, nullptr, filter, param}, {6002, 20, L"sec"}};
}

namespace fxparams {

namespace {

// A plain cast would wrap 40000 to -25536 and throw the control to the other side; the clamp gives
// 32767.
std::int16_t Coordinate(std::int32_t v)
{
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(v, INT16_MIN, INT16_MAX));
}

toolbox::Rect Box(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height)
{
    return toolbox::Rect{Coordinate(top), Coordinate(left), Coordinate(top + height), Coordinate(left + width)};
}

// The fields of the panel, in table order of their parameters.
template <class Visit>
void ForEachField(text_fx& fx, const ParamTable& table, Visit visit)
{
    std::size_t control = 0;
    for (const auto& row : table.rows)
        for (const auto& item : row) {
            // With no controls, as before CreateRows or after DestroyRows, nothing is visited and
            // no value changes.
            if (control >= fx.param_controls.size())
                return;
            // The index advances for labels too, because CreateRows stores them in the same list;
            // counting fields alone would pair values with the wrong controls.
            Control* c = fx.param_controls[control++].get();
            if (item.label || item.param < 0 || static_cast<std::size_t>(item.param) >= table.params.size())
                continue;
            // The cast is unchecked. It holds because CreateRows makes an EditText exactly when
            // the label is null, the case left after the test above.
            visit(static_cast<EditText&>(*c), table.params[static_cast<std::size_t>(item.param)]);
        }
}

} // namespace

void CopyValues(const ParamTable& to, const ParamTable& from)
{
    const std::size_t n = std::min(to.params.size(), from.params.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (to.params[i].integer && from.params[i].integer)
            *to.params[i].integer = *from.params[i].integer;
        if (to.params[i].decimal && from.params[i].decimal)
            *to.params[i].decimal = *from.params[i].decimal;
    }
}

void WriteAttributes(XmlWriter& writer, const ParamTable& table)
{
    for (const auto& p : table.params) {
        if (!p.attribute)
            continue;
        WriteFxAttribute(writer, p.attribute);
        if (p.kind == EffectParam::kDecimal)
            writer << *p.decimal;
        else
            writer << static_cast<int>(*p.integer);
    }
}

void ReadAttributes(const XmlAttributes& attributes, const ParamTable& table)
{
    for (const auto& p : table.params) {
        if (!p.attribute)
            continue;
        std::string name;
        // Narrows character by character, which keeps the name intact only while it is plain
        // ASCII.
        for (const wchar_t* c = p.attribute; *c; ++c)
            name += static_cast<char>(*c);
        XmlElement value;
        // An absent attribute leaves the parameter at the value it had.
        if (!attributes.GetAttribute(name.c_str(), value))
            continue;
        switch (p.kind) {
        case EffectParam::kMilliseconds:
            *p.integer = static_cast<std::int32_t>(DurationFromXml(value));
            break;
        case EffectParam::kInteger:
            *p.integer = value.GetInt(0);
            break;
        case EffectParam::kDecimal:
            *p.decimal = value.GetDouble(0.0);
            break;
        }
    }
}

void CreateRows(text_fx& fx, Window* window, Control* pane, const toolbox::Rect& origin, const ParamTable& table)
{
    std::int16_t x = origin.left, y = origin.top;
    fx.CreateApplyControls(window, pane, x, y, true);
    fx.CreateDisplayControls(window, pane, x, y);
    fx.param_controls.clear();
    std::int32_t top = y;
    std::int32_t bottom = y;
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        // bottom is the lowest edge so far, so a row clears the tallest control above it: from y
        // 100, heights of 16 and 22 and a gap of 6 put the next row at 128.
        if (r > 0)
            top = bottom + fx.apply_label.GetRowGap();
        std::int32_t left = origin.left;
        for (const auto& item : table.rows[r]) {
            std::unique_ptr<Control> control;
            std::int32_t height = 0;
            if (item.label) {
                auto label = std::make_unique<StaticText>();
                height = label->GetDefaultHeight();
                label->Create(window, item.id, Box(left, top, item.width, height), item.label);
                control = std::move(label);
            } else {
                auto field = std::make_unique<EditText>();
                height = field->GetDefaultHeight();
                field->Create(window, item.id, Box(left, top, item.width, height), L"");
                if (item.filter)
                    field->SetFilterMode(item.filter);
                control = std::move(field);
            }
            if (pane && *pane->GetControlHandle())
                control->Embed(*pane->GetControlHandle());
            bottom = std::max(bottom, top + height);
            // Must come before the push below, which moves control away and leaves it null.
            left += item.width + control->GetColumnGap();
            fx.param_controls.push_back(std::move(control));
        }
    }
    x = origin.left;
    // Without own rows the exit rows start at y as it stands, and exit_rows_gap is not added.
    if (!table.rows.empty())
        y = Coordinate(bottom + table.exit_rows_gap);
    fx.CreateOutFxControls(window, pane, x, y);
}

void ShowFields(text_fx& fx, const ParamTable& table)
{
    ForEachField(fx, table, [](EditText& field, const EffectParam& p) {
        switch (p.kind) {
        case EffectParam::kMilliseconds:
            // Cast to unsigned, -1 would show as 4294967295 ms. The field shows 0 instead, and the
            // stored value stays negative until ReadFields replaces it.
            ShowDurationField(field, *p.integer < 0 ? 0 : static_cast<std::uint32_t>(*p.integer));
            break;
        case EffectParam::kInteger:
            field.SetInt(*p.integer, true);
            break;
        case EffectParam::kDecimal:
            field.SetDouble(*p.decimal, 0, 2, true);
            break;
        }
    });
}

void ReadFields(text_fx& fx, const ParamTable& table)
{
    ForEachField(fx, table, [](EditText& field, const EffectParam& p) {
        switch (p.kind) {
        case EffectParam::kMilliseconds:
            *p.integer = static_cast<std::int32_t>(ReadDurationField(field));
            break;
        case EffectParam::kInteger:
            *p.integer = field.GetInt();
            break;
        case EffectParam::kDecimal:
            *p.decimal = field.GetDouble();
            break;
        }
    });
}

void DestroyRows(text_fx& fx)
{
    for (auto& control : fx.param_controls)
        control->Destroy();
    fx.param_controls.clear();
}

} // namespace fxparams
