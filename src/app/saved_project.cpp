#include "app/saved_project.h"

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
    // A project that goes takes its memory with it. An empty string moved
    // into this one would leave it its buffer, as large as the largest
    // project ever taken: the swap hands that buffer to the temporary.
    std::string().swap(texts_);
    order_ = std::vector<Text>();
    place_ = std::unordered_map<const text_item*, std::size_t>();
    const std::size_t count = std::size_t(document.ItemCount());
    order_.reserve(count);
    place_.reserve(count);
    XmlWriter writer(texts_);
    for (std::size_t i = 0; i < count; ++i) {
        const text_item* item = document.ItemAt(std::int64_t(i));
        const std::size_t offset = texts_.size();
        item->WriteXml(writer);
        order_.push_back({item, offset, texts_.size() - offset});
        place_.emplace(item, i);
    }
    document.ClearChanges();
}

std::string_view SavedProject::SavedBytes(std::size_t place) const
{
    return std::string_view(texts_).substr(order_[place].offset, order_[place].size);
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
