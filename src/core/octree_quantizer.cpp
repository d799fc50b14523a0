/*
 * Reduces an RGB picture to a palette of at most 256 colours and one index per pixel. Quantize
 * adds each pixel to an octree, folding rarely used branches whenever the tree grows too large and
 * again until its leaves fit the palette. Each remaining leaf then gives one averaged colour, and
 * each pixel takes the entry nearest to it. The root and the node and leaf counters are members
 * shared by these steps, so one object must not run two calls at once.
 */
#include "core/octree_quantizer.h"

#include <cstdint>
#include <new>

// Bounds the tree's memory on pictures with very many colours.
constexpr int32_t kMaxNodes = 65536;
// Levels 0 to 6 branch on bits 7 to 1 of each channel, so the lowest bit never separates colours:
// 200 and 201 share a leaf.
constexpr int kLeafLevel = 7;

struct OctreeQuantizer::Node {
    bool leaf = false;
    std::unique_ptr<Node> children[8];
    // Counts the pixels that passed through this node, so an inner node covers all its
    // descendants.
    uint32_t count = 0;
    // Sums of the tree channels: the pixel's third byte first.
    uint32_t sums[3] = {0, 0, 0};
    // The smallest count of a leaf or childless node below (or at) this one. A
    // reduction with a threshold below it changes nothing here, so such
    // subtrees are skipped; on pictures with many colours the node limit makes
    // reductions frequent, and walking the whole tree each time is far too slow.
    uint32_t minCount = 0;

    bool HasChildren() const
    {
        for (const auto& c : children)
            if (c)
                return true;
        return false;
    }
};

namespace {

// Reads the children's values, so callers must update from the bottom up. A leaf or childless node
// finds no smaller value and uses its own count.
void UpdateMinCount(OctreeQuantizer::Node* node)
{
    uint32_t least = UINT32_MAX;
    if (!node->leaf)
        for (const auto& c : node->children)
            if (c && c->minCount < least)
                least = c->minCount;
    node->minCount = least == UINT32_MAX ? node->count : least;
}

} // namespace

OctreeQuantizer::OctreeQuantizer() = default;
OctreeQuantizer::~OctreeQuantizer() = default;

// Nodes are removed through here rather than by a plain reset, because the limits in Quantize rely
// on both counters being exact.
void OctreeQuantizer::DeleteSubtree(std::unique_ptr<Node>& node)
{
    if (!node)
        return;
    for (auto& c : node->children)
        DeleteSubtree(c);
    --nodeCount_;
    if (node->leaf)
        --leafCount_;
    node.reset();
}

void OctreeQuantizer::AddColor(uint8_t first, uint8_t second, uint8_t third)
{
    Node* path[kLeafLevel + 1];
    int depth = 0;
    Node* node = root_.get();
    for (int level = 0; level <= kLeafLevel && node != nullptr; ++level) {
        path[depth++] = node;
        node->count += 1;
        node->sums[0] += first;
        node->sums[1] += second;
        node->sums[2] += third;
        // After a reduction a leaf can stand above the last level; the pixel then ends there and
        // grows no new branch.
        if (node->leaf)
            break;
        const int bit = 7 - level;
        // One bit of each channel forms the child index. For 200, 100, 50 the top bits are 1, 0,
        // 0, giving 4; the next ones are 1, 1, 0, giving 6.
        const int index = (((first >> bit) & 1) << 2) | (((second >> bit) & 1) << 1) | ((third >> bit) & 1);
        std::unique_ptr<Node>& child = node->children[index];
        if (!child) {
            child = std::make_unique<Node>();
            ++nodeCount_;
            if (level + 1 == kLeafLevel) {
                child->leaf = true;
                ++leafCount_;
            }
        }
        node = child.get();
    }
    while (depth > 0)
        UpdateMinCount(path[--depth]);
}

// Folds branches with at most threshold pixels. Take leaves of 1 and 2 pixels under a node of 3:
// threshold 3 turns the node itself into a leaf, while threshold 2 removes the first leaf and adds
// its pixel to the second.
void OctreeQuantizer::Reduce(Node* node, uint32_t threshold)
{
    if (node->leaf || node->minCount > threshold)
        return;
    bool allLeaves = true;
    for (auto& c : node->children) {
        if (!c)
            continue;
        // Children go first, so a child that becomes a leaf here can let this node fold in the
        // same pass.
        if (!c->leaf)
            Reduce(c.get(), threshold);
        if (!c->leaf)
            allLeaves = false;
    }
    if (allLeaves && node->count <= threshold) {
        for (auto& c : node->children)
            DeleteSubtree(c);
        // No sums need moving: the node's count and sums have included its descendants' pixels
        // since they were added.
        node->leaf = true;
        ++leafCount_;
        UpdateMinCount(node);
        return;
    }
    for (auto& slot : node->children) {
        if (!slot || !slot->leaf || slot->count > threshold)
            continue;
        const uint32_t count = slot->count;
        // Copied because the next line frees the slot's node.
        const uint32_t sums[3] = {slot->sums[0], slot->sums[1], slot->sums[2]};
        DeleteSubtree(slot);
        // The pixels move to the first remaining child and on down its first
        // children; without a remaining child they stay in this node's count.
        Node* target = nullptr;
        for (auto& c : node->children)
            if (c) {
                target = c.get();
                break;
            }
        Node* chain[kLeafLevel + 1];
        int depth = 0;
        while (target != nullptr) {
            if (depth <= kLeafLevel)
                chain[depth++] = target;
            target->count += count;
            for (int i = 0; i < 3; ++i)
                target->sums[i] += sums[i];
            if (target->leaf)
                break;
            Node* next = nullptr;
            for (auto& c : target->children)
                if (c) {
                    next = c.get();
                    break;
                }
            target = next;
        }
        // The receiving nodes' counts have grown, so their minimums are renewed from the deepest
        // up. This node's own count already held the moved pixels.
        while (depth > 0)
            UpdateMinCount(chain[--depth]);
    }
    UpdateMinCount(node);
}

