/*
 * Shows a document's start, loop and URL action settings and writes the edits back. ShowDocument
 * loads the controls and remembers the number texts it showed; Commit and StoreInto both go
 * through Store, which checks the two typed numbers before it changes a setting. One row of
 * controls serves all mouse events, so its values are stored when the event menu moves on, and
 * shown_event tells whose values it holds. Tables of member pointers let the same row code serve
 * the movie end. Target types, the end action and popup edits reach the document at once, the rest
 * when the pane is stored.
 */
#include "app/actions_pane.h"

#include <algorithm>
#include <optional>
#include <string>

#include "animation/text_data.h"
#include "app/popup_dialog.h"
#include "ui/localized.h"

using namespace toolbox;

namespace {

constexpr int32_t kRangeTitle = 10001;
constexpr int32_t kNotANumberTitle = 10002;
// "The value of “<field>” is not a number…", with the field's name.
constexpr int32_t kNotANumber = 147;
constexpr int32_t kPauseName = 154;
// "The value of “<field>” must lie between %ls and %ls seconds."
constexpr int32_t kTimeRange = 145;
constexpr int32_t kLoopCountName = 199;
// The movie end's index in kEvents, right after the four mouse events. Another mouse event would
// have to go before it and move this number.
constexpr int32_t kEndEvent = 4;

// Menu items by string number; 0 is a separator.
constexpr int32_t kEventItems[] = {135, 136, 137, 138};
// The position chosen in an action menu is stored as the action's number, so the order of these
// strings carries meaning. The mouse and end lists differ only in their fourth item.
constexpr int32_t kMouseActionItems[] = {139, 140, 141, 143};
constexpr int32_t kEndActionItems[] = {139, 140, 141, 142};
// The position of an item is the target type it stands for.
constexpr int32_t kTargetItems[] = {133, 0, 134, 0, 129, 130, 131, 132};

// The pause is handed to its setter as an int32_t, and this is the largest value that survives the
// cast.
constexpr int32_t kMaxMilliseconds = 2147483647;

// Caps from above only: 9 in a menu of 8 items gives 7. The menu must have items, since a count of
// 0 would wrap to the largest uint32_t and cap nothing.
int32_t Clamped(uint32_t value, int32_t count) { return int32_t(std::min<uint32_t>(value, uint32_t(count - 1))); }

} // namespace

// One URL action of swf_data: where each value is read and how it is set.
struct ActionsPane::EventFields {
    uint32_t swf_data::*action;
    uint32_t swf_data::*target_type;
    std::wstring swf_data::*target;
    std::wstring swf_data::*url;
    bool swf_data::*target_expression;
    bool swf_data::*url_expression;
    // The popup record is the one value here without a setter; EditPopup passes its address to the
    // dialog instead.
    popup_data swf_data::*popup;
    void (swf_data::*set_action)(uint32_t);
    void (swf_data::*set_target_type)(uint32_t);
    void (swf_data::*set_target)(const std::wstring&);
    void (swf_data::*set_url)(const std::wstring&);
    void (swf_data::*set_target_expression)(bool);
    void (swf_data::*set_url_expression)(bool);
};

