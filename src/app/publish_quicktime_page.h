// The QuickTime tab: the size, transparency, controller and playback of the
// QuickTime movie.
#pragma once

#include <array>

#include "app/publish_page.h"
#include "ui/buttons.h"
#include "ui/edit_text.h"
#include "ui/popup_menu.h"

class PublishQuickTimePage : public PublishPage {
public:
    static constexpr int32_t kPaneId = 9002;

    bool OnInit() override;
    bool OnCommand(uint32_t command, toolbox::Event* event) override;
    bool OnControlChanged(toolbox::ControlRef hit, toolbox::ControlRef previous) override;

    void Load(publish_data* settings) override;
    // A size of the user's own must be a whole number of pixels the
    // QuickTime writer can make a movie of; one that is not is refused and
    // the field shows again the size it showed before.
    bool Validate() override;
    EditText* RefusedField() override { return refused; }
    void Commit(publish_data* settings) override;
    void UpdateDimensions();

private:
    // The field was left after typing: refused there when it cannot be taken.
    void SizeLeft(EditText& field);

    SizeFields sizes;
    CheckBox match_box;
    std::array<PopupMenu, 2> menus; // alpha, controller
    std::array<CheckBox, 4> flag_boxes; // loop, paused, flatten, uncompressed
    int32_t movie_width = 0;
    int32_t movie_height = 0;
    publish_data* loaded = nullptr; // the settings shown
    EditText* refused = nullptr;
};
