#pragma once
// An entry effect whose per-letter clip is a table of clip tracks: the
// effect gives its tracks (start states and segments), the name of its FLA
// symbol and its parameter table; this class defines the clip once per
// item, in SWF and FLA alike, and the standard effect places every unit as
// a named instance of it whose letter is set by the letter placements of
// the base.
#include <cstdint>
#include <string>

#include "animation/fx_clip_tracks.h"
#include "animation/standard_fx.h"

class ClipTrackEffect : public standard_fx {
public:
    enum class Form { kSwf, kFla };

    bool DefineSwfSymbols(text_item* item, SwfFileWriter* writer, std::uint16_t* id_counter) override;
    bool DefineFlaSymbols(text_item* item, FlaDocument* document) override;

    // The clip's tracks for the build under way, every track showing
    // letter_clip_id. The FLA form is the SWF one unless an effect's
    // keyframes differ from its clip.
    virtual FxClipTracks Tracks(Form form) const = 0;
    // The FLA symbol's name before the item's index ("Bounce_FX").
    virtual const wchar_t* SymbolPrefix() const = 0;

protected:
    // The point size of the item's style, and one em in twips (20 × size).
    double PointSize() const;
    std::int32_t Em() const;
    // The stage height in twips of the build under way.
    std::int32_t StageHeight() const;
};

// Shorthands for writing track tables.
namespace fxclip {

constexpr std::uint32_t kMove = TweenRecord::kMove;
constexpr std::uint32_t kScale = TweenRecord::kScale;
constexpr std::uint32_t kRotate = TweenRecord::kRotate;
constexpr std::uint32_t kAlpha = TweenRecord::kAlpha;

// A state at (x, y) twips with scales, alpha and angles.
FxState At(std::int32_t x, std::int32_t y, double sx = 1.0, double sy = 1.0, double alpha = 1.0, double angle0 = 0.0,
    double angle1 = 0.0);
// A segment whose FLA keyframe has the same ease as its SWF curve.
FxSegment Run(std::int64_t frames, std::int32_t easing, std::uint32_t flags, const FxState& end);
// A segment whose FLA keyframe sets no ease (the SWF curve still follows easing).
FxSegment RunNoEase(std::int64_t frames, std::int32_t easing, std::uint32_t flags, const FxState& end);
// The letter track: depth 1, "ltr", on the layer "Letter".
FxTrack Letter(std::uint16_t character, const FxState& start);
// trunc(v) toward zero, for the tables' fractions of frame counts and sizes.
std::int64_t T(double v);

} // namespace fxclip
