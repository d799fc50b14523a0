// The Actions tab of the main window: how the movie starts and loops, the
// URL actions of the four mouse events (which share one row of controls) and
// the URL action at the movie's end.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ui/buttons.h"
#include "ui/edit_text.h"
#include "ui/popup_menu.h"
#include "ui/static_text.h"
#include "ui/window.h"

class text_data;
class swf_data;

class ActionsPane : public Window {
public:
    // The shown events of the mouse row, in the order of its menu.
    enum MouseEvent : int32_t { kClick = 0, kRelease = 1, kOver = 2, kOut = 3 };
    // The largest loop count a movie can carry.
    static constexpr int64_t kMaxLoopCount = 2147483647;

    explicit ActionsPane(text_data* doc)
        : document(doc)
    {
    }
    ~ActionsPane() override;

    bool OnInit() override;
    bool OnCommand(uint32_t command, toolbox::Event* event) override;
    bool OnControlChanged(toolbox::ControlRef hit, toolbox::ControlRef previous) override;
    // Shows the document's movie settings.
    bool ShowDocument(text_data* doc);
    // Stores the controls into the document; false, after its alert and with
    // the document unchanged, when the loop count or the pause cannot be
    // carried.
    bool Commit(text_data* doc);
    // What Commit would store, stored into `data` alone (a copy of the
    // movie settings): no alert, and the fields stand for what they stood
    // for. False when a value would be refused.
    bool StoreInto(swf_data& data);

    void EditMousePopup();
    void EditEndPopup();

    int32_t GetShownEvent() const { return shown_event; }

    // The controls of one URL action.
    struct ActionRow {
        PopupMenu action;
        StaticText target_label;
        PopupMenu target_menu;
        EditText target_field;
        CheckBox target_expression;
        PushButton popup_button;
        StaticText url_label;
        EditText url_field;
        CheckBox url_expression;
    };

protected:
    struct EventFields;
    struct CommandRule;
    // A radio button of a group and the value it stands for; a group ends
    // with a null button.
    struct Choice;
    static const EventFields kEvents[];
    static const CommandRule kCommandRules[];
    static const Choice kStartChoices[];
    static const Choice kLoopChoices[];

    // The value of the group's checked button; none when none is checked.
    std::optional<uint32_t> Chosen(const Choice* group);
    // Commit's checks and stores into `data`, the refusals told when asked.
    bool Store(swf_data& data, bool tell);

    // The loop count as typed, into `count`: false when it is no count a
    // movie carries, after its alert when told, the field then showing
    // again what it held before; `count` then holds the document's. A
    // count the field shows from the document is the document's.
    bool ReadLoopCount(const swf_data& data, int32_t* count, bool tell = true);
    // The pause as typed, in milliseconds, into `ms`: none when the field
    // still shows the document's pause. False as ReadLoopCount says.
    bool ReadPause(std::optional<int64_t>* ms, bool tell = true);
    // A loop count or a pause the movie cannot carry is refused where it
    // was typed: the field shows what it held before and takes the
    // keyboard back.
    void OnLoopCountLeft();
    void OnPauseLeft();

    void SelectStartAction(uint32_t code);
    void SelectLoopMode(uint32_t code);
    void OnMouseEventChanged(uint32_t);
    void OnMouseActionChanged(uint32_t);
    void OnMouseTargetTypeChanged(uint32_t);
    void OnEndActionChanged(uint32_t);
    void OnEndTargetTypeChanged(uint32_t);
    void EditMousePopupCommand(uint32_t) { EditMousePopup(); }
    void EditEndPopupCommand(uint32_t) { EditEndPopup(); }
    void Nothing(uint32_t) { }

    void ShowMouseEvent();
    void BindRow(ActionRow& row, char digit);
    void FillRow(ActionRow& row, int32_t first_action, int32_t last_action);
    void LoadRow(ActionRow& row, const EventFields& fields);
    void StoreRow(ActionRow& row, const EventFields& fields, swf_data& data);
    // The action rule: the target and URL rows show for get URL and load
    // movie only.
    void ShowAction(ActionRow& row, const EventFields& fields);
    // The target rule; answers the chosen target type, or -1 when the menu
    // shows no type (nothing selected, or a separator put back).
    int32_t ShowTargetType(ActionRow& row, const EventFields& fields);
    void OnTargetTypeChanged(ActionRow& row, const EventFields& fields);
    void EditPopup(const EventFields& fields);
    swf_data* Data();

    text_data* document = nullptr;
    int32_t shown_event = kClick;
    // What the pause and loop fields showed: a field left untouched stores
    // nothing, so that a pause of 1.234 s never becomes the 1.23 shown.
    std::wstring shown_pause, shown_loop;

    RadioButton play_automatically;
    RadioButton play_after_pause;
    RadioButton stop_on_first_frame;
    EditText pause_field;
    RadioButton play_once;
    RadioButton loop_times;
    RadioButton loop_forever;
    EditText loop_field;
    PopupMenu event_menu;
    ActionRow mouse_row;
    ActionRow end_row;
};
