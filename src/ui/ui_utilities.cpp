#include "ui/ui_utilities.h"

#include "platform/toolbox/toolbox.h"

bool SetArrowCursor() { return toolbox::SetThemeCursor(toolbox::ThemeCursor::Arrow) == toolbox::noErr; }

bool SetWatchCursor() { return toolbox::SetThemeCursor(toolbox::ThemeCursor::Watch) == toolbox::noErr; }

bool GetMainScreenSize(int32_t& width, int32_t& height)
{
    toolbox::GetMainScreenSize(&width, &height);
    return true;
}

bool GetUseFontPanel() { return false; }

// No panel exists to honour the wish, so there is nothing to keep.
void SetUseFontPanel(bool) { }
