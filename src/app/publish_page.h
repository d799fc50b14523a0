// One tab of the publish dialog: a pane that shows one part of the publish
// settings, says whether its values may be stored, and stores them.
#pragma once

#include <cstdint>
#include <functional>

#include "ui/edit_text.h"
#include "ui/window.h"

class publish_data;

// What a page's size fields take: whole numbers from `minimum` to
// `maximum`, refused with the fields' names (string numbers) and the range
// in the unit the page shows (EditText::kNamedPixelRange or
// kNamedPercentRange).
struct SizeRule {
    int32_t width_name, height_name;
    int64_t minimum, maximum;
    int32_t range_message;
};

// The width and height fields of a page. A refused text brings back what
// the field showed before it was typed: with the movie's size matched until
// a moment ago that is the movie's size, never a stored size the fields did
// not show.
class SizeFields {
public:
    void Show(int32_t width, int32_t height)
    {
        width_field.SetInt(width, true);
        height_field.SetInt(height, true);
    }
    // Both fields take signed whole numbers, and `left` runs when the user
    // leaves one with Tab; Return and Enter answer the dialog, whose OK reads
    // the fields with the same words. Leaving for another control is the
    // page's to tell (OnControlChanged, with FieldOf).
    void RefuseWhereTyped(std::function<void(EditText&)> left);
    // The field of the control, or none.
    EditText* FieldOf(toolbox::ControlRef control);
    // Both fields, as OK reads them: the first that holds no whole number,
    // or one outside the rule's range, is refused (its alert names it and
    // the range, and it shows again what it showed before the typing) and
    // returned; none when both are taken.
    EditText* Refused(toolbox::WindowRef window, const SizeRule& rule);
    // A field the user left after typing into it, with Tab or by going on
    // to another control: refused as OK would refuse it, with the keyboard
    // back in it. A size the field shows as it was loaded or last taken is
    // left for OK, so that passing through a field raises no alert.
    void Left(toolbox::WindowRef window, EditText& field, const SizeRule& rule);

    EditText width_field;
    EditText height_field;
};

class PublishPage : public Window {
public:
    virtual void Load(publish_data* settings) = 0;
    // Only pages whose values can be wrong refuse; they tell the user why.
    virtual bool Validate() { return true; }
    // The field the last refusal of Validate named, when it names one.
    virtual EditText* RefusedField() { return nullptr; }
    virtual void Commit(publish_data* settings) = 0;
};
