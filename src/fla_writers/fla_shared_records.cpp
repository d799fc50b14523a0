/*
 * Writes scripts, button handlers and placed bitmaps for both generations. The script and bitmap
 * classes are thin fronts: handlers go through WriteHandler whatever the generation, and bitmaps
 * through WriteBitmapInstance with a flag for the few bytes that differ. Only a script's own
 * Serialise has a separate form in each generation.
 */
#include "fla_writers/fla_shared_records.h"

#include "fla_writers/fla_entry_records.h"
#include "fla_writers/fla_script_text.h"

namespace {

// Text mode writes the same bytes in a frame and in a button handler.
std::uint32_t WriteHandler(FlaScript& script, std::uint32_t event_word, FlaArchive& archive)
{
    const std::uint32_t before = archive.Size();
    if (script.mode == FlaScript::kTextMode) {
        archive.WriteU32(1);
        WriteScriptLines(archive, script.lines);
    } else {
        archive.WriteU32(0);
        archive.WriteU32(0);
        // The count includes the event record written before the actions and the end record after
        // them, so 3 actions give 5.
        archive.WriteU32(static_cast<std::uint32_t>(script.actions.size() + 2));
        FlaActionNumber(static_cast<std::int32_t>(event_word)).Serialise(archive);
        for (const auto& action : script.actions)
            action->Serialise(archive);
        FlaActionEnd().Serialise(archive);
    }
    return archive.Size() - before;
}

std::uint32_t WriteBitmapInstance(const FlaBitmapInstance& instance, FlaArchive& archive, bool second)
{
    const std::uint32_t before = archive.Size();
    FlaWriteBytes(archive, {0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x80});
    // Both variants have the same length here and in the second choice below; only the closing
    // byte makes the second generation's record longer, 36 bytes against 35.
    if (second)
        FlaWriteBytes(archive, {0x02, 0x00, 0x00});
    else
        FlaWriteBytes(archive, {0x01, 0x04, 0x00});
    archive.WriteU8(0x01);
    for (int i = 0; i < 9; ++i)
        archive.WriteU8(0x00);
    if (second)
        FlaWriteBytes(archive, {0x00, 0x00});
    else
        FlaWriteBytes(archive, {0x04, 0x00});
    FlaWriteBytes(archive, {0x01, 0x00});
    archive.WriteS32(instance.value_a);
    archive.WriteS32(instance.value_b);
    // Only the low 16 bits of the id are kept, the width it also has in the first generation's
    // bitmap entry.
    archive.WriteU16(static_cast<std::uint16_t>(instance.id));
    if (second)
        archive.WriteU8(0x00);
    return archive.Size() - before;
}

} // namespace

std::uint32_t FlaScript5::Serialise(FlaArchive& archive)
{
    const std::uint32_t before = archive.Size();
    archive.WriteU32(mode);
    if (mode == kTextMode) {
        WriteScriptLines(archive, lines);
    } else {
        archive.WriteU32(0);
        // The plain count, unlike in WriteHandler, as no event or end record surrounds the actions
        // here.
        archive.WriteU32(static_cast<std::uint32_t>(actions.size()));
        for (const auto& action : actions)
            action->Serialise(archive);
    }
    return archive.Size() - before;
}

std::uint32_t FlaScript5::SerialiseHandler(std::uint32_t event_word, FlaArchive& archive)
{
    return WriteHandler(*this, event_word, archive);
}

// Uses joined_text whatever the mode, while the handler below reads lines or actions, so a script
// used both ways needs both filled.
std::uint32_t FlaScript8::Serialise(FlaArchive& archive) { return WriteScriptUtf16(archive, joined_text); }

std::uint32_t FlaScript8::SerialiseHandler(std::uint32_t event_word, FlaArchive& archive)
{
    return WriteHandler(*this, event_word, archive);
}

std::uint32_t FlaBitmapInstance5::Serialise(FlaArchive& archive) { return WriteBitmapInstance(*this, archive, false); }

std::uint32_t FlaBitmapInstance8::Serialise(FlaArchive& archive) { return WriteBitmapInstance(*this, archive, true); }

// The base class receives the script object, so the type made here decides which generation's
// Serialise the button's script has.
FlaButtonInstance5::FlaButtonInstance5()
    : FlaButtonInstance(std::make_unique<FlaScript5>())
{
}

FlaButtonInstance8::FlaButtonInstance8()
    : FlaButtonInstance(std::make_unique<FlaScript8>())
{
}
