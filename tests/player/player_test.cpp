// Movies written by our swf/ library, checked by independent readers:
// swf-parser must read every tag back, and Ruffle must play them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/jpeg_bitmap.h"
#include "player_support.h"
#include "swf/actions.h"
#include "swf/bitmap_tags.h"
#include "swf/button_tags.h"
#include "swf/control_tags.h"
#include "swf/define_edit_text_tag.h"
#include "swf/define_shape_tag.h"
#include "swf/define_sprite_tag.h"
#include "swf/display_list_tags.h"
#include "swf/do_action_tag.h"
#include "swf/font_tags.h"
#include "swf/sound_tags.h"
#include "swf/swf_compression.h"
#include "swf/swf_file_writer.h"
#include "swf/swf_out_stream.h"
#include "swf/text_tags.h"
#include "swf/video_tags.h"

using namespace playertest;

namespace {

// Builds small movies tag by tag, then checks them with readers that share no code with the
// writer. Each test sets the stage size, opens the file with Begin, adds definitions before the
// tags that use their ids, and needs a non-zero End before anything reads the file. TagNames then
// gives the parser's list of tags, and Play gives a console log and a screenshot whose pixels are
// probed; some tests use only one of the two. Lengths are in twips, 20 to a pixel, while
// screenshots are probed in pixels. The fixture gives each test its own scratch folder.
const fs::path kHarness = Harness();

// A DefineShape of a square filled with one colour, packed by hand as a raw
// tag: shapes have no class of their own in this library yet.
std::unique_ptr<RawTag> Square(std::uint16_t id, std::int32_t size, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    // The fields must be written in exactly this order, since a shape carries no markers: id,
    // bounds, fill styles, line styles, index widths, then records packed bit by bit. A wrong
    // width anywhere shifts everything after it.
    SwfOutStream s;
    s.WriteU16(id);
    // Thirteen signed bits hold at most 4095, so size may not go beyond that. The four values go
    // in as left, right, top, bottom, not as two corner points.
    s.WriteBits(13, 5); // bounds 0..size, 13 bits signed
    for (std::int32_t v : {0, size, 0, size})
        s.WriteBits(static_cast<std::uint32_t>(v), 13);
    // The bounds take 5 + 4 * 13 = 57 bits, which is not a whole number of bytes, and the style
    // list after them starts on a byte boundary.
    s.FlushBits();
    s.WriteU8(1); // one fill style
    s.WriteU8(0x00); // solid
    // A plain DefineShape stores three colour bytes and no alpha; a fourth byte here would be read
    // as the count of line styles.
    s.WriteU8(r);
    s.WriteU8(g);
    s.WriteU8(b);
    s.WriteU8(0); // no line style
    // With one bit per fill index and none per line index, a style change spends a single bit on
    // its fill and nothing on a line.
    s.WriteBits(1, 4); // fill index bits
    s.WriteBits(0, 4); // line index bits
    // Style change: move to (0, 0) with fill style 1.
    s.WriteBits(0b000101, 6);
    // The move is given as its own bit width, 1, followed by x and y in one bit each, both zero.
    // The last bit is the fill index, in the one-bit width declared above.
    s.WriteBits(1, 5);
    s.WriteBits(0, 1);
    s.WriteBits(0, 1);
    s.WriteBits(1, 1);
    // Four straight edges along the axes: 1 1, 4-bit count - 2, 0, vertical flag, delta.
    auto edge = [&s](bool vertical, std::int32_t delta) {
        // The count is stored less 2, so 12 stands for 14-bit deltas, from -8192 to 8191. A
        // negative delta relies on two's complement: -800 becomes 0xFFFFFCE0, whose low 14 bits,
        // 0x3CE0, are the signed value the reader expects.
        s.WriteBits(0b11, 2);
        s.WriteBits(14 - 2, 4);
        s.WriteBits(0, 1);
        s.WriteBits(vertical ? 1 : 0, 1);
        s.WriteBits(static_cast<std::uint32_t>(delta), 14);
    };
    // Right, down, left, up: the deltas add up to zero, so the outline closes where it began. With
    // y growing downwards the inside lies to the right of each edge, which is the side fill style
    // 1 paints.
    edge(false, size);
    edge(true, size);
    edge(false, -size);
    edge(true, -size);
    // Six zero bits are a style change that changes nothing, which the format reads as the end
    // mark. The flush then completes the last byte before the body is copied.
    s.WriteBits(0, 6); // end of shape
    s.FlushBits();
    auto tag = std::make_unique<RawTag>(2, 0);
    tag->body = s.Bytes();
    return tag;
}

// Makes a placement tag for a depth, with the position in twips. A non-zero id puts that character
// on the depth; id 0 sets the move flag instead and shifts whatever is already there, so such a
// tag only makes sense after one that filled the same depth.
std::unique_ptr<PlaceObject2Tag> Place(std::uint16_t id, std::uint16_t depth, std::int32_t x, std::int32_t y)
{
    auto p = std::make_unique<PlaceObject2Tag>();
    if (id != 0)
        p->SetCharacterId(id);
    else
        p->move = true;
    p->depth = depth;
    auto m = std::make_unique<SwfMatrix>();
    m->translateX = x;
    m->translateY = y;
    p->SetMatrix(std::move(m));
    return p;
}

using Player = PlayerFixture;

} // namespace