// Indexed by the shown mouse event; the movie end comes last.
const ActionsPane::EventFields ActionsPane::kEvents[] = {
    {&swf_data::click_action, &swf_data::click_target_type, &swf_data::click_target, &swf_data::click_url,
        &swf_data::click_target_expression, &swf_data::click_url_expression, &swf_data::click_popup,
        &swf_data::SetMouseClickAction, &swf_data::SetMouseClickTargetType, &swf_data::SetMouseClickTarget,
        &swf_data::SetMouseClickUrl, &swf_data::SetMouseClickTargetExpression, &swf_data::SetMouseClickUrlExpression},
    {&swf_data::release_action, &swf_data::release_target_type, &swf_data::release_target, &swf_data::release_url,
        &swf_data::release_target_expression, &swf_data::release_url_expression, &swf_data::release_popup,
        &swf_data::SetMouseReleaseAction, &swf_data::SetMouseReleaseTargetType, &swf_data::SetMouseReleaseTarget,
        &swf_data::SetMouseReleaseUrl, &swf_data::SetMouseReleaseTargetExpression,
        &swf_data::SetMouseReleaseUrlExpression},
    {&swf_data::over_action, &swf_data::over_target_type, &swf_data::over_target, &swf_data::over_url,
        &swf_data::over_target_expression, &swf_data::over_url_expression, &swf_data::over_popup,
        &swf_data::SetMouseOverAction, &swf_data::SetMouseOverTargetType, &swf_data::SetMouseOverTarget,
        &swf_data::SetMouseOverUrl, &swf_data::SetMouseOverTargetExpression, &swf_data::SetMouseOverUrlExpression},
    {&swf_data::out_action, &swf_data::out_target_type, &swf_data::out_target, &swf_data::out_url,
        &swf_data::out_target_expression, &swf_data::out_url_expression, &swf_data::out_popup,
        &swf_data::SetMouseOutAction, &swf_data::SetMouseOutTargetType, &swf_data::SetMouseOutTarget,
        &swf_data::SetMouseOutUrl, &swf_data::SetMouseOutTargetExpression, &swf_data::SetMouseOutUrlExpression},
    {&swf_data::end_action, &swf_data::end_target_type, &swf_data::end_target, &swf_data::end_url,
        &swf_data::end_target_expression, &swf_data::end_url_expression, &swf_data::end_popup,
        &swf_data::SetMovieEndAction, &swf_data::SetMovieEndTargetType, &swf_data::SetMovieEndTarget,
        &swf_data::SetMovieEndUrl, &swf_data::SetMovieEndTargetExpression, &swf_data::SetMovieEndUrlExpression},
};

// One radio button of a group and the value it stands for. A null button ends a group, and Chosen
// relies on it to stop.
struct ActionsPane::Choice {
    RadioButton ActionsPane::*radio;
    uint32_t value;
};

const ActionsPane::Choice ActionsPane::kStartChoices[] = {
    {&ActionsPane::play_automatically, kStartPlayAutomatically},
    {&ActionsPane::play_after_pause, kStartPlayAfterPause},
    {&ActionsPane::stop_on_first_frame, kStartStopOnFirstFrame},
    {nullptr, 0},
};

const ActionsPane::Choice ActionsPane::kLoopChoices[] = {
    {&ActionsPane::play_once, kMovieLoopNone},
    {&ActionsPane::loop_times, kMovieLoopTimes},
    {&ActionsPane::loop_forever, kMovieLoopForever},
    {nullptr, 0},
};

// Gives the value of the first checked button in the group. With none checked the answer is empty,
// and Store then leaves that setting as it is.
std::optional<uint32_t> ActionsPane::Chosen(const Choice* group)
{
    for (const Choice* c = group; c->radio; ++c) {
        if ((this->*c->radio).IsChecked())
            return c->value;
    }
    return std::nullopt;
}

// Ties a command code to its handler. The array has room for four characters and the closing zero.
struct ActionsPane::CommandRule {
    const char code[5];
    void (ActionsPane::*handler)(uint32_t code);
};

// The order of the rules matters only if a code appears twice, as the first match wins. Radio
// buttons of a group share one handler, which tells them apart by the code it is given.
const ActionsPane::CommandRule ActionsPane::kCommandRules[] = {
    {"rAut", &ActionsPane::SelectStartAction},
    {"rPau", &ActionsPane::SelectStartAction},
    {"rStp", &ActionsPane::SelectStartAction},
    {"rOnc", &ActionsPane::SelectLoopMode},
    {"rLoo", &ActionsPane::SelectLoopMode},
    {"rFvr", &ActionsPane::SelectLoopMode},
    {"mClk", &ActionsPane::OnMouseEventChanged},
    {"mAc1", &ActionsPane::OnMouseActionChanged},
    {"mTg1", &ActionsPane::OnMouseTargetTypeChanged},
    {"bTg1", &ActionsPane::EditMousePopupCommand},
    {"mAc2", &ActionsPane::OnEndActionChanged},
    {"mTg2", &ActionsPane::OnEndTargetTypeChanged},
    {"bTg2", &ActionsPane::EditEndPopupCommand},
    // The expression boxes are read when the values are stored.
    {"cTg1", &ActionsPane::Nothing},
    {"cUr1", &ActionsPane::Nothing},
    {"cTg2", &ActionsPane::Nothing},
    {"cUr2", &ActionsPane::Nothing},
};

