// The resources the build makes from the effect art, read back through the
// loaders the effects use; the tool's determinism; and a malformed source
// failing the tool (and so the build) with nothing written in its place.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "../core/tool_runner.h"
#include "art_shape_builder.h"
#include "art_test_support.h"
#include "core/app_services.h"
#include "core/file_ops.h"
#include "core/jpeg_bitmap.h"
#include "core/localized_strings.h"
#include "core/path.h"
#include "effect_art_builder.h"
#include "fla/fla_archive.h"
#include "fla/fla_media.h"
#include "fla/fla_shape.h"
#include "swf/bitmap_tags.h"
#include "swf/define_shape_tag.h"
#include "swf/resource_movies.h"

namespace fs = std::filesystem;

namespace {

using arttest::Bytes;
using arttest::Inflate;
using arttest::Text;

// The art sources are the input of the tool runs and of the comparisons below, and the build's
// folder holds the resources made from them. The tests only read these two folders; whatever they
// change or write goes into scratch folders.
const fs::path kArtSources = arttest::ArtSources();
const fs::path kBuilt = QUILLET_EFFECT_ART_DIR;

// The document's bitmap data ends with 0, width x 20, 0, height x 20.
std::int32_t Word(const Bytes& b, std::size_t at)
{
    // The low byte comes first, so 5C 03 00 00 reads as 0x35C, which is 860 or 43 x 20. The top
    // byte is widened to unsigned before its shift, because a byte of 0x80 or more shifted by 24
    // does not fit a signed int. Nothing checks the range: the caller makes sure that at + 3 lies
    // inside the vector.
    return static_cast<std::int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24);
}

// The build's resources, found as a program in the build tree finds its
// data: through the default resource root, with no QUILLET_RESOURCE_DIR.
class EffectArtResources : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The value is copied before unsetenv, since the pointer getenv returns need not stay
        // valid once the environment changes.
        const char* old = std::getenv("QUILLET_RESOURCE_DIR");
        had_ = old != nullptr;
        if (had_)
            saved_ = old;
        unsetenv("QUILLET_RESOURCE_DIR");
        // The reset follows the change of the variable here and in TearDown, so the texts are
        // dropped on both sides of the switch between resource roots.
        ResetLocalizedStrings();
    }
    void TearDown() override
    {
        // When the variable was unset to begin with, SetUp has left it that way and there is
        // nothing to put back.
        if (had_)
            setenv("QUILLET_RESOURCE_DIR", saved_.c_str(), 1);
        ResetLocalizedStrings();
    }
    // Kept apart from the saved text because a variable set to an empty string is not the same as
    // an unset one, and TearDown must restore either state.
    bool had_ = false;
    std::string saved_;
};

} // namespace

TEST_F(EffectArtResources, TheStagedTreeHoldsTheArtBesideTheOtherData)
{
    std::string root;
    ASSERT_TRUE(GetResourceRoot().GetNativePath(root));
    // Equivalent asks whether both paths lead to the same folder, so a symbolic link or another
    // spelling of the path still passes.
    EXPECT_TRUE(fs::equivalent(root, kBuilt)) << root;
    for (const auto& art : kEffectArt)
        for (std::uint32_t type : {FourCC("xDAS"), FourCC("xDAF")}) {
            SCOPED_TRACE(art.id);
            AppResourceHandle handle = nullptr;
            std::uint32_t size = 0;
            // Each id must exist under both types, the movie's and the document's. The size checks
            // after this are EXPECTs, which do not leave the test, so a wrong size still reaches
            // the release of the handle.
            ASSERT_TRUE(GetAppResource(type, art.id, &handle, &size));
            ASSERT_NE(handle, nullptr);
            // A document bitmap ends with four words of size data, 16 bytes, so a record of just
            // 16 bytes would hold no picture.
            EXPECT_GT(size, 16u);
            EXPECT_EQ(handle->bytes.size(), size);
            ReleaseAppResource(handle);
        }
    // The texts and the window layouts come from the same tree.
    EXPECT_TRUE(LookupLocalizedString(10000).has_value());
    EXPECT_TRUE(fs::is_regular_file(fs::path(root) / "layouts/main/IDR_MENU.ui"));
    EXPECT_TRUE(fs::is_regular_file(fs::path(root) / "layouts/main/IDD_MAIN_DIALOG.ui"));
}

