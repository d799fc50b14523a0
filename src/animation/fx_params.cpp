/*
 * Moves effect parameters between an effect's members, XML attributes and panel controls, driven
 * by the rows of a table. Defaults, XML reading and panel reading all store through FxSetParam,
 * which fits the value to the row and the member's type; FxCopyParams bypasses that and copies raw
 * bytes. For the panel, FxCreateParamControls fills a flat list of controls, and FxValueControls
 * later finds a row's control by counting through the same rows. Creating, showing and reading
 * must therefore be given the same table.
 */
#include "animation/fx_params.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "animation/fx_field_check.h"
#include "animation/text_fx.h"
#include "animation/text_fx_xml.h"
#include "core/xml_document.h"
#include "core/xml_unsigned.h"
#include "core/xml_writer.h"
#include "ui/buttons.h"
#include "ui/color_button.h"
#include "ui/edit_text.h"
#include "ui/popup_menu.h"
#include "ui/static_text.h"

namespace {

double Clamp(const FxParamRow& row, double value)
{
    // NaN compares false with both bounds, so std::clamp would pass it on, and converting it to an
    // integer member is undefined.
    if (std::isnan(value))
        return row.default_value;
    // The row's min_value must not exceed its max_value, as std::clamp requires. For a popup with
    // 3 items and the default range, 7 passes here and then becomes 2, while -1 becomes 0.
    value = std::clamp(value, row.min_value, row.max_value);
    // A popup's value is one of its items.
    if (row.kind == FxParamKind::kPopup && !row.items.empty())
        value = std::clamp(value, 0.0, static_cast<double>(row.items.size() - 1));
    return value;
}

std::wstring Wide(const char* text)
{
    std::wstring w;
    // Going through unsigned char keeps bytes above 127 positive: 0xE9 becomes 0x00E9 instead of a
    // sign-extended value. A null pointer gives an empty string.
    for (const char* p = text; p && *p; ++p)
        w += static_cast<wchar_t>(static_cast<unsigned char>(*p));
    return w;
}

bool Shown(const FxParamRow& row) { return row.label != nullptr || row.field_width > 0; }

// Controls a row makes, in creation order: the label, the value's control
// and "sec"; a check box is its own label.
std::size_t ControlsOf(const FxParamRow& row)
{
    // The count must match what FxCreateParamControls makes for the row, or FxValueControls pairs
    // the rows after it with the wrong controls. A labelled kMs row gives 1 + 1 + 1 = 3, an
    // unlabelled kInt row 1.
    if (!Shown(row))
        return 0;
    if (row.kind == FxParamKind::kBool)
        return 1;
    return (row.label ? 1 : 0) + 1 + (row.kind == FxParamKind::kMs ? 1 : 0);
}

// The rows in the panel's order.
std::vector<const FxParamRow*> PanelRows(const FxParamTable& table)
{
    // The pointers lead into the table's row array, which must outlive the list. When an order is
    // given, a row it does not name gets no controls, though it is still saved, copied and given
    // its default.
    std::vector<const FxParamRow*> rows;
    if (table.panel_order.empty()) {
        for (const FxParamRow& row : table)
            rows.push_back(&row);
        return rows;
    }
    for (const std::uint8_t index : table.panel_order)
        if (index < table.rows.size())
            rows.push_back(&table.rows[index]);
    return rows;
}

} // namespace

// The control that holds each row's value, by walking the panel's rows.
std::vector<std::pair<const FxParamRow*, Control*>> FxValueControls(text_fx& fx, const FxParamTable& table)
{
    std::vector<std::pair<const FxParamRow*, Control*>> out;
    if (!fx.panel)
        return out;
    const auto& controls = fx.panel->param_controls;
    std::size_t at = 0;
    for (const FxParamRow* row : PanelRows(table)) {
        const std::size_t n = ControlsOf(*row);
        if (n > 0) {
            // After a labelled kMs row at is 3, so a labelled colour row has its label at 3 and
            // its button at 4; a check box in the same place would be at 3 itself.
            const std::size_t index = row->kind == FxParamKind::kBool || !row->label ? at : at + 1;
            // The list is empty before the controls are made and after they are destroyed; rows
            // without a control are then left out.
            if (index < controls.size())
                out.emplace_back(row, controls[index].get());
        }
        // Hidden rows add 0, so they do not shift the rows after them.
        at += n;
    }
    return out;
}

