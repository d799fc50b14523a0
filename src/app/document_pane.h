// The Document tab of the main window: stage size, frame rate, the movie's
// flags, the background colour and the background image. Checked fields
// reach the document when the user leaves them; everything else at commit.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "core/path.h"
#include "ui/buttons.h"
#include "ui/color_button.h"
#include "ui/edit_text.h"
#include "ui/popup_menu.h"
#include "ui/static_text.h"
#include "ui/window.h"

class text_data;

class DocumentPane : public Window {
public:
    // The label shown while no background image is chosen.
    static constexpr const wchar_t* kNoImageLabel = L"Click the browse button to choose a background image";

    DocumentPane() = default;
    ~DocumentPane() override;

    bool OnInit() override;
    bool OnCommand(uint32_t command, toolbox::Event* event) override;
    // The focus moved from `previous` to `hit`: a checked field that was left
    // is stored at once, or put back with its alert.
    bool OnControlChanged(toolbox::ControlRef hit, toolbox::ControlRef previous) override;
    bool OnKeyDown(toolbox::Event* event) override;

    // Shows the document's settings; the pane keeps the document.
    bool Load(text_data* doc);
    // Stores the fields into the document; false (after an alert when asked)
    // when a value is refused, and always before the first Load.
    bool Commit(text_data* doc, bool show_alerts);
    // What Commit would store, stored into `settings` alone (a copy of the
    // document's settings): no alert, nobody told of a new stage size, and
    // the fields stand for what they stood for. False when a value would be
    // refused; true before the first Load.
    bool StoreInto(text_data& settings);

    // Return, Enter or Tab in a field: the field is checked, then the stage
    // takes the size of the two stage fields.
    void OnFieldCommit(EditText* field);
    // Called each time a field the user left has been stored (a new frame
    // rate changes when the texts start).
    void SetStoredHandler(std::function<void()> handler) { stored_handler = std::move(handler); }
    // Called before a field gives the stage another size, which shows the
    // texts again from the document.
    void SetResizingHandler(std::function<void()> handler) { resizing_handler = std::move(handler); }
    void UpdateImageSizeFields();
    void UpdateImageControls();
    void SetImagePathLabel(const Path* path);
    void BrowseImage();

    const Path& GetImagePath() const { return image_path; }

protected:
    struct FieldRule;
    static const FieldRule kFieldRules[];

    // The rule of a checked field, null for other controls.
    const FieldRule* RuleOf(toolbox::ControlRef control);
    // Stores a checked field's value into `doc`; false when refused, after
    // the alert when asked.
    bool Apply(const FieldRule& rule, text_data& doc, bool show_alerts);
    // Commit's stores: the stage, the rate and the flags into `loaded`, the
    // background image into `target`.
    bool Store(text_data& loaded, text_data& target, bool show_alerts);
    // The frame rate as the field shows it: its decimals only when it has
    // any.
    static std::wstring FormatFps(float fps);

    text_data* document = nullptr;
    std::function<void()> stored_handler;
    std::function<void()> resizing_handler;
    Path image_path;
    std::wstring shown_fps;

    EditText width_field;
    EditText height_field;
    EditText fps_field;
    ColorButton color_button;
    CheckBox use_image;
    PushButton browse_button;
    StaticText path_label;
    CheckBox tile_box;
    CheckBox fit_box;
    EditText image_width_field;
    EditText image_height_field;
    EditText image_x_field;
    EditText image_y_field;
    EditText quality_field;
    PopupMenu format_menu;
    CheckBox adjust_shift_box;
    CheckBox compress_box;
    CheckBox protect_box;
    CheckBox pad_box;

    // A refused field keeps the focus: the Tab that committed it must not
    // move on.
    bool keep_focus = false;
    // A stage change inside Commit reloads the pane only once the commit has
    // read every field.
    bool committing = false;
    bool reload_pending = false;
};
