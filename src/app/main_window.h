// The application's one document window: it owns the project and the panes
// that edit it, and every menu and tool-bar command reaches its command
// table.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "animation/text_data.h"
#include "app/actions_pane.h"
#include "app/document_pane.h"
#include "app/effect_palette.h"
#include "app/recent_projects.h"
#include "app/saved_project.h"
#include "app/swf_preview_window.h"
#include "app/text_pane.h"
#include "app/window_placement.h"
#include "core/path.h"
#include "publish/publish_data.h"
#include "ui/menu.h"
#include "ui/tab_control.h"
#include "ui/window.h"

class XmlDocument;
class XmlWriter;

class MainWindow : public Window {
public:
    // One command of the table: an operation of the window, or none while
    // the command is not available (it is then shown disabled).
    using Operation = bool (MainWindow::*)();
    struct Command {
        toolbox::FourCharCode code;
        Operation operation;
    };
    // The pane numbers, which are also the panes' dialog numbers.
    static constexpr int32_t kTextPane = 1000;
    static constexpr int32_t kDocumentPane = 1001;
    static constexpr int32_t kActionsPane = 1002;

    MainWindow();
    ~MainWindow() override;

    bool OnInit() override;
    bool OnClose() override;
    bool OnCommand(uint32_t command, toolbox::Event* event) override;
    bool OnSize(int32_t width, int32_t height) override;

    // The command table, and the entry of a command (null when unknown).
    static std::span<const Command> Commands();
    static const Command* FindCommand(uint32_t code);
    // Whether the command has an operation yet.
    static bool IsAvailable(uint32_t code);
    // Menus and tool bar show each command of the table enabled exactly when
    // it has an operation.
    void EnableCommands();

    // Whether the command that previews the selected text is offered: only
    // while the Text pane shows a text.
    void EnablePreviewText(bool enable);
    // The effect palette's choice changed (none for a folder row): the
    // effect commands follow it, the current text takes a clone of the
    // effect, and the automatic preview runs as the settings say.
    virtual void OnEffectChosen(text_fx* effect);
    // The palette selects and shows an item's effect, never previewing; the
    // effect commands follow whether it has a row for it.
    bool ShowEffectInPalette(text_fx* effect);
    // The user changed a value of the effect shown in the properties
    // palette and left it: the current text takes the effect as it now is.
    void OnEffectEdited();
    // Whether every field of the properties palette holds a value it takes;
    // at the first that does not, when told to, its alert, and the focus
    // goes back to it.
    bool AcceptEffectValues(bool tell = true);
    // The effect chosen in the palette with the values typed into its
    // properties; null when none is chosen.
    text_fx* GetSelectedEffect();
    // A new clone of it, the chosen effect left as it is.
    text_fx* CloneSelectedEffect();
    // 'mFxd': the chosen effect back to its defaults, shown in the palette.
    bool ResetEffectDefaults();
    // 'mFxs': asks for a name and saves the chosen effect as a new preset
    // in the user's preset tree; false when it could not be saved.
    bool SaveEffectAsPreset();
    // 'mFxl' and 'mFxp': show the palettes.
    bool ShowEffectPalette();
    bool ShowPropertiesPalette();
    // The file a new preset named so goes to, in the folder; empty when
    // every numbered name is taken.
    static Path NewPresetFile(const Path& folder, const std::wstring& name);
    // The folder of the user's tree that mirrors the folder of the preset
    // the effect was read from (its top for an effect without one).
    static Path PresetFolderFor(const text_fx& effect);

    bool RefreshPanes();
    // Commits the Text, Document and Actions panes in that order; the first
    // that refuses ends it with false. On success the publish settings learn
    // the movie's size.
    virtual bool CommitPanes();

