#pragma once
// A lower bound on the length a movie build will reach, known long before
// the build gets there. Items of one kind (the same text, style, place,
// timing and effects, to the bit) build sprites that differ only in their
// ids, which are fixed-width fields, and in names and numbers that can only
// grow with later items; so once one item of a kind is built, its sprite's
// length is the least that every later item of that kind will add.
#include <cstdint>
#include <string>
#include <vector>

class text_data;
class text_fx;

class MovieLengthEstimate {
public:
    // kinds[i] is item i's kind, or -1 for an item never estimated; kinds
    // are numbered from 0.
    explicit MovieLengthEstimate(std::vector<std::int32_t> kinds);

    // Item index has been built and its own sprite tag is bytes long.
    // reproducible false says the build drew on something an equal item
    // may not draw the same (random numbers): its kind is then never
    // counted. An item of a known kind built shorter than the first one
    // lowers what its kind counts.
    void Built(std::int32_t index, std::uint64_t bytes, bool reproducible);

    // The bytes the items not yet built will add at least.
    std::uint64_t Pending() const { return pending_; }

private:
    struct Kind {
        std::uint64_t remaining = 0; // items not yet built
        std::uint64_t bytes = 0; // the least sprite length, once known
        bool known = false;
        bool unusable = false;
    };

    std::vector<std::int32_t> kinds_;
    std::vector<Kind> table_;
    std::uint64_t pending_ = 0;
};

// The kind of each item of the document: items of one kind have equal
// texts, styles, places, timings, loops and effect chains (each effect's
// class, names, shared values and every parameter), compared exactly, not
// as a saved file rounds them. An item without an effect has kind -1.
std::vector<std::int32_t> ItemSpriteKinds(text_data& document);

// Appends to key what tells an effect and its exit apart from any other:
// each one's class, names, shared values and every row of its parameter
// table, compared to the bit.
void AppendEffectKey(std::string& key, text_fx* fx);
