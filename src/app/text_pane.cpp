#include "app/text_pane.h"

TextPane::TextPane(MainWindow* main, text_data* doc)
    : main_window(main)
    , document(doc)
{
}