uint32_t OctreeQuantizer::GetPalette(const Node* node, uint8_t* entries, uint32_t room) const
{
    if (room == 0)
        return 0;
    if (node->leaf) {
        const uint32_t n = node->count;
        if (n == 0)
            return 0;
        // Tree channels run from the pixel's third byte to its first.
        entries[0] = uint8_t((n / 2 + node->sums[2]) / n);
        // Adding n / 2 rounds to the nearest value: 3 pixels with a sum of 500 give (1 + 500) / 3
        // = 167.
        entries[1] = uint8_t((n / 2 + node->sums[1]) / n);
        entries[2] = uint8_t((n / 2 + node->sums[0]) / n);
        entries[3] = 0;
        return 1;
    }
    uint32_t made = 0;
    for (const auto& c : node->children) {
        if (!c)
            continue;
        if (made >= room)
            break;
        // Each child writes behind the entries made so far and gets only the room left, so the
        // palette cannot overflow.
        made += GetPalette(c.get(), entries + made * 4, room - made);
    }
    return made;
}

uint8_t OctreeQuantizer::Nearest(const uint8_t* palette, uint32_t count, int32_t c0, int32_t c1, int32_t c2)
{
    auto clamp = [](int32_t v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
    c0 = clamp(c0);
    c1 = clamp(c1);
    c2 = clamp(c2);
    // Larger than any possible distance (3 * 255 * 255 = 195075), so the first entry is always
    // taken.
    int64_t best = 0x7FFFFFFF;
    uint32_t bestIndex = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* e = palette + i * 4;
        int64_t d = int64_t(c0 - e[0]) * (c0 - e[0]);
        if (d > best)
            continue;
        d += int64_t(c1 - e[1]) * (c1 - e[1]);
        if (d > best)
            continue;
        d += int64_t(c2 - e[2]) * (c2 - e[2]);
        // On a tie the earlier entry stays.
        if (d < best) {
            best = d;
            bestIndex = i;
        }
    }
    return uint8_t(bestIndex);
}

uint8_t* OctreeQuantizer::Quantize(const uint8_t* pixels, uint32_t width, uint32_t height, uint16_t,
    uint32_t maxColours, uint8_t* palette, uint32_t* paletteCount)
{
    if (paletteCount != nullptr)
        *paletteCount = 0;
    // The indices are single bytes, so 256 entries are the most they can address.
    if (maxColours > 256)
        maxColours = 256;
    const uint64_t total = uint64_t(width) * height;
    // Channel sums are 32 bit: 16 million pixels of 255 stay below 2^32.
    if (pixels == nullptr || palette == nullptr || total == 0 || total > 16u * 1024 * 1024 || maxColours < 1)
        return nullptr;
    uint8_t* indices = new (std::nothrow) uint8_t[total];
    if (indices == nullptr)
        return nullptr;

    root_ = std::make_unique<Node>();
    nodeCount_ = 1;
    leafCount_ = 0;
    for (uint64_t i = 0; i < total; ++i) {
        const uint8_t* p = pixels + i * 3;
        // The bytes go in reversed; GetPalette reverses them again, so palette entries have the
        // pixel's byte order.
        AddColor(p[2], p[1], p[0]);
        // The threshold starts at 1 for each overflow and rises only as far as needed, so the
        // rarest colours are merged first.
        for (uint32_t t = 1; nodeCount_ > kMaxNodes; ++t)
            Reduce(root_.get(), t);
    }
    // Ends at the latest when t reaches the pixel count, where the whole tree folds into a single
    // leaf.
    for (uint32_t t = 1; uint32_t(leafCount_) > maxColours; ++t)
        Reduce(root_.get(), t);
    const uint32_t count = GetPalette(root_.get(), palette, maxColours);
    for (uint64_t i = 0; i < total; ++i) {
        const uint8_t* p = pixels + i * 3;
        indices[i] = Nearest(palette, count, p[0], p[1], p[2]);
    }
    // Also brings both counters back to zero.
    DeleteSubtree(root_);
    if (paletteCount != nullptr)
        *paletteCount = count;
    return indices;
}