ActionsPane::~ActionsPane() = default;

// Null until a document has been given to ShowDocument or Commit, so callers have to test the
// result.
swf_data* ActionsPane::Data() { return document ? &document->swf_data : nullptr; }

void ActionsPane::BindRow(ActionRow& row, char digit)
{
    // Builds a control code from a three-letter stem and the row's digit: "mTg" and '2' give
    // "mTg2", the code that kCommandRules lists for the end row.
    auto code = [digit](const char* stem) {
        const char text[5] = {stem[0], stem[1], stem[2], digit, 0};
        return Code(text);
    };
    BindControl(code("mAc"), &row.action);
    BindControl(code("sTg"), &row.target_label);
    BindControl(code("mTg"), &row.target_menu);
    BindControl(code("eTg"), &row.target_field);
    BindControl(code("cTg"), &row.target_expression);
    BindControl(code("bTg"), &row.popup_button);
    BindControl(code("sUr"), &row.url_label);
    BindControl(code("eUr"), &row.url_field);
    BindControl(code("cUr"), &row.url_expression);
}

bool ActionsPane::OnInit()
{
    BindControl(Code("rAut"), &play_automatically);
    BindControl(Code("rPau"), &play_after_pause);
    BindControl(Code("rStp"), &stop_on_first_frame);
    BindControl(Code("ePau"), &pause_field);
    BindControl(Code("rOnc"), &play_once);
    BindControl(Code("rLoo"), &loop_times);
    BindControl(Code("rFvr"), &loop_forever);
    BindControl(Code("eLoo"), &loop_field);
    BindControl(Code("mClk"), &event_menu);
    BindRow(mouse_row, '1');
    BindRow(end_row, '2');
    pause_field.SetFilterMode(kFilterUnsignedDecimal);
    loop_field.SetFilterMode(kFilterDigits);
    // Both are refused where they are typed: at Return, Enter or Tab, and
    // when the user goes on to another control.
    loop_field.SetCommitHandler([this](EditText*, void*) { OnLoopCountLeft(); }, nullptr);
    pause_field.SetCommitHandler([this](EditText*, void*) { OnPauseLeft(); }, nullptr);

    // Emptying each menu before filling it keeps its positions equal to those in the tables, even
    // if it already held items.
    event_menu.RemoveAll();
    for (int32_t item : kEventItems)
        event_menu.AppendLocalizedItem(item);
    // ShowMouseEvent gives up on a negative selection, so an event has to be selected before the
    // first document is shown.
    event_menu.SetSelected(kClick);
    mouse_row.action.RemoveAll();
    for (int32_t item : kMouseActionItems)
        mouse_row.action.AppendLocalizedItem(item);
    end_row.action.RemoveAll();
    for (int32_t item : kEndActionItems)
        end_row.action.AppendLocalizedItem(item);
    for (ActionRow* row : {&mouse_row, &end_row}) {
        row->target_menu.RemoveAll();
        for (int32_t item : kTargetItems) {
            // Separators take up positions too, which keeps the later items on their type numbers:
            // string 133 is at 0, 134 at 2, and 129 to 132 are at 4 to 7.
            if (item == 0)
                row->target_menu.AppendSeparator();
            else
                row->target_menu.AppendLocalizedItem(item);
        }
    }
    return true;
}

