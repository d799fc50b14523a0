#include "fla_writers/fla_timeline5.h"

#include "fla_writers/fla_class_state.h"
#include "fla_writers/fla_entry_records.h"
#include "fla_writers/fla_shared_records.h"
#include "fla_writers/fla_writer_status.h"

#include <string>

namespace {

template <class List, class T>
T* Append(List& list, T* item) {
    list.emplace_back(item);
    return item;
}

// The counts of earlier element groups shift the later groups' class
// indexes: a group of n objects adds its class and n objects to the map.
std::uint32_t GroupEntries(std::size_t n) { return n > 0 ? static_cast<std::uint32_t>(n) + 1 : 0; }

}  // namespace

std::uint32_t FlaTimeline5::Serialise(FlaArchive& archive) {
    const std::uint32_t before = archive.Size();
    ResetTimelineClassState();
    if (!layers.empty()) SerialiseLayers(archive);
    WriteFlaBytes(archive, {0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x80, 0x03, 0x02, 0x00, 0x00, 0x00,
                         0x00, 0x00});
    return archive.Size() - before;
}

std::uint32_t FlaTimeline5::SerialiseLayers(FlaArchive& archive) {
    const std::uint32_t before = archive.Size();
    for (const auto& layer : layers) {
        FlaLayerTag5().Write(archive, 0);
        layer->Serialise(archive);
    }
    return archive.Size() - before;
}

FlaLayer* FlaTimeline5::AddLayer() {
    ++layer_count;
    auto* layer = Append(layers, new FlaLayer5(this));
    layer->SetName(L"Layer " + std::to_wstring(layer_count));
    return layer;
}

std::uint32_t FlaLayer5::Serialise(FlaArchive& archive) {
    if (!keyframes.empty())
        FlaFrameIndexBase(leadingEmptyLayers, flaClassCounters.frame + static_cast<std::uint32_t>(keyframes.size()) - 1);
    return FlaLayer::Serialise(archive);
}

FlaKeyframe* FlaLayer5::AddKeyframe() { return Append(keyframes, new FlaKeyframe5); }

FlaKeyframe5::FlaKeyframe5() : FlaKeyframe(std::make_unique<FlaScript5>()) {}

FlaText* FlaKeyframe5::AddText() { return Append(texts, new FlaText); }

FlaBitmapInstance* FlaKeyframe5::AddBitmapInstance() { return Append(bitmap_instances, new FlaBitmapInstance5); }

FlaInstance* FlaKeyframe5::AddInstance() { return Append(instances, new FlaInstance5); }

FlaButtonInstance* FlaKeyframe5::AddButtonInstance() { return Append(button_instances, new FlaButtonInstance5); }

