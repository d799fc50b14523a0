// The progress window of a long publish run on Qt's offscreen platform,
// through the real start-up: a video export shows the frame under way and
// the frame count, Cancel stops it at that frame, the old movie stays and
// no alert follows; the question whether to replace a movie and the
// message that closes a run show a long output folder whole. The frames
// come from a stand-in renderer, and the window shows at the run's first
// step, so nothing here depends on the time taken.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <filesystem>
#include <fstream>
#include <string>

#include "../publish/fake_frame_renderer.h"
#include "app/main_window.h"
#include "app/publish_progress_window.h"
#include "core/text_encoding.h"
#include "long_folder.h"
#include "platform/player/recording_player_host.h"
#include "qt_app_fixture.h"

using namespace toolbox;
namespace fs = std::filesystem;

namespace {

// Five seconds of one text at 12 frames a second: sixty frames of video.
const char kProject[] = R"(<xml version="1.0" encoding="UTF-8">
<quillet version_major="1" version_minor="121" platform="mac">
<text_data width="64" height="48" fps="12" bgcolor="0" >
<text_items>
<text_item txt="Long" fnt_name="DejaVu Sans" font_size="20" color="255" x="4" y="4" start_time="0" duration="5000" >
<text_fx name="[None]" />
</text_item>
</text_items>
</text_data>
</quillet>
</xml>
)";

// The texts a window shows, in the order of its controls.
std::vector<std::wstring> Texts(WindowRef w)
{
    std::vector<std::wstring> texts;
    for (auto& c : w->controls)
        if (c->kind == ControlKind::StaticText)
            texts.push_back(c->text);
    return texts;
}

// Renders stand-in frames; at one frame it does what the test asks, as a
// user would while that frame is being rendered.
class ClickingRenderer : public SwfFrameRenderer {
public:
    ClickingRenderer(std::uint32_t at, std::function<void()> act, std::vector<std::uint32_t>& frames)
        : at_(at)
        , act_(std::move(act))
        , frames_(frames)
    {
    }
    bool Open(std::span<const std::uint8_t>, int width, int height, bool, std::string&) override
    {
        width_ = width;
        height_ = height;
        return true;
    }
    bool RenderFrame(std::uint32_t frame, std::vector<std::uint8_t>& rgba, std::string&) override
    {
        frames_.push_back(frame);
        if (frames_.size() == at_ && act_)
            act_();
        rgba = fakerenderer::FakeFrame(frame, width_, height_, true);
        return true;
    }

private:
    std::uint32_t at_;
    std::function<void()> act_;
    std::vector<std::uint32_t>& frames_;
    int width_ = 0, height_ = 0;
};

class PublishProgressQtTest : public apptest::QtAppTest {
protected:
    void SetUp() override
    {
        QtAppTest::SetUp();
        SetPlayerHostFactory([] { return std::make_unique<RecordingPlayerHost>(); });
        PublishProgressWindow::SetShowDelayForTests(std::chrono::milliseconds(0));
    }
    void TearDown() override
    {
        PublishProgressWindow::SetShowDelayForTests(std::chrono::milliseconds(1000));
        SetSwfFrameRendererFactory(nullptr);
        SetPlayerHostFactory(nullptr);
        QtAppTest::TearDown();
    }
};