TEST_F(EffectArtResources, ShapesAreCentredAndSizedForA25PointLetter)
{
    for (std::int16_t id : {1000, 1002}) {
        SCOPED_TRACE(id);
        const auto shape = LoadShapeFromResource(id);
        ASSERT_TRUE(shape);
        ASSERT_TRUE(shape->bounds);
        const SwfRect& b = *shape->bounds;
        // The sum of two opposite bounds is twice the centre: bounds of -240 and 270 add up to 30,
        // a centre 15 twips off the origin. That is why the limit is 40 for 20 twips.
        EXPECT_LE(std::abs(b.xmin + b.xmax), 40); // centre within 20 twips
        EXPECT_LE(std::abs(b.ymin + b.ymax), 40);
        // A point is 20 twips, so a 25 point letter is 500 twips high, and the range of 300 to 800
        // lies around that size.
        for (std::int32_t size : {b.xmax - b.xmin, b.ymax - b.ymin}) {
            EXPECT_GE(size, 300);
            EXPECT_LE(size, 800);
        }
        // Solid and gradient fills only: a bitmap fill would name a
        // character the effect's movie does not define.
        for (const auto& fill : shape->shape->fillStyles->styles)
            EXPECT_TRUE(fill->type == 0x00 || fill->type == 0x12) << int(fill->type);
    }
}

TEST_F(EffectArtResources, ExplosionIsA150PixelBurstWithClearAndSolidPixels)
{
    const auto burst = LoadLosslessFromResource(1001);
    ASSERT_TRUE(burst);
    EXPECT_EQ(burst->TagCode(), 36);
    EXPECT_EQ(burst->GetFormat(), 5);
    EXPECT_EQ(burst->GetWidth(), 150);
    EXPECT_EQ(burst->GetHeight(), 150);
    // Inflate leaves room for one byte more than it is asked for. Of the 90000 bytes wanted here,
    // a stream one byte too long gives 90001 and a longer or broken one gives none, so the size
    // check catches both before the loop indexes the pixels.
    const Bytes argb = Inflate(burst->data, 150 * 150 * 4);
    ASSERT_EQ(argb.size(), 150u * 150u * 4u);
    int clear = 0, solid = 0;
    for (std::size_t i = 0; i < argb.size(); i += 4) {
        // Alpha is the first of the four bytes of a pixel, and each comparison adds 0 or 1 to its
        // count. Partly clear pixels count in neither.
        clear += argb[i] == 0;
        solid += argb[i] == 255;
    }
    EXPECT_GT(clear, 0);
    EXPECT_GT(solid, 0);
    EXPECT_EQ(argb[0], 0); // a corner: no square edge
}

TEST_F(EffectArtResources, FlameSmokeAndStarAreJpegsWithAlphaPlanes)
{
    const struct {
        std::int16_t id;
        std::uint32_t width, height;
    } pictures[] = {{1003, 43, 50}, {1004, 48, 53}, {1005, 150, 162}};
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.id);
        const auto tag = LoadJpeg3FromResource(p.id);
        ASSERT_TRUE(tag);
        JpegBitmap jpeg;
        ASSERT_TRUE(jpeg.Decode(tag->data.data(), tag->data.size()));
        EXPECT_EQ(jpeg.GetWidth(), p.width);
        EXPECT_EQ(jpeg.GetHeight(), p.height);
        // The offset to the alpha data equals the length of the JPEG, as the alpha plane follows
        // it in the tag. The plane has one byte a pixel, 43 x 50 or 2150 for the first picture.
        EXPECT_EQ(tag->alphaDataOffset, tag->data.size());
        EXPECT_EQ(Inflate(tag->alphaData, p.width * p.height).size(), p.width * p.height);

        // The document's bitmap holds the same JPEG and its own size.
        struct Bitmap : FlaBitmap {
            // Only LoadResource and image_bytes matter here, so the record writer does nothing and
            // returns 0.
            std::uint32_t WriteRecord(FlaArchive&) override { return 0; }
        } bitmap;
        ASSERT_TRUE(bitmap.LoadResource(p.id));
        const Bytes& data = bitmap.image_bytes;
        // This must stop the test on failure: the std::equal below reads as many bytes from data
        // as the tag's JPEG has, and the offsets from the end need at least 16.
        ASSERT_EQ(data.size(), tag->data.size() + 16);
        EXPECT_TRUE(std::equal(tag->data.begin(), tag->data.end(), data.begin()));
        const std::size_t end = data.size();
        EXPECT_EQ(Word(data, end - 16), 0);
        EXPECT_EQ(Word(data, end - 12), static_cast<std::int32_t>(p.width * 20));
        EXPECT_EQ(Word(data, end - 8), 0);
        EXPECT_EQ(Word(data, end - 4), static_cast<std::int32_t>(p.height * 20));
    }
}

