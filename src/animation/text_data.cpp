/*
 * Holds a whole project: the stage, its background, the ordered list of texts and the movie
 * settings, and saves and loads them as XML. The list owns its texts, while the change record only
 * points at them, so every removal has to clear both. A text may start when the one before it
 * ends; such start times are derived, and removing, moving or editing a text means running the
 * chain again from front to back. Loading uses the same range checks as editing, so a bad value in
 * a project leaves the current one standing.
 */
#include "animation/text_data.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "animation/movie_builder.h"
#include "animation/text_fx.h"
#include "animation/text_item.h"
#include "core/wide_string.h"
#include "core/xml_document.h"
#include "core/xml_writer.h"

namespace {

// The latest start, in milliseconds, that chaining gives a text: 2000 seconds.
constexpr std::int64_t kMaxTimeMs = 2000000;

// A word's position is its code: L"image" is 2. Reordering the list would change what the saved
// words mean, and WriteXmlHead relies on there being six.
const wchar_t* const kBgTypeWords[]
    = {L"none", L"color", L"image", L"image_tile", L"linear_gradient", L"radial_gradient"};
const wchar_t* const kFormatWords[] = {L"jpeg", L"jpeg_import_data", L"lossless_24", L"lossless_15", L"lossless_8"};

// Exact, case-sensitive match. An unknown word leaves code as it was, which lets ReadXml keep the
// present setting.
template <std::size_t N> bool CodeOf(const wchar_t* const (&words)[N], const std::wstring& word, std::uint32_t& code)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (word == words[i]) {
            code = static_cast<std::uint32_t>(i);
            return true;
        }
    }
    return false;
}

std::int64_t Clamp(std::int64_t value, std::int64_t low, std::int64_t high)
{
    return std::min(std::max(value, low), high);
}

long ReadLong(const XmlElement& e) { return WideToLong(e.GetString().c_str(), 10); }

} // namespace

text_data::text_data() { Reset(); }

// Deletes the texts while the other members still exist.
text_data::~text_data() { Reset(); }

void text_data::Reset()
{
    width = 320;
    height = 240;
    fps = 12.0f;
    bgcolor = 0;
    bgimage_format = kBgImageJpeg;
    bgimage_use = false;
    bgtype = 0;
    bgimage_src = Path();
    bgimage_y = 0;
    bgimage_x = 0;
    bgimage_quality = 80;
    // Takes the stage size just set above, so width and height must be assigned before the image
    // size.
    bgimage_width = width;
    bgimage_scaletofit = true;
    bgimage_tile = false;
    bgimage_adjust_bitmap_shift = false;
    bgimage_height = height;
    compress = false;
    protect = false;
    pad_main_timeline = false;
    // Only a list that really loses texts counts as a change of order; a fresh object records
    // none.
    if (!items.empty())
        changes.order = true;
    // The list's own storage goes with its items: room kept for a large
    // project's texts would outlive the project.
    std::vector<std::unique_ptr<text_item>>().swap(items);
    // The texts are gone by now, so pointers to them must not stay in the change record.
    changes.items.clear();
    swf_data.Reset();
}

// Copies the fields directly, without the setters: no resize event fires and no text is realigned.
// The texts and the change record stay this object's own.
void text_data::CopySettingsFrom(const text_data& other)
{
    width = other.width;
    height = other.height;
    fps = other.fps;
    bgcolor = other.bgcolor;
    bgimage_format = other.bgimage_format;
    bgtype = other.bgtype;
    bgimage_src = other.bgimage_src;
    bgimage_x = other.bgimage_x;
    bgimage_y = other.bgimage_y;
    bgimage_width = other.bgimage_width;
    bgimage_height = other.bgimage_height;
    bgimage_quality = other.bgimage_quality;
    bgimage_use = other.bgimage_use;
    bgimage_tile = other.bgimage_tile;
    bgimage_scaletofit = other.bgimage_scaletofit;
    compress = other.compress;
    protect = other.protect;
    pad_main_timeline = other.pad_main_timeline;
    bgimage_adjust_bitmap_shift = other.bgimage_adjust_bitmap_shift;
    swf_data = other.swf_data;
}

