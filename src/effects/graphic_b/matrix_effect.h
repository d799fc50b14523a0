#pragma once
// "Matrix": each letter comes out of a column of falling random characters
// in the code colour. The column falls again and again; in the last of its
// passes its characters stop an em above the letter's place and the letter
// falls from one stage height above into it. Behind the text smaller
// columns rain over the whole stage. All of it is played by scripts in the
// player; the builds only set them up.
#include <cstdint>

#include "animation/clip_track_effect.h"
#include "effects/graphic_b/matrix_scripts.h"

class MatrixEffect : public fx_class<MatrixEffect, ClipTrackEffect> {
public:
    std::uint32_t code_color = 0x00FF00; // 0x00BBGGRR
    std::int32_t max_code_length = 15; // a column's characters, drawn each pass
    std::int32_t max_code_columns = 10; // the background's columns
    std::int32_t delay_passes = 3; // the pass that brings the letter in
    bool stop_code_strings = true; // the background stops after the passes too

    MatrixEffect();
    const FxParamTable* Params() const override;
    // The frames the scripts take, at the most, to bring the letter in
    // and clear its column: the passes of the longest column down the
    // stage of the build (or of the item counted outside one) at the
    // item's size.
    std::uint32_t UnitFrames() const override;
    // The same frames at the rate of the build or of the item's document.
    std::uint32_t UnitMs() const override;
    std::vector<FxSymbol> Symbols() override;
    // The effect clip: the letter's column one stage height up.
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Matrix_FX"; }
    // The background, under every unit.
    void BeginUnitsSwf(text_item* item, TextUnitList& units, DefineSpriteTag* item_sprite) override;
    void BeginUnitsFla(text_item* item, TextUnitList& units, FlaTimeline* timeline) override;

    // What the scripts of the build under way are given.
    matrixscripts::Numbers Numbers() const;
    // A letter's falling column: "fader", the template of its characters,
    // and "ltr", the letter; its three scripts.
    FxTable CodeString(Form form) const;
    // A background column: "fader" and its three scripts.
    FxTable BackgroundCodeString(Form form) const;
    // The background: a background column that copies itself.
    FxTable Background(Form form) const;

    // Ids of the build under way.
    std::uint16_t code_string_id = 0;
    std::uint16_t background_code_string_id = 0;
    std::uint16_t background_id = 0;
};