TEST_F(EffectArtResources, StarIsSolidAtItsHeartAndClearAround)
{
    const auto star = LoadJpeg3FromResource(1005);
    ASSERT_TRUE(star);
    EXPECT_EQ(star->TagCode(), 35);
    const Bytes alpha = Inflate(star->alphaData, 150 * 162);
    ASSERT_EQ(alpha.size(), 150u * 162u);
    // The plane is stored row by row, so a pixel is at y x width + x. Row 81, column 75 is the
    // middle of 150 x 162, and row 161, column 149 is the last byte.
    EXPECT_EQ(alpha[81 * 150 + 75], 255) << "the heart";
    EXPECT_EQ(alpha[0], 0) << "a corner";
    EXPECT_EQ(alpha[161 * 150 + 149], 0) << "the other corner";
}

TEST_F(EffectArtResources, SquareIs1150TwipsHighAboutTheOrigin)
{
    const auto square = LoadShapeFromResource(1006);
    ASSERT_TRUE(square);
    EXPECT_EQ(square->TagCode(), 32);
    ASSERT_TRUE(square->bounds);
    const SwfRect& b = *square->bounds;
    // The bounds are compared exactly, with no tolerance as for the ball and the fence: 575 twips
    // on either side of the origin make 1150.
    EXPECT_EQ(b.ymin, -575);
    EXPECT_EQ(b.ymax, 575);
    EXPECT_EQ(b.xmin, -575);
    EXPECT_EQ(b.xmax, 575);
    ASSERT_EQ(square->shape->fillStyles->styles.size(), 1u);
    EXPECT_EQ(square->shape->fillStyles->styles[0]->type, 0x00);
}

TEST_F(EffectArtResources, ExplosionBitmapRecordIsAJpegOfItsSize)
{
    struct Bitmap : FlaBitmap {
        std::uint32_t WriteRecord(FlaArchive&) override { return 0; }
    } bitmap;
    // The same id is a lossless bitmap in the movie resource but a JPEG in the document's. Its
    // size words hold 150 x 20, which is 3000, and the decoder is given the data without those
    // last 16 bytes.
    ASSERT_TRUE(bitmap.LoadResource(1001));
    const Bytes& data = bitmap.image_bytes;
    ASSERT_GT(data.size(), 16u);
    const std::size_t end = data.size();
    EXPECT_EQ(Word(data, end - 16), 0);
    EXPECT_EQ(Word(data, end - 12), 3000);
    EXPECT_EQ(Word(data, end - 8), 0);
    EXPECT_EQ(Word(data, end - 4), 3000);
    JpegBitmap jpeg;
    ASSERT_TRUE(jpeg.Decode(data.data(), data.size() - 16));
    EXPECT_EQ(jpeg.GetWidth(), 150u);
    EXPECT_EQ(jpeg.GetHeight(), 150u);
}

TEST_F(EffectArtResources, ShapeRecordsAreWhatFlaShapeWritesForTheSources)
{
    for (const auto& [id, file] :
        {std::pair<std::int16_t, const char*>{1000, "ball.shape"}, {1002, "fence.shape"}, {1006, "square.shape"}}) {
        SCOPED_TRACE(file);
        ShapeSource source;
        std::string error;
        ASSERT_TRUE(source.Parse(Text(kArtSources / file), &error)) << error;
        FlaShape loaded;
        ASSERT_TRUE(loaded.LoadResource(id));
        // Both sides pass through the same serialiser, one loaded from the built resource and one
        // made here from the source text. A resource left over from an earlier source would
        // differ.
        EXPECT_EQ(SerialiseFlaShape(loaded), SerialiseFlaShape(*MakeFlaShape(source)));
    }
}