void text_data::NoteItemChange(const text_item* item)
{
    if (item)
        changes.items.insert(item);
}

// Refuses the pair as a whole when either side is out of range. An unchanged size succeeds without
// events. Otherwise before_resize fires while the old size still holds, and after_resize only once
// the texts have been aligned to the new one.
bool text_data::SetSize(std::int64_t w, std::int64_t h)
{
    if (w < MinWidth() || w > MaxWidth() || h < MinHeight() || h > MaxHeight())
        return false;
    if (w == width && h == height)
        return true;
    before_resize.Fire(0);
    width = static_cast<std::int32_t>(w);
    height = static_cast<std::int32_t>(h);
    // A picture that fits the stage follows its size; otherwise its own size is kept.
    if (bgimage_scaletofit) {
        bgimage_width = width;
        bgimage_height = height;
    }
    AlignItems();
    after_resize.Fire(0);
    return true;
}

bool text_data::SetFps(double value)
{
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    if (!(value >= MinFps() && value <= MaxFps()))
        return false;
    fps = static_cast<float>(value);
    return true;
}

bool text_data::SetImageQuality(std::int64_t q)
{
    if (q < MinImageQuality() || q > MaxImageQuality())
        return false;
    bgimage_quality = static_cast<std::int32_t>(q);
    return true;
}

bool text_data::SetImageWidth(std::int64_t v)
{
    if (v < MinImageSize() || v > MaxImageSize())
        return false;
    bgimage_width = static_cast<std::int32_t>(v);
    return true;
}

bool text_data::SetImageX(std::int64_t v)
{
    if (v < MinImagePosition() || v > MaxImagePosition())
        return false;
    bgimage_x = static_cast<std::int32_t>(v);
    return true;
}

bool text_data::SetImageY(std::int64_t v)
{
    if (v < MinImagePosition() || v > MaxImagePosition())
        return false;
    bgimage_y = static_cast<std::int32_t>(v);
    return true;
}

bool text_data::SetImageHeight(std::int64_t v)
{
    if (v < MinImageSize() || v > MaxImageSize())
        return false;
    bgimage_height = static_cast<std::int32_t>(v);
    return true;
}

// Gives null for an index outside the list; the list keeps ownership of the text returned.
text_item* text_data::ItemAt(std::int64_t index) const
{
    if (index < 0 || index >= static_cast<std::int64_t>(items.size()))
        return nullptr;
    return items[static_cast<std::size_t>(index)].get();
}

// Takes ownership of the text and returns the position it got, or -1 for null. Positions outside
// the list are pulled to its ends: with 3 texts, -5 inserts at 0 and 10 appends at 3. Start times
// are not chained again here.
std::int32_t text_data::InsertItem(text_item* item, std::int64_t index)
{
    if (!item)
        return -1;
    // The back pointer is set before the text enters the list, so a listed text knows its
    // document.
    item->document = this;
    changes.items.insert(item);
    changes.order = true;
    std::unique_ptr<text_item> owned(item);
    if (index <= 0) {
        items.insert(items.begin(), std::move(owned));
        return 0;
    }
    if (index >= static_cast<std::int64_t>(items.size())) {
        items.push_back(std::move(owned));
        return static_cast<std::int32_t>(items.size() - 1);
    }
    items.insert(items.begin() + index, std::move(owned));
    return static_cast<std::int32_t>(index);
}

bool text_data::RemoveItem(std::int64_t index)
{
    if (index < 0 || index >= static_cast<std::int64_t>(items.size()))
        return false;
    // Has to come before the erase below, which deletes the text; afterwards the change record
    // would hold a dangling pointer.
    changes.items.erase(items[static_cast<std::size_t>(index)].get());
    changes.order = true;
    items.erase(items.begin() + index);
    // The text that moved up now has another one before it, so its start may change.
    ChainStartTimes();
    return true;
}

bool text_data::MoveItemDown(std::int64_t index)
{
    // The size is made signed before subtracting: an empty list gives -2 and refuses every index,
    // where an unsigned size would wrap to a huge number.
    if (index < 0 || index > static_cast<std::int64_t>(items.size()) - 2)
        return false;
    // Only the owning pointers change places; the texts stay where they are in memory, so pointers
    // to them remain good.
    std::swap(items[static_cast<std::size_t>(index)], items[static_cast<std::size_t>(index + 1)]);
    changes.order = true;
    ChainStartTimes();
    return true;
}

