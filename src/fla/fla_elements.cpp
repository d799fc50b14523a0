/*
 * Keeps placed elements consistent while they are edited and writes the button and text records.
 * An instance's position lives both in x and y and in its matrix, and the setters for one
 * coordinate update both. A record is a fixed sequence of literal bytes and fields, with the
 * matrix, colour transform and script writing their own parts into the same archive. Each
 * Serialise returns the archive's growth, measured from its size on entry.
 */
#include "fla/fla_elements.h"

#include "fla/fla_class_tags.h"
#include "fla/fla_timeline.h"

#include <string>

FlaSymbol::FlaSymbol()
    : id(static_cast<std::uint16_t>(nextSymbolId++))
{
    // Built from the stored 16-bit id and not from the counter, so name and id agree.
    name = L"Symbol " + std::to_wstring(id);
}

FlaSymbol::~FlaSymbol() = default;

FlaInstance::FlaInstance(std::unique_ptr<FlaScript> s)
    : matrix(std::make_unique<FlaMatrix>())
    , color_transform(std::make_unique<FlaColorTransform>())
    , script(std::move(s))
{
}

void FlaInstance::SetMatrix(FlaMatrix* m, std::uint8_t take_position)
{
    if (!m)
        return;
    // The instance owns m from here on, so m must be a heap object that nothing else owns. Without
    // take_position, x and y keep their old values while the matrix carries its own translation.
    matrix.reset(m);
    if (take_position) {
        x = m->translate_x;
        y = m->translate_y;
    }
}

void FlaInstance::SetX(std::int32_t twips)
{
    x = twips;
    matrix->translate_x = twips;
}

void FlaInstance::SetY(std::int32_t twips)
{
    y = twips;
    matrix->translate_y = twips;
}

void FlaInstance::SetColorTransform(FlaColorTransform* transform)
{
    if (!transform)
        return;
    color_transform.reset(transform);
    color_transform_kind = kFullTransform;
}

void FlaInstance::SetAlpha(double alpha)
{
    if (!color_transform)
        color_transform = std::make_unique<FlaColorTransform>();
    // Changes the transform already held, and the kind follows the last setter called: 4 after
    // this one, 3 after SetColorTransform.
    color_transform->SetAlpha(alpha);
    color_transform_kind = kAlphaOnly;
}

FlaButtonInstance::FlaButtonInstance(std::unique_ptr<FlaScript> s)
    : matrix(std::make_unique<FlaMatrix>())
    , color_transform(std::make_unique<FlaColorTransform>())
    , script(std::move(s))
{
}

std::uint32_t FlaButtonInstance::Serialise(FlaArchive& archive)
{
    const std::uint32_t before = archive.Size();
    FlaWriteBytes(archive, {0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x80, 0x08});
    matrix->Serialise(archive);
    FlaWriteBytes(archive, {0x00, 0x00, 0x00, 0x00, 0x01});
    color_transform->Serialise(archive);
    FlaWriteBytes(archive, {0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00});
    archive.WriteU16(symbol_id);
    FlaWriteBytes(archive,
        {0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00});
    // A missing script and an empty one give the same four bytes, so this place in the record is
    // filled either way.
    if (script && script->HasContent())
        script->SerialiseHandler(event_word, archive);
    else
        FlaWriteBytes(archive, {0x02, 0x00, 0x00, 0x00});
    archive.WriteU8(0x00);
    return archive.Size() - before;
}

FlaBitmapInstance::FlaBitmapInstance()
    : id(nextBitmapInstanceId++)
{
}

void FlaText::SetText(const std::wstring& value)
{
    // The run counts its characters in 16 bits.
    text = value.substr(0, 65535);
    text_length = static_cast<std::uint32_t>(text.size());
}

void FlaText::SetPosition(std::int32_t x, std::int32_t y)
{
    matrix->translate_x = x;
    matrix->translate_y = y;
}

std::uint32_t FlaText::Serialise(FlaArchive& archive)
{
    const std::uint32_t before = archive.Size();
    FlaWriteBytes(archive, {0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x80, 0x05});
    matrix->Serialise(archive);
    archive.WriteU32(0);
    archive.WriteS32(box_width);
    archive.WriteU32(0);
    archive.WriteS32(box_height);
    FlaWriteBytes(archive, {0x01, 0x00});
    // This field is two bytes wide with a kind and one byte without, so what follows shifts by
    // one. Kind 1 with options 2 writes 0x2103; with kind 0 the options are not written.
    if (text_kind != 0)
        archive.WriteU16(static_cast<std::uint16_t>(text_kind | text_options | 0x2100));
    else
        archive.WriteU8(0x00);
    FlaWriteBytes(archive, {0x00, 0x00});
    archive.WriteU16(element_word);
    archive.WritePascalString(PascalFromWide(variable_name));
    archive.WritePascalString(PascalFromWide(character_set));
    SerialiseRun(archive);
    archive.WriteU16(0);
    return archive.Size() - before;
}

std::uint32_t FlaText::SerialiseRun(FlaArchive& archive)
{
    const std::uint32_t before = archive.Size();
    // The count comes from text_length and the characters from text, so text should change through
    // SetText, which keeps the two equal.
    archive.WriteU16(static_cast<std::uint16_t>(text_length));
    archive.WriteU8(0x05);
    archive.WriteU16(size);
    archive.WritePascalString(PascalFromWide(font_name));
    archive.WriteU32(colour);
    FlaWriteBytes(archive, {0x00, 0x00});
    archive.WriteU8(bold);
    archive.WriteU8(italic);
    archive.WriteU8(0x00);
    archive.WriteBool(style_byte3);
    archive.WriteU8(style_byte4);
    archive.WriteU8(alignment);
    // These go out in the order 4, 3, 1, 2, not in that of their names.
    archive.WriteU16(run_word4);
    archive.WriteU16(run_word3);
    archive.WriteU16(run_word1);
    archive.WriteU16(run_word2);
    FlaWriteBytes(archive, {0x00, 0x00, 0x00});
    // One byte per character, as the run's length counts them.
    for (std::size_t i = 0; i < text_length && i < text.size(); ++i)
        archive.WriteU8(static_cast<std::uint8_t>(static_cast<std::uint32_t>(text[i])));
    return archive.Size() - before;
}
