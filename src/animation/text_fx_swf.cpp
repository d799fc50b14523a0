// The SWF build of an item: the item sprite, the default placements, the
// exit pass, the loop actions, the tween generator and the line sprites.
#include <algorithm>
#include <cstdio>
#include <cwchar>

#include "animation/fx_letter.h"
#include "animation/fx_limits.h"
#include "animation/fx_tween_frames.h"
#include "animation/letter_action.h"
#include "animation/text_fx.h"
#include "core/app_services.h"
#include "core/font.h"
#include "swf/actions.h"
#include "swf/define_sprite_tag.h"
#include "swf/display_list_tags.h"
#include "swf/do_action_tag.h"
#include "swf/swf_angles.h"
#include "swf/swf_file_writer.h"
#include "swf/swf_units.h"
#include "swf/swf_values.h"

namespace {

using swfangle::Cos;
using swfangle::Sin;
using swfunits::ToFixed16;

// Writes a text item as one SWF sprite: the entry placements, the exit effect's pass, then the
// loop actions. BuildItemSwf sets the target and has the symbols defined, and BuildSwf splits the
// text into units, gives each a depth and records it in swf_units, where the exit pass and the
// loop actions find it again. The exit effect works on the same sprite and carries on the depth
// count. Failures do not throw: the first message is kept, later steps check for it, and
// FinishItemSprite then drops the sprite instead of writing it. Helpers for tween frames and line
// sprites follow at the end.
std::unique_ptr<SwfMatrix> Translate(std::int32_t x, std::int32_t y)
{
    auto m = std::make_unique<SwfMatrix>();
    m->translateX = x;
    m->translateY = y;
    return m;
}

using fxletter::UnitName;

} // namespace

// ---------------------------------------------------------------- limits

void text_fx::FailBuild(const std::wstring& message)
{
    // The first failure is kept, since later ones tend to follow from it; an empty message is
    // replaced because an empty build_error means success.
    if (build_error.empty())
        build_error = message.empty() ? L"The movie cannot be built." : message;
}

// The exit effect records failures in its own build_error, so both are asked.
bool text_fx::BuildFailed() const { return !build_error.empty() || (out_fx && !out_fx->build_error.empty()); }

// The counter holds the last id given out, so 65534 still yields 65535 and the next call fails.
// The id is 0 on failure.
bool text_fx::NextId(std::uint16_t* id_counter, std::uint16_t* id)
{
    if (!id_counter || *id_counter >= fxlimits::kMax16) {
        FailBuild(L"The movie needs more than 65535 characters.");
        *id = 0;
        return false;
    }
    *id = ++*id_counter;
    return true;
}

// Wraps a character in a clip of its own with a single frame. The id is used up and returned even
// when there is no writer to take the tag.
std::uint16_t text_fx::DefineOneFrameClipSwf(std::uint16_t shown, SwfFileWriter* writer, std::uint16_t* id_counter)
{
    std::uint16_t clip_id = 0;
    if (!NextId(id_counter, &clip_id))
        return 0;
    auto clip = std::make_unique<DefineSpriteTag>(clip_id, 0);
    auto place = std::make_unique<PlaceObject2Tag>();
    place->depth = 1;
    place->SetCharacterId(shown);
    clip->AppendTag(std::move(place));
    clip->AppendTag(std::make_unique<ShowFrameTag>());
    if (writer)
        writer->AddTag(clip.release(), false);
    return clip_id;
}

// Depths start at 1, which leaves 0 free to mean that none was left; callers must test for it
// before placing.
std::uint16_t text_fx::NextDepth()
{
    if (depth_counter >= fxlimits::kMax16) {
        FailBuild(L"An item needs more than 65535 depths.");
        return 0;
    }
    return ++depth_counter;
}

