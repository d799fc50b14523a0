// The parts of a movie made from the behaviour settings and the background:
// start, mouse and end actions, and the background image's three tags.
#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>
#include <zlib.h>

#include "../core/tool_runner.h"
#include "../platform/media/picture_files.h"
#include "../player/player_client.h"
#include "animation/movie_actions.h"
#include "animation/movie_background.h"
#include "animation/popup_data.h"
#include "animation/swf_data.h"
#include "animation/text_data.h"
#include "core/jpeg_bitmap.h"
#include "core/run_notes.h"
#include "core/text_encoding.h"
#include "movie_test_support.h"
#include "swf/actions.h"
#include "swf/bitmap_tags.h"
#include "swf/control_tags.h"
#include "swf/define_shape_tag.h"
#include "swf/display_list_tags.h"
#include "swf/swf_file_writer.h"
#include "swf/swf_styles.h"

using qltest::Scratch;

namespace {

// Checks the tags and action bytes that the movie builders give for given document settings. The
// action tests fill a text_data or pass arguments directly, call BuildSwfEndActions or
// MakeMouseActionList, and compare the result byte by byte or tag by tag. The background tests go
// through Build, which writes a whole movie into the scratch directory, and then read that file
// back with ReadMovie. The last test also plays a written movie in the player. The picture files
// have to be in the scratch directory before Build runs, since the document holds only their path.
class MovieParts : public ::testing::Test {
protected:
    // A movie holding the background colour, the document's background image
    // and one frame; returns the shape id BuildSwfBackground gave.
    std::uint16_t Build(text_data& doc, const std::string& name)
    {
        SwfFileWriter writer;
        writer.SetMovie(doc.width * 20, doc.height * 20, doc.fps, 5);
        // The checks in here are EXPECT rather than ASSERT because this method returns a value,
        // and a fatal gtest assertion compiles only in a function returning void. A failure here
        // is reported, but the calling test goes on.
        EXPECT_TRUE(writer.Begin(dir.At(name), true));
        writer.AddTag(std::make_unique<SetBackgroundColorTag>(0, 0, 0));
        // Both counters are passed by address and hold the last number used. A drawn picture takes
        // two character ids, 1 for the bitmap and 2 for the shape, and one depth. A picture left
        // out must leave both at 0, or later items would be numbered with gaps.
        std::uint16_t ids = 0, depths = 0;
        const std::uint16_t shape = BuildSwfBackground(doc, writer, &ids, &depths);
        EXPECT_EQ(ids, shape == 0 ? 0 : 2);
        EXPECT_EQ(depths, shape == 0 ? 0 : 1);
        writer.AddTag(std::make_unique<ShowFrameTag>());
        writer.AddTag(std::make_unique<EndTag>());
        EXPECT_GT(writer.End(), 0u);
        return shape;
    }
    // gtest makes a new fixture object for each test, so each test has a Scratch of its own and
    // several can use a name such as bg.bmp.
    Scratch dir;
};

} // namespace

