#include "animation/build_capacity.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "animation/build_refusals.h"
#include "animation/font_registry.h"
#include "animation/movie_background.h"
#include "animation/movie_length_estimate.h"
#include "animation/text_data.h"
#include "animation/text_fx.h"
#include "animation/text_item.h"
#include "core/text_encoding.h"
#include "fla/fla_class_tags.h"
#include "fla/fla_document.h"
#include "fla_writers/fla_document5.h"
#include "fla_writers/fla_document8.h"
#include "fla_writers/fla_entry_records.h"
#include "fla_writers/fla_writer_status.h"
#include "swf/swf_file_writer.h"

namespace {

// The chain and style a count holds for: texts of one key differ only in
// their letters and in values that place or time them (leading, tracking,
// alignment, duration, loops), none of which makes or takes a definition.
std::string ChainKey(text_item& item)
{
    std::string key;
    const Font& font = item.style.font;
    const std::wstring& name = font.GetName();
    const std::uint64_t length = name.size();
    key.append(reinterpret_cast<const char*>(&length), sizeof length);
    key.append(reinterpret_cast<const char*>(name.data()), name.size() * sizeof(wchar_t));
    const std::int64_t values[] = {font.GetFamily(), font.GetSize(), font.GetStyle()};
    key.append(reinterpret_cast<const char*>(values), sizeof values);
    AppendEffectKey(key, item.effect.get());
    return key;
}

// The item's runs of letters on one line, as its build lays them out.
std::uint64_t RunsOf(const text_item& item)
{
    FxItemFacts facts;
    facts.text = item.text;
    facts.font = &item.style.font;
    facts.leading = item.leading;
    facts.valign = item.valign;
    return text_fx::UnitRuns(facts);
}

// ---------------------------------------------------------------- movie

FxSwfNeeds CountSwf(text_item& item, SwfFileWriter& nowhere)
{
    // A copy counts, so the item's own effect is left as it was.
    std::unique_ptr<text_fx> fx(item.effect->Clone());
    FxItemFacts facts;
    text_fx::FactsOf(&item, facts);
    return fx->CountItemSwf(facts, &item, &nowhere);
}

// The registry's characters made so far in the count: letter clips by
// (entry, size), glyph sprites by (entry, size) and character.
class RegistryCount {
public:
    explicit RegistryCount(const FontRegistry& registry)
        : registry_(registry)
    {
    }

    // The ids the item's text asks the registry for that no text before it
    // asked for.
    std::uint64_t Add(const text_item& item, const FxSwfNeeds& rule)
    {
        if (!rule.letter_clip && !rule.glyphs)
            return 0;
        const FontRegistry::Entry* entry = registry_.EntryFor(item.style);
        // An unregistered style gets nothing from the registry.
        if (!entry)
            return 0;
        const auto key = std::make_pair(entry, item.style.font.GetSize());
        std::uint64_t ids = 0;
        if (rule.letter_clip && clips_.insert(key).second)
            ids += 2;
        if (rule.glyphs) {
            if (!last_ || last_->first != key)
                last_ = &*glyphs_.try_emplace(key).first;
            for (wchar_t c : item.text)
                if (!text_fx::IsLineBreak(static_cast<std::uint32_t>(c)) && last_->second.insert(c).second)
                    ids += 2;
        }
        return ids;
    }

private:
    using Key = std::pair<const FontRegistry::Entry*, std::uint32_t>;
    const FontRegistry& registry_;
    std::set<Key> clips_;
    std::map<Key, std::unordered_set<wchar_t>> glyphs_;
    std::pair<const Key, std::unordered_set<wchar_t>>* last_ = nullptr;
};

// The figures of a refusal.
std::wstring Count(std::uint64_t n) { return GroupedDigits(n); }
std::wstring Texts(std::uint64_t n) { return Count(n) + (n == 1 ? L" text" : L" texts"); }

// How many of a project's first texts fit in one movie or document.
std::wstring Fitting(std::int64_t texts, const wchar_t* made)
{
    if (texts <= 0)
        return L"and not even its first text fits.";
    if (texts == 1)
        return std::wstring(L"and only its first text fits in one ") + made + L".";
    return L"and only its first " + Count(static_cast<std::uint64_t>(texts)) + L" texts fit in one " + made + L".";
}

} // namespace