DefineSpriteTag* text_fx::BeginItemSprite(std::uint16_t* id_counter)
{
    // The 1 is only there until NextId gives the real id. If that fails, the sprite stays in
    // owned_sprite_ until FinishItemSprite drops it.
    owned_sprite_ = std::make_unique<DefineSpriteTag>(1, 0);
    // The item's sprite only goes to the movie: its children are written as
    // they come instead of held as records until the end.
    if (swf_writer)
        owned_sprite_->KeepChildrenAsBytes(swf_writer->Version());
    sprite = owned_sprite_.get();
    depth_counter = 0;
    std::uint16_t id = 0;
    if (!NextId(id_counter, &id))
        return nullptr;
    sprite->SetId(id);
    return sprite;
}

// Every path out of BuildSwf ends here, failed ones too, because this also clears the raw sprite
// pointers that this effect and its exit share.
std::uint16_t text_fx::FinishItemSprite(SwfFileWriter* writer)
{
    std::unique_ptr<DefineSpriteTag> done = std::move(owned_sprite_);
    sprite = nullptr;
    item_sprite_bytes = 0;
    if (out_fx)
        out_fx->sprite = nullptr;
    if (!done || BuildFailed() || !writer) {
        // The exit's message is copied up so that this effect's build_error tells why the item
        // failed.
        if (out_fx && build_error.empty())
            build_error = out_fx->build_error;
        return 0;
    }
    // The id is read before release hands the sprite to the writer, which may no longer keep it
    // afterwards.
    const std::uint16_t id = done->GetId();
    item_sprite_bytes = writer->AddTag(done.release(), false);
    return id;
}

// ---------------------------------------------------------------- the build

std::uint16_t text_fx::BuildItemSwf(const FxItemFacts& facts, text_item* item, SwfFileWriter* writer,
    std::uint16_t* id_counter, std::uint16_t* movie_depth_counter)
{
    // Held until the function returns: the steps below read the writer through the effect, and its
    // end clears the pointers on each return path.
    const BuildTarget target = BeginItemBuild(facts, writer, nullptr);
    // The loop actions stand one frame after the exit; refuse before any
    // definition is written when that frame cannot exist.
    if (!fxlimits::Fits16(static_cast<std::uint64_t>(in_frames) + out_frames + 1)) {
        FailBuild(L"An item lasts more than 65535 frames.");
        return 0;
    }
    if (!DefineSwfSymbols(item, writer, id_counter) || BuildFailed())
        return 0;
    const std::uint16_t id = BuildSwf(item, writer, id_counter, movie_depth_counter);
    return BuildFailed() ? 0 : id;
}

std::uint16_t text_fx::BuildSwf(
    text_item* item, SwfFileWriter* writer, std::uint16_t* id_counter, std::uint16_t* movie_depth_counter)
{
    if (!BeginItemSprite(id_counter))
        return FinishItemSprite(writer);

    TextUnitList units;
    SplitUnits(build_item, units);
    // Every unit takes a depth of its own, so too many units are refused before the first is
    // placed.
    if (units.size() > fxlimits::kMax16) {
        FailBuild(L"An item needs more than 65535 depths.");
        return FinishItemSprite(writer);
    }
    // Ordering comes before placing because the position in the list is the index each unit is
    // placed under.
    OrderUnits(units);
    BeginUnitsSwf(item, units, sprite);
    for (std::size_t i = 0; i < units.size() && !BuildFailed(); ++i) {
        TextUnit& unit = *units[i];
        // PlaceLetterSwf takes no character, so it reads the one to show from here.
        current_char = unit.character & 0xFFFF;
        std::uint16_t glyph = 0;
        // Effects that use the letter clip show the character through a variable and need no shape
        // of their own; for them glyph stays 0.
        if (!uses_letter_clip && build_item.char_shape_id)
            glyph = build_item.char_shape_id(unit.character, swf_writer, id_counter);
        // The depth is stored in the unit because the exit pass looks up the unit's placement by
        // it.
        unit.depth = PlaceUnitSwf(item, static_cast<std::uint32_t>(i), glyph, unit.start, unit.x, unit.y, swf_writer);
    }
    if (!BuildFailed())
        BuildOutFxSwf(item, units, writer, id_counter, movie_depth_counter);
    FreeUnits(units);
    if (!BuildFailed())
        AddLoopActionsSwf(item, sprite);
    return FinishItemSprite(writer);
}

