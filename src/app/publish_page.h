// One tab of the publish dialog: a pane that shows one part of the publish
// settings, says whether its values may be stored, and stores them.
#pragma once

#include "ui/window.h"

class publish_data;

class PublishPage : public Window {
public:
    virtual void Load(publish_data* settings) = 0;
    // Only pages whose values can be wrong refuse; they tell the user why.
    virtual bool Validate() { return true; }
    virtual void Commit(publish_data* settings) = 0;
};
