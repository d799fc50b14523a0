#pragma once
// QuickTime atoms built in memory: each atom is its 32-bit size, its
// four-character type and its body, every number big-endian. Atoms nest;
// an atom's size is filled in when it ends. An atom too large for its size
// field makes the writer fail rather than write a wrapped size.
#include <cstddef>
#include <cstdint>
#include <vector>

class QtAtomWriter {
public:
    // Opens an atom of that type; its body follows until the matching End.
    void Begin(std::uint32_t type);
    // Closes the innermost open atom and writes its size; false (and the
    // writer failed) when none is open or the size does not fit 32 bits.
    bool End();
    // An atom holding nothing but the body bytes.
    void Leaf(std::uint32_t type, const void* body, std::size_t length);

    void U8(std::uint8_t value);
    void U16(std::uint16_t value);
    void U32(std::uint32_t value);
    void Bytes(const void* bytes, std::size_t length);
    void Zeros(std::size_t count);
    // A 32-bit value that does not fit marks the writer failed and writes 0.
    void U32Checked(std::uint64_t value);

    // True when every atom was closed and nothing overflowed.
    bool Ok() const { return !failed_ && open_.empty(); }
    const std::vector<std::uint8_t>& Data() const { return data_; }

    // Big-endian 32-bit value into four bytes.
    static void PutU32(std::uint8_t* at, std::uint32_t value);

private:
    std::vector<std::uint8_t> data_;
    std::vector<std::size_t> open_;
    bool failed_ = false;
};
