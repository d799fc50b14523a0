#include "app/document_pane.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "animation/movie_background.h"
#include "animation/text_data.h"
#include "core/text_encoding.h"
#include "core/wide_string.h"
#include "platform/media/picture_check.h"
#include "platform/toolbox/input.h"
#include "ui/alert_box.h"
#include "ui/file_dialog.h"
#include "ui/localized.h"

using namespace toolbox;

namespace {

constexpr int32_t kErrorTitle = 10000;
constexpr int32_t kRangeTitle = 10001;
constexpr int32_t kNotANumberTitle = 10002;
// "The value of “<field>” is not a number…", with the field's name.
constexpr int32_t kNotANumber = 147;
// "The value of “<field>” is not a whole number…", with the field's name.
constexpr int32_t kNotAWholeNumber = 155;
constexpr int32_t kFrameRateName = 148;
constexpr int32_t kFormatCount = 5;
const wchar_t* const kFormatNames[kFormatCount]
    = {L"Jpeg", L"Jpeg Import Data", L"Lossless 24 bit", L"Lossless 15 bit", L"Lossless 8 bit"};

bool InStage(int64_t v, int64_t minimum, int64_t maximum) { return v >= minimum && v <= maximum; }

// What an integer field holds, or the value kept when its text is no whole
// number (that field is refused on its own; it never stands for part of
// what was typed). Saturated to 32 bits as the fields always read.
int32_t Whole(EditText& field, int64_t kept)
{
    return int32_t(std::clamp<int64_t>(field.ReadInteger().value_or(kept), INT32_MIN, INT32_MAX));
}

// Gives the stage the size; the one told of a resize hears of it first,
// while the old size still holds. A size the stage already has changes
// nothing and tells no one.
bool SetStage(text_data& d, int64_t width, int64_t height, const std::function<void()>& resizing)
{
    const bool changes = InStage(width, text_data::MinWidth(), text_data::MaxWidth())
        && InStage(height, text_data::MinHeight(), text_data::MaxHeight()) && (width != d.width || height != d.height);
    if (changes && resizing)
        resizing();
    return d.SetSize(width, height);
}

// One side of the stage. A project can arrive with the other side out of
// range; the size is then set from both fields when the other one can take
// it, and otherwise left for the other side's own refusal, so that the alert
// names the side that is wrong.
bool StoreStage(text_data& d, int64_t side, int64_t other_field, bool is_width, const std::function<void()>& resizing)
{
    const int64_t minimum = is_width ? text_data::MinWidth() : text_data::MinHeight();
    const int64_t maximum = is_width ? text_data::MaxWidth() : text_data::MaxHeight();
    if (!InStage(side, minimum, maximum))
        return false;
    int64_t other = is_width ? d.height : d.width;
    const int64_t other_minimum = is_width ? text_data::MinHeight() : text_data::MinWidth();
    const int64_t other_maximum = is_width ? text_data::MaxHeight() : text_data::MaxWidth();
    if (!InStage(other, other_minimum, other_maximum)) {
        if (!InStage(other_field, other_minimum, other_maximum))
            return true;
        other = other_field;
    }
    return is_width ? SetStage(d, side, other, resizing) : SetStage(d, other, side, resizing);
}

} // namespace

// One edit field: its code, its key filter, the alert and limits of a value
// it refuses (checked fields only), how its value reaches the document and
// how the document's value comes back into it.
struct DocumentPane::FieldRule {
    const char code[5];
    EditText DocumentPane::*field;
    int32_t filter;
    bool checked;
    int32_t alert;
    int64_t minimum, maximum;
    bool (*store)(DocumentPane& pane, text_data& doc);
    void (*show)(DocumentPane& pane, const text_data& doc);
    // A decimal field: whether its text is a number at all (a field left
    // as it was shown always is). Null for the integer fields, whose text
    // must be a whole number.
    bool (*readable)(DocumentPane& pane) = nullptr;
    // The string of the field's name, for the refusal of text that is no
    // number.
    int32_t name = 0;
    // What an integer field stands for in the document.
    int32_t text_data::*kept = nullptr;
};

