#include "animation/movie_length_estimate.h"

#include <cstring>
#include <functional>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "animation/fx_params.h"
#include "animation/text_data.h"
#include "animation/text_fx.h"
#include "animation/text_item.h"

namespace {

// A value's own bytes: doubles compare by their bits, never rounded.
template <class T> void Put(std::string& key, T value)
{
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    key.append(bytes, sizeof value);
}

void PutText(std::string& key, const std::wstring& text)
{
    Put(key, static_cast<std::uint64_t>(text.size()));
    key.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

} // namespace

// An effect and its exit: the class, the values every effect shares and
// every row of its parameter table, saved or not.
void AppendEffectKey(std::string& key, text_fx* fx)
{
    Put(key, static_cast<std::uint8_t>(fx != nullptr));
    if (!fx)
        return;
    const char* type = typeid(*fx).name();
    key.append(type, std::strlen(type) + 1);
    PutText(key, fx->name);
    PutText(key, fx->alias);
    PutText(key, fx->preset_path.GetText());
    PutText(key, fx->extra_chars);
    Put(key, fx->is_preset);
    Put(key, fx->version_major);
    Put(key, fx->version_minor);
    Put(key, fx->apply);
    Put(key, fx->display);
    Put(key, fx->apply_delay);
    Put(key, fx->fx_flags);
    if (const FxParamTable* table = fx->Params())
        for (const FxParamRow& row : *table)
            Put(key, FxGetParam(*fx, row));
    AppendEffectKey(key, fx->out_fx.get());
}

namespace {

// Everything of an item that decides its own sprite's bytes but its text,
// which is compared apart so that a long text is held only once, by its
// item. Values that decide only where the item is placed (its place,
// start, scale, rotation and alpha) are kept too: an item equal to another
// in all of them is what counts here.
std::string Signature(text_item& item)
{
    std::string key;
    const Font& font = item.style.font;
    PutText(key, font.GetName());
    Put(key, font.GetFamily());
    Put(key, font.GetSize());
    Put(key, font.GetStyle());
    Put(key, item.style.colour);
    Put(key, item.style.reserved1);
    Put(key, item.style.reserved2);
    Put(key, item.style.reserved3);
    Put(key, item.x);
    Put(key, item.y);
    Put(key, item.leading);
    Put(key, item.tracking);
    Put(key, item.alpha);
    Put(key, item.halign);
    Put(key, item.valign);
    Put(key, item.align_to_doc);
    Put(key, item.start_after_previous);
    Put(key, item.start_time);
    Put(key, item.duration);
    Put(key, item.rotate_type);
    Put(key, item.skew0);
    Put(key, item.skew1);
    Put(key, item.scale_x);
    Put(key, item.scale_y);
    Put(key, item.loop);
    Put(key, item.loop_count);
    Put(key, std::hash<std::wstring>{}(item.text));
    AppendEffectKey(key, item.effect.get());
    return key;
}

} // namespace

MovieLengthEstimate::MovieLengthEstimate(std::vector<std::int32_t> kinds)
    : kinds_(std::move(kinds))
{
    for (const std::int32_t kind : kinds_) {
        if (kind < 0)
            continue;
        if (static_cast<std::size_t>(kind) >= table_.size())
            table_.resize(static_cast<std::size_t>(kind) + 1);
        ++table_[static_cast<std::size_t>(kind)].remaining;
    }
}

void MovieLengthEstimate::Built(std::int32_t index, std::uint64_t bytes, bool reproducible)
{
    if (index < 0 || static_cast<std::size_t>(index) >= kinds_.size() || kinds_[static_cast<std::size_t>(index)] < 0)
        return;
    Kind& kind = table_[static_cast<std::size_t>(kinds_[static_cast<std::size_t>(index)])];
    // Each item is counted out once; the same index again is ignored.
    kinds_[static_cast<std::size_t>(index)] = -1;
    if (kind.remaining == 0)
        return;
    --kind.remaining;
    if (kind.unusable)
        return;
    // This item was counted at its kind's length; it is built now.
    if (kind.known)
        pending_ -= kind.bytes;
    if (!reproducible) {
        if (kind.known)
            pending_ -= kind.bytes * kind.remaining;
        kind.known = false;
        kind.unusable = true;
        return;
    }
    if (kind.known) {
        if (bytes < kind.bytes) {
            pending_ -= (kind.bytes - bytes) * kind.remaining;
            kind.bytes = bytes;
        }
        return;
    }
    // At most 2^31 items of at most 2^32 bytes each: the sum fits.
    kind.known = true;
    kind.bytes = bytes;
    pending_ += bytes * kind.remaining;
}

std::vector<std::int32_t> ItemSpriteKinds(text_data& document)
{
    const std::int32_t count = document.ItemCount();
    std::vector<std::int32_t> kinds(static_cast<std::size_t>(count > 0 ? count : 0), -1);
    // Signature → the kinds with it, each by its first item.
    std::unordered_map<std::string, std::vector<std::pair<std::int32_t, std::int32_t>>> seen;
    std::int32_t next = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        text_item* item = document.ItemAt(i);
        if (!item || !item->effect)
            continue;
        auto& candidates = seen[Signature(*item)];
        std::int32_t kind = -1;
        for (const auto& [first, candidate] : candidates)
            if (document.ItemAt(first)->text == item->text) {
                kind = candidate;
                break;
            }
        if (kind < 0) {
            kind = next++;
            candidates.emplace_back(i, kind);
        }
        kinds[static_cast<std::size_t>(i)] = kind;
    }
    return kinds;
}
