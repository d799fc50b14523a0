/*
 * Writes a second-generation timeline: layers behind their class tags, each layer's keyframes
 * ahead of its own record, and each keyframe's elements ahead of its shape, timing, label and
 * script. The Add methods create second-generation objects, so virtual calls reach the right
 * writers. All class tags but the page's go through one helper, which relies on the shared
 * flaClassCounters and therefore on records being written in stream order. Strings are counted in
 * UTF-16 units, and values too large for their fields are reported to the writer status while the
 * bytes keep flowing.
 */
#include "fla_writers/fla_timeline8.h"

#include "fla_writers/fla_class_state.h"
#include "fla_writers/fla_entry_records.h"
#include "fla_writers/fla_keyframe_elements.h"
#include "fla_writers/fla_shared_records.h"
#include "fla_writers/fla_unicode.h"
#include "fla_writers/fla_writer_status.h"

#include <string>

namespace {

// Picks the form of a tag from counter, which is passed by reference and goes up on every call.
// For three sprites the first tag holds the class name, the next two hold the reference, and the
// counter ends at 3. The trailing bytes follow either form.
std::uint32_t WriteTag8(FlaArchive& archive, const wchar_t* name, std::uint32_t& counter, std::uint32_t reference,
    std::initializer_list<std::uint8_t> trailing)
{
    const std::uint32_t before = archive.Size();
    if (counter == 0) {
        WriteFlaNewClass(archive, name);
    } else {
        WriteFlaClassReference(archive, reference);
    }
    FlaWriteBytes(archive, trailing);
    ++counter;
    return archive.Size() - before;
}

// The four element tags share this rule: an index base of 5 yields reference 12.
std::uint32_t ElementReference(std::uint32_t index_base) { return index_base + 7; }

} // namespace

// Spells out the class every time and touches no counter, so it belongs once at the head of a
// stream, before the timeline.
std::uint32_t FlaPageTag8::Write(FlaArchive& archive)
{
    const std::uint32_t before = archive.Size();
    archive.WriteU8(0x01);
    WriteFlaNewClass(archive, L"CPicPage");
    FlaWriteBytes(archive, {0x02, 0x00});
    return archive.Size() - before;
}

std::uint32_t FlaLayerTag8::Write(FlaArchive& archive, std::uint32_t)
{
    // Ignores the index base and refers to a constant index. That holds only while "CPicPage" is
    // the one class written ahead of the first layer.
    return WriteTag8(archive, L"CPicLayer", flaClassCounters.layer, 0x03, {0x02, 0x00});
}

std::uint32_t FlaSpriteTag8::Write(FlaArchive& archive, std::uint32_t index_base)
{
    return WriteTag8(archive, L"CPicSprite", flaClassCounters.sprite, ElementReference(index_base), {0x02});
}

std::uint32_t FlaTextTag8::Write(FlaArchive& archive, std::uint32_t index_base)
{
    return WriteTag8(archive, L"CPicText", flaClassCounters.text, ElementReference(index_base), {0x01});
}

std::uint32_t FlaButtonTag8::Write(FlaArchive& archive, std::uint32_t index_base)
{
    return WriteTag8(archive, L"CPicButton", flaClassCounters.button, ElementReference(index_base), {0x02});
}

std::uint32_t FlaBitmapTag8::Write(FlaArchive& archive, std::uint32_t index_base)
{
    return WriteTag8(archive, L"CPicBitmap", flaClassCounters.bitmap, ElementReference(index_base), {0x02});
}

std::uint32_t FlaTimeline8::Serialise(FlaArchive& archive)
{
    const std::uint32_t before = archive.Size();
    // Has to precede the first layer tag, or a class named in the previous stream would be written
    // here as a reference to nothing.
    ResetTimelineClassState();
    if (!layers.empty())
        SerialiseLayers(archive);
    FlaWriteBytes(archive, {0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x80, 0x05});
    // Counts the layers really held, not layer_count, which only serves to number new names.
    WriteFlaEntryCount(archive, layers.size());
    FlaWriteBytes(archive, {0x01, 0x00, 0x00, 0x00, 0x00, 0x00});
    return archive.Size() - before;
}

std::uint32_t FlaTimeline8::SerialiseLayers(FlaArchive& archive)
{
    const std::uint32_t before = archive.Size();
    for (const auto& layer : layers) {
        FlaLayerTag8().Write(archive, 0);
        layer->Serialise(archive);
    }
    return archive.Size() - before;
}

FlaLayer* FlaTimeline8::AddLayer()
{
    ++layer_count;
    auto* layer = FlaAppend(layers, new FlaLayer8(this));
    layer->SetName(L"Layer " + std::to_wstring(layer_count));
    return layer;
}