// Nests a moving shape in a sprite, because a sprite's timeline runs on while the stage has just
// one frame. The tag list proves the structure and the pixels prove the movement: the square must
// be gone from its start and be found at its last place.
TEST_F(Player, SpriteMovesAShapeOverTheBackground)
{
    // 200 x 200 pixels; a 40-pixel red square starts at (20, 20) and moves
    // 10 pixels right each frame for 10 frames, then stops at (120, 20).
    SwfFileWriter w(false);
    w.SetMovie(4000, 4000, 24.0f, 6);
    ASSERT_TRUE(w.Begin(At("move.swf"), false));
    w.AddTag(std::make_unique<SetBackgroundColorTag>(0, 0, 255));
    w.AddTag(Square(1, 800, 255, 0, 0));
    auto sprite = std::make_unique<DefineSpriteTag>(1, 0);
    sprite->SetId(2);
    sprite->AddTag(Place(1, 1, 0, 0), 0);
    // Each step moves depth 1 by 200 twips, or 10 pixels, counted from the sprite's origin and not
    // from the last step. Frame 10 gives 2000 twips, 100 pixels, and the sprite's own offset of 20
    // makes 120.
    for (int f = 1; f <= 10; ++f)
        sprite->AddTag(Place(0, 1, f * 200, 0), f);
    // Without the stop the 11 frames would loop. At 24 frames a second, 2500 ms is frame 60, and
    // 60 mod 11 is 5, so the square would be caught half way at x = 70.
    auto stop = std::make_unique<DoActionTag>();
    stop->AddAction(std::make_unique<ActionStop>());
    sprite->AddTag(std::move(stop), 10);
    w.AddTag(std::move(sprite));
    auto main = Place(2, 1, 400, 400);
    PlaceObject2::SetName(*main, L"mover");
    w.AddTag(std::move(main));
    w.AddTag(std::make_unique<ShowFrameTag>());
    w.AddTag(std::make_unique<EndTag>());
    ASSERT_GT(w.End(), 0u);

    std::vector<std::string> names = TagNames("move.swf");
    // The next three checks index the list, so a short list has to end the test here.
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[0], "SetBackgroundColor");
    EXPECT_EQ(names[1], "DefineShape");
    EXPECT_EQ(names[2], "DefineSprite");
    EXPECT_EQ(std::count(names.begin(), names.end(), "ShowFrame"), 12); // 11 in the sprite, 1 on the stage
    EXPECT_EQ(std::count(names.begin(), names.end(), "DoAction"), 1);

    Picture pic;
    int status = 0;
    const std::string log = Play("move.swf", 2500, 200, 200, pic, status);
    ASSERT_EQ(status, 0) << log;
    EXPECT_FALSE(HasErrors(log)) << log;
    // A screenshot that cannot be read is only a soft failure inside PlayAt, and Picture::At does
    // no range check. Stopping on a wrong width keeps the probes below from indexing an empty
    // picture.
    ASSERT_EQ(pic.width, 200);
    EXPECT_TRUE(Near(pic.At(5, 5), {0, 0, 255})) << Show(pic.At(5, 5)); // background
    EXPECT_TRUE(Near(pic.At(40, 40), {0, 0, 255})) << Show(pic.At(40, 40)); // where the square began
    // The stopped square covers x from 120 to 160 and y from 20 to 60, so this probe is its
    // centre. Probing well inside keeps smoothed edges out of the comparison.
    EXPECT_TRUE(Near(pic.At(140, 40), {255, 0, 0})) << Show(pic.At(140, 40)); // where it stopped
    EXPECT_TRUE(Near(pic.At(140, 100), {0, 0, 255})) << Show(pic.At(140, 100));
}

