#pragma once
// Reads QuickTime atoms out of bytes in memory, trusting nothing they say:
// an atom whose size is too small or runs past its parent ends the list it
// is in, and every number is read only inside its atom's body.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct QtAtom {
    std::uint32_t type = 0;
    std::size_t body = 0; // where its body starts in the bytes
    std::size_t end = 0; // one past its last byte
    std::size_t BodySize() const { return end - body; }
};

class QtAtomReader {
public:
    explicit QtAtomReader(std::span<const std::uint8_t> bytes)
        : bytes_(bytes)
    {
    }

    // The atoms that lie one after another in the whole bytes, or in the
    // body of an atom. False when one of them is malformed; those before it
    // are kept.
    bool TopLevel(std::vector<QtAtom>& atoms) const { return List(0, bytes_.size(), atoms); }
    bool Children(const QtAtom& parent, std::vector<QtAtom>& atoms) const
    {
        return List(parent.body, parent.end, atoms);
    }
    // The first well-formed child of that type.
    std::optional<QtAtom> Child(const QtAtom& parent, std::uint32_t type) const;
    std::optional<QtAtom> TopLevelAtom(std::uint32_t type) const;

    // Big-endian numbers at an offset into an atom's body; nullopt when they
    // do not lie inside it.
    std::optional<std::uint16_t> U16(const QtAtom& atom, std::size_t offset) const;
    std::optional<std::uint32_t> U32(const QtAtom& atom, std::size_t offset) const;
    std::optional<std::uint64_t> U64(const QtAtom& atom, std::size_t offset) const;

    std::span<const std::uint8_t> Bytes() const { return bytes_; }

private:
    bool List(std::size_t begin, std::size_t end, std::vector<QtAtom>& atoms) const;
    bool Inside(const QtAtom& atom, std::size_t offset, std::size_t length) const;
    std::uint64_t BigEndian(std::size_t at, std::size_t length) const;

    std::span<const std::uint8_t> bytes_;
};
