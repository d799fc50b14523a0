// What a character of a parsed movie needs in order to be shown elsewhere.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "swf/bitmap_tags.h"
#include "swf/button_tags.h"
#include "swf/character_dependencies.h"
#include "swf/control_tags.h"
#include "swf/define_edit_text_tag.h"
#include "swf/define_morph_shape_tag.h"
#include "swf/define_shape_tag.h"
#include "swf/define_sprite_tag.h"
#include "swf/display_list_tags.h"
#include "swf/font_tags.h"
#include "swf/swf_tag_index.h"
#include "swf/text_tags.h"

namespace {

using Owned = std::vector<std::unique_ptr<SwfTag>>;

// Returns a plain pointer for later comparisons while the list takes ownership. The pointer is
// read before the move, since the unique_ptr is null afterwards. It stays good as the vector
// grows, because growth moves the unique_ptrs and not the tags they own.
template <typename T> T* Add(Owned& movie, std::unique_ptr<T> tag)
{
    T* raw = tag.get();
    movie.push_back(std::move(tag));
    return raw;
}

// The bitmap id is stored without any check that such a bitmap exists, so a test may name one that
// its movie does not define.
std::unique_ptr<DefineShape3Tag> BitmapShape(std::uint16_t id, std::uint16_t bitmapId, std::uint8_t type = 0x41)
{
    auto fill = std::make_unique<SwfFillStyle>(true);
    fill->type = type;
    fill->bitmapId = bitmapId;
    fill->matrix = std::make_unique<SwfMatrix>();
    auto shape = std::make_unique<DefineShape3Tag>();
    shape->SetId(id);
    shape->MakeRectangle(0, 0, 100, 100, std::move(fill), nullptr);
    return shape;
}

// Makes one record per id, in the order given. That order matters to the tests, as the expected
// lists follow it. An id may be undefined, or the button's own.
std::unique_ptr<DefineButton2Tag> Button(std::uint16_t id, std::initializer_list<std::uint16_t> characters)
{
    auto button = std::make_unique<DefineButton2Tag>();
    button->SetId(id);
    for (std::uint16_t c : characters) {
        auto rec = std::make_unique<ButtonRecord>();
        rec->stateFlags = 0x08;
        rec->characterId = c;
        button->AddRecord(std::move(rec));
    }
    return button;
}

// A font listed twice gives two style records, so {9, 9} makes a text that names font 9 twice.
std::unique_ptr<DefineText2Tag> Text(std::uint16_t id, std::initializer_list<std::uint16_t> fonts)
{
    auto text = std::make_unique<DefineText2Tag>();
    text->SetId(id);
    for (std::uint16_t f : fonts) {
        auto style = std::make_unique<TextStyleRecord>();
        style->SetFontId(f);
        style->SetTextHeight(240);
        text->records.push_back(std::move(style));
    }
    return text;
}

// Ownership goes to the caller, so the same helper serves both a movie's own list and the tags
// inside a sprite.
std::unique_ptr<PlaceObject2Tag> Place(std::uint16_t id, std::uint16_t depth)
{
    auto p = std::make_unique<PlaceObject2Tag>();
    p->SetCharacterId(id);
    p->depth = depth;
    return p;
}

} // namespace

TEST(Dependencies, ShapeBitmapsAndTheirTables)
{
    Owned movie;
    auto* bg = Add(movie, std::make_unique<SetBackgroundColorTag>(1, 2, 3));
    auto* tables = Add(movie, std::make_unique<JpegTablesTag>());
    auto* jpeg = Add(movie, std::make_unique<DefineBitsTag>());
    jpeg->SetId(1);
    auto* lossless = Add(movie, std::make_unique<DefineBitsLosslessTag>());
    lossless->SetId(2);
    auto* smooth = Add(movie, std::make_unique<DefineBitsLossless2Tag>());
    smooth->SetId(3);
    auto* onJpeg = Add(movie, BitmapShape(10, 1));
    auto* onLossless = Add(movie, BitmapShape(11, 2, 0x40));
    // Non-smoothed fills need their bitmaps just the same.
    auto* onSmooth = Add(movie, BitmapShape(12, 3, 0x43));
    // Taken once the movie is complete: the expected lists compare addresses of these same tags.
    const SwfTagRefs tags = SwfTagRefsOf(movie);

    // One collector serves three shapes in turn. Each expected list holds just that shape's needs,
    // so Collect has to start afresh and not add to the previous result. The shape asked about is
    // not part of its own list.
    ShapeDependencies deps;
    ASSERT_TRUE(deps.Collect(onJpeg, tags));
    EXPECT_EQ(deps.dependencies.List(), (SwfTagRefs{tables, jpeg}));
    EXPECT_EQ(deps.background, bg);
    ASSERT_TRUE(deps.Collect(onLossless, tags));
    EXPECT_EQ(deps.dependencies.List(), (SwfTagRefs{lossless}));
    ASSERT_TRUE(deps.Collect(onSmooth, tags));
    EXPECT_EQ(deps.dependencies.List(), (SwfTagRefs{smooth}));
    EXPECT_FALSE(deps.Collect(nullptr, tags));

    SwfTagIndex index;
    index.Build(tags);
    SwfTagRefs out;
    // The index adds to the list it is handed, unlike Collect above. After the bitmap the list is
    // {tables}; the shape then adds jpeg alone, giving {tables, jpeg}. A caller wanting a separate
    // result must clear the list first.
    index.CollectDependencies(jpeg, out);
    EXPECT_EQ(out, (SwfTagRefs{tables}));
    index.CollectDependencies(onJpeg, out); // the tables are not repeated
    EXPECT_EQ(out, (SwfTagRefs{tables, jpeg}));

    // A morph shape's code lies above the codes the index collects for.
    Owned more;
    auto* morph = Add(more, std::make_unique<DefineMorphShapeTag>());
    morph->SetId(20);
    out.clear();
    index.CollectDependencies(morph, out);
    EXPECT_TRUE(out.empty());

    // This lookup starts from an id instead of a tag, and its result includes the definition
    // itself, preceded by the tables it needs.
    ButtonDependencies byId;
    ASSERT_TRUE(byId.AddDefinitionsById(1, tags));
    ASSERT_TRUE(byId.AddDefinitionsById(1, tags));
    EXPECT_EQ(byId.byId, (SwfTagRefs{tables, jpeg, tables, jpeg})); // no check for repeats
}

