#pragma once
// "Letter Field": each letter fades in while an endless field of copies of
// it, tinted in the field colour, rains down past it: a template parked a
// stage height above the letter is duplicated max_field - 1 times, the
// copies are scattered at random opacities and sizes, fall by their size
// each step, and start again from the top once they have dropped a stage
// height below the letter. The loops are frame actions of the effect clip.
// "Letter Field Spin": the same, each copy sized on each axis of its own
// and turned at random on every step.
#include "animation/clip_track_effect.h"

class LetterFieldEffect : public fx_class<LetterFieldEffect, ClipTrackEffect> {
public:
    std::int32_t fade_speed = 0; // ms
    std::uint32_t field_color = 0; // 0x00BBGGRR
    std::int32_t max_field = 0; // field clips counting the template
    std::uint16_t fade_clip_id = 0;

    LetterFieldEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return MsToFrames(fade_speed); }
    std::uint32_t UnitMs() const override;
    // The letter clip, the fade clip, then the effect clip, padded to the
    // fade's frames.
    std::vector<FxSymbol> Symbols() override;
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"LetterField_FX"; }
    FxTable FadeTracks(Form form) const;

    // The three lists of the effect clip's first frames: the set-up, the
    // fall step and the respawn, for the build under way.
    std::unique_ptr<DoActionTag> SetUpActions() const;
    std::unique_ptr<DoActionTag> FallActions() const;
    std::unique_ptr<DoActionTag> RespawnActions() const;

protected:
    // The copies sized on each axis of their own and turned on every step.
    bool spins = false;
    const wchar_t* fade_format = L"LetterField_Fade%u";
    const wchar_t* clip_format = L"LetterField_FX%u";

private:
    std::vector<std::wstring> SetUpScript() const;
    std::vector<std::wstring> FallScript() const;
    std::vector<std::wstring> RespawnScript() const;
};

class LetterFieldSpinEffect : public fx_class<LetterFieldSpinEffect, LetterFieldEffect> {
public:
    LetterFieldSpinEffect();
    const wchar_t* SymbolPrefix() const override { return L"LetterFieldSpin_FX"; }
};
