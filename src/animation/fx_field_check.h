#pragma once
// What the fields of an effect's property panel take. A time field takes
// 0 to kFxLongestTypedMs, typed in seconds; a number field takes its row's
// range, narrowed by the row's typed range. A value outside is refused where
// it is typed: reading the panel back keeps the stored value, and the
// palette says what the field takes and puts the stored value back.
#include <string>

#include "platform/toolbox/toolbox.h"

class Control;
class EditText;
class text_fx;
struct FxParamRow;

// A field holding a value it does not take, and what it takes, in the unit
// it is typed in (or that it holds no number).
struct FxRefusal {
    toolbox::ControlRef field = nullptr;
    std::wstring label; // the field's label without its colon; empty without one
    std::wstring minimum;
    std::wstring maximum;
    bool seconds = false; // a time, typed in seconds
    bool not_a_number = false; // the text is no number at all, in or out of range
    bool whole_number = false; // the field takes whole numbers only
};

// A field's label as messages name it: without its colon ("Speed:" is
// "Speed").
std::wstring FxLabelText(const wchar_t* label);
// Whether the row's control holds a value the row's field takes (always
// for a row whose value is not typed).
bool FxFieldTakes(const FxParamRow& row, Control& control);
// Whether a time field that no row drives (the apply delay) holds a time it
// takes.
bool FxTimeFieldTakes(EditText& field);
// The first value field of the effect's shown panel, then of its exit
// effect's, that holds a value it does not take; when `field` is given,
// only that field is looked at. False when every field takes its value.
bool FxFindRefusal(text_fx& fx, toolbox::ControlRef field, FxRefusal* refusal);
// The field shows the stored value again (of the effect or its exit).
void FxShowStoredValue(text_fx& fx, toolbox::ControlRef field);
