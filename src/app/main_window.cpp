#include "app/main_window.h"

#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "animation/effect_registry.h"
#include "animation/text_item.h"
#include "app/app_settings.h"
#include "app/window_placement.h"
#include "core/app_services.h"
#include "effects/catalogue/effect_families.h"
#include "platform/toolbox/input.h"
#include "ui/alert_box.h"
#include "ui/nib_file.h"
#include "ui/ui_utilities.h"

using namespace toolbox;

namespace {

// The tool bar's buttons, each found by its command in the window's layout.
struct ToolBarButton {
    const char command[5];
    int32_t icon;
    const char icon_type[5];
    bool separator_after;
};
constexpr ToolBarButton kToolBar[] = {
    {"new ", 1000, "iNew", false},
    {"open", 1001, "iOpn", false},
    {"save", 1002, "iSav", true},
    {"mFxl", 1003, "iFxl", false},
    {"mFxp", 1004, "iFxp", true},
    {"mPva", 1005, "iPva", false},
    {"mPvt", 1006, "iPvt", true},
    {"mExs", 1007, "iExs", false},
    {"mExf", 1008, "iExf", true},
    {"help", 1009, "iHlp", false},
};

constexpr int32_t kQuitTitle = 109;
constexpr int32_t kQuitQuestion = 110;

} // namespace

MainWindow::MainWindow()
    : effect_palette(this)
    , text_pane(this, &document)
    , actions_pane(&document)
{
    publish_settings.SetBuildCallback(&MainWindow::BuildCallback, this, &MainWindow::CheckCallback);
}

MainWindow::~MainWindow()
{
    RemoveInputObserver(this);
    StopExternalPreview();
    effect_palette.ForgetEffects();
    EffectRegistry::Get().Clear();
    if (!previewPath.IsEmpty())
        previewPath.DeleteFile(false);
}

bool MainWindow::OnInit()
{
    AppSettings& settings = AppSettings::Get();
    text_item::SetDefaultFont(settings.default_font);
    SetUseFontPanel(settings.use_default_system_font_chooser);
    UpdateTitle(nullptr);

    tool_bar.Init(window);
    tool_bar.BeginItems();
    for (const ToolBarButton& b : kToolBar)
        tool_bar.AddIcon(b.icon, Code(b.icon_type));
    for (size_t i = 0; i < std::size(kToolBar); ++i) {
        tool_bar.AddItem(L"", Code(kToolBar[i].command), int32_t(i), 0, 0);
        if (kToolBar[i].separator_after)
            tool_bar.AddSeparator();
    }

    BindControl(Code("tbTx"), &tab_control);
    text_pane.AttachToControl(GetNibRef(), kTextPane, window, kTextPane);
    document_pane.AttachToControl(GetNibRef(), kDocumentPane, window, kDocumentPane);
    actions_pane.AttachToControl(GetNibRef(), kActionsPane, window, kActionsPane);
    tab_control.AddPane(&text_pane, kTextPane);
    tab_control.AddPane(&document_pane, kDocumentPane);
    tab_control.AddPane(&actions_pane, kActionsPane);
    tab_control.SelectTab(0, true);

    EffectRegistry& catalogue = EffectRegistry::Get();
    UseEffectFamilies(catalogue);
    catalogue.RegisterAll();
    // The palette answers false by design; the window exists all the same.
    effect_palette.CreateFromNib(GetNibRef(), "IDD_EFFECTS", window, 2000);

    MakePreviewPath();
    OnEffectChosen(nullptr);
    // Without its player the window still exists; its loads then say why.
    preview_window.CreateFromNib(GetNibRef(), "IDD_SWF_PREVIEW", window, 0);

    // The stored place, kept within reach of the screens and never below the
    // layout's size.
    int32_t layout_width = 0, layout_height = 0;
    GetSize(layout_width, layout_height);
    const WindowPlace place = FitOnScreens(
        {settings.main_window_x, settings.main_window_y, settings.main_window_width, settings.main_window_height},
        layout_width, layout_height);
    MoveTo(int16_t(place.x), int16_t(place.y));
    PlacePalettes(place);

    RefreshPanes();
    document.after_resize.Add(this, &MainWindow::DocumentResized);
    document_pane.SetStoredHandler([this] { text_pane.Retime(); });
    // A new stage size shows the texts again from the document: what the
    // Text pane's controls hold goes into its text first, as a click on
    // another row stores it, and while the old size still holds, so that a
    // text just aligned to the stage is then placed on the new one. A
    // refused value has shown its alert; the stage takes its size all the
    // same.
    document_pane.SetResizingHandler([this] {
        if (text_pane.CommitItem())
            text_pane.Retime();
    });

    GetBounds(layout.window);
    GetControlBounds(*tab_control.GetControlHandle(), &layout.tab);
    GetControlBounds(text_pane.GetPaneControl(), &layout.text_pane);
    layout.recorded = true;

    SetSize(int16_t(place.width), int16_t(place.height));
    OnSize(place.width, place.height);
    EnableCommands();
    SetUpRecentMenu();
    MarkClean();
    AddInputObserver(this, [this] { UpdateModifiedMark(); });
    return true;
}

