#pragma once
// The project document: stage size and frame rate, background, output flags,
// the movie behaviour settings, the ordered text items and the font registry
// that every build refills. Saved as the element "text_data".
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

#include "animation/font_registry.h"
#include "animation/fx_stage.h"
#include "animation/swf_data.h"
#include "core/path.h"
#include "swf/callback_set.h"

class FlaKeyframe;
class XmlElement;
class XmlWriter;
class text_item;

enum : std::uint32_t {
    kBgImageJpeg = 0,
    kBgImageJpegImportData = 1,
    kBgImageLossless24 = 2,
    kBgImageLossless15 = 3,
    kBgImageLossless8 = 4,
};

enum : std::uint32_t { kRegistrySwf = 1, kRegistryFla = 2 };

class text_data {
public:
    text_data();
    ~text_data();
    text_data(const text_data&) = delete;
    text_data& operator=(const text_data&) = delete;

    // A new project: default stage and background, no items. The movie
    // behaviour settings go back to their defaults too, so a new project
    // never inherits the previous one's actions; the font registry and the
    // build state are left to the next build.
    void Reset();

    static constexpr std::int32_t MinWidth() { return 10; }
    static constexpr std::int32_t MaxWidth() { return 2000; }
    static constexpr std::int32_t MinHeight() { return 10; }
    static constexpr std::int32_t MaxHeight() { return 2000; }
    static constexpr float MinFps() { return 1.0f; }
    static constexpr float MaxFps() { return 120.0f; }
    static constexpr std::int32_t MinImageQuality() { return 1; }
    static constexpr std::int32_t MaxImageQuality() { return 100; }
    static constexpr std::int32_t MinImageSize() { return 10; }
    static constexpr std::int32_t MaxImageSize() { return 2000; }
    // How far from the stage's corner the background picture may lie, either
    // way: what a project keeps, far beyond any stage and well within what a
    // movie or an FLA document can place a picture at.
    static constexpr std::int32_t MinImagePosition() { return -100000; }
    static constexpr std::int32_t MaxImagePosition() { return 100000; }

    // Both sides within the limits, or nothing changes; a new size is
    // announced to the resize listeners.
    bool SetSize(std::int64_t w, std::int64_t h);
    bool SetWidth(std::int64_t w) { return SetSize(w, height); }
    bool SetHeight(std::int64_t h) { return SetSize(width, h); }
    bool SetFps(double value);
    bool SetImageQuality(std::int64_t q);
    bool SetImageWidth(std::int64_t v);
    bool SetImageHeight(std::int64_t v);
    void SetCompress(bool v) { compress = v; }
    void SetProtect(bool v) { protect = v; }
    void SetPadMainTimeline(bool v) { pad_main_timeline = v; }
    void SetImageUse(bool v) { bgimage_use = v; }
    void SetImageTile(bool v) { bgimage_tile = v; }
    void SetImageScaleToFit(bool v) { bgimage_scaletofit = v; }
    void SetImageAdjustShift(bool v) { bgimage_adjust_bitmap_shift = v; }
    void SetBackgroundColor(std::uint32_t v) { bgcolor = v; }
    void SetImageFormat(std::uint32_t v) { bgimage_format = v; }
    bool SetImageX(std::int64_t v);
    bool SetImageY(std::int64_t v);
    void SetImageSource(const Path& path) { bgimage_src = path; }