TEST(Dependencies, TextsNeedTheirFontsOnce)
{
    Owned movie;
    // The font info stands ahead of its font here, and the expected list keeps that order. The
    // sprite test below has the two the other way round.
    auto* info = Add(movie, std::make_unique<DefineFontInfoTag>(9, L"Serif", L"", 0));
    auto* font = Add(movie, std::make_unique<DefineFont2Tag>(L"Serif", 9, kFont2Ansi));
    // No pointer is kept, so the check at the end reaches this font by its position, tags[2].
    Add(movie, std::make_unique<DefineFont2Tag>(L"Other", 8, kFont2Ansi));
    auto* text = Add(movie, Text(20, {9, 9}));
    auto* edit = Add(movie, std::make_unique<DefineEditTextTag>());
    edit->SetId(21);
    edit->SetFontId(8);
    const SwfTagRefs tags = SwfTagRefsOf(movie);
    SwfTagIndex index;
    index.Build(tags);
    SwfTagRefs out;
    index.CollectDependencies(text, out);
    EXPECT_EQ(out, (SwfTagRefs{info, font}));
    out.clear();
    index.CollectDependencies(edit, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], tags[2]);
}

// A sprite that places shape 3 (one lossless bitmap fill) and button 4
// (holding one text in font 9) gathers the fonts, the bitmap, the shape, the
// text and the button, in that order.
TEST(Dependencies, SpriteGatherOrder)
{
    Owned movie;
    auto* bg = Add(movie, std::make_unique<SetBackgroundColorTag>(0, 0, 0));
    auto* font = Add(movie, std::make_unique<DefineFont2Tag>(L"Serif", 9, kFont2Ansi));
    auto* info = Add(movie, std::make_unique<DefineFontInfo2Tag>());
    // The font id is what ties this tag to the font; the text names just the font, yet both tags
    // are expected.
    info->fontId = 9;
    auto* bitmap = Add(movie, std::make_unique<DefineBitsLossless2Tag>());
    bitmap->SetId(1);
    auto* shape = Add(movie, BitmapShape(3, 1));
    auto* text = Add(movie, Text(2, {9}));
    auto* button = Add(movie, Button(4, {2}));
    auto sprite = std::make_unique<DefineSpriteTag>(5, 0);
    // These placements belong to the sprite and are not entries of the movie's list. The placement
    // expected below is the one in the main list that shows sprite 5.
    sprite->AddTag(Place(3, 1), 0);
    sprite->AddTag(Place(4, 2), 0);
    auto* spriteTag = Add(movie, std::move(sprite));
    Add(movie, std::make_unique<ShowFrameTag>());
    auto* placed = Add(movie, Place(5, 1));
    Add(movie, std::make_unique<ShowFrameTag>());
    Add(movie, std::make_unique<EndTag>());
    const SwfTagRefs tags = SwfTagRefsOf(movie);

    SpriteDependencies deps;
    ASSERT_TRUE(deps.Collect(spriteTag, tags));
    SwfTagRefs gathered;
    deps.Gather(gathered, true);
    // The gathered list ends with the sprite itself, while the index, asked about the same sprite
    // below, leaves it out.
    EXPECT_EQ(gathered, (SwfTagRefs{font, info, bitmap, shape, text, button, spriteTag}));
    EXPECT_EQ(deps.placement, placed);
    EXPECT_EQ(deps.background, bg);

    SwfTagIndex index;
    index.Build(tags);
    SwfTagRefs out;
    index.CollectDependencies(spriteTag, out);
    EXPECT_EQ(out, (SwfTagRefs{font, info, bitmap, shape, text, button}));

    // The same sprite with nothing placing it keeps no placement.
    Owned unplaced;
    // Ownership moves to the new list, so spriteTag and the other pointers remain valid. The old
    // list keeps the placement and is left with null entries in the other positions, so it must
    // not be walked again.
    for (auto& t : movie)
        if (t.get() != placed)
            unplaced.push_back(std::move(t));
    // The collector still holds the placement found earlier, so this also checks that a new
    // Collect resets it to null.
    ASSERT_TRUE(deps.Collect(spriteTag, SwfTagRefsOf(unplaced)));
    EXPECT_EQ(deps.placement, nullptr);
}

