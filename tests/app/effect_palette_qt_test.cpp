// The effect palette, its properties palette and the save-new-effect dialog
// on Qt's offscreen platform, through the real start-up with the preset tree
// the build installs: every control is bound to its widget, the tree view
// shows the rows in the tree's order, the chosen effect's controls appear in
// the properties palette, and choosing a preset gives the selected text a
// clone and hands the preview a movie.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTreeView>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <string>

#include "animation/text_fx.h"
#include "app/main_window.h"
#include "platform/player/recording_player_host.h"
#include "qt_app_fixture.h"

using namespace toolbox;
using apptest::QRectOf;
namespace fs = std::filesystem;

namespace {

const char kProject[] = R"(<xml version="1.0" encoding="UTF-8">
<quillet version_major="1" version_minor="121" platform="mac">
<text_data width="320" height="240" fps="12" bgcolor="0" >
<text_items>
<text_item txt="Hello" fnt_name="Liberation Sans" font_size="40" color="255" x="10" y="10" start_time="0" >
<text_fx name="[None]" />
</text_item>
<text_item txt="World" fnt_name="Liberation Sans" font_size="40" color="65280" x="10" y="120" start_time="0" >
<text_fx name="[None]" />
</text_item>
</text_items>
</text_data>
</quillet>
</xml>
)";

class EffectPaletteQtTest : public apptest::RecordingPlayerAppTest { };

ControlRef Find(WindowRef window, const char (&code)[5], int32_t number)
{
    ControlRef c = nullptr;
    GetControlByID(window, ControlID{Code(code), number}, &c);
    return c;
}

} // namespace

TEST_F(EffectPaletteQtTest, ThePalettesShowTheTreeAndTheChosenEffectAndChoosingPreviewsTheText)
{
    const fs::path project = scratch / "two.qlt";
    std::ofstream(project) << kProject;
    AppSettings::Get().auto_preview = kAutoPreviewText;
    bool ran = false, dialog_checked = false;
    std::vector<std::uint8_t> movie;
    std::wstring effect_column;
    Later([&] {
        ran = true;
        EffectPalette& palette = Main()->GetEffectPalette();
        WindowRef w = *palette.GetWindowRefPtr();
        ASSERT_TRUE(IsWindowVisible(w));
        QWidget* peer = session->WindowPeer(w);
        ASSERT_NE(peer, nullptr);

        // The layout's controls, bound and drawn by their widgets.
        ControlRef tree_control = Find(w, "tFxl", 2000);
        ControlRef popup_control = Find(w, "dAut", 2000);
        ASSERT_NE(tree_control, nullptr);
        ASSERT_NE(popup_control, nullptr);
        EXPECT_EQ(*palette.GetTree().GetControlHandle(), tree_control);
        EXPECT_EQ(*palette.GetAutoPreviewPopup().GetControlHandle(), popup_control);
        auto* view = qobject_cast<QTreeView*>(session->ControlPeer(tree_control));
        auto* combo = qobject_cast<QComboBox*>(session->ControlPeer(popup_control));
        ASSERT_NE(view, nullptr);
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(view->geometry(), QRectOf(tree_control->bounds));
        ASSERT_EQ(combo->count(), 3);
        EXPECT_EQ(combo->itemText(1), "Current Text");
        EXPECT_EQ(combo->currentIndex(), 1);

        // The view lists the top rows in the tree's order, top to bottom.
        QApplication::processEvents();
        std::vector<std::wstring> shown;
        for (const TreeList::Row& row : palette.GetTree().ShownRows())
            if (row.depth == 0)
                shown.push_back(*row.item->text);
        QAbstractItemModel* model = view->model();
        ASSERT_EQ(model->rowCount(), int(shown.size()));
        int previous_top = -1;
        for (int i = 0; i < model->rowCount(); ++i) {
            const QModelIndex index = model->index(i, 0);
            EXPECT_EQ(model->data(index).toString().toStdWString(), shown[size_t(i)]);
            const QRect rect = view->visualRect(index);
            EXPECT_GT(rect.top(), previous_top);
            previous_top = rect.top();
        }
        // The family folders come first, with the desktop's folder icon.
        EXPECT_EQ(shown.front(), L"Bounce");
        EXPECT_FALSE(model->data(model->index(0, 0), Qt::DecorationRole).value<QIcon>().isNull());
        const QImage grab = view->grab().toImage();
        EXPECT_FALSE(grab.isNull());

        // The first text selected, a preset chosen: the text takes a clone
        // and the preview host gets the movie of that text.
        ControlRef list = Find(*Main()->GetWindowRefPtr(), "lTxt", MainWindow::kTextPane);
        ASSERT_NE(list, nullptr);
        ClickBrowserItem(list, 1);
        EffectsList& tree = palette.GetTree();
        TreeItemHandle bounce = nullptr;
        for (const TreeList::Row& row : tree.ShownRows())
            if (row.item->text == std::wstring(L"Bounce"))
                bounce = row.item;
        ASSERT_NE(bounce, nullptr);
        tree.Expand(bounce, kTreeOpen);
        TreeItemHandle drop = nullptr;
        for (TreeItemHandle child = tree.GetFirstChild(bounce); child; child = tree.GetNextSibling(child))
            if (text_fx* effect = tree.GetEffect(child); effect && effect->name == L"Drop")
                drop = child;
        ASSERT_NE(drop, nullptr);
        ClickBrowserItem(tree_control, drop->id);
        QApplication::processEvents();
        auto& player = *static_cast<RecordingPlayerHost*>(Main()->GetPreviewWindow().GetHost());
        movie = player.last_movie;
        const auto& rows = Main()->GetTextPane().GetList().Rows();
        if (!rows.empty() && rows[0].cells.size() > 1)
            effect_column = rows[0].cells[1].text.value_or(L"");

        // The properties palette holds the effect's controls.
        DockingPalette& properties = palette.GetPropertiesPalette();
        QWidget* properties_peer = session->WindowPeer(*properties.GetWindowRefPtr());
        ASSERT_NE(properties_peer, nullptr);
        EXPECT_EQ(properties_peer->windowTitle(), "Drop");
        ASSERT_NE(properties.GetShownEffect(), nullptr);
        QWidget* apply = session->ControlPeer(*properties.GetShownEffect()->panel->apply_popup.GetControlHandle());
        ASSERT_NE(apply, nullptr);
        EXPECT_TRUE(apply->isVisible());
        EXPECT_TRUE(properties_peer->isAncestorOf(apply));

        // The save dialog's layout, cancelled through its widget.
        Later([&] {
            WindowRef dialog = FrontWindow();
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->name, "IDD_SAVE_NEW_EFFECT");
            for (FourCharCode code : {Code("eNam"), Code("ok  "), Code("not!")}) {
                ControlRef c = nullptr;
                GetControlByID(dialog, ControlID{code, 2004}, &c);
                ASSERT_NE(c, nullptr) << code;
                EXPECT_NE(session->ControlPeer(c), nullptr) << code;
            }
            dialog_checked = true;
            auto* cancel = qobject_cast<QAbstractButton*>(session->ControlPeer(Find(dialog, "not!", 2004)));
            ASSERT_NE(cancel, nullptr);
            cancel->click();
        });
        EXPECT_TRUE(Main()->SaveEffectAsPreset());
        QuitApplicationEventLoop();
    });
    RunApplication({Path(project.wstring())});
    EXPECT_TRUE(ran);
    EXPECT_TRUE(dialog_checked);
    EXPECT_EQ(effect_column, L"Drop");
    const std::string bytes(movie.begin(), movie.end());
    EXPECT_NE(bytes.find("FX_0"), std::string::npos);
    EXPECT_EQ(bytes.find("FX_1"), std::string::npos);
}

