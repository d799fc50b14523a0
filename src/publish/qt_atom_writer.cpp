/*
 * Appends atoms to one buffer, keeping a stack of the offsets where open ones start. Begin
 * reserves the size field and End patches it, so a parent's size takes in its children. A failure
 * is never cleared, and writing goes on after it, so check Ok before using Data.
 */
#include "publish/qt_atom_writer.h"

#include <limits>

void QtAtomWriter::PutU32(std::uint8_t* at, std::uint32_t value)
{
    at[0] = static_cast<std::uint8_t>(value >> 24);
    at[1] = static_cast<std::uint8_t>(value >> 16);
    at[2] = static_cast<std::uint8_t>(value >> 8);
    at[3] = static_cast<std::uint8_t>(value);
}

void QtAtomWriter::Begin(std::uint32_t type)
{
    // An offset stays valid when the buffer grows and moves; a pointer would not.
    open_.push_back(data_.size());
    U32(0); // the size, known at End
    U32(type);
}

bool QtAtomWriter::End()
{
    if (open_.empty()) {
        failed_ = true;
        return false;
    }
    const std::size_t start = open_.back();
    open_.pop_back();
    // Includes the eight header bytes: a four-byte body gives 12.
    const std::uint64_t size = data_.size() - start;
    if (size > std::numeric_limits<std::uint32_t>::max()) {
        failed_ = true;
        return false;
    }
    PutU32(data_.data() + start, static_cast<std::uint32_t>(size));
    return true;
}

void QtAtomWriter::Leaf(std::uint32_t type, const void* body, std::size_t length)
{
    Begin(type);
    Bytes(body, length);
    End();
}

void QtAtomWriter::U8(std::uint8_t value) { data_.push_back(value); }

void QtAtomWriter::U16(std::uint16_t value)
{
    data_.push_back(static_cast<std::uint8_t>(value >> 8));
    data_.push_back(static_cast<std::uint8_t>(value));
}

void QtAtomWriter::U32(std::uint32_t value)
{
    std::uint8_t bytes[4];
    PutU32(bytes, value);
    data_.insert(data_.end(), bytes, bytes + 4);
}

void QtAtomWriter::U32Checked(std::uint64_t value)
{
    // The zero still fills four bytes, so later fields keep their places.
    if (value > std::numeric_limits<std::uint32_t>::max()) {
        failed_ = true;
        value = 0;
    }
    U32(static_cast<std::uint32_t>(value));
}

void QtAtomWriter::Bytes(const void* bytes, std::size_t length)
{
    if (length == 0)
        return;
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    data_.insert(data_.end(), p, p + length);
}

void QtAtomWriter::Zeros(std::size_t count) { data_.insert(data_.end(), count, 0); }
