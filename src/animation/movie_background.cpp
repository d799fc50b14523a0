#include "animation/movie_background.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "animation/swf_image.h"
#include "animation/text_data.h"
#include "core/image.h"
#include "core/run_notes.h"
#include "core/wide_string.h"
#include "platform/media/picture_check.h"
#include "platform/media/qt_movie.h"
#include "swf/define_shape_tag.h"
#include "swf/display_list_tags.h"
#include "swf/swf_file_writer.h"
#include "swf/swf_shape.h"
#include "swf/swf_styles.h"
#include "swf/swf_units.h"
#include "swf/swf_values.h"

namespace {

// Opens the document's picture: it must be a regular file of bounded size.
bool OpenPicture(const Path& source, QtMovie& movie)
{
    const std::wstring full = source.GetFullPath();
    if (full.empty())
        return false;
    const Path path(full);
    if (!path.Exists() || !path.IsRegularFile())
        return false;
    std::string native;
    if (!path.GetNativePath(native))
        return false;
    std::error_code ec;
    const auto size = std::filesystem::file_size(native, ec);
    if (ec || size == 0 || size > kMaxBackgroundFileBytes)
        return false;
    return movie.OpenFile(native);
}

// Why the picture the document names is not in the movie, in words: the
// file's own problem when it has one, else what the build could not do
// with it.
std::wstring LeftOutReason(const text_data& doc)
{
    if (const std::wstring problem = BackgroundPictureProblem(doc); !problem.empty())
        return problem;
    if (doc.bgimage_format > kBgImageLossless8)
        return L"The project asks for a picture format a movie cannot hold.";
    if (doc.bgimage_format == kBgImageJpegImportData)
        return L"The format \u201CJpeg Import Data\u201D keeps a JPEG file's own data, and this file holds none.";
    return L"It could not be drawn at " + IntToWideString(doc.bgimage_width) + L" \u00D7 "
        + IntToWideString(doc.bgimage_height) + L" pixels and made into the movie's bitmap.";
}

std::uint16_t DrawBackground(text_data& doc, SwfFileWriter& writer, std::uint16_t* ids, std::uint16_t* depths)
{
    if (!BackgroundPictureWanted(doc) || !ids || !depths)
        return 0;
    // Three ids and one depth are needed; a full counter gives no background
    // rather than a wrapped id.
    if (*ids > 65535 - 2 || *depths == 65535)
        return 0;
    QtMovie movie;
    if (!OpenPicture(doc.bgimage_src, movie))
        return 0;
    std::int32_t w0 = 0, h0 = 0;
    movie.GetSize(w0, h0);
    if (w0 <= 0 || h0 <= 0)
        return 0;

    const auto imageWidth = static_cast<std::uint32_t>(doc.bgimage_width);
    const auto imageHeight = static_cast<std::uint32_t>(doc.bgimage_height);
    // The picture is drawn once, at the size it has on the stage.
    QtMovieRect box;
    box.right = doc.bgimage_width;
    box.bottom = doc.bgimage_height;
    const std::uint32_t bytes = movie.DrawFrame(0, nullptr, &box, nullptr, 24);
    if (bytes == 0 || bytes != ImageByteCount(imageWidth, imageHeight, 3))
        return 0;
    BitmapResult result;
    {
        std::vector<std::uint8_t> pixels(bytes);
        if (movie.DrawFrame(0, pixels.data(), &box, nullptr, 24) == 0)
            return 0;
        switch (doc.bgimage_format) {
        case kBgImageJpeg: EncodeJpegBitmap(result, pixels.data(), imageWidth, imageHeight, doc.bgimage_quality); break;
        case kBgImageJpegImportData: LoadJpegFileBitmap(result, doc.bgimage_src, imageWidth, imageHeight); break;
        case kBgImageLossless24: EncodeLosslessBitmap(result, pixels.data(), imageWidth, imageHeight, 24); break;
        case kBgImageLossless15: EncodeLosslessBitmap(result, pixels.data(), imageWidth, imageHeight, 15); break;
        case kBgImageLossless8: EncodeLosslessBitmap(result, pixels.data(), imageWidth, imageHeight, 8); break;
        default: break;
        }
    }
    if (!result.tag)
        return 0;

    const std::uint16_t bitmapId = ++*ids;
    result.tag->SetId(bitmapId);
    writer.AddTag(std::move(result.tag));
    result.Clear();

    std::int32_t W = swfunits::PixelsToTwips(doc.bgimage_width);
    std::int32_t H = swfunits::PixelsToTwips(doc.bgimage_height);
    if (doc.bgimage_tile) {
        W = swfunits::PixelsToTwips(doc.width);
        H = swfunits::PixelsToTwips(doc.height);
    }
    auto shape = std::make_unique<DefineShape3Tag>();
    const std::uint16_t shapeId = ++*ids;
    shape->SetId(shapeId);
    shape->bounds = std::make_unique<SwfRect>(0, 0, W, H);
    shape->shape = std::make_unique<SwfShapeWithStyle>(true);

    // A bitmap pixel is 20 twips: the fill maps the bitmap one to one onto the
    // image on the stage. Imported JPEG data keeps the file's own size, so its
    // fill stretches it to the image size instead.
    double a = 20.0, d = 20.0;
    if (doc.bgimage_format == kBgImageJpegImportData) {
        a = static_cast<double>(doc.bgimage_width) / w0 * 20.0;
        d = static_cast<double>(doc.bgimage_height) / h0 * 20.0;
    }
    if (doc.bgimage_adjust_bitmap_shift)
        a *= 0.999;
    auto matrix = std::make_unique<SwfMatrix>();
    matrix->hasScale = true;
    matrix->scaleX = swfunits::ToFixed16(a);
    matrix->scaleY = swfunits::ToFixed16(d);
    auto fill = std::make_unique<SwfFillStyle>(true);
    SetBitmapFillStyle(*fill, doc.bgimage_tile ? 0x40 : 0x41, bitmapId, std::move(matrix));
    shape->shape->fillStyles = std::make_unique<SwfFillStyleArray>(true);
    shape->shape->fillStyles->Add(std::move(fill));
    shape->shape->lineStyles = std::make_unique<SwfLineStyleArray>(true);
    AddStageRectangleRecords(*shape->shape, W, H);
    writer.AddTag(std::move(shape));

    auto place = std::make_unique<PlaceObject2Tag>();
    place->SetCharacterId(shapeId);
    place->depth = ++*depths;
    auto at = std::make_unique<SwfMatrix>();
    at->SetIdentity();
    at->translateX = swfunits::PixelsToTwips(doc.bgimage_x);
    at->translateY = swfunits::PixelsToTwips(doc.bgimage_y);
    place->SetMatrix(std::move(at));
    writer.AddTag(std::move(place));
    return shapeId;
}

} // namespace