std::uint16_t text_fx::PlaceUnitSwf(
    text_item*, std::uint32_t, std::uint16_t glyph, std::uint32_t start, std::int32_t x, std::int32_t y, SwfFileWriter*)
{
    const std::uint16_t depth = NextDepth();
    if (!depth || !sprite)
        return 0;
    auto place = std::make_unique<PlaceObject2Tag>();
    place->depth = depth;
    place->SetCharacterId(glyph);
    place->SetMatrix(Translate(x, y));
    // The start is capped before the cast so that a huge value cannot turn into a negative frame;
    // a frame the sprite refuses fails the build.
    if (!sprite->AddTag(std::move(place), static_cast<std::int32_t>(std::min<std::uint32_t>(start, 0x7FFFFFFF))))
        FailBuild(L"An item lasts more than 65535 frames.");
    auto placed = std::make_unique<PlacedUnit>();
    placed->Set(glyph, x, y, 1.0, 1.0, 0, 0);
    // Keyed by depth for two later readers: the exit pass starts from this position, and the loop
    // actions remove these depths.
    swf_units[depth] = std::move(placed);
    return depth;
}

// Places the effect clip under the unit's name and sets its variables by path. The action tag
// comes before the placement in the same frame, which works because a player runs a frame's
// actions only once its display list is complete.
std::uint16_t text_fx::PlaceLetterSwf(text_item*, std::uint32_t index, std::uint16_t, std::uint32_t start,
    std::int32_t x, std::int32_t y, SwfFileWriter*, bool clip_is_letter, const FxUnitExtras& extras)
{
    const std::uint16_t depth = NextDepth();
    if (!depth || !sprite)
        return 0;
    const std::wstring name = UnitName(index);
    const auto frame = static_cast<std::int32_t>(std::min<std::uint32_t>(start, 0x7FFFFFFF));
    std::vector<std::wstring> paths;
    if (clip_is_letter) {
        paths.push_back(name + L":dummyletter");
    } else {
        // The copy named ltr is addressed even when the list lacks it, and once when it has it:
        // copies a and b give the paths ltr, a and b.
        if (std::find(letter_copies.begin(), letter_copies.end(), L"ltr") == letter_copies.end())
            paths.push_back(name + L"/ltr:dummyletter");
        for (const auto& copy : letter_copies)
            paths.push_back(name + L"/" + copy + L":dummyletter");
    }
    auto letter = std::make_unique<DoActionTag>();
    for (const auto& path : paths)
        AddLetterAssignment(*letter, path, current_char);
    for (const auto& variable : extras.variables) {
        auto push = std::make_unique<ActionPush>(name + L":" + variable.name);
        // Name and value go into one push, name first, because ActionSetVariable takes the value
        // from the top of the stack and the name below it.
        push->AddInteger(variable.value, 0xFFFFFFFF);
        letter->AddAction(std::move(push));
        letter->AddAction(std::make_unique<ActionSetVariable>());
    }
    bool ok = sprite->AddTag(std::move(letter), frame);
    auto place = std::make_unique<PlaceObject2Tag>();
    place->depth = depth;
    place->SetCharacterId(effect_clip_id);
    place->SetMatrix(Translate(extras.x.value_or(x), y));
    PlaceObject2::SetName(*place, name);
    ok = sprite->AddTag(std::move(place), frame) && ok;
    // The unit's whole run must fit in 16 bits, not just its start: a start of 65530 with 10
    // frames ends at 65540 and fails the build.
    const std::uint64_t end = static_cast<std::uint64_t>(start) + UnitFrames();
    ok = ok && fxlimits::Fits16(end) && sprite->AddTag(nullptr, static_cast<std::int32_t>(end));
    if (!ok)
        FailBuild(L"An item lasts more than 65535 frames.");
    auto placed = std::make_unique<PlacedUnit>();
    // Records the plain x, not the one from extras that the matrix may use, so an exit letter
    // placed from this record starts at the unit's own position.
    placed->Set(letter_clip_id, x, y, extras.scale_x, extras.scale_y, extras.angle0, extras.angle1);
    swf_units[depth] = std::move(placed);
    return depth;
}

