// The main window's builds: the movie of the project into a file, for the
// publish run and, later, for the previews and the exports.
#include "animation/movie_builder.h"
#include "app/app_settings.h"
#include "app/main_window.h"
#include "ui/ui_utilities.h"

bool MainWindow::BuildPreview(const Path& target, std::int32_t itemIndex, bool quickTime)
{
    BusyCursor busy;
    if (!CommitPanes())
        return false;
    return BuildSwfMovie(document, target, itemIndex, quickTime);
}

bool MainWindow::BuildCallback(const Path& target, bool quickTime, void* argument)
{
    auto* main = static_cast<MainWindow*>(argument);
    return main != nullptr && main->BuildPreview(target, -1, quickTime);
}

bool MainWindow::Publish()
{
    if (!CommitPanes())
        return false;
    publish_settings.components_folder = Path(AppSettings::Get().publish_components_folder);
    PublishTargets targets;
    return publish_data::Publish(targets, publish_settings, window);
}
