#pragma once

#include <cstddef>
#include <cstdint>

// How many frames a movie plays. A movie whose animation lives in a sprite
// says far fewer frames in its header than it plays: its main timeline may
// hold one frame that places the sprite and stops. The count is the main
// timeline's frames, or, when more, the frame a sprite is placed on the main
// timeline plus that sprite's own frames. Plain or compressed movies; 0 for
// bytes that are no movie. A movie cut short counts what it holds.
std::uint32_t SwfPlayedFrames(const std::uint8_t* bytes, std::size_t size);
