// The FLA build of an item: the item symbol "FX_%d" with one layer per unit,
// the exit pass, the loop script, the FLA matrix and the line symbols.
#include <algorithm>
#include <cstdio>
#include <cwchar>

#include "animation/fx_letter.h"
#include "animation/fx_limits.h"
#include "animation/text_fx.h"
#include "core/font.h"
#include "fla/fla_document.h"
#include "fla/fla_elements.h"
#include "fla/fla_timeline.h"
#include "fla/fla_value_records.h"
#include "swf/swf_angles.h"

using fxletter::UnitName;

// Sets the build target, then checks the length, makes the definitions and places the units, in
// that order. A return of 0 means no symbol: the document was null or a step failed.
std::uint16_t text_fx::BuildItemFla(const FxItemFacts& facts, text_item* item, FlaDocument* document)
{
    const BuildTarget target = BeginItemBuild(facts, nullptr, document);
    if (!document)
        return 0;
    // Summed in 64 bits so that large counts cannot wrap past the test. The 1 is the frame the
    // loop script needs after entry and exit: 40000 + 25535 + 1 = 65536 is refused.
    if (!fxlimits::Fits16(static_cast<std::uint64_t>(in_frames) + out_frames + 1)) {
        FailBuild(L"An item lasts more than 65535 frames.");
        return 0;
    }
    // A failure here leaves before BuildFla adds the item symbol.
    if (!DefineFlaSymbols(item, document) || BuildFailed())
        return 0;
    const std::uint16_t id = BuildFla(item, document);
    // BuildFla returns its symbol's id even when a unit failed, so the id is withheld here. The
    // symbol itself stays in the document.
    return BuildFailed() ? 0 : id;
}

FlaSymbol* text_fx::BeginItemSymbol(FlaDocument* document)
{
    FlaSymbol* symbol = document->AddSymbol();
    wchar_t name[32];
    std::swprintf(name, 32, L"FX_%u", build_item.index);
    symbol->SetName(name);
    return symbol;
}

// Each unit's layer is filled in two passes: PlaceUnitFla lays down the entry, then the exit pass
// goes on from the end of that same layer. The loop script comes last, on a layer of its own.
std::uint16_t text_fx::BuildFla(text_item* item, FlaDocument* document)
{
    FlaSymbol* symbol = BeginItemSymbol(document);
    FlaTimeline* timeline = symbol->timeline.get();

    TextUnitList units;
    SplitUnits(build_item, units);
    OrderUnits(units);
    BeginUnitsFla(item, units, timeline);
    std::uint32_t line = 0;
    // Starts 100 away from the first unit's y so that the first unit opens a line: y 40 gives -60.
    // 64 bits keep the subtraction from wrapping.
    std::int64_t previous_y = units.empty() ? 0 : static_cast<std::int64_t>(units.front()->y) - 100;
    for (std::size_t i = 0; i < units.size() && !BuildFailed(); ++i) {
        TextUnit& unit = *units[i];
        current_char = unit.character & 0xFFFF;
        // A line is a run of units with equal y in the order OrderUnits left. If that order goes
        // back to an earlier y, a line begins again under a new number.
        if (unit.y != previous_y) {
            previous_y = unit.y;
            BeginLineFla(item, &unit, line, timeline);
            ++line;
        }
        const std::uint16_t glyph = build_item.glyph_index ? build_item.glyph_index(unit.character) : 0;
        // The exit pass finds the unit's placement and continues its timeline through this
        // pointer; a unit left with a null layer gets no exit.
        unit.layer = PlaceUnitFla(item, static_cast<std::uint32_t>(i), glyph, unit.start, unit.x, unit.y, timeline);
    }
    EndUnitsFla(item, units, timeline);
    if (!BuildFailed())
        BuildOutFxFla(item, units);
    // The exit pass still reads the units' layers and characters, so they are freed only after it.
    FreeUnits(units);
    if (!BuildFailed())
        AddLoopScriptFla(item, timeline);
    return symbol->Id();
}

