/*
 * Turns the text of a picture description into a kind, a size, a seed and a map of the remaining
 * keys. Parse takes the split lines in turn and stops at the first bad one; it checks the form of
 * a key's values, but not whether the kind takes that key. Number and Colour then look keys up in
 * the filled map.
 */
#include "picture_source.h"

#include <limits>

namespace {

// The size test comes first because the subtraction would wrap round for a text shorter than the
// tail.
bool EndsWith(std::string_view text, std::string_view tail)
{
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Numbers of the kinds' keys stay small; the painter checks their ranges.
constexpr std::int32_t kMaxMagnitude = 100000;

} // namespace

bool PictureSource::Parse(std::string_view text, std::string* error)
{
    // Clearing lets one object parse again, and the duplicate test below depends on it: an empty
    // kind and a width of 0 mean not yet given.
    kind_.clear();
    width_ = height_ = 0;
    seed_ = 0;
    entries_.clear();
    std::vector<ArtLine> lines;
    if (!SplitArtLines(text, &lines, error))
        return false;
    // 0 is a valid seed, so the value itself cannot tell whether the line was there.
    bool has_seed = false;
    for (const ArtLine& line : lines) {
        const auto& w = line.words;
        const std::string key(w[0]);
        auto fail = [&](const std::string& message) {
            *error = ArtLineError(line.number, message);
            return false;
        };
        if ((key == "kind" && !kind_.empty()) || (key == "size" && width_ != 0) || (key == "seed" && has_seed)
            || entries_.count(key) != 0)
            return fail("\"" + key + "\" is given twice");
        if (key == "kind") {
            if (w.size() != 2)
                return fail("expected \"kind NAME\"");
            kind_ = std::string(w[1]);
        } else if (key == "size") {
            if (w.size() != 3 || !ParseArtInt(w[1], 1, kMaxSide, &width_) || !ParseArtInt(w[2], 1, kMaxSide, &height_))
                return fail("expected \"size WIDTH HEIGHT\", each 1 to " + std::to_string(kMaxSide) + " pixels");
        } else if (key == "seed") {
            std::int32_t seed = 0;
            if (w.size() != 2 || !ParseArtInt(w[1], 0, std::numeric_limits<std::int32_t>::max(), &seed))
                return fail("expected \"seed N\" with N from 0 to 2147483647");
            seed_ = static_cast<std::uint32_t>(seed);
            has_seed = true;
        } else {
            Entry entry;
            entry.line = line.number;
            if (EndsWith(key, "_colour")) {
                entry.is_colour = true;
                if (w.size() != 2 || !ParseArtColour(w[1], &entry.colour))
                    return fail("expected \"" + key + " RRGGBB\" or RRGGBBAA");
            } else {
                // The key counts as a word too, so a line with all 4 numbers has 5.
                if (w.size() < 2 || w.size() > kMaxNumbers + 1)
                    return fail("expected \"" + key + "\" and 1 to " + std::to_string(kMaxNumbers) + " numbers");
                for (std::size_t i = 1; i < w.size(); ++i) {
                    std::int32_t v = 0;
                    if (!ParseArtInt(w[i], -kMaxMagnitude, kMaxMagnitude, &v))
                        return fail("\"" + std::string(w[i]) + "\" is not a whole number");
                    entry.numbers.push_back(v);
                }
            }
            entries_.emplace(key, std::move(entry));
        }
    }
    if (kind_.empty() || width_ == 0 || !has_seed) {
        *error = "a picture needs its kind, size and seed";
        return false;
    }
    return true;
}

// Gives 0 for an absent key, for an index past the numbers written and for a colour key, whose
// numbers stay empty.
std::int32_t PictureSource::Number(std::string_view key, std::size_t index) const
{
    const auto it = entries_.find(key);
    return it != entries_.end() && index < it->second.numbers.size() ? it->second.numbers[index] : 0;
}

// A key that holds numbers gives the default colour its entry was made with.
ArtColour PictureSource::Colour(std::string_view key) const
{
    const auto it = entries_.find(key);
    return it != entries_.end() ? it->second.colour : ArtColour{};
}