const DocumentPane::FieldRule DocumentPane::kFieldRules[] = {
    {"eWid", &DocumentPane::width_field, kFilterDigits, true, 111, text_data::MinWidth(), text_data::MaxWidth(),
        [](DocumentPane& p, text_data& d) {
            return StoreStage(
                d, Whole(p.width_field, d.width), Whole(p.height_field, d.height), true, p.resizing_handler);
        },
        [](DocumentPane& p, const text_data& d) { p.width_field.SetInt(d.width, true); }, nullptr, 156,
        &text_data::width},
    {"eHei", &DocumentPane::height_field, kFilterDigits, true, 112, text_data::MinHeight(), text_data::MaxHeight(),
        [](DocumentPane& p, text_data& d) {
            return StoreStage(
                d, Whole(p.height_field, d.height), Whole(p.width_field, d.width), false, p.resizing_handler);
        },
        [](DocumentPane& p, const text_data& d) { p.height_field.SetInt(d.height, true); }, nullptr, 157,
        &text_data::height},
    // A frame rate the user did not touch is given back as it is, so that
    // 12.5 never turns into the 12 of a rounded display. A stored value is
    // what the field stands for from then on: typing the earlier text again
    // is a change like any other.
    {"eFps", &DocumentPane::fps_field, kFilterUnsignedDecimal, true, 113, int64_t(text_data::MinFps()),
        int64_t(text_data::MaxFps()),
        [](DocumentPane& p, text_data& d) {
            const std::wstring text = p.fps_field.GetText();
            if (text == p.shown_fps)
                return d.SetFps(double(d.fps));
            // Text that is no number was refused before this is reached.
            if (!d.SetFps(EditText::ParseDecimal(text).value_or(-1.0)))
                return false;
            p.shown_fps = text;
            return true;
        },
        [](DocumentPane& p, const text_data& d) {
            p.shown_fps = FormatFps(d.fps);
            p.fps_field.SetText(p.shown_fps, true);
        },
        [](DocumentPane& p) {
            const std::wstring text = p.fps_field.GetText();
            return text == p.shown_fps || EditText::ParseDecimal(text).has_value();
        },
        kFrameRateName},
    // The image size fields refuse what the stage size fields refuse.
    {"eBgw", &DocumentPane::image_width_field, kFilterDigits, true, 117, text_data::MinWidth(), text_data::MaxWidth(),
        [](DocumentPane& p, text_data& d) { return d.SetImageWidth(Whole(p.image_width_field, d.bgimage_width)); },
        [](DocumentPane& p, const text_data& d) { p.image_width_field.SetInt(d.bgimage_width, true); }, nullptr, 158,
        &text_data::bgimage_width},
    {"eBgh", &DocumentPane::image_height_field, kFilterDigits, true, 118, text_data::MinHeight(),
        text_data::MaxHeight(),
        [](DocumentPane& p, text_data& d) { return d.SetImageHeight(Whole(p.image_height_field, d.bgimage_height)); },
        [](DocumentPane& p, const text_data& d) { p.image_height_field.SetInt(d.bgimage_height, true); }, nullptr, 159,
        &text_data::bgimage_height},
    // The picture's place is refused beyond what a project keeps, which is
    // well within what a movie or an FLA document can place it at.
    {"eBgx", &DocumentPane::image_x_field, kFilterSignedInteger, true, EditText::kNamedPixelRange,
        text_data::MinImagePosition(), text_data::MaxImagePosition(),
        [](DocumentPane& p, text_data& d) { return d.SetImageX(Whole(p.image_x_field, d.bgimage_x)); },
        [](DocumentPane& p, const text_data& d) { p.image_x_field.SetInt(d.bgimage_x, true); }, nullptr, 160,
        &text_data::bgimage_x},
    {"eBgy", &DocumentPane::image_y_field, kFilterSignedInteger, true, EditText::kNamedPixelRange,
        text_data::MinImagePosition(), text_data::MaxImagePosition(),
        [](DocumentPane& p, text_data& d) { return d.SetImageY(Whole(p.image_y_field, d.bgimage_y)); },
        [](DocumentPane& p, const text_data& d) { p.image_y_field.SetInt(d.bgimage_y, true); }, nullptr, 161,
        &text_data::bgimage_y},
    {"eBgq", &DocumentPane::quality_field, kFilterDigits, true, 116, text_data::MinImageQuality(),
        text_data::MaxImageQuality(),
        [](DocumentPane& p, text_data& d) { return d.SetImageQuality(Whole(p.quality_field, d.bgimage_quality)); },
        [](DocumentPane& p, const text_data& d) { p.quality_field.SetInt(d.bgimage_quality, true); }, nullptr, 162,
        &text_data::bgimage_quality},
};