TEST_F(PublishProgressQtTest, AVideoExportShowsItsFramesAndCancelStopsItKeepingTheOldMovie)
{
    const fs::path out = scratch / "out";
    fs::create_directories(out);
    const fs::path project = scratch / "long.qlt";
    std::ofstream(project) << kProject;
    std::vector<std::uint32_t> frames;
    struct Seen {
        bool shown = false;
        bool modal = false;
        std::vector<std::wstring> texts;
        std::wstring label; // the frame line as its widget shows it
        bool bar_drawn = false;
    } seen;
    std::vector<std::wstring> alerts;
    bool published = true;
    Later([&] {
        MainWindow* main = Application::Get()->GetMainWindow();
        publish_data& settings = main->GetPublishSettings();
        settings.SetOutputFolder(Path(out.wstring()));
        settings.SetUseDefaultNames(false);
        for (const PublishOutputInfo& info : kPublishOutputs)
            settings.SetPublish(info.output, info.output == kPublishQuickTime);
        settings.SetFileName(kPublishQuickTime, L"long.mov");
        settings.quicktime.export_uncompressed_video = true;
        settings.quicktime.match_movie_dimensions = false;
        settings.quicktime.width = 64;
        settings.quicktime.height = 48;
        std::ofstream(out / "long.mov") << "old";

        // At the third frame the user looks at the window and clicks Cancel.
        auto act = [&] {
            WindowRef progress = nullptr;
            for (WindowRef w : Windows())
                if (IsWindowVisible(w) && w->title == L"Publishing")
                    progress = w;
            if (!progress)
                return;
            QApplication::processEvents();
            QWidget* peer = session->WindowPeer(progress);
            seen.shown = peer && peer->isVisible();
            seen.modal = peer && peer->windowModality() == Qt::ApplicationModal;
            seen.texts = Texts(progress);
            for (auto& c : progress->controls) {
                QWidget* control = session->ControlPeer(c.get());
                if (c->kind == ControlKind::StaticText && c->text.find(L"frame") != std::wstring::npos) {
                    auto* area = qobject_cast<QScrollArea*>(control);
                    auto* label = area ? qobject_cast<QLabel*>(area->widget()) : qobject_cast<QLabel*>(control);
                    if (label)
                        seen.label = label->text().toStdWString();
                }
                if (c->kind == ControlKind::UserPane && c->content.picture && c->content.picture->HasPixels())
                    seen.bar_drawn = true;
            }
            ControlRef cancel = FindControlByText(progress, ControlKind::PushButton, L"Cancel");
            auto* button = cancel ? qobject_cast<QAbstractButton*>(session->ControlPeer(cancel)) : nullptr;
            ASSERT_NE(button, nullptr);
            button->click();
        };
        SetSwfFrameRendererFactory([&] { return std::make_unique<ClickingRenderer>(3, act, frames); });
        // The old movie may be replaced; any alert of the run is noted and
        // answered. The watch ends with this step.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            for (WindowRef w : Windows()) {
                if (ControlRef replace = FindControlByText(w, ControlKind::PushButton, L"Replace");
                    replace && IsWindowVisible(w)) {
                    ClickControl(replace);
                    break;
                }
                AlertInfo info;
                if (GetAlertInfo(w, &info) && !info.answered && IsWindowVisible(w)) {
                    alerts.push_back(info.title + L": " + info.message);
                    ClickControl(FindControlByText(w, ControlKind::PushButton, L"OK"));
                }
            }
        });
        watch.start(0);
        published = main->Publish();
        SetSwfFrameRendererFactory(nullptr);
        QuitApplicationEventLoop();
    });
    RunApplication({Path(project.wstring())});
    EXPECT_FALSE(published);
    EXPECT_TRUE(seen.shown);
    EXPECT_TRUE(seen.modal);
    EXPECT_EQ(seen.texts.size(), 2u);
    if (seen.texts.size() == 2) {
        EXPECT_EQ(seen.texts[0], L"Publishing");
        EXPECT_TRUE(seen.texts[1].starts_with(L"Rendering the QuickTime movie: frame 2 of "))
            << WideToUtf8Lossy(seen.texts[1]);
        EXPECT_EQ(seen.label, seen.texts[1]);
    }
    EXPECT_TRUE(seen.bar_drawn);
    // Stopped at the frame the click came in: nothing rendered after it.
    EXPECT_EQ(frames.size(), 3u);
    EXPECT_EQ(alerts, std::vector<std::wstring>{});
    std::ifstream in(out / "long.mov");
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(kept == "old") << "the old movie stays";
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(out))
        left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"long.mov"});
    for (WindowRef w : Windows())
        EXPECT_NE(w->title, L"Publishing") << "the progress window is gone";
}