std::wstring BackgroundPictureProblem(const text_data& doc)
{
    std::string native;
    const Path path(doc.bgimage_src.GetFullPath());
    return PictureProblem(path.GetNativePath(native) ? native : std::string(), kMaxBackgroundFileBytes);
}

bool BackgroundPictureWanted(const text_data& doc)
{
    return doc.bgimage_use && doc.bgimage_width > 0 && doc.bgimage_height > 0 && doc.bgimage_format <= kBgImageLossless8
        && !doc.bgimage_src.GetFullPath().empty();
}

bool BackgroundPictureDrawn(const text_data& doc)
{
    // What DrawBackground asks, but for the drawing and encoding themselves,
    // which fail only for want of memory.
    if (!BackgroundPictureWanted(doc))
        return false;
    if (!BackgroundPictureProblem(doc).empty())
        return false;
    if (doc.bgimage_format != kBgImageJpegImportData)
        return true;
    BitmapResult jpeg;
    return LoadJpegFileBitmap(jpeg, doc.bgimage_src, static_cast<std::uint32_t>(doc.bgimage_width),
               static_cast<std::uint32_t>(doc.bgimage_height))
        != nullptr;
}

std::wstring BackgroundLeftOutNote(const text_data& doc, const wchar_t* made, const std::wstring& reason)
{
    return L"The background picture \u201C" + doc.bgimage_src.GetFullPath() + L"\u201D was left out of " + made + L". "
        + reason;
}

std::uint16_t BuildSwfBackground(text_data& doc, SwfFileWriter& writer, std::uint16_t* ids, std::uint16_t* depths)
{
    const std::uint16_t shape = DrawBackground(doc, writer, ids, depths);
    // The movie goes on without the picture; the project still names it, and
    // the run that asked for the movie says what was left out and why. With
    // no picture chosen there is nothing to name.
    if (shape == 0 && doc.bgimage_use && ids && depths && !doc.bgimage_src.GetFullPath().empty())
        RunNotes::Tell(BackgroundLeftOutNote(doc, L"the movie", LeftOutReason(doc)));
    return shape;
}

void AddStageRectangleRecords(SwfShapeWithStyle& shape, std::int32_t w, std::int32_t h)
{
    auto start = std::make_unique<StyleChangeRecord>(0, &shape);
    start->moveX = w;
    start->moveY = h;
    start->fillStyle1 = 1;
    start->SetFlags(kStyleMoveTo | kStyleFill1);
    shape.Add(std::move(start));
    shape.Add(std::make_unique<StraightEdgeRecord>(-w, 0, kLineHorizontal));
    shape.Add(std::make_unique<StraightEdgeRecord>(0, -h, kLineVertical));
    shape.Add(std::make_unique<StraightEdgeRecord>(w, 0, kLineHorizontal));
    shape.Add(std::make_unique<StraightEdgeRecord>(0, h, kLineVertical));
    shape.Add(std::make_unique<EndShapeRecord>());
}