    // Commits the panes and builds the movie into the target: every text for
    // a negative item index, else only that one. The QuickTime flag asks for
    // the variant the QuickTime video export reads. False when a pane
    // refused a value (its alert has said so) or the build failed: then
    // `why` (when given) says what the build knows of it; the system's
    // reason at the target is the caller's to add.
    bool BuildPreview(const Path& target, std::int32_t itemIndex, bool quickTime, std::wstring* why = nullptr);
    // The build the publish run calls back; the argument is the main window.
    static bool BuildCallback(const Path& target, bool quickTime, void* argument, std::wstring* why);
    // Whether the project's movie can be built at all, asked by a publish
    // run before it makes any file.
    static bool CheckCallback(void* argument, std::wstring* why);
    // 'mPub': commits the panes and publishes every selected output.
    bool Publish();
    // 'mPbs': commits the panes, then lets the user edit the publish
    // settings; false when the panes refused their values.
    bool EditPublishSettings();
    // 'pref': lets the user edit the application settings; after OK the
    // recent projects, new texts and font buttons follow them.
    bool EditPreferences();
    // The document changed its movie size.
    virtual void OnDocumentResized(text_data* resized);
    // Asks whether to save, stores the window places and ends the loop.
    bool Quit();
    // Opens the help.
    bool ShowHelpBook();
    // "Quillet: " and the name, or "Untitled" without one.
    void UpdateTitle(const wchar_t* name);

    // The project file. New and Open first ask whether to save a document
    // that holds anything; Save asks for a name only while the project has
    // no file. Each answers false when nothing was opened or written.
    bool New();
    bool Open();
    bool Save();
    bool SaveAs();
    bool OpenProject(const Path& path);
    bool SaveProject(const Path& path);
    bool WriteProjectXml(XmlWriter& writer);
    // False when the first element holds no "quillet" element.
    bool ReadProjectXml(const XmlDocument& file);
    // True when the document may be discarded: nothing changed since it was
    // made, opened or saved, or the user saved it or chose not to.
    bool ConfirmSaveChanges();
    // Whether a save now would write anything else than what was last
    // opened, saved or made new, the panes committed as a save commits
    // them: only what the file keeps counts (a selection, a scroll, a
    // palette or a preview does not), and a value a commit would refuse
    // counts as a change. The panes and the project stay as they are. The
    // one answer for the title's mark, the save questions and Quit.
    bool IsModified();
    // The project as it stands counts as unchanged from now on; the title
    // loses its mark of unsaved changes.
    void MarkClean();
    // The title's mark of unsaved changes follows the project after each
    // input of the user (IsModified).
    void UpdateModifiedMark();
    // The document back to a new one, untitled.
    void ResetDocument();
    // Adds the file to the recent projects and names it in the title.
    bool NoteProjectPath(const Path& path);
    // A file handed to the application: opened after the save question.
    bool OnOpenFile(const Path* path) override;
    // The recent-projects submenu under the File menu's Open Recent item.
    bool SetUpRecentMenu();
    // 'abou': the about box, modal over this window.
    bool ShowAbout();
    // 'mExs' and 'mExf': the movie or the authoring document of every text,
    // into a file the user names.
    bool ExportSwf();
    bool ExportFla();
    // What the desktop's opener of the help answered while it was watched
    // (the events going on meanwhile): that it handed the page over (it
    // ended well), that it failed (any other end), or nothing yet.
    enum class OpenerAnswer { kOpened, kFailed, kNone };
    OpenerAnswer WatchOpener(pid_t opener);
    // How long the opener is watched; tests that play the opener set it.
    void SetOpenerWatch(std::chrono::milliseconds watch) { opener_watch = watch; }
    // The note after a successful export: where the file went, and what the
    // export left out of it.
    void TellExported(const Path& file);
    // The alert of an export that failed: what, why as far as known, and
    // the system's reason at the target as its last line.
    void NotExported(const std::wstring& what, const std::wstring& why, const Path& target, int recorded);
    // 'mPva': every text, in the preview window or the external player.
    bool PreviewAll();
    // One text only (its index in the document).
    bool PreviewText(std::int32_t itemIndex);
    // 'mPvt': the text selected in the Text pane; alert 105 without one.
    bool PreviewSelected();
    // Shows the preview file that the last build wrote.
    bool ShowPreview();
    // Ends the external player we started, by force after a while.
    bool StopExternalPreview();

    const Path& GetProjectPath() const { return projectPath; }
    RecentProjects& GetRecentProjects() { return recent_projects; }

