// The project as it was last saved, opened or made new, kept in memory as a
// save writes it, in pieces: what stands before the texts, each text, and
// what stands after them. Whether the project now differs from it is told
// from the pieces that can have changed: the frame around the texts, the
// texts the document's record of changes names, and one text handed over
// as a commit would leave it. The cost of the answer follows what changed,
// not how many texts the project holds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class text_data;
class text_item;

class SavedProject {
public:
    // What a save writes around the texts.
    struct Frame {
        std::string head, tail;
        friend bool operator==(const Frame&, const Frame&) = default;
    };
    // The bytes a save writes for the text.
    static std::string Bytes(const text_item& item);

    // The project as it stands becomes the saved one: the frame given and
    // every text of the document; the document's record starts afresh.
    void Take(text_data& document, Frame frame);
    // Whether a save would write anything else than what was taken, were
    // the frame the one given and the text `pending_for` (null for none)
    // written as `pending`. The texts the record names that are found as
    // they were saved leave the record.
    bool Differs(text_data& document, const Frame& frame, const text_item* pending_for, std::string_view pending);

private:
    // The saved bytes of the text at a saved place.
    std::string_view SavedBytes(std::size_t place) const;
    // Whether the texts stand in the saved order, each the saved one or
    // written as it; the saved places then name the texts that are there.
    bool SameOrder(text_data& document);

    struct Text {
        const text_item* item;
        std::size_t piece, offset, size;
    };
    // The first piece of the saved bytes, and the size the pieces grow to.
    static constexpr std::size_t kFirstPiece = 4096, kLargestPiece = std::size_t(1) << 20;
    Frame frame_;
    // Every text's bytes, one after another in pieces, and where each stands.
    std::vector<std::string> pieces_;
    std::vector<Text> order_;
    std::unordered_map<const text_item*, std::size_t> place_;
};
