#include "effects/graphic_a/bang_effect.h"

#include <cwchar>

#include "animation/fx_action_list.h"
#include "swf/do_action_tag.h"

using namespace fxtable;

namespace {

// Each copy: its instance, where it ends (in font sizes from the letter's
// centre) and the skew it ends at in the movie and in the document, which
// turns copies 3 and 4 the other way.
struct Copy {
    const wchar_t* name;
    double x, y;
    double swf_angle0, fla_angle0;
};
const Copy kCopies[] = {
    {L"bltr1", -2.0, -1.5, 80, 80},
    {L"bltr2", -2.0, 1.5, 80, 80},
    {L"bltr3", 1.0, -1.0, 80, -80},
    {L"bltr4", 1.0, 1.0, 80, -80},
};

const wchar_t* const kCopyNames[] = {L"Bang_Anim1FX%u", L"Bang_Anim2FX%u", L"Bang_Anim3FX%u", L"Bang_Anim4FX%u"};

// The copy takes the unit's character from the letter and a random size,
// the same on both axes.
std::unique_ptr<DoActionTag> CopyActions(const std::wstring& name)
{
    FxActionList list;
    list.Constant(name + L"/ltr:dummyletter").Constant(L"ltr:dummyletter").Constant(L"bng").Constant(name);
    const auto c = [](const std::wstring& text) { return FxPushValue::Constant(text); };
    list.Push({c(name + L"/ltr:dummyletter"), c(L"ltr:dummyletter")})
        .Assemble(L"GetVariable SetVariable")
        .Push({c(L"bng"), FxPushValue::Integer(40)})
        .Assemble(L"RandomNumber Push(50) Add2 SetVariable")
        .Push({c(name), FxPushValue::Float(2.0f), c(L"bng")})
        .Assemble(L"GetVariable SetProperty")
        .Push({c(name), FxPushValue::Float(3.0f), c(L"bng")})
        .Assemble(L"GetVariable SetProperty");
    return list.Finish();
}

std::vector<std::wstring> CopyScript(const std::wstring& name)
{
    return {name + L".ltr.dummyletter = ltr.dummyletter;", L"bng = random(40) + 50;",
        L"setProperty(\"" + name + L"\", _xscale, bng);", L"setProperty(\"" + name + L"\", _yscale, bng);"};
}

} // namespace

BangEffect::BangEffect()
{
    SetName(L"Bang", true);
    InitDefaults();
}

std::vector<FxSymbol> BangEffect::Symbols()
{
    std::vector<FxSymbol> symbols = {FxSymbol::StyleLetter(&letter_clip_id)};
    for (std::size_t k = 0; k < 4; ++k)
        symbols.push_back({.id = &anim_ids[k], .fla_name = kCopyNames[k], .table = [this, k](Form form) {
                               return CopyTracks(form, k);
                           }});
    symbols.push_back(
        {.id = &effect_clip_id, .fla_name = L"Bang_FX%u", .table = [this](Form form) { return Tracks(form); }});
    return symbols;
}

FxTable BangEffect::CopyTracks(Form form, std::size_t k) const
{
    const Copy& c = kCopies[k];
    const auto s = static_cast<double>(T(PointSize() * 20));
    const FxState end{.x = static_cast<std::int32_t>(T(c.x * s)),
        .y = static_cast<std::int32_t>(T(c.y * s)),
        .angle0 = form == Form::kSwf ? c.swf_angle0 : c.fla_angle0,
        .alpha = 0.0};
    return {.tracks = {{
                .character = letter_clip_id,
                .name = L"ltr",
                .steps = {{.frames = F(), .flags = kMove | kScale | kRotate | kAlpha, .to = end, .tween_kind = 6}},
                .place_colour = FxColour::kNone,
                // The effect clip takes the copies away once the letter stands.
                .rest_rule = false,
                .fla_colour = FxFlaColour::kPlain,
            }}};
}

FxTable BangEffect::Tracks(Form form) const
{
    const std::int64_t f = F();
    FxTable clip;
    clip.tracks.push_back({
        .character = letter_clip_id,
        .name = L"ltr",
        .layer_name = L"Letter",
        .start = {.scale_x = 0.01, .scale_y = 0.01, .alpha = 0.3},
        .steps = {{.frames = f, .flags = kScale | kAlpha}},
        .place_colour = FxColour::kAlpha,
    });
    for (std::size_t k = 0; k < 4; ++k) {
        const std::wstring name = kCopies[k].name;
        FxTrack copy{
            .depth = static_cast<std::uint16_t>(k + 2),
            .character = anim_ids[k],
            .name = name,
            .place_matrix = FxMatrix::kNone,
            .place_colour = FxColour::kNone,
        };
        if (form == Form::kSwf) {
            copy.end.actions = [name] { return CopyActions(name); };
            // Gone in the frame after the letter stands, before the Stop.
            copy.remove_frame = f + 1;
        } else {
            copy.end.script = CopyScript(name);
        }
        clip.tracks.push_back(copy);
    }
    // The copies' layers span the letter's run.
    if (form == Form::kFla)
        clip.end_frame = std::max<std::int64_t>(f - 1, 0);
    return clip;
}
