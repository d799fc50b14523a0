// The effects with ready-made pictures in an install whose pictures are
// missing or damaged: every picture, the clips that show it and the
// script that tints it are left out, the letters are built as usual, and
// nothing placed names an id that nothing defines.
#include <filesystem>
#include <fstream>

#include "../support/fx_player_support.h"
#include "animation/fla_export.h"
#include "animation/movie_builder.h"
#include "core/app_services.h"
#include "core/path.h"
#include "effects/graphic_a/ball_effect.h"
#include "effects/graphic_a/blast_effect.h"
#include "effects/graphic_a/fence_effect.h"
#include "effects/graphic_a/fire_effect.h"
#include "ready_pictures_support.h"

namespace {

namespace fs = std::filesystem;
using namespace picturetest;

// A data tree like the staged one, without the pictures 1000 to 1004:
// the movies of 1001 and 1004 are there but damaged, the documents' all
// missing. QUILLET_RESOURCE_DIR points at it while the test runs.
class DamagedPictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string native;
        GetResourceRoot().GetNativePath(native);
        const fs::path staged = native;
        ASSERT_TRUE(fs::exists(staged / "rsrc" / "xDAS" / "1000.swf")) << staged;
        root_ = dir_.path / "quillet";
        fs::create_directories(root_);
        for (const auto& entry : fs::directory_iterator(staged))
            if (entry.path().filename() != "rsrc")
                fs::create_directory_symlink(entry.path(), root_ / entry.path().filename());
        fs::create_directories(root_ / "rsrc" / "xDAS");
        fs::create_directories(root_ / "rsrc" / "xDAF");
        for (const char* id : {"1001", "1004"})
            std::ofstream(root_ / "rsrc" / "xDAS" / (std::string(id) + ".swf")) << "FWS not a movie";
        const char* old = std::getenv("QUILLET_RESOURCE_DIR");
        had_ = old != nullptr;
        saved_ = old ? old : "";
        setenv("QUILLET_RESOURCE_DIR", root_.c_str(), 1);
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

    fxtest::TempDir dir_;
    fs::path root_;
    bool had_ = false;
    std::string saved_;
};

TEST_F(DamagedPictures, EachEffectBuildsItsLetterAlone)
{
    struct Case {
        std::unique_ptr<text_fx> fx;
        // The movie's characters: the pictures' ids used up, then the
        // effect clip and the item.
        std::map<std::uint16_t, std::uint16_t> characters;
        std::uint16_t letter_depth;
    };
    Case cases[] = {
        {std::make_unique<BallEffect>(), {{1, 39}, {2, 39}}, 1},
        {std::make_unique<BlastEffect>(), {{2, 39}, {3, 39}}, 1},
        {std::make_unique<FenceEffect>(), {{1, 39}, {2, 39}}, 2},
        {std::make_unique<FireEffect>(), {{3, 39}, {4, 39}}, 1},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(fxtest::Narrow(c.fx->name));
        {
            PictureMovie m(*c.fx);
            EXPECT_EQ(m.Characters(), c.characters);
            const std::uint16_t clip_id = m.item - 1;
            const Lines lines = m.Dump(clip_id);
            for (const std::string& line : lines) {
                EXPECT_EQ(line.find("ConstantPool"), std::string::npos) << line;
                if (line.find("place") != std::string::npos) {
                    EXPECT_NE(line.find("'ltr'"), std::string::npos) << line;
                }
            }
            const DefineSpriteTag& clip = m.Sprite(clip_id);
            const int stop = fxtest::StopFrame(clip);
            ASSERT_GE(stop, 0);
            const auto shown = fxtest::ShownAt(clip, stop);
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown.begin()->first, c.letter_depth);
            EXPECT_EQ(shown.begin()->second.sx, 65536);
            EXPECT_EQ(shown.begin()->second.alpha, 256);
            EXPECT_TRUE(UndefinedPlacements(m.movie.tags, {kLetterClip}).empty());
        }
        PictureDocument d(*c.fx);
        EXPECT_TRUE(d.doc.document.bitmaps.empty());
        const std::vector<std::wstring> names = d.SymbolNames();
        ASSERT_FALSE(names.empty());
        EXPECT_EQ(names.front(), std::wstring(c.fx->name) + L"_FX3");
    }
}

class DamagedPicturesProject : public DamagedPictures {
protected:
    void SetUp() override
    {
        DamagedPictures::SetUp();
        EffectRegistry::Get().Reset();
        UseEffectFamilies();
        EffectRegistry::Get().RegisterAll();
    }
    void TearDown() override
    {
        EffectRegistry::Get().Reset();
        DamagedPictures::TearDown();
    }
};

// A project of the four effects is published and exported all the same.
TEST_F(DamagedPicturesProject, ProjectIsPublishedAndExported)
{
    std::vector<fxtest::PlayedItem> items;
    int y = 20;
    for (const char* fx : {"name=\"Ball\"", "name=\"Blast\"", "name=\"Fence\"", "name=\"Fire\""}) {
        items.push_back({.text = "Hip", .x = 20, .y = y, .fx = fx});
        y += 80;
    }
    const fs::path project = dir_.path / "pictures.qlt";
    std::ofstream(project) << fxtest::ProjectXml(400, 340, 28, items);
    text_data doc;
    ASSERT_TRUE(playertest::ReadProject(project, doc));
    ASSERT_EQ(doc.ItemCount(), 4);

    const fs::path movie = dir_.path / "pictures.swf";
    SwfBuildResult result;
    ASSERT_TRUE(BuildSwfMovie(doc, Path(movie.wstring()), -1, false, &result)) << fxtest::Narrow(result.error);
    const auto tags = fxtest::ReadMovieTags(movie);
    ASSERT_FALSE(tags.empty());
    EXPECT_TRUE(UndefinedPlacements(tags).empty()) << ::testing::PrintToString(UndefinedPlacements(tags));
    // The independent reader takes the movie.
    const fs::path parsed = dir_.path / "parsed.txt";
    EXPECT_EQ(
        fxtest::RunProgram({"node", (playertest::Harness() / "parse.mjs").string(), movie.string(), "--tags"}, parsed),
        0)
        << fxtest::Slurp(parsed);

    const fs::path fla = dir_.path / "pictures.fla";
    ASSERT_TRUE(ExportFla(doc, Path(fla.wstring()), 7));
    EXPECT_GT(fs::file_size(fla), 0u);
}

} // namespace
