#include "animation/movie_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "animation/build_capacity.h"
#include "animation/build_refusals.h"
#include "animation/font_registry.h"
#include "animation/movie_actions.h"
#include "animation/movie_background.h"
#include "animation/movie_length_estimate.h"
#include "animation/text_data.h"
#include "animation/text_fx.h"
#include "animation/text_item.h"
#include "core/app_services.h"
#include "core/path.h"
#include "core/wide_string.h"
#include "swf/actions.h"
#include "swf/control_tags.h"
#include "swf/define_sprite_tag.h"
#include "swf/display_list_tags.h"
#include "swf/do_action_tag.h"
#include "swf/swf_file_writer.h"
#include "swf/swf_units.h"
#include "swf/swf_values.h"

namespace {

constexpr std::int64_t kMaxFrame = 65535;
// The longest movie a length field of 32 bits can say, header included.
constexpr std::uint64_t kLongestMovie = 0xFFFFFFFFu;

void Fail(SwfBuildResult* result, const std::wstring& message)
{
    if (result) {
        result->ok = false;
        if (result->error.empty())
            result->error = message;
    }
}

std::wstring ItemName(std::int32_t index) { return L"FX_" + IntToWideString(index); }

// The message of a movie too long for its length field (or the limit a
// caller set): one that grew past it while the item at index was built
// (index < 0: after the items), or one that was sure to pass it once the
// item at index was built. The item is named as the text list names it, by
// its number and its first words.
std::wstring TooLongMessage(text_data& doc, std::int32_t index, std::uint64_t limit, bool sure)
{
    std::wstring message = L"The movie would be longer than ";
    if (limit >= kLongestMovie)
        message += L"the 4 GiB (4,294,967,295 bytes) that a movie's length field can hold";
    else
        message += L"the " + GroupedDigits(limit) + L" bytes it may have";
    if (!doc.ItemAt(index))
        return message + L".";
    const std::wstring text = TextTitle(doc, index, false);
    if (sure)
        return message + L"; by " + text + L" it was sure to pass that length.";
    return message + L"; it passed that length at " + text + L".";
}

// Why End refused the movie, in the writer's own terms.
std::wstring EndFailure(const SwfFileWriter& writer)
{
    if (writer.ValueTooLarge())
        return L"A position, scale or rotation in the movie is larger than a movie can hold.";
    if (writer.OutOfMemory())
        return L"There was not enough memory to compress the movie.";
    if (writer.CompressionFailed())
        return L"The movie could not be compressed: it is too large, or there was not enough memory for it.";
    return L"The movie file could not be written.";
}

} // namespace

std::int64_t StartFrameOf(double rate, std::uint32_t ms, std::int32_t offset)
{
    const double frames = offset + rate * static_cast<double>(ms) / 1000.0 + 0.5;
    if (!(frames >= 0))
        return 0;
    if (frames > 1e12)
        return static_cast<std::int64_t>(1e12);
    return static_cast<std::int64_t>(frames);
}

std::int64_t StartTimeOfFrame(double rate, std::int64_t frame)
{
    if (frame <= 0 || !(rate > 0))
        return 0;
    // Far past any time an item can start at: kept from overflowing, and
    // refused by the start time's own limit.
    if (frame > kMaxFrame * 1000)
        frame = kMaxFrame * 1000;
    auto ms = static_cast<std::int64_t>(std::llround(static_cast<double>(frame) * 1000.0 / rate));
    // The nearest millisecond is at most half a millisecond, a small part of
    // a frame, from the frame's time; the rounding of the rate itself is
    // mended by a step either way.
    if (ms <= std::int64_t{std::numeric_limits<std::uint32_t>::max()}) {
        if (StartFrameOf(rate, static_cast<std::uint32_t>(ms)) > frame && ms > 0)
            --ms;
        else if (StartFrameOf(rate, static_cast<std::uint32_t>(ms)) < frame)
            ++ms;
    }
    return ms;
}

