/*
 * Builds a fixed movie in memory, tag by tag, and turns it into the bytes of a file. Small helpers
 * make the parts that recur, such as matrices, fills, outlines, glyphs and action lists; Tags puts
 * them together, and Movie writes the result behind a header whose frame count and length it works
 * out from those tags. Characters carry the ids 1 to 21, and later tags refer to earlier ones by
 * these numbers, so a changed id has to be followed through the whole of Tags. Nothing is shared
 * between calls: each one builds new objects that the caller owns.
 */
#pragma once
// A movie that holds every tag class of the SWF library, each in the forms
// that change its bytes (optional fields, wide and narrow counts, every
// fill type, every action), plus tags of codes the library does not know.
// Tests read it back and write it again, and damage it on purpose.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include <zlib.h>

#include "core/jpeg_bitmap.h"
#include "swf/actions.h"
#include "swf/bitmap_tags.h"
#include "swf/button_tags.h"
#include "swf/control_tags.h"
#include "swf/define_edit_text_tag.h"
#include "swf/define_morph_shape_tag.h"
#include "swf/define_shape_tag.h"
#include "swf/define_sprite_tag.h"
#include "swf/display_list_tags.h"
#include "swf/do_action_tag.h"
#include "swf/font_tags.h"
#include "swf/sound_tags.h"
#include "swf/swf_header.h"
#include "swf/swf_out_stream.h"
#include "swf/swf_styles.h"
#include "swf/text_tags.h"
#include "swf/video_tags.h"

