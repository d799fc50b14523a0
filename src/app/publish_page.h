// One tab of the publish dialog: a pane that shows one part of the publish
// settings, says whether its values may be stored, and stores them.
#pragma once

#include <climits>
#include <cstdint>

#include "ui/edit_text.h"
#include "ui/window.h"

class publish_data;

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
    // False, after the alert naming the field (by its string number), when
    // a field holds no whole number or one its setting cannot hold.
    bool Read(toolbox::WindowRef window, int32_t width_name, int32_t height_name)
    {
        return width_field.ReadIntegerOrRefuse(window, width_name, INT32_MIN, INT32_MAX)
            && height_field.ReadIntegerOrRefuse(window, height_name, INT32_MIN, INT32_MAX);
    }

    EditText width_field;
    EditText height_field;
};

class PublishPage : public Window {
public:
    virtual void Load(publish_data* settings) = 0;
    // Only pages whose values can be wrong refuse; they tell the user why.
    virtual bool Validate() { return true; }
    virtual void Commit(publish_data* settings) = 0;
};
