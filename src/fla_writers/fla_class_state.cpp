/*
 * Resets, checks and advances the counters that number classes within a timeline stream. The reset
 * belongs before each stream; the index checks and element counts then build on it.
 */
#include "fla_writers/fla_class_state.h"

#include "fla/fla_class_tags.h"
#include "fla_writers/fla_writer_status.h"

void ResetTimelineClassState()
{
    ResetStreamClassCounters();
    ResetLayerBookkeeping();
    flaClassCounters.button = 0;
}

namespace {
// Returns the base unchanged; only the later reference is checked, so an element base of 10 checks
// 17.
std::uint32_t IndexBase(std::uint32_t base, std::uint32_t written_count, std::uint32_t offset)
{
    // The first object of a class names it in full and needs no index.
    if (written_count > 0)
        CheckFlaClassIndex(base + offset);
    return base;
}
} // namespace

std::uint32_t FlaElementIndexBase(std::uint32_t base, std::uint32_t written_count)
{
    return IndexBase(base, written_count, 7);
}

std::uint32_t FlaFrameIndexBase(std::uint32_t base, std::uint32_t written_count)
{
    return IndexBase(base, written_count, 5);
}

void CountKeyframeElements(bool has_elements)
{
    if (has_elements)
        frameContentSeen = true;
    else if (!frameContentSeen)
        ++leadingEmptyFrames;
}