namespace corpus {

using Bytes = std::vector<std::uint8_t>;

// Bytes deflated by zlib, as bitmap and alpha data are stored.
inline Bytes Zipped(const Bytes& raw)
{
    // The bound is the worst case for this input; compress then replaces size by the real length,
    // and the buffer is cut to it. On an error the result is empty, so a bitmap made from it would
    // have no pixel data.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes out(size);
    if (compress(out.data(), &size, raw.data(), static_cast<uLong>(raw.size())) != Z_OK)
        return {};
    out.resize(size);
    return out;
}

// Scales are 16.16 fixed point, 65536 being 1.0. A zero scale or rotation leaves that part out
// altogether, which gives a matrix of another length. The vertical scale is minus half the
// horizontal one, and the second skew is the negated first, so that the fields of a pair differ:
// 65536 gives 65536 and -32768.
inline std::unique_ptr<SwfMatrix> Matrix(std::int32_t scale, std::int32_t rotate, std::int32_t x, std::int32_t y)
{
    auto m = std::make_unique<SwfMatrix>();
    if (scale != 0) {
        m->hasScale = true;
        m->scaleX = scale;
        m->scaleY = -scale / 2;
    }
    if (rotate != 0) {
        m->hasRotate = true;
        m->rotateSkew0 = rotate;
        m->rotateSkew1 = -rotate;
    }
    m->translateX = x;
    m->translateY = y;
    return m;
}

// The type decides which fields are set: a colour for 0x00, a matrix and three gradient points for
// gradients, an id and a matrix for bitmaps. The colour class has to follow alpha, because a
// colour with alpha takes four bytes and one without takes three. The bitmap id is ignored for the
// other types.
inline std::unique_ptr<SwfFillStyle> Fill(std::uint8_t type, bool alpha, std::uint16_t bitmapId = 0)
{
    auto f = std::make_unique<SwfFillStyle>(alpha);
    f->type = type;
    if (type == 0x00) {
        f->colour = alpha ? std::unique_ptr<SwfRgb>(std::make_unique<SwfRgba>(10, 20, 30, 40))
                          : std::make_unique<SwfRgb>(10, 20, 30);
    } else if (SwfIsGradientFill(type)) {
        f->matrix = Matrix(32768, 100, -200, 300);
        f->gradient = std::make_unique<SwfGradient>();
        // Ratios rise from 0 to 255 and double as the red value, so each point can be told from
        // the others.
        for (std::uint8_t r : {0, 128, 255}) {
            auto point = std::make_unique<SwfGradRecord>(alpha);
            point->Set(r,
                alpha ? std::unique_ptr<SwfRgb>(std::make_unique<SwfRgba>(r, 1, 2, 200))
                      : std::make_unique<SwfRgb>(r, 1, 2),
                alpha);
            f->gradient->records.push_back(std::move(point));
        }
    } else if (SwfIsBitmapFill(type)) {
        f->bitmapId = bitmapId;
        // Shapes are measured in twips, 20 to a pixel, so the horizontal scale of 20.0 makes a
        // bitmap pixel one screen pixel wide.
        f->matrix = Matrix(20 * 65536, 0, 5, 5);
    }
    return f;
}

// Makes one outline that goes through the record kinds: style changes, straight and curved edges,
// and the end record. With alpha set, the styles and their colours carry alpha, which must suit
// the shape tag that takes the outline. The bitmap id goes into the bitmap fills, so that bitmap
// should be defined earlier in the movie.
inline std::unique_ptr<SwfShapeWithStyle> Outline(bool alpha, std::uint16_t bitmapId)
{
    auto shape = std::make_unique<SwfShapeWithStyle>(alpha);
    shape->fillStyles = std::make_unique<SwfFillStyleArray>(alpha);
    for (std::uint8_t type : {0x00, 0x10, 0x12, 0x40, 0x41, 0x42, 0x43})
        shape->fillStyles->Add(Fill(type, alpha, bitmapId));
    shape->lineStyles = std::make_unique<SwfLineStyleArray>(alpha);
    shape->lineStyles->Add(std::make_unique<SwfLineStyle>(20,
        alpha ? std::unique_ptr<SwfRgb>(std::make_unique<SwfRgba>(1, 2, 3, 4)) : std::make_unique<SwfRgb>(1, 2, 3),
        alpha));
    auto start = std::make_unique<StyleChangeRecord>(0, shape.get());
    start->Init(-100, 250, shape.get());
    // Style indexes count from 1, with 0 for none. With seven fills, 3 is the type 0x12 and 7 the
    // last one, 0x43; false picks fill 0 and true fill 1. ComputeFlags comes after the setters
    // because it works from what they have set.
    start->SetFillStyle(3, false);
    start->SetFillStyle(7, true);
    start->SetLineStyle(1);
    start->ComputeFlags();
    shape->Add(std::move(start));
    shape->Add(std::make_unique<StraightEdgeRecord>(300, 0, kLineHorizontal));
    // An edge's delta has at most 17 bits with its sign, so it ends at -65536 and 65535. As such
    // an edge is written in pieces, an outline read back has more records than were added here;
    // compare bytes, not record counts.
    shape->Add(std::make_unique<StraightEdgeRecord>(0, -70000, kLineVertical)); // split on writing
    shape->Add(std::make_unique<StraightEdgeRecord>(-5, 7, kLineGeneral));
    shape->Add(std::make_unique<CurvedEdgeRecord>(40, -40, -12, 3));
    // New styles in mid-outline: the index widths change for what follows.
    auto fresh = std::make_unique<StyleChangeRecord>(0, shape.get());
    fresh->newFillStyles = std::make_unique<SwfFillStyleArray>(alpha);
    // Twenty fills need five index bits where the seven before needed three. Odd i gives a solid
    // fill and even i a bitmap, so the index 17 chosen below, which is i = 16, is a bitmap fill.
    for (int i = 0; i < 20; ++i)
        fresh->newFillStyles->Add(Fill(i % 2 ? 0x00 : 0x41, alpha, bitmapId));
    fresh->newLineStyles = std::make_unique<SwfLineStyleArray>(alpha);
    fresh->SetFillStyle(17, true);
    fresh->SetFlags(kStyleNewStyles | kStyleFill1);
    shape->Add(std::move(fresh));
    // The flags are given by hand because position and fill index are all zero: the values alone
    // would not show that they are meant to be written.
    auto moved = std::make_unique<StyleChangeRecord>(0, shape.get());
    moved->SetFillStyle(0, false);
    moved->SetFlags(kStyleMoveTo | kStyleFill0); // a move to the origin, fill 0 off
    shape->Add(std::move(moved));
    shape->Add(std::make_unique<CurvedEdgeRecord>(100000, 0, 0, 100000)); // split on writing
    shape->Add(std::make_unique<EndShapeRecord>());
    return shape;
}

// Draws a closed figure: from (0, -size) right to (size, -size), down to (size, 0), then a curve
// whose deltas add up to (-size, -size), back to the start. A glyph has no style arrays of its
// own, so the index widths are set by hand: one bit for fill 1 and none for lines.
inline std::unique_ptr<SwfShape> Glyph(std::int32_t size)
{
    auto g = std::make_unique<SwfShape>();
    g->SetBits(1, 0);
    auto start = std::make_unique<StyleChangeRecord>(0, g.get());
    start->Init(0, -size, g.get());
    start->SetFillStyle(1, true);
    start->ComputeFlags();
    g->Add(std::move(start));
    g->Add(std::make_unique<StraightEdgeRecord>(size, 0, kLineHorizontal));
    g->Add(std::make_unique<StraightEdgeRecord>(0, size, kLineVertical));
    g->Add(std::make_unique<CurvedEdgeRecord>(-size, 0, 0, -size));
    g->Add(std::make_unique<EndShapeRecord>());
    return g;
}

// Makes a new list on each call, since the tag that receives it takes it over. The payload-less
// actions come first, found by trying the codes below 0x80 and skipping those that yield nothing;
// the ones with a payload follow.
inline std::unique_ptr<DoActionTag> EveryAction()
{
    auto list = std::make_unique<DoActionTag>();
    for (int code = 0; code < 0x80; ++code)
        if (auto a = SwfCreateSimpleAction(static_cast<std::uint8_t>(code)))
            list->AddAction(std::move(a));
    list->AddAction(std::make_unique<ActionGotoFrame>(7));
    list->AddAction(std::make_unique<ActionGetURL>(L"http://127.0.0.1/x", L"_blank"));
    list->AddAction(std::make_unique<ActionStoreRegister>(2));
    auto pool = std::make_unique<ActionConstantPool>();
    pool->Add(L"alpha", 0xFFFFFFFF);
    pool->Add(L"beta", 0xFFFFFFFF);
    list->AddAction(std::move(pool));
    // The skip count of 1 covers the single action added next; the same holds for WaitForFrame2
    // and the Stop after it.
    list->AddAction(std::make_unique<ActionWaitForFrame>(3, 1));
    list->AddAction(std::make_unique<ActionPlay>());
    list->AddAction(std::make_unique<ActionSetTarget>(L"/clip"));
    list->AddAction(std::make_unique<ActionGoToLabel>(L"start"));
    list->AddAction(std::make_unique<ActionWaitForFrame2>(1));
    list->AddAction(std::make_unique<ActionStop>());
    auto with = std::make_unique<ActionWith>();
    with->name = L"obj";
    list->AddAction(std::move(with));
    auto push = std::make_unique<ActionPush>(L"text");
    push->AddFloat(1.5f, 0xFFFFFFFF);
    push->AddNull(0xFFFFFFFF);
    push->AddUndefined(0xFFFFFFFF);
    push->AddRegister(3, 0xFFFFFFFF);
    push->AddBoolean(1, 0xFFFFFFFF);
    push->AddDouble(-2.25, 0xFFFFFFFF);
    push->AddInteger(-70000, 0xFFFFFFFF);
    push->AddConstant8(1, 0xFFFFFFFF);
    // 300 needs the 16-bit form. It lies beyond the two words of the pool above, which does not
    // matter as the list is only read and written, not run.
    push->AddConstant16(300, 0xFFFFFFFF);
    list->AddAction(std::move(push));
    // An open branch grows by the size of what is added, so CloseBranch must follow the NextFrame:
    // the If then spans one byte. Left open, it would take in actions that come later. The Jump
    // below works the same way.
    list->AddAction(std::make_unique<ActionIf>(0));
    list->AddAction(std::make_unique<ActionNextFrame>());
    list->CloseBranch();
    list->AddAction(std::make_unique<ActionJump>(0));
    list->AddAction(std::make_unique<ActionPreviousFrame>());
    list->CloseBranch();
    list->AddAction(std::make_unique<ActionGetURL2>(0x41));
    auto function = std::make_unique<ActionDefineFunction>();
    function->name = L"f";
    function->parameters = {L"a", L"b"};
    list->AddAction(std::move(function));
    list->AddAction(std::make_unique<ActionGotoFrame2>(1));
    // The value 3 has the bit 2 set, which makes the action carry its scene bias, so both lengths
    // of this action are in the list.
    auto biased = std::make_unique<ActionGotoFrame2>(3);
    biased->sceneBias = 12;
    list->AddAction(std::move(biased));
    list->AddAction(std::make_unique<ActionCall>());
    return list;
}

// The tags of the corpus movie, in file order, End last. The wide font
// (32-bit glyph offsets) makes the movie some 70 KB long; the damaged copies
// leave its glyphs out.
inline std::vector<std::unique_ptr<SwfTag>> Tags(bool withWideFont = true)
{
    std::vector<std::unique_ptr<SwfTag>> tags;
    // Moves the tag into the list, which leaves the caller's variable empty. Everything about a
    // tag therefore has to be set before it is added.
    auto add = [&tags](auto tag) {
        auto* raw = tag.get();
        tags.push_back(std::move(tag));
        return raw;
    };

    add(std::make_unique<SetBackgroundColorTag>(1, 2, 3));
    add(std::make_unique<ProtectTag>());
    auto debug = std::make_unique<EnableDebuggerTag>();
    debug->password = L"$1$ab$cd";
    add(std::move(debug));
    auto debug2 = std::make_unique<EnableDebugger2Tag>();
    debug2->password = L"$1$ef$gh";
    add(std::move(debug2));
    auto imports = std::make_unique<ImportAssetsTag>();
    imports->url = L"lib.swf";
    // The id 900 lies outside the 1 to 21 used below, so the imported asset cannot clash with a
    // character defined here.
    imports->AddAsset(std::make_unique<AssetEntry>(900, L"shared"), 0);
    add(std::move(imports));
    add(std::make_unique<FrameLabelTag>(L"start"));
    auto anchor = std::make_unique<FrameLabelTag>(L"anchor");
    anchor->namedAnchor = 1;
    add(std::move(anchor));

    // Bitmaps 1 to 5, around a real 4 x 2 picture.
    Bytes jpeg;
    {
        JpegBitmap picture;
        const std::uint8_t pixels[4 * 2 * 3]
            = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9, 1, 2, 3, 200, 100, 50, 7, 7, 7, 255, 255, 255};
        // The encoded bytes are copied out because the picture ends with this block. Should
        // encoding fail, jpeg stays empty and the JPEG tags below are still added, just without
        // picture data.
        if (picture.Encode(4, 2, 24, pixels))
            jpeg.assign(picture.GetPixels(), picture.GetPixels() + picture.GetEncodedLength());
    }
    auto tables = std::make_unique<JpegTablesTag>();
    tables->data = jpeg;
    add(std::move(tables));
    auto bits = std::make_unique<DefineBitsTag>();
    bits->Set(1, jpeg);
    add(std::move(bits));
    add(std::make_unique<DefineBitsJPEG2Tag>(2, jpeg.data(), static_cast<std::uint32_t>(jpeg.size())));
    auto jpeg3 = std::make_unique<DefineBitsJPEG3Tag>();
    jpeg3->Set(3, jpeg);
    // The offset has to equal the length of the JPEG data, since the alpha data starts right
    // behind it. The eight alpha values are one for each of the 4 x 2 pixels.
    jpeg3->alphaDataOffset = static_cast<std::uint32_t>(jpeg.size());
    jpeg3->alphaData = Zipped(Bytes{0, 50, 100, 150, 200, 250, 255, 128});
    add(std::move(jpeg3));
    // Two palette entries, then two rows of 3 indexes padded to 4 bytes.
    const Bytes indexed = Zipped(Bytes{255, 0, 0, 0, 0, 255, 0, 1, 0, 0, 1, 1, 0, 0});
    const Bytes pixel = Zipped(Bytes{255, 10, 20, 30});
    auto palette = std::make_unique<DefineBitsLosslessTag>(3);
    palette->SetId(4);
    palette->SetWidth(3);
    palette->SetHeight(2);
    // The table size is stored less one, so 1 stands for the two palette entries.
    palette->SetColorTableSize(1);
    palette->SetData(indexed.data(), static_cast<std::uint32_t>(indexed.size()));
    add(std::move(palette));
    auto argb = std::make_unique<DefineBitsLossless2Tag>(5);
    argb->SetId(5);
    argb->SetWidth(1);
    argb->SetHeight(1);
    argb->SetData(pixel.data(), static_cast<std::uint32_t>(pixel.size()));
    add(std::move(argb));

