// The Text tab of the main window: the project's texts and the fields of the
// selected one. Until its controls exist it is an empty pane that shows
// nothing and accepts every commit.
#pragma once

#include <cstdint>

#include "ui/window.h"

class MainWindow;
class text_data;

class TextPane : public Window {
public:
    TextPane(MainWindow* main_window, text_data* document);

    bool OnInit() override { return true; }
    // Shows the document's texts again.
    bool Refresh() { return true; }
    // Stores every field into the document; false (after its own alert) when
    // a value is refused.
    bool CommitAll(text_data*) { return true; }
    // Follows the main window's growth beyond its layout size.
    void Resize(int32_t, int32_t) { }

protected:
    MainWindow* main_window = nullptr;
    text_data* document = nullptr;
};
