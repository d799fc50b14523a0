/*
 * Works out the byte length of compiled script actions and writes them as SWF action records. It
 * takes two passes: Size goes down the tree of actions, refuses what its fields cannot hold and
 * stores the lengths, then Write goes down the same tree and puts the bytes through a shared
 * cursor. Write relies on the stored lengths, so Size must have run with the same version, after
 * the last change to the actions. What cannot be encoded is thrown as AsGenerateError, in either
 * pass.
 */
#include "actionscript/as_actions.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

constexpr std::uint32_t kMaxField = 0xFFFF;

// Every length and count field of a record is 16 bits wide; a script whose
// record would not fit fails to compile rather than being written wrapped.
void CheckField(std::uint32_t value, const char* what)
{
    if (value > kMaxField)
        throw AsGenerateError(std::string(what) + " is too large for its 16-bit field");
}

// Counts the terminating zero that AsCodeCursor::Text adds, so "abc" takes 4 bytes and an empty
// string 1.
std::uint32_t TextSize(const std::string& s) { return static_cast<std::uint32_t>(s.size()) + 1; }

} // namespace

// The buffer must have TextSize(s) bytes left at the position; the sizing pass is what reserves
// them.
void AsCodeCursor::Text(const std::string& s)
{
    std::memcpy(position, s.data(), s.size());
    position += s.size();
    U8(0);
}

std::uint32_t AsListSize(const AsActionList& list, std::int32_t version)
{
    // Summed in 64 bits so that a total past 32 bits is seen here and refused instead of wrapping
    // to a small number.
    std::uint64_t total = 0;
    for (const auto& action : list)
        total += action->Size(version);
    if (total > 0xFFFFFFFFu)
        throw AsGenerateError("the script is too large");
    return static_cast<std::uint32_t>(total);
}

// ---------------------------------------------------------------- push values

void AsPushString::Write(AsCodeCursor& cursor) const
{
    cursor.U8(type);
    cursor.Text(text);
}

void AsPushRegister::Write(AsCodeCursor& cursor) const
{
    cursor.U8(type);
    cursor.U8(static_cast<std::uint32_t>(reg));
}

void AsPushBoolean::Write(AsCodeCursor& cursor) const
{
    cursor.U8(type);
    cursor.U8(flag);
}

AsPushDouble::AsPushDouble(const char* text)
    : AsPushValue(kAsPushTypeDouble)
    , value(0.0)
{
    // Like the C library's atof, but never through the process locale, which
    // may use a decimal comma.
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v')
        ++p;
    // The sign is read by hand because from_chars does not accept a leading plus.
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    double parsed = 0.0;
    // Parsing stops at the first character that cannot continue the number, so "12px" gives 12.
    const auto result = std::from_chars(p, p + std::strlen(p), parsed, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone when it overflows or underflows;
        // the C library answers infinity or zero.
        const char* e = p;
        // The exponent's sign tells the two cases apart: "1e-400" becomes zero, "1e400" infinity.
        while (*e && *e != 'e' && *e != 'E')
            ++e;
        parsed = (*e && e[1] == '-') ? 0.0 : HUGE_VAL;
    } else if (result.ec != std::errc()) {
        // No number at all, as in "abc", counts as zero.
        parsed = 0.0;
    }
    // Negating last lets the sign reach zero and infinity too: "-1e400" gives minus infinity.
    value = negative ? -parsed : parsed;
}

void AsPushDouble::Write(AsCodeCursor& cursor) const
{
    // The more significant half first, each half little-endian.
    const auto bits = std::bit_cast<std::uint64_t>(value);
    cursor.U8(type);
    // For example 1.0, whose bits are 0x3FF0000000000000, is written 00 00 F0 3F 00 00 00 00.
    cursor.U32(static_cast<std::uint32_t>(bits >> 32));
    cursor.U32(static_cast<std::uint32_t>(bits));
}

AsPushInteger::AsPushInteger(const char* text)
    : AsPushValue(kAsPushTypeInteger)
    , value(ParseIntegerLiteral(text))
{
}

void AsPushInteger::Write(AsCodeCursor& cursor) const
{
    cursor.U8(type);
    cursor.U32(static_cast<std::uint32_t>(value));
}

void AsPushConstant::Write(AsCodeCursor& cursor) const
{
    cursor.U8(type);
    // The type byte tells the reader how wide the index is, so the one-byte form is only for
    // indexes up to 255.
    if (type == kAsPushTypeConstant8)
        cursor.U8(static_cast<std::uint32_t>(index));
    else
        cursor.U16(static_cast<std::uint32_t>(index));
}