    // Shapes 6 to 9.
    auto plain = std::make_unique<DefineShapeTag>();
    plain->SetId(6);
    plain->bounds = std::make_unique<SwfRect>(-100, -200, 100000, 300);
    // A DefineShape has colours without alpha, hence false here and true for the DefineShape3
    // below. Both outlines fill with bitmaps defined above, 1 and 5.
    plain->shape = Outline(false, 1);
    add(std::move(plain));
    auto two = std::make_unique<DefineShape2Tag>();
    two->SetId(7);
    two->MakeLine(0, 0, 301, 0, nullptr, std::make_unique<SwfLineStyle>(20, std::make_unique<SwfRgb>(9, 9, 9)));
    add(std::move(two));
    auto three = std::make_unique<DefineShape3Tag>();
    three->SetId(8);
    three->bounds = std::make_unique<SwfRect>(0, 0, 2000, 2000);
    three->shape = Outline(true, 5);
    add(std::move(three));
    auto circle = std::make_unique<DefineShape3Tag>();
    circle->SetId(9);
    circle->MakeCircle(0, 0, 500, Fill(0x41, true, 4), nullptr);
    add(std::move(circle));

    // A morph shape, 10.
    auto morph = std::make_unique<DefineMorphShapeTag>();
    morph->SetId(10);
    morph->startBounds = std::make_unique<SwfRect>(0, 0, 100, 100);
    morph->endBounds = std::make_unique<SwfRect>(-50, -50, 400, 400);
    morph->fillStyles = std::make_unique<MorphFillStyleArray>();
    // Each fill gets all the fields, whatever its type. The start matrix has a scale and the end
    // matrix only a rotation, so the two are written in different forms; they are copied out, as
    // the objects made by Matrix last only for the statement.
    for (std::uint8_t type : {0x00, 0x10, 0x12, 0x40, 0x41, 0x42, 0x43}) {
        auto f = std::make_unique<MorphFillStyle>();
        f->type = type;
        f->startColour = SwfRgba(1, 2, 3, 4);
        f->endColour = SwfRgba(5, 6, 7, 8);
        f->startMatrix = *Matrix(65536, 0, 10, 10);
        f->endMatrix = *Matrix(0, 300, -10, 10);
        f->bitmapId = 5;
        for (std::uint8_t r : {0, 255}) {
            auto point = std::make_unique<MorphGradRecord>();
            point->startRatio = r;
            // The ratios run against each other, start 0 with end 255 and the reverse, so start
            // and end cannot be mixed up unnoticed.
            point->endRatio = static_cast<std::uint8_t>(255 - r);
            point->startColour = SwfRgba(r, 0, 0, 255);
            point->endColour = SwfRgba(0, r, 0, 128);
            f->gradient.records.push_back(std::move(point));
        }
        morph->fillStyles->Add(std::move(f));
    }
    morph->lineStyles = std::make_unique<MorphLineStyleArray>();
    auto morphLine = std::make_unique<MorphLineStyle>();
    morphLine->startWidth = 20;
    morphLine->endWidth = 60;
    morph->lineStyles->styles.push_back(std::move(morphLine));
    // Both outlines are built by the same steps because a morph pairs the edges of its start with
    // those of its end. The index widths fit the styles above: three bits reach the seven fills,
    // and one bit the single line style.
    for (auto* edges : {&morph->startEdges, &morph->endEdges}) {
        *edges = std::make_unique<SwfShape>();
        (*edges)->alphaFlag = true;
        (*edges)->SetBits(3, 1);
        auto start = std::make_unique<StyleChangeRecord>(0, edges->get());
        start->Init(10, 20, edges->get());
        start->SetFillStyle(5, false);
        start->SetLineStyle(1);
        start->ComputeFlags();
        (*edges)->Add(std::move(start));
        (*edges)->Add(std::make_unique<StraightEdgeRecord>(80, 0, kLineHorizontal));
        (*edges)->Add(std::make_unique<CurvedEdgeRecord>(0, 80, -80, 0));
        (*edges)->Add(std::make_unique<EndShapeRecord>());
    }
    add(std::move(morph));