// Buttons whose records lead back to themselves are collected once each.
TEST(Dependencies, ButtonRingsEnd)
{
    Owned movie;
    // Bitmap 50 is not defined in this movie; the shape is still expected in the results, with
    // nothing listed for its fill.
    auto* shape = Add(movie, BitmapShape(1, 50));
    auto* a = Add(movie, Button(5, {6, 1}));
    auto* b = Add(movie, Button(6, {7}));
    auto* c = Add(movie, Button(7, {5, 7})); // back to 5, and to itself
    Add(movie, Place(5, 1));
    const SwfTagRefs tags = SwfTagRefsOf(movie);

    ButtonDependencies deps;
    ASSERT_TRUE(deps.Collect(a, tags));
    // The walk goes from 5 to 6 to 7, whose first record leads back to 5. So 5 is listed first,
    // then 7 and 6 as the walk returns, and last shape 1, the second record of 5. The starting
    // button is listed because the ring reaches it again.
    EXPECT_EQ(deps.dependencies.List(), (SwfTagRefs{a, c, b, shape}));
    EXPECT_EQ(deps.placement, tags[4]);
    SwfTagIndex index;
    index.Build(tags);
    SwfTagRefs out;
    index.CollectDependencies(c, out);
    // Button 7 is one of its own records, so it is among what it needs.
    EXPECT_EQ(out, (SwfTagRefs{c, b, shape, a}));

    // A long chain of buttons, each reached twice, stays linear.
    Owned chain;
    // The casts are needed because i + 1 is an int, and a braced list does not allow narrowing it
    // to 16 bits. The last buttons name 201 and 202, which do not exist.
    for (std::uint16_t i = 1; i <= 200; ++i)
        Add(chain, Button(i, {static_cast<std::uint16_t>(i + 1), static_cast<std::uint16_t>(i + 2)}));
    // Without a record of visited buttons the number of paths would grow like the Fibonacci
    // numbers, and 200 links would not finish. Button 1 is absent from the result because no
    // record leads back to it.
    ASSERT_TRUE(deps.Collect(chain[0].get(), SwfTagRefsOf(chain)));
    EXPECT_EQ(deps.dependencies.List().size(), 199u); // buttons 2 to 200
}

TEST(Dependencies, IndexSortsTheMovie)
{
    Owned movie;
    Add(movie, std::make_unique<SetBackgroundColorTag>());
    Add(movie, BitmapShape(1, 2));
    auto* first = Add(movie, Place(1, 3));
    Add(movie, std::make_unique<ShowFrameTag>());
    auto* removal = Add(movie, std::make_unique<RemoveObject2Tag>(3));
    auto* second = Add(movie, Place(1, 4));
    Add(movie, std::make_unique<ShowFrameTag>());
    Add(movie, Place(1, 3)); // after the last frame
    Add(movie, std::make_unique<DefineMorphShapeTag>());
    Add(movie, std::make_unique<EndTag>());
    const SwfTagRefs tags = SwfTagRefsOf(movie);
    SwfTagIndex index;
    ASSERT_TRUE(index.Build(tags));
    EXPECT_EQ(index.frameCount, 2u);
    // Depth 3 is used by three tags but listed once. The timelines below follow this order, so
    // entry 0 is depth 3 and entry 1 is depth 4.
    EXPECT_EQ(index.depths, (std::vector<std::uint16_t>{3, 4}));
    EXPECT_EQ(index.placements.size(), 3u);
    EXPECT_EQ(index.shapes.size(), 1u);
    EXPECT_EQ(index.definitions.size(), 1u); // the morph shape is in no list
    // Of the ten tags, the shape is a definition and the morph shape is left out, which leaves
    // eight.
    EXPECT_EQ(index.otherTags.size(), 8u);
    ASSERT_EQ(index.depthTimelines.size(), 2u);
    const auto& d3 = index.depthTimelines[0].frames;
    // Frames count from 0, and a ShowFrame closes the current one. The last placement at depth 3
    // follows the second ShowFrame, so it counts among the three placements but has no entry here.
    ASSERT_EQ(d3.size(), 2u);
    EXPECT_EQ(d3.at(0), (SwfTagRefs{first}));
    EXPECT_EQ(d3.at(1), (SwfTagRefs{removal}));
    EXPECT_EQ(index.depthTimelines[1].frames.at(1), (SwfTagRefs{second}));
    EXPECT_EQ(index.FindDefinition(1), tags[1]);
    // Id 2 is named by the shape's fill, but no tag defines it, so the lookup gives null.
    EXPECT_EQ(index.FindDefinition(2), nullptr);
}
