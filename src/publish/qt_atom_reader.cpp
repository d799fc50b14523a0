/*
 * Walks size-prefixed atoms in a borrowed byte span and reads numbers from their bodies. List does
 * the walking at every level, the two searches scan what it collects, and the number readers pass
 * Inside before BigEndian touches a byte. A QtAtom holds only offsets, so it is meaningful only
 * with the bytes it came from.
 */
#include "publish/qt_atom_reader.h"

bool QtAtomReader::List(std::size_t begin, std::size_t end, std::vector<QtAtom>& atoms) const
{
    atoms.clear();
    if (end > bytes_.size() || begin > end)
        return false;
    for (std::size_t at = begin; at < end;) {
        if (end - at < 8)
            return false;
        QtAtom atom;
        std::uint64_t size = BigEndian(at, 4);
        atom.type = static_cast<std::uint32_t>(BigEndian(at + 4, 4));
        std::size_t header = 8;
        if (size == 1) {
            // The size follows the type as 64 bits.
            if (end - at < 16)
                return false;
            size = BigEndian(at + 8, 8);
            header = 16;
        } else if (size == 0) {
            // The atom runs to the end of what holds it.
            size = end - at;
        }
        // A size below the header would stop the walk from advancing. Comparing with the bytes
        // left avoids overflow in at + size: with 40 left, a size of 48 is refused.
        if (size < header || size > end - at)
            return false;
        atom.body = at + header;
        atom.end = at + static_cast<std::size_t>(size);
        atoms.push_back(atom);
        at = atom.end;
    }
    return true;
}

std::optional<QtAtom> QtAtomReader::Child(const QtAtom& parent, std::uint32_t type) const
{
    std::vector<QtAtom> atoms;
    // The result goes unchecked, so atoms ahead of a malformed one can still match.
    List(parent.body, parent.end, atoms);
    for (const QtAtom& a : atoms)
        if (a.type == type)
            return a;
    return std::nullopt;
}

std::optional<QtAtom> QtAtomReader::TopLevelAtom(std::uint32_t type) const
{
    std::vector<QtAtom> atoms;
    TopLevel(atoms);
    for (const QtAtom& a : atoms)
        if (a.type == type)
            return a;
    return std::nullopt;
}

bool QtAtomReader::Inside(const QtAtom& atom, std::size_t offset, std::size_t length) const
{
    // Subtracting the offset keeps the sum from wrapping: in a 10-byte body, four bytes at offset
    // 6 fit, at 7 they do not.
    return atom.end <= bytes_.size() && atom.body <= atom.end && offset <= atom.BodySize()
        && length <= atom.BodySize() - offset;
}

// Checks no bounds itself; callers must have done so.
std::uint64_t QtAtomReader::BigEndian(std::size_t at, std::size_t length) const
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < length; ++i)
        value = (value << 8) | bytes_[at + i];
    return value;
}

std::optional<std::uint16_t> QtAtomReader::U16(const QtAtom& atom, std::size_t offset) const
{
    if (!Inside(atom, offset, 2))
        return std::nullopt;
    return static_cast<std::uint16_t>(BigEndian(atom.body + offset, 2));
}

std::optional<std::uint32_t> QtAtomReader::U32(const QtAtom& atom, std::size_t offset) const
{
    if (!Inside(atom, offset, 4))
        return std::nullopt;
    return static_cast<std::uint32_t>(BigEndian(atom.body + offset, 4));
}

std::optional<std::uint64_t> QtAtomReader::U64(const QtAtom& atom, std::size_t offset) const
{
    if (!Inside(atom, offset, 8))
        return std::nullopt;
    return BigEndian(atom.body + offset, 8);
}
