#include "app/publish_quicktime_page.h"

#include "publish/publish_data.h"
#include "publish/qt_movie_writer.h"

using toolbox::Code;

namespace {

// The sizes the QuickTime writer makes a movie of.
constexpr SizeRule kSizeRule = {
    quicktime_swf::kWidthName, quicktime_swf::kHeightName, 1, QtMovieWriter::kMaxDimension, EditText::kNamedPixelRange};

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
    // Refused where it is typed: at Tab here, and when the user goes on to
    // another control (OnControlChanged).
    sizes.RefuseWhereTyped([this](EditText& field) { SizeLeft(field); });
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

bool PublishQuickTimePage::OnControlChanged(toolbox::ControlRef, toolbox::ControlRef previous)
{
    // After OnCommand: a size typed and then matched to the movie by the
    // box is gone.
    if (EditText* field = sizes.FieldOf(previous))
        SizeLeft(*field);
    return false;
}

void PublishQuickTimePage::SizeLeft(EditText& field)
{
    if (loaded && !match_box.IsChecked())
        sizes.Left(window, field, kSizeRule);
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
    // A size that matches the movie is the stage's; one of the user's own,
    // even one a project file held, is taken only when the writer can make
    // a movie of it.
    refused = loaded && !match_box.IsChecked() ? sizes.Refused(window, kSizeRule) : nullptr;
    return !refused;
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