namespace {

// The count with the background picture's two characters or without them.
SwfCharacterCount CountWith(text_data& doc, std::int32_t itemIndex, bool enlargeStage, bool picture)
{
    FontRegistry* registry = doc.CurrentFontRegistry();
    // The mouse button's shape and button, the main sprite, the picture.
    const std::uint64_t fixed = (doc.swf_data.HasMouseAction() ? 2 : 0) + 1 + (picture ? 2 : 0);
    SwfCharacterCount count{.needed = fixed + registry->SwfFontCount(), .fitting = doc.ItemCount()};
    // A movie of the first texts alone has only their fonts: each text
    // brings the font of its style when no text before it had it. A text
    // built alone takes every font of the project.
    std::uint64_t prefix = itemIndex < 0 ? fixed : count.needed;
    std::set<FontRegistry::SwfFontKey> fonts;
    // Not begun, the writer writes what it is given into nothing.
    SwfFileWriter nowhere(enlargeStage);
    nowhere.SetMovie(doc.width * 20, doc.height * 20, doc.fps, 5);
    std::unordered_map<std::string, FxSwfNeeds> counts;
    RegistryCount shared(*registry);
    const std::int32_t first = itemIndex < 0 ? 0 : itemIndex;
    const std::int32_t end = itemIndex < 0 ? doc.ItemCount() : std::min(itemIndex + 1, doc.ItemCount());
    for (std::int32_t i = first; i < end; ++i) {
        text_item* item = doc.ItemAt(i);
        if (item && itemIndex < 0 && fonts.insert(FontRegistry::SwfFontOf(item->style)).second)
            ++prefix;
        std::uint64_t ids = 0;
        if (item && item->effect) {
            item->index = static_cast<std::uint32_t>(i);
            auto [at, added] = counts.try_emplace(ChainKey(*item));
            if (added)
                at->second = CountSwf(*item, nowhere);
            const FxSwfNeeds& needs = at->second;
            // A text whose count failed, as its build will, counts at its
            // own sprite, the one character every build makes first.
            ids = 1;
            if (needs.counted) {
                const std::int64_t own
                    = needs.ids.At(text_fx::UnitCount(item->text), needs.ids.per_run ? RunsOf(*item) : 0);
                ids = static_cast<std::uint64_t>(std::max<std::int64_t>(own, 1)) + shared.Add(*item, needs);
            }
        }
        count.text_characters.push_back(ids);
        count.needed += ids;
        prefix += ids;
        if (count.fitting == doc.ItemCount() && prefix > kMovieCharacterLimit)
            count.fitting = i;
    }
    return count;
}

} // namespace

SwfCharacterCount CountSwfCharacters(text_data& doc, std::int32_t itemIndex, bool enlargeStage)
{
    return CountWith(doc, itemIndex, enlargeStage, BackgroundPictureDrawn(doc));
}

std::wstring SwfCharacterRefusal(text_data& doc, std::int32_t itemIndex, bool enlargeStage)
{
    // Whether the build will draw the picture takes a reading of the whole
    // picture, as long as a build's own: it is asked only where the answer
    // can refuse the movie or change the figures of a refusal. A picture
    // wanted is first taken as drawn, which leaves a count that fits as it
    // is; a count that does not fit is made again without a picture the
    // build leaves out. The answer is the one the exact count gives.
    const bool wanted = BackgroundPictureWanted(doc);
    SwfCharacterCount count = CountWith(doc, itemIndex, enlargeStage, wanted);
    if (count.needed > kMovieCharacterLimit && wanted && !BackgroundPictureDrawn(doc))
        count = CountWith(doc, itemIndex, enlargeStage, false);
    if (count.needed <= kMovieCharacterLimit)
        return {};
    const std::wstring message = L"The movie needs more than the 65535 characters a movie can hold: ";
    if (itemIndex >= 0)
        return message + TextTitle(doc, itemIndex, false) + L" alone would need " + Count(count.needed) + L".";
    std::wstring why = message + L"with its " + Texts(static_cast<std::uint64_t>(doc.ItemCount())) + L" it would need "
        + Count(count.needed) + L", " + Fitting(count.fitting, L"movie");
    if (count.fitting > 0)
        why += L" How many texts a movie can take depends on their effects and letters.";
    return why;
}

std::wstring SwfCharacterRefusal(text_data& doc)
{
    doc.current_registry = &doc.font_registry;
    doc.RefillFonts(kRegistrySwf);
    return SwfCharacterRefusal(doc, -1, false);
}

// ---------------------------------------------------------------- FLA document

namespace {

std::unique_ptr<FlaDocument> ScratchDocument(const text_data& doc, std::int32_t version)
{
    std::unique_ptr<FlaDocument> fla;
    if (version == 7)
        fla = std::make_unique<FlaDocument8>();
    else
        fla = std::make_unique<FlaDocument5>();
    fla->SetSize(doc.width, doc.height, 0);
    fla->SetFrameRate(static_cast<std::uint8_t>(std::clamp(static_cast<int>(doc.fps), 1, 255)));
    return fla;
}

} // namespace