DocumentPane::~DocumentPane() = default;

bool DocumentPane::OnInit()
{
    for (const FieldRule& rule : kFieldRules) {
        EditText& field = this->*rule.field;
        BindControl(Code(rule.code), &field);
        field.SetFilterMode(rule.filter);
        field.SetCommitHandler([this](EditText* f, void*) { OnFieldCommit(f); }, nullptr);
    }
    BindControl(Code("bCol"), &color_button);
    BindControl(Code("cBgi"), &use_image);
    BindControl(Code("bBrw"), &browse_button);
    BindControl(Code("sBgp"), &path_label);
    BindControl(Code("cTil"), &tile_box);
    BindControl(Code("cFit"), &fit_box);
    BindControl(Code("mFmt"), &format_menu);
    BindControl(Code("cBsh"), &adjust_shift_box);
    BindControl(Code("cCmp"), &compress_box);
    BindControl(Code("cLok"), &protect_box);
    BindControl(Code("cPad"), &pad_box);
    format_menu.RemoveAll();
    for (const wchar_t* name : kFormatNames)
        format_menu.AppendItem(name);
    return true;
}

std::wstring DocumentPane::FormatFps(float fps)
{
    // The shortest text that reads back as the same float: 12 for 12, 12.5
    // for 12.5, never an exponent for the values a project can hold.
    std::array<char, 64> buffer{};
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), fps, std::chars_format::fixed);
    if (error != std::errc())
        return L"0";
    return std::wstring(buffer.data(), end);
}

bool DocumentPane::Load(text_data* doc)
{
    if (!doc)
        return false;
    if (committing && doc == document) {
        reload_pending = true;
        return true;
    }
    document = doc;
    for (const FieldRule& rule : kFieldRules)
        rule.show(*this, *doc);
    compress_box.SetChecked(doc->compress, true);
    protect_box.SetChecked(doc->protect, true);
    pad_box.SetChecked(doc->pad_main_timeline, true);
    color_button.SetColor(doc->bgcolor, true);
    image_path = doc->bgimage_src;
    SetImagePathLabel(&image_path);
    use_image.SetChecked(doc->bgimage_use, true);
    tile_box.SetChecked(doc->bgimage_tile, true);
    fit_box.SetChecked(doc->bgimage_scaletofit, true);
    adjust_shift_box.SetChecked(doc->bgimage_adjust_bitmap_shift, true);
    // A format outside the list shows the nearest one.
    format_menu.SetSelected(int32_t(std::min<uint32_t>(doc->bgimage_format, kFormatCount - 1)));
    Draw1Control(format_menu.GetControlHandle()[0]);
    UpdateImageSizeFields();
    UpdateImageControls();
    return true;
}

