/*
 * Reads a movie stored as an application resource and appends its tags to the caller's list,
 * noting the script tag that carries the marker text. Both failure returns come before the list or
 * the outputs are touched.
 */
#include "publish/alert_component.h"

#include <memory>
#include <utility>

#include "core/app_services.h"
#include "core/file_ops.h"
#include "swf/actions.h"
#include "swf/do_action_tag.h"
#include "swf/swf_reader.h"
#include "swf/swf_tag.h"

namespace {

constexpr std::int16_t kAlertComponentId = 1000;

// Tags that belong to the component's own movie, not to the one it joins.
bool IsMovieFrameTag(std::uint16_t code) { return code == 0 || code == 1 || code == 9; }

bool IsMarker(const SwfTag& tag)
{
    if (tag.TagCode() != 12)
        return false;
    // The second action is counted but not examined; the pushed string alone decides.
    const auto* action = dynamic_cast<const DoActionTag*>(&tag);
    if (!action || action->Actions().size() != 2)
        return false;
    const auto* push = dynamic_cast<const ActionPush*>(action->Actions().front().get());
    return push && push->Values().size() == 1 && push->Values()[0].type == 0
        && push->Values()[0].text == kAlertMarkerText;
}

} // namespace

bool MergeAlertComponent(SwfTagList& tags, DoActionTag** alert, std::uint16_t* highest)
{
    AppResourceHandle resource = nullptr;
    if (!GetAppResource(FourCC("MxAl"), kAlertComponentId, &resource) || !resource)
        return false;
    SwfReader reader;
    const bool read = reader.OpenMemory(resource->bytes.data(), resource->bytes.size(), true, 0, true);
    ReleaseAppResource(resource);
    if (!read)
        return false;

    DoActionTag* marker = nullptr;
    for (std::unique_ptr<SwfTag>& tag : reader.TakeTags()) {
        // Codes 0, 1 and 9 are End, ShowFrame and SetBackgroundColor; a copied End would cut the
        // joined movie short.
        if (!tag || IsMovieFrameTag(tag->TagCode()))
            continue;
        // The first match wins. The pointer outlives the move below, which transfers ownership
        // without relocating the tag.
        if (!marker && IsMarker(*tag))
            marker = static_cast<DoActionTag*>(tag.get());
        tags.push_back(std::move(tag));
    }
    // Null here, despite success, means no marker was found.
    if (alert)
        *alert = marker;
    if (highest) {
        std::uint16_t depth = 0;
        FindMaxIds(tags, *highest, depth);
    }
    return true;
}
