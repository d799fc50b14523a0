// The Projectors tab: the window, menu and expiry date of the Mac and the
// Windows projector.
#pragma once

#include <array>

#include "app/publish_page.h"
#include "ui/buttons.h"
#include "ui/edit_text.h"
#include "ui/popup_menu.h"

class swf_projector;

class PublishProjectorsPage : public PublishPage {
public:
    static constexpr int32_t kPaneId = 9003;
    static constexpr int32_t kFirstYear = 2005;
    static constexpr int32_t kLastYear = 9999;

    bool OnInit() override;
    bool OnCommand(uint32_t command, toolbox::Event* event) override;

    void Load(publish_data* settings) override;
    void Commit(publish_data* settings) override;

    // The day numbers of the month (0 January); day 1 selected.
    static void FillDays(int32_t month, PopupMenu& days);
    void FillMacDays() { FillDays(mac.month.GetSelected(), mac.day); }
    void FillWinDays() { FillDays(win.month.GetSelected(), win.day); }
    void UpdateMacExpiry() { UpdateExpiry(mac); }
    void UpdateWinExpiry() { UpdateExpiry(win); }

private:
    // The controls of one projector.
    struct Projector {
        std::array<CheckBox, 3> flags; // full screen, allow scaling, show menu
        CheckBox expires;
        PopupMenu month;
        PopupMenu day;
        PopupMenu year;
        EditText message;
    };

    void Bind(Projector& controls, char suffix);
    void FillYears(Projector& controls, int32_t stored_year);
    void LoadOne(Projector& controls, const swf_projector& record);
    void CommitOne(Projector& controls, swf_projector& record);
    static void UpdateExpiry(Projector& controls);

    Projector mac;
    Projector win;
};
