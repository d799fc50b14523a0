/*
 * Moves the web page's settings between the html record of a publish_data and the tab's controls.
 * Two tables pair control codes with members of html_swf, so menus and check boxes are bound,
 * loaded and stored by index. The size fields depend on the dimension menu, which decides whether
 * they show the movie's size or hold the user's, and in which unit. Rule turns that choice into
 * the limits that SizeLeft and Validate apply. Sizes are checked only once Load has kept a record.
 */
#include "app/publish_html_page.h"

#include "publish/publish_data.h"
#include "ui/localized.h"

using toolbox::Code;

namespace {

// These are positions in the dimension menu. The position between them, 1, has no constant and is
// handled as pixels wherever the unit is chosen.
constexpr int32_t kMatchMovie = 0;
constexpr int32_t kPercent = 2;
constexpr int32_t kPixelsText = 8203;
constexpr int32_t kPercentText = 8204;

// The items are count consecutive texts from first_text: 8200 with 3 gives 8200, 8201 and 8202.
// The field stores the selected position, so reordering the texts changes what stored settings
// mean.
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
    // Refused where it is typed: at Tab here, and when the user goes on to
    // another control (OnControlChanged).
    sizes.RefuseWhereTyped([this](EditText& field) { SizeLeft(field); });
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

bool PublishHtmlPage::OnControlChanged(toolbox::ControlRef, toolbox::ControlRef previous)
{
    // After OnCommand: a size typed and then matched to the movie by the
    // menu is gone, and one kept is read in the unit chosen.
    if (EditText* field = sizes.FieldOf(previous))
        SizeLeft(*field);
    return false;
}

bool PublishHtmlPage::OwnSize() { return dimension_menu.GetSelected() != kMatchMovie; }

SizeRule PublishHtmlPage::Rule()
{
    if (dimension_menu.GetSelected() == kPercent)
        return {html_swf::kWidthName, html_swf::kHeightName, html_swf::kSmallestSize, html_swf::kLargestPercent,
            EditText::kNamedPercentRange};
    return {html_swf::kWidthName, html_swf::kHeightName, html_swf::kSmallestSize, html_swf::kLargestPixels,
        EditText::kNamedPixelRange};
}

void PublishHtmlPage::SizeLeft(EditText& field)
{
    // A size that matches the movie is not the user's typing, so it is not refused here.
    if (loaded && OwnSize())
        sizes.Left(window, field, Rule());
}

void PublishHtmlPage::Load(publish_data* settings)
{
    loaded = settings;
    const html_swf& html = settings->html;
    // Kept so that UpdateDimensions can show the movie's size whenever the menu goes back to
    // matching it.
    movie_width = html.orig_width;
    movie_height = html.orig_height;
    // The menu is set first because UpdateDimensions reads it, and the stored size is shown before
    // that call so that the movie's size can replace it.
    dimension_menu.SetSelected(html.dimension_type);
    sizes.Show(html.width, html.height);
    UpdateDimensions();
    color_button.SetColor(html.bgcolor, true);
    // The box means paused and the setting means auto play, so the value is inverted here and
    // again in Commit.
    paused_box.SetChecked(!html.auto_play, true);
    for (size_t i = 0; i < flag_boxes.size(); ++i)
        flag_boxes[i].SetChecked(html.*kBoxes[i].field, true);
    for (size_t i = 0; i < menus.size(); ++i)
        menus[i].SetSelected(html.*kMenus[i].field);
}

// Going from pixels to percent does not convert the number: 100 stays 100, and only the unit text
// and the limits from Rule change.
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
    // A size that matches the movie is the stage's, which is always one a
    // page can take; one of the user's own, even one a project file held,
    // is taken only when a browser can draw it.
    refused = loaded && OwnSize() ? sizes.Refused(window, Rule()) : nullptr;
    return !refused;
}

void PublishHtmlPage::Commit(publish_data* settings)
{
    html_swf& html = settings->html;
    html.dimension_type = dimension_menu.GetSelected();
    // Read without a range check, so Validate must have passed. When the menu matches the movie,
    // the fields hold the movie's size, and that is what gets stored.
    html.width = sizes.width_field.GetInt();
    html.height = sizes.height_field.GetInt();
    html.bgcolor = color_button.GetColor();
    html.auto_play = !paused_box.IsChecked();
    for (size_t i = 0; i < flag_boxes.size(); ++i)
        html.*kBoxes[i].field = flag_boxes[i].IsChecked();
    for (size_t i = 0; i < menus.size(); ++i)
        html.*kMenus[i].field = menus[i].GetSelected();
}