// ---------------------------------------------------------------- records

void AsArgAction::Write(AsCodeCursor& cursor)
{
    // A placeholder that still has its own code by now belongs to no loop, and there is no jump to
    // write for it.
    if (code == kActionBreakPlaceholder || code == kActionContinuePlaceholder)
        throw AsGenerateError(code == kActionBreakPlaceholder ? "break outside a loop" : "continue outside a loop");
    cursor.U8(code);
    if (ByteOperand()) {
        cursor.U16(1);
        cursor.U8(static_cast<std::uint32_t>(argument));
        return;
    }
    // Branch offsets are signed; frame numbers and block sizes are not.
    const bool isSigned = code == kActionJump || code == kActionIf;
    // A jump of -32768 still fits and 32768 does not, while a frame number may go up to 65535 but
    // not below zero.
    const bool fits = isSigned ? (argument >= -32768 && argument <= 32767) : (argument >= 0 && argument <= 65535);
    if (!fits) {
        if (isSigned)
            throw AsGenerateError("a jump reaches too far for its 16-bit offset");
        throw AsGenerateError(code == kActionGotoFrame ? "the frame number is out of range"
                                                       : "the block is too large for its 16-bit size");
    }
    cursor.U16(2);
    // A jump of -5 becomes 0xFFFFFFFB in the cast; its low 16 bits, 0xFFFB, are the same offset in
    // two's complement.
    cursor.U16(static_cast<std::uint32_t>(argument));
}

std::uint32_t AsStringAction::Size(std::int32_t)
{
    const std::uint32_t payload = TextSize(first) + TextSize(second);
    CheckField(payload, "the GetURL record");
    // The 3 bytes are the action code and the 16-bit length, which the length field itself leaves
    // out; hence the size - 3 in Write.
    return size = payload + 3;
}

void AsStringAction::Write(AsCodeCursor& cursor)
{
    cursor.U8(code);
    cursor.U16(size - 3);
    cursor.Text(first);
    cursor.Text(second);
}

AsPushAction::AsPushAction(AsPushValue* first)
    : AsAction(kActionPush)
{
    values.emplace_back(first);
}

std::uint32_t AsPushAction::Size(std::int32_t)
{
    std::uint32_t payload = 0;
    for (const auto& value : values)
        payload += value->Size();
    CheckField(payload, "a Push record");
    return size = payload + 3;
}

void AsPushAction::Write(AsCodeCursor& cursor)
{
    cursor.U8(code);
    cursor.U16(size - 3);
    for (const auto& value : values)
        value->Write(cursor);
}

// On an empty record this simply adds the value. The stored size is out of date until Size runs
// again.
void AsPushAction::ReplaceLastValue(AsPushValue* value)
{
    if (!values.empty())
        values.pop_back();
    values.emplace_back(value);
}

AsConstantPoolAction::AsConstantPoolAction(std::vector<std::string> pool)
    : AsAction(kActionConstantPool)
    , strings(std::move(pool))
{
    // Starts from the code (1), the length (2) and the string count (2); the strings "a" and "bc"
    // bring it to 10.
    std::uint64_t total = 5;
    for (const auto& s : strings)
        total += TextSize(s);
    // Clamped, not wrapped, so that the check in Size still sees a pool that is too large.
    size = total > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(total);
}

std::uint32_t AsConstantPoolAction::Size(std::int32_t)
{
    CheckField(static_cast<std::uint32_t>(strings.size()), "the constant pool");
    CheckField(size - 3, "the constant pool");
    return size;
}

void AsConstantPoolAction::Write(AsCodeCursor& cursor)
{
    cursor.U8(code);
    cursor.U16(size - 3);
    cursor.U16(static_cast<std::uint32_t>(strings.size()));
    for (const auto& s : strings)
        cursor.Text(s);
}

std::uint32_t AsDefineFunctionAction::Size(std::int32_t version)
{
    // The 7 bytes are the code, the record length, the parameter count and the body size. A
    // function "f" with one parameter "x" has a header of 2 + 7 + 2 = 11.
    std::uint32_t header = TextSize(name) + 7;
    for (const auto& p : parameters)
        header += TextSize(p);
    CheckField(header - 3, "a function header");
    CheckField(static_cast<std::uint32_t>(parameters.size()), "a parameter list");
    bodySize_ = AsListSize(body, version);
    CheckField(bodySize_, "a function body");
    headerSize_ = header;
    return size = header + bodySize_;
}

