/*
 * Pairs each output with the function that writes it, and gives a run either this table or one set
 * in its place. The choice rests on one unlocked global pointer, so set it before a run starts.
 */
#include "publish/publish_steps.h"

namespace {

bool HtmlStep(PublishTargets& targets, publish_data& settings, bool replace)
{
    return publish_data::PublishHtml(targets, settings, replace);
}

bool MacProjectorStep(PublishTargets& targets, publish_data& settings, bool replace)
{
    return publish_data::PublishMacProjector(targets, settings, replace);
}

bool WinProjectorStep(PublishTargets& targets, publish_data& settings, bool replace)
{
    return publish_data::PublishWinProjector(targets, settings, replace);
}

} // namespace

// A row left out would be zero-filled, with a null run, since the array's size is fixed.
const PublishStep kPublishSteps[kPublishStepCount] = {
    {kPublishHtml, HtmlStep, nullptr},
    {kPublishMacProjector, MacProjectorStep, nullptr},
    {kPublishWinProjector, WinProjectorStep, nullptr},
    {kPublishQuickTime, publish_data::PublishQuickTime, nullptr},
    {kPublishScreenSaver, publish_data::PublishScreenSaver, nullptr},
    {kPublishInstaller, publish_data::PublishInstaller, nullptr},
};

namespace {

// Borrowed, not copied: the table must outlive its use.
const PublishStep* g_testSteps = nullptr;

} // namespace

const PublishStep* ActivePublishSteps() { return g_testSteps ? g_testSteps : kPublishSteps; }

void SetPublishStepsForTests(const PublishStep* steps) { g_testSteps = steps; }