std::uint32_t FlaKeyframe5::Serialise(FlaArchive& archive) {
    const std::uint32_t before = archive.Size();
    CountKeyframeElements(!instances.empty() || !texts.empty() || !button_instances.empty() ||
                          !bitmap_instances.empty());
    const std::uint32_t sprite_base = leadingEmptyLayers + leadingEmptyFrames;
    const std::uint32_t text_base = sprite_base + GroupEntries(instances.size());
    const std::uint32_t button_base = text_base + GroupEntries(texts.size());
    const std::uint32_t bitmap_base = button_base + GroupEntries(button_instances.size());
    for (const auto& instance : instances) {
        FlaSpriteTag().Write(archive, FlaElementIndexBase(sprite_base, flaClassCounters.sprite));
        WriteFlaZeros(archive, 2);
        instance->Serialise(archive);
    }
    for (const auto& text : texts) {
        FlaTextTag().Write(archive, FlaElementIndexBase(text_base, flaClassCounters.text));
        WriteFlaZeros(archive, 2);
        text->Serialise(archive);
    }
    for (const auto& button : button_instances) {
        FlaButtonTag().Write(archive, FlaElementIndexBase(button_base, flaClassCounters.button));
        WriteFlaZeros(archive, 2);
        button->Serialise(archive);
    }
    for (const auto& bitmap : bitmap_instances) {
        FlaBitmapTag5().Write(archive, FlaElementIndexBase(bitmap_base, flaClassCounters.bitmap));
        WriteFlaZeros(archive, 2);
        bitmap->Serialise(archive);
    }
    WriteFlaBytes(archive, {0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x80, 0x02, 0x00, 0x00, 0x01});
    WriteFlaZeros(archive, 11);
    archive.WriteU8(0x01);
    WriteFlaZeros(archive, 9);
    archive.WriteU8(0x05);
    shape->Serialise(archive);
    WriteFlaBytes(archive, {0x00, 0x00, 0x00, 0x00, 0x00, 0x15});
    if (duration == 0xFFFF) FlaWriterFail("a keyframe spans more than 65535 frames");
    archive.WriteU16(static_cast<std::uint16_t>(duration + 1));
    archive.WriteU8(tween_option);
    archive.WriteU8(tween_kind);
    archive.WriteU16(static_cast<std::uint16_t>(ease));
    WriteFlaZeros(archive, 11);
    WriteFlaBytes(archive, {0xFF, 0xFF, 0xFF, 0x3F, 0xFF, 0xFF});
    archive.WritePascalString(PascalFromWide(label));
    WriteFlaZeros(archive, 4);
    if (script && script->HasContent()) script->Serialise(archive);
    else WriteFlaBytes(archive, {0x02, 0x00, 0x00, 0x00});
    archive.WriteU8(rotation);
    WriteFlaZeros(archive, 3);
    archive.WriteU16(rotation_count);
    WriteFlaZeros(archive, 15);
    archive.WriteU8(0x01);
    WriteFlaZeros(archive, 7);
    return archive.Size() - before;
}

FlaInstance5::FlaInstance5() : FlaInstance(std::make_unique<FlaScript5>()) {}

std::uint32_t FlaInstance5::Serialise(FlaArchive& archive) {
    const std::uint32_t before = archive.Size();
    archive.WriteS32(x);
    archive.WriteS32(y);
    archive.WriteU8(0x08);
    matrix->Serialise(archive);
    WriteFlaBytes(archive, {0x00, 0x00, 0x02, 0x00, 0x01});
    if (color_transform) color_transform->Serialise(archive);
    else FlaColorTransform().Serialise(archive);
    archive.WriteU16(color_transform_kind);
    archive.WriteU16(extra_word);
    archive.WriteU32(colour);
    archive.WriteU8(0x00);
    archive.WriteU16(symbol_id);
    WriteFlaBytes(archive, {0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x03, 0x00,
                         0x00, 0x00, 0x00});
    if (script && script->HasContent()) script->Serialise(archive);
    else WriteFlaZeros(archive, 12);
    archive.WritePascalString(PascalFromWide(name));
    WriteFlaBytes(archive, {0x01, 0x00, 0x00, 0x00, 0x00});
    return archive.Size() - before;
}

std::uint32_t FlaLayerTag5::Write(FlaArchive& archive, std::uint8_t) {
    const std::uint32_t before = archive.Size();
    if (flaClassCounters.layer == 0) {
        WriteFlaNewClass(archive, L"CPicLayer");
        WriteFlaBytes(archive, {0x01, 0x00});
    } else {
        WriteFlaBytes(archive, {0x03, 0x80, 0x10, 0x00});
    }
    ++flaClassCounters.layer;
    return archive.Size() - before;
}

std::uint32_t FlaBitmapTag5::Write(FlaArchive& archive, std::uint8_t index_base) {
    const std::uint32_t before = archive.Size();
    if (flaClassCounters.bitmap == 0) {
        WriteFlaNewClass(archive, L"CPicBitmap");
    } else {
        archive.WriteU8(static_cast<std::uint8_t>(index_base + 7));
        archive.WriteU8(0x80);
    }
    WriteFlaBytes(archive, {0x01, 0x00});
    ++flaClassCounters.bitmap;
    return archive.Size() - before;
}