// With 40 frames of content and a limited loop, two frames are added: index 40 counts the pass and
// decides whether to stop, and index 41 clears the items and jumps back. That makes 42 frames.
TEST_F(MovieParts, LoopTimesActions)
{
    text_data doc;
    doc.swf_data.SetLoop(kMovieLoopTimes);
    doc.swf_data.SetLoopCount(2);
    doc.item_depths = {3, 5};
    DefineSpriteTag sprite(1, 0);
    ASSERT_TRUE(BuildSwfEndActions(doc, 40, &sprite));
    EXPECT_EQ(sprite.frame_count(), 42);
    std::vector<const SwfTag*> frame40, frame41;
    // Tag code 1 is ShowFrame, which closes a frame, so the number of them passed so far is the
    // zero-based index of the frame a tag belongs to. The tags of frame 40 lie between the 40th
    // and the 41st ShowFrame.
    int frame = 0;
    for (const SwfTag* t : sprite.Tags()) {
        if (t->TagCode() == 1) {
            ++frame;
            continue;
        }
        if (frame == 40)
            frame40.push_back(t);
        if (frame == 41)
            frame41.push_back(t);
    }
    ASSERT_EQ(frame40.size(), 1u);
    // One Push record: code 0x96, a 16-bit length with the low byte first, type 0 for a string,
    // then the text and its null. The length 0x0A covers the type byte, eight letters and the
    // null.
    const Bytes q = {0x96, 0x0A, 0x00, 0x00, 'q', 'l', 'f', 'x', 'l', 'o', 'o', 'p', 0x00};
    Bytes expected;
    // The first half adds 1 to the variable qlfxloop: its name is pushed once for the final
    // SetVariable (0x1D) and once for GetVariable (0x1C). The second half tests 2 < qlfxloop
    // (0x0F), negates it (0x12) and lets If (0x9D) jump one byte, over Stop (0x07). At 1 or 2 the
    // jump is taken and play goes on to frame 41; at 3 it is not, and the movie stops.
    for (const Bytes& part : {q, q, Bytes{0x1C}, Bytes{0x96, 0x03, 0x00, 0x00, '1', 0x00}, Bytes{0x0A, 0x1D},
             Bytes{0x96, 0x03, 0x00, 0x00, '2', 0x00}, q,
             Bytes{0x1C, 0x0F, 0x12, 0x9D, 0x02, 0x00, 0x01, 0x00, 0x07, 0x00}})
        expected.insert(expected.end(), part.begin(), part.end());
    EXPECT_EQ(ActionBytes(*dynamic_cast<const DoActionTag*>(frame40[0])), expected);
    // One RemoveObject2 (code 28) for each entry of item_depths, in the same order, and then the
    // action. The items have to be gone before play returns to frame 0, where they are placed
    // again.
    ASSERT_EQ(frame41.size(), 3u);
    EXPECT_EQ(frame41[0]->TagCode(), 28);
    EXPECT_EQ(dynamic_cast<const RemoveObject2Tag*>(frame41[0])->depth, 3);
    EXPECT_EQ(dynamic_cast<const RemoveObject2Tag*>(frame41[1])->depth, 5);
    // GotoFrame (0x81) with the 16-bit frame number 0, then Play (0x06). Play is needed because a
    // jump to a frame leaves the movie stopped there.
    EXPECT_EQ(
        ActionBytes(*dynamic_cast<const DoActionTag*>(frame41[2])), (Bytes{0x81, 0x02, 0x00, 0x00, 0x00, 0x06, 0x00}));
}

// Checks which frames are added after ten frames of content for each pairing of loop setting and
// end action, and then the bytes of a load movie at the end.
TEST_F(MovieParts, LoopForeverAndEndActions)
{
    struct Case {
        std::uint32_t loop, end;
        int frames;
        std::vector<std::uint16_t> codes;
    };
    // Code 1 is ShowFrame, 12 DoAction and 28 RemoveObject2. An endless loop adds two frames, the
    // second of which removes the item at depth 4: 10 + 2 = 12. An end action goes into the first
    // added frame and does not change that number. Without a loop only the action frame is added,
    // 10 + 1 = 11, and nothing is removed.
    const Case cases[] = {
        {kMovieLoopForever, 0, 12, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 28, 1}},
        {kMovieLoopForever, 2, 12, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 12, 1, 28, 1}},
        {kMovieLoopNone, 3, 11, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 12, 1}},
    };
    for (const Case& c : cases) {
        text_data doc;
        doc.swf_data.SetLoop(c.loop);
        doc.swf_data.SetMovieEndAction(c.end);
        doc.swf_data.SetMovieEndUrl(L"next.swf");
        doc.item_depths = {4};
        DefineSpriteTag sprite(1, 0);
        ASSERT_TRUE(BuildSwfEndActions(doc, 10, &sprite));
        EXPECT_EQ(sprite.frame_count(), c.frames) << c.loop << " " << c.end;
        EXPECT_EQ(CodesOf(sprite), c.codes) << c.loop << " " << c.end;
    }
    text_data doc;
    doc.swf_data.SetMovieEndAction(kUrlActionLoadMovie);
    doc.swf_data.SetMovieEndUrl(L"m.swf");
    DefineSpriteTag sprite(1, 0);
    // With 0 frames of content the added frame is the first one, so its action is the sprite's
    // first tag and can be taken by index.
    BuildSwfEndActions(doc, 0, &sprite);
    // Push "m.swf", Push "", GetURL2 0x40, Stop.
    EXPECT_EQ(ActionBytes(*dynamic_cast<const DoActionTag*>(sprite.Tags()[0])),
        (Bytes{0x96, 0x07, 0x00, 0x00, 'm', '.', 's', 'w', 'f', 0x00, 0x96, 0x02, 0x00, 0x00, 0x00, 0x9A, 0x01, 0x00,
            0x40, 0x07, 0x00}));
}

