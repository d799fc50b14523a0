// The publish settings dialog: five tabs that edit the publish settings,
// and a button that publishes without leaving it. Everything it changes is
// in the settings when it closes, so its result is not needed.
#pragma once

#include <array>

#include "app/publish_formats_page.h"
#include "app/publish_html_page.h"
#include "app/publish_projectors_page.h"
#include "app/publish_quicktime_page.h"
#include "app/publish_screen_saver_page.h"
#include "ui/tab_control.h"
#include "ui/window.h"

class publish_data;

class PublishDialog : public Window {
public:
    explicit PublishDialog(publish_data* settings);

    bool OnInit() override;
    bool OnCommand(uint32_t command, toolbox::Event* event) override;

    void LoadPages();
    bool ValidatePages();
    bool CommitPages();
    // Commits, then runs the publish run over this dialog.
    void PublishNow();

    PublishFormatsPage& FormatsPage() { return formats_page; }
    PublishHtmlPage& HtmlPage() { return html_page; }
    PublishQuickTimePage& QuickTimePage() { return quicktime_page; }
    PublishProjectorsPage& ProjectorsPage() { return projectors_page; }
    PublishScreenSaverPage& ScreenSaverPage() { return screen_saver_page; }
    TabControl& Tabs() { return tab_control; }

private:
    // The pages in tab order.
    std::array<PublishPage*, 5> Pages();

    publish_data* settings;
    TabControl tab_control;
    PublishFormatsPage formats_page;
    PublishHtmlPage html_page;
    PublishQuickTimePage quicktime_page;
    PublishProjectorsPage projectors_page;
    PublishScreenSaverPage screen_saver_page;
};
