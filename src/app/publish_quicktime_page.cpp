#include "app/publish_quicktime_page.h"

#include "publish/publish_data.h"

using toolbox::Code;

namespace {

// The strings of the size fields' names, for a refusal.
constexpr int32_t kWidthName = 192;
constexpr int32_t kHeightName = 193;

struct MenuRow {
    uint32_t code;
    int32_t first_text, count;
    int32_t quicktime_swf::*field;
};

constexpr MenuRow kMenus[] = {
    {Code("mAlp"), 8260, 2, &quicktime_swf::alpha},
    {Code("mCon"), 8262, 2, &quicktime_swf::controller},
};

struct BoxRow {
    uint32_t code;
    bool quicktime_swf::*field;
};

constexpr BoxRow kBoxes[] = {
    {Code("cLoo"), &quicktime_swf::loop},
    {Code("cPau"), &quicktime_swf::paused_at_start},
    {Code("cFlt"), &quicktime_swf::flatten_movie},
    {Code("cRaw"), &quicktime_swf::export_uncompressed_video},
};

} // namespace

bool PublishQuickTimePage::OnInit()
{
    BindControl(Code("eWid"), &sizes.width_field);
    BindControl(Code("eHei"), &sizes.height_field);
    BindControl(Code("cMam"), &match_box);
    sizes.width_field.SetFilterMode(kFilterSignedInteger);
    sizes.height_field.SetFilterMode(kFilterSignedInteger);
    for (size_t i = 0; i < menus.size(); ++i) {
        BindControl(kMenus[i].code, &menus[i]);
        menus[i].RemoveAll();
        for (int32_t n = 0; n < kMenus[i].count; ++n)
            menus[i].AppendLocalizedItem(kMenus[i].first_text + n);
    }
    for (size_t i = 0; i < flag_boxes.size(); ++i)
        BindControl(kBoxes[i].code, &flag_boxes[i]);
    return true;
}

bool PublishQuickTimePage::OnCommand(uint32_t command, toolbox::Event*)
{
    if (command != Code("cMam"))
        return false;
    UpdateDimensions();
    return true;
}

void PublishQuickTimePage::Load(publish_data* settings)
{
    loaded = settings;
    const quicktime_swf& movie = settings->quicktime;
    movie_width = movie.swf_width;
    movie_height = movie.swf_height;
    sizes.Show(movie.width, movie.height);
    match_box.SetChecked(movie.match_movie_dimensions, true);
    UpdateDimensions();
    for (size_t i = 0; i < menus.size(); ++i)
        menus[i].SetSelected(movie.*kMenus[i].field);
    for (size_t i = 0; i < flag_boxes.size(); ++i)
        flag_boxes[i].SetChecked(movie.*kBoxes[i].field, true);
}

void PublishQuickTimePage::UpdateDimensions()
{
    const bool match = match_box.IsChecked();
    if (match)
        sizes.Show(movie_width, movie_height);
    sizes.width_field.Enable(!match);
    sizes.height_field.Enable(!match);
}

bool PublishQuickTimePage::Validate()
{
    if (!loaded)
        return true;
    return sizes.Read(window, kWidthName, kHeightName);
}

void PublishQuickTimePage::Commit(publish_data* settings)
{
    quicktime_swf& movie = settings->quicktime;
    movie.width = sizes.width_field.GetInt();
    movie.height = sizes.height_field.GetInt();
    movie.match_movie_dimensions = match_box.IsChecked();
    for (size_t i = 0; i < menus.size(); ++i)
        movie.*kMenus[i].field = menus[i].GetSelected();
    for (size_t i = 0; i < flag_boxes.size(); ++i)
        movie.*kBoxes[i].field = flag_boxes[i].IsChecked();
}
