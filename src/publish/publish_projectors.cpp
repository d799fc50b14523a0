// The two projector steps of the publish run: each writes its projector from
// the run's movie with that projector's settings; a reason the user can act
// on becomes the second line of the step's alert.
#include "publish/projector_writer.h"
#include "publish/publish_data.h"
#include "ui/ui_utilities.h"

bool publish_data::PublishMacProjector(PublishTargets& targets, publish_data& settings, bool replace)
{
    BusyCursor busy;
    Path target;
    return settings.OutputTarget(kPublishMacProjector, target)
        && WriteMacProjector(
            targets.movie, target, settings.mac_projector, {replace, settings.components_folder}, &targets.failure);
}

bool publish_data::PublishWinProjector(PublishTargets& targets, publish_data& settings, bool replace)
{
    BusyCursor busy;
    Path target;
    return settings.OutputTarget(kPublishWinProjector, target)
        && WriteWindowsProjector(
            targets.movie, target, settings.win_projector, {replace, settings.components_folder}, &targets.failure);
}