// Checks the action code by what another player prints for it. Wrong arithmetic, a wrong operand
// encoding or a wrong jump distance all show up in the console text, which is the only channel the
// script has here.
TEST_F(Player, ActionsRunInAnIndependentMachine)
{
    // Variables, arithmetic over each numeric Push type, a forward branch made
    // by branch tracking, and traces of the results.
    auto actions = std::make_unique<DoActionTag>();
    auto pool = std::make_unique<ActionConstantPool>();
    pool->Add(L"a", 0xFFFFFFFF);
    pool->Add(L"b", 0xFFFFFFFF);
    actions->AddAction(std::move(pool));
    auto push = std::make_unique<ActionPush>();
    // Operands 0 and 1 are places in the constant pool, so they mean the names a and b in the
    // order added above. The pool action has to run before any push that refers to it.
    push->AddConstant8(0, 0xFFFFFFFF);
    push->AddInteger(40, 0xFFFFFFFF);
    actions->AddAction(std::move(push));
    // SetVariable takes the value off the stack first and the name second, which is why the name
    // is pushed before the number.
    actions->AddAction(std::make_unique<ActionSetVariable>());
    push = std::make_unique<ActionPush>();
    push->AddConstant8(1, 0xFFFFFFFF);
    push->AddDouble(1.5, 0xFFFFFFFF);
    actions->AddAction(std::move(push));
    actions->AddAction(std::make_unique<ActionSetVariable>());
    push = std::make_unique<ActionPush>();
    push->AddConstant8(0, 0xFFFFFFFF);
    actions->AddAction(std::move(push));
    actions->AddAction(std::make_unique<ActionGetVariable>());
    push = std::make_unique<ActionPush>();
    push->AddConstant8(1, 0xFFFFFFFF);
    actions->AddAction(std::move(push));
    actions->AddAction(std::make_unique<ActionGetVariable>());
    actions->AddAction(std::make_unique<ActionAdd2>());
    push = std::make_unique<ActionPush>();
    // The sum runs 40 + 1.5 = 41.5, then + 0.5 = 42. All these values are exact in binary, so the
    // trace prints a plain 42 with no rounding digits.
    push->AddFloat(0.5f, 0xFFFFFFFF);
    actions->AddAction(std::move(push));
    actions->AddAction(std::make_unique<ActionAdd2>());
    actions->AddAction(std::make_unique<ActionTrace>()); // 42
    // if (!false) skip the bad trace
    push = std::make_unique<ActionPush>();
    push->AddBoolean(0, 0xFFFFFFFF);
    actions->AddAction(std::move(push));
    // The branch is taken on true, so the pushed false is inverted first. The jump then passes
    // over the push and the trace of the bad text.
    actions->AddAction(std::make_unique<ActionNOT>());
    actions->AddAction(std::make_unique<ActionIf>(0));
    actions->AddAction(std::make_unique<ActionPush>(L"quillet-bad"));
    actions->AddAction(std::make_unique<ActionTrace>());
    // The jump's target is fixed here, after the bad trace and before the good push. Closing the
    // branch later would make it skip the good text as well.
    actions->CloseBranch();
    actions->AddAction(std::make_unique<ActionPush>(L"quillet-good"));
    actions->AddAction(std::make_unique<ActionTrace>());
    actions->AddAction(std::make_unique<ActionStop>());

    SwfFileWriter w(false);
    w.SetMovie(2000, 2000, 12.0f, 6);
    ASSERT_TRUE(w.Begin(At("plain.swf"), false));
    w.AddTag(std::make_unique<SetBackgroundColorTag>(0, 255, 0));
    w.AddTag(std::move(actions));
    w.AddTag(std::make_unique<ShowFrameTag>());
    w.AddTag(std::make_unique<EndTag>());
    // The plain file must be finished before CompressSwf reads it; the compressed copy is the one
    // parsed and played below.
    ASSERT_GT(w.End(), 0u);
    // Played compressed: the player inflates what we deflated.
    ASSERT_TRUE(CompressSwf(At("plain.swf"), At("actions.swf"), false));

    // The list is compared whole, so an extra or missing tag fails too. The closing EndTag is
    // written but does not appear among the names the parser gives.
    EXPECT_EQ(TagNames("actions.swf"), (std::vector<std::string>{"SetBackgroundColor", "DoAction", "ShowFrame"}));

    Picture pic;
    int status = 0;
    const std::string log = Play("actions.swf", 500, 100, 100, pic, status);
    ASSERT_EQ(status, 0) << log;
    EXPECT_FALSE(HasErrors(log)) << log;
    // Each trace ends its own console line.
    EXPECT_NE(log.find(" 42\n"), std::string::npos) << log;
    EXPECT_NE(log.find(" quillet-good\n"), std::string::npos) << log;
    // Searched without the space and the line end used above, so the text is caught wherever it
    // turns up in the log.
    EXPECT_EQ(log.find("quillet-bad"), std::string::npos) << log;
    EXPECT_TRUE(Near(pic.At(50, 50), {0, 255, 0})) << Show(pic.At(50, 50));
}