bool text_data::MoveItemUp(std::int64_t index)
{
    if (index < 1 || index > static_cast<std::int64_t>(items.size()) - 1)
        return false;
    std::swap(items[static_cast<std::size_t>(index)], items[static_cast<std::size_t>(index - 1)]);
    changes.order = true;
    ChainStartTimes();
    return true;
}

// Runs front to back because each chained start is worked out from the start of the text before
// it, which must already be up to date. Texts with a start of their own are left alone but still
// serve as the base for the next one.
void text_data::ChainStartTimes()
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        // A previous item that ends beyond the latest start puts this one
        // there: never a start of some earlier state of the project, and
        // the build says why the movie cannot hold it.
        text_item& item = *items[i];
        if (!item.start_after_previous)
            continue;
        const std::uint32_t was = item.start_time;
        item.SetStartTime(std::min(ChainedStartTime(i), kMaxTimeMs));
        // Only texts whose start really moved are recorded as changed.
        if (item.start_time != was)
            changes.items.insert(&item);
    }
}

// Updates the chain after an edit to one text and returns the first and last index touched. A text
// that is not in the list gives the default span and changes nothing.
text_data::Span text_data::ChainStartTimesFrom(const text_item* changed)
{
    std::size_t from = 0;
    while (from < items.size() && items[from].get() != changed)
        ++from;
    Span span;
    if (from == items.size())
        return span;
    // The edited text is always part of the span, even if its start stays the same.
    span.first = span.last = static_cast<std::int32_t>(from);
    for (std::size_t i = from; i < items.size(); ++i) {
        text_item& item = *items[i];
        const std::uint32_t was = item.start_time;
        if (item.start_after_previous)
            item.SetStartTime(std::min(ChainedStartTime(i), kMaxTimeMs));
        // Editing text 1 so that 2 and 3 move but 4 does not gives the span 1 to 3. The walk can
        // stop at 4, because later texts depend only on the starts and lengths before them. The
        // edited text itself never stops the walk, as its length may have changed without its
        // start.
        if (item.start_time != was) {
            changes.items.insert(&item);
            span.last = static_cast<std::int32_t>(i);
        } else if (i > from) {
            break;
        }
    }
    return span;
}

// The end of the text before, as a time in milliseconds; 0 for the first text or an index past the
// end. At 12 frames a second, a previous text starting at 1000 ms begins at frame 12; if it plays
// 30 frames, this one starts at frame 42, which is 3500 ms.
std::int64_t text_data::ChainedStartTime(std::size_t index) const
{
    if (index == 0 || index >= items.size())
        return 0;
    // Counted in the movie's frames, not in the effects' milliseconds: each
    // effect rounds its own times to frames, and the sum of the rounded
    // times is what the movie plays. Added in 64 bits.
    const double rate = fps;
    const text_item& previous = *items[index - 1];
    // The effects get the stage in twips, 20 to the pixel: a width of 320 becomes 6400.
    const std::int64_t frame = StartFrameOf(rate, previous.start_time)
        + previous.Frames(true, {.frame_rate = rate, .width = width * 20, .height = height * 20});
    return StartTimeOfFrame(rate, frame);
}

// Gives each text's first frame, adding up whole frames along the chain and not reading the stored
// start of a chained text. Such a frame is therefore not held down by kMaxTimeMs. A first text
// playing 30 frames and a chained second one playing 20 put a chained third at frame 50.
std::vector<std::int64_t> text_data::StartFrames(const FxStage& stage) const
{
    std::vector<std::int64_t> starts;
    starts.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const text_item& item = *items[i];
        if (!item.start_after_previous)
            starts.push_back(StartFrameOf(stage.frame_rate, item.start_time));
        else if (i == 0)
            starts.push_back(0);
        else
            starts.push_back(starts.back() + items[i - 1]->Frames(true, stage));
    }
    return starts;
}