bool DocumentPane::Apply(const FieldRule& rule, text_data& doc, bool show_alerts)
{
    const bool whole = !rule.readable;
    if (whole ? !(this->*rule.field).ReadInteger() : !rule.readable(*this)) {
        // Never read in part: once told, the field shows the value the
        // document keeps.
        if (show_alerts) {
            AlertBox::ShowFormatted(
                window, kNotANumberTitle, whole ? kNotAWholeNumber : kNotANumber, {ui::LocalizedOrKey(rule.name)});
            rule.show(*this, doc);
        }
        return false;
    }
    if (rule.store(*this, doc))
        return true;
    if (show_alerts) {
        if (rule.alert == EditText::kNamedPixelRange) {
            AlertBox::ShowFormatted(window, kRangeTitle, rule.alert,
                {ui::LocalizedOrKey(rule.name), IntToWideString(rule.minimum), IntToWideString(rule.maximum)});
        } else {
            AlertBox::ShowFormatted(window, kRangeTitle, rule.alert, {rule.minimum, rule.maximum});
        }
        // The field shows again the value the document keeps: what it held
        // before the refused typing.
        rule.show(*this, doc);
    }
    return false;
}

bool DocumentPane::Commit(text_data* doc, bool show_alerts)
{
    if (!document)
        return false;
    text_data& loaded = *document;
    text_data& target = doc ? *doc : loaded;
    // Fields disabled to follow the stage take the stage fields as they stand
    // now, not as they stood when last copied.
    UpdateImageSizeFields();

    // A stage change fires the document's resize listeners, which reload this
    // pane: the reload waits until every field has been read.
    committing = true;
    reload_pending = false;
    auto finish = [this](bool result) {
        committing = false;
        if (reload_pending) {
            reload_pending = false;
            width_field.SetInt(document->width, true);
            height_field.SetInt(document->height, true);
            UpdateImageSizeFields();
        }
        return result;
    };
    return finish(Store(loaded, target, show_alerts));
}

bool DocumentPane::StoreInto(text_data& settings)
{
    if (!document)
        return true;
    // The copy's new size concerns nobody, and the frame rate's field goes
    // on standing for the rate it was shown from.
    const std::function<void()> resizing = std::exchange(resizing_handler, nullptr);
    const std::wstring fps = shown_fps;
    const bool taken = Store(settings, settings, false);
    resizing_handler = resizing;
    shown_fps = fps;
    return taken;
}

bool DocumentPane::Store(text_data& loaded, text_data& target, bool show_alerts)
{
    auto rule = [](const char* code) -> const FieldRule& {
        for (const FieldRule& r : kFieldRules) {
            if (std::string_view(r.code) == code)
                return r;
        }
        return kFieldRules[0];
    };

    for (const char* code : {"eWid", "eHei", "eFps"}) {
        if (!Apply(rule(code), loaded, show_alerts))
            return false;
    }
    loaded.SetCompress(compress_box.IsChecked());
    loaded.SetProtect(protect_box.IsChecked());
    loaded.SetPadMainTimeline(pad_box.IsChecked());
    loaded.SetBackgroundColor(color_button.GetColor());

    // The project keeps the picture it names and the box as the user set
    // it, also while the file is gone (deleted, or on a disk not mounted
    // now): a build leaves the picture out of the movie and says so, and
    // the next build finds it again once it is back.
    target.SetImageUse(use_image.IsChecked());
    if (!image_path.IsEmpty())
        target.SetImageSource(image_path);
    target.SetImageTile(tile_box.IsChecked());

    for (const char* code : {"eBgw", "eBgh", "eBgx", "eBgy", "eBgq"}) {
        if (!Apply(rule(code), target, show_alerts))
            return false;
    }
    target.SetImageScaleToFit(fit_box.IsChecked());
    target.SetImageAdjustShift(adjust_shift_box.IsChecked());
    const int32_t format = format_menu.GetSelected();
    if (format >= 0)
        target.SetImageFormat(uint32_t(format));
    return true;
}