FlaItemNeeds CountFlaItemNeeds(text_data& doc, std::int32_t version)
{
    FlaItemNeeds needs;
    const auto count = static_cast<std::size_t>(std::max(doc.ItemCount(), 0));
    needs.symbols.assign(count, 0);
    needs.bitmaps.assign(count, 0);
    // The counts' definitions go into a document of their own.
    const std::unique_ptr<FlaDocument> scratch = ScratchDocument(doc, version);
    std::unordered_map<std::string, FxFlaNeeds> counts;
    for (std::size_t i = 0; i < count; ++i) {
        text_item* item = doc.ItemAt(static_cast<std::int64_t>(i));
        if (!item || !item->effect)
            continue;
        item->index = static_cast<std::uint32_t>(i);
        auto [at, added] = counts.try_emplace(ChainKey(*item));
        if (added) {
            std::unique_ptr<text_fx> fx(item->effect->Clone());
            FxItemFacts facts;
            text_fx::FactsOf(item, facts);
            at->second = fx->CountItemFla(facts, item, scratch.get());
        }
        const FxFlaNeeds& rule = at->second;
        // A text whose count failed, as its build will, counts at its own
        // symbol.
        needs.symbols[i] = 1;
        if (!rule.counted)
            continue;
        const std::uint64_t letters = text_fx::UnitCount(item->text);
        const std::uint64_t runs = rule.symbols.per_run || rule.bitmaps.per_run ? RunsOf(*item) : 0;
        auto held
            = [](std::int64_t n) { return static_cast<std::uint32_t>(std::clamp<std::int64_t>(n, 0, 0xFFFFFFFF)); };
        needs.symbols[i] = std::max<std::uint32_t>(held(rule.symbols.At(letters, runs)), 1);
        needs.bitmaps[i] = held(rule.bitmaps.At(letters, runs));
    }
    return needs;
}

std::wstring FlaClassRefusal(const text_data& doc, const FlaDocument& fla, const FlaItemNeeds& needs)
{
    const std::uint64_t sounds = fla.sounds.size();
    auto index = [sounds](std::uint64_t symbols, std::uint64_t bitmaps) {
        return FlaColorDefIndex(
            static_cast<std::size_t>(symbols), static_cast<std::size_t>(bitmaps), static_cast<std::size_t>(sounds));
    };
    // The letters' symbols are made for the texts: a letter symbol for each
    // style and size, and a glyph symbol for each of its characters. A
    // document of the first texts alone holds those of their letters and
    // what the document holds of its own (the main symbol, the button, the
    // background picture).
    const FontRegistry& registry = *doc.CurrentFontRegistry();
    std::uint64_t letters = 0;
    for (const auto& entry : registry.Entries())
        letters += 1 + entry->characters.size();
    std::uint64_t symbols = fla.symbols.size(), bitmaps = fla.bitmaps.size();
    std::uint64_t prefixSymbols = symbols - std::min<std::uint64_t>(letters, symbols), prefixBitmaps = bitmaps;
    std::map<const FontRegistry::Entry*, std::unordered_set<wchar_t>> asked;
    auto ask = [&asked, &prefixSymbols](const FontRegistry::Entry* entry, const std::wstring& characters) {
        auto [at, added] = asked.try_emplace(entry);
        if (added)
            ++prefixSymbols;
        for (wchar_t c : characters)
            if (at->second.insert(c).second)
                ++prefixSymbols;
    };
    std::optional<std::size_t> fitting;
    for (std::size_t i = 0; i < needs.symbols.size(); ++i) {
        if (const text_item* item = doc.ItemAt(static_cast<std::int64_t>(i))) {
            const FontRegistry::Entry* entry = registry.EntryFor(item->style);
            ask(entry, item->text);
            if (item->effect)
                ask(entry, item->effect->ExtraChars());
        }
        symbols += needs.symbols[i];
        bitmaps += needs.bitmaps[i];
        prefixSymbols += needs.symbols[i];
        prefixBitmaps += needs.bitmaps[i];
        if (!fitting && index(prefixSymbols, prefixBitmaps) > kFlaMaxClassIndex)
            fitting = i;
    }
    const std::uint32_t needed = index(symbols, bitmaps);
    if (needed <= kFlaMaxClassIndex)
        return {};
    ResetFlaWriterStatus();
    CheckFlaClassIndex(needed);
    const auto fit = static_cast<std::int64_t>(fitting.value_or(needs.symbols.size()));
    std::wstring why = L"The document cannot be written: " + Utf8ToWide(FlaWriterError()) + L". With its "
        + Texts(static_cast<std::uint64_t>(doc.ItemCount())) + L" it would need to name " + Count(needed) + L", "
        + Fitting(fit, L"document");
    if (fit > 0)
        why += L" How many texts a document can take depends on their effects.";
    return why;
}