// The palette's rows keep their order and their room at any size: resized
// by the window system to nothing and to the whole screen, the list, the
// Auto Preview label and its popup lie inside the window, none over another,
// the list above the row.
TEST_F(EffectPaletteQtTest, ThePalettesRowsKeepTheirLayoutAtAnySize)
{
    struct Shown {
        QSize size;
        std::vector<std::string> problems;
    };
    std::vector<Shown> sizes;
    Later([&] {
        EffectPalette& palette = Main()->GetEffectPalette();
        palette.Show(true);
        WindowRef w = *palette.GetWindowRefPtr();
        QWidget* window = session->WindowPeer(w);
        ASSERT_NE(window, nullptr);
        const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
        for (QSize asked : {QSize(1, 1), screen, QSize(1, 1), QSize(screen.width(), 1), QSize(1, screen.height())}) {
            window->resize(asked);
            QApplication::processEvents();
            Shown shown{window->size(), {}};
            struct Placed {
                std::string name;
                QRect rect;
            };
            std::vector<Placed> placed;
            for (auto& c : w->controls) {
                QWidget* peer = session->ControlPeer(c.get());
                if (!peer || !peer->isVisible())
                    continue;
                const QRect rect(peer->mapTo(window, QPoint(0, 0)), peer->size());
                const std::string name = c->name.empty() ? CodeToText(c->id.signature) : c->name;
                if (!window->rect().contains(rect))
                    shown.problems.push_back(name + " leaves the window");
                if (rect.width() <= 0 || rect.height() <= 0)
                    shown.problems.push_back(name + " has no room");
                for (const Placed& other : placed)
                    if (other.rect.intersects(rect))
                        shown.problems.push_back(name + " overlaps " + other.name);
                placed.push_back({name, rect});
            }
            // The list stays above the Auto Preview row.
            QWidget* tree = session->ControlPeer(*palette.GetTree().GetControlHandle());
            QWidget* popup = session->ControlPeer(*palette.GetAutoPreviewPopup().GetControlHandle());
            if (tree && popup && tree->geometry().bottom() >= popup->geometry().top())
                shown.problems.push_back("the list reaches the Auto Preview row");
            if (placed.size() < 3)
                shown.problems.push_back("only " + std::to_string(placed.size()) + " controls shown");
            sizes.push_back(shown);
        }
        QuitApplicationEventLoop();
    });
    RunApplication({});
    ASSERT_EQ(sizes.size(), 5u);
    for (const Shown& shown : sizes)
        EXPECT_EQ(shown.problems, std::vector<std::string>{}) << shown.size.width() << "x" << shown.size.height();
    // The smallest size still shows a list of a few rows.
    EXPECT_GE(sizes[0].size.height(), 100);
}
