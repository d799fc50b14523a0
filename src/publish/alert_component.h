#pragma once
// The alert component ('MxAl' 1000): a small movie that defines
// mx.controls.Alert.show(message). The expiry check of a projector calls it;
// its tags are merged into the projector's copy of the movie.
#include <cstdint>

#include "animation/swf_tag_helpers.h"

class DoActionTag;

// The text of the single string pushed by the component's marker DoAction.
inline constexpr wchar_t kAlertMarkerText[] = L"A Simple Alert";

// Appends the component's tags to tags (End, ShowFrame and
// SetBackgroundColor left out); alert becomes its marker DoAction (two
// actions, the first a Push of the one string "A Simple Alert"), or null when
// it has none; highest (when given) the highest character id of tags. False,
// with nothing changed, when the resource is missing or is no movie.
bool MergeAlertComponent(SwfTagList& tags, DoActionTag** alert, std::uint16_t* highest);