// Swaps the entry's object for the exit's effect clip at the same depth and removes that clip when
// its run is over. With a start of 100 and 20 frames, the swap is in frame 100 and the removal in
// frame 119.
void text_fx::PlaceOutLetterSwf(std::uint32_t index, TextUnit* unit, PlacedUnit* placed)
{
    if (!unit || !placed || !sprite)
        return;
    const std::uint32_t f = unit->start;
    const std::wstring name = UnitName(index);
    const std::uint32_t u = UnitFrames();
    // The letter leaves with the exit's last frame; an exit of no frames
    // takes it away in the frame it comes.
    const std::uint64_t last = static_cast<std::uint64_t>(f) + (u > 0 ? u - 1 : 0);
    if (!fxlimits::Fits16(last)) {
        FailBuild(L"An item lasts more than 65535 frames.");
        return;
    }
    const auto frame = static_cast<std::int32_t>(f);
    auto letter = std::make_unique<DoActionTag>();
    AddLetterAssignment(*letter, name + L"/ltr:dummyletter", unit->character);
    sprite->AddTag(std::move(letter), frame);
    // The entry's object must go first, because a depth holds one object and the clip is placed
    // there as a new one, not as a change to the old.
    sprite->AddTag(std::make_unique<RemoveObject2Tag>(unit->depth), frame);
    auto place = std::make_unique<PlaceObject2Tag>();
    place->depth = unit->depth;
    place->SetCharacterId(effect_clip_id);
    place->SetMatrix(Translate(placed->x, placed->y));
    PlaceObject2::SetName(*place, name);
    sprite->AddTag(std::move(place), frame);
    sprite->AddTag(std::make_unique<RemoveObject2Tag>(unit->depth), static_cast<std::int32_t>(last));
}

void text_fx::BuildOutFxSwf(text_item* item, TextUnitList& units, SwfFileWriter* writer, std::uint16_t* id_counter,
    std::uint16_t* movie_depth_counter)
{
    if (!out_fx || !sprite)
        return;
    out_fx->sprite = sprite;
    out_fx->unit_bounds = unit_bounds;
    out_fx->build_item = build_item;
    // The exit goes on from the depths already taken; otherwise anything new it places could land
    // on a unit still shown.
    out_fx->depth_counter = depth_counter;
    out_fx->OutFxPassSwf(item, units, swf_units, sprite->frame_count(), writer, id_counter, movie_depth_counter);
    // The higher count is kept, so a depth taken by the exit is not given out again.
    depth_counter = std::max(depth_counter, out_fx->depth_counter);
    if (!out_fx->takes_text_away || item_extras.empty())
        return;
    // The extras are not units, so the exit pass does not remove them; they leave in the frame
    // after which nothing of the item is left to play, such as 94 for 64 frames in and 30 out.
    const std::uint64_t last = static_cast<std::uint64_t>(in_frames) + out_frames;
    if (!fxlimits::Fits16(last)) {
        FailBuild(L"An item lasts more than 65535 frames.");
        return;
    }
    for (const std::uint16_t depth : item_extras)
        sprite->AddTag(std::make_unique<RemoveObject2Tag>(depth), static_cast<std::int32_t>(last));
}

// Runs on the exit effect, over the units the entry has placed. The entry's depths are still in
// them and link each to its placement.
void text_fx::OutFxPassSwf(text_item* item, TextUnitList& units,
    const std::map<std::uint16_t, std::unique_ptr<PlacedUnit>>& entry_units, std::uint32_t base_frame,
    SwfFileWriter* writer, std::uint16_t* id_counter, std::uint16_t* movie_depth_counter)
{
    fla_document = nullptr;
    swf_writer = writer;
    current_item = item;
    SetExitDelays(units, base_frame);
    const std::uint32_t hold = MsToFrames(build_item.duration);
    // The delays are set before the units are ordered, and the hold is added last, in the loop: a
    // unit due at frame 30 with a hold of 24 leaves at 54.
    OrderUnits(units);
    if (!DefineSwfSymbols(item, writer, id_counter))
        return;
    for (std::size_t i = 0; i < units.size() && build_error.empty(); ++i) {
        TextUnit* unit = units[i].get();
        const auto it = entry_units.find(unit->depth);
        // A unit the entry did not place has nothing on the stage to take away.
        if (it == entry_units.end())
            continue;
        unit->start = fxlimits::Add(unit->start, hold);
        PlaceOutUnitSwf(static_cast<std::uint32_t>(i), unit, it->second.get(), id_counter, movie_depth_counter);
    }
}