double FxGetParam(text_fx& fx, const FxParamRow& row)
{
    // The getter casts the effect to the class that owns the member, so the row must belong to
    // this effect's class. A row without a getter reads as 0 and ignores writes.
    void* p = row.field.get ? row.field.get(fx) : nullptr;
    if (!p)
        return 0;
    // The type tag decides how the pointer is read and must match the member, as FxField ensures.
    // A double holds every 32-bit integer exactly, so nothing is lost on the way out.
    switch (row.field.type) {
    case FxFieldRef::kI32: return *static_cast<std::int32_t*>(p);
    case FxFieldRef::kU32: return *static_cast<std::uint32_t*>(p);
    case FxFieldRef::kF64: return *static_cast<double*>(p);
    case FxFieldRef::kF32: return *static_cast<float*>(p);
    case FxFieldRef::kBool: return *static_cast<bool*>(p) ? 1 : 0;
    case FxFieldRef::kU8: return *static_cast<std::uint8_t*>(p);
    }
    return 0;
}

// Works out the result without an effect object: first the row's range, then the member's type. A
// kInt row with the default range on a kU8 member turns 300 into 255, and 2.7 into 2, because the
// integer casts drop the fraction.
double FxStoredValue(const FxParamRow& row, double value)
{
    // Colours keep every bit they are given; the other kinds stay in range.
    const double v = row.kind == FxParamKind::kColor ? value : Clamp(row, value);
    // The row's range may be wider than the member's type, and converting a double that does not
    // fit an integer type is undefined, hence the second clamp before the casts.
    switch (row.field.type) {
    case FxFieldRef::kI32: return static_cast<std::int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
    case FxFieldRef::kU32: return static_cast<std::uint32_t>(std::clamp(v, 0.0, 4294967295.0));
    case FxFieldRef::kF64: return v;
    case FxFieldRef::kF32:
        return static_cast<float>(std::clamp(v, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
    case FxFieldRef::kBool: return v != 0 ? 1 : 0;
    case FxFieldRef::kU8: return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
    }
    return v;
}

void FxSetParam(text_fx& fx, const FxParamRow& row, double value)
{
    void* p = row.field.get ? row.field.get(fx) : nullptr;
    if (!p)
        return;
    // The stored value is one the member's type holds exactly.
    const double v = FxStoredValue(row, value);
    switch (row.field.type) {
    case FxFieldRef::kI32: *static_cast<std::int32_t*>(p) = static_cast<std::int32_t>(v); break;
    case FxFieldRef::kU32: *static_cast<std::uint32_t*>(p) = static_cast<std::uint32_t>(v); break;
    case FxFieldRef::kF64: *static_cast<double*>(p) = v; break;
    case FxFieldRef::kF32: *static_cast<float*>(p) = static_cast<float>(v); break;
    case FxFieldRef::kBool: *static_cast<bool*>(p) = v != 0; break;
    case FxFieldRef::kU8: *static_cast<std::uint8_t*>(p) = static_cast<std::uint8_t>(v); break;
    }
}

namespace {

// The bytes of the member a row drives.
std::size_t FieldSize(FxFieldRef::Type type)
{
    // Must name the same type for each tag as FxGetParam and FxSetParam do, since FxCopyParams
    // copies exactly this many bytes.
    switch (type) {
    case FxFieldRef::kI32: return sizeof(std::int32_t);
    case FxFieldRef::kU32: return sizeof(std::uint32_t);
    case FxFieldRef::kF64: return sizeof(double);
    case FxFieldRef::kF32: return sizeof(float);
    case FxFieldRef::kBool: return sizeof(bool);
    case FxFieldRef::kU8: return sizeof(std::uint8_t);
    }
    return 0;
}

} // namespace

void FxSetDefaults(text_fx& fx, const FxParamTable& table)
{
    // Defaults go through the same clamping as other values, so one outside its row's range is
    // stored at the nearest bound.
    for (const FxParamRow& row : table)
        FxSetParam(fx, row, row.default_value);
}

void FxCopyParams(text_fx& target, const text_fx& source, const FxParamTable& table)
{
    for (const FxParamRow& row : table) {
        void* to = row.field.get ? row.field.get(target) : nullptr;
        // The getter takes a non-const effect; the cast only serves to obtain the address, and the
        // source is just read. Both effects must be of the class the rows were written for.
        void* from = row.field.get ? row.field.get(const_cast<text_fx&>(source)) : nullptr;
        // Copying the bytes keeps the source's value exactly, even one outside the row's range.
        if (to && from)
            std::memcpy(to, from, FieldSize(row.field.type));
    }
}

void FxWriteParams(text_fx& fx, XmlWriter& writer, const FxParamTable& table)
{
    for (const FxParamRow& row : table) {
        if (!row.attribute)
            continue;
        const std::wstring name = Wide(row.attribute);
        // The name has to go out before the value. Nothing is written after the value, so the
        // quote that ends the last one is left to the caller.
        WriteFxAttribute(writer, name.c_str());
        const double v = FxGetParam(fx, row);
        switch (row.kind) {
        case FxParamKind::kPopup:
            if (!row.words.empty()) {
                // The test comes before the cast to an index, so a value outside the words never
                // reaches the array.
                if (v >= 0 && v < static_cast<double>(row.words.size()))
                    writer << Wide(row.words[static_cast<std::size_t>(v)]);
                break;
            }
            writer << static_cast<long>(v);
            break;
        case FxParamKind::kMs:
        case FxParamKind::kMsNoUnit:
        case FxParamKind::kInt: writer << static_cast<long>(v); break;
        // Written unsigned because a colour can use all 32 bits: 4294967295 does not fit a signed
        // 32-bit long.
        case FxParamKind::kColor: writer << static_cast<unsigned long>(v); break;
        case FxParamKind::kDouble: writer << v; break;
        case FxParamKind::kBool: writer << (v != 0); break;
        }
    }
}

void FxReadParams(text_fx& fx, const XmlElement&, const XmlAttributes& attributes, const FxParamTable& table)
{
    for (const FxParamRow& row : table) {
        if (!row.attribute)
            continue;
        XmlElement value;
        if (!attributes.GetAttribute(row.attribute, value))
            continue;
        switch (row.kind) {
        case FxParamKind::kMs:
        case FxParamKind::kMsNoUnit: FxSetParam(fx, row, DurationFromXml(value)); break;
        // The number is still held to the row's range when stored: 0 in a row whose minimum is 1
        // is stored as 1.
        case FxParamKind::kInt: FxSetParam(fx, row, value.GetInt(0)); break;
        case FxParamKind::kColor:
            // Read as the unsigned number it is written as, so that every
            // colour (the default white 4294967295 too) reads back as it was
            // written; a negative or out-of-range text, or one that is no
            // number, leaves the colour as it was.
            if (std::uint32_t colour = 0; GetUnsignedText(value, colour))
                FxSetParam(fx, row, colour);
            break;
        case FxParamKind::kDouble: FxSetParam(fx, row, value.GetDouble(0.0)); break;
        case FxParamKind::kBool: FxSetParam(fx, row, value.GetBool() ? 1 : 0); break;
        case FxParamKind::kPopup: {
            if (row.words.empty()) {
                FxSetParam(fx, row, value.GetInt(0));
                break;
            }
            const std::wstring word = value.GetString();
            // The index of the matching word is what gets stored, the reverse of the lookup in
            // FxWriteParams. The loop does not stop at a match, so if a word were listed twice the
            // later index would stay.
            for (std::size_t i = 0; i < row.words.size(); ++i)
                if (word == Wide(row.words[i]))
                    FxSetParam(fx, row, static_cast<double>(i));
            break;
        }
        }
    }
}

void FxCreateParamControls(
    text_fx& fx, Window* window, Control* pane, std::int16_t& x, std::int16_t& y, const FxParamTable& table)
{
    // The panel is made here if the effect needs one, and controls left from an earlier call are
    // dropped, so that positions in the list start again from 0.
    auto& controls = fx.MakePanel().param_controls;
    controls.clear();
    std::uint32_t id = table.first_control_id;
    const std::int16_t x0 = x;
    std::int16_t left = x0;
    std::int16_t top = y;
    std::int16_t bottom = y;
    bool any = false;
    // Adds a control to the current row; gap false adjoins the previous one.
    auto place = [&](std::unique_ptr<Control> control, std::int16_t width, bool gap, auto&& create) {
        // The first control of a row starts exactly at x0. With x0 at 10, a 40 wide label spans 10
        // to 50, and a field after it starts at 50 plus its own column gap.
        if (gap && left != x0)
            left = static_cast<std::int16_t>(left + control->GetColumnGap());
        toolbox::Rect r;
        r.top = top;
        r.left = left;
        r.bottom = static_cast<std::int16_t>(top + control->GetDefaultHeight());
        r.right = static_cast<std::int16_t>(left + width);
        // The id advances once per control, not per row: from 6000, a labelled kMs row takes 6000,
        // 6001 and 6002, and the next row starts at 6003.
        create(*control, r, id++);
        // Embedding follows creation, as it works on the made control, and is left out when there
        // is no pane or the pane has no handle.
        if (pane && *pane->GetControlHandle())
            control->Embed(*pane->GetControlHandle());
        left = r.right;
        // Keeps the lowest edge among the row's controls, so the next row clears the tallest of
        // them.
        bottom = std::max(bottom, r.bottom);
        // The order of this list is what FxValueControls counts on; a control added outside this
        // lambda would have to be counted in ControlsOf too.
        controls.push_back(std::move(control));
    };
    for (const FxParamRow* panel_row : PanelRows(table)) {
        const FxParamRow& row = *panel_row;
        if (!Shown(row))
            continue;
        // The first shown row stays at the given y even if it is marked same_row. Later rows start
        // 8 below the last one: with a bottom of 42 the next top is 50.
        if (any && !row.same_row) {
            top = static_cast<std::int16_t>(bottom + 8);
            bottom = top;
            left = x0;
        }
        any = true;
        if (row.control_id)
            id = row.control_id;
        if (row.kind == FxParamKind::kBool) {
            place(std::make_unique<CheckBox>(), row.label_width, true,
                [&](Control& c, const toolbox::Rect& r, std::uint32_t cid) {
                    static_cast<CheckBox&>(c).Create(window, cid, r, row.label ? row.label : L"");
                });
            continue;
        }
        if (row.label)
            place(std::make_unique<StaticText>(), row.label_width, true,
                [&](Control& c, const toolbox::Rect& r, std::uint32_t cid) {
                    static_cast<StaticText&>(c).Create(window, cid, r, std::wstring(row.label));
                });
        switch (row.kind) {
        case FxParamKind::kColor:
            // The button touches its label unless the row asks for a gap; without a label it keeps
            // its distance from whatever stands before it in the row.
            place(std::make_unique<ColorButton>(), row.field_width, !row.label || row.button_apart,
                [&](Control& c, const toolbox::Rect& r, std::uint32_t cid) {
                    static_cast<ColorButton&>(c).Create(window, cid, r, L"");
                });
            break;
        case FxParamKind::kPopup:
            place(std::make_unique<PopupMenu>(), row.field_width, true,
                [&](Control& c, const toolbox::Rect& r, std::uint32_t cid) {
                    auto& popup = static_cast<PopupMenu&>(c);
                    popup.Create(window, cid, r, L"");
                    for (const wchar_t* item : row.items)
                        popup.AppendItem(item);
                    // Only a starting choice; the effect's value appears once FxShowParams runs.
                    popup.SetSelected(0);
                });
            break;
        default:
            place(std::make_unique<EditText>(), row.field_width, true,
                [&](Control& c, const toolbox::Rect& r, std::uint32_t cid) {
                    auto& field = static_cast<EditText&>(c);
                    field.Create(window, cid, r, L"");
                    if (row.key_filter)
                        field.SetFilterMode(row.key_filter);
                });
            break;
        }
        if (row.kind == FxParamKind::kMs) {
            place(std::make_unique<StaticText>(), 20, true, [&](Control& c, const toolbox::Rect& r, std::uint32_t cid) {
                static_cast<StaticText&>(c).Create(window, cid, r, std::wstring(L"sec"));
            });
        }
    }
    // Only y is handed back; x is left as it came, so the caller's next rows can start at the same
    // left edge.
    if (any)
        y = static_cast<std::int16_t>(bottom + 8);
}

// The control must be the one FxValueControls pairs with this row: the casts below trust the row's
// kind and check nothing.
void FxShowParam(text_fx& fx, const FxParamRow& row, Control& control)
{
    const double v = FxGetParam(fx, row);
    switch (row.kind) {
    case FxParamKind::kMs:
    case FxParamKind::kMsNoUnit:
        // A negative time is shown as 0, since it cannot be converted to the unsigned type.
        ShowDurationField(static_cast<EditText&>(control), static_cast<std::uint32_t>(std::max(v, 0.0)));
        break;
    case FxParamKind::kInt: static_cast<EditText&>(control).SetInt(static_cast<std::int32_t>(v), true); break;
    case FxParamKind::kDouble: static_cast<EditText&>(control).SetDouble(v, 0, 2, true); break;
    case FxParamKind::kColor: static_cast<ColorButton&>(control).SetColor(static_cast<std::uint32_t>(v), true); break;
    // Comparing with inverted flips the box when that is set: a false value gives false != true,
    // which shows it checked. FxReadControl applies the same comparison, so the value survives the
    // round trip.
    case FxParamKind::kBool: static_cast<CheckBox&>(control).SetChecked((v != 0) != row.inverted, true); break;
    case FxParamKind::kPopup:
        // The clamp keeps the conversion to a 32-bit index defined and lets -1 through.
        static_cast<PopupMenu&>(control).SetSelected(static_cast<std::int32_t>(std::clamp(v, -1.0, 2147483647.0)));
        break;
    }
}

void FxShowParams(text_fx& fx, const FxParamTable& table)
{
    // Without a panel the list of pairs is empty and nothing happens, so this can be called for an
    // effect that is not shown.
    for (const auto& [row, control] : FxValueControls(fx, table))
        FxShowParam(fx, *row, *control);
}

double FxReadControl(const FxParamRow& row, Control& control)
{
    switch (row.kind) {
    case FxParamKind::kMs:
    case FxParamKind::kMsNoUnit: return ReadDurationField(static_cast<EditText&>(control));
    // When the field yields no number the row's default is returned. FxReadParamControls asks
    // FxFieldTakes first, so this matters mostly to direct callers.
    case FxParamKind::kInt: return double(static_cast<EditText&>(control).ReadInteger().value_or(row.default_value));
    case FxParamKind::kDouble: return static_cast<EditText&>(control).ReadDecimal().value_or(row.default_value);
    case FxParamKind::kColor: return static_cast<ColorButton&>(control).GetColor();
    case FxParamKind::kBool: return static_cast<CheckBox&>(control).IsChecked() != row.inverted ? 1 : 0;
    case FxParamKind::kPopup: return static_cast<PopupMenu&>(control).GetSelected();
    }
    return row.default_value;
}

void FxReadParamControls(text_fx& fx, const FxParamTable& table)
{
    // Rows without a control are not visited, so parameters the panel does not show keep their
    // values.
    for (const auto& [row, control] : FxValueControls(fx, table)) {
        // The check comes before the store because FxSetParam would quietly clamp a value out of
        // range instead of refusing it.
        if (FxFieldTakes(*row, *control))
            FxSetParam(fx, *row, FxReadControl(*row, *control));
    }
}

void FxDestroyParamControls(text_fx& fx)
{
    if (!fx.panel)
        return;
    auto& controls = fx.panel->param_controls;
    // Controls are destroyed last made first, while their objects still exist; the list is emptied
    // only afterwards. The panel itself stays, and FxValueControls then finds no controls in it.
    for (auto it = controls.rbegin(); it != controls.rend(); ++it)
        (*it)->Destroy();
    controls.clear();
}
