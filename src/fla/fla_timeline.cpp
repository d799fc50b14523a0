/*
 * Numbers and names layers, sums their frames and instances, and writes the default layer record
 * behind the layer's keyframes. The layer number and the count of leading empty layers live
 * outside the objects and change as layers are created and written. Layers therefore have to be
 * serialised in stream order, because each keyframe's class tag is given the count reached so far.
 */
#include "fla/fla_timeline.h"

#include "fla/fla_class_tags.h"

FlaTimeline::~FlaTimeline() = default;

FlaLayer::FlaLayer(FlaTimeline* owner)
    : timeline(owner)
{
    // Has to read the number before the next line raises it.
    first_layer = nextLayerNumber == 1 ? 1 : 0;
    name = L"Layer " + std::to_wstring(nextLayerNumber++);
}

FlaLayer::~FlaLayer() = default;

FlaKeyframe* FlaLayer::FirstKeyframe() { return keyframes.empty() ? nullptr : keyframes.front().get(); }

FlaKeyframe* FlaLayer::LastKeyframe() { return keyframes.empty() ? nullptr : keyframes.back().get(); }

std::uint32_t FlaLayer::FrameCount() const
{
    std::uint32_t frames = 0;
    // A duration is the span minus one: keyframes with durations 0 and 9 make 1 + 10 = 11 frames.
    for (const auto& keyframe : keyframes)
        frames += keyframe->duration + 1u;
    return frames;
}

std::uint32_t FlaLayer::InstanceCount() const
{
    std::uint32_t count = 0;
    for (const auto& keyframe : keyframes)
        count += static_cast<std::uint32_t>(keyframe->instances.size());
    return count;
}

std::uint32_t FlaLayer::SerialiseKeyframes(FlaArchive& archive)
{
    const std::uint32_t before = archive.Size();
    for (const auto& keyframe : keyframes) {
        FlaFrameTag().Write(archive, leadingEmptyLayers);
        keyframe->Serialise(archive);
    }
    return archive.Size() - before;
}

std::uint32_t FlaLayer::Serialise(FlaArchive& archive)
{
    const std::uint32_t before = archive.Size();
    // Only empty layers ahead of the first one with keyframes are counted; two of them raise the
    // count by 2 before the first keyframe tag is written.
    if (!keyframes.empty()) {
        SerialiseKeyframes(archive);
        layerContentSeen = true;
    } else if (!layerContentSeen) {
        ++leadingEmptyLayers;
    }
    FlaWriteBytes(archive, {0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x80, 0x08});
    archive.WritePascalString(PascalFromWide(name));
    archive.WriteBool(first_layer);
    // The record holds the opposite of shown, which has to be 0 or 1 for the flip to work.
    archive.WriteBool(shown ^ 1);
    archive.WriteBool(state_flag);
    FlaWriteBytes(archive, {0xFF, 0xFF, 0xFF, 0xFF});
    archive.WriteU32(outline_colour);
    FlaWriteBytes(archive, {0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00});
    archive.WriteU8((layer_flags & 0x1) ? 1 : 0);
    FlaWriteBytes(archive, {0x00, 0x00});
    // The record is three bytes shorter when bit 0x4 is set.
    if (!(layer_flags & 0x4))
        FlaWriteBytes(archive, {0x00, 0x00, 0x00});
    return archive.Size() - before;
}

FlaKeyframe::FlaKeyframe(std::unique_ptr<FlaScript> s)
    : script(std::move(s))
{
    // Virtual dispatch does not reach a derived class from a constructor; the qualified name makes
    // that plain.
    FlaKeyframe::ResetTween();
}

FlaKeyframe::~FlaKeyframe() = default;

void FlaKeyframe::ResetTween()
{
    // Also cuts the keyframe back to a single frame; label, script and shape are kept.
    duration = 0;
    tween_option = 0;
    tween_kind = kDefaultTweenKind;
    ease = 0;
    rotation = 0;
    rotation_count = 0;
    frame_value = 0;
}