    // Fonts 11 and 12, with their information.
    auto old = std::make_unique<DefineFontTag>();
    std::vector<std::unique_ptr<SwfShape>> glyphs;
    glyphs.push_back(Glyph(512));
    glyphs.push_back(Glyph(1024));
    std::vector<std::uint32_t> offsets;
    {
        SwfOutStream a;
        glyphs[0]->Write(a);
        // Offsets count from the start of the offset table. Two 16-bit entries take 4 bytes, so
        // the first glyph is at 4 and the second behind it; writing the first to a scratch stream
        // measures it. This has to happen before the glyphs are moved into the tag.
        offsets = {4, 4 + a.byteCount};
    }
    old->Set(offsets, std::move(glyphs), 11, false);
    add(std::move(old));
    // The two code letters match the two glyphs of font 11. The second information tag describes
    // the same font with wide codes, which take two bytes each instead of one.
    add(std::make_unique<DefineFontInfoTag>(11, L"Serif", L"ab", kFontInfoAnsi | kFontInfoBold));
    auto info2 = std::make_unique<DefineFontInfo2Tag>();
    info2->Set(11, L"Serif", L"ab", kFontInfoWideCodes);
    info2->language = 1;
    add(std::move(info2));
    auto font2 = std::make_unique<DefineFont2Tag>(L"Sans", 12, kFont2HasLayout | kFont2Italic);
    // The four lists run in parallel, one entry per glyph, and must keep the same length. The
    // kerning pair below uses two of these codes.
    for (int i = 0; i < 3; ++i) {
        font2->glyphShapes.push_back(Glyph(300 + 100 * i));
        font2->codes.push_back(static_cast<std::uint16_t>('A' + i));
        font2->advances.push_back(static_cast<std::int16_t>(500 + i));
        font2->bounds.push_back(std::make_unique<SwfRect>(0, -300, 400, 0));
    }
    font2->ascent = 900;
    font2->descent = 200;
    font2->leading = 40;
    font2->kerning.push_back({'A', 'B', -30});
    add(std::move(font2));
    // A font big enough for 32-bit offsets.
    auto wide = std::make_unique<DefineFont2Tag>(L"Wide", 13, 0);
    // An edge of this size takes about 31 bits, so 900 of them make some 3.5 KB and 20 glyphs pass
    // the 65535 that a 16-bit offset can reach. Without the wide font the tag is still added, with
    // no glyphs, so the number of tags stays the same.
    for (int i = 0; i < (withWideFont ? 20 : 0); ++i) {
        auto g = std::make_unique<SwfShape>();
        g->SetBits(1, 0);
        for (int e = 0; e < 900; ++e)
            g->Add(std::make_unique<StraightEdgeRecord>(1000 + e, -1000 - e, kLineGeneral));
        g->Add(std::make_unique<EndShapeRecord>());
        wide->glyphShapes.push_back(std::move(g));
        wide->codes.push_back(static_cast<std::uint16_t>(0x400 + i));
    }
    add(std::move(wide));

