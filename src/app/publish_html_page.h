// The HTML tab: the size, colour, playback and layout of the page that
// embeds the movie.
#pragma once

#include <array>

#include "app/publish_page.h"
#include "ui/buttons.h"
#include "ui/color_button.h"
#include "ui/edit_text.h"
#include "ui/popup_menu.h"
#include "ui/static_text.h"

class PublishHtmlPage : public PublishPage {
public:
    static constexpr int32_t kPaneId = 9001;

    bool OnInit() override;
    bool OnCommand(uint32_t command, toolbox::Event* event) override;
    bool OnControlChanged(toolbox::ControlRef hit, toolbox::ControlRef previous) override;

    void Load(publish_data* settings) override;
    // A size of the user's own ("Pixels" or "Percent") must be a whole
    // number a browser can draw, in the unit shown; one that is not is
    // refused and the field shows again the size it showed before.
    bool Validate() override;
    EditText* RefusedField() override { return refused; }
    void Commit(publish_data* settings) override;
    void UpdateDimensions();

private:
    // Whether the fields hold a size of the user's own, not the movie's.
    bool OwnSize();
    // What the fields take in the unit chosen.
    SizeRule Rule();
    // The field was left after typing: refused there when it cannot be taken.
    void SizeLeft(EditText& field);

    PopupMenu dimension_menu;
    SizeFields sizes;
    StaticText unit_text;
    ColorButton color_button;
    CheckBox paused_box;
    std::array<CheckBox, 3> flag_boxes; // loop, menu, device font
    std::array<PopupMenu, 5> menus; // quality, window mode, page and movie alignment, scale
    int32_t movie_width = 0;
    int32_t movie_height = 0;
    publish_data* loaded = nullptr; // the settings shown
    EditText* refused = nullptr;
};
