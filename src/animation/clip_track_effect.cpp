#include "animation/clip_track_effect.h"

#include <cmath>

#include "core/font.h"
#include "fla/fla_document.h"
#include "swf/swf_file_writer.h"

bool ClipTrackEffect::DefineSwfSymbols(text_item*, SwfFileWriter* writer, std::uint16_t* id_counter)
{
    letter_clip_id = build_item.letter_clip_id ? build_item.letter_clip_id(writer, id_counter) : 0;
    if (letter_clip_id == 0) {
        FailBuild(L"The item's text style has no letter clip.");
        return false;
    }
    return Tracks(Form::kSwf).DefineSwfClip(*this, writer, id_counter) != 0;
}

bool ClipTrackEffect::DefineFlaSymbols(text_item*, FlaDocument* document)
{
    letter_clip_id = build_item.letter_symbol_id ? build_item.letter_symbol_id() : 0;
    if (letter_clip_id == 0 || letter_clip_id == 65535) {
        FailBuild(L"The item's text style has no letter symbol.");
        return false;
    }
    const std::wstring name = SymbolPrefix() + std::to_wstring(build_item.index);
    return Tracks(Form::kFla).DefineFlaClip(*this, document, name) != 0;
}

double ClipTrackEffect::PointSize() const { return build_item.font ? build_item.font->GetSize() : 0.0; }

std::int32_t ClipTrackEffect::Em() const { return static_cast<std::int32_t>(20 * PointSize()); }

std::int32_t ClipTrackEffect::StageHeight() const
{
    if (fla_document)
        return fla_document->Height(FlaDocument::kTwips);
    return swf_writer ? swf_writer->Height() : 0;
}

namespace fxclip {

FxState At(std::int32_t x, std::int32_t y, double sx, double sy, double alpha, double angle0, double angle1)
{
    FxState s;
    s.x = x;
    s.y = y;
    s.scale_x = sx;
    s.scale_y = sy;
    s.alpha = alpha;
    s.angle0 = angle0;
    s.angle1 = angle1;
    return s;
}

FxSegment Run(std::int64_t frames, std::int32_t easing, std::uint32_t flags, const FxState& end)
{
    FxSegment s = RunNoEase(frames, easing, flags, end);
    s.fla_ease = static_cast<std::int16_t>(easing);
    return s;
}

FxSegment RunNoEase(std::int64_t frames, std::int32_t easing, std::uint32_t flags, const FxState& end)
{
    FxSegment s;
    s.frames = frames;
    s.easing = easing;
    s.flags = flags;
    s.end = end;
    return s;
}

FxTrack Letter(std::uint16_t character, const FxState& start)
{
    FxTrack t;
    t.depth = 1;
    t.character = character;
    t.name = L"ltr";
    t.start = start;
    return t;
}

std::int64_t T(double v) { return static_cast<std::int64_t>(std::trunc(v)); }

} // namespace fxclip
