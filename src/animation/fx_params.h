#pragma once
// The parameter table: one row per parameter of an effect (attribute name,
// kind, default, range, panel label, widths, key filter, the member it
// drives). The same rows give the panel's own rows in creation order with
// their control ids, the values shown and read back, CopyParams,
// SetDefaults, the XML attributes written and read, and the disposal of the
// controls, so an effect states its parameters once. Values read from the
// panel or a file are held within the row's range.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "platform/toolbox/toolbox.h"

class Control;
class Window;
class XmlAttributes;
class XmlElement;
class XmlWriter;
class text_fx;

enum class FxParamKind : std::uint8_t {
    kMs, // milliseconds, shown as seconds with two decimals, then "sec"
    kInt, // a count, distance or offset
    kDouble, // a factor, shown with two decimals
    kColor, // 0x00BBGGRR through a colour button
    kBool, // a check box whose title is the label
};

// Where a row's value lives in the effect object.
struct FxFieldRef {
    enum Type : std::uint8_t { kI32, kU32, kF64, kBool, kU8 };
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
    else if constexpr (std::is_same_v<T, bool>)
        ref.type = FxFieldRef::kBool;
    else if constexpr (std::is_same_v<T, std::uint8_t>)
        ref.type = FxFieldRef::kU8;
    else
        static_assert(std::is_same_v<T, std::int32_t>, "a parameter is int32, uint32, double, bool or uint8");
    ref.get = [](text_fx& fx) -> void* { return &(static_cast<typename Traits::Class&>(fx).*Member); };
    return ref;
}

struct FxParamRow {
    const char* attribute; // XML attribute; null when the value is not saved
    FxParamKind kind;
    double default_value;
    double min_value; // the range values are held in on read
    double max_value;
    const wchar_t* label; // panel label; null when the value is not shown
    std::int16_t label_width;
    std::int16_t field_width; // the edit field (or colour button, or check box)
    std::uint8_t key_filter; // EditText filter mode, 0 for none
    FxFieldRef field;
    bool same_row = false; // continues the previous row instead of starting one
    // The id of the row's first control when it breaks the running
    // numbering; 0 continues it. The rows after it count on from there.
    std::uint32_t control_id = 0;
};

// The speed row most effects show: "Speed:", the milliseconds in seconds
// with two decimals, "sec"; saved as `attribute`, held within 0 ... INT32_MAX.
constexpr FxParamRow FxSpeedRow(const char* attribute, double default_ms, FxFieldRef field, std::uint8_t key_filter = 6)
{
    return {attribute, FxParamKind::kMs, default_ms, 0, 2147483647.0, L"Speed:", 40, 50, key_filter, field};
}

struct FxParamTable {
    const FxParamRow* rows;
    std::size_t count;
    // Own controls are numbered from here in creation order (6000 for an
    // entry effect, 6100 for an exit effect).
    std::uint32_t first_control_id = 6000;
    // The defaults an entry effect's SetDefaults gives the shared fields.
    std::uint32_t default_apply_delay = 500;
    std::uint32_t default_apply = 0;
    // Extra space above the exit-effect rows (some panels leave 20 more).
    std::int16_t extra_gap_before_exit = 0;

    const FxParamRow* begin() const { return rows; }
    const FxParamRow* end() const { return rows + count; }
};

// Values.
void FxSetDefaults(text_fx& fx, const FxParamTable& table);
void FxCopyParams(text_fx& target, const text_fx& source, const FxParamTable& table);
// The row's value as a double, and a value stored through the row (held in
// its range; a NaN keeps the default).
double FxGetParam(text_fx& fx, const FxParamRow& row);
void FxSetParam(text_fx& fx, const FxParamRow& row, double value);

// XML: each saved row as '" name="' and its value, in table order.
void FxWriteParams(text_fx& fx, XmlWriter& writer, const FxParamTable& table);
// Rows whose attribute is present; an absent one keeps its value.
void FxReadParams(text_fx& fx, const XmlElement& element, const XmlAttributes& attributes, const FxParamTable& table);

// Panel: the own rows from (x, y), y left below the last row plus the row
// gap; the controls are embedded in the pane and kept in fx.param_controls.
void FxCreateParamControls(
    text_fx& fx, Window* window, Control* pane, std::int16_t& x, std::int16_t& y, const FxParamTable& table);
void FxShowParams(text_fx& fx, const FxParamTable& table);
void FxReadParamControls(text_fx& fx, const FxParamTable& table);
void FxDestroyParamControls(text_fx& fx);
