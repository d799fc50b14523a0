/*
 * Builds a letter's fade-in behind a grid of flickering squares, for the movie and for the
 * document. One falling list of opacities drives it: its length sets how many frames the squares
 * stay, and each value becomes one frame's random opacity range. The track builder reads the
 * square's and the letter's ids, so both symbols come before the effect clip in the symbol list.
 * The movie gets the flicker as assembled actions and the document as script text, and the two
 * must stay in step.
 */
#include "effects/graphic_a/bitmap_effect.h"

#include <algorithm>
#include <cwchar>

#include "animation/fx_action_list.h"
#include "animation/fx_padded_clip.h"
#include "animation/fx_rgb.h"
#include "fla/fla_document.h"
#include "fla/fla_elements.h"
#include "fla/fla_shape.h"
#include "fla/fla_timeline.h"
#include "fla/fla_value_records.h"
#include "swf/define_shape_tag.h"
#include "swf/define_sprite_tag.h"
#include "swf/display_list_tags.h"
#include "swf/do_action_tag.h"
#include "swf/swf_file_writer.h"
#include "swf/swf_styles.h"

using namespace fxtable;
using fxrgb::Channel;

namespace {

// The flicker loops spell out the square count as 36 and the grid's origin uses -2.5, half of 6 -
// 1, so another grid size means changing those too.
constexpr int kGrid = 6; // squares a side

// The flicker loops build the same names, "box1" to "box36", at play time to reach the squares.
std::wstring BoxName(int n) { return L"box" + std::to_wstring(n); }

} // namespace

BitmapEffect::BitmapEffect()
{
    uses_letter_clip = 1;
    SetName(L"Bitmap", true);
    InitDefaults();
}

const FxParamTable* BitmapEffect::Params() const
{
    static const FxParamRow rows[] = {
        FxSpeedRow("fade_speed", 800, FxField<&BitmapEffect::fade_speed>(), 0),
        FxColorRow("box_color", FxField<&BitmapEffect::box_color>(), 0xFFFFFFFF),
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 100, .default_apply = text_fx::kLetter};
    return &table;
}

// A negative speed counts as zero; cast directly, -1 would become 4294967295 ms.
std::uint32_t BitmapEffect::UnitMs() const { return static_cast<std::uint32_t>(std::max(fade_speed, 0)); }

std::vector<std::int32_t> BitmapEffect::Opacities() const
{
    // The mosaic takes about three quarters of the unit's frames, which leaves the letter alone
    // for the rest of its fade.
    const std::int64_t g = T(UnitFrames() * 0.75);
    // No mosaic frames, no step to divide.
    std::vector<std::int32_t> a;
    if (g <= 0)
        return a;
    // Whole division keeps the values above zero: 16 frames give g = 12 and a step of 4, so the
    // list runs 50, 46 and so on down to 6. Past 50 mosaic frames the step is 0 and the values
    // stay at 50.
    const auto step = static_cast<std::int32_t>(50 / g);
    for (std::int32_t next = 50; static_cast<std::int64_t>(a.size()) < g; next -= step)
        a.push_back(next);
    return a;
}

std::unique_ptr<DoActionTag> BitmapEffect::FlickerActions(std::int32_t a)
{
    // k counts 1 to 36; each square "box" k gets an opacity from a to 2a - 1.
    FxActionList list;
    list.Constant(L"k").Constant(L"1").Constant(L"box");
    // The loop ends once 36 is less than k. As k starts as the string "1", ToNumber must come
    // before Add2, which would otherwise join the text to "11" instead of counting to 2.
    list.Assemble(LR"(
        Push(@"k", @"1") SetVariable
      test:
        Push(36, @"k") GetVariable ToNumber Less2 NOT NOT If done
        Push(@"box", @"k") GetVariable StringAdd)");
    // Property 6 is _alpha. RandomNumber gives 0 to a - 1 and the second push adds a, so 50 yields
    // 50 to 99.
    list.Push({FxPushValue::Float(6.0f), FxPushValue::Integer(a)})
        .Assemble(L"RandomNumber ToNumber")
        .Push({FxPushValue::Integer(a)})
        .Assemble(LR"(Add2 SetProperty
        Push(@"k", @"k") GetVariable ToNumber Push(1) Add2 SetVariable
        Jump test
      done:)");
    return list.Finish();
}