bool MainWindow::OnClose()
{
    Quit();
    return true;
}

bool MainWindow::OnCommand(uint32_t command, Event*)
{
    if (const Path* recent = recent_projects.FindCommand(command)) {
        // The entry may go while the question runs (a save adds to the list).
        const Path chosen = *recent;
        if (ConfirmSaveChanges())
            OpenProject(chosen);
        return true;
    }
    const Command* entry = FindCommand(command);
    if (!entry || !entry->operation)
        return false;
    // A command is handled whatever its operation answers: the operation has
    // told the user what went wrong.
    (this->*entry->operation)();
    return true;
}

bool MainWindow::OnSize(int32_t width, int32_t height)
{
    if (!layout.recorded)
        return false;
    // The contents never shrink below the layout.
    const int32_t dx = std::max(0, width - (layout.window.right - layout.window.left));
    const int32_t dy = std::max(0, height - (layout.window.bottom - layout.window.top));
    tab_control.SetSize(
        int16_t(layout.tab.right - layout.tab.left + dx), int16_t(layout.tab.bottom - layout.tab.top + dy));
    Draw1Control(*tab_control.GetControlHandle());
    text_pane.Resize(dx, dy);
    SizeControl(text_pane.GetPaneControl(), int16_t(layout.text_pane.right - layout.text_pane.left + dx),
        int16_t(layout.text_pane.bottom - layout.text_pane.top + dy));
    return false;
}

void MainWindow::EnableCommands()
{
    for (const Command& c : Commands()) {
        bool available = c.operation != nullptr && (c.code != Code("mPvt") || preview_text_enabled);
        if (c.code == Code("mFxd") || c.code == Code("mFxs"))
            available = available && effect_chosen;
        for (MenuRef menu : MenuBarMenus()) {
            if (FindMenuItemWithCommand(menu, c.code) != 0)
                EnableMenuCommand(menu, c.code, available);
        }
        tool_bar.EnableItem(c.code, available);
    }
}

void MainWindow::EnablePreviewText(bool enable)
{
    preview_text_enabled = enable;
    const bool available = enable && IsAvailable(Code("mPvt"));
    for (MenuRef menu : MenuBarMenus()) {
        if (FindMenuItemWithCommand(menu, Code("mPvt")) != 0)
            EnableMenuCommand(menu, Code("mPvt"), available);
    }
    tool_bar.EnableItem(Code("mPvt"), available);
}

bool MainWindow::RefreshPanes()
{
    text_pane.Refresh();
    document_pane.Load(&document);
    actions_pane.ShowDocument(&document);
    return true;
}

bool MainWindow::CommitPanes()
{
    // A value the effect's properties refuse stops the commit like one the
    // panes refuse, even with no text to take the effect.
    if (!AcceptEffectValues())
        return false;
    if (!text_pane.CommitAll(&document))
        return false;
    if (!document_pane.Commit(&document, true))
        return false;
    // The frame rate may have come with the Document pane, after the Text
    // pane chained the start times by the old one.
    text_pane.Retime();
    if (!actions_pane.Commit(&document))
        return false;
    publish_settings.SetMovieWidth(document.width);
    publish_settings.SetMovieHeight(document.height);
    return true;
}

