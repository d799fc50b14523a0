// "Ping": the star's picture and its clip, the effect clip that places it
// over the letter and tells it to play, the document's symbols, and the
// shortest speeds. 12 fps and 24-point letters unless a case says
// otherwise; expected values are worked out by hand from the effect's
// description.
#include <algorithm>
#include <cmath>

#include "../support/fx_clip_movie.h"
#include "../support/fx_picture_support.h"
#include "effects/graphic_b/ping_effect.h"
#include "swf/define_shape_tag.h"
#include "swf/do_action_tag.h"
#include "swf/swf_styles.h"

namespace {

using namespace picturetest;
using fxtest::ShownAt;
using ::testing::PrintToString;

using Bytes = std::vector<std::uint8_t>;

const DoActionTag* ActionsAt(const DefineSpriteTag& sprite, int at)
{
    int frame = 0;
    for (const SwfTag* tag : sprite.Tags()) {
        if (tag->TagCode() == 1)
            ++frame;
        else if (tag->TagCode() == 12 && frame == at)
            return static_cast<const DoActionTag*>(tag);
    }
    return nullptr;
}

bool Has(const Lines& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(Ping, DefaultsPlaceTheStarOverTheArrivingLetter)
{
    PingEffect fx;
    PictureMovie m(fx);
    // N 6, A 2: 6 + 12 + 2.
    EXPECT_EQ(fx.UnitFrames(), 20u);
    EXPECT_EQ(fx.UnitMs(), 1702u);
    // The star's bitmap and rectangle, the ping clip, the effect clip, the item.
    EXPECT_EQ(m.Characters(), (std::map<std::uint16_t, std::uint16_t>{{1, 35}, {2, 32}, {3, 39}, {4, 39}, {5, 39}}));

    // 150 x 162 pixels centred on the clip's origin, a pixel to 20 twips.
    const DefineShapeTag* star = nullptr;
    for (const auto& tag : m.movie.tags)
        if (tag->TagCode() == 32)
            star = static_cast<const DefineShapeTag*>(tag.get());
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->bounds->xmin, -1500);
    EXPECT_EQ(star->bounds->ymin, -1620);
    EXPECT_EQ(star->bounds->xmax, 1500);
    EXPECT_EQ(star->bounds->ymax, 1620);
    const SwfFillStyle& fill = *star->shape->fillStyles->styles.at(0);
    EXPECT_EQ(fill.type, 0x41);
    EXPECT_EQ(fill.bitmapId, 1);
    EXPECT_EQ(fill.matrix->scaleX, 1310720);
    EXPECT_EQ(fill.matrix->translateX, -1500);
    EXPECT_EQ(fill.matrix->translateY, -1620);

    // The ping clip: 6 A + 3 frames, stopped on its empty first frame; the
    // star at a tenth of s = 24 / 64, turned by 40 degrees; removed and
    // stopped at 6 A + 2.
    const DefineSpriteTag& ping = m.Sprite(3);
    EXPECT_EQ(ping.frame_count(), 15);
    const Lines p = m.Dump(3);
    EXPECT_EQ(Frame(p, 0), Lines{"do [Stop]"}) << PrintToString(p);
    EXPECT_EQ(Frame(p, 1), Lines{"place d1 c2 t0,0 s1883,1883 r1580,-1579"}) << PrintToString(p);
    EXPECT_EQ(Frame(p, 14), (Lines{"remove d1", "do [Stop]"})) << PrintToString(p);
    // Phase 3 ends at frame 7: one and a half times s, turned by 10 degrees.
    const auto big = ShownAt(ping, 7).at(1);
    EXPECT_EQ(big.sx, 36304);
    EXPECT_EQ(big.r0, 6401);

    // The effect clip: 21 frames; the letter at rest from frame 6.
    const DefineSpriteTag& clip = m.Sprite(4);
    EXPECT_EQ(clip.frame_count(), 21);
    const Lines c = m.Dump(4);
    EXPECT_EQ(Frame(c, 0), Lines{"place d1 c40 'ltr' t0,0 s16384,16384 a0"});
    EXPECT_EQ(ShownAt(clip, 6).at(1).sx, 65536);
    EXPECT_EQ(ShownAt(clip, 6).at(1).alpha, 256);
    // The ping clip stands a quarter em up from frame 5, painted white.
    EXPECT_TRUE(Has(Frame(c, 5), "place d2 c3 'ping' t0,-120 a256")) << PrintToString(c);
    EXPECT_FALSE(ShownAt(clip, 4).count(2));
    EXPECT_TRUE(Has(Frame(c, 19), "remove d2")) << PrintToString(c);
    EXPECT_EQ(Frame(c, 20), Lines{"do [Stop]"});
    EXPECT_EQ(fxtest::StopFrame(clip), 20);
    EXPECT_EQ(ShownAt(clip, 20).size(), 1u);
    std::string log;
    EXPECT_TRUE(fxtest::SwfParserReads(m.movie.dir.path / "item.swf", log)) << log;
}

// The tint of `ping_color`, and the frame-6 actions with and without the
// player's choice; the If skips the tellTarget block, 8 + 1 + 4 bytes.
TEST(Ping, StarIsPaintedAndToldToPlay)
{
    const Bytes tell = {0x8B, 0x05, 0x00, 'p', 'i', 'n', 'g', 0x00, 0x06, 0x8B, 0x01, 0x00, 0x00};
    Bytes chosen = {0x96, 0x0E, 0x00, 0x06, 0, 0, 0, 0, 0, 0, 0, 0, 0x07, 0x03, 0x00, 0x00, 0x00, 0x30, 0x48, 0x12,
        0x9D, 0x02, 0x00, 0x0D, 0x00};
    chosen.insert(chosen.end(), tell.begin(), tell.end());
    const struct {
        bool random;
        std::uint32_t colour;
        Bytes actions;
        std::int32_t red, green, blue;
    } cases[] = {
        {true, 0xFFFFFF, chosen, 256, 256, 256},
        {false, 0x0000FF, tell, 256, 0, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.random);
        PingEffect fx;
        fx.random_ping = k.random;
        fx.ping_color = k.colour;
        PictureMovie m(fx);
        const DefineSpriteTag& clip = m.Sprite(4);
        const DoActionTag* play = ActionsAt(clip, 6);
        ASSERT_NE(play, nullptr);
        EXPECT_EQ(fxtest::ActionBytes(*play), k.actions);
        std::string listing;
        EXPECT_EQ(fxtest::DecodeActions(fxtest::ActionBytes(*play), listing), 0) << listing;
        const PlaceObject2Tag* placed = nullptr;
        for (const SwfTag* tag : clip.Tags())
            if (tag->TagCode() == 26 && static_cast<const PlaceObject2Tag*>(tag)->depth == 2)
                placed = static_cast<const PlaceObject2Tag*>(tag);
        ASSERT_NE(placed, nullptr);
        const SwfCxformWithAlpha& tint = *placed->cxformWithAlpha;
        EXPECT_EQ(tint.redMult, 0);
        EXPECT_EQ(tint.greenMult, 0);
        EXPECT_EQ(tint.blueMult, 0);
        EXPECT_EQ(tint.alphaMult, 256);
        EXPECT_EQ(tint.redAdd, k.red);
        EXPECT_EQ(tint.greenAdd, k.green);
        EXPECT_EQ(tint.blueAdd, k.blue);
    }
}

// 32 points: s = 0.5, so at the end of phase 3 the star is 0.75 of its
// 150 x 162 pixels, 112.5 x 121.5, and it sits 160 twips above the letter.
TEST(Ping, StarFollowsTheFontSize)
{
    PingEffect fx;
    PictureMovie m(fx, 32);
    const auto big = ShownAt(m.Sprite(3), 7).at(1);
    EXPECT_NEAR(std::hypot(big.sx, big.r0) / 65536.0 * 150, 112.5, 0.01);
    EXPECT_NEAR(std::hypot(big.sx, big.r0) / 65536.0 * 162, 121.5, 0.01);
    EXPECT_EQ(ShownAt(m.Sprite(4), 5).at(2).y, -160);
}

TEST(Ping, DocumentHoldsTheStarItsClipAndTheScript)
{
    for (const bool random : {true, false}) {
        SCOPED_TRACE(random);
        PingEffect fx;
        fx.random_ping = random;
        PictureDocument d(fx);
        EXPECT_EQ(d.SymbolNames(), (std::vector<std::wstring>{L"Ping_Star3", L"Ping_Anim3", L"Ping_FX3", L"FX_3"}));
        ASSERT_EQ(d.doc.document.bitmaps.size(), 1u);
        const std::string star = std::to_string(d.Symbol(L"Ping_Star3")->Id());
        const std::string anim = std::to_string(d.Symbol(L"Ping_Anim3")->Id());

        const std::vector<Lines> ping = d.Layers(L"Ping_Anim3");
        ASSERT_EQ(ping.size(), 1u);
        const Lines& keys = ping[0];
        ASSERT_EQ(keys.size(), 10u) << PrintToString(keys); // the layer's name, nine keyframes
        EXPECT_EQ(keys[1], "d0 {stop();}");
        EXPECT_EQ(keys[2], "d1 tween kind6 | c" + star + " @0,0 m1883,1883,1580,-1579");
        for (std::size_t k : {3u, 6u, 7u})
            EXPECT_EQ(keys[k].rfind("d1 tween kind6 | c" + star, 0), 0u) << keys[k];
        for (std::size_t k : {4u, 5u})
            EXPECT_EQ(keys[k].rfind("d1 tween kind2 | c" + star, 0), 0u) << keys[k];
        EXPECT_EQ(keys[8], "d0 | c" + star + " @0,0 m1883,1883,1580,-1579");
        EXPECT_EQ(keys[9], "d0 {stop();}");

        const std::vector<Lines> clip = d.Layers(L"Ping_FX3");
        ASSERT_EQ(clip.size(), 3u);
        EXPECT_EQ(
            clip[0], (Lines{"Letter", "d5 tween kind2 | c40 'ltr' @0,0 m16384,16384,0,0 ct3:0", "d14 | c40 @0,0"}));
        EXPECT_EQ(clip[1], (Lines{"Ping", "d4", "d13 | c" + anim + " 'ping' @0,-120 ct3:256"}));
        const Lines script = random
            ? Lines{"if ( random(3) > 0) {", "\ttellTarget(\"ping\") {", "\t\tplay();", "\t}", "}"}
            : Lines{"tellTarget(\"ping\") {", "\tplay();", "}"};
        std::string joined = "d13";
        for (const std::string& line : script)
            joined += " {" + line + "}";
        EXPECT_EQ(clip[2], (Lines{"Actions", "d5", joined, "d0 {stop();}"}));
    }
}

// A speed under half a frame: the ping clip stands from the first frame,
// where the letter is already at rest; the clip ends with the letter
// alone, and the document keeps no keyframe of no frames.
TEST(Ping, ShortestSpeedPlacesTheStarAtOnce)
{
    PingEffect fx;
    fx.speed = 0;
    PictureMovie m(fx);
    EXPECT_EQ(fx.UnitFrames(), 14u);
    const DefineSpriteTag& clip = m.Sprite(4);
    const Lines c = m.Dump(4);
    const Lines first = Frame(c, 0);
    ASSERT_EQ(first.size(), 3u) << PrintToString(c);
    EXPECT_EQ(first[0], "place d1 c40 'ltr' t0,0 a256");
    EXPECT_EQ(first[1], "place d2 c3 'ping' t0,-120 a256");
    EXPECT_EQ(first[2].rfind("do [Push", 0), 0u) << first[2];
    const int stop = fxtest::StopFrame(clip);
    EXPECT_EQ(stop, 14);
    const auto rest = ShownAt(clip, stop);
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest.at(1).sx, 65536);
    EXPECT_EQ(rest.at(1).alpha, 256);

    PingEffect again;
    again.speed = 0;
    PictureDocument d(again);
    for (const std::wstring& name : {L"Ping_Anim3", L"Ping_FX3"})
        for (const auto& layer : d.Symbol(name)->timeline->layers)
            for (const auto& key : layer->keyframes)
                EXPECT_LT(key->duration, 65535) << fxtest::Narrow(name);
    const std::vector<Lines> layers = d.Layers(L"Ping_FX3");
    EXPECT_EQ(layers[0], (Lines{"Letter", "d14 | c40 'ltr' @0,0"}));
}

} // namespace
