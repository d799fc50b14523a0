// "Lazer Beam", "Cyber Boxes" and "Cyber Columns" in an install whose star
// and square are missing or damaged: the laser keeps its beams and glow
// without the star, the boxes are left out with the clip that slides them,
// the letters are built as usual in the movie and the document, and
// nothing placed names an id the movie lacks.
#include "test_paths.h"
#include <memory>

#include "../support/fx_clip_movie.h"
#include "../support/fx_picture_support.h"
#include "core/file_ops.h"
#include "effects/cyber_wave/cyber_boxes_effects.h"
#include "effects/cyber_wave/lazer_beam_effect.h"

namespace {

using namespace picturetest;

std::string Staged(const char* name)
{
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(ReadRegularFile(std::string(QUILLET_BINARY_DIR) + "/share/quillet/rsrc/xDAS/" + name, 1 << 20, &bytes));
    return std::string(bytes.begin(), bytes.end());
}

class ArtMissing : public NoPictures {
protected:
    void ExpectNoArt()
    {
        struct Case {
            std::unique_ptr<text_fx> fx;
            // The movie's characters: ids used up, then what is defined.
            std::map<std::uint16_t, std::uint16_t> characters;
            std::uint16_t clip;
            std::vector<std::wstring> symbols;
        };
        Case cases[] = {
            // The star's id, the beam, the glow, the anim clip without a
            // sixth depth, the effect clip, the item.
            {std::make_unique<LazerBeamEffect>(), {{2, 32}, {3, 32}, {4, 39}, {5, 39}, {6, 39}}, 5,
                {L"LazerBeam_Beam3", L"LazerBeam_Glow3", L"LazerBeam_Anim3", L"LazerBeam_FX3", L"FX_3"}},
            {std::make_unique<CyberBoxesEffect>(), {{1, 39}, {2, 39}}, 1, {L"CyberBoxes_FX3", L"FX_3"}},
            {std::make_unique<CyberColumnsEffect>(), {{1, 39}, {2, 39}}, 1, {L"CyberBoxes_FX3", L"FX_3"}},
        };
        fxtest::SwfParserBatch parsed;
        for (Case& c : cases) {
            SCOPED_TRACE(fxtest::Narrow(c.fx->name));
            {
                PictureMovie m(*c.fx);
                EXPECT_EQ(m.Characters(), c.characters);
                EXPECT_TRUE(UndefinedPlacements(m.movie.tags, {kLetterClip}).empty());
                const DefineSpriteTag& clip = m.Sprite(c.clip);
                const int stop = fxtest::StopFrame(clip);
                EXPECT_EQ(stop, clip.frame_count() - 1);
                const auto rest = fxtest::ShownAt(clip, stop);
                ASSERT_EQ(rest.size(), 1u);
                EXPECT_EQ(rest.at(1).sx, 65536);
                EXPECT_EQ(rest.at(1).alpha, 256);
                parsed.Add(m.movie.dir.path / "item.swf", fxtest::Narrow(c.fx->name));
            }
            PictureDocument d(*c.fx);
            EXPECT_TRUE(d.doc.document.bitmaps.empty());
            EXPECT_EQ(d.SymbolNames(), c.symbols);
        }
        parsed.ExpectAllRead();
    }
};

TEST_F(ArtMissing, NoStarNoSquare) { ExpectNoArt(); }

// Files that are no movie, movies cut short, and movies without the tag
// wanted (each the other's) all count as missing.
TEST_F(ArtMissing, DamagedStarAndSquare)
{
    const std::string star = Staged("1005.swf");
    const std::string square = Staged("1006.swf");
    const std::pair<std::string, std::string> damages[] = {
        {"FWS not a movie", "FWS"},
        {star.substr(0, star.size() / 2), square.substr(0, square.size() - 20)},
        {square, star},
    };
    for (const auto& [for_star, for_square] : damages) {
        SCOPED_TRACE(for_star.size());
        Damage(1005, for_star);
        Damage(1006, for_square);
        ExpectNoArt();
    }
}

} // namespace
