#pragma once
// "Cyber Boxes" and "Cyber Columns": for each letter a small box slides in
// towards it from the right or, chosen at random each time, from the left.
// It travels in three equal steps, brightening, dimming and fading out as
// it arrives, then flickers over the letter while the letter flickers into
// view. The box is a ready-made square scaled to the font size. The two
// differ only in how far the box travels and in the document's name of
// its clip.
#include <cstdint>

#include "animation/picture_clip_effect.h"

class CyberBoxesBase : public PictureClipEffect {
public:
    std::uint32_t distance = 0; // pixels

    const FxParamTable* Params() const override;
    // Seven steps of a third of the speed's frames, and one frame more.
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;
    FxTable Tracks(Form form) const override;
    // Both name their effect symbol alike.
    const wchar_t* SymbolPrefix() const override { return L"CyberBoxes_FX"; }

protected:
    enum Member : std::uint8_t { kBoxes, kColumns };
    explicit CyberBoxesBase(Member member);

    std::vector<FxSymbol> FormSymbols(Form form) override;
    void ForgetPictures() override;

private:
    // n: one step of the box in frames.
    std::int64_t N() const { return F() / 3; }
    // One run of the box towards the letter, from `side` (+1 right, -1
    // left), ending taken away and stopped.
    FxTrack Run(Form form, std::int32_t side, std::int64_t start) const;
    // The box clip: the run from the right, then the one from the left,
    // with the random choice between them in its first frame.
    FxTable BoxTable() const;
    FxSymbol BoxClip(Form form, const wchar_t* fla_name);

    Member member_;
    std::uint16_t square_shape_id = 0;
    std::uint16_t square_id = 0;
    std::uint16_t box_clip_id = 0;
};

class CyberBoxesEffect : public fx_class<CyberBoxesEffect, CyberBoxesBase> {
public:
    CyberBoxesEffect()
        : fx_class(kBoxes)
    {
    }
};

class CyberColumnsEffect : public fx_class<CyberColumnsEffect, CyberBoxesBase> {
public:
    CyberColumnsEffect()
        : fx_class(kColumns)
    {
    }
};