    // Texts 14 to 16.
    for (bool alpha : {false, true}) {
        std::unique_ptr<DefineTextTag> text
            = alpha ? std::make_unique<DefineText2Tag>() : std::make_unique<DefineTextTag>();
        text->SetId(alpha ? 15 : 14);
        text->bounds = std::make_unique<SwfRect>(0, 0, 2000, 400);
        text->matrix = Matrix(65536, 0, 0, 0);
        // The records take the opposite of alpha as their last argument, so it must be turned
        // round in each of them; the colour set below follows alpha itself.
        auto style = std::make_unique<TextStyleRecord>(kTextStyleType, !alpha);
        style->SetFontId(12);
        style->SetColor(
            alpha ? std::unique_ptr<SwfRgb>(std::make_unique<SwfRgba>(1, 2, 3, 4)) : std::make_unique<SwfRgb>(1, 2, 3));
        style->SetXOffset(-20);
        style->SetYOffset(300);
        style->SetTextHeight(240);
        text->records.push_back(std::move(style));
        auto run = std::make_unique<GlyphEntryRecord>(0, !alpha);
        for (std::uint32_t g = 0; g < 3; ++g)
            run->entries.push_back({g, static_cast<std::int32_t>(200 + 40 * g)});
        text->records.push_back(std::move(run));
        // A style record with nothing but an offset, next to the one above with font, colour, both
        // offsets and height.
        auto bare = std::make_unique<TextStyleRecord>(kTextStyleType, !alpha);
        bare->SetXOffset(5);
        text->records.push_back(std::move(bare));
        auto long_run = std::make_unique<GlyphEntryRecord>(0, !alpha);
        // 300 entries are more than the one-byte glyph count of a record can hold. The remainder
        // by 3 keeps the indexes within the three glyphs of font 12.
        for (std::uint32_t g = 0; g < 300; ++g)
            long_run->entries.push_back({g % 3, -70});
        text->records.push_back(std::move(long_run));
        add(std::move(text));
    }
    auto edit = std::make_unique<DefineEditTextTag>();
    edit->Set(16, std::make_unique<SwfRgba>(0, 0, 0, 255), L"letter");
    edit->bounds = std::make_unique<SwfRect>(-20, -20, 400, 300);
    edit->SetFontId(12);
    edit->SetFontHeight(240);
    edit->SetUseOutlines(true);
    edit->SetNoSelect(true);
    edit->SetReadOnly(true);
    edit->SetInitialText(L"Hi");
    // Added with an or, so that the bits set by the calls above stay. The maximum length goes with
    // its flag.
    edit->flags |= kEditHasMaxLength | kEditBorder;
    edit->maxLength = 12;
    edit->align = 2;
    add(std::move(edit));