// Compares whole action lists, including the zero byte that ends each one. With fixed strings the
// address and the window name stand inside one GetURL record (0x83); once either is marked as an
// expression, both go over the stack to GetURL2 (0x9A).
TEST_F(MovieParts, MouseActionLists)
{
    const popup_data popup;
    struct Case {
        std::uint32_t action, target;
        bool urlExpression, targetExpression;
        Bytes bytes;
    };
    // The record lengths follow from the strings: "u" with its null is 2 bytes and "_blank" with
    // its null 7, which gives 0x09. For target type 3 the empty name is a lone null, hence 2 + 1 =
    // 3. Action 7 yields no record at all, just the end byte.
    const Case cases[] = {
        // GetURL "u" "_blank".
        {1, kTargetBlank, false, false, {0x83, 0x09, 0x00, 'u', 0x00, '_', 'b', 'l', 'a', 'n', 'k', 0x00, 0x00}},
        // Push "_root.u", GetVariable, Push "_blank", GetURL2 with no flag:
        // the variable is the movie root's, and a Get URL sends none of the
        // movie's variables along.
        {1, kTargetBlank, true, false,
            {0x96, 0x09, 0x00, 0x00, '_', 'r', 'o', 'o', 't', '.', 'u', 0x00, 0x1C, 0x96, 0x08, 0x00, 0x00, '_', 'b',
                'l', 'a', 'n', 'k', 0x00, 0x9A, 0x01, 0x00, 0x00, 0x00}},
        // A fixed window name is never read from a variable.
        {1, kTargetSelf, false, true,
            {0x96, 0x03, 0x00, 0x00, 'u', 0x00, 0x96, 0x07, 0x00, 0x00, '_', 's', 'e', 'l', 'f', 0x00, 0x9A, 0x01, 0x00,
                0x00, 0x00}},
        // A custom target named by a variable: a load movie keeps its flag
        // 0x40. Target type 3 has no name.
        {2, kTargetCustom, false, true,
            {0x96, 0x03, 0x00, 0x00, 'u', 0x00, 0x96, 0x09, 0x00, 0x00, '_', 'r', 'o', 'o', 't', '.', 't', 0x00, 0x1C,
                0x9A, 0x01, 0x00, 0x40, 0x00}},
        {1, 3, false, false, {0x83, 0x03, 0x00, 'u', 0x00, 0x00, 0x00}},
        {7, kTargetBlank, false, false, {0x00}},
    };
    for (const Case& c : cases) {
        auto list = MakeMouseActionList(c.action, c.target, L"u", L"t", c.urlExpression, c.targetExpression, popup, 5);
        EXPECT_EQ(ActionBytes(*list), c.bytes) << c.action << " " << c.target;
    }
    // Both expression flags are set on purpose: a popup ignores them. It stays one plain GetURL
    // whose address is the link made by MakeLink, with an empty target, and neither the address
    // nor "t" is read from a variable.
    auto popupList = MakeMouseActionList(1, kTargetPopup, L"p.html", L"t", true, true, popup, 5);
    ASSERT_EQ(popupList->Actions().size(), 1u);
    const auto* get = dynamic_cast<const ActionGetURL*>(popupList->Actions()[0].get());
    ASSERT_NE(get, nullptr);
    EXPECT_EQ(get->url, popup_data::MakeLink(popup, L"p.html"));
    EXPECT_EQ(get->target, L"");
}