const DocumentPane::FieldRule* DocumentPane::RuleOf(ControlRef control)
{
    if (!control)
        return nullptr;
    for (const FieldRule& rule : kFieldRules) {
        if ((this->*rule.field).GetControlHandle()[0] == control)
            return &rule;
    }
    return nullptr;
}

bool DocumentPane::OnControlChanged(ControlRef, ControlRef previous)
{
    // Every field refuses where it is typed what it cannot take: a field
    // without a range still takes only a whole number.
    const FieldRule* rule = RuleOf(previous);
    if (!document || !rule)
        return false;
    if (Apply(*rule, *document, true)) {
        if (stored_handler)
            stored_handler();
        return false;
    }
    EditText& field = this->*rule->field;
    SetFocus(window, field.GetControlHandle()[0]);
    rule->show(*this, *document);
    keep_focus = true;
    return false;
}

bool DocumentPane::OnKeyDown(Event* event)
{
    // The field's own handler has run first: a Tab that ended in a refusal
    // leaves the focus where the refusal put it.
    const bool swallow = keep_focus && event && event->key_code == kTabKeyCode;
    keep_focus = false;
    return swallow;
}

void DocumentPane::OnFieldCommit(EditText* field)
{
    if (!document || !field)
        return;
    keep_focus = false;
    OnControlChanged(nullptr, field->GetControlHandle()[0]);
    SetStage(*document, Whole(width_field, document->width), Whole(height_field, document->height), resizing_handler);
}

bool DocumentPane::OnCommand(uint32_t command, Event*)
{
    if (command == Code("cBgi")) {
        use_image.Toggle(true);
        UpdateImageSizeFields();
        UpdateImageControls();
        return true;
    }
    if (command == Code("cFit")) {
        UpdateImageSizeFields();
        return true;
    }
    if (command == Code("bBrw")) {
        BrowseImage();
        return true;
    }
    return false;
}

void DocumentPane::UpdateImageSizeFields()
{
    if (fit_box.IsChecked() && use_image.IsChecked()) {
        image_width_field.Disable();
        image_height_field.Disable();
        // They follow the stage as it will be stored, never part of a
        // stage size that is no number.
        image_width_field.SetInt(Whole(width_field, document ? document->width : 0), true);
        image_height_field.SetInt(Whole(height_field, document ? document->height : 0), true);
    } else {
        image_width_field.Enable(true);
        image_height_field.Enable(true);
    }
}

void DocumentPane::UpdateImageControls()
{
    const bool on = use_image.IsChecked();
    Control* image_controls[] = {&browse_button, &format_menu, &path_label, &tile_box, &fit_box, &image_x_field,
        &image_y_field, &quality_field, &adjust_shift_box};
    for (Control* c : image_controls)
        c->Enable(on);
    const bool size_on = on && !fit_box.IsChecked();
    image_width_field.Enable(size_on);
    image_height_field.Enable(size_on);
}

void DocumentPane::SetImagePathLabel(const Path* path)
{
    const std::wstring full = path ? path->GetFullPath() : std::wstring();
    path_label.SetText(full.empty() ? kNoImageLabel : full, true);
}

void DocumentPane::BrowseImage()
{
    OpenFileDialog dialog;
    FileDialogOptions options;
    options.filters.AddImageTypes();
    options.window_title = L"Choose a background image";
    FileDialogResult result;
    if (!dialog.Run(result, window, &options))
        return;
    const Path chosen(Utf8ToWide(result.first.string()));
    // A picture the build could not draw is refused here, where the user
    // can still choose another; the choice before it stays.
    std::string native;
    const std::wstring problem
        = PictureProblem(chosen.GetNativePath(native) ? native : std::string(), kMaxBackgroundFileBytes);
    if (!problem.empty()) {
        AlertBox::ShowErrorText(window, ui::LocalizedOrKey(kErrorTitle), L"%ls",
            {L"This picture cannot be used as the background image.\n" + chosen.GetFullPath() + L"\n" + problem});
        return;
    }
    image_path = chosen;
    SetImagePathLabel(&image_path);
}
