#include "effects/cyber_wave/cyber_talk_effect.h"

#include <iterator>
#include <string>

#include "animation/fx_action_list.h"
#include "animation/fx_limits.h"
#include "fla/fla_document.h"
#include "fla/fla_elements.h"
#include "fla/fla_shape.h"
#include "fla/fla_timeline.h"
#include "fla/fla_value_records.h"
#include "swf/define_shape_tag.h"
#include "swf/do_action_tag.h"
#include "swf/swf_file_writer.h"
#include "swf/swf_styles.h"

using namespace fxtable;

namespace {

// The glyphs: four rows of four, top row first, 1 a dot.
constexpr const char* kPatterns[8][4] = {
    {"0000", "0110", "0110", "0000"},
    {"0000", "0100", "0110", "0000"},
    {"0110", "0100", "0000", "0000"},
    {"0000", "0000", "0000", "0100"},
    {"1111", "0010", "0011", "0000"},
    {"0000", "0110", "0100", "1110"},
    {"0000", "0010", "0011", "1110"},
    {"1100", "1000", "1100", "0000"},
};
// A dot 40 twips square, 20 apart: a pitch of 60, the grid from −60 to 120.
constexpr std::int32_t kDot = 40;
constexpr std::int32_t kPitch = 60;
// The document fades to this instead of nothing.
constexpr double kFaint = 0.1;

} // namespace

CyberTalkEffect::CyberTalkEffect()
{
    SetName(L"Cyber Talk", true);
    InitDefaults();
}

const FxParamTable* CyberTalkEffect::Params() const
{
    static const FxParamRow rows[] = {
        FxSpeedRow("fade_speed", 500, FxField<&SpeedClipEffect::speed>(), 0),
        FxColorRow("glow_color", FxField<&CyberTalkEffect::glow_color>(), 4294967295.0),
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 100, .default_apply = text_fx::kLetter};
    return &table;
}

std::uint32_t CyberTalkEffect::UnitFrames() const { return fxlimits::Add(MsToFrames(SpeedTimes(4)), 1); }

std::uint16_t CyberTalkEffect::DefineDotSwf(SwfFileWriter* writer, std::uint16_t* id_counter)
{
    std::uint16_t id = 0;
    if (!NextId(id_counter, &id))
        return 0;
    auto fill = std::make_unique<SwfFillStyle>(false);
    fill->type = 0x00;
    fill->colour = std::make_unique<SwfRgb>(255, 255, 255);
    auto shape = std::make_unique<DefineShapeTag>();
    shape->SetId(id);
    shape->MakeRectangle(-kDot / 2, -kDot / 2, kDot, kDot, std::move(fill), nullptr);
    if (writer)
        writer->AddTag(shape.release(), false);
    return id;
}

std::uint16_t CyberTalkEffect::DefineDotFla(FlaDocument* document, const std::wstring& name) const
{
    // The same square in the document's half-twips, in a symbol of the
    // default kind.
    FlaSymbol* symbol = document->AddSymbol();
    symbol->SetName(name);
    auto* fill = new FlaFillStyle(FlaFillStyle::kSolid);
    fill->SetColor(PackRgba(255, 255, 255, 255));
    auto* shape = new FlaShape;
    shape->AddRectangle(-kDot, -kDot, 2 * kDot, 2 * kDot, fill, nullptr);
    symbol->timeline->AddLayer()->AddKeyframe()->SetShape(shape);
    return symbol->Id();
}

FxTable CyberTalkEffect::GlyphClip() const
{
    // One frame a pattern, its dots from depth 1. The dots of a pattern go
    // as the next one comes: the clip is only ever sent forward from its
    // first frame to one of them, and a dot that stayed would join the
    // glyph shown. In the document each pattern is a keyframe of its own
    // on one layer.
    FxTable table{.stop = FxTable::Stop::kNone};
    const std::int64_t last = std::size(kPatterns) - 1;
    for (std::int64_t frame = 0; frame <= last; ++frame) {
        std::uint16_t depth = 1;
        for (std::int32_t row = 0; row < 4; ++row)
            for (std::int32_t column = 0; column < 4; ++column) {
                if (kPatterns[frame][row][column] != '1')
                    continue;
                table.tracks.push_back({
                    .depth = depth++,
                    .character = dot_id,
                    .start_frame = frame,
                    .start = {.x = (column - 1) * kPitch, .y = (row - 1) * kPitch},
                    .remove_frame = frame < last ? frame + 1 : -1,
                    .place_colour = FxColour::kNone,
                    .fla_hold = false,
                    .fla_ends_at_removal = true,
                    .fla_shares_layer = !table.tracks.empty(),
                });
            }
    }
    // Each frame stops once its dots stand.
    FxTrack stops{.fla_hold = false, .fla_shares_layer = true};
    for (std::int64_t frame = 0; frame < last; ++frame)
        stops.steps.push_back({.kind = FxStep::Kind::kHold, .frames = 1, .stop = true});
    stops.end.stop = true;
    table.tracks.push_back(stops);
    return table;
}

