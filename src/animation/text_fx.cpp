/*
 * Supplies the plain behaviour of an effect: shared values are set, copied and cloned here, and
 * virtual slots that a subclass leaves alone do nothing, succeed or return zero or null. Timing is
 * layered, so a step is the unit's own time plus the apply delay, each asked for through a virtual
 * call. Placement records sit in two maps, keyed by depth for SWF and by layer for FLA, and are
 * looked up there until they are cleared.
 */
#include "animation/text_fx.h"

#include "animation/fx_limits.h"
#include "swf/define_sprite_tag.h"

// Only the start values change. A record that ran x from 0 to 100 and is passed to itself now
// starts at 100 and still ends at 100, until the caller sets a new end.
void TweenRecord::ContinueFrom(const TweenRecord& previous)
{
    // Copy first: callers pass the record itself as previous.
    const TweenRecord p = previous;
    start_x = p.end_x;
    start_y = p.end_y;
    start_scale_x = p.end_scale_x;
    start_scale_y = p.end_scale_y;
    start_angle0 = p.end_angle0;
    start_angle1 = p.end_angle1;
    for (int i = 0; i < 4; ++i) {
        start_add[i] = p.end_add[i];
        start_mult[i] = p.end_mult[i];
    }
}

// A subclass's override cannot run from this constructor, so its own defaults need a later call,
// such as InitDefaults on the finished object.
text_fx::text_fx() { text_fx::SetDefaults(); }

text_fx::~text_fx()
{
    ClearPlacedUnits();
    out_fx.reset();
}

// The caller owns the result. A subclass must override this, since the base version makes a plain
// text_fx and CopyParams would then run on that class.
text_fx* text_fx::Clone() const
{
    auto* copy = new text_fx;
    copy->CopyFrom(this);
    return copy;
}

bool text_fx::OnCommand(std::uint32_t, toolbox::Event*) { return false; }
bool text_fx::OnPanelNotify(std::uint32_t, std::uint32_t) { return false; }
bool text_fx::DefineSwfSymbols(text_item*, SwfFileWriter*, std::uint16_t*) { return true; }
bool text_fx::DefineFlaSymbols(text_item*, FlaDocument*) { return true; }
std::uint32_t text_fx::UnitFrames() const { return 0; }
std::uint32_t text_fx::UnitMs() const { return 0; }
// With the default 500 ms at 12 frames a second this gives 6 frames: 12 × 500 / 1000 + 0.5 = 6.5,
// truncated.
std::uint32_t text_fx::DelayFrames() const { return MsToFrames(apply_delay); }
std::uint32_t text_fx::DelayMs() const { return apply_delay; }
std::uint32_t text_fx::StepFrames() const { return fxlimits::Add(UnitFrames(), DelayFrames()); }
std::uint32_t text_fx::StepMs() const { return fxlimits::Add(UnitMs(), DelayMs()); }
void text_fx::ParamsToControls() { }
bool text_fx::ControlsToParams() { return true; }
void text_fx::PlaceOutUnitSwf(std::uint32_t, TextUnit*, PlacedUnit*, std::uint16_t*, std::uint16_t*) { }
void text_fx::PlaceOutUnitFla(std::uint32_t, TextUnit*, PlacedUnit*) { }
void text_fx::CopyParams(const text_fx*) { }
void text_fx::SetDefaults() { }
FlaLayer* text_fx::PlaceUnitFla(
    text_item*, std::uint32_t, std::uint16_t, std::uint32_t, std::int32_t, std::int32_t, FlaTimeline*)
{
    return nullptr;
}
void text_fx::BeginUnitsSwf(text_item*, TextUnitList&, DefineSpriteTag*) { }
void text_fx::BeginUnitsFla(text_item*, TextUnitList&, FlaTimeline*) { }
void text_fx::EndUnitsFla(text_item*, TextUnitList&, FlaTimeline*) { }
void text_fx::BeginLineFla(text_item*, TextUnit*, std::uint32_t, FlaTimeline*) { }
bool text_fx::CreateControls(Window*, Control*, const toolbox::Rect&) { return true; }
bool text_fx::DestroyControls() { return true; }
bool text_fx::ReadXmlAttributes(const XmlElement&, const XmlAttributes&) { return true; }
bool text_fx::WriteXmlAttributes(XmlWriter&) { return true; }
const FxParamTable* text_fx::Params() const { return nullptr; }

void text_fx::InitDefaults()
{
    apply = kLetter;
    display = kLeftToRight;
    apply_delay = 500;
    // Runs last so that a subclass can replace the shared values set just above.
    SetDefaults();
}

void text_fx::SetName(const std::wstring& text, bool also_alias)
{
    name = text;
    if (also_alias)
        alias = text;
}

// An exit effect's flag replaces this effect's own; the two are not combined.
bool text_fx::FadesOut() const { return out_fx ? out_fx->fades_out != 0 : fades_out != 0; }

void text_fx::CopyFrom(const text_fx* source)
{
    if (!source || source == this)
        return;
    version_major = source->version_major;
    version_minor = source->version_minor;
    preset_path = source->preset_path;
    alias = source->alias;
    name = source->name;
    is_preset = source->is_preset;
    apply_delay = source->apply_delay;
    apply = source->apply;
    display = source->display;
    // The clone brings its own nested exit along. When the source has no exit, or this effect
    // takes none, the exit already held here stays.
    if (source->out_fx && !takes_no_exit) {
        if (text_fx* clone = source->out_fx->Clone())
            out_fx.reset(clone);
    }
    CopyParams(source);
}

// The maps own the records, so pointers obtained from FindSwfUnit or FindFlaUnit dangle after
// this.
void text_fx::ClearPlacedUnits()
{
    fla_units.clear();
    swf_units.clear();
}

// Takes ownership, so the pointer must come from new and have no other owner.
void text_fx::SetOutFx(text_fx* effect) { out_fx.reset(effect); }

PlacedUnit* text_fx::FindSwfUnit(std::uint16_t depth) const
{
    // Uses find rather than operator[], which would insert an empty record for an unknown depth.
    const auto it = swf_units.find(depth);
    return it == swf_units.end() ? nullptr : it->second.get();
}

PlacedUnit* text_fx::FindFlaUnit(FlaLayer* layer) const
{
    const auto it = fla_units.find(layer);
    return it == fla_units.end() ? nullptr : it->second.get();
}