    // Sound 17 and video stream 18.
    auto sound = std::make_unique<DefineSoundTag>();
    sound->SetId(17);
    sound->formatFlags = 0x2E;
    sound->sampleCount = 1152;
    sound->data.assign(300, 0x5A);
    add(std::move(sound));
    auto video = std::make_unique<DefineVideoStreamTag>();
    video->SetId(18);
    video->frameCount = 2;
    video->width = 32;
    video->height = 16;
    video->flags = 0x03;
    video->codecId = 2;
    add(std::move(video));

    // Buttons 19 and 20 with their sounds and colour transform.
    auto record = [](std::uint16_t id, std::uint8_t states, bool cx) {
        auto r = std::make_unique<ButtonRecord>();
        r->stateFlags = states;
        r->characterId = id;
        r->depth = 2;
        r->matrix = Matrix(65536, 200, 10, -10);
        // The colour transform is optional here because records of the older DefineButton have
        // none; button 19 therefore passes false.
        if (cx) {
            r->cxform = std::make_unique<SwfCxformWithAlpha>();
            r->cxform->SetAlpha(0.5);
        }
        return r;
    };
    auto button = std::make_unique<DefineButtonTag>();
    button->SetId(19);
    button->AddRecord(record(6, 0x0F, false));
    button->actionLists.push_back(EveryAction());
    add(std::move(button));
    auto button2 = std::make_unique<DefineButton2Tag>();
    button2->SetId(20);
    button2->trackAsMenu = 1;
    // The states 0x01 and 0x0E share no bit and together make the 0x0F of button 19.
    button2->AddRecord(record(8, 0x01, true));
    button2->AddRecord(record(15, 0x0E, true));
    auto release = std::make_unique<DoActionTag>();
    release->AddAction(std::make_unique<ActionGetURL>(L"http://127.0.0.1/", L""));
    button2->AddCondAction(0x0008, std::move(release));
    // The second condition has an empty action list, so that form is in the movie as well.
    button2->AddCondAction(0x0004, std::make_unique<DoActionTag>());
    add(std::move(button2));
    auto cxform = std::make_unique<DefineButtonCxformTag>();
    cxform->SetId(19);
    cxform->cxform.SetTint(0x336699);
    add(std::move(cxform));
    auto buttonSound = std::make_unique<DefineButtonSoundTag>();
    buttonSound->SetId(20);
    buttonSound->soundIds[0] = 17;
    buttonSound->soundInfo[0].flags = 0x0F;
    buttonSound->soundInfo[0].inPoint = 10;
    buttonSound->soundInfo[0].outPoint = 1000;
    buttonSound->soundInfo[0].loopCount = 3;
    // The count is a field of its own and must match the number of points in the list after it.
    // Sound is given to the slots 0 and 2 only, which leaves an unset slot between two used ones.
    buttonSound->soundInfo[0].envelopeCount = 2;
    buttonSound->soundInfo[0].envelope = {{0, 0, 32768}, {44100, 32768, 0}};
    buttonSound->soundIds[2] = 17;
    buttonSound->soundInfo[2].flags = 0x20;
    add(std::move(buttonSound));