void MainWindow::OnDocumentResized(text_data* resized)
{
    text_pane.Refresh();
    document_pane.Load(resized);
}

void MainWindow::DocumentResized(std::uint32_t) { OnDocumentResized(&document); }

bool MainWindow::Quit()
{
    // Asked only when the project has changed since it was opened or saved;
    // a value the panes refuse keeps the application running.
    if (!CommitPanes())
        return true;
    const uint32_t answer = IsModified() ? AskQuitQuestion() : kAlertNo;
    if (answer == kAlertCancel)
        return true;
    if (answer == kAlertOk) {
        // A save that fails, is cancelled or cannot be made yet keeps the
        // application running.
        const Command* save = FindCommand(Code("save"));
        if (!save || !save->operation || !(this->*save->operation)())
            return true;
    }
    StorePlaces();
    recent_projects.CopyTo(AppSettings::Get().recent_projects);
    StopExternalPreview();
    effect_palette.ForgetEffects();
    EffectRegistry::Get().Clear();
    QuitApplicationEventLoop();
    return true;
}

uint32_t MainWindow::AskQuitQuestion()
{
    BringToFront();
    Activate(true);
    return AlertBox::ShowLocalized(
        window, kAlertButtonsSaveCancelDontSave | kAlertIconCaution, kQuitTitle, kQuitQuestion);
}

void MainWindow::StorePlaces()
{
    AppSettings& settings = AppSettings::Get();
    GetPosition(settings.main_window_x, settings.main_window_y);
    GetSize(settings.main_window_width, settings.main_window_height);
    effect_palette.GetPosition(settings.text_fx_window_x, settings.text_fx_window_y);
    effect_palette.GetSize(settings.text_fx_window_width, settings.text_fx_window_height);
    settings.text_fx_window_visible = effect_palette.IsVisible();
    DockingPalette& properties = effect_palette.GetPropertiesPalette();
    properties.GetPosition(settings.text_fx_properties_window_x, settings.text_fx_properties_window_y);
    settings.text_fx_properties_window_visible = properties.IsVisible();
}

bool MainWindow::ShowHelpBook()
{
    pid_t opener = 0;
    Path page;
    const bool started = ShowHelp(nullptr, nullptr, &opener, &page);
    const OpenerAnswer answer = started ? WatchOpener(opener) : OpenerAnswer::kFailed;
    if (answer == OpenerAnswer::kOpened)
        return true;
    // Without a browser the user can still read the page: say where it is.
    if (page.IsEmpty()) {
        Path book;
        book.Combine(L"help", GetResourceRoot());
        page.Combine(L"index.html", book);
    }
    if (answer == OpenerAnswer::kNone) {
        // It may still come: a browser that starts slowly keeps its opener
        // waiting too. The page's place is said all the same.
        AlertBox::ShowInfoText(window, L"Help",
            L"The web browser has not shown the help yet.\nIf it does not, open this page in a web browser: %ls",
            {page.GetText()});
        return false;
    }
    AlertBox::ShowErrorText(window, L"Help",
        started ? L"The help could not be opened: the web browser ended at once with a failure.\nOpen this page in "
                  L"a web browser: %ls"
                : L"The help could not be opened: no web browser could be started.\nOpen this page in a web browser: "
                  L"%ls",
        {page.GetText()});
    return false;
}

MainWindow::OpenerAnswer MainWindow::WatchOpener(pid_t opener)
{
    // An opener that finds a browser hands the page over and ends well, or
    // stays while the browser runs; one that finds none ends with a failure
    // of its own status, at once or after its time-outs. Its end is taken
    // as soon as it comes; events go on while it is watched.
    if (opener <= 0)
        return OpenerAnswer::kOpened;
    const auto deadline = std::chrono::steady_clock::now() + opener_watch;
    while (Path::IsApplicationRunning(opener) && std::chrono::steady_clock::now() < deadline) {
        if (!RunPendingEvents())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    int status = 0;
    if (!Path::GetExitStatus(opener, &status))
        return OpenerAnswer::kNone;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? OpenerAnswer::kOpened : OpenerAnswer::kFailed;
}

void MainWindow::UpdateTitle(const wchar_t* name)
{
    SetTitle(std::wstring(L"Quillet: ") + (name ? name : L"Untitled"));
}