TEST_F(MovieParts, TheMoviesEndOpensTheLinkAMouseEventWould)
{
    // A popup of its own size, an address and a window read from
    // variables: the records a mouse event gets for the same settings, and
    // then the end's Stop. A load movie reads its address from a variable
    // and loads as before, with no target.
    popup_data sized;
    // The four numbers differ from one another, so that a mix-up of width, height, left or top
    // would show in the link.
    sized.width = 320;
    sized.height = 240;
    sized.x = 10;
    sized.y = 20;
    sized.toolbar = true;
    struct Case {
        std::uint32_t action, targetType;
        bool urlExpression, targetExpression;
        Bytes bytes; // empty: the mouse event's records
    };
    const Case cases[] = {
        {kUrlActionGetUrl, kTargetPopup, false, false, {}},
        {kUrlActionLoadMovie, kTargetPopup, false, false, {}},
        {kUrlActionGetUrl, kTargetBlank, true, false, {}},
        {kUrlActionGetUrl, kTargetCustom, true, true, {}},
        {kUrlActionGetUrl, kTargetCustom, false, true, {}},
        {kUrlActionGetUrl, kTargetSelf, false, true, {}},
        // Push "_root.u", GetVariable, Push "", GetURL2 0x40, Stop.
        {kUrlActionLoadMovie, kTargetCustom, true, false,
            {0x96, 0x09, 0x00, 0x00, '_', 'r', 'o', 'o', 't', '.', 'u', 0x00, 0x1C, 0x96, 0x02, 0x00, 0x00, 0x00, 0x9A,
                0x01, 0x00, 0x40, 0x07, 0x00}},
    };
    for (const Case& c : cases) {
        text_data doc;
        swf_data& d = doc.swf_data;
        d.SetMovieEndAction(c.action);
        d.SetMovieEndTargetType(c.targetType);
        d.SetMovieEndUrl(L"u");
        d.SetMovieEndTarget(L"t");
        d.SetMovieEndUrlExpression(c.urlExpression);
        d.SetMovieEndTargetExpression(c.targetExpression);
        d.end_popup = sized;
        DefineSpriteTag sprite(1, 0);
        ASSERT_TRUE(BuildSwfEndActions(doc, 0, &sprite));
        Bytes expected = c.bytes;
        if (expected.empty()) {
            // The expected bytes come from the mouse builder itself, so this test ties the two
            // builders together; the literal bytes are pinned down in MouseActionLists. A change
            // to only one of the builders makes it fail.
            expected = ActionBytes(*MakeMouseActionList(
                c.action, c.targetType, L"u", L"t", c.urlExpression, c.targetExpression, sized, 5));
            expected.insert(expected.end() - 1, 0x07); // Stop before the end byte
        }
        EXPECT_EQ(ActionBytes(*dynamic_cast<const DoActionTag*>(sprite.Tags()[0])), expected)
            << c.action << " " << c.targetType << " " << c.urlExpression << " " << c.targetExpression;
    }
    // The link the popup opens carries the window's own size.
    auto list = MakeMouseActionList(kUrlActionGetUrl, kTargetPopup, L"u", L"t", false, false, sized, 5);
    const auto* get = dynamic_cast<const ActionGetURL*>(list->Actions().at(0).get());
    ASSERT_NE(get, nullptr);
    EXPECT_NE(get->url.find(L"'width=320,height=240,left=10,top=20,toolbar=yes,"), std::wstring::npos);
}

TEST_F(MovieParts, TypedAddressesGoOutPercentEncodedAndVariableNamesAsTyped)
{
    // "é" used to go out as one Latin-1 byte and "漢" as "?": a UTF-8 reader
    // could not decode the one, and no browser reached the other.
    const std::wstring typed = L"http://ex.com/\u00e9\u6f22?q=\u00fc";
    // The null is added as a char because a string literal converted to std::string ends at its
    // first null. Having it in the search text proves that nothing follows the address before its
    // end. The whole is 39 bytes: 14 + 6 + 9 + 3 + 6 characters and the null.
    const std::string sent = std::string("http://ex.com/%C3%A9%E6%BC%A2?q=%C3%BC") + '\0';
    // Built from the iterator range, so that the zero bytes inside the records are kept and find
    // can look beyond them.
    auto text = [](const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); };
    const popup_data popup;
    struct Case {
        std::uint32_t action, target;
        bool urlExpression, targetExpression;
        std::string carries;
    };
    // The length bytes show that the escaped form was counted. GetURL has 39 + 7 for "_blank" and
    // its null, 46 or 0x2E; Push has 39 + 1 for the type byte, 40 or 0x28. The variable's name is
    // 20 single bytes, so its Push holds 1 + 20 + 1 = 22 or 0x16. Strings with zero bytes in them
    // are given an explicit length, here 4 + 21 + 1 = 26.
    const Case cases[] = {
        {kUrlActionGetUrl, kTargetBlank, false, false, '\x83' + std::string("\x2E\x00", 2) + sent + "_blank"},
        {kUrlActionGetUrl, kTargetCustom, false, true, std::string("\x96\x28\x00\x00", 4) + sent},
        {kUrlActionLoadMovie, kTargetCustom, false, false, std::string("\x96\x28\x00\x00", 4) + sent},
        // Inside the javascript: link the escapes are escaped once more, as
        // the browser decodes the link once before it runs it.
        {kUrlActionGetUrl, kTargetPopup, true, false,
            "QL_Popup('http://ex.com/%25C3%25A9%25E6%25BC%25A2?q=%25C3%25BC'"},
        // A variable's name: the bytes the name always had.
        {kUrlActionGetUrl, kTargetBlank, true, false,
            std::string("\x96\x16\x00\x00http://ex.com/\xE9??q=\xFC\x00\x1C", 26)},
    };
    for (const Case& c : cases) {
        auto list = MakeMouseActionList(c.action, c.target, typed, L"t", c.urlExpression, c.targetExpression, popup, 5);
        EXPECT_NE(text(ActionBytes(*list)).find(c.carries), std::string::npos)
            << c.action << " " << c.target << " " << c.urlExpression;
    }
    // The movie's end: get URL and load movie.
    for (std::uint32_t end : {kUrlActionGetUrl, kUrlActionLoadMovie}) {
        text_data doc;
        doc.swf_data.SetMovieEndAction(end);
        doc.swf_data.SetMovieEndUrl(typed);
        DefineSpriteTag sprite(1, 0);
        ASSERT_TRUE(BuildSwfEndActions(doc, 0, &sprite));
        const std::string bytes = text(ActionBytes(*dynamic_cast<const DoActionTag*>(sprite.Tags()[0])));
        // The address starts right after the record's header: 3 bytes for GetURL (code and 16-bit
        // length), 4 for Push, which has a type byte as well.
        EXPECT_EQ(bytes.find(sent), end == kUrlActionGetUrl ? 3u : 4u) << end;
    }
}

