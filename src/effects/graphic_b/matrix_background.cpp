// The background of a "Matrix" item: a column of falling characters that
// copies itself across the stage once, placed under every unit.
#include "animation/fx_action_list.h"
#include "effects/graphic_b/matrix_effect.h"
#include "fla/fla_elements.h"
#include "fla/fla_timeline.h"
#include "swf/define_sprite_tag.h"
#include "swf/display_list_tags.h"
#include "swf/do_action_tag.h"

using matrixscripts::Script;

FxTable MatrixEffect::BackgroundCodeString(Form) const
{
    const matrixscripts::Numbers k = Numbers();
    auto actions
        = [k](Script script) -> FxActions { return [script, k] { return matrixscripts::Actions(script, k); }; };
    const FxTrack fader{
        .depth = 1,
        .character = letter_clip_id,
        .name = L"fader",
        .place_matrix = FxMatrix::kNone,
        .place_colour = FxColour::kSolid,
        .solid_colour = code_color,
        .fla_colour = FxFlaColour::kSolid,
    };
    const FxTrack scripts{
        .steps = {{.kind = FxStep::Kind::kHold,
                      .frames = 1,
                      .actions = actions(Script::kD),
                      .script = matrixscripts::Text(Script::kD, k)},
            {.kind = FxStep::Kind::kHold,
                .frames = 1,
                .actions = actions(Script::kE),
                .script = matrixscripts::Text(Script::kE, k)}},
        .end = {.actions = actions(Script::kF), .script = matrixscripts::Text(Script::kF, k)},
    };
    return {.tracks = {fader, scripts}, .stop = FxTable::Stop::kNone};
}

FxTable MatrixEffect::Background(Form form) const
{
    const matrixscripts::Numbers k = Numbers();
    // The column and its copies count their passes from 0; the template
    // shows nothing of its own.
    const FxTrack column{
        .depth = 1,
        .character = background_code_string_id,
        .name = L"ltr",
        .place_matrix = FxMatrix::kNone,
        .place_colour = FxColour::kNone,
        .clip_actions = {{.events = 1,
            .actions =
                [] {
                    return FxActionList()
                        .Push({FxPushValue::String(L"bincount"), FxPushValue::Integer(0)})
                        .Assemble(L"SetVariable")
                        .Push({FxPushValue::String(L"fader:dummyletter"), FxPushValue::String(L"")})
                        .Assemble(L"SetVariable")
                        .Finish();
                }}},
        .fla_instance_script = {L"onClipEvent(load) {", L"\tbincount = 0;", L"\tfader.dummyletter = \"\";", L"}"},
    };
    // The copies are made in the first frame; the third stops.
    const FxTrack scripts{
        .steps = {{.kind = FxStep::Kind::kHold,
                      .frames = 1,
                      .actions = [k] { return matrixscripts::Actions(Script::kG, k); },
                      .script = matrixscripts::Text(Script::kG, k)},
            {.kind = FxStep::Kind::kHold, .frames = 1}},
        .end = {.stop = true},
    };
    // The document's scripts lie on the first layer; the movie places the
    // column before the copying script runs.
    if (form == Form::kFla)
        return {.tracks = {scripts, column}, .stop = FxTable::Stop::kNone};
    return {.tracks = {column, scripts}, .stop = FxTable::Stop::kNone};
}

void MatrixEffect::BeginUnitsSwf(text_item*, TextUnitList&, DefineSpriteTag* item_sprite)
{
    const std::uint16_t depth = NextDepth();
    if (!depth || !item_sprite)
        return;
    // One stage height up, as the letters' columns. It rains on through the
    // exit effect and goes with the exit's last letter; under an exit that
    // leaves the text standing, it rains as long as the text stands. Nothing
    // pads the item here: the exit starts after the frames the units fill,
    // and a pad to the hold's end would start it a hold late.
    auto place = std::make_unique<PlaceObject2Tag>();
    place->depth = depth;
    place->SetCharacterId(background_id);
    place->SetMatrix(MakeSwfMatrix(0, -StageHeight(), 1.0, 1.0, 0, 0));
    if (!item_sprite->AddTag(std::move(place), 0))
        FailBuild(L"An item lasts more than 65535 frames.");
    item_extras.push_back(depth);
}

void MatrixEffect::BeginUnitsFla(text_item*, TextUnitList&, FlaTimeline* timeline)
{
    if (!timeline)
        return;
    if (in_frames > 65535) {
        FailBuild(L"An item lasts more than 65535 frames.");
        return;
    }
    FlaKeyframe* keyframe = timeline->AddLayer()->AddKeyframe();
    FlaInstance* instance = keyframe->AddInstance();
    instance->symbol_id = background_id;
    instance->SetY(-StageHeight());
    // In the document the background ends where the exit effect begins.
    if (in_frames >= 1)
        keyframe->SetDuration(static_cast<std::uint16_t>(in_frames));
}