// Gives the unit a layer with an empty keyframe up to its start, then one holding the effect clip,
// whose script sets the letter. A duration counts the frames after a keyframe's first: with
// in_frames 20 and start 5, the empty one gets 4 (five frames) and the clip 15 (sixteen frames).
// The last of these is given up or built on by HoldUnitLayerFla.
FlaLayer* text_fx::PlaceLetterFla(text_item*, std::uint32_t index, std::uint16_t, std::uint32_t start, std::int32_t x,
    std::int32_t y, FlaTimeline* timeline, bool symbol_is_letter, const FxUnitExtras& extras)
{
    if (!timeline)
        return nullptr;
    if (!fxlimits::Fits16(start) || !fxlimits::Fits16(in_frames)) {
        FailBuild(L"An item lasts more than 65535 frames.");
        return nullptr;
    }
    FlaLayer* layer = timeline->AddLayer();
    FlaKeyframe* keyframe = layer->AddKeyframe();
    if (start > 0) {
        keyframe->SetDuration(static_cast<std::uint16_t>(start - 1));
        keyframe = layer->AddKeyframe();
    }
    FlaInstance* instance = keyframe->AddInstance();
    instance->symbol_id = effect_clip_id;
    instance->SetX(extras.x.value_or(x));
    instance->SetY(y);
    const std::wstring name = UnitName(index);
    instance->SetName(name);
    keyframe->UseScriptText();
    std::vector<std::wstring> paths;
    if (symbol_is_letter) {
        paths.push_back(name);
    } else {
        // "ltr" is added only when the copies don't list it already, so its variable is set once.
        // Copies "a" and "b" give three paths: ltr, a and b.
        if (std::find(letter_copies.begin(), letter_copies.end(), L"ltr") == letter_copies.end())
            paths.push_back(name + L".ltr");
        for (const auto& copy : letter_copies)
            paths.push_back(name + L"." + copy);
    }
    for (const auto& path : paths)
        AddFlaVariableScript(keyframe, path.c_str(), L"dummyletter", current_char);
    for (const auto& variable : extras.variables)
        keyframe->AppendScript(name + L"." + variable.name + L" = " + std::to_wstring(variable.value) + L";");
    if (in_frames > start)
        keyframe->SetDuration(static_cast<std::uint16_t>(in_frames - start));
    // Kept for the exit, which looks it up by layer. It holds the plain x, even where extras.x put
    // the entry's instance elsewhere.
    auto placed = std::make_unique<PlacedUnit>();
    placed->Set(letter_clip_id, x, y, extras.scale_x, extras.scale_y, extras.angle0, extras.angle1);
    fla_units[layer] = std::move(placed);
    return layer;
}

void text_fx::AddFlaVariableScript(
    FlaKeyframe* keyframe, const wchar_t* path, const std::wstring& variable, std::uint32_t c)
{
    if (keyframe)
        keyframe->AppendScript(fxletter::SetVariableLine(path ? path : L"", variable, c));
}

// Runs on the exit effect and appends its clip to the layer the entry left, at the recorded
// position. A unit without a layer, as in counting, adds nothing.
void text_fx::PlaceOutLetterFla(std::uint32_t index, TextUnit* unit, PlacedUnit* placed)
{
    if (!unit || !placed || !unit->layer)
        return;
    FlaLayer* layer = unit->layer;
    // Has to come before the new keyframe, because it stretches whichever keyframe is last.
    if (!HoldUnitLayerFla(*unit))
        return;
    const std::uint32_t u = UnitFrames();
    if (!fxlimits::Fits16(u > 0 ? u - 1 : 0)) {
        FailBuild(L"An item lasts more than 65535 frames.");
        return;
    }
    FlaKeyframe* keyframe = layer->AddKeyframe();
    keyframe->SetDuration(static_cast<std::uint16_t>(u > 0 ? u - 1 : 0));
    FlaInstance* instance = keyframe->AddInstance();
    const std::wstring name = UnitName(index);
    instance->SetName(name);
    keyframe->UseScriptText();
    const std::wstring path = name + L".ltr";
    AddFlaVariableScript(keyframe, path.c_str(), L"dummyletter", unit->character & 0xFFFF);
    instance->symbol_id = effect_clip_id;
    instance->SetX(placed->x);
    instance->SetY(placed->y);
}

// Makes the layer last until the exit starts, reading start as the wait after the entry. An entry
// duration of 15 with a wait of 3 becomes 17, eighteen frames; with no wait it becomes 14.
bool text_fx::HoldUnitLayerFla(const TextUnit& unit)
{
    FlaLayer* layer = unit.layer;
    const std::int64_t s = unit.start;
    if (FlaKeyframe* last = layer->LastKeyframe()) {
        // An exit that starts at once takes the entry's last frame; a
        // one-frame keyframe keeps its frame (its span cannot go below 0).
        const std::int64_t span = std::max<std::int64_t>(static_cast<std::int64_t>(last->duration) + s - 1, 0);
        if (!fxlimits::Fits16(static_cast<std::uint64_t>(span))) {
            FailBuild(L"An item lasts more than 65535 frames.");
            return false;
        }
        last->SetDuration(static_cast<std::uint16_t>(span));
    } else if (s > 0) {
        if (!fxlimits::Fits16(static_cast<std::uint64_t>(s - 1))) {
            FailBuild(L"An item lasts more than 65535 frames.");
            return false;
        }
        // Nothing is on the layer yet, so an empty keyframe fills the wait: 3 gives duration 2,
        // three frames. With no wait, none is needed.
        layer->AddKeyframe()->SetDuration(static_cast<std::uint16_t>(s - 1));
    }
    return true;
}

void text_fx::BuildOutFxFla(text_item* item, TextUnitList& units)
{
    if (!out_fx)
        return;
    out_fx->unit_bounds = unit_bounds;
    out_fx->build_item = build_item;
    out_fx->OutFxPassFla(item, units, fla_units, fla_document);
}