// Follows one picture of 200 by 100 pixels through each picture format and checks the three tags
// in their order in the file: the bitmap, the shape filled with it, and the placing of that shape.
TEST_F(MovieParts, BackgroundImageCases)
{
    WriteBmp(dir / "bg.bmp", 200, 100, 200, 40, 40);
    struct Case {
        std::uint32_t format;
        bool tile, shift;
        std::uint16_t bitmapCode;
        std::uint8_t losslessFormat;
        std::int32_t w, h;
        std::uint8_t fill;
        std::int32_t scaleX;
    };
    // Sizes are in twips, 20 to the pixel: 200 by 100 becomes 4000 by 2000. The tiled case expects
    // 6400 by 4800, which is 320 by 240 pixels and not the picture's size, with the repeating fill
    // 0x40 in place of the clipped 0x41. Scales are 16.16 fixed point: 20 * 65536 = 1310720. The
    // shift adjustment expects 0.999 of that, cut to 1309409, in x only.
    const Case cases[] = {
        {kBgImageLossless24, false, false, 20, 5, 4000, 2000, 0x41, 1310720},
        {kBgImageLossless24, true, false, 20, 5, 6400, 4800, 0x40, 1310720},
        {kBgImageLossless15, false, true, 20, 4, 4000, 2000, 0x41, 1309409},
        {kBgImageLossless8, false, false, 20, 3, 4000, 2000, 0x41, 1310720},
        {kBgImageJpeg, false, false, 21, 0, 4000, 2000, 0x41, 1310720},
    };
    for (const Case& c : cases) {
        text_data doc;
        doc.SetImageUse(true);
        doc.SetImageSource(dir.At("bg.bmp"));
        doc.SetImageScaleToFit(false);
        doc.SetImageWidth(200);
        doc.SetImageHeight(100);
        doc.SetImageX(10);
        doc.SetImageY(20);
        doc.SetImageFormat(c.format);
        doc.SetImageTile(c.tile);
        doc.SetImageAdjustShift(c.shift);
        // The result is the shape's id; the bitmap took id 1 before it. The ids have to run in
        // this order because the shape's fill refers to the bitmap, which must be defined earlier
        // in the file.
        ASSERT_EQ(Build(doc, "bg.swf"), 2);
        ReadMovie movie;
        ASSERT_TRUE(movie.Load(dir / "bg.swf"));
        const auto codes = movie.Codes();
        ASSERT_GE(codes.size(), 4u);
        // Index 0 is the background colour tag that Build adds first. Code 20 is
        // DefineBitsLossless, 21 DefineBitsJPEG2, 32 DefineShape3 and 26 PlaceObject2.
        EXPECT_EQ(codes[1], c.bitmapCode) << c.format;
        EXPECT_EQ(codes[2], 32);
        EXPECT_EQ(codes[3], 26);
        const auto* bitmap = dynamic_cast<const SwfCharacterTag*>(movie.reader.Tags()[1].get());
        EXPECT_EQ(bitmap->GetId(), 1);
        if (c.bitmapCode == 20) {
            const auto* lossless = dynamic_cast<const DefineBitsLosslessTag*>(bitmap);
            EXPECT_EQ(lossless->format, c.losslessFormat);
            EXPECT_EQ(lossless->width, 200);
            EXPECT_EQ(lossless->height, 100);
        }
        const auto* shape = movie.Nth<DefineShapeTag>(32);
        EXPECT_EQ(shape->GetId(), 2);
        EXPECT_EQ(shape->bounds->xmin, 0);
        EXPECT_EQ(shape->bounds->xmax, c.w);
        EXPECT_EQ(shape->bounds->ymax, c.h);
        const SwfFillStyle& fill = *shape->shape->fillStyles->styles.at(0);
        EXPECT_EQ(fill.type, c.fill);
        EXPECT_EQ(fill.bitmapId, 1);
        EXPECT_EQ(fill.matrix->scaleX, c.scaleX);
        EXPECT_EQ(fill.matrix->scaleY, 1310720);
        const auto* place = movie.Nth<PlaceObject2Tag>(26);
        EXPECT_EQ(place->characterId, 2);
        EXPECT_EQ(place->depth, 1);
        // The position is carried by the placement, not by the shape, whose bounds start at 0: 10
        // * 20 = 200 and 20 * 20 = 400 twips.
        EXPECT_EQ(place->matrix->translateX, 200);
        EXPECT_EQ(place->matrix->translateY, 400);
    }
}