// Checks structure only: the movie is parsed and never played, so its actions need not make sense
// together. The value lies in the nesting, since a wrong length inside a button, sprite or clip
// action would throw off the tags after it.
TEST_F(Player, EveryTagOfTheLibraryParses)
{
    // One movie holding each tag this library writes, with clip actions and
    // button conditions, read back by swf-parser.
    SwfFileWriter w(false);
    w.SetMovie(2000, 2000, 12.0f, 6);
    ASSERT_TRUE(w.Begin(At("all.swf"), false));
    w.AddTag(std::make_unique<SetBackgroundColorTag>(1, 2, 3));
    w.AddTag(std::make_unique<ProtectTag>());
    auto debug = std::make_unique<EnableDebugger2Tag>();
    debug->password = L"$1$x";
    w.AddTag(std::move(debug));
    w.AddTag(Square(1, 400, 9, 9, 9));

    auto button = std::make_unique<DefineButton2Tag>();
    button->SetId(2);
    auto record = std::make_unique<ButtonRecord>();
    record->stateFlags = 0x08;
    record->characterId = 1;
    record->matrix = std::make_unique<SwfMatrix>();
    record->matrix->SetIdentity();
    record->cxform = std::make_unique<SwfCxformWithAlpha>();
    record->cxform->SetAlpha(1.0);
    button->AddRecord(std::move(record));
    auto release = std::make_unique<DoActionTag>();
    release->AddAction(std::make_unique<ActionGetURL>(L"http://127.0.0.1/", L"_blank"));
    button->AddCondAction(0x0008, std::move(release));
    // A condition with an empty action list, next to one that holds an action, so both forms are
    // written and read back.
    button->AddCondAction(0x0004, std::make_unique<DoActionTag>());
    w.AddTag(std::move(button));

    auto sprite = std::make_unique<DefineSpriteTag>(3, 0);
    sprite->AddTag(std::make_unique<FrameLabelTag>(L"start"), 0);
    sprite->AddTag(Place(1, 1, 0, 0), 0);
    // Frame index 1 gives the sprite a second frame. The parser must therefore show two ShowFrame
    // entries for it, with the removal and the actions between them.
    sprite->AddTag(std::make_unique<RemoveObject2Tag>(1), 1);
    auto goTo = std::make_unique<DoActionTag>();
    goTo->AddAction(std::make_unique<ActionGotoFrame2>(1));
    goTo->AddAction(std::make_unique<ActionGotoFrame>(0));
    goTo->AddAction(std::make_unique<ActionSetTarget>(L""));
    sprite->AddTag(std::move(goTo), 1);
    w.AddTag(std::move(sprite));

    auto exports = std::make_unique<ExportAssetsTag>();
    exports->AddAsset(std::make_unique<AssetEntry>(3, L"clip"), 0);
    w.AddTag(std::move(exports));
    auto init = std::make_unique<DoInitActionTag>();
    // Both this tag and the export above refer to sprite 3, so they follow its definition.
    init->spriteId = 3;
    init->actions.push_back(std::make_unique<ActionPlay>());
    w.AddTag(std::move(init));

    auto placed = Place(3, 1, 100, 100);
    auto c = std::make_unique<SwfCxformWithAlpha>();
    c->SetAlpha(0.5);
    placed->SetColorTransform(std::move(c));
    PlaceObject2::SetName(*placed, L"FX_1");
    placed->hasRatio = true;
    placed->ratio = 3;
    auto load = std::make_unique<SwfClipAction>(1);
    load->actions->AddAction(std::make_unique<ActionStop>());
    placed->AddClipAction(std::move(load));
    // The second clip action stays empty, so the list is tested with a filled entry followed by
    // one without actions.
    placed->AddClipAction(std::make_unique<SwfClipAction>(2));
    w.AddTag(std::move(placed));
    w.AddTag(Place(2, 2, 0, 0));
    auto old = std::make_unique<PlaceObjectTag>();
    old->SetCharacterId(1);
    old->depth = 3;
    old->matrix = std::make_unique<SwfMatrix>();
    old->cxform = std::make_unique<SwfCxform>();
    old->cxform->SetTint(0x00FF00);
    w.AddTag(std::move(old));
    w.AddTag(std::make_unique<FrameLabelTag>(L"main"));
    w.AddTag(std::make_unique<ShowFrameTag>());
    // The older removal tag names the character as well as the depth, and both must match the
    // old-style placement: character 1 at depth 3.
    w.AddTag(std::make_unique<RemoveObjectTag>(1, 3));
    w.AddTag(std::make_unique<ShowFrameTag>());
    w.AddTag(std::make_unique<EndTag>());
    ASSERT_GT(w.End(), 0u);

    // A sprite's own tags follow it, so FrameLabel through the second ShowFrame belong to the
    // DefineSprite before them. The parser uses one name for several versions of a tag:
    // PlaceObject2Tag and PlaceObjectTag both come back as PlaceObject, and EnableDebugger2Tag as
    // EnableDebugger.
    const std::vector<std::string> expected = {"SetBackgroundColor", "Protect", "EnableDebugger", "DefineShape",
        "DefineButton", "DefineSprite", "FrameLabel", "PlaceObject", "ShowFrame", "RemoveObject", "DoAction",
        "ShowFrame", "ExportAssets", "DoInitAction", "PlaceObject", "PlaceObject", "PlaceObject", "FrameLabel",
        "ShowFrame", "RemoveObject", "ShowFrame"};
    EXPECT_EQ(TagNames("all.swf"), expected);
}

// Tries the shape helpers by where their colours land. The three shapes use three versions of the
// shape tag, and the fill's flag goes with the colour class: true with SwfRgba for
// DefineShape3Tag, false with SwfRgb for DefineShape2Tag.
TEST_F(Player, ReadyMadeShapesDraw)
{
    // 200 x 200 pixels on blue: a red circle of radius 40 px centred on
    // (50, 50), a green 60 px square at (120, 20) to (180, 80), and a black
    // line 5 px thick across y = 170.
    SwfFileWriter w(false);
    w.SetMovie(4000, 4000, 12.0f, 6);
    ASSERT_TRUE(w.Begin(At("shapes.swf"), false));
    w.AddTag(std::make_unique<SetBackgroundColorTag>(0, 0, 255));
    auto circle = std::make_unique<DefineShape3Tag>();
    circle->SetId(1);
    auto red = std::make_unique<SwfFillStyle>(true);
    red->colour = std::make_unique<SwfRgba>(255, 0, 0, 255);
    // The circle is centred on its own origin, with a radius of 800 twips or 40 pixels, so the
    // placement at 1000, 1000 puts its centre on (50, 50).
    circle->MakeCircle(0, 0, 800, std::move(red), nullptr);
    w.AddTag(std::move(circle));
    auto square = std::make_unique<DefineShape2Tag>();
    square->SetId(2);
    auto green = std::make_unique<SwfFillStyle>(false);
    green->colour = std::make_unique<SwfRgb>(0, 255, 0);
    square->MakeRectangle(0, 0, 1200, 1200, std::move(green), nullptr);
    w.AddTag(std::move(square));
    auto line = std::make_unique<DefineShapeTag>();
    line->SetId(3);
    line->MakeLine(0, 0, 3600, 0, nullptr, std::make_unique<SwfLineStyle>(100, std::make_unique<SwfRgb>(0, 0, 0)));
    w.AddTag(std::move(line));
    w.AddTag(Place(1, 1, 1000, 1000));
    w.AddTag(Place(2, 2, 2400, 400));
    // The placement puts the line's origin at x = 100, yet a probe expects black at x = 30 as
    // well. The line must therefore reach to both sides of its origin: 3600 twips are 180 pixels,
    // from 10 to 190.
    w.AddTag(Place(3, 3, 2000, 3400));
    w.AddTag(std::make_unique<ShowFrameTag>());
    w.AddTag(std::make_unique<EndTag>());
    ASSERT_GT(w.End(), 0u);

    EXPECT_EQ(TagNames("shapes.swf"),
        (std::vector<std::string>{"SetBackgroundColor", "DefineShape", "DefineShape", "DefineShape", "PlaceObject",
            "PlaceObject", "PlaceObject", "ShowFrame"}));

    Picture pic;
    int status = 0;
    const std::string log = Play("shapes.swf", 500, 200, 200, pic, status);
    ASSERT_EQ(status, 0) << log;
    EXPECT_FALSE(HasErrors(log)) << log;
    ASSERT_EQ(pic.width, 200);
    struct Probe {
        int x, y;
        Rgb colour;
    };
    // The points are picked to tell shapes apart. (50, 18) is 32 pixels above the circle's centre
    // and so inside it, while (14, 14) lies about 51 pixels away, outside the circle but inside
    // its bounding square. (110, 50) is in the gap between circle and square.
    for (const Probe& p : {Probe{50, 50, {255, 0, 0}}, Probe{50, 18, {255, 0, 0}}, Probe{14, 14, {0, 0, 255}},
             Probe{150, 50, {0, 255, 0}}, Probe{110, 50, {0, 0, 255}}, Probe{100, 170, {0, 0, 0}},
             Probe{30, 170, {0, 0, 0}}, Probe{100, 160, {0, 0, 255}}})
        EXPECT_TRUE(Near(pic.At(p.x, p.y), p.colour)) << p.x << "," << p.y << ": " << Show(pic.At(p.x, p.y));
}