    std::int32_t ItemCount() const { return static_cast<std::int32_t>(items.size()); }
    text_item* ItemAt(std::int64_t index) const;
    // Takes the item over: index <= 0 inserts at the front, past the end
    // appends. Returns the index it got, -1 for a null item.
    std::int32_t InsertItem(text_item* item, std::int64_t index);
    bool RemoveItem(std::int64_t index);
    bool MoveItemUp(std::int64_t index);
    bool MoveItemDown(std::int64_t index);
    // Items that start after the previous one start on the frame after the
    // previous one's last, as the movie plays them at the document's rate:
    // their start time becomes that frame's time, or the latest start time
    // when that frame's is later.
    void ChainStartTimes();
    // ChainStartTimes after a change of the one item given, the others as
    // they stood when the start times were last chained: from that item on
    // up to the first item after it whose start stays, since the items after
    // that one start from it as before. Answers the items from the one given
    // to the last whose start changed, whose rows may show something new;
    // none when the item is not in the document.
    struct Span {
        std::int32_t first = 0, last = -1;
        bool Empty() const { return last < first; }
    };
    Span ChainStartTimesFrom(const text_item* changed);
    // The start time, in milliseconds, of the frame after the last one the
    // item before `index` plays once, however late: what ChainStartTimes
    // gives the item when it is no later than the latest start time. 0 for
    // the first item.
    std::int64_t ChainedStartTime(std::size_t index) const;
    // The main-timeline frame each item starts on in a movie of the stage
    // and rate given: its start time's frame, or, after the previous item,
    // that item's start frame plus the frames it plays once (its entry, its
    // hold and its exit; repeats do not count).
    std::vector<std::int64_t> StartFrames(const FxStage& stage) const;
    void AlignItems();
    bool HasContent() const;
    // Fills the registry of the build under way from every item: kRegistrySwf
    // merges sizes, kRegistryFla keeps one entry per size.
    void RefillFonts(std::uint32_t flavour);
    FontRegistry* CurrentFontRegistry() { return current_registry ? current_registry : &font_registry; }
    const FontRegistry* CurrentFontRegistry() const { return current_registry ? current_registry : &font_registry; }

    bool WriteXml(XmlWriter& writer) const;
    // WriteXml in its parts: what stands before the items (the start tag and
    // the items' start tag), then each item's own, then what stands after
    // them (the movie settings and the end tags).
    void WriteXmlHead(XmlWriter& writer) const;
    void WriteXmlTail(XmlWriter& writer) const;
    bool ReadXml(const XmlElement& element);
    // Every setting a save writes but the items: stage, rate, background,
    // flags and the movie settings.
    void CopySettingsFrom(const text_data& other);

    // What may have changed since the record was last cleared (the project
    // was opened, saved or made new), so that whether the project still is
    // what was saved can be told without looking at every item: the items
    // whose saved form may differ now, and whether items came, went or
    // moved. The document notes what its own operations change; whoever
    // edits an item itself notes it (NoteItemChange) before the item is
    // compared through the record (a text shown in the Text pane is compared
    // as its commit would leave it, and is noted when it is committed). A
    // removed item leaves the record.
    struct Changes {
        std::unordered_set<const text_item*> items;
        bool order = false;
    };
    const Changes& GetChanges() const { return changes; }
    void NoteItemChange(const text_item* item);
    // The item's saved form is known to be its present one.
    void ForgetItemChange(const text_item* item) { changes.items.erase(item); }
    void ForgetOrderChange() { changes.order = false; }
    void ClearChanges() { changes = Changes(); }
    bool ReadItemsXml(const XmlElement& element);

    std::int32_t width = 320;
    std::int32_t height = 240;
    float fps = 12.0f;
    std::uint32_t bgcolor = 0;
    std::uint32_t bgimage_format = kBgImageJpeg;
    std::uint32_t bgtype = 0;
    Path bgimage_src;
    std::int32_t bgimage_x = 0;
    std::int32_t bgimage_y = 0;
    std::int32_t bgimage_width = 320;
    std::int32_t bgimage_height = 240;
    std::int32_t bgimage_quality = 80;
    bool bgimage_use = false;
    bool bgimage_tile = false;
    bool bgimage_scaletofit = true;
    bool compress = false;
    bool protect = false;
    bool pad_main_timeline = false;
    bool bgimage_adjust_bitmap_shift = false;
    ::swf_data swf_data;
    std::vector<std::unique_ptr<text_item>> items;
    std::vector<std::uint16_t> item_depths;
    std::map<FlaKeyframe*, int> item_end_frames;
    FontRegistry font_registry;
    FontRegistry* current_registry = nullptr;
    // Told before and after SetSize changes the movie size (nothing else
    // fires them); listeners know their document, the argument is 0.
    CallbackSet before_resize;
    CallbackSet after_resize;
    std::uint16_t button_id = 0;
    std::uint16_t button_shape_id = 0;

private:
    Changes changes;
};
