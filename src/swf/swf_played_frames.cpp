/*
 * Finds a movie's playing length without building tag objects: it steps over the header, then
 * walks the main timeline's records by their lengths. Sprite definitions are kept as character id
 * and frame count, and placements are looked up there, so a sprite counts only when its definition
 * comes before its placement. The header's frame count is the starting answer, and a placement can
 * only raise it.
 */
#include "swf/swf_played_frames.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "swf/swf_compression.h"

namespace {

constexpr std::uint16_t kEnd = 0, kShowFrame = 1, kPlaceObject = 4, kPlaceObject2 = 26, kDefineSprite = 39,
                        kPlaceObject3 = 70;
// No movie we read inflates to more than this; a compressed one that
// would is counted by its header alone.
constexpr std::size_t kMaxInflated = std::size_t{256} << 20;

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::uint32_t U32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

// The body of a compressed movie inflated, at most the length its header
// announces; empty when it cannot be.
std::vector<std::uint8_t> Inflate(const std::uint8_t* bytes, std::size_t size)
{
    const std::size_t announced = U32(bytes + 4);
    if (announced <= 8 || announced > kMaxInflated)
        return {};
    return InflateSwfPrefix(bytes, size, announced);
}

} // namespace

std::uint32_t SwfPlayedFrames(const std::uint8_t* bytes, std::size_t size)
{
    if (bytes == nullptr || size < 9 || (bytes[0] != 'F' && bytes[0] != 'C') || bytes[1] != 'W' || bytes[2] != 'S')
        return 0;
    // Declared outside the branch because bytes points into it for the rest of the walk.
    std::vector<std::uint8_t> inflated;
    if (bytes[0] == 'C') {
        inflated = Inflate(bytes, size);
        if (inflated.size() < 9)
            return 0;
        bytes = inflated.data();
        size = inflated.size();
    }
    // The frame size's rectangle, then the rate and the frame count.
    const std::size_t rectBytes = (5 + 4 * std::size_t(bytes[8] >> 3) + 7) / 8;
    // With 15 bits per coordinate the rectangle takes 5 + 60 = 65 bits, so 9 bytes; the tags then
    // start at 8 + 9 + 4 = 21, right after the frame count at 19.
    std::size_t at = 8 + rectBytes + 4;
    if (at > size)
        return 0;
    const std::uint32_t header = U16(bytes + at - 2);
    std::uint32_t longest = header;

    std::unordered_map<std::uint16_t, std::uint16_t> spriteFrames;
    std::uint32_t frame = 0;
    while (at + 2 <= size) {
        const std::uint16_t code = U16(bytes + at) >> 6;
        std::size_t length = U16(bytes + at) & 0x3F;
        at += 2;
        if (length == 0x3F) {
            if (at + 4 > size)
                break;
            length = U32(bytes + at);
            at += 4;
        }
        // Comparing with what is left, rather than adding length to at, cannot overflow.
        if (code == kEnd || length > size - at)
            break;
        const std::uint8_t* body = bytes + at;
        std::uint16_t placed = 0;
        bool places = false;
        if (code == kShowFrame) {
            ++frame;
        } else if (code == kDefineSprite && length >= 4) {
            // The whole body is skipped below, so ShowFrame tags inside a sprite do not add to
            // frame.
            spriteFrames[U16(body)] = U16(body + 2);
        } else if (code == kPlaceObject && length >= 4) {
            placed = U16(body);
            places = true;
        } else if (code == kPlaceObject2 && length >= 5 && (body[0] & 0x02)) {
            placed = U16(body + 3);
            places = true;
        } else if (code == kPlaceObject3 && length >= 6 && (body[0] & 0x02)) {
            // A class name, when there is one, comes before the character.
            std::size_t id = 4;
            if (body[1] & 0x08)
                while (id < length && body[id++] != 0) { }
            if (id + 2 <= length) {
                placed = U16(body + id);
                places = true;
            }
        }
        // A 50-frame sprite placed after 3 ShowFrame tags gives 53.
        if (places)
            if (const auto sprite = spriteFrames.find(placed); sprite != spriteFrames.end())
                longest = std::max(longest, frame + sprite->second);
        at += length;
    }
    return longest;
}
