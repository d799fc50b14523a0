#include "app/saved_project.h"

#include <algorithm>
#include <utility>

#include "animation/text_data.h"
#include "animation/text_item.h"
#include "core/xml_writer.h"

std::string SavedProject::Bytes(const text_item& item)
{
    std::string bytes;
    XmlWriter writer(bytes);
    item.WriteXml(writer);
    return bytes;
}

void SavedProject::Take(text_data& document, Frame frame)
{
    frame_ = std::move(frame);
    // A project that goes takes its memory with it: fresh containers moved
    // in hand their storage over.
    pieces_ = std::vector<std::string>();
    order_ = std::vector<Text>();
    place_ = std::unordered_map<const text_item*, std::size_t>();
    const std::size_t count = std::size_t(document.ItemCount());
    order_.reserve(count);
    place_.reserve(count);
    std::string bytes;
    XmlWriter writer(bytes);
    std::size_t taken = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const text_item* item = document.ItemAt(std::int64_t(i));
        bytes.clear();
        item->WriteXml(writer);
        // The bytes go into pieces that grow with the project up to a
        // bound, and a piece is never grown: one string doubled as it
        // filled would hold its old and its new copy at once, and the heap
        // would keep the copies it outgrew, just as a large file is read.
        if (pieces_.empty() || pieces_.back().capacity() - pieces_.back().size() < bytes.size()) {
            pieces_.emplace_back();
            pieces_.back().reserve(std::max(bytes.size(), std::clamp(taken, kFirstPiece, kLargestPiece)));
        }
        std::string& piece = pieces_.back();
        order_.push_back({item, pieces_.size() - 1, piece.size(), bytes.size()});
        piece += bytes;
        taken += bytes.size();
        place_.emplace(item, i);
    }
    document.ClearChanges();
}

std::string_view SavedProject::SavedBytes(std::size_t place) const
{
    const Text& text = order_[place];
    return std::string_view(pieces_[text.piece]).substr(text.offset, text.size);
}

bool SavedProject::SameOrder(text_data& document)
{
    if (std::size_t(document.ItemCount()) != order_.size())
        return false;
    bool replaced = false;
    for (std::size_t i = 0; i < order_.size(); ++i) {
        const text_item* item = document.ItemAt(std::int64_t(i));
        if (item == order_[i].item)
            continue;
        // Another text where one was saved (a text removed and one added, or
        // two alike swapped) changes nothing while it is written as that one
        // was: from now on the place stands for it.
        if (Bytes(*item) != SavedBytes(i))
            return false;
        order_[i].item = item;
        replaced = true;
    }
    if (replaced) {
        place_.clear();
        for (std::size_t i = 0; i < order_.size(); ++i)
            place_.emplace(order_[i].item, i);
    }
    document.ForgetOrderChange();
    return true;
}

bool SavedProject::Differs(
    text_data& document, const Frame& frame, const text_item* pending_for, std::string_view pending)
{
    if (frame != frame_)
        return true;
    if (document.GetChanges().order && !SameOrder(document))
        return true;
    // Every text now stands at a saved place that names it.
    if (pending_for) {
        const auto at = place_.find(pending_for);
        if (at == place_.end() || pending != SavedBytes(at->second))
            return true;
    }
    const auto& named = document.GetChanges().items;
    for (auto next = named.begin(); next != named.end();) {
        const text_item* item = *next++;
        if (item == pending_for)
            continue;
        const auto at = place_.find(item);
        if (at == place_.end() || Bytes(*item) != SavedBytes(at->second))
            return true;
        document.ForgetItemChange(item);
    }
    return false;
}