// Runs on the exit effect, not on the one that placed the entry. Units are reordered here, so a
// unit's index, and the instance name made from it, can differ from the entry's; the layer is what
// ties it to its placement.
void text_fx::OutFxPassFla(text_item* item, TextUnitList& units,
    const std::map<FlaLayer*, std::unique_ptr<PlacedUnit>>& entry_units, FlaDocument* document)
{
    fla_document = document;
    swf_writer = nullptr;
    current_item = item;
    SetExitDelays(units, 0);
    OrderUnits(units);
    if (!DefineFlaSymbols(item, document))
        return;
    for (std::size_t i = 0; i < units.size() && build_error.empty(); ++i) {
        TextUnit* unit = units[i].get();
        const auto it = entry_units.find(unit->layer);
        if (it == entry_units.end())
            continue;
        PlaceOutUnitFla(static_cast<std::uint32_t>(i), unit, it->second.get());
    }
}

void text_fx::AddLoopScriptFla(text_item*, FlaTimeline* timeline)
{
    if (!timeline)
        return;
    // The script sits on the frame after entry and exit: 20 and 10 give an empty keyframe of
    // duration 29, thirty frames, then the script.
    const std::uint64_t f = static_cast<std::uint64_t>(in_frames) + out_frames;
    if (!fxlimits::Fits16(f + 1)) {
        FailBuild(L"An item lasts more than 65535 frames.");
        return;
    }
    FlaLayer* layer = timeline->AddLayer();
    layer->SetName(L"Actions");
    FlaKeyframe* keyframe = layer->AddKeyframe();
    if (f > 0) {
        keyframe->SetDuration(static_cast<std::uint16_t>(f - 1));
        keyframe = layer->AddKeyframe();
    }
    keyframe->UseScriptText();
    switch (build_item.loop) {
    case kLoopNone: keyframe->AppendScript(L"stop();"); break;
    case kLoopTimes: {
        keyframe->AppendScript(L"fxloop += 1;");
        keyframe->AppendScript(L"if (fxloop > " + std::to_wstring(build_item.loop_count) + L") {");
        keyframe->AppendScript(L"\tstop();");
        keyframe->AppendScript(L"}");
        // The jump needs a frame of its own, reached only if stop() did not run. Counting from 0
        // with loop_count 2, fxloop passes at 1 and 2 and stops at 3, so the item plays three
        // times.
        FlaKeyframe* again = layer->AddKeyframe();
        again->UseScriptText();
        again->AppendScript(L"\tgotoAndPlay(1);");
        break;
    }
    // With no script to stop it, the clip wraps to its first frame by itself.
    case kLoopForever: layer->AddKeyframe(); break;
    default: break;
    }
}

std::unique_ptr<FlaMatrix> text_fx::MakeFlaMatrix(
    std::int32_t tx, std::int32_t ty, double sx, double sy, double angle0, double angle1)
{
    auto m = std::make_unique<FlaMatrix>();
    const swfangle::TurnedScale t = swfangle::Turn(sx, sy, angle0, angle1);
    // Unturned, the skews keep the matrix's own defaults.
    if (t.turned) {
        m->rotate_skew0 = t.RotateSkew0();
        m->rotate_skew1 = t.RotateSkew1();
    }
    m->scale_x = t.ScaleX();
    m->scale_y = t.ScaleY();
    m->translate_x = tx;
    m->translate_y = ty;
    return m;
}

// Makes one symbol per run of equal y, with a layer for each character, and appends the ids to
// symbol_ids in that order. Nothing is added for a null document or no units.
void text_fx::BuildLineSymbolsFla(
    text_item*, FlaDocument* document, TextUnitList& units, std::vector<std::uint16_t>& symbol_ids)
{
    if (!document || units.empty())
        return;
    const std::int32_t size = build_item.font ? static_cast<std::int32_t>(build_item.font->GetSize()) : 0;
    const std::int32_t s20 = 20 * size;
    std::int64_t previous_y = static_cast<std::int64_t>(units.front()->y) - 100;
    FlaTimeline* timeline = nullptr;
    std::int32_t w = 0;
    for (const auto& unit : units) {
        current_char = unit->character & 0xFFFF;
        if (unit->y != previous_y || !timeline) {
            previous_y = unit->y;
            FlaSymbol* symbol = document->AddSymbol();
            symbol_ids.push_back(symbol->Id());
            timeline = symbol->timeline.get();
            // Each line aligns about its own width, also after an empty line.
            w = unit->line < line_widths.size() ? line_widths[unit->line] : 0;
        }
        const std::uint16_t glyph = build_item.glyph_index ? build_item.glyph_index(unit->character) : 0;
        FlaInstance* instance = timeline->AddLayer()->AddKeyframe()->AddInstance();
        instance->symbol_id = glyph;
        std::int32_t x = unit->x;
        // Shifts by half the line's width: with w 300 and x 40, halign 0 gives -110, 2 gives 190,
        // and other values leave 40.
        if (build_item.halign == 0)
            x = unit->x - (w >> 1);
        else if (build_item.halign == 2)
            x = (w >> 1) + unit->x;
        instance->SetX(x);
        // Raised by half of s20: size 12 gives 240, so 120. Without a font y stays as it is.
        instance->SetY(unit->y - (s20 >> 1));
    }
}
