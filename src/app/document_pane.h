// The Document tab of the main window: stage size, frame rate and
// background. Until its controls exist it is an empty pane that shows
// nothing and accepts every commit.
#pragma once

#include "ui/window.h"

class text_data;

class DocumentPane : public Window {
public:
    bool OnInit() override { return true; }
    // Shows the document's settings.
    bool Load(text_data*) { return true; }
    // Stores the fields into the document; false (after an alert when asked)
    // when a value is refused.
    bool Commit(text_data*, bool) { return true; }
};
