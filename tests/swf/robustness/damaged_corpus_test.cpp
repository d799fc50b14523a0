// Damaged copies of the corpus movie, cut short or with bits flipped, as a
// hostile or broken file would bring them: every load ends without a crash,
// a hang or a sanitizer finding, with no allocation out of proportion to the
// input, and yields null or a tag list ending in an End tag.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "corpus.h"
#include "swf/character_dependencies.h"
#include "swf/define_sprite_tag.h"
#include "swf/swf_compression.h"
#include "swf/swf_file_reader.h"
#include "swf/swf_reader.h"
#include "swf/swf_tag_index.h"
#include "test_util.h"

namespace fs = std::filesystem;

namespace {

// Fixed, so that a failure can be repeated.
constexpr std::uint32_t kSeed = 20261214;

// Uses a parsed movie the ways the program does: writes it back, collects
// what each character needs, renumbers it and writes it again.
void UseTags(SwfReader& r, std::size_t inputSize)
{
    ASSERT_FALSE(r.Tags().empty());
    EXPECT_EQ(r.Tags().back()->TagCode(), 0);
    SwfOutStream out(r.header.version);
    for (const auto& t : r.Tags())
        t->Write(out);
    // Nothing read is padded out to what a lying field claims. Records read
    // past the end of their data read as zeros and write a few bytes each,
    // so what comes back may be some times larger, never out of proportion.
    EXPECT_LE(out.Bytes().size(), 32 * inputSize + 65536);

    const SwfTagRefs refs = SwfTagRefsOf(r.Tags());
    SwfTagIndex index;
    index.Build(refs);
    for (const SwfTag* t : refs) {
        SwfTagRefs needs;
        index.CollectDependencies(t, needs);
        EXPECT_LE(needs.size(), refs.size());
    }
    for (const auto& t : r.Tags())
        t->ShiftIds(3, 1, 1);
    SwfOutStream again(r.header.version);
    for (const auto& t : r.Tags())
        t->Write(again);
}

void LoadFromMemory(const Bytes& movie)
{
    SwfReader r;
    if (r.OpenMemory(movie.data(), movie.size(), true, 0, true))
        UseTags(r, movie.size());
    // A caller that names a length of its own is held to the bytes as well.
    SwfReader sized;
    if (sized.OpenMemory(movie.data(), movie.size(), true, 0x7FFFFFFF, true))
        UseTags(sized, movie.size());
}

class DamagedCorpus : public ::testing::Test {
protected:
    void SetUp() override
    {
        movie_ = corpus::Movie(false);
        std::string templ = (fs::temp_directory_path() / "swf-damaged-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir_ = templ;
    }
    void TearDown() override
    {
        fs::remove_all(dir_);
        Path::RemoveAppTempFolder();
    }
    Path Put(const std::string& name, const Bytes& bytes) const
    {
        std::ofstream out(dir_ / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return Path((dir_ / name).wstring());
    }
    Bytes Flipped(std::mt19937& random, int flips) const
    {
        Bytes damaged = movie_;
        std::uniform_int_distribution<std::size_t> at(0, damaged.size() - 1);
        for (int i = 0; i < flips; ++i)
            damaged[at(random)] ^= static_cast<std::uint8_t>(1u << (random() % 8));
        return damaged;
    }
    Bytes movie_;
    fs::path dir_;
};

} // namespace

TEST_F(DamagedCorpus, TheUndamagedCorpusLoads)
{
    SwfReader r;
    ASSERT_TRUE(r.OpenMemory(movie_.data(), movie_.size(), true, 0, true));
    EXPECT_GT(r.Tags().size(), 50u);
    UseTags(r, movie_.size());
}

TEST_F(DamagedCorpus, TruncatedCopies)
{
    std::mt19937 random(kSeed);
    std::uniform_int_distribution<std::size_t> cut(0, movie_.size());
    for (int i = 0; i < 1500; ++i) {
        const std::size_t n = i < 64 ? static_cast<std::size_t>(i) : cut(random);
        LoadFromMemory(Bytes(movie_.begin(), movie_.begin() + static_cast<std::ptrdiff_t>(n)));
        if (HasFatalFailure())
            FAIL() << "cut at " << n;
    }
}

TEST_F(DamagedCorpus, BitFlippedCopies)
{
    std::mt19937 random(kSeed + 1);
    for (int i = 0; i < 2500; ++i) {
        LoadFromMemory(Flipped(random, 1 + i % 4));
        if (HasFatalFailure())
            FAIL() << "copy " << i;
    }
}

// Runs of 0xFF or 0x00 make lengths and counts lie as far as they can.
TEST_F(DamagedCorpus, OverwrittenRuns)
{
    std::mt19937 random(kSeed + 2);
    std::uniform_int_distribution<std::size_t> at(8, movie_.size() - 1);
    for (int i = 0; i < 1000; ++i) {
        Bytes damaged = movie_;
        const std::size_t from = at(random);
        const std::size_t n = std::min<std::size_t>(1 + random() % 6, damaged.size() - from);
        std::fill_n(damaged.begin() + static_cast<std::ptrdiff_t>(from), n, i % 2 ? 0xFF : 0x00);
        LoadFromMemory(damaged);
        if (HasFatalFailure())
            FAIL() << "copy " << i;
    }
}

// Files go through the file loaders, plain and compressed, the top-level
// parse and the header query.
TEST_F(DamagedCorpus, DamagedFiles)
{
    std::mt19937 random(kSeed + 3);
    Put("plain.swf", movie_);
    ASSERT_TRUE(CompressSwf(Path((dir_ / "plain.swf").wstring()), Path((dir_ / "packed.swf").wstring()), false));
    Bytes packed;
    {
        std::ifstream in(dir_ / "packed.swf", std::ios::binary);
        packed.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(packed.size(), 8u);
    std::uniform_int_distribution<std::size_t> inPacked(8, packed.size() - 1);
    for (int i = 0; i < 150; ++i) {
        Bytes damaged;
        if (i % 3 == 0) {
            damaged = packed;
            damaged[inPacked(random)] ^= static_cast<std::uint8_t>(1u << (random() % 8));
        } else if (i % 3 == 1) {
            damaged = Flipped(random, 2);
        } else {
            damaged.assign(movie_.begin(), movie_.begin() + static_cast<std::ptrdiff_t>(random() % movie_.size()));
        }
        const Path path = Put("damaged.swf", damaged);
        SwfReader r;
        if (r.LoadFile(path, true, 0, true))
            UseTags(r, damaged.size() * (r.compressed ? 64 : 1));
        SwfReader top;
        if (top.LoadFileTopLevel(path)) {
            ASSERT_FALSE(top.Tags().empty());
            EXPECT_EQ(top.Tags().back()->TagCode(), 0);
        }
        SwfFileReader header;
        header.Open(path, true);
        header.Close();
        if (HasFatalFailure())
            FAIL() << "file " << i;
    }
}

// Sprites inside sprites far deeper than any movie nests them.
TEST_F(DamagedCorpus, DeepSprites)
{
    const int depth = 5000;
    Bytes tags;
    for (int i = 0; i < depth; ++i) {
        // DefineSprite, long form; the length runs to the end of the movie.
        const std::uint32_t length = static_cast<std::uint32_t>((depth - i) * 10 + 2);
        tags.insert(tags.end(), {0xFF, 0x09});
        for (int b = 0; b < 4; ++b)
            tags.push_back(static_cast<std::uint8_t>(length >> (8 * b)));
        tags.insert(tags.end(), {0x01, 0x00, 0x01, 0x00});
    }
    tags.insert(tags.end(), {0x00, 0x00});
    Bytes movie = B({'F', 'W', 'S', 6, 0, 0, 0, 0, 0x00, 0x00, 0x0C, 0x01, 0x00});
    movie.insert(movie.end(), tags.begin(), tags.end());
    const auto n = static_cast<std::uint32_t>(movie.size());
    for (int b = 0; b < 4; ++b)
        movie[4 + static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(n >> (8 * b));
    LoadFromMemory(movie);

    // The top-level sprite holds the next, and so on 32 levels down; the
    // sprite at the cap keeps no children, however many the data holds.
    SwfReader r;
    ASSERT_TRUE(r.OpenMemory(movie.data(), movie.size(), true, 0, true));
    ASSERT_FALSE(r.Tags().empty());
    const auto* sprite = dynamic_cast<const DefineSpriteTag*>(r.Tags().front().get());
    int levels = 0;
    while (sprite != nullptr) {
        ++levels;
        const DefineSpriteTag* inner = nullptr;
        for (const SwfTag* t : sprite->Tags())
            if (t->TagCode() == 39) {
                inner = dynamic_cast<const DefineSpriteTag*>(t);
                break;
            }
        if (inner == nullptr)
            EXPECT_TRUE(sprite->Tags().empty()) << "level " << levels;
        sprite = inner;
    }
    EXPECT_EQ(levels, 33);
}
