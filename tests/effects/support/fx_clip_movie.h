#pragma once
// One item of one letter built into a real movie file (read back by our
// reader and by swf-parser) or into an FLA document, and what its effect
// clip shows in a frame, for the clip tests of every family.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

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

// Movies read by swf-parser in one run of it: a table of cases starts node
// once instead of once a case. Each movie is copied aside as it is added, so
// its case may remove its own folder.
class SwfParserBatch {
public:
    void Add(const std::filesystem::path& movie, const std::string& what)
    {
        const auto kept = dir_.path / (std::to_string(whats_.size()) + ".swf");
        std::error_code ec;
        std::filesystem::copy_file(movie, kept, ec);
        EXPECT_FALSE(ec) << what << ": " << movie << " cannot be copied: " << ec.message();
        files_.push_back(kept.string());
        whats_.push_back(what);
    }
    // Every movie added is read whole; a failure names its case and reason.
    void ExpectAllRead()
    {
        if (files_.empty())
            return;
        std::vector<std::string> command = {"node", (playertest::Harness() / "parse.mjs").string(), "--check"};
        command.insert(command.end(), files_.begin(), files_.end());
        const auto out = dir_.path / "check.txt";
        RunProgram(command, out);
        // Numbered answers, so that anything node says besides them is skipped.
        std::map<std::size_t, std::string> answers;
        std::istringstream lines(Slurp(out));
        std::string line;
        while (std::getline(lines, line)) {
            const auto space = line.find(' ');
            std::size_t index = 0;
            const auto [end, error] = std::from_chars(line.data(), line.data() + std::min(space, line.size()), index);
            if (space != std::string::npos && error == std::errc() && end == line.data() + space)
                answers[index] = line.substr(space + 1);
        }
        for (std::size_t i = 0; i < whats_.size(); ++i) {
            const auto it = answers.find(i);
            EXPECT_EQ(it == answers.end() ? "no answer from swf-parser" : it->second, "ok") << whats_[i];
        }
        files_.clear();
        whats_.clear();
    }

private:
    TempDir dir_;
    std::vector<std::string> files_;
    std::vector<std::string> whats_;
};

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
