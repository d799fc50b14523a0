// The Screen Saver tab: the picture, read-me and licence the installer shows.
#pragma once

#include <array>

#include "app/publish_page.h"
#include "core/path.h"
#include "ui/buttons.h"
#include "ui/static_text.h"

class PublishScreenSaverPage : public PublishPage {
public:
    static constexpr int32_t kPaneId = 9004;
    enum Item { kPicture, kReadme, kLicense, kItemCount };

    bool OnInit() override;
    bool OnCommand(uint32_t command, toolbox::Event* event) override;

    void Load(publish_data* settings) override;
    void Commit(publish_data* settings) override;

    // After a click on the item's check box: its text and button follow it.
    void UpdateItem(int item);
    // Lets the user choose the item's file.
    void ChooseItem(int item);
    // The path as a full POSIX path, or "N/A" without one.
    void ShowItemPath(int item, const Path* path);
    const Path& ChosenPath(int item) const { return paths[item]; }

private:
    struct Controls {
        CheckBox box;
        StaticText text;
        PushButton button;
    };
    std::array<Controls, kItemCount> items;
    std::array<Path, kItemCount> paths;
};
