// The effect art as the effects load it, parsed by swf-parser (every
// resource movie) and shown by Ruffle: the ball, the fence, the explosion,
// the flame and the smoke side
// by side, each with ink in its own box and none outside, and the ball
// under a colour transform that keeps only red showing red.
#include <algorithm>

#include "core/app_services.h"
#include "core/file_ops.h"
#include "player_support.h"
#include "swf/bitmap_tags.h"
#include "swf/control_tags.h"
#include "swf/define_shape_tag.h"
#include "swf/display_list_tags.h"
#include "swf/resource_movies.h"
#include "swf/swf_file_writer.h"
#include "swf/swf_units.h"

using namespace playertest;

namespace {

constexpr int kWidth = 600, kHeight = 200;

// Where each picture goes (pixels) and the box it must stay in, relative
// to that place (twips, as the effects draw it).
struct Placed {
    const char* what;
    int x, y;
    SwfRect box;
};

// The resources come from the staged data tree, found as the program
// finds it.
class EffectArtPlayer : public PlayerFixture {
protected:
    // A rectangle showing a bitmap at 20 twips a pixel from its top-left
    // corner, as the effects show their pictures.
    static std::unique_ptr<DefineShape3Tag> PictureShape(std::uint16_t id, std::uint16_t bitmap, const SwfRect& r)
    {
        auto fill = std::make_unique<SwfFillStyle>(false);
        fill->type = 0x41;
        fill->bitmapId = bitmap;
        fill->matrix = std::make_unique<SwfMatrix>();
        fill->matrix->hasScale = true;
        fill->matrix->scaleX = fill->matrix->scaleY = swfunits::ToFixed16(20.0);
        fill->matrix->translateX = r.xmin;
        fill->matrix->translateY = r.ymin;
        auto shape = std::make_unique<DefineShape3Tag>();
        shape->SetId(id);
        shape->MakeRectangle(r.xmin, r.ymin, r.xmax - r.xmin, r.ymax - r.ymin, std::move(fill), nullptr);
        return shape;
    }

