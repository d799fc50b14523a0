// One tab of the publish dialog: a pane that shows one part of the publish
// settings, says whether its values may be stored, and stores them.
#pragma once

#include <cstdint>

#include "ui/edit_text.h"
#include "ui/window.h"

class publish_data;

// The width and height fields of a page. They remember the size they were
// last given to show, which a refused text brings back: with the movie's
// size matched until a moment ago that is the movie's size, never a stored
// size the fields did not show.
class SizeFields {
public:
    void Show(int32_t width, int32_t height)
    {
        width_field.SetInt(width, true);
        height_field.SetInt(height, true);
        shown_width = width;
        shown_height = height;
    }
    // False, after the alert naming the field (by its string number), when
    // a field holds no whole number.
    bool Read(toolbox::WindowRef window, int32_t width_name, int32_t height_name)
    {
        return width_field.ReadIntegerOrRefuse(window, width_name, shown_width)
            && height_field.ReadIntegerOrRefuse(window, height_name, shown_height);
    }

    EditText width_field;
    EditText height_field;

private:
    int32_t shown_width = 0;
    int32_t shown_height = 0;
};

class PublishPage : public Window {
public:
    virtual void Load(publish_data* settings) = 0;
    // Only pages whose values can be wrong refuse; they tell the user why.
    virtual bool Validate() { return true; }
    virtual void Commit(publish_data* settings) = 0;
};