bool ActionsPane::OnCommand(uint32_t command, Event*)
{
    for (const CommandRule& rule : kCommandRules) {
        if (Code(rule.code) == command) {
            (this->*rule.handler)(command);
            return true;
        }
    }
    return false;
}

bool ActionsPane::OnControlChanged(ControlRef, ControlRef previous)
{
    // What counts is the control being left, not the one being entered. The answer is false in
    // every case, also when a refused field has taken the focus back.
    if (previous && previous == *loop_field.GetControlHandle())
        OnLoopCountLeft();
    else if (previous && previous == *pause_field.GetControlHandle())
        OnPauseLeft();
    return false;
}

// Starts from the stored count, so an untouched field hands back the document's own value, even
// one outside the range asked of typed counts. With tell a bad entry is refused in front of the
// user; without it the caller just gets false.
bool ActionsPane::ReadLoopCount(const swf_data& data, int32_t* count, bool tell)
{
    *count = data.loop_count;
    // A count the field shows from the document stands for it as it is.
    if (loop_field.GetText() == shown_loop)
        return true;
    // A count that is no whole number ("2,5") is refused, never read as 25
    // or 2, and one no movie can carry is refused too; the field then shows
    // again the count it held before the typing.
    if (tell) {
        const std::optional<int64_t> typed = loop_field.ReadIntegerOrRefuse(window, kLoopCountName, 0, kMaxLoopCount);
        if (typed)
            *count = int32_t(*typed);
        return typed.has_value();
    }
    // The silent path makes the range check itself, and it neither shows a message nor changes the
    // field.
    const std::optional<int64_t> typed = loop_field.ReadInteger();
    if (!typed || *typed < 0 || *typed > kMaxLoopCount)
        return false;
    *count = int32_t(*typed);
    return true;
}

void ActionsPane::OnLoopCountLeft()
{
    // Leaving the field only checks it. The count read here is dropped, and Store reads it again
    // when the pane is stored.
    const swf_data* data = Data();
    int32_t count = 0;
    if (data && !ReadLoopCount(*data, &count))
        loop_field.TakeFocus();
}

bool ActionsPane::ReadPause(std::optional<int64_t>* ms, bool tell)
{
    // An empty ms together with a true result means that the pause was not edited; Store then
    // skips the setter and the exact stored time remains.
    ms->reset();
    // A pause the field shows from the document stands for it as it is, so
    // that 1.234 s never becomes the 1.23 shown.
    const std::wstring text = pause_field.GetText();
    if (text == shown_pause)
        return true;
    // A pause that is no number is never read in part, and one before the
    // movie's start or longer than a movie counts is refused as typed rather
    // than stored as 0 or as the longest; the field then shows again the
    // pause it held before the typing.
    const std::optional<int64_t> typed = EditText::SecondsTextToMilliseconds(text, kMaxMilliseconds + int64_t{1});
    if (!typed) {
        if (tell)
            pause_field.Refuse(window, kNotANumberTitle, kNotANumber, {ui::LocalizedOrKey(kPauseName)});
        return false;
    }
    // The conversion's limit lies one above the longest pause, so that 2147483648 can reach this
    // test and be refused. That sum is made in 64 bits because it would overflow an int32_t.
    if (*typed < 0 || *typed > kMaxMilliseconds) {
        if (tell) {
            // The bounds are given in seconds, as the user types them: 2147483647 / 1000.0 is
            // 2147483.647.
            pause_field.Refuse(window, kRangeTitle, kTimeRange,
                {ui::LocalizedOrKey(kPauseName), std::wstring(L"0"),
                    EditText::FormatDouble(kMaxMilliseconds / 1000.0, 0, 3)});
        }
        return false;
    }
    // Only a check that may talk to the user calls Take; the silent one leaves the field alone.
    if (tell)
        pause_field.Take();
    *ms = typed;
    return true;
}

void ActionsPane::OnPauseLeft()
{
    std::optional<int64_t> ms;
    // Without a document there is nothing to check against, and the focus may move on whatever the
    // field holds.
    if (Data() && !ReadPause(&ms))
        pause_field.TakeFocus();
}

