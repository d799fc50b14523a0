/*
 * Writes a first-generation timeline as a run of records: the timeline puts a class tag before
 * each layer, the layer writes its keyframes through the model's base class, and a keyframe writes
 * its elements, shape, timing, label and script. The Add methods create the matching
 * first-generation objects, so the virtual Serialise calls stay within one format. Class tags
 * depend on counters shared through flaClassCounters, so the order of writing decides which tag
 * carries a class name.
 */
#include "fla_writers/fla_timeline5.h"

#include "fla_writers/fla_class_state.h"
#include "fla_writers/fla_entry_records.h"
#include "fla_writers/fla_keyframe_elements.h"
#include "fla_writers/fla_shared_records.h"
#include "fla_writers/fla_writer_status.h"

#include <string>

namespace {

} // namespace

std::uint32_t FlaTimeline5::Serialise(FlaArchive& archive)
{
    const std::uint32_t before = archive.Size();
    // Must come before the first layer tag: a stream has to name its classes itself and cannot
    // refer to those of the stream written before it.
    ResetTimelineClassState();
    if (!layers.empty())
        SerialiseLayers(archive);
    FlaWriteBytes(archive,
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x80, 0x03, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00});
    return archive.Size() - before;
}

std::uint32_t FlaTimeline5::SerialiseLayers(FlaArchive& archive)
{
    const std::uint32_t before = archive.Size();
    for (const auto& layer : layers) {
        FlaLayerTag5().Write(archive, 0);
        layer->Serialise(archive);
    }
    return archive.Size() - before;
}

FlaLayer* FlaTimeline5::AddLayer()
{
    // Counted up before the name is made, so a layer_count of 2 gives "Layer 3".
    ++layer_count;
    auto* layer = FlaAppend(layers, new FlaLayer5(this));
    layer->SetName(L"Layer " + std::to_wstring(layer_count));
    return layer;
}

std::uint32_t FlaLayer5::Serialise(FlaArchive& archive)
{
    CheckFrameIndexes(*this);
    return FlaLayer::Serialise(archive);
}

FlaKeyframe* FlaLayer5::AddKeyframe() { return FlaAppend(keyframes, new FlaKeyframe5); }

// The base class receives the script object, so script->Serialise later writes this generation's
// form.
FlaKeyframe5::FlaKeyframe5()
    : FlaKeyframe(std::make_unique<FlaScript5>())
{
}

FlaText* FlaKeyframe5::AddText() { return FlaAppend(texts, new FlaText); }

FlaBitmapInstance* FlaKeyframe5::AddBitmapInstance() { return FlaAppend(bitmap_instances, new FlaBitmapInstance5); }

FlaInstance* FlaKeyframe5::AddInstance() { return FlaAppend(instances, new FlaInstance5); }

FlaButtonInstance* FlaKeyframe5::AddButtonInstance() { return FlaAppend(button_instances, new FlaButtonInstance5); }