// A publish into a folder of 200 characters, "Gr\u00fc\u00dfe" among them and
// one of its names longer than a message's box, where the movie is there
// already: the question whether to replace it and the message that closes
// the run each name the folder, and each shows it whole. Its lines break
// where the box ends, none runs past the box's edge, the window stays
// within the screen, and the words can be selected with the mouse, the
// folder coming out of the selection as it is, nothing added where the
// lines break.
TEST_F(PublishProgressQtTest, TheReplaceQuestionAndTheClosingMessageShowALongFolderWholeAndSelectable)
{
    const std::optional<fs::path> long_folder = LongFolder(scratch, 200);
    if (!long_folder)
        GTEST_SKIP() << "the temporary folder's path leaves no room for a folder of 200 characters";
    const fs::path out = *long_folder;
    fs::create_directories(out);
    const std::wstring folder = Utf8ToWide(out.string());
    ASSERT_EQ(folder.size(), 200u);
    std::ofstream(out / "long.swf") << "old";
    const fs::path project = scratch / "long.qlt";
    std::ofstream(project) << kProject;
    struct Seen {
        std::string what; // the question or the closing message
        bool found = false; // a box holding the whole folder
        bool selectable = false;
        bool within = true; // every line inside the box
        bool inside_screen = false; // the whole window
        bool buttons_below = false; // every other control below the text
        int lines = 0;
        std::wstring selected; // what a drag over the whole text selects
    };
    std::vector<Seen> seen;
    WindowRef asked = nullptr; // the replace question, once answered
    bool published = false;
    Later([&] {
        MainWindow* main = Application::Get()->GetMainWindow();
        publish_data& settings = main->GetPublishSettings();
        settings.SetOutputFolder(Path(folder));
        settings.SetUseDefaultNames(false);
        for (const PublishOutputInfo& info : kPublishOutputs)
            settings.SetPublish(info.output, info.output == kPublishSwf);
        settings.SetFileName(kPublishSwf, L"long.swf");
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            for (WindowRef w : Windows()) {
                AlertInfo info;
                const bool alert = GetAlertInfo(w, &info);
                ControlRef replace = FindControlByText(w, ControlKind::PushButton, L"Replace");
                if ((alert && info.answered) || (!alert && (!replace || w == asked)) || !IsWindowVisible(w))
                    continue;
                if (!alert)
                    asked = w;
                QApplication::processEvents();
                Seen look;
                look.what = alert ? "the closing message" : "the replace question";
                const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
                QWidget* window = session->WindowPeer(w);
                look.inside_screen = window && screen.contains(window->frameGeometry());
                for (auto& c : w->controls) {
                    auto* box = qobject_cast<QTextEdit*>(session->ControlPeer(c.get()));
                    if (c->kind != ControlKind::StaticText || !box
                        || box->toPlainText().toStdWString().find(folder) == std::wstring::npos)
                        continue;
                    look.found = true;
                    look.selectable = box->textInteractionFlags() & Qt::TextSelectableByMouse;
                    look.buttons_below = true;
                    for (auto& other : w->controls)
                        if (other->kind != ControlKind::StaticText && IsControlVisible(other.get()))
                            look.buttons_below = look.buttons_below && other->bounds.top >= c->bounds.bottom;
                    const int width = box->viewport()->width();
                    for (QTextBlock b = box->document()->begin(); b.isValid(); b = b.next())
                        for (int i = 0; b.layout() && i < b.layout()->lineCount(); ++i) {
                            ++look.lines;
                            const QTextLine line = b.layout()->lineAt(i);
                            look.within = look.within && line.x() + line.naturalTextWidth() <= width;
                        }
                    // A drag from the first letter to the last.
                    QTextCursor first(box->document()), last(box->document());
                    last.movePosition(QTextCursor::End);
                    QWidget* view = box->viewport();
                    const QPoint from = box->cursorRect(first).center(), to = box->cursorRect(last).center();
                    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, from);
                    QMouseEvent drag(QEvent::MouseMove, QPointF(to), view->mapToGlobal(QPointF(to)), Qt::NoButton,
                        Qt::LeftButton, Qt::NoModifier);
                    QApplication::sendEvent(view, &drag);
                    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, to);
                    look.selected
                        = box->textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n').toStdWString();
                }
                seen.push_back(look);
                ClickControl(alert ? FindControlByText(w, ControlKind::PushButton, L"OK") : replace);
            }
        });
        watch.start(0);
        published = main->Publish();
        QuitApplicationEventLoop();
    });
    RunApplication({Path(project.wstring())});
    EXPECT_TRUE(published);
    std::ifstream in(out / "long.swf", std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(written.starts_with("FWS") || written.starts_with("CWS")) << "the movie was replaced";
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].what, "the replace question");
    EXPECT_EQ(seen[1].what, "the closing message");
    for (const Seen& look : seen) {
        SCOPED_TRACE(look.what);
        EXPECT_TRUE(look.found);
        EXPECT_TRUE(look.selectable);
        EXPECT_TRUE(look.within);
        EXPECT_TRUE(look.inside_screen);
        EXPECT_TRUE(look.buttons_below);
        EXPECT_GT(look.lines, 2);
        EXPECT_NE(look.selected.find(folder), std::wstring::npos) << WideToUtf8Lossy(look.selected);
    }
}

} // namespace