void ActionsPane::SelectStartAction(uint32_t code)
{
    // Each button is set from the same code, so checking one clears the other two. The pause field
    // follows the buttons and is enabled for "rPau" alone.
    play_automatically.SetChecked(code == Code("rAut"), true);
    play_after_pause.SetChecked(code == Code("rPau"), true);
    stop_on_first_frame.SetChecked(code == Code("rStp"), true);
    pause_field.Enable(play_after_pause.IsChecked());
}

void ActionsPane::SelectLoopMode(uint32_t code)
{
    // Works like SelectStartAction. Disabling the count field does not clear it: Store still
    // checks and stores the count when another loop mode is chosen.
    play_once.SetChecked(code == Code("rOnc"), true);
    loop_times.SetChecked(code == Code("rLoo"), true);
    loop_forever.SetChecked(code == Code("rFvr"), true);
    loop_field.Enable(loop_times.IsChecked());
}

void ActionsPane::LoadRow(ActionRow& row, const EventFields& f)
{
    // Fills the controls without showing or hiding them, so ShowAction has to follow to fit the
    // row to the loaded action.
    const swf_data* data = Data();
    if (!data)
        return;
    // Values outside the menus show their nearest item.
    row.action.SetSelected(Clamped(data->*f.action, row.action.GetItemCount()));
    row.target_menu.SetSelected(Clamped(data->*f.target_type, row.target_menu.GetItemCount()));
    row.target_field.SetText(data->*f.target, true);
    row.target_expression.SetChecked(data->*f.target_expression, true);
    row.url_field.SetText(data->*f.url, true);
    row.url_expression.SetChecked(data->*f.url_expression, true);
}

void ActionsPane::StoreRow(ActionRow& row, const EventFields& f, swf_data& data)
{
    // A negative selection means that no item is chosen, and the stored action then stays. The
    // target type below is treated alike.
    const int32_t action = row.action.GetSelected();
    if (action >= 0)
        (data.*f.set_action)(uint32_t(action));
    // An emptied field keeps what was stored; a long URL is kept whole.
    const std::wstring target = row.target_field.GetText();
    if (!target.empty())
        (data.*f.set_target)(target);
    (data.*f.set_target_expression)(row.target_expression.IsChecked());
    const int32_t target_type = row.target_menu.GetSelected();
    if (target_type >= 0)
        (data.*f.set_target_type)(uint32_t(target_type));
    const std::wstring url = row.url_field.GetText();
    if (!url.empty())
        (data.*f.set_url)(url);
    (data.*f.set_url_expression)(row.url_expression.IsChecked());
}

void ActionsPane::ShowAction(ActionRow& row, const EventFields& f)
{
    const int32_t action = row.action.GetSelected();
    if (action < 0)
        return;
    const bool has_target = action == int32_t(kUrlActionGetUrl) || action == int32_t(kUrlActionLoadMovie);
    if (!has_target) {
        // Hiding does not clear these controls. StoreRow reads them all the same, so a URL typed
        // earlier is kept while another action is selected.
        Control* rows[] = {&row.target_label, &row.target_menu, &row.target_field, &row.target_expression,
            &row.popup_button, &row.url_label, &row.url_field, &row.url_expression};
        for (Control* c : rows)
            c->Hide();
        return;
    }
    // The target field, its expression box and the popup button are not in this list, because
    // whether they appear depends on the target type. ShowTargetType settles that afterwards.
    Control* shown[] = {&row.target_label, &row.target_menu, &row.url_label, &row.url_field, &row.url_expression};
    for (Control* c : shown)
        c->Show(true);
    ShowTargetType(row, f);
}

