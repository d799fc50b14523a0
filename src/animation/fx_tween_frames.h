#pragma once
// The frames of a tween of the animation table: the first `written` of a
// tween's n frames (all of them where written is n or more), as
// text_fx::TweenFrames writes them, so a run may leave its last frame to
// whoever writes the state the object comes to in that frame.
#include <cstdint>

#include "animation/tween_record.h"

class DefineSpriteTag;

namespace fxtween {

void FramesBefore(DefineSpriteTag* target, const TweenRecord& record, std::uint16_t depth, std::uint32_t* frame_counter,
    std::int32_t n, std::int32_t written, std::int32_t easing);

} // namespace fxtween
