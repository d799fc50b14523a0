#include "animation/fx_field_check.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <optional>

#include "animation/fx_panel.h"
#include "animation/fx_params.h"
#include "animation/text_fx.h"
#include "animation/text_fx_xml.h"
#include "core/wide_string.h"
#include "ui/edit_text.h"

namespace {

// What one field takes: low to high, in the unit the value is stored in
// (milliseconds for a time).
struct Takes {
    double low;
    double high;
    bool seconds;
};

bool Typed(FxParamKind kind)
{
    return kind == FxParamKind::kMs || kind == FxParamKind::kMsNoUnit || kind == FxParamKind::kInt
        || kind == FxParamKind::kDouble;
}

bool IsTime(FxParamKind kind) { return kind == FxParamKind::kMs || kind == FxParamKind::kMsNoUnit; }

Takes TakesOf(const FxParamRow& row)
{
    Takes t{std::max(row.min_value, row.typed_min), std::min(row.max_value, row.typed_max), IsTime(row.kind)};
    if (t.seconds) {
        t.low = std::max(t.low, 0.0);
        t.high = std::min(t.high, kFxLongestTypedMs);
    }
    return t;
}

// The delay row of the base rows: a time like the others.
constexpr Takes kDelayTakes{0, kFxLongestTypedMs, true};

// The field's value as the panel reads it back: a time in whole
// milliseconds, an integer in 64 bits (saturating, so that more digits
// than 32 bits hold never wrap into range), a factor as typed. A time or a
// factor is typed with a decimal point or comma, an integer with a sign and
// digits only; text that is no such number has no value.
std::optional<double> ValueOf(EditText& field, FxParamKind kind)
{
    if (kind == FxParamKind::kInt) {
        const std::optional<int64_t> whole = field.ReadInteger();
        return whole ? std::optional<double>(double(*whole)) : std::nullopt;
    }
    const std::optional<double> typed = field.ReadDecimal();
    if (typed && IsTime(kind))
        return std::trunc(*typed * 1000.0);
    return typed;
}

bool Within(std::optional<double> value, const Takes& t) { return value && *value >= t.low && *value <= t.high; }

// A limit as the field is typed: seconds for a time, the shortest decimals
// that give the number back otherwise.
std::wstring LimitText(double value, bool seconds)
{
    if (seconds)
        value /= 1000.0;
    std::array<char, 400> digits{};
    const auto [end, error]
        = std::to_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed);
    if (error != std::errc())
        return L"?";
    return std::wstring(digits.data(), end);
}

// One typed field of a panel: its control, what it takes, how its value is
// read and how the stored value is shown again.
struct TypedField {
    EditText* edit;
    Takes takes;
    FxParamKind kind;
    std::wstring label;
    std::function<void()> show_stored;
};

// The typed fields of the effect's panel in the panel's order, then those
// of its exit effect.
void CollectFields(text_fx& fx, std::vector<TypedField>& fields)
{
    if (!fx.panel)
        return;
    if (fx.with_delay_row && *fx.panel->delay_field.GetControlHandle()) {
        fields.push_back({&fx.panel->delay_field, kDelayTakes, FxParamKind::kMs, L"Delay",
            [&fx] { ShowDurationField(fx.panel->delay_field, fx.apply_delay); }});
    }
    if (const FxParamTable* table = fx.Params()) {
        for (const auto& [row, control] : FxValueControls(fx, *table)) {
            if (!Typed(row->kind))
                continue;
            const FxParamRow* r = row;
            Control* c = control;
            fields.push_back({static_cast<EditText*>(control), TakesOf(*row), row->kind, FxLabelText(row->label),
                [&fx, r, c] { FxShowParam(fx, *r, *c); }});
        }
    }
    if (fx.out_fx)
        CollectFields(*fx.out_fx, fields);
}

} // namespace

std::wstring FxLabelText(const wchar_t* label)
{
    std::wstring text = label ? label : L"";
    while (!text.empty() && (text.back() == L':' || text.back() == L' '))
        text.pop_back();
    return text;
}

bool FxFieldTakes(const FxParamRow& row, Control& control)
{
    if (!Typed(row.kind))
        return true;
    return Within(ValueOf(static_cast<EditText&>(control), row.kind), TakesOf(row));
}

bool FxTimeFieldTakes(EditText& field) { return Within(ValueOf(field, FxParamKind::kMs), kDelayTakes); }

bool FxFindRefusal(text_fx& fx, toolbox::ControlRef field, FxRefusal* refusal)
{
    std::vector<TypedField> fields;
    CollectFields(fx, fields);
    for (TypedField& f : fields) {
        const toolbox::ControlRef control = *f.edit->GetControlHandle();
        if (!control || (field && control != field))
            continue;
        const std::optional<double> value = ValueOf(*f.edit, f.kind);
        if (Within(value, f.takes))
            continue;
        if (refusal) {
            refusal->field = control;
            refusal->label = f.label;
            refusal->not_a_number = !value;
            refusal->whole_number = f.kind == FxParamKind::kInt;
            refusal->minimum = LimitText(f.takes.low, f.takes.seconds);
            refusal->maximum = LimitText(f.takes.high, f.takes.seconds);
            refusal->seconds = f.takes.seconds;
        }
        return true;
    }
    return false;
}

void FxShowStoredValue(text_fx& fx, toolbox::ControlRef field)
{
    std::vector<TypedField> fields;
    CollectFields(fx, fields);
    for (TypedField& f : fields) {
        if (field && *f.edit->GetControlHandle() == field)
            f.show_stored();
    }
}
