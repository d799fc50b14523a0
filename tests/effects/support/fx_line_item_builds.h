// One item of 24-point text built alone, as the whole-text tests read it:
// into a movie of its own, read back and dumped frame by frame, or into a
// document, dumped layer by layer. FontFixture's letters are 10 points wide
// at 24 points, so one em is 480 twips.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "fx_build_support.h"
#include "fx_fla_layers.h"
#include "fx_movie_replay.h"

namespace fxtest {

struct BuiltItem {
    FontFixture fonts;
    Font font;
    ItemMovie movie;
    std::uint16_t id = 0;
    std::vector<std::string> lines;
    const DefineSpriteTag* item = nullptr;

    BuiltItem(text_fx& fx, const wchar_t* text, std::uint32_t halign, std::uint32_t loop = 0)
    {
        font.SetSize(24);
        FxItemFacts facts = ItemFacts(font, text, 1000);
        facts.halign = halign;
        facts.loop = loop;
        id = movie.Build(fx, facts);
        EXPECT_NE(id, 0) << Narrow(fx.build_error);
        lines = movie.Finish(id);
        item = FindSprite(movie.tags, id);
    }
    std::vector<std::string> Frame(int frame) const { return FrameLines(lines, frame); }
    std::map<std::uint16_t, Shown> At(int frame) const { return ShownAt(*item, frame); }
};

struct DocumentItem {
    FontFixture fonts;
    Font font;
    ItemDocument doc;
    std::uint16_t id = 0;
    std::vector<std::vector<std::string>> layers;

    DocumentItem(text_fx& fx, const wchar_t* text, std::uint32_t halign, std::uint32_t duration)
    {
        font.SetSize(24);
        FxItemFacts facts = ItemFacts(font, text, duration);
        facts.halign = halign;
        id = doc.Build(fx, facts);
        EXPECT_NE(id, 0) << Narrow(fx.build_error);
        layers = doc.Layers(id);
    }
};

} // namespace fxtest