void AsDefineFunctionAction::Write(AsCodeCursor& cursor)
{
    cursor.U8(code);
    // The record length covers the header alone; the body follows the record and has its own size
    // field.
    cursor.U16(headerSize_ - 3);
    cursor.Text(name);
    cursor.U16(static_cast<std::uint32_t>(parameters.size()));
    for (const auto& p : parameters)
        cursor.Text(p);
    cursor.U16(bodySize_);
    for (const auto& action : body)
        action->Write(cursor);
}

std::uint32_t AsEventHandler::Size(std::int32_t version)
{
    // Two bytes of flags and the closing zero. A clip handler adds a 4-byte length, and from
    // version 6 its flags take 4 bytes, plus one byte for a key code.
    std::uint32_t fixed = 3;
    if (code == kClipHandler) {
        fixed = version < 6 ? 7 : 9;
        if (version >= 6 && (flags & kKeyPressFlag))
            fixed = 10;
    }
    return size = fixed + AsListSize(body, version);
}

void AsEventHandler::Write(AsCodeCursor& cursor)
{
    const bool wide = WideFlags(cursor.version);
    if (wide)
        cursor.U32(flags);
    else
        cursor.U16(flags);
    if (code == kClipHandler) {
        // Counts what follows the length field: key code, body and closing zero. In version 6, a
        // 20-byte body without a key gives a size of 29 and a length of 21.
        cursor.U32(size - (wide ? 4 : 2) - 4);
        if (wide && (flags & kKeyPressFlag))
            cursor.U8(keyCode);
    }
    for (const auto& action : body)
        action->Write(cursor);
    cursor.U8(0);
}

std::uint32_t AsHandlerBlock::Size(std::int32_t version)
{
    std::uint32_t total = AsListSize(records, version);
    if (code == kButtonScript) {
        total += 2 * static_cast<std::uint32_t>(records.size());
        // Each condition's offset field is 16 bits wide.
        for (const auto& record : records)
            CheckField(record->size + 2, "a button handler");
    } else if (code == kClipScript) {
        // A 16-bit zero, the combined flags and the closing zero flags: 2 + 2 + 2 bytes, or 2 + 4
        // + 4 from version 6.
        total += version < 6 ? 6 : 10;
    }
    return size = total;
}

void AsHandlerBlock::Write(AsCodeCursor& cursor)
{
    if (code == kButtonScript) {
        for (std::size_t i = 0; i < records.size(); ++i) {
            const bool last = i + 1 == records.size();
            // The offset runs from its own field to the next condition, and zero marks the last.
            // Handlers of 20 and 30 bytes get offsets 22 and 0.
            cursor.U16(last ? 0 : records[i]->Size(cursor.version) + 2);
            records[i]->Write(cursor);
        }
        return;
    }
    if (code == kClipScript) {
        const bool wide = cursor.version >= 6;
        // The block opens with the union of its handlers' flags, so they must be gathered before
        // any handler is written.
        std::uint32_t all = 0;
        for (const auto& record : records)
            if (record->code == AsEventHandler::kClipHandler)
                all |= static_cast<AsEventHandler*>(record.get())->flags;
        cursor.U16(0);
        if (wide)
            cursor.U32(all);
        else
            cursor.U16(all);
        for (const auto& record : records)
            record->Write(cursor);
        if (wide)
            cursor.U32(0);
        else
            cursor.U16(0);
        return;
    }
    for (const auto& record : records)
        record->Write(cursor);
}

// Reads decimal, or hexadecimal after 0x, up to the first character that is no digit. A leading
// zero does not mean octal: "010" is 10. No sign is read here.
std::int32_t ParseIntegerLiteral(const char* text)
{
    std::uint32_t base = 10;
    const char* p = text;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = 16;
        p += 2;
    }
    std::uint32_t value = 0;
    for (;; ++p) {
        std::uint32_t digit;
        if (*p >= '0' && *p <= '9')
            digit = static_cast<std::uint32_t>(*p - '0');
        else if (*p >= 'a' && *p <= 'f')
            digit = static_cast<std::uint32_t>(*p - 'a' + 10);
        else if (*p >= 'A' && *p <= 'F')
            digit = static_cast<std::uint32_t>(*p - 'A' + 10);
        else
            break;
        // Unsigned, so a large literal wraps at 32 bits without undefined behaviour: "0xFFFFFFFF"
        // comes back as -1.
        value = value * base + digit;
    }
    return static_cast<std::int32_t>(value);
}