TEST_F(MovieParts, ImportedJpegKeepsItsSizeAndIsStretched)
{
    std::vector<std::uint8_t> px(400 * 300 * 3, 120);
    JpegBitmap jpeg;
    ASSERT_TRUE(jpeg.Encode(400, 300, 24, px.data()));
    // JPEG data contains zero bytes, so the string is made with the encoded length instead of
    // stopping at the first null.
    qltest::WriteAll(
        dir / "bg.jpg", std::string(reinterpret_cast<const char*>(jpeg.GetPixels()), jpeg.GetEncodedLength()));
    text_data doc;
    doc.SetImageUse(true);
    doc.SetImageSource(dir.At("bg.jpg"));
    doc.SetImageScaleToFit(false);
    doc.SetImageWidth(200);
    doc.SetImageHeight(150);
    doc.SetImageFormat(kBgImageJpegImportData);
    ASSERT_EQ(Build(doc, "jpg.swf"), 2);
    ReadMovie movie;
    ASSERT_TRUE(movie.Load(dir / "jpg.swf"));
    ASSERT_EQ(movie.Codes()[1], 21);
    const auto* shape = movie.Nth<DefineShapeTag>(32);
    // The bitmap keeps its 400 by 300 pixels and the fill matrix does the shrinking: 200 / 400 *
    // 20 * 65536 = 655360, and 150 / 300 gives the same in y.
    EXPECT_EQ(shape->shape->fillStyles->styles.at(0)->matrix->scaleX, 655360);
    EXPECT_EQ(shape->shape->fillStyles->styles.at(0)->matrix->scaleY, 655360);
}

// An animated PNG is drawn into the movie as the picture every PNG reader
// shows, its default image, whether or not that is its animation's first
// frame; a JPEG-LS as its decoder reads it, which is without loss. The
// bitmap holds the picture's pixels, and nothing is left out.
TEST_F(MovieParts, AnAnimatedPngAndAJpegLsAreDrawnIntoTheMovie)
{
    // Two flat colours that differ in each channel, so that a single pixel check tells the default
    // image from the other frame.
    const std::uint8_t shown[3] = {200, 30, 60}, other[3] = {20, 90, 210};
    const pictures::Raster picture = pictures::Flat(40, 30, shown), frame = pictures::Flat(40, 30, other);
    ASSERT_TRUE(pictures::WriteAnimatedPng(dir / "bewegt.png", picture, frame, false));
    ASSERT_TRUE(pictures::WriteAnimatedPng(dir / "bewegt, erstes Bild.png", picture, frame, true));
    ASSERT_TRUE(pictures::WriteWithFfmpeg(dir / "Grüße.jls", picture, "jpegls"));
    for (const char* file : {"bewegt.png", "bewegt, erstes Bild.png", "Grüße.jls"}) {
        SCOPED_TRACE(file);
        text_data doc;
        doc.SetImageUse(true);
        doc.SetImageSource(Path(Utf8ToWide((dir / file).string())));
        doc.SetImageScaleToFit(false);
        doc.SetImageWidth(40);
        doc.SetImageHeight(30);
        doc.SetImageFormat(kBgImageLossless24);
        // Build is not handed this object, so it has to exist before the call for notes raised
        // during the build to reach it.
        RunNotes notes;
        ASSERT_EQ(Build(doc, "bewegt.swf"), 2);
        EXPECT_EQ(notes.Notes(), std::vector<std::wstring>{});
        ReadMovie movie;
        ASSERT_TRUE(movie.Load(dir / "bewegt.swf"));
        const auto* bitmap = movie.Nth<DefineBitsLosslessTag>(20);
        ASSERT_NE(bitmap, nullptr);
        ASSERT_EQ(bitmap->width, 40);
        ASSERT_EQ(bitmap->height, 30);
        // Each pixel an unused byte, then red, green and blue.
        std::vector<std::uint8_t> pixels(40 * 30 * 4 + 1);
        // uncompress takes the room available in length and puts the number of bytes written
        // there. The buffer has one byte more than the expected 4800, so data that is one byte too
        // long still unpacks and is caught by the length check below.
        uLongf length = uLongf(pixels.size());
        ASSERT_EQ(uncompress(pixels.data(), &length, bitmap->data.data(), uLong(bitmap->data.size())), Z_OK);
        ASSERT_EQ(length, 40u * 30u * 4u);
        for (uLongf at = 0; at < length; at += 4)
            ASSERT_EQ(std::vector<std::uint8_t>(pixels.begin() + at + 1, pixels.begin() + at + 4),
                std::vector<std::uint8_t>(shown, shown + 3))
                << "pixel " << at / 4;
    }
}