std::int64_t PlaceItemSprite(text_data& doc, SwfFileWriter& writer, std::int32_t index, DefineSpriteTag* mainSprite,
    std::int32_t* startOffset, std::uint16_t* ids, std::uint16_t* depths, bool timed, std::wstring* error)
{
    auto refuse = [error](const std::wstring& why) -> std::int64_t {
        if (error)
            *error = why;
        return -1;
    };
    text_item* item = doc.ItemAt(index);
    if (!item)
        return 0;
    item->index = static_cast<std::uint32_t>(index);
    text_fx* fx = item->effect.get();
    if (!fx)
        return 0;
    // A chain that passes the latest start leaves the text at that start,
    // over the texts before it: the movie is refused, not made so.
    if (timed)
        if (std::wstring why = ChainRefusal(doc, index); !why.empty())
            return refuse(why);
    const std::int32_t offset = startOffset ? *startOffset : 0;
    const std::int64_t start = timed ? StartFrameOf(writer.FrameRate(), item->start_time, offset) : offset;
    const FxStage stage{.frame_rate = writer.FrameRate(), .width = writer.Width(), .height = writer.Height()};

    const std::uint16_t spriteId = fx->BuildItemSwf(item, &writer, ids, depths);
    // The item's sprite is written: where its units were placed is needed no
    // more, and a large project would otherwise hold it for every item until
    // the end of the build.
    fx->ClearPlacedUnits();
    if (fx->out_fx)
        fx->out_fx->ClearPlacedUnits();
    if (spriteId == 0 && fx->BuildFailed())
        return refuse(ItemBuildRefusal(doc, index, stage, MeasureItem(*item, stage, start)));
    if (spriteId == 0 || !mainSprite)
        return 0;
    if (*depths == 65535)
        return refuse(L"The movie has more placements than the 65535 depths of a movie.");
    // Its start, its passes and the end actions after it must fit in the
    // main sprite's 16-bit frame count.
    const ItemSpan span = MeasureItem(*item, stage, start);
    if (std::wstring why = ItemLengthRefusal(doc, index, stage, span); !why.empty())
        return refuse(why);

    auto place = std::make_unique<PlaceObject2Tag>();
    place->SetCharacterId(spriteId);
    place->depth = ++*depths;
    doc.item_depths.push_back(place->depth);

    const text_item::PlacementAngles angles = item->Angles();
    // The rotation terms carry the scale, as in every other placement.
    auto matrix = text_fx::MakeSwfMatrix(swfunits::PixelsToTwips(item->x), swfunits::PixelsToTwips(item->y),
        item->scale_x / 100.0, item->scale_y / 100.0, angles.angle0, angles.angle1);
    if (!matrix->Fits())
        return refuse(ItemScaleRefusal(doc, index));
    place->SetMatrix(std::move(matrix));
    const std::wstring name = ItemName(index);
    PlaceObject2::SetName(*place, name);
    if (item->alpha < 255) {
        auto cx = std::make_unique<SwfCxformWithAlpha>();
        cx->SetAlpha(item->alpha / 255.0);
        place->SetColorTransform(std::move(cx));
    }
    if (!mainSprite->AddTag(std::move(place), static_cast<std::int32_t>(start)))
        return refuse(L"An item starts beyond the 65535 frames a movie can hold.");

    // Each time the main sprite enters the frame, the item restarts its own
    // animation.
    auto restart = std::make_unique<DoActionTag>();
    restart->AddAction(std::make_unique<ActionSetTarget>(name));
    restart->AddAction(std::make_unique<ActionPush>(L"fxloop"));
    restart->AddAction(std::make_unique<ActionPush>(L"0"));
    restart->AddAction(std::make_unique<ActionSetVariable>());
    restart->AddAction(std::make_unique<ActionGotoFrame>(std::uint16_t{0}));
    restart->AddAction(std::make_unique<ActionPlay>());
    restart->AddAction(std::make_unique<ActionSetTarget>(std::wstring()));
    mainSprite->AddTag(std::move(restart), static_cast<std::int32_t>(start));
    return span.end;
}

bool BuildSwfMovie(text_data& doc, const Path& path, std::int32_t itemIndex, bool enlargeStage, SwfBuildResult* result)
{
    return BuildSwfMovie(doc, path, itemIndex, enlargeStage, result, SwfBuildOptions());
}