std::vector<FxSymbol> BitmapEffect::Symbols()
{
    return {
        // A fifth of the font size a side, the document's at twice that.
        fxsymbols::SolidSquare(*this, &box_id, L"Bitmap_Box%u", &box_color,
            [this](Form form) {
                return static_cast<std::int32_t>(T(PointSize() * (form == Form::kSwf ? 20 : 40) * 0.2));
            }),
        FxSymbol::StyleLetter(&letter_clip_id),
        fxsymbols::PaddedClip(*this, &effect_clip_id, L"Bitmap_FX%u", [this](Form form) { return Tracks(form); },
            {.empty_first_layer = true}),
    };
}

FxTable BitmapEffect::Tracks(Form form) const
{
    const std::int64_t f = UnitFrames();
    const std::vector<std::int32_t> a = Opacities();
    const auto g = static_cast<std::int64_t>(a.size());
    FxTable clip;
    clip.tracks.push_back({
        .character = letter_clip_id,
        .name = L"ltr",
        .layer_name = L"Letter",
        .start = {.alpha = 0.0},
        .steps = {{.frames = f, .flags = kAlpha}},
        .place_matrix = FxMatrix::kNone,
        .place_colour = FxColour::kAlpha,
    });
    // Without mosaic frames there is no mosaic.
    if (g == 0)
        return clip;
    // The grid, centred on the letter, a fifth of the font size apart.
    const auto b = static_cast<std::int32_t>(T(PointSize() * 20 * 0.2));
    // Six squares have their middle between the third and fourth, so the offsets run from -2.5 to
    // 2.5 squares: at 25 points b is 100 and they go from -250 to 250.
    const auto x0 = static_cast<std::int32_t>(T(b * -2.5));
    for (int n = 1; n <= kGrid * kGrid; ++n) {
        // Squares are numbered from 1, row by row: number 8 lands in row 1, column 1, both counted
        // from 0.
        const int r = (n - 1) / kGrid;
        const int c = (n - 1) % kGrid;
        clip.tracks.push_back({
            .depth = static_cast<std::uint16_t>(n + 1),
            .character = box_id,
            .name = BoxName(n),
            .layer_name = L"Boxes",
            .start = {.x = x0 + c * b, .y = x0 + r * b},
            .remove_frame = g,
            .place_colour = FxColour::kNone,
            .fla_hold = false,
            .fla_shares_layer = n > 1,
        });
    }
    // One list of actions (one script) per mosaic frame, the last one the track's end.
    FxTrack flicker{.character = 0, .fla_hold = false};
    // The first g - 1 lists each hold one frame, so the track's end falls on frame g - 1, the last
    // before the squares are removed at g.
    for (std::int64_t i = 0; i < g; ++i) {
        const std::int32_t ai = a[static_cast<std::size_t>(i)];
        FxStep step{.kind = FxStep::Kind::kHold, .frames = 1};
        if (form == Form::kSwf) {
            // The value is captured by copy because the action list is made when the function is
            // called, after this loop variable is gone.
            step.actions = [ai] { return FlickerActions(ai); };
        } else {
            wchar_t line[96];
            std::swprintf(line, 96, L"\tsetProperty(\"box\" add k, _alpha, Number(random(%d))+%d);", ai, ai);
            step.script = {L"k = \"1\";", L"while (Number(k)<=36) {", line, L"\tk = Number(k)+1;", L"}"};
        }
        if (i + 1 < g) {
            flicker.steps.push_back(std::move(step));
        } else {
            flicker.end.actions = std::move(step.actions);
            flicker.end.script = std::move(step.script);
        }
    }
    clip.tracks.push_back(std::move(flicker));
    return clip;
}