namespace {

// A zlib stream holding data in one stored block: enough for a tiny bitmap.
std::vector<std::uint8_t> StoredZlib(const std::vector<std::uint8_t>& data)
{
    // The first two bytes are the zlib header; the third marks a stored block that is also the
    // last one. Stored data needs no compressor, so the bitmap tests do not depend on the
    // library's own deflate.
    std::vector<std::uint8_t> z = {0x78, 0x01, 0x01};
    // One stored block has a 16-bit length, so data may hold at most 65535 bytes. The length goes
    // low byte first and is followed by its complement: 16 bytes give 10 00 EF FF.
    const auto n = static_cast<std::uint16_t>(data.size());
    z.push_back(static_cast<std::uint8_t>(n));
    z.push_back(static_cast<std::uint8_t>(n >> 8));
    z.push_back(static_cast<std::uint8_t>(~n));
    z.push_back(static_cast<std::uint8_t>(~n >> 8));
    z.insert(z.end(), data.begin(), data.end());
    // This is the Adler-32 sum that zlib readers check. Reducing at each step keeps both halves
    // below 65536, so b fits in the upper 16 bits. For the single byte 0xFF, a and b both become
    // 256 and the result is 0x01000100.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t c : data) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    const std::uint32_t adler = (b << 16) | a;
    // The checksum goes high byte first, the opposite of the block length above.
    for (int i = 3; i >= 0; --i)
        z.push_back(static_cast<std::uint8_t>(adler >> (8 * i)));
    return z;
}

} // namespace

// Puts a different colour in each row of the bitmap, so a picture that is upside down or has its
// channels swapped fails the probes.
TEST_F(Player, LosslessBitmapFillDraws)
{
    // A 2 x 2 bitmap, opaque magenta on top and opaque yellow below, drawn by
    // a non-smoothed clipped fill scaled so each bitmap pixel is 20 px.
    std::vector<std::uint8_t> argb;
    // Each pixel is four bytes: alpha, red, green, blue. The first two pixels form the top row.
    for (int i = 0; i < 2; ++i)
        argb.insert(argb.end(), {0xFF, 0xFF, 0x00, 0xFF});
    for (int i = 0; i < 2; ++i)
        argb.insert(argb.end(), {0xFF, 0xFF, 0xFF, 0x00});
    auto bitmap = std::make_unique<DefineBitsLossless2Tag>(5);
    const std::vector<std::uint8_t> packed = StoredZlib(argb);
    bitmap->SetData(packed.data(), static_cast<std::uint32_t>(packed.size()));
    bitmap->SetWidth(2);
    bitmap->SetHeight(2);
    bitmap->SetId(1);

    auto fill = std::make_unique<SwfFillStyle>(true);
    fill->type = 0x43;
    // Must equal the id given to the bitmap tag, which has to come before the shape in the file.
    fill->bitmapId = 1;
    fill->matrix = std::make_unique<SwfMatrix>();
    fill->matrix->hasScale = true;
    // The scale is a 16.16 fixed-point number of twips per bitmap pixel. 400 twips are 20 pixels,
    // so two bitmap pixels span 800 twips, exactly the side of the rectangle.
    fill->matrix->scaleX = fill->matrix->scaleY = 400 << 16;
    auto shape = std::make_unique<DefineShape3Tag>();
    shape->SetId(2);
    shape->MakeRectangle(0, 0, 800, 800, std::move(fill), nullptr);

    SwfFileWriter w(false);
    w.SetMovie(2000, 2000, 12.0f, 8);
    ASSERT_TRUE(w.Begin(At("bitmap.swf"), false));
    w.AddTag(std::make_unique<SetBackgroundColorTag>(0, 0, 255));
    w.AddTag(std::move(bitmap));
    w.AddTag(std::move(shape));
    w.AddTag(Place(2, 1, 400, 400));
    w.AddTag(std::make_unique<ShowFrameTag>());
    w.AddTag(std::make_unique<EndTag>());
    ASSERT_GT(w.End(), 0u);

    EXPECT_EQ(TagNames("bitmap.swf"),
        (std::vector<std::string>{"SetBackgroundColor", "DefineBitmap", "DefineShape", "PlaceObject", "ShowFrame"}));
    Picture pic;
    int status = 0;
    const std::string log = Play("bitmap.swf", 500, 100, 100, pic, status);
    ASSERT_EQ(status, 0) << log;
    EXPECT_FALSE(HasErrors(log)) << log;
    ASSERT_EQ(pic.width, 100);
    struct Probe {
        int x, y;
        Rgb colour;
    };
    // The square covers 20 to 60 in both directions and the rows meet at y = 40. Two probes in the
    // top row and one in the lower show that the colours change by row and not by column.
    for (const Probe& p : {Probe{30, 30, {255, 0, 255}}, Probe{50, 30, {255, 0, 255}}, Probe{30, 50, {255, 255, 0}},
             Probe{80, 80, {0, 0, 255}}})
        EXPECT_TRUE(Near(pic.At(p.x, p.y), p.colour)) << p.x << "," << p.y << ": " << Show(pic.At(p.x, p.y));
}