bool BuildSwfMovie(text_data& doc, const Path& path, std::int32_t itemIndex, bool enlargeStage, SwfBuildResult* result,
    const SwfBuildOptions& options)
{
    if (result)
        *result = SwfBuildResult();
    doc.current_registry = &doc.font_registry;
    doc.RefillFonts(kRegistrySwf);

    // The picture's place is a signed twip count of at most 31 bits; one
    // beyond it is refused, naming the setting, before anything is written.
    if (doc.bgimage_use) {
        const std::int64_t farthest = kSwfMaxPackedMagnitude / swfunits::kTwipsPerPixel;
        if (const std::wstring why = BackgroundPositionRefusal(doc, farthest, L"a movie"); !why.empty()) {
            Fail(result, why);
            return false;
        }
    }

    // A movie that needs more characters than its 16-bit ids can number is
    // refused before anything is written or built: counted, not found out
    // after building every text that still fits.
    if (const std::wstring why = SwfCharacterRefusal(doc, itemIndex, enlargeStage); !why.empty()) {
        Fail(result, why);
        return false;
    }

    SwfFileWriter writer(enlargeStage);
    const std::uint64_t limit = std::min(options.lengthLimit, kLongestMovie);
    writer.SetLengthLimit(limit);
    const bool pad = doc.pad_main_timeline || enlargeStage;
    writer.SetMovie(doc.width * 20, doc.height * 20, doc.fps, 5);
    // A compressed movie is deflated piece by piece as it is written.
    writer.SetCompressed(doc.compress);
    if (!writer.Begin(path, true)) {
        Fail(result,
            writer.OutOfMemory() ? L"There was not enough memory to compress the movie."
                                 : L"The movie file could not be created.");
        return false;
    }

    std::uint16_t ids = 0, depths = 0;
    writer.AddTag(std::make_unique<SetBackgroundColorTag>(
        doc.bgcolor & 0xFF, (doc.bgcolor >> 8) & 0xFF, (doc.bgcolor >> 16) & 0xFF));
    if (doc.protect)
        writer.AddTag(std::make_unique<ProtectTag>());
    if (doc.bgimage_use)
        BuildSwfBackground(doc, writer, &ids, &depths);
    const std::wstring tooMany = L"The movie needs more than the 65535 characters a movie can hold.";
    if (!BuildSwfButton(doc, writer, &ids)) {
        Fail(result, tooMany);
        return false;
    }
    FontRegistry* registry = doc.CurrentFontRegistry();
    if (!registry->BuildSwfFonts(&writer, &ids) || registry->IdsExhausted() || ids == 65535) {
        Fail(result, tooMany);
        return false;
    }

    auto mainSprite = std::make_unique<DefineSpriteTag>(++ids, 0);
    BuildSwfStartActions(doc, writer);

    doc.item_depths.clear();
    std::vector<std::uint64_t> textCharacters;
    std::int32_t startOffset = 0;
    std::int64_t endFrame = 0;
    std::wstring error;
    if (itemIndex < 0) {
        // What the items still to come will add at least: a movie sure to
        // pass its limit is refused long before it gets there.
        MovieLengthEstimate estimate(ItemSpriteKinds(doc));
        for (std::int32_t i = 0; i < doc.ItemCount(); ++i) {
            const std::uint64_t draws = RandomDraws();
            const std::uint16_t before = ids;
            const std::int64_t end
                = PlaceItemSprite(doc, writer, i, mainSprite.get(), &startOffset, &ids, &depths, true, &error);
            textCharacters.push_back(ids - before);
            if (writer.TooLong()) {
                Fail(result, TooLongMessage(doc, i, limit, false));
                return false;
            }
            if (end < 0 || registry->IdsExhausted()) {
                Fail(result, error.empty() ? tooMany : error);
                return false;
            }
            const text_item* item = doc.ItemAt(i);
            // A build that drew random numbers may come out shorter for an
            // equal item: its kind is not counted.
            estimate.Built(i, item && item->effect ? item->effect->item_sprite_bytes : 0, RandomDraws() == draws);
            if (writer.Length() + estimate.Pending() > limit) {
                Fail(result, TooLongMessage(doc, i, limit, true));
                return false;
            }
            endFrame = std::max(endFrame, end);
        }
    } else {
        const std::uint16_t before = ids;
        const std::int64_t end
            = PlaceItemSprite(doc, writer, itemIndex, mainSprite.get(), &startOffset, &ids, &depths, false, &error);
        textCharacters.push_back(ids - before);
        if (writer.TooLong()) {
            Fail(result, TooLongMessage(doc, itemIndex, limit, false));
            return false;
        }
        if (end < 0 || registry->IdsExhausted()) {
            Fail(result, error.empty() ? tooMany : error);
            return false;
        }
        endFrame = end > 0 ? end : 0;
    }

    const std::wstring tooLong = L"The movie needs more than the 65535 frames or depths a movie can hold.";
    if (doc.swf_data.HasMouseAction() && !PlaceSwfButton(doc, 0, mainSprite.get(), &depths)) {
        Fail(result, tooLong);
        return false;
    }
    if (endFrame + 1 >= kMaxFrame || !BuildSwfEndActions(doc, static_cast<std::int32_t>(endFrame), mainSprite.get())
        || depths == 65535) {
        Fail(result, tooLong);
        return false;
    }

    auto place = std::make_unique<PlaceObject2Tag>();
    place->SetCharacterId(mainSprite->GetId());
    place->depth = ++depths;
    const std::uint32_t frames = mainSprite->frame_count();
    writer.AddTag(std::move(mainSprite));
    writer.AddTag(std::move(place));
    if (pad)
        for (std::uint32_t f = 1; f < frames; ++f)
            writer.AddTag(std::make_unique<ShowFrameTag>());
    auto stop = std::make_unique<DoActionTag>();
    stop->AddAction(std::make_unique<ActionStop>());
    writer.AddTag(std::move(stop));
    writer.AddTag(std::make_unique<ShowFrameTag>());
    writer.AddTag(std::make_unique<EndTag>());
    if (writer.End() == 0) {
        Fail(result, writer.TooLong() ? TooLongMessage(doc, -1, limit, false) : EndFailure(writer));
        return false;
    }
    if (result) {
        result->ok = true;
        result->characters = ids;
        result->text_characters = std::move(textCharacters);
    }
    return true;
}