void text_fx::AddLoopActionsSwf(text_item*, DefineSpriteTag* item_sprite)
{
    if (!item_sprite)
        return;
    const std::uint64_t f = static_cast<std::uint64_t>(in_frames) + out_frames;
    // A counted loop needs one frame more than the others, since its rewind stands in the frame
    // after the test. With 64 frames in and 30 out, the test is in frame 94 and the rewind in 95.
    if (!fxlimits::Fits16(f + (build_item.loop == kLoopTimes ? 1 : 0))) {
        FailBuild(L"An item lasts more than 65535 frames.");
        return;
    }
    const auto frame = static_cast<std::int32_t>(f);
    switch (build_item.loop) {
    case kLoopNone: {
        auto stop = std::make_unique<DoActionTag>();
        stop->AddAction(std::make_unique<ActionStop>());
        item_sprite->AddTag(std::move(stop), frame);
        break;
    }
    case kLoopTimes: {
        auto count = std::make_unique<DoActionTag>();
        // Pushed twice on purpose: GetVariable uses up the upper name, and the lower one stays on
        // the stack as the target of SetVariable.
        count->AddAction(std::make_unique<ActionPush>(L"fxloop"));
        count->AddAction(std::make_unique<ActionPush>(L"fxloop"));
        count->AddAction(std::make_unique<ActionGetVariable>());
        count->AddAction(std::make_unique<ActionPush>(L"1"));
        count->AddAction(std::make_unique<ActionAdd>());
        count->AddAction(std::make_unique<ActionSetVariable>());
        // The limit is pushed below the counter, so the comparison asks whether loop_count is less
        // than fxloop. With a loop_count of 2, counters 1 and 2 play on and 3 reaches the stop.
        count->AddAction(std::make_unique<ActionPush>(std::to_wstring(build_item.loop_count)));
        count->AddAction(std::make_unique<ActionPush>(L"fxloop"));
        count->AddAction(std::make_unique<ActionGetVariable>());
        count->AddAction(std::make_unique<ActionLessThan>());
        count->AddAction(std::make_unique<ActionNOT>());
        count->SetBranchTracking(false, false);
        count->AddAction(std::make_unique<ActionIf>(1));
        count->AddAction(std::make_unique<ActionStop>());
        item_sprite->AddTag(std::move(count), frame);
        // The units are removed before the rewind, so the next pass places them on depths that are
        // free again.
        for (const auto& [depth, placed] : swf_units)
            item_sprite->AddTag(std::make_unique<RemoveObject2Tag>(depth), frame + 1);
        auto again = std::make_unique<DoActionTag>();
        again->AddAction(std::make_unique<ActionGotoFrame>(0));
        // Going to a frame by action halts the clip there, so it has to be set playing again.
        again->AddAction(std::make_unique<ActionPlay>());
        item_sprite->AddTag(std::move(again), frame + 1);
        break;
    }
    // No script is needed: a clip left playing returns to its first frame by itself after its
    // last, and only the units have to be removed.
    case kLoopForever:
        for (const auto& [depth, placed] : swf_units)
            item_sprite->AddTag(std::make_unique<RemoveObject2Tag>(depth), frame);
        break;
    default: break;
    }
}

// ---------------------------------------------------------------- tweens

void text_fx::TweenFrames(DefineSpriteTag* target, const TweenRecord& r, std::uint16_t depth,
    std::uint32_t* frame_counter, std::int32_t n, std::int32_t easing)
{
    fxtween::FramesBefore(target, r, depth, frame_counter, n, n, easing);
}

