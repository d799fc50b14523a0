#pragma once
// Fixtures of the tests of the effects with ready-made pictures, in every
// family: one item built into a movie or a document at 12 fps, the
// characters a movie defines and places, and an install whose pictures are
// missing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/app_services.h"
#include "core/font.h"
#include "fla_writers/fla_document5.h"
#include "fx_build_support.h"
#include "fx_fla_layers.h"
#include "fx_movie_replay.h"
#include "swf/define_sprite_tag.h"
#include "swf/display_list_tags.h"
#include "swf/swf_tag.h"

namespace picturetest {

using Lines = std::vector<std::string>;

constexpr std::uint16_t kLetterClip = 40;

// The lines of one frame of a sprite's dump.
inline Lines Frame(const Lines& lines, int frame) { return fxtest::FrameLines(lines, frame); }

// One item of the effect (the letter clip 40, referred to and not defined)
// in a movie read back after End; its characters take ids from 1.
struct PictureMovie {
    FontFixture fonts;
    Font font;
    fxtest::ItemMovie movie;
    std::uint16_t item = 0;

    explicit PictureMovie(text_fx& fx, std::uint32_t size = 24, const wchar_t* text = L"a")
    {
        font.SetSize(size);
        item = fx.BuildItemSwf(fxtest::ItemFacts(font, text), nullptr, &movie.writer, &movie.ids, &movie.depths);
        EXPECT_NE(item, 0) << fxtest::Narrow(fx.build_error);
        movie.Finish(item);
    }
    const DefineSpriteTag& Sprite(std::uint16_t id) const
    {
        static const DefineSpriteTag none;
        const DefineSpriteTag* sprite = fxtest::FindSprite(movie.tags, id);
        EXPECT_NE(sprite, nullptr) << "sprite " << id;
        return sprite ? *sprite : none;
    }
    Lines Dump(std::uint16_t id) const { return fxtest::DumpSprite(Sprite(id)); }
    // The tag code of every character the movie defines, by id.
    std::map<std::uint16_t, std::uint16_t> Characters() const
    {
        std::map<std::uint16_t, std::uint16_t> codes;
        for (const auto& tag : movie.tags)
            if (const auto* c = dynamic_cast<const SwfCharacterTag*>(tag.get()))
                codes[c->GetId()] = c->TagCode();
        return codes;
    }
};

// Every character placed in the movie's sprites and main timeline that no
// earlier tag defines (`known` are defined elsewhere, as the letter clip).
inline std::set<std::uint16_t> UndefinedPlacements(
    const std::vector<std::unique_ptr<SwfTag>>& tags, std::set<std::uint16_t> known = {})
{
    std::set<std::uint16_t> undefined;
    auto check = [&](const SwfTag& tag) {
        if (tag.TagCode() != 26)
            return;
        const auto& place = static_cast<const PlaceObject2Tag&>(tag);
        if (place.hasCharacter && !known.count(place.characterId))
            undefined.insert(place.characterId);
    };
    for (const auto& tag : tags) {
        check(*tag);
        if (tag->TagCode() == 39)
            for (const SwfTag* inner : static_cast<const DefineSpriteTag&>(*tag).Tags())
                check(*inner);
        if (const auto* c = dynamic_cast<const SwfCharacterTag*>(tag.get()))
            known.insert(c->GetId());
    }
    return undefined;
}

// One item of the effect in a fresh document (item 3, the letter symbol 40).
struct PictureDocument {
    FontFixture fonts;
    Font font;
    fxtest::ItemDocument doc;
    std::uint16_t item = 0;

    explicit PictureDocument(text_fx& fx, std::uint32_t size = 24)
    {
        font.SetSize(size);
        FxItemFacts facts = fxtest::ItemFacts(font, L"a");
        facts.index = 3;
        item = doc.Build(fx, facts);
        EXPECT_NE(item, 0) << fxtest::Narrow(fx.build_error);
    }
    const FlaSymbol* Symbol(const std::wstring& name) const { return doc.Symbol(name); }
    // Each layer of the named symbol: its name, then its keyframes as DumpLayer gives them.
    std::vector<Lines> Layers(const std::wstring& name) const
    {
        std::vector<Lines> out;
        if (const FlaSymbol* s = Symbol(name))
            for (const auto& layer : s->timeline->layers) {
                Lines lines{fxtest::Narrow(layer->name)};
                for (const auto& line : fxtest::DumpLayer(*layer))
                    lines.push_back(line);
                out.push_back(lines);
            }
        return out;
    }
    std::vector<std::wstring> SymbolNames() const
    {
        std::vector<std::wstring> names;
        for (const auto& s : doc.document.symbols)
            names.push_back(s->name);
        return names;
    }
};

// An install whose resource folder QUILLET_RESOURCE_DIR holds no
// pictures at all while the test runs; `Damage` puts a damaged movie of
// that id there.
class NoPictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* old = std::getenv("QUILLET_RESOURCE_DIR");
        had_ = old != nullptr;
        saved_ = old ? old : "";
        setenv("QUILLET_RESOURCE_DIR", dir_.path.c_str(), 1);
        ResetAppServicesForTests();
    }
    void TearDown() override
    {
        if (had_)
            setenv("QUILLET_RESOURCE_DIR", saved_.c_str(), 1);
        else
            unsetenv("QUILLET_RESOURCE_DIR");
        ResetAppServicesForTests();
    }
    void Damage(int id, const std::string& bytes)
    {
        const std::filesystem::path movies = dir_.path / "rsrc" / "xDAS";
        std::filesystem::create_directories(movies);
        std::ofstream(movies / (std::to_string(id) + ".swf"), std::ios::binary) << bytes;
        ResetAppServicesForTests();
    }

    fxtest::TempDir dir_;
    bool had_ = false;
    std::string saved_;
};

} // namespace picturetest
