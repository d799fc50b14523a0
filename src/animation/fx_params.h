#pragma once
// The parameter table: one row per parameter of an effect (attribute name,
// kind, default, range, panel label, widths, key filter, the member it
// drives). The same rows give the panel's own rows in creation order with
// their control ids, the values shown and read back, CopyParams,
// SetDefaults, the XML attributes written and read, and the disposal of the
// controls, so an effect states its parameters once. Values read from a
// file are held within the row's range; a value typed into the panel that
// its field does not take is refused (fx_field_check.h).
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/toolbox/toolbox.h"

class Control;
class Window;
class XmlAttributes;
class XmlElement;
class XmlWriter;
class text_fx;

enum class FxParamKind : std::uint8_t {
    kMs, // milliseconds, shown as seconds with two decimals, then "sec"
    kMsNoUnit, // the same without the "sec" label
    kInt, // a count, distance or offset
    kDouble, // a factor, shown with two decimals
    kColor, // 0x00BBGGRR through a colour button
    kBool, // a check box whose title is the label
    kPopup, // an index into the row's items, chosen from a popup menu
};

// Where a row's value lives in the effect object.
struct FxFieldRef {
    enum Type : std::uint8_t { kI32, kU32, kF64, kF32, kBool, kU8 };
    Type type = kI32;
    void* (*get)(text_fx&) = nullptr;
};

namespace fxparams_detail {
template <class M> struct MemberOf;
template <class C, class T> struct MemberOf<T C::*> {
    using Class = C;
    using Type = T;
};
} // namespace fxparams_detail

// FxField<&MyEffect::speed>() names a member of an effect class.
template <auto Member> constexpr FxFieldRef FxField()
{
    using Traits = fxparams_detail::MemberOf<decltype(Member)>;
    using T = typename Traits::Type;
    FxFieldRef ref;
    if constexpr (std::is_same_v<T, std::int32_t>)
        ref.type = FxFieldRef::kI32;
    else if constexpr (std::is_same_v<T, std::uint32_t>)
        ref.type = FxFieldRef::kU32;
    else if constexpr (std::is_same_v<T, double>)
        ref.type = FxFieldRef::kF64;
    else if constexpr (std::is_same_v<T, float>)
        ref.type = FxFieldRef::kF32;
    else if constexpr (std::is_same_v<T, bool>)
        ref.type = FxFieldRef::kBool;
    else if constexpr (std::is_same_v<T, std::uint8_t>)
        ref.type = FxFieldRef::kU8;
    else
        static_assert(std::is_same_v<T, std::int32_t>, "a parameter is int32, uint32, double, float, bool or uint8");
    ref.get = [](text_fx& fx) -> void* { return &(static_cast<typename Traits::Class&>(fx).*Member); };
    return ref;
}

// One parameter. Rows are written with designated initialisers, so a row
// reads as what it sets; what a row leaves out keeps the default below.
struct FxParamRow {
    const char* attribute = nullptr; // XML attribute; null when the value is not saved
    FxFieldRef field; // the member the row drives
    FxParamKind kind = FxParamKind::kInt;
    double default_value = 0;
    double min_value = -2147483648.0; // the range values are held in on read
    double max_value = 2147483647.0;

    // The panel. A row shows when it has a label or a field width; its
    // controls are the label, then the value's control (edit field, colour
    // button, check box or popup), then "sec" for a kMs row.
    const wchar_t* label = nullptr;
    std::int16_t label_width = 0; // a check box's whole width
    std::int16_t field_width = 0; // the edit field, colour button or popup
    std::uint8_t key_filter = 0; // EditText filter mode, 0 for none
    bool same_row = false; // continues the previous row instead of starting one
    // The id of the row's first control when it breaks the running
    // numbering; 0 continues it. The rows after it count on from there.
    std::uint32_t control_id = 0;
    // A check box shown checked when the value is false.
    bool inverted = false;
    // A colour button a column gap away from its label; it adjoins the
    // label otherwise. A button without a label always stands a gap apart.
    bool button_apart = false;
    // A popup row's items, in index order.
    std::span<const wchar_t* const> items = {};
    // A popup row saved as these words (by index) rather than as the index:
    // a value outside them is written empty, and an unknown word read
    // leaves the value as it was.
    std::span<const char* const> words = {};
    // What the panel's field takes when that is less than the range above
    // (which is what a file's value is held in): a value typed beyond it
    // is refused. A time field never takes more than kFxLongestTypedMs.
    double typed_min = -std::numeric_limits<double>::infinity();
    double typed_max = std::numeric_limits<double>::infinity();
};