    static void Place(SwfFileWriter& w, std::uint16_t id, std::uint16_t depth, int x, int y,
        std::unique_ptr<SwfCxformWithAlpha> colour = nullptr)
    {
        auto place = std::make_unique<PlaceObject2Tag>();
        place->SetCharacterId(id);
        place->depth = depth;
        auto matrix = std::make_unique<SwfMatrix>();
        matrix->translateX = swfunits::PixelsToTwips(x);
        matrix->translateY = swfunits::PixelsToTwips(y);
        place->SetMatrix(std::move(matrix));
        if (colour)
            place->SetColorTransform(std::move(colour));
        w.AddTag(std::move(place));
    }
};

bool Ink(Rgb c) { return std::max({c.r, c.g, c.b}) > 40; }

TEST_F(EffectArtPlayer, EveryResourceMovieParses)
{
    const struct {
        std::int16_t id;
        const char* first_tag;
    } movies[] = {{1000, "DefineShape"}, {1001, "DefineBitmap"}, {1002, "DefineShape"}, {1003, "DefineBitmap"},
        {1004, "DefineBitmap"}, {1005, "DefineBitmap"}, {1006, "DefineShape"}};
    for (const auto& movie : movies) {
        SCOPED_TRACE(movie.id);
        AppResourceHandle handle = nullptr;
        ASSERT_TRUE(GetAppResource(FourCC("xDAS"), movie.id, &handle));
        const std::string name = std::to_string(movie.id) + ".swf";
        std::ofstream(dir_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(handle->bytes.data()),
                static_cast<std::streamsize>(handle->bytes.size()));
        ReleaseAppResource(handle);
        const std::vector<std::string> names = TagNames(name);
        ASSERT_FALSE(names.empty());
        EXPECT_EQ(names.front(), movie.first_tag);
    }
}

TEST_F(EffectArtPlayer, EachPictureShowsInItsBoxAndTheBallTakesATint)
{
    auto ball = LoadShapeFromResource(1000);
    auto fence = LoadShapeFromResource(1002);
    auto burst = LoadLosslessFromResource(1001);
    auto flame = LoadJpeg3FromResource(1003);
    auto smoke = LoadJpeg3FromResource(1004);
    ASSERT_TRUE(ball && fence && burst && flame && smoke);

    const Placed placed[] = {
        {"ball", 60, 100, *ball->bounds},
        {"fence", 150, 100, *fence->bounds},
        {"explosion", 300, 100, SwfRect(-1500, -1500, 1500, 1500)},
        {"flame", 420, 130, SwfRect(-430, -1000, 430, 0)},
        {"smoke", 490, 100, SwfRect(-480, -530, 480, 530)},
        {"red ball", 560, 100, *ball->bounds},
    };

    SwfFileWriter w(false);
    w.SetMovie(swfunits::PixelsToTwips(kWidth), swfunits::PixelsToTwips(kHeight), 12.0f, 6);
    ASSERT_TRUE(w.Begin(At("art.swf"), false));
    w.AddTag(std::make_unique<SetBackgroundColorTag>(0, 0, 0));
    ball->SetId(1);
    w.AddTag(std::move(ball));
    fence->SetId(2);
    w.AddTag(std::move(fence));
    burst->SetId(3);
    w.AddTag(std::move(burst));
    w.AddTag(PictureShape(4, 3, placed[2].box));
    flame->SetId(5);
    w.AddTag(std::move(flame));
    w.AddTag(PictureShape(6, 5, placed[3].box));
    smoke->SetId(7);
    w.AddTag(std::move(smoke));
    w.AddTag(PictureShape(8, 7, placed[4].box));
    const std::uint16_t shown[] = {1, 2, 4, 6, 8};
    for (std::uint16_t i = 0; i < 5; ++i)
        Place(w, shown[i], static_cast<std::uint16_t>(i + 1), placed[i].x, placed[i].y);
    auto red = std::make_unique<SwfCxformWithAlpha>();
    red->redMult = 256;
    red->alphaMult = 256;
    Place(w, 1, 6, placed[5].x, placed[5].y, std::move(red));
    w.AddTag(std::make_unique<ShowFrameTag>());
    w.AddTag(std::make_unique<EndTag>());
    ASSERT_GT(w.End(), 0u);
    ASSERT_FALSE(TagNames("art.swf").empty());

    Picture pic;
    int status = 0;
    const std::string log = Play("art.swf", 500, kWidth, kHeight, pic, status, {"--movie-time"});
    ASSERT_EQ(status, 0) << log;
    EXPECT_FALSE(HasErrors(log)) << log;
    ASSERT_EQ(pic.width, kWidth);

    // A pixel belongs to a box when its centre lies within it, widened by a
    // pixel for the edges' smoothing.
    auto within = [&](const Placed& p, int x, int y, int margin) {
        constexpr double kTwips = swfunits::kTwipsPerPixel;
        const double px = (x + 0.5 - p.x) * kTwips, py = (y + 0.5 - p.y) * kTwips;
        const double m = margin * kTwips;
        return px >= p.box.xmin - m && px <= p.box.xmax + m && py >= p.box.ymin - m && py <= p.box.ymax + m;
    };
    for (const Placed& p : placed) {
        int ink = 0, area = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (within(p, x, y, 0)) {
                    ++area;
                    ink += Ink(pic.At(x, y));
                }
        EXPECT_GT(ink * 5, area) << p.what << ": " << ink << " of " << area << " pixels";
    }
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool boxed = std::any_of(
                std::begin(placed), std::end(placed), [&](const Placed& p) { return within(p, x, y, 1); });
            if (!boxed && Ink(pic.At(x, y))) {
                ADD_FAILURE() << "ink outside every box at " << x << "," << y << ": " << Show(pic.At(x, y));
                return;
            }
        }

    // The tinted ball: red wherever it shows, bright at its heart.
    const Placed& tinted = placed[5];
    EXPECT_GT(pic.At(tinted.x, tinted.y).r, 180) << Show(pic.At(tinted.x, tinted.y));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (within(tinted, x, y, 0) && Ink(pic.At(x, y))) {
                const Rgb c = pic.At(x, y);
                ASSERT_GT(c.r, 3 * std::max(c.g, c.b)) << "at " << x << "," << y << ": " << Show(c);
            }
}

} // namespace