std::uint32_t FlaKeyframe5::Serialise(FlaArchive& archive)
{
    const std::uint32_t before = archive.Size();
    FlaSpriteTag sprite;
    FlaTextTag text;
    FlaButtonTag button;
    FlaBitmapTag5 bitmap;
    // The callback writes the two zero bytes this generation wants and ignores the flag for the
    // last element.
    WriteKeyframeElements(
        *this, archive, {sprite, text, button, bitmap}, [](FlaArchive& a, bool) { WriteFlaZeros(a, 2); });
    FlaWriteBytes(archive, {0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x80, 0x02, 0x00, 0x00, 0x01});
    WriteFlaZeros(archive, 11);
    archive.WriteU8(0x01);
    WriteFlaZeros(archive, 9);
    archive.WriteU8(0x05);
    if (!shape->Fits())
        FlaWriterFail("a shape coordinate lies outside the 16 bits of its field");
    shape->Serialise(archive);
    FlaWriteBytes(archive, {0x00, 0x00, 0x00, 0x00, 0x00, 0x15});
    // The field holds duration + 1, so 0 is written as 1 and 23 as 24. 0xFFFF would wrap to 0,
    // hence the refusal; writing carries on regardless, because the stream pass drops the whole
    // export afterwards.
    if (duration == 0xFFFF)
        FlaWriterFail("a keyframe spans more than 65535 frames");
    archive.WriteU16(static_cast<std::uint16_t>(duration + 1));
    archive.WriteU8(tween_option);
    archive.WriteU8(tween_kind);
    // The cast keeps the two's complement bits of a negative ease: -100 is stored as 0xFF9C.
    archive.WriteU16(static_cast<std::uint16_t>(ease));
    WriteFlaZeros(archive, 11);
    FlaWriteBytes(archive, {0xFF, 0xFF, 0xFF, 0x3F, 0xFF, 0xFF});
    archive.WritePascalString(PascalFromWide(label));
    WriteFlaZeros(archive, 4);
    // Without script content the field is still four bytes long, so the rotation that follows is
    // not read as script.
    if (script && script->HasContent())
        script->Serialise(archive);
    else
        FlaWriteBytes(archive, {0x02, 0x00, 0x00, 0x00});
    archive.WriteU8(rotation);
    WriteFlaZeros(archive, 3);
    archive.WriteU16(rotation_count);
    WriteFlaZeros(archive, 15);
    archive.WriteU8(0x01);
    WriteFlaZeros(archive, 7);
    return archive.Size() - before;
}

FlaInstance5::FlaInstance5()
    : FlaInstance(std::make_unique<FlaScript5>())
{
}

// The matrix is used without a test and must be set; the colour transform and the script may be
// absent.
std::uint32_t FlaInstance5::Serialise(FlaArchive& archive)
{
    const std::uint32_t before = archive.Size();
    archive.WriteS32(x);
    archive.WriteS32(y);
    archive.WriteU8(0x08);
    matrix->Serialise(archive);
    FlaWriteBytes(archive, {0x00, 0x00, 0x02, 0x00, 0x01});
    // The record has no way to omit the transform, so a default one is written when none is set.
    if (color_transform)
        color_transform->Serialise(archive);
    else
        FlaColorTransform().Serialise(archive);
    archive.WriteU16(color_transform_kind);
    archive.WriteU16(extra_word);
    archive.WriteU32(colour);
    archive.WriteU8(0x00);
    archive.WriteU16(symbol_id);
    FlaWriteBytes(archive,
        {0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00});
    if (script && script->HasContent())
        script->Serialise(archive);
    else
        WriteFlaZeros(archive, 12);
    archive.WritePascalString(PascalFromWide(name));
    FlaWriteBytes(archive, {0x01, 0x00, 0x00, 0x00, 0x00});
    return archive.Size() - before;
}

// The index base is ignored, since later layers repeat fixed bytes. The counter tells the first
// layer of a stream from the others.
std::uint32_t FlaLayerTag5::Write(FlaArchive& archive, std::uint32_t)
{
    const std::uint32_t before = archive.Size();
    if (flaClassCounters.layer == 0) {
        WriteFlaNewClass(archive, L"CPicLayer");
        FlaWriteBytes(archive, {0x01, 0x00});
    } else {
        FlaWriteBytes(archive, {0x03, 0x80, 0x10, 0x00});
    }
    ++flaClassCounters.layer;
    return archive.Size() - before;
}

// Only the first bitmap spells out the class; later ones refer to index_base + 7, so a base of 5
// gives reference 12.
std::uint32_t FlaBitmapTag5::Write(FlaArchive& archive, std::uint32_t index_base)
{
    const std::uint32_t before = archive.Size();
    if (flaClassCounters.bitmap == 0) {
        WriteFlaNewClass(archive, L"CPicBitmap");
    } else {
        WriteFlaClassReference(archive, index_base + 7);
    }
    FlaWriteBytes(archive, {0x01, 0x00});
    ++flaClassCounters.bitmap;
    return archive.Size() - before;
}
