// "Ping" in an install whose star is missing or damaged: the star's id is
// still used up, but nothing shows it: no star, no ping clip, no script to
// play it. The letter is built as usual in the movie and the document, and
// nothing placed names an id the movie lacks.
#include "../support/fx_clip_movie.h"
#include "../support/fx_picture_support.h"
#include "core/file_ops.h"
#include "effects/graphic_b/ping_effect.h"
#include "test_paths.h"

namespace {

using namespace picturetest;

std::string Staged(const char* name)
{
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(ReadRegularFile(std::string(QUILLET_BINARY_DIR) + "/share/quillet/rsrc/xDAS/" + name, 1 << 20, &bytes));
    return std::string(bytes.begin(), bytes.end());
}

class PingWithoutStar : public NoPictures {
protected:
    void ExpectTheLetterAlone()
    {
        PingEffect fx;
        {
            PictureMovie m(fx);
            // The star's id used up, then the effect clip and the item.
            EXPECT_EQ(m.Characters(), (std::map<std::uint16_t, std::uint16_t>{{2, 39}, {3, 39}}));
            EXPECT_TRUE(UndefinedPlacements(m.movie.tags, {kLetterClip}).empty());
            const DefineSpriteTag& clip = m.Sprite(2);
            EXPECT_EQ(clip.frame_count(), 21);
            EXPECT_EQ(fxtest::StopFrame(clip), 20);
            for (const std::string& line : m.Dump(2))
                EXPECT_EQ(line.find("ping"), std::string::npos) << line;
            const auto rest = fxtest::ShownAt(clip, 20);
            ASSERT_EQ(rest.size(), 1u);
            EXPECT_EQ(rest.at(1).alpha, 256);
            std::string log;
            EXPECT_TRUE(fxtest::SwfParserReads(m.movie.dir.path / "item.swf", log)) << log;
        }
        PictureDocument d(fx);
        EXPECT_TRUE(d.doc.document.bitmaps.empty());
        EXPECT_EQ(d.SymbolNames(), (std::vector<std::wstring>{L"Ping_FX3", L"FX_3"}));
        const std::vector<Lines> layers = d.Layers(L"Ping_FX3");
        ASSERT_EQ(layers.size(), 2u);
        EXPECT_EQ(layers[1], (Lines{"Actions", "d19", "d0 {stop();}"}));
    }
};

TEST_F(PingWithoutStar, MissingStar) { ExpectTheLetterAlone(); }

// A file that is no movie, a movie cut short, and a movie without a
// bitmap (the square's) all count as missing.
TEST_F(PingWithoutStar, DamagedStar)
{
    const std::string star = Staged("1005.swf");
    const std::string square = Staged("1006.swf");
    ASSERT_GT(star.size(), 100u);
    for (const std::string& bytes : {std::string("FWS not a movie"), star.substr(0, star.size() / 2), square}) {
        SCOPED_TRACE(bytes.size());
        Damage(1005, bytes);
        ExpectTheLetterAlone();
    }
}

} // namespace
