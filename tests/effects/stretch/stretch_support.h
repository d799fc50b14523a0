#pragma once
// Fixtures of the stretch family's tests: one item of one letter built into
// a real movie file (read back by our reader and by swf-parser) or into an
// FLA document, and what the effect clip shows in a frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../support/fx_build_support.h"
#include "../support/fx_fla_layers.h"
#include "../support/fx_movie_replay.h"
#include "animation/speed_clip_effect.h"
#include "core/font.h"
#include "fla/fla_document.h"
#include "fla/fla_elements.h"
#include "fla/fla_timeline.h"

namespace stretchtest {

using fxtest::Shown;
using Make = std::function<std::unique_ptr<SpeedClipEffect>()>;
template <class E> std::unique_ptr<SpeedClipEffect> New() { return std::make_unique<E>(); }
// An effect with some of its own values changed.
template <class E> Make With(std::function<void(E&)> set)
{
    return [set] {
        auto fx = std::make_unique<E>();
        set(*fx);
        return std::unique_ptr<SpeedClipEffect>(std::move(fx));
    };
}

inline std::string What(const text_fx& fx)
{
    return fxtest::Narrow(fx.name) + " at " + std::to_string(static_cast<const SpeedClipEffect&>(fx).speed) + " ms";
}

// True when swf-parser reads the whole movie file.
inline bool SwfParserReads(const std::filesystem::path& movie, std::string& log)
{
    fxtest::TempDir dir;
    const auto out = dir.path / "parse.txt";
    const int status
        = fxtest::RunProgram({"node", (playertest::Harness() / "parse.mjs").string(), movie.string(), "--tags"}, out);
    log = fxtest::Slurp(out);
    return status == 0;
}

// One item "a" of `size` points built into a movie of 550 x 400 pixels at
// 12 fps: the letter clip takes id 1 (it is referred to, never written),
// the effect clip id 2.
struct ClipMovie {
    FontFixture fonts;
    Font font;
    fxtest::ItemMovie movie;
    std::uint16_t item = 0;
    const DefineSpriteTag* clip = nullptr;

    explicit ClipMovie(text_fx& fx, std::uint32_t size = 24)
        : movie(12)
    {
        font.SetSize(size);
        item = movie.Build(fx, fxtest::ItemFacts(font, L"a", 0, 0));
        if (item == 0)
            return;
        movie.Finish(item);
        clip = fxtest::FindSprite(movie.tags, fx.effect_clip_id);
    }
    std::filesystem::path File() const { return movie.dir.path / "item.swf"; }
    // What the letter shows once frame `at` has been drawn.
    Shown At(int at) const
    {
        const auto shown = fxtest::ShownAt(*clip, at);
        const auto it = shown.find(1);
        EXPECT_NE(it, shown.end()) << "no letter in frame " << at;
        return it == shown.end() ? Shown{} : it->second;
    }
};

// The same item, the project's fourth, built into an FLA document at 12
// fps; its effect symbol's one layer.
struct ClipSymbol {
    FontFixture fonts;
    Font font;
    fxtest::ItemDocument document;
    std::uint16_t item = 0;
    const FlaSymbol* symbol = nullptr;

    explicit ClipSymbol(text_fx& fx, std::uint32_t size = 24)
    {
        font.SetSize(size);
        FxItemFacts facts = fxtest::ItemFacts(font, L"a", 0);
        facts.index = 3;
        item = document.Build(fx, facts);
        symbol = fxtest::FindSymbol(document.document, fx.effect_clip_id);
    }
    const FlaLayer* Layer() const
    {
        return symbol && symbol->timeline->layers.size() == 1 ? symbol->timeline->layers[0].get() : nullptr;
    }
};

} // namespace stretchtest
