/*
 * Writes a keyframe's elements in four groups: sprites, texts, buttons, bitmaps. Each tag gets an
 * index base that depends on the groups before it and on counters shared across the stream, so the
 * loops must keep the order in which the bases are added up. CheckFrameIndexes tests a layer's
 * frame references against the same counters.
 */
#include "fla_writers/fla_keyframe_elements.h"

#include "fla_writers/fla_class_state.h"

namespace {
// A group of n objects adds its class and the n objects to the map.
std::uint32_t GroupEntries(std::size_t n) { return n > 0 ? static_cast<std::uint32_t>(n) + 1 : 0; }
} // namespace

std::uint32_t WriteKeyframeElements(FlaKeyframe& keyframe, FlaArchive& archive, const FlaElementTags& tags,
    const std::function<void(FlaArchive&, bool last)>& between)
{
    const std::uint32_t before = archive.Size();
    const std::size_t total = keyframe.instances.size() + keyframe.texts.size() + keyframe.button_instances.size()
        + keyframe.bitmap_instances.size();
    // Has to run before the bases are worked out, as they include the stream's leading empty
    // frames.
    CountKeyframeElements(total > 0);
    std::size_t remaining = total;
    const std::uint32_t sprite_base = leadingEmptyLayers + leadingEmptyFrames;
    // With 2 sprites, no texts and 1 button, the text and button bases are both sprite_base + 3
    // and the bitmap base is sprite_base + 5.
    const std::uint32_t text_base = sprite_base + GroupEntries(keyframe.instances.size());
    const std::uint32_t button_base = text_base + GroupEntries(keyframe.texts.size());
    const std::uint32_t bitmap_base = button_base + GroupEntries(keyframe.button_instances.size());
    for (const auto& instance : keyframe.instances) {
        tags.sprite.Write(archive, FlaElementIndexBase(sprite_base, flaClassCounters.sprite));
        // The countdown runs on through all four loops, so only the keyframe's final element,
        // whatever its group, is reported as last.
        between(archive, --remaining == 0);
        instance->Serialise(archive);
    }
    for (const auto& text : keyframe.texts) {
        tags.text.Write(archive, FlaElementIndexBase(text_base, flaClassCounters.text));
        between(archive, --remaining == 0);
        text->Serialise(archive);
    }
    for (const auto& button : keyframe.button_instances) {
        tags.button.Write(archive, FlaElementIndexBase(button_base, flaClassCounters.button));
        between(archive, --remaining == 0);
        button->Serialise(archive);
    }
    for (const auto& bitmap : keyframe.bitmap_instances) {
        tags.bitmap.Write(archive, FlaElementIndexBase(bitmap_base, flaClassCounters.bitmap));
        between(archive, --remaining == 0);
        bitmap->Serialise(archive);
    }
    return archive.Size() - before;
}

void CheckFrameIndexes(const FlaLayer& layer)
{
    // Without keyframes the subtraction below could wrap below zero.
    if (layer.keyframes.empty())
        return;
    // Called only for its range check, on the layer's highest index: a frame counter of 10 and 4
    // keyframes test 13.
    FlaFrameIndexBase(
        leadingEmptyLayers, flaClassCounters.frame + static_cast<std::uint32_t>(layer.keyframes.size()) - 1);
}
