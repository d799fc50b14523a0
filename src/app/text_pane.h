// The Text tab of the main window: the project's texts in build order, the
// commands that add, remove, reorder and preview them, and the fields that
// show every property of the selected text. The pane never owns the
// document: it edits it through the document's and the items' own setters.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ui/buttons.h"
#include "ui/color_button.h"
#include "ui/edit_text.h"
#include "ui/font_button.h"
#include "ui/list_view.h"
#include "ui/resize_anchors.h"
#include "ui/static_text.h"
#include "ui/window.h"

class Font;
class MainWindow;
class text_data;
class text_fx;
class text_item;

class TextPane : public Window {
public:
    // How a field shows and reads its value.
    enum class Format : uint8_t {
        kText, // the whole text
        kInteger, // decimal, read as a base-10 integer
        kSeconds, // milliseconds shown as seconds with two decimals
        kDegrees, // one decimal
        kPercent, // the stored percentage truncated; read back as an integer
    };
    // When a field is enabled (always together with the other fields). The
    // angle fields are also stored only in their own mode.
    enum class Enable : uint8_t {
        kAlways,
        kUnlessAligned, // 'cAld' unchecked
        kUnlessChained, // 'cChn' unchecked
        kWhenRepeating, // 'rLop' checked
        kWhenRotating, // 'rRot' checked
        kWhenSkewing, // 'rSkw' checked
    };
    // What leaving the field (a click elsewhere, or its commit keys) does.
    enum class Leave : uint8_t {
        kIgnored, // nothing: the value waits for CommitItem
        kChecked, // text that is no number is refused; a number waits for CommitItem
        kStore, // stored; a refused value brings the focus back
        kStoreAndChain, // stored, then the start times are chained again
        kStoreChainKeepRow, // the same, and the row is selected again
    };
    // One property of the item. Fields carry their edit control and value
    // accessors; the other properties (radio groups, check boxes, font,
    // colour, effect) are steps of their own. The rows stand in the order in
    // which CommitItem stores them.
    struct Row {
        const char code[5];
        EditText TextPane::*field;
        // A step answers false when a value is refused (after its alert).
        bool (TextPane::*step)();
        int32_t filter;
        bool commit_keys;
        Format format;
        double (*get)(const text_item&);
        bool (*set)(text_item&, double);
        int32_t alert; // message of a refused value; 0: never alerted
        double minimum, maximum; // what the field takes (the alert's arguments)
        Enable enable;
        Leave leave;
        bool cleared; // emptied by ClearFields
    };
    static std::span<const Row> Rows();

    TextPane(MainWindow* main_window, text_data* document);
    ~TextPane() override;

    bool OnInit() override;
    bool OnCommand(uint32_t command, toolbox::Event* event) override;
    bool OnControlChanged(toolbox::ControlRef hit, toolbox::ControlRef previous) override;

    // ---- what the main window calls

    // Shows the document's texts again (a new or opened project, a new movie
    // size); the selected row stays when the document still has it.
    bool Refresh();
    // Stores every field into the document and chains the start times; false
    // (after the field's alert) when a value is refused.
    bool CommitAll(text_data* document);
    // The current text takes a copy of the effect; the start times follow.
    void ApplyEffect(const text_fx* effect);
    // Something that times the texts changed (the frame rate, an effect, a
    // text added, a project read): the chained start times are worked out
    // again, and the list and the start field show them.
    void Retime();
    // The selected row, -1 when none.
    int32_t GetSelectedIndex() const { return list.GetSelected(); }
    // Follows the main window's growth (each at least 0) beyond its layout.
    void Resize(int32_t dx, int32_t dy);

    // ---- the list and its commands (text_pane.cpp)

    void Reset();
    void RebuildList();
    // Rewrites the cells of every row, or of the rows first to last; rows
    // and selection stay.
    void RefreshRows();
    void RefreshRows(int32_t first, int32_t last);
    void OnListClicked();
    void ShowSelected();
    void AddItem();
    void RemoveItem();
    void MoveUp();
    void MoveDown();
    void PreviewSelectedText();
    void PreviewAll();

    // ---- the fields (text_pane_fields.cpp)

    // Stores the current item, then shows the given one and makes it current.
    void ShowItem(text_item* item, bool tell_palette);
    // Stores every field into the current item; false at the first refused
    // value (after its alert), leaving the later fields unstored.
    bool CommitItem();
    // A control was hit after another one: the field left is stored.
    void OnFocusChanged(toolbox::ControlRef now_hit, toolbox::ControlRef before);
    // Return, Enter or Tab in a field with commit keys.
    void OnFieldCommit(EditText* field);
    void EnableFields(bool enable);
    void ClearFields();
    void UpdateAlignedPosition();
    void OnAlignToDocument();
    void SelectHAlign(uint32_t code);
    void SelectVAlign(uint32_t code);
    void SelectRotateMode(uint32_t code);
    // The user chose the rotate or the skew mode: the angles of the mode
    // left are stored as a commit would store them, and the fields of the
    // mode chosen show what the text then holds. A refused angle keeps the
    // mode.
    void ChooseRotateMode(uint32_t code);
    void SelectLoopMode(uint32_t code);
    void OnChainClicked();
    void ApplyChain();
    void ApplyFontToTextField();
    static void OnFontChanged(Font* font, void* pane);