// Writes the first frames of a run of n, each a change to the object at depth. The curve is always
// worked out over n, so a smaller written cuts the run short without speeding it up: x from 0 to
// 100 with n 4 gives 25, 50, 75, 100, and with 3 written it ends at 75. Nothing is written when n
// is below 1.
void fxtween::FramesBefore(DefineSpriteTag* target, const TweenRecord& r, std::uint16_t depth,
    std::uint32_t* frame_counter, std::int32_t n, std::int32_t written, std::int32_t easing)
{
    if (!target || !frame_counter || n < 1)
        return;
    written = std::min(written, n);
    const double starts[7] = {static_cast<double>(r.start_x), static_cast<double>(r.start_y), r.start_scale_x,
        r.start_scale_y, r.start_angle0, r.start_angle1, r.start_mult[3]};
    const double ends[7] = {static_cast<double>(r.end_x), static_cast<double>(r.end_y), r.end_scale_x, r.end_scale_y,
        r.end_angle0, r.end_angle1, r.end_mult[3]};
    double now[7];
    for (int k = 0; k < 7; ++k)
        now[k] = starts[k];
    const double d = n;
    // Starts at 1 because the start values are those of the object as already placed; step n lands
    // on the end values.
    for (std::int32_t i = 1; i <= written; ++i) {
        for (int k = 0; k < 7; ++k) {
            const double c = ends[k] - starts[k];
            if (easing < 0)
                now[k] = EaseInQuad(i, starts[k], c, d);
            else if (easing > 0)
                now[k] = EaseOutQuad(i, starts[k], c, d);
            else
                now[k] += c / d;
        }
        const double x = now[0], y = now[1], sx = now[2], sy = now[3], a0 = now[4], a1 = now[5];

        auto place = std::make_unique<PlaceObject2Tag>();
        // Marks a change to what is already at this depth, so the caller must have placed an
        // object there before the run.
        place->move = true;
        place->depth = depth;
        auto m = std::make_unique<SwfMatrix>();
        // The angles the rotate terms turn by: the run's own, or the turn
        // it keeps from its start.
        const bool own_turn = (r.flags & TweenRecord::kRotate) != 0;
        const double turn0 = own_turn ? a0 : r.start_angle0;
        const double turn1 = own_turn ? a1 : r.start_angle1;
        if (own_turn || turn0 != 0 || turn1 != 0) {
            // The two terms take opposite signs, as a rotation needs: a quarter turn at scale 1
            // gives 1 and -1.
            m->SetRotateSkew0(ToFixed16(Sin(turn0) * sx), true);
            m->SetRotateSkew1(ToFixed16(-Sin(turn1) * sy), true);
        }
        if (r.flags & TweenRecord::kScale) {
            const double scale_x = a0 != 0 ? sx * Cos(a0) : sx;
            const double scale_y = a1 != 0 ? sy * Cos(a1) : sy;
            m->hasScale = true;
            m->scaleX = ToFixed16(scale_x);
            m->scaleY = ToFixed16(scale_y);
        } else if (!own_turn && (turn0 != 0 || turn1 != 0)) {
            // A turned object that only moves: the rotate terms of its turn
            // beside the default scale of 1.0 would stretch it, so they get
            // the scale terms of the same turn.
            m->hasScale = true;
            m->scaleX = ToFixed16(turn0 != 0 ? sx * Cos(turn0) : sx);
            m->scaleY = ToFixed16(turn1 != 0 ? sy * Cos(turn1) : sy);
        }
        if (r.flags & TweenRecord::kMove) {
            m->translateX = swfunits::ToTwips(x);
            m->translateY = swfunits::ToTwips(y);
        } else {
            // A new matrix replaces the old one whole, so a run that does not move repeats its
            // start position; left at zero, the object would jump to the origin.
            m->translateX = r.start_x;
            m->translateY = r.start_y;
        }
        // A run that only fades sends no matrix, and the object keeps the one it has.
        if (r.flags & (TweenRecord::kMove | TweenRecord::kScale))
            place->SetMatrix(std::move(m));
        if (r.flags & TweenRecord::kAlpha) {
            auto cx = std::make_unique<SwfCxformWithAlpha>();
            cx->SetAlpha(now[6]);
            place->SetColorTransform(std::move(cx));
        }
        // Frames past 65535 get no tag, but the counter still moves on, so the caller can see how
        // long the run really was.
        if (*frame_counter <= fxlimits::kMax16)
            target->AddTag(std::move(place), static_cast<std::int32_t>(*frame_counter));
        ++*frame_counter;
    }
}