std::vector<FxSymbol> CyberTalkEffect::Symbols()
{
    return {
        {.kind = FxSymbol::Kind::kOwn,
            .id = &dot_id,
            .fla_name = L"CyberTalk_Dot%u",
            .own_swf = [this](SwfFileWriter* writer, std::uint16_t* ids) { return DefineDotSwf(writer, ids); },
            .own_fla
            = [this](FlaDocument* document, const std::wstring& name) { return DefineDotFla(document, name); }},
        {.id = &glyph_clip_id, .fla_name = L"CyberTalk_Symbol%u", .table = [this](Form) { return GlyphClip(); }},
        FxSymbol::StyleLetter(&letter_clip_id),
        {.id = &effect_clip_id, .fla_name = L"CyberTalk_FX%u", .table = [this](Form form) { return Tracks(form); }},
    };
}

FxTable CyberTalkEffect::Tracks(Form form) const
{
    const std::int64_t f = F();
    const double q = static_cast<double>(PointSize()) / 20.0;
    const double faint = form == Form::kSwf ? 0.0 : kFaint;
    // The glyph, scaled to the letter, fades out and back in; then the
    // letter, taking the clip's own letter, does the same and stays.
    FxTrack glyph{
        .character = glyph_clip_id,
        .name = L"cyberltr",
        .start = {.scale_x = q, .scale_y = q},
        .steps = {{.frames = f, .flags = kAlpha, .to = {.scale_x = q, .scale_y = q, .alpha = faint}, .tween_kind = 0},
            {.frames = f, .flags = kAlpha, .to = {.scale_x = q, .scale_y = q}, .tween_kind = 0}},
        .place_matrix = FxMatrix::kScale,
        .place_colour = FxColour::kNone,
        .actions_before_placement = true,
    };
    FxTrack letter{
        .depth = 2,
        .character = letter_clip_id,
        .name = L"ltr",
        .start_frame = 2 * f + 1,
        .steps = {{.frames = f, .flags = kAlpha, .to = {.alpha = faint}, .tween_kind = 0},
            {.frames = f, .flags = kAlpha, .to = {}, .tween_kind = 0}},
        .place_matrix = FxMatrix::kNone,
        .place_colour = FxColour::kNone,
        .actions_before_placement = true,
    };
    if (form == Form::kSwf) {
        // GotoFrame2 counts frames from 1: random(8) + 1 reaches all eight.
        glyph.steps[0].actions = [] {
            return FxActionList()
                .Assemble(LR"(SetTarget "cyberltr" Push(8) RandomNumber Push(1) Add2 GotoFrame2 1 SetTarget "")")
                .Finish();
        };
        glyph.remove_frame = 2 * f + 1;
        letter.steps[0].actions = [] {
            return FxActionList()
                .Assemble(LR"(Push("ltr:dummyletter", "dummyletter") GetVariable SetVariable)")
                .Finish();
        };
    } else {
        glyph.steps[0].script = {L"tellTarget( \"cyberltr\") {", L"\tgotoAndPlay( random(8)+1);", L"}"};
        glyph.fla_hold = false;
        letter.steps[0].script = {L"ltr.dummyletter = dummyletter;"};
    }
    return {.tracks = {glyph, letter}};
}

std::uint16_t CyberTalkEffect::PlaceUnitSwf(text_item* item, std::uint32_t index, std::uint16_t glyph,
    std::uint32_t start, std::int32_t x, std::int32_t y, SwfFileWriter* writer)
{
    return PlaceLetterSwf(item, index, glyph, start, x, y, writer, true);
}

FlaLayer* CyberTalkEffect::PlaceUnitFla(text_item* item, std::uint32_t index, std::uint16_t glyph, std::uint32_t start,
    std::int32_t x, std::int32_t y, FlaTimeline* timeline)
{
    return PlaceLetterFla(item, index, glyph, start, x, y, timeline, true);
}