// Draws the same font along two paths: glyphs named by index in a static text, and a letter looked
// up by its character code in a field filled by script. Square glyphs make the result easy to
// probe.
TEST_F(Player, EmbeddedFontDrawsStaticAndEditText)
{
    // A font of two square glyphs ('A' and 'B', 800 of 1024 em units), a
    // static text of two red 'A's at (20, 20) px, and a yellow letter field
    // at (120, 20) px whose variable a DoAction sets to "B". At 40 px a
    // glyph is 31 px square, standing on the baseline.
    auto font = std::make_unique<DefineFont2Tag>(L"Squares", 1, 0xC4);
    for (std::uint16_t code : {'A', 'B'}) {
        auto glyph = std::make_unique<SwfShape>();
        glyph->SetBits(1, 0);
        auto start = std::make_unique<StyleChangeRecord>(0, glyph.get());
        // Glyph coordinates have the baseline at y = 0 and y growing downwards, so the outline
        // starts at the top left, at -800, and its lower side rests on the baseline.
        start->Init(0, -800, glyph.get());
        start->SetFillStyle(1, true);
        start->ComputeFlags();
        glyph->Add(std::move(start));
        glyph->Add(std::make_unique<StraightEdgeRecord>(800, 0, kLineHorizontal));
        glyph->Add(std::make_unique<StraightEdgeRecord>(0, 800, kLineVertical));
        glyph->Add(std::make_unique<StraightEdgeRecord>(-800, 0, kLineHorizontal));
        glyph->Add(std::make_unique<StraightEdgeRecord>(0, -800, kLineVertical));
        glyph->Add(std::make_unique<EndShapeRecord>());
        // The four lists run in parallel: entry i of each describes the same glyph. A is therefore
        // glyph 0 and B glyph 1.
        font->glyphShapes.push_back(std::move(glyph));
        font->codes.push_back(code);
        font->advances.push_back(1000);
        font->bounds.push_back(std::make_unique<SwfRect>(0, -800, 800, 0));
    }
    // Ascent and descent add up to 1024, the full em, so a line of text is as tall as the font
    // height.
    font->ascent = 900;
    font->descent = 124;

    auto text = std::make_unique<DefineText2Tag>();
    text->Set(2, std::make_unique<SwfRect>(0, 0, 2000, 800), std::make_unique<SwfMatrix>(), 0, 0);
    text->matrix->SetIdentity();
    auto style = std::make_unique<TextStyleRecord>(0x80);
    style->SetFontId(1);
    style->SetColor(std::make_unique<SwfRgba>(255, 0, 0, 255));
    style->SetXOffset(0);
    // The offset moves the baseline 40 pixels below the text's origin. Placed at y = 20, the
    // baseline lies at 60 and the glyphs reach from about 29 to 60.
    style->SetYOffset(800);
    style->SetTextHeight(800);
    text->records.push_back(std::move(style));
    auto glyphs = std::make_unique<GlyphEntryRecord>(0, false);
    // Each entry is a glyph index and an advance in twips. 1000 twips are 50 pixels, so the two
    // squares start at x = 20 and x = 70 and leave a gap from about 51 to 70.
    glyphs->entries = {{0, 1000}, {0, 1000}};
    text->records.push_back(std::move(glyphs));

    auto field = std::make_unique<DefineEditTextTag>();
    field->Set(3, std::make_unique<SwfRgba>(255, 255, 0, 255), L"dummyletter");
    field->bounds = std::make_unique<SwfRect>(0, 0, 2000, 1000);
    field->SetFontId(1);
    field->SetFontHeight(800);
    // Makes the player draw with the embedded glyphs. A device font would give an ordinary letter
    // shape and not the solid square that the probes expect.
    field->SetUseOutlines(true);
    field->SetNoSelect(true);
    field->SetReadOnly(true);

    auto set = std::make_unique<DoActionTag>();
    // The name pushed here must be the field's variable name; that shared text is the only link
    // between the script and the field.
    auto push = std::make_unique<ActionPush>(L"dummyletter");
    push->AddString(L"B", 0xFFFFFFFF);
    set->AddAction(std::move(push));
    set->AddAction(std::make_unique<ActionSetVariable>());

    SwfFileWriter w(false);
    w.SetMovie(4800, 2400, 12.0f, 6);
    ASSERT_TRUE(w.Begin(At("text.swf"), false));
    w.AddTag(std::make_unique<SetBackgroundColorTag>(0, 0, 255));
    w.AddTag(std::move(font));
    w.AddTag(std::move(text));
    w.AddTag(std::move(field));
    w.AddTag(Place(2, 1, 400, 400));
    w.AddTag(Place(3, 2, 2400, 400));
    w.AddTag(std::move(set));
    w.AddTag(std::make_unique<ShowFrameTag>());
    w.AddTag(std::make_unique<EndTag>());
    ASSERT_GT(w.End(), 0u);

    EXPECT_EQ(TagNames("text.swf"),
        (std::vector<std::string>{"SetBackgroundColor", "DefineFont", "DefineText", "DefineDynamicText", "PlaceObject",
            "PlaceObject", "DoAction", "ShowFrame"}));

    Picture pic;
    int status = 0;
    const std::string log = Play("text.swf", 1000, 240, 120, pic, status);
    ASSERT_EQ(status, 0) << log;
    EXPECT_FALSE(HasErrors(log)) << log;
    ASSERT_EQ(pic.width, 240);
    struct Probe {
        int x, y;
        Rgb colour;
    };
    // x = 60 falls in the gap between the two static letters. (180, 45) is still inside the
    // field's box but past its first letter, so it shows that the field holds one letter and
    // paints no background. The last probe lies below the field.
    for (const Probe& p :
        {Probe{35, 45, {255, 0, 0}}, Probe{60, 45, {0, 0, 255}}, Probe{85, 45, {255, 0, 0}}, Probe{35, 15, {0, 0, 255}},
            Probe{135, 45, {255, 255, 0}}, Probe{180, 45, {0, 0, 255}}, Probe{135, 90, {0, 0, 255}}})
        EXPECT_TRUE(Near(pic.At(p.x, p.y), p.colour)) << p.x << "," << p.y << ": " << Show(pic.At(p.x, p.y));
}