std::unique_ptr<SwfMatrix> text_fx::MakeSwfMatrix(
    std::int32_t tx, std::int32_t ty, double sx, double sy, double angle0, double angle1)
{
    auto m = std::make_unique<SwfMatrix>();
    const swfangle::TurnedScale t = swfangle::Turn(sx, sy, angle0, angle1);
    if (t.turned) {
        m->SetRotateSkew0(t.RotateSkew0(), true);
        m->SetRotateSkew1(t.RotateSkew1(), true);
    }
    // A scale of exactly 1.0 both ways is the default and is left out; if either differs, both
    // terms are written, as the format stores them as a pair.
    if (!(t.scale_x == 1.0 && t.scale_y == 1.0)) {
        m->hasScale = true;
        m->scaleX = t.ScaleX();
        m->scaleY = t.ScaleY();
    }
    m->translateX = tx;
    m->translateY = ty;
    return m;
}

// ---------------------------------------------------------------- line sprites

void text_fx::BuildLineSpritesSwf(text_item*, SwfFileWriter* writer, std::uint16_t* id_counter, TextUnitList& units,
    std::vector<std::uint16_t>& sprite_ids, std::int32_t glyph_dy)
{
    if (units.empty())
        return;
    std::unique_ptr<DefineSpriteTag> line_sprite;
    // Any value other than the first y makes the first unit open a sprite; the 64-bit type keeps
    // the subtraction from overflowing.
    std::int64_t previous_y = static_cast<std::int64_t>(units.front()->y) - 100;
    std::int32_t w = 0;
    std::uint16_t line_depth = 0;
    for (const auto& unit : units) {
        current_char = unit->character & 0xFFFF;
        if (unit->y != previous_y) {
            previous_y = unit->y;
            // A line is complete only when the next one begins, so it is handed over here; the
            // last line is handed over after the loop.
            if (line_sprite && writer)
                writer->AddTag(line_sprite.release(), false);
            line_sprite = std::make_unique<DefineSpriteTag>(1, 0);
            std::uint16_t id = 0;
            if (!NextId(id_counter, &id))
                return;
            line_sprite->SetId(id);
            sprite_ids.push_back(id);
            // Each line turns about its own width, also after an empty line.
            w = unit->line < line_widths.size() ? line_widths[unit->line] : 0;
            line_depth = 0;
        }
        // Asked for while the line's sprite is still held back, so a shape written now comes ahead
        // of the sprite that uses it.
        const std::uint16_t glyph
            = build_item.char_shape_id ? build_item.char_shape_id(unit->character, writer, id_counter) : 0;
        if (line_depth >= fxlimits::kMax16) {
            FailBuild(L"A line needs more than 65535 depths.");
            return;
        }
        auto place = std::make_unique<PlaceObject2Tag>();
        // Depths are counted per sprite, so each line starts again at 1 and does not draw on the
        // item's own depth count.
        place->depth = ++line_depth;
        place->SetCharacterId(glyph);
        std::int32_t x = unit->x;
        // Moves the line by half its width so that it can turn about its middle. With a width of
        // 400, a left-aligned unit at x 0 goes to -200 and a right-aligned one at x 0 to 200;
        // other alignments stay as they are.
        if (build_item.halign == 0)
            x = unit->x - (w >> 1);
        else if (build_item.halign == 2)
            x = unit->x + (w >> 1);
        place->SetMatrix(Translate(x, unit->y + glyph_dy));
        line_sprite->AddTag(std::move(place), 0);
    }
    if (line_sprite && writer)
        writer->AddTag(line_sprite.release(), false);
}