int32_t ActionsPane::ShowTargetType(ActionRow& row, const EventFields& f)
{
    // Fits the row to the selected target type and returns that type. The answer is -1 when
    // nothing or a separator is selected, which tells OnTargetTypeChanged to store nothing.
    std::wstring title;
    const int32_t type = row.target_menu.GetSelected(&title);
    if (type < 0)
        return -1;
    if (type == int32_t(kTargetCustom)) {
        row.target_field.Show(true);
        row.target_expression.Show(true);
        row.popup_button.Hide();
        return type;
    }
    if (type == int32_t(kTargetPopup)) {
        row.target_field.Hide();
        // The box is cleared as well as hidden because StoreRow reads it even when it cannot be
        // seen; left checked, it would mark the target as an expression.
        row.target_expression.SetChecked(false, true);
        row.target_expression.Hide();
        row.popup_button.Show(true);
        return type;
    }
    if (type >= int32_t(kTargetBlank) && type <= int32_t(kTargetTop)) {
        // The window's name is the target the movie uses.
        row.target_field.Hide();
        // StoreRow later takes the target from this hidden field, so the name written here also
        // replaces a custom target typed before.
        row.target_field.SetText(title, true);
        row.target_expression.SetChecked(false, true);
        row.target_expression.Hide();
        row.popup_button.Hide();
        return type;
    }
    // A separator: the menu goes back to the stored type.
    if (const swf_data* data = Data())
        row.target_menu.SetSelected(Clamped(data->*f.target_type, row.target_menu.GetItemCount()));
    return -1;
}

void ActionsPane::OnTargetTypeChanged(ActionRow& row, const EventFields& f)
{
    // The type is stored at once, not at the next Commit, which gives ShowTargetType the last real
    // choice to return to when a separator is picked.
    const int32_t type = ShowTargetType(row, f);
    if (type >= 0) {
        if (swf_data* data = Data())
            (data->*f.set_target_type)(uint32_t(type));
    }
}

void ActionsPane::ShowMouseEvent()
{
    const int32_t event = event_menu.GetSelected();
    if (event < 0 || event > kOut)
        return;
    // Set before the row is loaded: from here on the row's contents belong to this event, and
    // OnMouseEventChanged uses the number to store them in the right place.
    shown_event = event;
    LoadRow(mouse_row, kEvents[event]);
    ShowAction(mouse_row, kEvents[event]);
}

void ActionsPane::OnMouseEventChanged(uint32_t)
{
    const int32_t event = event_menu.GetSelected();
    if (event < 0 || event > kOut)
        return;
    // The menu has already moved while the row still holds the former event's values. Going from
    // event 0 to event 2 first stores the row through kEvents[0], then loads it from kEvents[2].
    if (event != shown_event) {
        if (swf_data* data = Data())
            StoreRow(mouse_row, kEvents[shown_event], *data);
    }
    ShowMouseEvent();
}

// Only the display follows here. The mouse action itself is stored by StoreRow, when the event
// changes or the pane is stored.
void ActionsPane::OnMouseActionChanged(uint32_t) { ShowAction(mouse_row, kEvents[shown_event]); }

void ActionsPane::OnMouseTargetTypeChanged(uint32_t) { OnTargetTypeChanged(mouse_row, kEvents[shown_event]); }

void ActionsPane::OnEndActionChanged(uint32_t)
{
    // Unlike the mouse action, the end action goes to the data as soon as it is chosen. Without a
    // document only the row's display changes.
    const int32_t action = end_row.action.GetSelected();
    if (action < 0)
        return;
    if (swf_data* data = Data())
        data->SetMovieEndAction(uint32_t(action));
    ShowAction(end_row, kEvents[kEndEvent]);
}

void ActionsPane::OnEndTargetTypeChanged(uint32_t) { OnTargetTypeChanged(end_row, kEvents[kEndEvent]); }

