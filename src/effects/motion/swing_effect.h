#pragma once
// An effect whose letter swings out and back a number of times the user
// chooses ("Flag", "Floater", "Surfin", "Sway"): each cycle four strokes
// of the speed's frames, then the letter stops at rest. The count decides
// how long the clip gets, so it is held at 0 or more and checked against
// what a clip can hold before anything is built.
#include <cstdint>

#include "animation/speed_clip_effect.h"
#include "effects/motion/swing_cycles.h"

class SwingEffect : public SpeedClipEffect {
public:
    std::int32_t sway_count = 0;

    // 4 × count × F, and 4 × count × speed, saturated: a count no clip can
    // hold makes the item's build fail at once.
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;
    FxTable Tracks(Form form) const override;

protected:
    // The two states of a cycle in the build under way.
    virtual swing::Cycle SwingCycle() const = 0;
    // "Count:", saved as "sway_count", digits only.
    static FxParamRow CountRow();
    // A distance in pixels ("X Travel:", "Y Travel:"), digits only, held
    // within ±100000 so twips never overflow.
    static FxParamRow TravelRow(const char* attribute, const wchar_t* label, FxFieldRef field, double default_px);
};