// Records as changed only the texts whose position differs after aligning.
void text_data::AlignItems()
{
    for (auto& item : items) {
        const std::int32_t x = item->x, y = item->y;
        item->AlignToDocument(*this);
        if (item->x != x || item->y != y)
            changes.items.insert(item.get());
    }
}

// Tells whether the project differs from an empty one in its texts, stage size, frame rate or
// start and end settings. Other changes, such as the background colour, do not count. The value 12
// is exact in a float, so the comparison is reliable.
bool text_data::HasContent() const
{
    if (!items.empty() || width != 320 || height != 240 || fps != 12.0f)
        return true;
    return swf_data.HasStartOrEndAction();
}

void text_data::RefillFonts(std::uint32_t flavour)
{
    FontRegistry* registry = CurrentFontRegistry();
    // Each flavour other than kRegistryFla is treated as a movie build.
    const std::uint32_t mode = flavour == kRegistryFla ? FontRegistry::kFlaExport : FontRegistry::kSwfBuild;
    // Cleared first so that characters of deleted or edited texts do not remain registered.
    registry->Clear();
    for (auto& item : items) {
        registry->Register(item->style, item->text, mode);
        // An effect may show characters that the text itself lacks; they are registered in the
        // same style. A text without an effect has none to add.
        if (item->effect)
            registry->Register(item->style, item->effect->ExtraChars(), mode);
    }
    registry->ResetEmitted();
}

// Head, texts and tail must come in this order, as the head opens the elements that the tail
// closes.
bool text_data::WriteXml(XmlWriter& writer) const
{
    WriteXmlHead(writer);
    for (const auto& item : items)
        item->WriteXml(writer);
    WriteXmlTail(writer);
    return true;
}

void text_data::WriteXmlHead(XmlWriter& writer) const
{
    writer << L"<text_data width=\"" << width << L"\"";
    writer << L" height=\"" << height << L"\"";
    writer << L" fps=\"" << fps << L"\"";
    writer << L" compress=\"" << compress << L"\"";
    writer << L" protect=\"" << protect << L"\"";
    writer << L" pad_main_timeline=\"" << pad_main_timeline << L"\"";
    writer << L" bgcolor=\"" << static_cast<unsigned>(bgcolor) << L"\"";
    // A code outside the table is written as an empty word, which matches none on reading, so the
    // reader keeps its own type.
    writer << L" bgtype=\"" << (bgtype < 6 ? kBgTypeWords[bgtype] : L"") << L"\"";
    writer << L" bgimage_use=\"" << bgimage_use << L"\"";
    writer << L" bgimage_src=\"";
    writer.WritePath(bgimage_src);
    writer << L"\"";
    writer << L" bgimage_x=\"" << bgimage_x << L"\"";
    writer << L" bgimage_y=\"" << bgimage_y << L"\"";
    writer << L" bgimage_width=\"" << bgimage_width << L"\"";
    writer << L" bgimage_height=\"" << bgimage_height << L"\"";
    writer << L" bgimage_quality=\"" << bgimage_quality << L"\"";
    writer << L" bgimage_tile=\"" << bgimage_tile << L"\"";
    writer << L" bgimage_scaletofit=\"" << bgimage_scaletofit << L"\"";
    writer << L" bgimage_adjust_bitmap_shift=\"" << bgimage_adjust_bitmap_shift << L"\"";
    // Code 0 is written as jpeg as well, since that is its word in the table; the range test only
    // has to protect the lookup.
    writer << L" bgimage_format=\""
           << (bgimage_format >= 1 && bgimage_format <= 4 ? kFormatWords[bgimage_format] : L"jpeg") << L"\"";
    writer << L" >\n";
    writer << L"<text_items>\n";
}

// The movie settings follow the closed list of texts, inside the outer element.
void text_data::WriteXmlTail(XmlWriter& writer) const
{
    writer << L"</text_items>\n";
    swf_data.WriteXml(writer);
    writer << L"</text_data>\n";
}