bool ActionsPane::ShowDocument(text_data* doc)
{
    // A null document means the one already held, so the call then simply reloads the controls
    // from it.
    if (doc)
        document = doc;
    const swf_data* data = Data();
    if (!data)
        return false;
    pause_field.SetDouble(data->pause_time / 1000.0, 0, 2, true);
    // Read back from the field rather than formatted here, so that ReadPause later compares with
    // exactly the text the field gives.
    shown_pause = pause_field.GetText();
    constexpr FourCharCode kStartCodes[] = {Code("rAut"), Code("rPau"), Code("rStp")};
    // The stored number picks a button code, and a number above 2 falls back to the first: 5 is
    // shown as "rAut". The loop mode below is handled the same way.
    SelectStartAction(kStartCodes[data->movie_start_action <= 2 ? data->movie_start_action : 0]);
    loop_field.SetInt(data->loop_count, true);
    shown_loop = loop_field.GetText();
    constexpr FourCharCode kLoopCodes[] = {Code("rOnc"), Code("rLoo"), Code("rFvr")};
    SelectLoopMode(kLoopCodes[data->loop <= 2 ? data->loop : 0]);
    // The event menu keeps its selection from one document to the next, so the new document opens
    // on the event last looked at.
    ShowMouseEvent();
    LoadRow(end_row, kEvents[kEndEvent]);
    ShowAction(end_row, kEvents[kEndEvent]);
    return true;
}

bool ActionsPane::Commit(text_data* doc)
{
    if (doc)
        document = doc;
    swf_data* data = Data();
    // Having no document counts as success, as there is nothing to store. False therefore means
    // that an entry was refused, and the user has been told.
    return !data || Store(*data, true);
}

// Writes the pane's values into the caller's record without messages. The test of Data() is there
// because the controls hold loaded values only once a document is set; the document's own record
// is not the target.
bool ActionsPane::StoreInto(swf_data& data) { return !Data() || Store(data, false); }

bool ActionsPane::Store(swf_data& data, bool tell)
{
    // Checked first, so that a refusal leaves the document as it was.
    const std::wstring loop_text = loop_field.GetText();
    int32_t loop_count = 0;
    if (!ReadLoopCount(data, &loop_count, tell))
        return false;
    // Kept before ReadPause may call Take on the field, to be remembered as the shown text once
    // the values are stored.
    const std::wstring pause_text = pause_field.GetText();
    std::optional<int64_t> pause_ms;
    if (!ReadPause(&pause_ms, tell))
        return false;

    // Both numbers have passed by now and nothing below can refuse, so the settings are stored
    // together or not at all.
    if (const std::optional<uint32_t> start = Chosen(kStartChoices))
        data.SetMovieStartAction(*start);
    if (pause_ms)
        data.SetPauseTime(int32_t(*pause_ms));
    if (const std::optional<uint32_t> loop = Chosen(kLoopChoices))
        data.SetLoop(*loop);
    data.SetLoopCount(loop_count);

    // Only the selected event is in the controls. The others were stored in the document when the
    // menu moved away from them, so the record passed in must already hold their values.
    const int32_t event = event_menu.GetSelected();
    if (event >= 0 && event <= kOut)
        StoreRow(mouse_row, kEvents[event], data);
    StoreRow(end_row, kEvents[kEndEvent], data);

    // What was stored is what the fields now stand for.
    if (tell) {
        // A silent store may have written to another record, so the remembered texts then go on
        // standing for the document's values.
        shown_pause = pause_text;
        shown_loop = loop_text;
    }
    return true;
}

void ActionsPane::EditPopup(const EventFields& f)
{
    swf_data* data = Data();
    if (!data)
        return;
    // The dialog edits the record in place; its answer changes nothing here.
    PopupDialog dialog(&(data->*f.popup));
    // Changes made in the dialog are in the document without waiting for Commit, and a number
    // refused by Store does not hold them back.
    dialog.Run(window);
}

void ActionsPane::EditMousePopup()
{
    // The upper bound keeps the mouse row's button from ever reaching the movie end's entry, which
    // follows the mouse events in kEvents.
    const int32_t event = event_menu.GetSelected();
    if (event < 0 || event > kOut)
        return;
    EditPopup(kEvents[event]);
}

void ActionsPane::EditEndPopup() { EditPopup(kEvents[kEndEvent]); }
