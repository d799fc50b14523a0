// Per-stream bookkeeping both generations' timelines share on top of the
// model's class counters.
#pragma once

#include <cstdint>

// Every timeline stream numbers its classes afresh. The button class is
// reset here too, so a second stream with buttons introduces the class
// instead of referring to one it never named.
void ResetTimelineClassState();

// The index base of an element class tag. A later tag of the class refers
// to base + 7, which a class reference must be able to name.
std::uint32_t FlaElementIndexBase(std::uint32_t base, std::uint32_t written_count);
// The same for "CPicFrame" (base + 5).
std::uint32_t FlaFrameIndexBase(std::uint32_t base, std::uint32_t written_count);

// Elements and keyframes are counted in the stream's class map only while
// no keyframe with elements has been written; both generations do it alike.
void CountKeyframeElements(bool has_elements);