    text_data& GetDocument() { return document; }
    publish_data& GetPublishSettings() { return publish_settings; }
    TabControl& GetTabControl() { return tab_control; }
    RadioGroup& GetToolBar() { return tool_bar; }
    TextPane& GetTextPane() { return text_pane; }
    DocumentPane& GetDocumentPane() { return document_pane; }
    ActionsPane& GetActionsPane() { return actions_pane; }
    EffectPalette& GetEffectPalette() { return effect_palette; }
    const Path& GetPreviewPath() const { return previewPath; }
    SwfPreviewWindow& GetPreviewWindow() { return preview_window; }
    pid_t GetPreviewPlayer() const { return preview_player; }

protected:
    // The window's places go into the settings (at quit).
    void StorePlaces();
    // The quit question; the answer's code.
    uint32_t AskQuitQuestion();
    // The palettes where the settings put them, shown as they were; on a
    // first start beside the main window at its place.
    void PlacePalettes(const WindowPlace& main_place);
    // The screen the preview window shows on: the one it is on while it
    // shows or since the user moved it, else the main window's.
    Box PreviewScreen();
    // The preview window, sized and about to show: where it hides neither
    // the text list nor a palette, unless it shows already or the user has
    // moved it since; then where it is. Its whole frame on the screen.
    void PlacePreviewWindow(const Box& screen);
    // The program the external preview runs: quillet-player beside ours.
    virtual Path ExternalPlayerPath() const;

    EffectPalette effect_palette;
    RadioGroup tool_bar;
    TabControl tab_control;
    TextPane text_pane;
    DocumentPane document_pane;
    ActionsPane actions_pane;
    text_data document;
    publish_data publish_settings;
    MenuBar menu_bar;
    RecentProjects recent_projects;
    SwfPreviewWindow preview_window;
    // Where the preview window was last put; it stays where the user moved
    // it from there.
    std::optional<toolbox::Point> preview_placed_at;
    // The external player we started last, and its program; 0 when none.
    pid_t preview_player = 0;
    Path preview_player_path;
    Path previewPath;
    // A preview under way (its player may wait for the movie, handling the
    // user's input meanwhile), and the text of one asked for during it
    // (-1 for every text), made once it is done.
    bool previewing = false;
    std::optional<std::int32_t> preview_asked;
    // Whether the preview shown now leaves the keyboard where it is (the
    // automatic one, as the user walks the effects), and whether the one
    // asked for during another does; a preview the user asks for takes it.
    bool preview_keeps_keyboard = false;
    bool preview_asked_keeps_keyboard = false;
    Path projectPath;
    // The name Save proposes while the project has no file: an example's
    // own for its copy.
    std::wstring untitled_name = L"Untitled.qlt";
    bool preview_text_enabled = false;
    // The project as it was last opened, saved or made new.
    SavedProject saved;
    // A few seconds: an opener that finds no browser may otherwise keep the
    // user waiting for its own time-outs.
    std::chrono::milliseconds opener_watch{3000};
    // Whether the palette's selection is an effect ('mFxd', 'mFxs').
    bool effect_chosen = false;
    // Offers 'mFxd' and 'mFxs' exactly while the palette shows an effect.
    void EnableEffectCommands(bool chosen);
    // The layout as the window's file made it, recorded at the end of OnInit:
    // the window's content, the tab control and the Text pane.
    struct Layout {
        toolbox::Rect window, tab, text_pane;
        bool recorded = false;
    } layout;

private:
    // The preview's movie file in the private folder; false, with why
    // (when given) naming where a private folder was looked for, when no
    // private folder can be had.
    bool MakePreviewPath(std::wstring* why = nullptr);
    void DocumentResized(std::uint32_t);
    bool SaveWithDialog(const std::wstring& proposed);
    // The alert of a save that failed, with the system's reason when found.
    void NotWritten(const Path& path, int recorded);
    // The alert of an open that failed: the text's, and the system's
    // reason (0: none) as its last line.
    void CannotOpen(int32_t text, int problem);
    // Names, once, the fonts of the open project that are not installed
    // and the families that draw them instead.
    void TellReplacedFonts();
    // The folder the save, export and open dialogs start in: the project's,
    // else the last one used, else Documents, else home.
    std::filesystem::path DialogFolder() const;
    // Remembers the folder of a file the user chose in one of them.
    static void NoteChosenFolder(const std::filesystem::path& file);
};