// The longest time a panel's time field takes: the 2000 seconds of a
// text's own start time and duration.
inline constexpr double kFxLongestTypedMs = 2000000;
// What the fields of rows held in wider ranges take: a place, distance or
// offset in pixels as far as the distance rows go (twips then stay well
// inside 32 bits), a scale or stretch factor whose matrix terms stay well
// inside 16.16, and a count of passes or copies whose frames a movie holds.
inline constexpr double kFxTypedPixels = 100000;
inline constexpr double kFxTypedFactor = 1000;
inline constexpr double kFxTypedCount = 1000;

// A time in milliseconds, shown in seconds with "sec" after the field.
constexpr FxParamRow FxMsRow(const char* attribute, FxFieldRef field, double default_ms, const wchar_t* label,
    std::int16_t label_width, std::uint8_t key_filter = 0)
{
    return {.attribute = attribute,
        .field = field,
        .kind = FxParamKind::kMs,
        .default_value = default_ms,
        .min_value = 0,
        .label = label,
        .label_width = label_width,
        .field_width = 50,
        .key_filter = key_filter};
}

// The speed row most effects show: "Speed:", the milliseconds in seconds
// with two decimals, "sec"; saved as `attribute`, held within 0 ... INT32_MAX.
constexpr FxParamRow FxSpeedRow(const char* attribute, double default_ms, FxFieldRef field, std::uint8_t key_filter = 6)
{
    return FxMsRow(attribute, field, default_ms, L"Speed:", 40, key_filter);
}

// The colour row of the effects that draw in a colour of their own: "Color:"
// and a colour button, any 32-bit colour with its alpha.
constexpr FxParamRow FxColorRow(const char* attribute, FxFieldRef field, double default_colour, bool same_row = false)
{
    return {.attribute = attribute,
        .field = field,
        .kind = FxParamKind::kColor,
        .default_value = default_colour,
        .min_value = 0,
        .max_value = 0xFFFFFFFF,
        .label = L"Color:",
        .label_width = 40,
        .field_width = 32,
        .same_row = same_row};
}

// "Distance:" in pixels, held within ±100000 so that twips keep to 32 bits.
constexpr FxParamRow FxDistanceRow(
    FxFieldRef field, double default_distance, std::int16_t field_width, std::uint8_t key_filter = 0)
{
    return {.attribute = "distance",
        .field = field,
        .kind = FxParamKind::kInt,
        .default_value = default_distance,
        .min_value = -100000,
        .max_value = 100000,
        .label = L"Distance:",
        .label_width = 50,
        .field_width = field_width,
        .key_filter = key_filter};
}

// "Radius:" in pixels, held within ±100000 so that twips keep to 32 bits.
constexpr FxParamRow FxRadiusRow(FxFieldRef field, std::uint8_t key_filter = 0)
{
    return {.attribute = "radius",
        .field = field,
        .kind = FxParamKind::kInt,
        .default_value = 50,
        .min_value = -100000,
        .max_value = 100000,
        .label = L"Radius:",
        .label_width = 50,
        .field_width = 40,
        .key_filter = key_filter};
}

// A check box saved as 0 or 1; `label_width` is the whole box's width.
constexpr FxParamRow FxCheckRow(const char* attribute, FxFieldRef field, const wchar_t* label, bool checked,
    std::int16_t label_width, bool same_row = false)
{
    return {.attribute = attribute,
        .field = field,
        .kind = FxParamKind::kBool,
        .default_value = checked ? 1.0 : 0.0,
        .min_value = 0,
        .max_value = 1,
        .label = label,
        .label_width = label_width,
        .same_row = same_row};
}

