// Searches over tag lists and the headers of movie files.
#include <gtest/gtest.h>

#include "animation/swf_tag_helpers.h"
#include "project_test_support.h"
#include "swf/bitmap_tags.h"
#include "swf/control_tags.h"
#include "swf/define_shape_tag.h"
#include "swf/define_sprite_tag.h"
#include "swf/display_list_tags.h"
#include "swf/do_action_tag.h"
#include "swf/swf_compression.h"
#include "swf/swf_file_writer.h"

using qltest::Scratch;

namespace {

// Placements are what bring depths into these lists; the definitions made by WithId have just an
// id.
std::unique_ptr<PlaceObject2Tag> Place(std::uint16_t id, std::uint16_t depth)
{
    auto p = std::make_unique<PlaceObject2Tag>();
    p->SetCharacterId(id);
    p->depth = depth;
    return p;
}

template <typename T> std::unique_ptr<T> WithId(std::uint16_t id)
{
    auto t = std::make_unique<T>();
    t->SetId(id);
    return t;
}

} // namespace

TEST(SwfTagHelpers, FindMaxIdsSkipsTopDepthAndReadsInitActions)
{
    SwfTagList tags;
    tags.push_back(WithId<DefineShapeTag>(4));
    // Depth 65535 is passed over when the highest depth is sought, so the answer below is 3 from
    // the other placement.
    tags.push_back(Place(4, 65535));
    tags.push_back(Place(6, 3));
    auto init = std::make_unique<DoInitActionTag>();
    // No tag defines 12, yet it is the highest id in the list: the sprite an init action names
    // counts as an id in use.
    init->spriteId = 12;
    tags.push_back(std::move(init));
    // Both start above the right answers, so a search that kept the incoming values as its
    // starting maximum would fail.
    std::uint16_t id = 99, depth = 99;
    FindMaxIds(tags, id, depth);
    EXPECT_EQ(id, 12);
    EXPECT_EQ(depth, 3);
    // An empty list sets both to zero instead of leaving the 12 and 3 from before.
    FindMaxIds(SwfTagList(), id, depth);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(depth, 0);
}

TEST(SwfTagHelpers, FindCharacterDefinitionLooksInsideSprites)
{
    SwfTagList tags;
    auto sprite = WithId<DefineSpriteTag>(2);
    sprite->AddTag(WithId<DefineShape3Tag>(7), 0);
    // Both addresses are noted before the sprite moves into the list. Moving the unique_ptr does
    // not move the tag, so they stay good for the comparisons.
    const SwfTag* inner = sprite->Tags()[0];
    const SwfTag* spriteTag = sprite.get();
    tags.push_back(WithId<DefineShapeTag>(1));
    tags.push_back(std::move(sprite));
    // Shape 7 is not in the outer list; the search has to go down into sprite 2 to reach it.
    EXPECT_EQ(FindCharacterDefinition(7, tags), inner);
    EXPECT_EQ(FindCharacterDefinition(2, tags), spriteTag);
    EXPECT_EQ(FindCharacterDefinition(1, tags), tags[0].get());
    EXPECT_EQ(FindCharacterDefinition(5, tags), nullptr);
}

TEST(SwfTagHelpers, CollectsBitmapsWithTheirTablesOnce)
{
    SwfTagList tags;
    tags.push_back(std::make_unique<JpegTablesTag>());
    tags.push_back(WithId<DefineBitsTag>(3));
    tags.push_back(WithId<DefineShapeTag>(4));
    tags.push_back(WithId<DefineBitsLosslessTag>(5));
    std::vector<const SwfTag*> found;
    // The result follows the order of the ids, not of the tags: 5 gives the lossless bitmap, 3
    // gives the shared JPEG tables and then its own tag, the shape 4 is left out, and the second 3
    // adds nothing.
    CollectBitmapAndFontDefinitions(found, {5, 3, 4, 3}, tags);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0], tags[3].get());
    EXPECT_EQ(found[1], tags[0].get());
    EXPECT_EQ(found[2], tags[1].get());
    // False means nothing was added, for a null tag as well as for one already in the list.
    EXPECT_FALSE(AddUniqueTag(found, nullptr));
    EXPECT_FALSE(AddUniqueTag(found, tags[0].get()));
}

TEST(SwfTagHelpers, ShiftAndFindPlacement)
{
    SwfTagList tags;
    tags.push_back(WithId<DefineShapeTag>(1));
    tags.push_back(Place(1, 1));
    // Ids move by 10 and depths by 5. The placement's reference moves along with the definition, 1
    // to 11 in both, so the pair still matches when FindPlacement looks for it below.
    EXPECT_TRUE(ShiftTagIds(tags, 10, 5));
    EXPECT_EQ(dynamic_cast<SwfCharacterTag&>(*tags[0]).GetId(), 11);
    const auto& place = dynamic_cast<PlaceObject2Tag&>(*tags[1]);
    EXPECT_EQ(place.characterId, 11);
    EXPECT_EQ(place.depth, 6);
    EXPECT_EQ(FindPlacement(tags[0].get(), tags), tags[1].get());
    SwfTagList empty;
    EXPECT_TRUE(ShiftTagIds(empty, 1, 1));
}

TEST(SwfTagHelpers, ReadsHeadersOfPlainAndCompressedMovies)
{
    Scratch dir;
    {
        // The writer lives in its own block, so it is gone before the file is compressed and read.
        SwfFileWriter writer;
        writer.SetMovie(6400, 4800, 12.5f, 5);
        ASSERT_TRUE(writer.Begin(dir.At("plain.swf"), true));
        writer.AddTag(std::make_unique<SetBackgroundColorTag>(1, 2, 3));
        // No frame count is passed to SetMovie; the two ShowFrame tags are where the header's 2
        // comes from.
        writer.AddTag(std::make_unique<ShowFrameTag>());
        writer.AddTag(std::make_unique<ShowFrameTag>());
        writer.AddTag(std::make_unique<EndTag>());
        ASSERT_GT(writer.End(), 0u);
    }
    ASSERT_TRUE(CompressSwf(dir.At("plain.swf"), dir.At("packed.swf"), true));
    for (const char* name : {"plain.swf", "packed.swf"}) {
        SwfFileHeaderInfo info;
        ASSERT_TRUE(ReadSwfHeader(dir.At(name), info)) << name;
        EXPECT_EQ(info.width, 6400);
        EXPECT_EQ(info.height, 4800);
        // The header keeps the rate in 8.8 fixed point, where 12.5 fits exactly.
        EXPECT_FLOAT_EQ(info.frameRate, 12.5f);
        EXPECT_EQ(info.version, 5);
        EXPECT_EQ(info.frameCount, 2);
        EXPECT_EQ(info.compressed, std::string(name) == "packed.swf");
    }
    // Two bytes are less than the three-letter signature, let alone a whole header.
    qltest::WriteAll(dir / "short.swf", "FW");
    SwfFileHeaderInfo info;
    // Neither the short file nor the absent one may change info, so 42 must still be there at the
    // end.
    info.version = 42;
    EXPECT_FALSE(ReadSwfHeader(dir.At("short.swf"), info));
    EXPECT_FALSE(ReadSwfHeader(dir.At("none.swf"), info));
    EXPECT_EQ(info.version, 42);
}