// A picture the build cannot use is left out and the movie goes on; the
// run that asked for the movie is told which picture and why, so that its
// closing message can say so. With no picture chosen there is none to name.
TEST_F(MovieParts, UnusableBackgroundsAreLeftOutAndNamed)
{
    WriteBmp(dir / "bg.bmp", 20, 10, 1, 2, 3);
    qltest::WriteAll(dir / "fake.bmp", "not a picture");
    qltest::WriteAll(dir / "leer.bmp", "");
    const std::string whole = qltest::ReadText(dir / "bg.bmp");
    // The 54 bytes of headers stay whole, and with them the promise of ten rows. A row is 20 * 3 =
    // 60 bytes and needs no padding, so two of the ten rows are left.
    qltest::WriteAll(dir / "gekürzt.bmp", whole.substr(0, 54 + 60 * 2));
    // Opening a pipe for reading normally waits until something opens it for writing. The build
    // therefore has to see what kind of file this is before it opens it, or the test would hang.
    ASSERT_EQ(mkfifo((dir / "röhre.bmp").c_str(), 0600), 0);
    // JPEGs cut in half, baseline and progressive: their decoder paints
    // what is missing in one colour without a word.
    ASSERT_TRUE(pictures::WritePnm(dir / "bild.ppm", pictures::Gradient(160, 120)));
    for (const char* kind : {"-baseline", "-progressive"}) {
        const auto whole = dir / (std::string("ganz") + kind + ".jpg");
        ASSERT_EQ(RunTool({"cjpeg", kind, "-outfile", whole.string(), (dir / "bild.ppm").string()}).status, 0);
        const pictures::Bytes bytes = pictures::ReadFile(whole);
        ASSERT_TRUE(pictures::WriteFile(dir / (std::string("halb") + kind + ".jpg"),
            pictures::Bytes(bytes.begin(), bytes.begin() + std::ptrdiff_t(bytes.size() / 2))));
    }
    // More pixels than can be drawn quickly at every build.
    const pictures::Bytes grey(4097, 128);
    // One column over the limit: 4097 * 4096 is 16781312 pixels against 16777216. The writer gets
    // the same row of 4097 grey bytes for each line, so the picture is not held in memory here.
    ASSERT_TRUE(pictures::WritePng(dir / "riesig.png", 4097, 4096, 1, [&](int) { return grey.data(); }));
    // A whole picture of a kind that is not read.
    ASSERT_TRUE(pictures::WriteWithFfmpeg(dir / "Grüße.qoi", pictures::Gradient(160, 120), "qoi"));
    const std::wstring unreadable = L"It is not a picture that can be read: it may be damaged or cut short.";
    struct Case {
        const char* file;
        std::uint32_t format;
        std::wstring reason; // empty: no note
    };
    // A reason can depend on the file, on the format or on both: bg.bmp is a sound picture that
    // fails only through the format asked for. The cut progressive JPEG uses the import format,
    // which shows that a file whose own data would be kept is checked for completeness too.
    const Case cases[] = {
        {"", kBgImageLossless24, L""},
        {"missing.bmp", kBgImageLossless24, L"The file or folder does not exist."},
        {"fake.bmp", kBgImageLossless24, unreadable},
        {"leer.bmp", kBgImageLossless24, L"The file is empty."},
        {"gekürzt.bmp", kBgImageLossless24, unreadable},
        {"halb-baseline.jpg", kBgImageLossless24, unreadable},
        {"halb-progressive.jpg", kBgImageJpegImportData, unreadable},
        {"riesig.png", kBgImageJpeg,
            L"It is 4097 \u00D7 4096 pixels, more than can be drawn quickly: a picture other than a JPEG may have "
            L"at most 4096 \u00D7 4096 pixels, or as many in another shape."},
        {"röhre.bmp", kBgImageLossless24, L"It is not an ordinary file."},
        {"Grüße.qoi", kBgImageLossless24,
            L"It is a QOI picture, a kind of picture that cannot be read: saved as a PNG or a JPEG, it can be used."},
        {"bg.bmp", 5, L"The project asks for a picture format a movie cannot hold."},
        {"bg.bmp", kBgImageJpegImportData,
            L"The format \u201CJpeg Import Data\u201D keeps a JPEG file's own data, and this file holds none."},
        {".", kBgImageLossless24, L"A folder has that name."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.format));
        text_data doc;
        doc.SetImageUse(true);
        // The first case leaves the source unset. Joining an empty name to the directory would
        // name the directory itself, which is what the last case tests.
        if (*c.file)
            doc.SetImageSource(Path(Utf8ToWide((dir / c.file).string())));
        doc.SetImageFormat(c.format);
        RunNotes notes;
        EXPECT_EQ(Build(doc, "none.swf"), 0);
        ReadMovie movie;
        ASSERT_TRUE(movie.Load(dir / "none.swf"));
        // Just the background colour (9), ShowFrame (1) and End (0) that Build adds itself: no
        // bitmap may stay behind without its shape.
        EXPECT_EQ(movie.Codes(), (std::vector<std::uint16_t>{9, 1, 0}));
        // Whole lists are compared, so a reason reported twice, or a note where no picture was
        // chosen, fails as well.
        const std::vector<std::wstring> expected = c.reason.empty()
            ? std::vector<std::wstring>{}
            : std::vector<std::wstring>{L"The background picture \u201C" + doc.bgimage_src.GetFullPath()
                + L"\u201D was left out of the movie. " + c.reason};
        EXPECT_EQ(notes.Notes(), expected);
    }
}