// A missing attribute leaves its field alone, so the result depends on the state before the call;
// this does not reset anything first. An element whose attributes or children cannot be had still
// counts as read.
bool text_data::ReadXml(const XmlElement& element)
{
    XmlAttributes attributes;
    if (!element.GetAttributes(attributes))
        return true;
    auto get = [&attributes](const char* name, XmlElement& value) { return attributes.GetAttribute(name, value); };

    // Values go through the setters: one outside what the Document pane
    // accepts is ignored and the field keeps what it held, so garbage never
    // turns into an extreme but legal stage.
    if (XmlElement e; get("width", e))
        SetSize(ReadLong(e), height);
    // The width above has already been applied, so each side is checked together with the current
    // value of the other; a bad width does not prevent a good height from being taken.
    if (XmlElement e; get("height", e))
        SetSize(width, ReadLong(e));
    if (XmlElement e; get("fps", e))
        SetFps(e.GetDouble(fps));
    if (XmlElement e; get("compress", e))
        compress = e.GetBool();
    if (XmlElement e; get("protect", e))
        protect = e.GetBool();
    if (XmlElement e; get("pad_main_timeline", e))
        pad_main_timeline = e.GetBool();
    if (XmlElement e; get("bgcolor", e))
        bgcolor = static_cast<std::uint32_t>(ReadLong(e));
    if (XmlElement e; get("bgtype", e))
        CodeOf(kBgTypeWords, e.GetString(), bgtype);
    if (XmlElement e; get("bgimage_use", e))
        bgimage_use = e.GetBool();
    if (XmlElement e; get("bgimage_src", e)) {
        Path path;
        if (e.GetPath(path))
            bgimage_src = path;
    }
    // Unlike the sizes, a position beyond the limits is moved to the nearest limit and not
    // ignored.
    if (XmlElement e; get("bgimage_x", e))
        bgimage_x = static_cast<std::int32_t>(Clamp(ReadLong(e), MinImagePosition(), MaxImagePosition()));
    if (XmlElement e; get("bgimage_y", e))
        bgimage_y = static_cast<std::int32_t>(Clamp(ReadLong(e), MinImagePosition(), MaxImagePosition()));
    // Has to be read after the stage size: SetSize overwrites the image size while
    // bgimage_scaletofit is on.
    if (XmlElement e; get("bgimage_width", e))
        SetImageWidth(ReadLong(e));
    if (XmlElement e; get("bgimage_height", e))
        SetImageHeight(ReadLong(e));
    if (XmlElement e; get("bgimage_quality", e))
        SetImageQuality(ReadLong(e));
    if (XmlElement e; get("bgimage_tile", e))
        bgimage_tile = e.GetBool();
    // Only the flag is stored; the image size just read is not changed to fit.
    if (XmlElement e; get("bgimage_scaletofit", e))
        bgimage_scaletofit = e.GetBool();
    if (XmlElement e; get("bgimage_adjust_bitmap_shift", e))
        bgimage_adjust_bitmap_shift = e.GetBool();
    if (XmlElement e; get("bgimage_format", e))
        CodeOf(kFormatWords, e.GetString(), bgimage_format);

    XmlChildren children;
    if (!element.GetChildren(children))
        return true;
    for (std::int32_t i = 0; i < children.Count(); ++i) {
        XmlElement child;
        WString name;
        if (!children.At(i, child) || !child.GetName(name))
            continue;
        // Children with other names are passed over, and the two known ones may come in either
        // order.
        if (std::wcscmp(name.Get(), L"text_items") == 0)
            ReadItemsXml(child);
        else if (std::wcscmp(name.Get(), L"swf_data") == 0)
            swf_data.ReadXml(child);
    }
    return true;
}

// Appends to the texts already present. The element's name is not compared, so each child element
// becomes a text whatever it is called.
bool text_data::ReadItemsXml(const XmlElement& element)
{
    XmlChildren children;
    if (!element.GetChildren(children))
        return true;
    for (std::int32_t i = 0; i < children.Count(); ++i) {
        XmlElement child;
        if (!children.At(i, child))
            continue;
        // Only elements make items; text between them does not.
        WString name;
        if (!child.GetName(name))
            continue;
        // InsertItem takes ownership below; the text is filled from the XML before it joins the
        // list.
        auto* item = new text_item();
        item->ReadXml(child);
        // Appended in file order, however many texts the project holds.
        InsertItem(item, ItemCount());
    }
    return true;
}