    // Sprite 21: a timeline of its own, with sound and video.
    auto sprite = std::make_unique<DefineSpriteTag>(21, 0);
    sprite->AddTag(std::make_unique<FrameLabelTag>(L"in"), 0);
    auto head = std::make_unique<SoundStreamHeadTag>();
    head->playbackFlags = 0x0E;
    head->streamFlags = 0x3E;
    head->sampleCount = 576;
    sprite->AddTag(std::move(head), 0);
    auto inner = std::make_unique<PlaceObject2Tag>();
    inner->SetCharacterId(9);
    inner->depth = 1;
    inner->SetMatrix(Matrix(0, 0, 100, 100));
    sprite->AddTag(std::move(inner), 0);
    auto block = std::make_unique<SoundStreamBlockTag>();
    block->data.assign(64, 0x33);
    sprite->AddTag(std::move(block), 0);
    auto start = std::make_unique<StartSoundTag>();
    start->soundId = 17;
    start->soundInfo.flags = 0x01;
    start->soundInfo.loopCount = 2;
    sprite->AddTag(std::move(start), 0);
    auto frame = std::make_unique<VideoFrameTag>();
    frame->streamId = 18;
    frame->frameNumber = 1;
    // These 50 bytes would fit a short tag header; the 70 bytes of the frame on the main timeline
    // cannot. The frame numbers 1 here and 0 there stay within the stream's count of 2.
    frame->data = std::make_unique<SwfOutStream>();
    frame->data->WriteBytes(Bytes(50, 0x44));
    sprite->AddTag(std::move(frame), 0);
    sprite->AddTag(std::make_unique<RemoveObject2Tag>(1), 1);
    sprite->AddTag(std::make_unique<RemoveObjectTag>(9, 2), 1);
    sprite->AddTag(EveryAction(), 1);
    add(std::move(sprite));
    auto init = std::make_unique<DoInitActionTag>();
    // This must name the sprite defined just before; the label "in" used below is the one set
    // inside that sprite.
    init->spriteId = 21;
    init->actions.push_back(std::make_unique<ActionPlay>());
    init->actions.push_back(std::make_unique<ActionGoToLabel>(L"in"));
    add(std::move(init));
    auto exports = std::make_unique<ExportAssetsTag>();
    exports->AddAsset(std::make_unique<AssetEntry>(21, L"clip"), 0);
    exports->AddAsset(std::make_unique<AssetEntry>(6, L"box"), 1);
    add(std::move(exports));