TEST_F(MovieParts, ClickTagGuardAcceptsOnlyWebAddresses)
{
    auto list = MakeMouseActionList(kUrlActionClickTag, kTargetBlank, L"", L"", false, false, popup_data(), 5);
    ASSERT_FALSE(list->Actions().empty());
    // Without the player only the check above is made, that the handler holds some actions; what
    // it does with an address shows only when it runs.
    if (!qltest::HaveSwfParser())
        GTEST_SKIP() << "player modules missing";
    // The compiled handler runs as a frame script with clickTAG given to the
    // movie; the player reports each page the movie asks to open.
    struct Case {
        const char* clickTag;
        bool opens;
    };
    const Case cases[] = {{"http://a.example/x", true}, {"https://a.example/y", true}, {"javascript:alert(1)", false}};
    for (const Case& c : cases) {
        // The name is made from the expected outcome and the address length. The second and third
        // addresses are both 19 characters long, so the digit 1 or 0 is what keeps their files
        // apart: click119 and click019.
        const std::string name
            = std::string("click") + (c.opens ? "1" : "0") + std::to_string(std::strlen(c.clickTag)) + ".swf";
        {
            // The block ends the writer's life before the player opens the file.
            SwfFileWriter writer;
            writer.SetMovie(2000, 2000, 12, 5);
            ASSERT_TRUE(writer.Begin(dir.At(name), true));
            writer.AddTag(std::make_unique<SetBackgroundColorTag>(255, 255, 255));
            auto frame = MakeMouseActionList(kUrlActionClickTag, kTargetBlank, L"", L"", false, false, popup_data(), 5);
            // Here the list stands in the movie as a tag of its own and needs a tag header, unlike
            // the action list inside a button.
            frame->noHeader = false;
            writer.AddTag(std::move(frame));
            writer.AddTag(std::make_unique<ShowFrameTag>());
            writer.AddTag(std::make_unique<EndTag>());
            ASSERT_GT(writer.End(), 0u);
        }
        playertest::PlayRequest r;
        r.movie = dir / name;
        r.width = r.height = 100;
        r.shots = {{800, dir / (name + ".png")}};
        r.flashvars = std::string("clickTAG=") + c.clickTag;
        r.open_urls = true;
        int status = 0;
        const std::string out = playertest::PlayMovie(r, status);
        // The exit status is checked first: a player that failed would also print no opened page,
        // and the javascript case would then pass for the wrong reason.
        ASSERT_EQ(status, 0) << out;
        EXPECT_EQ(out.find("[open] " + std::string(c.clickTag)) != std::string::npos, c.opens) << c.clickTag << "\n"
                                                                                               << out;
    }
}