// Besides writing, this keeps the shared state on empty layers up to date. With layers empty,
// empty, filled, empty, leadingEmptyLayers ends at 2: the last one comes after layerContentSeen
// was set and is not counted. Layers must therefore be serialised in their stored order.
std::uint32_t FlaLayer8::Serialise(FlaArchive& archive)
{
    const std::uint32_t before = archive.Size();
    if (!keyframes.empty()) {
        CheckFrameIndexes(*this);
        SerialiseKeyframes(archive);
        layerContentSeen = true;
    } else if (!layerContentSeen) {
        ++leadingEmptyLayers;
    }
    FlaWriteBytes(archive, {0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x80, 0x0B});
    // A name longer than 64 UTF-16 units is cut here without refusing the export.
    WriteUnicodeString(archive, name, 64);
    archive.WriteU8(first_layer);
    // The file stores the opposite sense: a shown of 1 is written as 0, and 0 as 1.
    archive.WriteU8(shown ^ 1);
    archive.WriteU8(state_flag);
    FlaWriteBytes(archive, {0xFF, 0xFF, 0xFF, 0xFF});
    archive.WriteU32(outline_colour);
    archive.WriteU8(fourth_flag);
    WriteFlaZeros(archive, 3);
    archive.WriteU8(static_cast<std::uint8_t>(layer_kind));
    WriteFlaZeros(archive, 3);
    archive.WriteU8(static_cast<std::uint8_t>(layer_flags));
    FlaWriteBytes(archive, {0x00, 0x00, 0x01, 0x01});
    return archive.Size() - before;
}

FlaKeyframe* FlaLayer8::AddKeyframe() { return FlaAppend(keyframes, new FlaKeyframe8); }

FlaKeyframe8::FlaKeyframe8()
    : FlaKeyframe(std::make_unique<FlaScript8>())
{
}

FlaText* FlaKeyframe8::AddText() { return FlaAppend(texts, new FlaText8); }

FlaBitmapInstance* FlaKeyframe8::AddBitmapInstance() { return FlaAppend(bitmap_instances, new FlaBitmapInstance8); }

FlaInstance* FlaKeyframe8::AddInstance() { return FlaAppend(instances, new FlaInstance8); }

FlaButtonInstance* FlaKeyframe8::AddButtonInstance() { return FlaAppend(button_instances, new FlaButtonInstance8); }

// Both parts are replaced rather than cleared, so pointers taken from the old script or shape must
// not be used afterwards. The new shape also keeps the member non-null, which Serialise needs
// since it calls the shape without a test.
void FlaKeyframe8::ResetTween()
{
    script = std::make_unique<FlaScript8>();
    shape = std::make_unique<FlaShape>();
    FlaKeyframe::ResetTween();
}