    // The main timeline.
    auto mp3 = std::make_unique<SoundStreamHead2Tag>();
    mp3->playbackFlags = 0x0E;
    mp3->streamFlags = 0x2E;
    mp3->sampleCount = 1152;
    mp3->latencySeek = -32;
    add(std::move(mp3));
    auto mp3Block = std::make_unique<SoundStreamBlockTag>();
    mp3Block->data.assign(100, 0x21);
    add(std::move(mp3Block));
    auto place = std::make_unique<PlaceObjectTag>();
    place->characterId = 6;
    place->depth = 1;
    place->matrix = Matrix(65536, 0, 0, 0);
    // The older PlaceObject carries a colour transform without alpha, while the clip placed next
    // has one with alpha.
    place->cxform = std::make_unique<SwfCxform>();
    place->cxform->SetTint(0x00FF00);
    add(std::move(place));
    auto clip = std::make_unique<PlaceObject2Tag>();
    clip->SetCharacterId(21);
    clip->depth = 2;
    clip->SetMatrix(Matrix(-65536, 4000, 200, -200));
    auto alpha = std::make_unique<SwfCxformWithAlpha>();
    alpha->SetAlpha(0.25);
    clip->SetColorTransform(std::move(alpha));
    clip->hasRatio = true;
    clip->ratio = 7;
    PlaceObject2::SetName(*clip, L"FX_1");
    auto load = std::make_unique<SwfClipAction>(1);
    load->actions->AddAction(std::make_unique<ActionStop>());
    clip->AddClipAction(std::move(load));
    // Bit 17 does not fit into 16 bits of event flags; it needs the 32-bit form of movies of
    // version 6, the version Movie gives its streams. The key code belongs to this event.
    auto key = std::make_unique<SwfClipAction>(1u << 17);
    key->keyCode = 13;
    key->actions->AddAction(std::make_unique<ActionPlay>());
    clip->AddClipAction(std::move(key));
    add(std::move(clip));
    auto mask = std::make_unique<PlaceObject2Tag>();
    mask->SetCharacterId(7);
    mask->depth = 3;
    mask->hasClipDepth = true;
    // The shape at depth 3 masks what lies above it up to depth 5.
    mask->clipDepth = 5;
    add(std::move(mask));
    auto moveOnly = std::make_unique<PlaceObject2Tag>();
    // No character is set: with move on, the tag changes what is already at depth 2, the clip
    // placed above.
    moveOnly->move = true;
    moveOnly->depth = 2;
    moveOnly->SetMatrix(Matrix(0, 0, 1, 1));
    add(std::move(moveOnly));
    auto started = std::make_unique<StartSoundTag>();
    started->soundId = 17;
    started->soundInfo.flags = 0x0C;
    started->soundInfo.inPoint = 5;
    started->soundInfo.outPoint = 50;
    add(std::move(started));
    auto shown = std::make_unique<VideoFrameTag>();
    shown->streamId = 18;
    shown->frameNumber = 0;
    shown->data = std::make_unique<SwfOutStream>();
    shown->data->WriteBytes(Bytes(70, 0x55));
    add(std::move(shown));
    add(EveryAction());
    add(std::make_unique<ShowFrameTag>());

    // Takes away the mask at depth 3 and the shape at depth 1; character 7 is freed only after it
    // is off the stage. The clip at depth 2 stays for the second frame.
    add(std::make_unique<RemoveObject2Tag>(3));
    add(std::make_unique<RemoveObjectTag>(6, 1));
    add(std::make_unique<FreeCharacterTag>(7));
    // Codes this library does not know, short and long.
    auto meta = std::make_unique<RawTag>(77, 0);
    const std::string xml = "<rdf/>";
    meta->body.assign(xml.begin(), xml.end());
    meta->body.push_back(0);
    add(std::move(meta));
    // 1023 is the highest code the ten code bits of a tag header can hold, and 100 bytes need the
    // long form. The tag 200 after it has an empty body.
    auto big = std::make_unique<RawTag>(1023, 0);
    big->body.assign(100, 0xA5);
    add(std::move(big));
    add(std::make_unique<RawTag>(200, 0));
    add(std::make_unique<ShowFrameTag>());
    add(std::make_unique<EndTag>());
    return tags;
}

// The corpus as a movie file of version 6.
inline Bytes Movie(bool withWideFont = true)
{
    SwfOutStream body(6);
    std::uint16_t frames = 0;
    for (const auto& t : Tags(withWideFont)) {
        t->Write(body);
        // Code 1 is ShowFrame. Only the main timeline is counted: a sprite's frames are inside its
        // own tag and are not seen by this loop.
        if (t->TagCode() == 1)
            ++frames;
    }
    SwfHeader header;
    header.Set(0, 0, 11000, 8000, 24.0f, 6);
    header.SetFrameCount(frames);
    // The header's own size varies with its rectangle, so it is written once just to be measured.
    // The frame count is set before that; the file length set after it has a fixed width, so the
    // second writing is as long as the first and the length holds.
    SwfOutStream probe;
    header.Write(probe);
    header.SetFileLength(static_cast<std::uint32_t>(probe.Bytes().size() + body.Bytes().size()));
    SwfOutStream movie(6);
    header.Write(movie);
    movie.Append(body);
    return movie.Bytes();
}

} // namespace corpus
