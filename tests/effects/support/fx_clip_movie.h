#pragma once
// One item of one letter built into a real movie file (read back by our
// reader and by swf-parser) or into an FLA document, and what its effect
// clip shows in a frame, for the clip tests of every family.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "animation/text_fx.h"
#include "core/font.h"
#include "fla/fla_document.h"
#include "fla/fla_elements.h"
#include "fla/fla_timeline.h"
#include "fx_build_support.h"
#include "fx_fla_layers.h"
#include "fx_movie_replay.h"

namespace fxtest {

// True when swf-parser reads the whole movie file.
inline bool SwfParserReads(const std::filesystem::path& movie, std::string& log)
{
    TempDir dir;
    const auto out = dir.path / "parse.txt";
    const int status
        = RunProgram({"node", (playertest::Harness() / "parse.mjs").string(), movie.string(), "--tags"}, out);
    log = Slurp(out);
    return status == 0;
}

// One item "a" in a style of `size` points, built into a movie of 550 x 400
// pixels at rate: the letter clip takes id 1 (it is referred to, never
// written), the effect clip id 2 and the item sprite id 3.
struct ClipMovie {
    FontFixture fonts;
    Font font;
    ItemMovie movie;
    std::uint16_t item = 0;
    const DefineSpriteTag* clip = nullptr;

    explicit ClipMovie(text_fx& fx, float rate = 12, std::uint32_t size = 24)
        : movie(rate)
    {
        font.SetSize(size);
        item = movie.Build(fx, ItemFacts(font, L"a", 0, 0));
        if (item == 0)
            return;
        movie.Finish(item);
        clip = FindSprite(movie.tags, fx.effect_clip_id);
    }
    std::filesystem::path File() const { return movie.dir.path / "item.swf"; }
    // What the letter's depth shows once frame `at` has been drawn.
    Shown At(int at, std::uint16_t depth = 1) const
    {
        const auto shown = ShownAt(*clip, at);
        const auto it = shown.find(depth);
        EXPECT_NE(it, shown.end()) << "nothing at depth " << depth << " in frame " << at;
        return it == shown.end() ? Shown{} : it->second;
    }
};

// The same item, the project's fourth, built into an FLA document of 550 x
// 400 pixels at rate; its effect symbol's one layer.
struct ClipSymbol {
    FontFixture fonts;
    Font font;
    ItemDocument document;
    std::uint16_t item = 0;
    const FlaSymbol* symbol = nullptr;

    explicit ClipSymbol(text_fx& fx, std::uint8_t rate = 12, std::uint32_t size = 24)
    {
        document.document.SetFrameRate(rate);
        font.SetSize(size);
        FxItemFacts facts = ItemFacts(font, L"a", 0);
        facts.index = 3;
        item = document.Build(fx, facts);
        symbol = FindSymbol(document.document, fx.effect_clip_id);
    }
    const FlaLayer* Layer() const
    {
        return symbol && symbol->timeline->layers.size() == 1 ? symbol->timeline->layers[0].get() : nullptr;
    }
};

} // namespace fxtest
