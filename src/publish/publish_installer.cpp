// The installer output of a publish run: the application bundle that
// installs the screen saver, built from the run's movie with both templates
// of the components folder.
#include "publish/installer_bundle.h"
#include "publish/publish_components.h"
#include "publish/publish_data.h"
#include "ui/ui_utilities.h"

namespace {

// The background every installer's saver plays on; it stays in the
// settings and is saved with the project.
constexpr std::uint32_t kInstallerBackground = 0xCCBBAA;

} // namespace

bool publish_data::PublishInstaller(PublishTargets& targets, publish_data& settings, bool replace)
{
    BusyCursor busy;
    Path target;
    if (!settings.OutputTarget(kPublishInstaller, target))
        return false;
    settings.saver.SetName(settings.FileName(kPublishScreenSaver));
    const PublishComponentLookup saver = FindPublishComponent(kComponentSaverTemplate, settings.components_folder);
    const PublishComponentLookup installer
        = FindPublishComponent(kComponentInstallerTemplate, settings.components_folder);
    // The installer needs both: its own template and the saver's.
    if (!installer.found || !saver.found) {
        targets.failure = !installer.found ? installer.expected : saver.expected;
        return false;
    }
    settings.saver.SetTemplateFolders(saver.location, installer.location);
    settings.saver.SetBgColor(kInstallerBackground);
    SaverBuildOptions options;
    options.replace = replace;
    return BuildInstaller(settings.saver, target, options, &targets.failure);
}
