#pragma once
// The steps that make the outputs from the published movie, in the order a
// run takes them: from the HTML page to the installer. An output's writer
// plugs in here; until it does, its entry names what is missing and a run
// that selects the output fails with that output's alert.
#include <cstdint>

#include "publish/publish_data.h"

// Writes one output from targets.movie (or targets.quicktime_source); the
// replace flag allows it to overwrite an existing file.
using PublishStepFunction = bool (*)(PublishTargets& targets, publish_data& settings, bool replace);

struct PublishStep {
    PublishOutput output;
    PublishStepFunction run; // null while the output's writer is missing
    const wchar_t* missing; // the alert's second line while it is
};

inline constexpr std::int32_t kPublishStepCount = 6;
extern const PublishStep kPublishSteps[kPublishStepCount];

// The table a run takes its steps from: kPublishSteps, unless a test put a
// table of kPublishStepCount steps of its own in its place (null puts the
// real one back).
const PublishStep* ActivePublishSteps();
void SetPublishStepsForTests(const PublishStep* steps);
