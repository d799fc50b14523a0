// The Actions tab of the main window: what the movie does at its start, on
// mouse events and at its end. Until its controls exist it is an empty pane
// that shows nothing and accepts every commit.
#pragma once

#include "ui/window.h"

class text_data;

class ActionsPane : public Window {
public:
    explicit ActionsPane(text_data* doc)
        : document(doc)
    {
    }

    bool OnInit() override { return true; }
    // Shows the document's movie settings.
    bool ShowDocument(text_data*) { return true; }
    // Stores the fields into the document; false (after its own alert) when a
    // value is refused.
    bool Commit(text_data*) { return true; }

protected:
    text_data* document = nullptr;
};
