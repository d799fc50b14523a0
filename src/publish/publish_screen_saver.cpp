// The screen saver output of a publish run: the ".saver" bundle built from
// the run's movie with the saver template of the components folder.
#include "publish/publish_components.h"
#include "publish/publish_data.h"
#include "publish/saver_bundle.h"
#include "ui/ui_utilities.h"

bool publish_data::PublishScreenSaver(PublishTargets& targets, publish_data& settings, bool replace)
{
    BusyCursor busy;
    Path target;
    if (!settings.OutputTarget(kPublishScreenSaver, target))
        return false;
    const PublishComponentLookup saver = FindPublishComponent(kComponentSaverTemplate, settings.components_folder);
    if (!saver.found) {
        targets.failure = saver.expected;
        return false;
    }
    // The installer's template is needed only by the installer output.
    const PublishComponentLookup installer
        = FindPublishComponent(kComponentInstallerTemplate, settings.components_folder);
    settings.saver.SetTemplateFolders(saver.location, installer.found ? installer.location : Path());
    SaverBuildOptions options;
    options.replace = replace;
    return BuildScreenSaver(settings.saver, target, options, &targets.failure);
}