    text_item* GetCurrentItem() const { return current; }
    // What CommitItem would make of the current text, worked out on a copy:
    // the text, the fields and the effect's properties stay as they are, and
    // nothing is told. Null without a current text, and when a field holds a
    // value the commit refuses.
    std::unique_ptr<text_item> CommittedItem();
    ListView& GetList() { return list; }

    // A group of radio buttons of which one is checked, each standing for
    // one stored value.
    struct Choice {
        const char code[5];
        RadioButton TextPane::*button;
        uint32_t value;
    };

protected:
    static std::span<const Choice> HAlignChoices();
    static std::span<const Choice> VAlignChoices();
    static std::span<const Choice> RotateChoices();
    static std::span<const Choice> LoopChoices();
    // Checks the button of the code and unchecks the others.
    void Check(std::span<const Choice> group, uint32_t code);
    // The value of the checked button; none when no button is checked.
    std::optional<uint32_t> CheckedValue(std::span<const Choice> group);
    // The code of the button for a value; the first button's for any other.
    static uint32_t CodeFor(std::span<const Choice> group, uint32_t value);
    static const Row& RowFor(const char (&code)[5]);

    bool BindFields();
    // After the text changed: the start times chained after it follow, and
    // the rows that show something new are written again.
    void ChainAfter(const text_item* changed);
    // CommitItem, then ChainAfter the text stored into.
    bool CommitAndChain();
    bool StoreAlignment();
    bool StoreRotateType();
    bool StoreChainAndLoop();
    bool StoreFontAndColor();
    // False when the effect's properties hold a value they refuse.
    bool StoreEffect();
    // Whether a commit stores the field at all: the angles of the mode that
    // is not chosen stay as they are.
    bool Stored(const Row& row);
    // What storing a numeric field would give the current item.
    struct Reading {
        enum Kind : uint8_t {
            kKeep, // nothing: the field is as shown, or holds what it cannot take and has no alert
            kStore, // the value goes in
            kNoNumber, // refused: the text is no number
            kRefused, // refused: beyond what the field takes
        } kind;
        double value = 0;
    };
    Reading ReadRow(const Row& row);
    // Stores one field; false when its value is refused (after the alert
    // when `alert` is set).
    bool StoreRow(const Row& row, bool alert);
    // The value a radio group stands for; `none` when no button is checked.
    uint32_t ChosenAlign(std::span<const Choice> group, uint32_t none);
    uint32_t ChosenRotateType();
    // Shows the item's value in the field, remembering the text shown.
    void ShowRow(const Row& row);
    bool RowEnabled(const Row& row);
    void RefuseRow(const Row& row);
    EditText& FieldOf(const Row& row) { return this->*row.field; }
    size_t IndexOf(const Row& row) const { return size_t(&row - Rows().data()); }

    ListView list;
    PushButton add_button, remove_button, up_button, down_button, preview_text_button, preview_all_button;

    EditText text_field, alpha_field, x_field, y_field, leading_field, tracking_field;
    EditText rotation_field, skew0_field, skew1_field, scale_x_field, scale_y_field;
    EditText start_field, duration_field, loop_count_field;
    FontButton font_button;
    ColorButton color_button;
    RadioButton left_button, center_button, right_button, top_button, middle_button, bottom_button;
    CheckBox align_box, chain_box;
    RadioButton rotate_button, skew_button;
    RadioButton play_once_button, repeat_button, forever_button;
    StaticText start_label, duration_label, color_label, alpha_label, tracking_label, leading_label, align_label;
    StaticText x_label, y_label, scale_x_label, scale_y_label, scale_x_percent, scale_y_percent;
    Control loop_label, angle_label, skew0_label, skew1_label;

    text_item* current = nullptr;
    // While CommittedItem works: `current` is its copy, and storing leaves
    // the fields and what they stand for as they are.
    bool trying = false;
    text_data* document = nullptr;
    MainWindow* main_window = nullptr;
    toolbox::Rect initial_list_bounds;
    ResizeAnchors anchors;
    // Per row, the text last shown from the item; a field that still holds
    // it was not edited and stores nothing, so a value never loses the
    // precision the field shows it with. None: the field holds something
    // else (typed, computed or cleared).
    std::vector<std::optional<std::wstring>> shown;
    // Tab in the text: it is stored as the focus moves on.
    toolbox::EventHandlerRef text_tab_handler;
};