std::uint32_t FlaKeyframe8::Serialise(FlaArchive& archive)
{
    const std::uint32_t before = archive.Size();
    FlaSpriteTag8 sprite;
    FlaTextTag8 text;
    FlaButtonTag8 button;
    FlaBitmapTag8 bitmap;
    // The keyframe's last element says so.
    WriteKeyframeElements(*this, archive, {sprite, text, button, bitmap}, [](FlaArchive& a, bool last) {
        a.WriteU8(last ? 0x02 : 0x00);
        WriteFlaZeros(a, 2);
    });
    FlaWriteBytes(archive, {0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x80, 0x02, 0x00, 0x00, 0x01});
    WriteFlaZeros(archive, 11);
    archive.WriteU8(0x01);
    WriteFlaZeros(archive, 9);
    archive.WriteU8(0x05);
    if (!shape->Fits())
        FlaWriterFail("a shape coordinate lies outside the 16 bits of its field");
    shape->Serialise(archive);
    FlaWriteBytes(archive, {0x00, 0x00, 0x00, 0x00, 0x00, 0x17});
    // The field stores duration + 1, so a duration of 9 is written as 10. At 0xFFFF the sum would
    // wrap to 0, so the export is refused.
    if (duration == 0xFFFF)
        FlaWriterFail("a keyframe spans more than 65535 frames");
    archive.WriteU16(static_cast<std::uint16_t>(duration + 1));
    archive.WriteU8(tween_option);
    archive.WriteU8(tween_kind);
    archive.WriteS16(ease);
    WriteFlaZeros(archive, 11);
    FlaWriteBytes(archive, {0xFF, 0xFF, 0xFF, 0x3F, 0xFF, 0xFF});
    WriteUnicodeString(archive, label, 255);
    FlaWriteBytes(
        archive, {0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x5D, 0x6E, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
    // The marker of a Unicode string, written apart because the script supplies what follows it.
    FlaWriteBytes(archive, {0xFF, 0xFE, 0xFF});
    if (script && script->HasContent()) {
        script->Serialise(archive);
        WriteFlaZeros(archive, 3);
    } else {
        // One zero is the count of an empty string, the other three are those that also follow a
        // filled script.
        WriteFlaZeros(archive, 4);
    }
    archive.WriteU8(rotation);
    WriteFlaZeros(archive, 3);
    archive.WriteU16(rotation_count);
    // frame_value sets at most one of two bytes: 1 sets this one, 2 the one near the end of the
    // record, and other values leave both at 0.
    archive.WriteU8(frame_value == 1 ? 0x01 : 0x00);
    WriteFlaZeros(archive, 10);
    // The first four bytes form an empty marked string, as WriteEmptyUnicodeString would write it;
    // the 0x01 is a byte of its own.
    FlaWriteBytes(archive, {0xFF, 0xFE, 0xFF, 0x00, 0x01});
    WriteFlaZeros(archive, 7);
    archive.WriteU8(frame_value == 2 ? 0x01 : 0x00);
    WriteFlaZeros(archive, 3);
    return archive.Size() - before;
}

FlaInstance8::FlaInstance8()
    : FlaInstance(std::make_unique<FlaScript8>())
{
}

// Needs a matrix, which is used untested. A missing colour transform is replaced by a default one
// and a missing script by an empty string, so the later fields are present in either case.
std::uint32_t FlaInstance8::Serialise(FlaArchive& archive)
{
    const std::uint32_t before = archive.Size();
    archive.WriteS32(x);
    archive.WriteS32(y);
    archive.WriteU8(0x0E);
    matrix->Serialise(archive);
    FlaWriteBytes(archive, {0x00, 0x00, 0x02, 0x00, 0x01});
    if (color_transform)
        color_transform->Serialise(archive);
    else
        FlaColorTransform().Serialise(archive);
    archive.WriteU16(color_transform_kind);
    archive.WriteU16(extra_word);
    archive.WriteU32(colour);
    WriteEmptyUnicodeString(archive);
    archive.WriteU16(symbol_id);
    FlaWriteBytes(archive,
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0xDB, 0x0B, 0x00, 0x00,
            0x00, 0x00, 0x00, 0x00});
    // Together with the 0x00 written when there is no script, this makes an empty marked string.
    FlaWriteBytes(archive, {0xFF, 0xFE, 0xFF});
    if (script && script->HasContent())
        script->Serialise(archive);
    else
        archive.WriteU8(0x00);
    WriteUnicodeString(archive, name);
    FlaWriteBytes(archive,
        {0x02, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01,
            0x01, 0x00, 0x00, 0x00});
    WriteEmptyUnicodeString(archive);
    return archive.Size() - before;
}

std::uint32_t FlaText8::Serialise(FlaArchive& archive)
{
    const std::uint32_t before = archive.Size();
    FlaWriteBytes(archive, {0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x80, 0x0C});
    matrix->Serialise(archive);
    archive.WriteU32(0);
    archive.WriteS32(box_width);
    archive.WriteU32(0);
    archive.WriteS32(box_height);
    FlaWriteBytes(archive, {0x01, 0x00});
    // The bits of 0x2100 are set for every text: kind 0 without options is written as 0x2100.
    archive.WriteU16(static_cast<std::uint16_t>(text_kind | text_options | 0x2100));
    FlaWriteBytes(archive, {0x00, 0x00});
    archive.WriteU16(element_word);
    FlaWriteBytes(archive, {0xFF, 0xFE, 0xFF});
    // A text of kind 0 gets a zero count even if variable_name is filled; other kinds write the
    // name, cut to 255 units.
    if (text_kind == 0)
        archive.WriteU8(0x00);
    else
        WriteUtf16WithByteCount(archive, variable_name, 255);
    WriteUnicodeString(archive, character_set);
    SerialiseRun(archive);
    FlaWriteBytes(archive, {0x00, 0x00});
    // A second text of the element that the program never fills.
    WriteEmptyUnicodeString(archive);
    WriteFlaZeros(archive, 8);
    WriteEmptyUnicodeString(archive);
    WriteEmptyUnicodeString(archive);
    return archive.Size() - before;
}

std::uint32_t FlaText8::SerialiseRun(FlaArchive& archive)
{
    const std::uint32_t before = archive.Size();
    // The limit is one above what the 16-bit count can hold, so 65536 units from plain characters
    // stay visible as too many. A limit of 65535 would cut them unnoticed.
    const std::u16string units = FlaUtf16(text, 0x10000);
    if (units.size() > 0xFFFF)
        FlaWriterFail("a text is longer than 65535 UTF-16 units");
    // Counts UTF-16 units, not characters: one character above U+FFFF adds 2. The units themselves
    // come at the very end of the run, after its attributes.
    archive.WriteU16(static_cast<std::uint16_t>(units.size()));
    archive.WriteU8(0x0A);
    archive.WriteU16(size);
    WriteUtf16WithByteCount(archive, font_name, 255);
    archive.WriteU32(colour);
    FlaWriteBytes(archive, {0x00, 0x00});
    archive.WriteU8(bold);
    archive.WriteU8(italic);
    archive.WriteU8(0x00);
    archive.WriteU8(style_byte3);
    archive.WriteU8(style_byte4);
    archive.WriteU8(alignment);
    archive.WriteU16(run_word4);
    archive.WriteU16(run_word3);
    archive.WriteU16(run_word1);
    archive.WriteU16(run_word2);
    WriteFlaZeros(archive, 8);
    WriteUtf16Units(archive, units);
    return archive.Size() - before;
}
