#include "app/publish_html_page.h"

#include "publish/publish_data.h"
#include "ui/localized.h"

using toolbox::Code;

namespace {

// The strings of the size fields' names, for a refusal.
constexpr int32_t kWidthName = 190;
constexpr int32_t kHeightName = 191;

constexpr int32_t kMatchMovie = 0;
constexpr int32_t kPercent = 2;
constexpr int32_t kPixelsText = 8203;
constexpr int32_t kPercentText = 8204;

struct MenuRow {
    uint32_t code;
    int32_t first_text, count;
    int32_t html_swf::*field;
};

constexpr MenuRow kDimensionMenu = {Code("mHdm"), 8200, 3, &html_swf::dimension_type};
constexpr MenuRow kMenus[] = {
    {Code("mHql"), 8210, 6, &html_swf::quality},
    {Code("mWmd"), 8220, 3, &html_swf::window_mode},
    {Code("mHal"), 8230, 5, &html_swf::html_align},
    {Code("mScl"), 8240, 3, &html_swf::scale},
    {Code("mFal"), 8250, 9, &html_swf::flash_align},
};

struct BoxRow {
    uint32_t code;
    bool html_swf::*field;
};

constexpr BoxRow kBoxes[] = {
    {Code("cLoo"), &html_swf::loop},
    {Code("cMen"), &html_swf::display_menu},
    {Code("cFnt"), &html_swf::device_font},
};

void Fill(PopupMenu& menu, const MenuRow& row)
{
    menu.RemoveAll();
    for (int32_t i = 0; i < row.count; ++i)
        menu.AppendLocalizedItem(row.first_text + i);
}

} // namespace

bool PublishHtmlPage::OnInit()
{
    BindControl(kDimensionMenu.code, &dimension_menu);
    BindControl(Code("eWid"), &sizes.width_field);
    BindControl(Code("eHei"), &sizes.height_field);
    BindControl(Code("tUni"), &unit_text);
    BindControl(Code("bBgc"), &color_button);
    BindControl(Code("cPau"), &paused_box);
    for (size_t i = 0; i < flag_boxes.size(); ++i)
        BindControl(kBoxes[i].code, &flag_boxes[i]);
    for (size_t i = 0; i < menus.size(); ++i)
        BindControl(kMenus[i].code, &menus[i]);
    sizes.width_field.SetFilterMode(kFilterSignedInteger);
    sizes.height_field.SetFilterMode(kFilterSignedInteger);
    Fill(dimension_menu, kDimensionMenu);
    for (size_t i = 0; i < menus.size(); ++i)
        Fill(menus[i], kMenus[i]);
    return true;
}

bool PublishHtmlPage::OnCommand(uint32_t command, toolbox::Event*)
{
    if (command != kDimensionMenu.code)
        return false;
    UpdateDimensions();
    return true;
}

void PublishHtmlPage::Load(publish_data* settings)
{
    loaded = settings;
    const html_swf& html = settings->html;
    movie_width = html.orig_width;
    movie_height = html.orig_height;
    dimension_menu.SetSelected(html.dimension_type);
    sizes.Show(html.width, html.height);
    UpdateDimensions();
    color_button.SetColor(html.bgcolor, true);
    paused_box.SetChecked(!html.auto_play, true);
    for (size_t i = 0; i < flag_boxes.size(); ++i)
        flag_boxes[i].SetChecked(html.*kBoxes[i].field, true);
    for (size_t i = 0; i < menus.size(); ++i)
        menus[i].SetSelected(html.*kMenus[i].field);
}

void PublishHtmlPage::UpdateDimensions()
{
    const int32_t kind = dimension_menu.GetSelected();
    if (kind == kMatchMovie)
        sizes.Show(movie_width, movie_height);
    sizes.width_field.Enable(kind != kMatchMovie);
    sizes.height_field.Enable(kind != kMatchMovie);
    unit_text.SetText(ui::LocalizedOrKey(kind == kPercent ? kPercentText : kPixelsText), true);
}

bool PublishHtmlPage::Validate()
{
    if (!loaded)
        return true;
    return sizes.Read(window, kWidthName, kHeightName);
}

void PublishHtmlPage::Commit(publish_data* settings)
{
    html_swf& html = settings->html;
    html.dimension_type = dimension_menu.GetSelected();
    html.width = sizes.width_field.GetInt();
    html.height = sizes.height_field.GetInt();
    html.bgcolor = color_button.GetColor();
    html.auto_play = !paused_box.IsChecked();
    for (size_t i = 0; i < flag_boxes.size(); ++i)
        html.*kBoxes[i].field = flag_boxes[i].IsChecked();
    for (size_t i = 0; i < menus.size(); ++i)
        html.*kMenus[i].field = menus[i].GetSelected();
}