// Parses the media tags without playing them, so the sound and video bytes are only filler. What
// matters is that ids, flags and lengths survive the trip.
TEST_F(Player, SoundVideoAndOldFontTagsParse)
{
    // The tags a rewritten movie may carry that the text test leaves out:
    // the old font with its information, a text without alpha, sounds and
    // a video stream.
    SwfFileWriter w(false);
    w.SetMovie(2000, 2000, 12.0f, 6);
    ASSERT_TRUE(w.Begin(At("media.swf"), false));
    auto font = std::make_unique<DefineFontTag>();
    std::vector<std::unique_ptr<SwfShape>> glyphs;
    for (int i = 0; i < 2; ++i) {
        auto glyph = std::make_unique<SwfShape>();
        glyph->SetBits(1, 0);
        glyph->Add(std::make_unique<StraightEdgeRecord>(400, 0, kLineHorizontal));
        glyph->Add(std::make_unique<EndShapeRecord>());
        glyphs.push_back(std::move(glyph));
    }
    font->Set({}, std::move(glyphs), 1, false);
    w.AddTag(std::move(font));
    auto info = std::make_unique<DefineFontInfo2Tag>();
    // One code for each glyph, in glyph order: A belongs to glyph 0 and B to glyph 1. The text
    // below uses index 1, so the font needs both.
    info->Set(1, L"Old", L"AB", kFontInfoWideCodes);
    info->language = 1;
    w.AddTag(std::move(info));
    auto text = std::make_unique<DefineTextTag>();
    text->Set(2, std::make_unique<SwfRect>(0, 0, 400, 400), std::make_unique<SwfMatrix>(), 0, 0);
    auto style = std::make_unique<TextStyleRecord>(0x80);
    style->SetFontId(1);
    style->SetColor(std::make_unique<SwfRgb>(1, 2, 3));
    style->SetTextHeight(400);
    text->records.push_back(std::move(style));
    auto entries = std::make_unique<GlyphEntryRecord>(0, true);
    entries->entries = {{1, 400}};
    text->records.push_back(std::move(entries));
    w.AddTag(std::move(text));

    auto sound = std::make_unique<DefineSoundTag>();
    sound->SetId(3);
    sound->formatFlags = 0x3A; // little-endian PCM, 22 kHz, 16 bits, mono
    sound->sampleCount = 4;
    // Four mono samples of 16 bits take 4 * 2 = 8 bytes, and the zeros are silence.
    sound->data.assign(8, 0);
    w.AddTag(std::move(sound));
    auto start = std::make_unique<StartSoundTag>();
    start->soundId = 3;
    start->soundInfo.flags = 0x0C;
    start->soundInfo.loopCount = 2;
    // Each point holds a position and a left and right level: full volume at the start, silent at
    // position 4.
    start->soundInfo.envelope = {{0, 32768, 32768}, {4, 0, 0}};
    w.AddTag(std::move(start));
    auto head = std::make_unique<SoundStreamHead2Tag>();
    head->playbackFlags = 0x0E;
    head->streamFlags = 0x2E; // MP3, 44 kHz, 16 bits, mono
    head->sampleCount = 1152;
    // A negative value shows that the field is written and read as signed; taken as unsigned 16
    // bits, it would come back as 65504.
    head->latencySeek = -32;
    w.AddTag(std::move(head));
    auto block = std::make_unique<SoundStreamBlockTag>();
    block->data = {0x00, 0x00, 0x00, 0x00};
    w.AddTag(std::move(block));

    auto video = std::make_unique<DefineVideoStreamTag>();
    video->SetId(4);
    video->frameCount = 1;
    video->width = video->height = 16;
    video->codecId = 2;
    w.AddTag(std::move(video));
    auto frameBytes = std::make_unique<VideoFrameTag>(7);
    frameBytes->streamId = 4;
    frameBytes->data = std::make_unique<SwfOutStream>(4);
    frameBytes->data->WriteBytes({1, 2, 3});
    w.AddTag(std::move(frameBytes));
    w.AddTag(std::make_unique<ShowFrameTag>());
    w.AddTag(std::make_unique<EndTag>());
    ASSERT_GT(w.End(), 0u);

    EXPECT_EQ(TagNames("media.swf"),
        (std::vector<std::string>{"DefineGlyphFont", "DefineFontInfo", "DefineText", "DefineSound", "StartSound",
            "SoundStreamHead", "SoundStreamBlock", "DefineVideoStream", "VideoFrame", "ShowFrame"}));
    const fs::path json = dir_ / "media.json";
    // Run without --tags, the parser prints the fields and not just the names. They are then
    // searched for as text, so the space after each colon is part of the match.
    ASSERT_EQ(RunProgram({"node", (kHarness / "parse.mjs").string(), (dir_ / "media.swf").string()}, json), 0)
        << Slurp(json);
    const std::string parsed = Slurp(json);
    EXPECT_NE(parsed.find("\"latencySeek\": -32"), std::string::npos) << parsed;
    EXPECT_NE(parsed.find("\"loopCount\": 2"), std::string::npos) << parsed;
}

