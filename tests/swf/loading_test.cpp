// Loading whole movies: files plain and compressed, the top-level parse, the
// tag loop's framing, sprite bodies, and prepared art from resource movies.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/path.h"
#include "swf/bitmap_tags.h"
#include "swf/control_tags.h"
#include "swf/define_shape_tag.h"
#include "swf/define_sprite_tag.h"
#include "swf/display_list_tags.h"
#include "swf/resource_movies.h"
#include "swf/swf_compression.h"
#include "swf/swf_header.h"
#include "swf/swf_reader.h"
#include "test_util.h"

namespace fs = std::filesystem;

namespace {

// Version 7, frame 0..11000 by 0..8000, 24.5 frames a second, 3 frames,
// written by hand; the file length is patched in by Movie().
const Bytes kHeader = B(
    {'F', 'W', 'S', 0x07, 0, 0, 0, 0, 0x78, 0x00, 0x05, 0x5F, 0x00, 0x00, 0x0F, 0xA0, 0x00, 0x80, 0x18, 0x03, 0x00});

Bytes Movie(const Bytes& tags)
{
    Bytes m = kHeader;
    m.insert(m.end(), tags.begin(), tags.end());
    const auto n = static_cast<std::uint32_t>(m.size());
    for (int i = 0; i < 4; ++i)
        m[4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(n >> (8 * i));
    return m;
}

// Background red, label "a", three frames, End.
const Bytes kTags
    = B({0x43, 0x02, 0xFF, 0x00, 0x00, 0xC2, 0x0A, 'a', 0x00, 0x40, 0x00, 0x40, 0x00, 0x40, 0x00, 0x00, 0x00});

class SwfLoading : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string templ = (fs::temp_directory_path() / "swf-load-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir_ = templ;
        const char* old = std::getenv("QUILLET_RESOURCE_DIR");
        hadOld_ = old != nullptr;
        if (hadOld_)
            saved_ = old;
        setenv("QUILLET_RESOURCE_DIR", dir_.c_str(), 1);
    }
    void TearDown() override
    {
        if (hadOld_)
            setenv("QUILLET_RESOURCE_DIR", saved_.c_str(), 1);
        else
            unsetenv("QUILLET_RESOURCE_DIR");
        fs::remove_all(dir_);
        Path::RemoveAppTempFolder();
    }
    Path At(const std::string& name) const { return Path((dir_ / name).wstring()); }
    void Put(const std::string& name, const Bytes& bytes) const
    {
        fs::create_directories((dir_ / name).parent_path());
        std::ofstream out(dir_ / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static std::vector<std::uint16_t> Codes(SwfReader& r)
    {
        std::vector<std::uint16_t> out;
        for (const auto& t : r.Tags())
            out.push_back(t->TagCode());
        return out;
    }
    fs::path dir_;
    std::string saved_;
    bool hadOld_ = false;
};

} // namespace

TEST_F(SwfLoading, LoadFilePlainAndCompressed)
{
    const Bytes movie = Movie(kTags);
    Put("m.swf", movie);
    SwfReader r;
    ASSERT_TRUE(r.LoadFile(At("m.swf"), true, 0, true));
    EXPECT_FALSE(r.compressed);
    EXPECT_EQ(r.header.version, 7);
    EXPECT_EQ(r.header.frameRate, 24.5f);
    EXPECT_EQ(r.FrameWidth(), 11000);
    EXPECT_EQ(r.FrameHeight(), 8000);
    EXPECT_EQ(Codes(r), (std::vector<std::uint16_t>{9, 43, 1, 1, 1, 0}));
    EXPECT_EQ(r.frameCount, 3); // one for every ShowFrame made
    EXPECT_EQ(static_cast<SetBackgroundColorTag*>(r.Tags()[0].get())->GetColor(), 0x0000FFu);
    EXPECT_EQ(static_cast<FrameLabelTag*>(r.Tags()[1].get())->label, L"a");
    r.DeleteTags(false);
    EXPECT_EQ(r.Tags().size(), 6u);
    r.DeleteTags(true);
    EXPECT_TRUE(r.Tags().empty());

    // Without parsing, and with a length that keeps only the header and the
    // background: the loop then ends on an End made from the missing data.
    ASSERT_TRUE(r.LoadFile(At("m.swf"), true, 26, false));
    EXPECT_TRUE(r.Tags().empty());
    ASSERT_TRUE(r.LoadFile(At("m.swf"), true, 26, true));
    EXPECT_EQ(Codes(r), (std::vector<std::uint16_t>{9, 0}));

    // A compressed movie loads through a temporary copy that is gone after.
    ASSERT_TRUE(CompressSwf(At("m.swf"), At("c.swf"), false));
    Path copy;
    ASSERT_TRUE(copy.MakeTempPath(L"_xxswfxx__.bin", true));
    SwfReader c;
    ASSERT_TRUE(c.LoadFile(At("c.swf"), true, 0, true));
    EXPECT_TRUE(c.compressed);
    EXPECT_EQ(Codes(c), (std::vector<std::uint16_t>{9, 43, 1, 1, 1, 0}));
    EXPECT_FALSE(copy.Exists());
}

TEST_F(SwfLoading, TopLevelKeepsRawTags)
{
    Put("m.swf", Movie(kTags));
    ASSERT_TRUE(CompressSwf(At("m.swf"), At("c.swf"), false));
    for (const char* name : {"m.swf", "c.swf"}) {
        SwfReader r;
        ASSERT_TRUE(r.LoadFileTopLevel(At(name)));
        EXPECT_EQ(r.compressed, name[0] == 'c');
        EXPECT_EQ(Codes(r), (std::vector<std::uint16_t>{9, 43, 1, 1, 1, 0}));
        EXPECT_NE(dynamic_cast<SetBackgroundColorTag*>(r.Tags()[0].get()), nullptr);
        EXPECT_NE(dynamic_cast<FrameLabelTag*>(r.Tags()[1].get()), nullptr);
        EXPECT_NE(dynamic_cast<RawTag*>(r.Tags()[2].get()), nullptr);
        EXPECT_NE(dynamic_cast<RawTag*>(r.Tags()[5].get()), nullptr);
        EXPECT_EQ(r.frameCount, 0);
        // Written back, the tags are the file's own bytes.
        SwfOutStream out;
        for (const auto& t : r.Tags())
            t->Write(out);
        EXPECT_EQ(out.Bytes(), kTags);
    }
}

TEST_F(SwfLoading, Failures)
{
    SwfReader r;
    EXPECT_FALSE(r.LoadFile(At("missing.swf"), true, 0, true));
    EXPECT_EQ(r.status, 1u);
    // A folder is not a movie, whatever its name.
    fs::create_directories(dir_ / "folder.swf");
    EXPECT_FALSE(r.LoadFileTopLevel(At("folder.swf")));
    EXPECT_EQ(r.status, 1u);
    Put("fxx.swf", B({'F', 'X', 'X', 6, 8, 0, 0, 0}));
    EXPECT_FALSE(r.LoadFile(At("fxx.swf"), true, 0, true));
    EXPECT_EQ(r.status, 2u);
    EXPECT_TRUE(r.Tags().empty());
    Put("broken.swf", B({'C', 'W', 'S', 6, 25, 0, 0, 0, 0x78, 0x9C, 0x01}));
    EXPECT_FALSE(r.LoadFile(At("broken.swf"), true, 0, true));
    EXPECT_EQ(r.status, 1u);
    // A length field far beyond the file reads what the file holds.
    Bytes lying = Movie(kTags);
    lying[4] = lying[5] = lying[6] = lying[7] = 0xFF;
    Put("lying.swf", lying);
    ASSERT_TRUE(r.LoadFile(At("lying.swf"), true, 0, true));
    EXPECT_EQ(Codes(r), (std::vector<std::uint16_t>{9, 43, 1, 1, 1, 0}));
}

TEST(SwfTagLoop, FramingAndFrameLimit)
{
    struct Case {
        Bytes tags;
        std::uint32_t frameLimit;
        std::vector<std::uint16_t> codes;
    };
    const Case cases[] = {
        // Three frames, stopped after the second ShowFrame.
        {B({0x40, 0x00, 0x40, 0x00, 0x40, 0x00, 0x00, 0x00}), 2, {1, 1}},
        // 0x003F with a long length is code 0: the loop stops there.
        {B({0x40, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x00}), 0, {1, 0}},
        // 0x0FFF is code 63, long form, kept raw; then the data ends in zeros.
        {B({0xFF, 0x0F, 0x02, 0x00, 0x00, 0x00, 0xAA, 0xBB}), 0, {63, 0}},
        // A long length that would pass the 32-bit range ends the data.
        {B({0xFF, 0x0F, 0xFF, 0xFF, 0xFF, 0xFF, 0x40, 0x00, 0x40, 0x00}), 0, {63, 0}},
    };
    for (const Case& c : cases) {
        SwfOutStream s;
        s.WriteBytes(c.tags);
        SwfReader r;
        r.LoadStream(s);
        r.ParseTags(nullptr, c.frameLimit);
        std::vector<std::uint16_t> codes;
        for (const auto& t : r.Tags())
            codes.push_back(t->TagCode());
        EXPECT_EQ(codes, c.codes);
    }
}

namespace {

// A reader that counts every byte its primitives look at.
class CountingReader : public SwfReader {
public:
    mutable std::size_t bytesLookedAt = 0;

protected:
    int ByteAt(std::uint32_t offset) const override
    {
        ++bytesLookedAt;
        return SwfReader::ByteAt(offset);
    }
};

} // namespace

TEST(SwfTagLoop, SpriteBodies)
{
    auto parse = [](const Bytes& bytes) {
        SwfOutStream s;
        s.WriteBytes(bytes);
        auto r = std::make_unique<SwfReader>();
        r->LoadStream(s);
        r->ParseTags(nullptr, 0);
        return r;
    };
    // id 1, 2 frames: PlaceObject2, ShowFrame, ShowFrame, End.
    {
        auto r = parse(B({0xCF, 0x09, 0x01, 0x00, 0x02, 0x00, 0x83, 0x06, 0x00, 0x01, 0x00, 0x40, 0x00, 0x40, 0x00,
            0x00, 0x00, 0x00, 0x00}));
        ASSERT_EQ(r->Tags().size(), 2u);
        auto* sprite = dynamic_cast<DefineSpriteTag*>(r->Tags()[0].get());
        ASSERT_NE(sprite, nullptr);
        std::vector<std::uint16_t> children;
        for (const SwfTag* t : sprite->Tags())
            children.push_back(t->TagCode());
        EXPECT_EQ(children, (std::vector<std::uint16_t>{26, 1, 1, 0}));
        EXPECT_EQ(sprite->frame_count(), 2);
    }
    // A sprite whose body holds only its id and frame count: its children
    // cannot reach into the movie's own tags, and it ends in an End of its
    // own.
    {
        auto r = parse(B({0xC4, 0x09, 0x01, 0x00, 0x02, 0x00, 0x40, 0x00, 0x00, 0x00}));
        std::vector<std::uint16_t> codes;
        for (const auto& t : r->Tags())
            codes.push_back(t->TagCode());
        EXPECT_EQ(codes, (std::vector<std::uint16_t>{39, 1, 0}));
        auto* sprite = static_cast<DefineSpriteTag*>(r->Tags()[0].get());
        ASSERT_EQ(sprite->Tags().size(), 1u);
        EXPECT_EQ(sprite->Tags()[0]->TagCode(), 0);
    }
    // Hundreds of empty sprite headers in a row are read once each, not
    // once per level of nesting: the bytes looked at stay a few per byte of
    // input, where reading them again at each level would take some 80,000.
    {
        Bytes many;
        for (int i = 0; i < 400; ++i)
            many.insert(many.end(), {0xC0, 0x09});
        many.insert(many.end(), {0x00, 0x00});
        SwfOutStream s;
        s.WriteBytes(many);
        CountingReader r;
        r.LoadStream(s);
        r.ParseTags(nullptr, 0);
        EXPECT_EQ(r.Tags().size(), 401u);
        EXPECT_LE(r.bytesLookedAt, 8 * many.size());
    }
}

TEST_F(SwfLoading, ResourceMovies)
{
    // Resource 1000: a DefineShape2 (id 7) before a DefineShape3.
    SwfOutStream shapes;
    DefineShape2Tag first;
    first.SetId(7);
    first.MakeRectangle(0, 0, 100, 100, nullptr, nullptr);
    first.Write(shapes);
    DefineShape3Tag second;
    second.SetId(8);
    second.MakeCircle(0, 0, 50, nullptr, nullptr);
    second.Write(shapes);
    EndTag().Write(shapes);
    Put("rsrc/xDAS/1000.swf", Movie(shapes.Bytes()));

    // Resource 1001: a JPEG2 and then a Lossless2.
    SwfOutStream bitmaps;
    const std::uint8_t jpeg[] = {0xFF, 0xD8, 0xFF, 0xD9};
    DefineBitsJPEG2Tag(3, jpeg, 4).Write(bitmaps);
    DefineBitsLossless2Tag lossless;
    lossless.SetId(4);
    lossless.SetWidth(2);
    lossless.SetHeight(1);
    const std::uint8_t zipped[] = {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01};
    lossless.SetData(zipped, sizeof zipped);
    lossless.Write(bitmaps);
    EndTag().Write(bitmaps);
    Put("rsrc/xDAS/1001.swf", Movie(bitmaps.Bytes()));

    // Resource 1002: the shape movie, compressed.
    ASSERT_TRUE(CompressSwf(At("rsrc/xDAS/1000.swf"), At("rsrc/xDAS/1002.swf"), false));

    // Resource 1004: the bitmap movie cut short in its Lossless2, whose
    // header still counts the whole movie.
    Bytes cut = Movie(bitmaps.Bytes());
    cut.resize(cut.size() - 6);
    Put("rsrc/xDAS/1004.swf", cut);

    auto shape = LoadShapeFromResource(1000);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->TagCode(), 22);
    EXPECT_EQ(shape->GetId(), 7);
    auto bitmap = LoadLosslessFromResource(1001);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->TagCode(), 36);
    EXPECT_EQ(bitmap->GetWidth(), 2);
    EXPECT_EQ(LoadJpeg3FromResource(1001), nullptr); // no such tag
    EXPECT_EQ(LoadShapeFromResource(1001), nullptr);
    EXPECT_EQ(LoadShapeFromResource(1002), nullptr); // not an uncompressed movie
    EXPECT_EQ(LoadShapeFromResource(1003), nullptr); // no such resource
    EXPECT_EQ(LoadLosslessFromResource(1004), nullptr); // cut short
}