// The exits' "Stretch:" row: how far a unit is stretched as it goes.
constexpr FxParamRow FxStretchRow(FxFieldRef field, double default_stretch)
{
    return {.attribute = "out_stretch",
        .field = field,
        .kind = FxParamKind::kDouble,
        .default_value = default_stretch,
        .min_value = -1e6,
        .max_value = 1e6,
        .label = L"Stretch:",
        .label_width = 40,
        .field_width = 50,
        .key_filter = 6, // unsigned decimals
        .typed_min = -kFxTypedFactor,
        .typed_max = kFxTypedFactor};
}

// The rows of the base class a panel shows around the effect's own.
enum FxBaseRows : std::uint8_t {
    kFxApplyRow = 1, // "Apply To:" with the delay
    kFxDisplayRow = 2, // "Display:"
    kFxExitRows = 4, // "Fx Out:" and the exit effect's own rows
    kFxAllBaseRows = kFxApplyRow | kFxDisplayRow | kFxExitRows,
};

struct FxParamTable {
    // The rows, in the order they are saved, copied and given defaults.
    std::span<const FxParamRow> rows;
    // The panel's order of the rows when it differs: indices into rows.
    // Indices past the rows are left out, so a variant with fewer rows can
    // share the order of the longer one.
    std::span<const std::uint8_t> panel_order = {};
    // Own controls are numbered from here in creation order (6000 for an
    // entry effect, 6100 for an exit effect).
    std::uint32_t first_control_id = 6000;
    // The defaults an entry effect's SetDefaults gives the shared fields.
    std::uint32_t default_apply_delay = 500;
    std::uint32_t default_apply = 0;
    // The base rows the panel shows (an exit effect has no exit rows).
    std::uint8_t base_rows = kFxAllBaseRows;
    // How far below the last own row the exit rows start.
    std::int16_t exit_rows_below = 8;

    const FxParamRow* begin() const { return rows.data(); }
    const FxParamRow* end() const { return rows.data() + rows.size(); }
    bool Shows(FxBaseRows base) const { return (base_rows & base) != 0; }
};

// The table of an exit effect that works letter by letter: its controls
// numbered from 6100, applied to letters 200 ms apart.
constexpr FxParamTable FxExitParams(std::span<const FxParamRow> rows, std::uint32_t apply_delay = 200)
{
    return {.rows = rows, .first_control_id = 6100, .default_apply_delay = apply_delay, .default_apply = 0};
}

// Values.
void FxSetDefaults(text_fx& fx, const FxParamTable& table);
void FxCopyParams(text_fx& target, const text_fx& source, const FxParamTable& table);
// The row's value as a double, and a value stored through the row (held in
// its range; a NaN keeps the default).
double FxGetParam(text_fx& fx, const FxParamRow& row);
void FxSetParam(text_fx& fx, const FxParamRow& row, double value);
// The value FxSetParam stores for the given one, as FxGetParam reads it.
double FxStoredValue(const FxParamRow& row, double value);

// XML: each saved row as '" name="' and its value, in table order.
void FxWriteParams(text_fx& fx, XmlWriter& writer, const FxParamTable& table);
// Rows whose attribute is present; an absent one keeps its value.
void FxReadParams(text_fx& fx, const XmlElement& element, const XmlAttributes& attributes, const FxParamTable& table);

// Panel: the own rows from (x, y) in the panel's order, y left below the
// last row plus the row gap (untouched when no row shows); the controls are
// embedded in the pane and kept in fx.panel->param_controls.
void FxCreateParamControls(
    text_fx& fx, Window* window, Control* pane, std::int16_t& x, std::int16_t& y, const FxParamTable& table);
void FxShowParams(text_fx& fx, const FxParamTable& table);
// One row's value into the control that shows it.
void FxShowParam(text_fx& fx, const FxParamRow& row, Control& control);
// Reads the fields back; a field holding a value it does not take (see
// FxFieldTakes) leaves its row's value as it was.
void FxReadParamControls(text_fx& fx, const FxParamTable& table);
// The value reading the row's control back gives, before it is stored (a
// field it takes).
double FxReadControl(const FxParamRow& row, Control& control);
void FxDestroyParamControls(text_fx& fx);
// Each shown row and the control that holds its value, in the panel's order.
std::vector<std::pair<const FxParamRow*, Control*>> FxValueControls(text_fx& fx, const FxParamTable& table);