// Puts two bitmap formats through the same kind of fill in one movie, so a fault in one format
// shows beside a correct square from the other. The tag list is not checked here, only the
// picture.
TEST_F(Player, JpegAndLosslessBitmapFillsDrawSideBySide)
{
    // Left: a lossless 2 x 2 bitmap, all opaque magenta. Right: a 4 x 4 JPEG,
    // all orange, drawn by a clipped (smoothed) fill. Both scaled so a bitmap
    // pixel covers 20 or 10 screen pixels.
    std::vector<std::uint8_t> argb;
    for (int i = 0; i < 4; ++i)
        argb.insert(argb.end(), {0xFF, 0xFF, 0x00, 0xFF});
    auto lossless = std::make_unique<DefineBitsLossless2Tag>(5);
    const std::vector<std::uint8_t> packed = StoredZlib(argb);
    lossless->SetData(packed.data(), static_cast<std::uint32_t>(packed.size()));
    lossless->SetWidth(2);
    lossless->SetHeight(2);
    lossless->SetId(1);

    std::vector<std::uint8_t> rgb;
    // Sixteen pixels of three bytes, red first, match the 4, 4, 24 given to Encode. One flat
    // colour leaves lossy compression little to change, and Near allows each channel to differ by
    // up to 23.
    for (int i = 0; i < 16; ++i)
        rgb.insert(rgb.end(), {0xFF, 0x80, 0x00});
    JpegBitmap jpeg;
    jpeg.SetQuality(100);
    ASSERT_TRUE(jpeg.Encode(4, 4, 24, rgb.data()));
    auto jpegTag = std::make_unique<DefineBitsJPEG2Tag>(2, jpeg.GetPixels(), jpeg.GetEncodedLength());

    // Both bitmaps are scaled to fill the same square of 800 twips: 2 pixels of 400, or 4 pixels
    // of 200. Only the bitmap id, the fill type and the scale differ.
    auto shapeOf = [](std::uint16_t id, std::uint16_t bitmap, std::uint8_t type, std::int32_t scale) {
        auto fill = std::make_unique<SwfFillStyle>(true);
        fill->type = type;
        fill->bitmapId = bitmap;
        fill->matrix = std::make_unique<SwfMatrix>();
        fill->matrix->hasScale = true;
        fill->matrix->scaleX = fill->matrix->scaleY = scale << 16;
        auto shape = std::make_unique<DefineShape3Tag>();
        shape->SetId(id);
        shape->MakeRectangle(0, 0, 800, 800, std::move(fill), nullptr);
        return shape;
    };

    SwfFileWriter w(false);
    w.SetMovie(2000, 2000, 12.0f, 8);
    ASSERT_TRUE(w.Begin(At("bitmaps.swf"), false));
    w.AddTag(std::make_unique<SetBackgroundColorTag>(0, 0, 255));
    w.AddTag(std::move(lossless));
    w.AddTag(std::move(jpegTag));
    w.AddTag(shapeOf(3, 1, 0x43, 400));
    w.AddTag(shapeOf(4, 2, 0x41, 200));
    // The squares cover x from 5 to 45 and from 55 to 95, both with y from 20 to 60. The probes at
    // x = 25 and x = 75 are therefore their centres, and (50, 90) is background below them.
    w.AddTag(Place(3, 1, 100, 400));
    w.AddTag(Place(4, 2, 1100, 400));
    w.AddTag(std::make_unique<ShowFrameTag>());
    w.AddTag(std::make_unique<EndTag>());
    ASSERT_GT(w.End(), 0u);

    Picture pic;
    int status = 0;
    const std::string log = Play("bitmaps.swf", 500, 100, 100, pic, status);
    ASSERT_EQ(status, 0) << log;
    EXPECT_FALSE(HasErrors(log)) << log;
    ASSERT_EQ(pic.width, 100);
    struct Probe {
        int x, y;
        Rgb colour;
    };
    for (const Probe& p : {Probe{25, 40, {255, 0, 255}}, Probe{75, 40, {255, 128, 0}}, Probe{50, 90, {0, 0, 255}}})
        EXPECT_TRUE(Near(pic.At(p.x, p.y), p.colour)) << p.x << "," << p.y << ": " << Show(pic.At(p.x, p.y));
}