TEST(EffectArtTool, TwoRunsWriteTheSameBytesAsTheBuild)
{
    ScratchDir first, second;
    for (const ScratchDir* dir : {&first, &second}) {
        const ToolResult run = RunTool({QUILLET_EFFECT_ART_TOOL, kArtSources.string(), dir->path().string()}, true);
        ASSERT_EQ(run.status, 0) << run.output;
    }
    int files = 0;
    for (const auto& art : kEffectArt) {
        const std::string id = std::to_string(art.id);
        for (const fs::path& relative : {fs::path("rsrc/xDAS") / (id + ".swf"), fs::path("rsrc/xDAF") / id}) {
            SCOPED_TRACE(relative.string());
            const Bytes a = ReadBytes(first.path() / relative);
            // ReadBytes returns an empty vector for a file it cannot open, so without this check
            // files missing from both runs would compare as equal.
            ASSERT_FALSE(a.empty());
            EXPECT_EQ(ReadBytes(second.path() / relative), a);
            EXPECT_EQ(ReadBytes(kBuilt / relative), a);
            ++files;
        }
    }
    // Seven pieces of art with two files each. The count keeps the loops from passing with fewer
    // resources than expected.
    EXPECT_EQ(files, 14);
}

TEST(EffectArtTool, MalformedSourceFailsWithItsFileAndLine)
{
    ScratchDir sources, output;
    // The whole set is copied, so the edited fence is the only source that can stop the tool.
    for (const auto& art : kEffectArt)
        fs::copy_file(kArtSources / art.source, sources.path() / art.source);
    // A fence edge pushed past the coordinate limit.
    std::string fence = Text(kArtSources / "fence.shape");
    // The 12 is the length of the text searched for. If the fence no longer has that line, find
    // returns npos and replace throws, so the test cannot go on with an unchanged source.
    fence.replace(fence.find("line 320 280"), 12, "line 9000 280");
    // The stream is a temporary, closed at the end of this statement, so the tool started next
    // reads the complete file.
    std::ofstream(sources.path() / "fence.shape", std::ios::trunc) << fence;

    const ToolResult run = RunTool({QUILLET_EFFECT_ART_TOOL, sources.path().string(), output.path().string()}, true);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("fence.shape: line "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\"9000\" is not a whole number of twips"), std::string::npos) << run.output;
    // The resources before the fence are made; nothing is written for the
    // fence or after it, and nothing half-written is left.
    std::set<std::string> written;
    for (const auto& entry : fs::recursive_directory_iterator(output.path()))
        if (entry.is_regular_file())
            written.insert(fs::relative(entry.path(), output.path()).string());
    // Ids 1000 and 1001 come before the fence, 1002, and each has both of its files. Sets are
    // compared because a directory walk has no fixed order.
    EXPECT_EQ(written,
        (std::set<std::string>{"rsrc/xDAF/1000", "rsrc/xDAF/1001", "rsrc/xDAS/1000.swf", "rsrc/xDAS/1001.swf"}));

    // A missing source and a wrong picture size are refused as well.
    fs::remove(sources.path() / "fence.shape");
    const ToolResult missing
        = RunTool({QUILLET_EFFECT_ART_TOOL, sources.path().string(), output.path().string()}, true);
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("fence.shape: cannot read it"), std::string::npos) << missing.output;

    std::string error;
    // The good fence is put back so that the build gets past it and stops at the smoke picture.
    // The builder is called directly here, which gives the error text without a process.
    fs::copy_file(kArtSources / "fence.shape", sources.path() / "fence.shape");
    std::string smoke = Text(kArtSources / "smoke.picture");
    smoke.replace(smoke.find("size 48 53"), 10, "size 48 54");
    std::ofstream(sources.path() / "smoke.picture", std::ios::trunc) << smoke;
    EXPECT_FALSE(BuildEffectArt(sources.path().string(), output.path().string(), &error));
    EXPECT_NE(error.find("smoke.picture: the picture must be 48 x 53 pixels"), std::string::npos) << error;

    // With no folders given the tool ends with 2, which sets wrong usage apart from the 1 of a
    // source it refuses.
    const ToolResult usage = RunTool({QUILLET_EFFECT_ART_TOOL}, true);
    EXPECT_EQ(usage.status, 2);
}
