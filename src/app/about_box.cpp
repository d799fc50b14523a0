/*
 * Draws the version picture when the box opens and ends the dialog at a click.
 */
#include "app/about_box.h"

bool AboutBox::OnInit()
{
    return DrawPicture(
        info.picture_file, int16_t(info.picture_id), info.version_major, info.version_minor, info.text_x, info.text_y);
}

bool AboutBox::OnLeftMouseDown(int32_t, int32_t, uint32_t)
{
    EndDialog(int32_t(toolbox::Code("ok  ")));
    return true;
}
