#include "platform/qt/qt_backend.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>
#include <QToolButton>

#include <map>

#include "platform/qt/qt_browser_peers.h"
#include "platform/qt/qt_file_chooser.h"
#include "platform/toolbox/alerts.h"
#include "platform/toolbox/input.h"

using namespace toolbox;

namespace qtpeer {

namespace {

// Set while peers are being brought in line with the state, so that the
// changes this makes are not taken for the user's.
bool g_syncing = false;

struct SyncGuard {
    bool saved = g_syncing;
    SyncGuard() { g_syncing = true; }
    ~SyncGuard() { g_syncing = saved; }
};

QString ToQ(const std::wstring& text) { return QString::fromStdWString(text); }

QColor ToQColor(const RGBColor& c) { return QColor::fromRgba64(c.red, c.green, c.blue); }

// A two-state button that never changes its own state: a click is reported
// to the toolbox, which decides (a check box toggles itself there, a radio
// button waits for the window's code).
template <typename Base> class StateButton : public Base {
public:
    using Base::Base;

protected:
    void nextCheckState() override { }
};

class FieldPeer : public QLineEdit {
public:
    FieldPeer(ControlRef control, QWidget* parent)
        : QLineEdit(parent)
        , control_(control)
    {
        // Edits that do not come through keys (paste, drop) reach the state
        // afterwards; the key filter sees only typed characters.
        connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
            if (!g_syncing)
                SetControlText(control_, text.toStdWString());
        });
    }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(e);
            if (key->key() == Qt::Key_Tab) {
                Press(U'\t', kTabKeyCode);
                return true;
            }
        }
        return QLineEdit::event(e);
    }

    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) {
            QLineEdit::keyPressEvent(e); // copy, paste, select all
            return;
        }
        switch (e->key()) {
        case Qt::Key_Backspace: Press(8); return;
        case Qt::Key_Delete: Press(127); return;
        case Qt::Key_Left: Press(28); return;
        case Qt::Key_Right: Press(29); return;
        case Qt::Key_Up: Press(30); return;
        case Qt::Key_Down: Press(31); return;
        case Qt::Key_Return: Press(13, 36); return;
        case Qt::Key_Enter: Press(3, 76); return;
        default: break;
        }
        QString text = e->text();
        if (text.isEmpty()) {
            QLineEdit::keyPressEvent(e); // Home, End and the like
            return;
        }
        for (char32_t ch : text.toStdU32String()) {
            if (!Press(ch))
                return;
        }
    }

private:
    // Hands the key to the toolbox with the field's selection as it is now;
    // false when the field went away meanwhile.
    bool Press(char32_t ch, uint32_t key_code = 0)
    {
        QPointer<FieldPeer> self(this);
        ControlRef c = control_;
        int start = hasSelectedText() ? selectionStart() : cursorPosition();
        int end = hasSelectedText() ? start + int(selectedText().size()) : start;
        SetEditSelection(c, int16_t(start), int16_t(end));
        WindowRef owner = c->owner;
        SetFocus(owner, c);
        PressKey(c, ch, key_code);
        if (!self)
            return false;
        // Tab may have moved the focus to another field.
        if (IsValidWindow(owner) && owner->focus && owner->focus != c && owner->focus->peer)
            static_cast<QWidget*>(owner->focus->peer)->setFocus(Qt::TabFocusReason);
        return true;
    }

    ControlRef control_;
};

class WindowPeer : public QWidget {
public:
    WindowPeer(WindowRef window, QWidget* parent, Qt::WindowFlags flags)
        : QWidget(parent, flags)
        , window_(window)
    {
    }

protected:
    void closeEvent(QCloseEvent* e) override
    {
        e->ignore();
        if (!g_syncing && IsValidWindow(window_))
            ClickCloseBox(window_);
    }
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        if (g_syncing || !IsValidWindow(window_))
            return;
        const Rect& b = window_->bounds;
        if (width() != b.right - b.left || height() != b.bottom - b.top)
            ResizeWindowTo(window_, int16_t(width()), int16_t(height()));
    }
    void moveEvent(QMoveEvent* e) override
    {
        QWidget::moveEvent(e);
        if (g_syncing || !IsValidWindow(window_))
            return;
        QPoint p = geometry().topLeft();
        if (p.x() != window_->bounds.left || p.y() != window_->bounds.top)
            DragWindowTo(window_, int16_t(p.x()), int16_t(p.y()));
    }

private:
    WindowRef window_;
};

QPixmap Swatch(const ButtonContent& content, QSize size)
{
    QPixmap pixmap(size);
    if (content.kind == ContentKind::Picture && content.picture) {
        pixmap.fill(ToQColor(content.picture->fill));
    } else if (content.kind == ContentKind::Icon && content.icon) {
        QPixmap icon(QString::fromStdString(content.icon->file));
        if (!icon.isNull())
            return icon.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        pixmap.fill(Qt::transparent);
    } else {
        pixmap.fill(Qt::transparent);
    }
    return pixmap;
}

} // namespace

class QtBackend : public Backend {
public:
    void WindowShown(WindowRef w) override
    {
        QWidget* peer = EnsureWindowPeer(w);
        SyncGuard guard;
        SyncWindow(w);
        peer->show();
        peer->raise();
    }
    void WindowHidden(WindowRef w) override
    {
        SyncGuard guard;
        if (auto* peer = static_cast<QWidget*>(w->peer))
            peer->hide();
    }
    void WindowChanged(WindowRef w) override
    {
        if (!w->peer)
            return;
        SyncGuard guard;
        SyncWindow(w);
    }
    void WindowDisposing(WindowRef w) override
    {
        auto* peer = static_cast<QWidget*>(w->peer);
        if (!peer)
            return;
        for (auto& c : w->controls)
            c->peer = nullptr;
        w->peer = nullptr;
        SyncGuard guard;
        peer->hide();
        peer->deleteLater();
    }
    void ControlCreated(ControlRef c) override
    {
        if (c->owner->peer)
            MakeControlPeer(c);
    }
    void ControlChanged(ControlRef c) override
    {
        if (!c->peer)
            return;
        SyncGuard guard;
        SyncControl(c);
        for (ControlRef child : c->embedded)
            ControlChanged(child);
    }
    void ControlDisposing(ControlRef c) override
    {
        auto* peer = static_cast<QWidget*>(c->peer);
        c->peer = nullptr;
        if (peer) {
            SyncGuard guard;
            peer->hide();
            peer->deleteLater();
        }
    }
    void MenuChanged(MenuRef menu) override
    {
        for (WindowRef w : Windows()) {
            for (auto& c : w->controls) {
                if (c->menu == menu && c->peer)
                    ControlChanged(c.get());
            }
        }
    }
    void MenuDisposing(MenuRef menu) override { MenuChanged(menu); }

private:
    QWidget* EnsureWindowPeer(WindowRef w)
    {
        if (w->peer)
            return static_cast<QWidget*>(w->peer);
        Qt::WindowFlags flags = Qt::Window;
        QWidget* parent = nullptr;
        switch (w->window_class) {
        case WindowClass::MovableModal:
        case WindowClass::Alert: flags = Qt::Dialog; break;
        case WindowClass::Sheet:
            flags = Qt::Sheet | Qt::Dialog;
            if (IsValidWindow(w->parent))
                parent = static_cast<QWidget*>(w->parent->peer);
            break;
        case WindowClass::Floating:
        case WindowClass::Utility: flags = Qt::Tool; break;
        case WindowClass::Document: break;
        }
        auto* peer = new WindowPeer(w, parent, flags);
        peer->setAttribute(Qt::WA_DeleteOnClose, false);
        w->peer = peer;
        for (auto& c : w->controls)
            MakeControlPeer(c.get());
        return peer;
    }

    void SyncWindow(WindowRef w)
    {
        auto* peer = static_cast<QWidget*>(w->peer);
        const Rect& b = w->bounds;
        peer->setWindowTitle(ToQ(w->title));
        peer->setGeometry(b.left, b.top, b.right - b.left, b.bottom - b.top);
        if (w->window_class == WindowClass::MovableModal || w->window_class == WindowClass::Alert)
            peer->setWindowModality(w->modal_loop ? Qt::ApplicationModal : Qt::NonModal);
    }

    void MakeControlPeer(ControlRef c)
    {
        // Every control sits in the window's content at its window coordinates;
        // embedding shows in the geometry and the visibility, not in the widget
        // tree.
        auto* parent = static_cast<QWidget*>(c->owner->peer);
        QWidget* peer = nullptr;
        switch (c->kind) {
        case ControlKind::PushButton: {
            auto* b = new QPushButton(parent);
            QObject::connect(b, &QAbstractButton::clicked, b, [c] { ClickControl(c); });
            peer = b;
            break;
        }
        case ControlKind::CheckBox: {
            auto* b = new StateButton<QCheckBox>(parent);
            QObject::connect(b, &QAbstractButton::clicked, b, [c] { ClickControl(c); });
            peer = b;
            break;
        }
        case ControlKind::RadioButton: {
            auto* b = new StateButton<QRadioButton>(parent);
            b->setAutoExclusive(false);
            QObject::connect(b, &QAbstractButton::clicked, b, [c] { ClickControl(c); });
            peer = b;
            break;
        }
        case ControlKind::BevelButton: {
            auto* b = new QToolButton(parent);
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
            QObject::connect(b, &QAbstractButton::clicked, b, [c] { ClickControl(c); });
            peer = b;
            break;
        }
        case ControlKind::StaticText: peer = new QLabel(parent); break;
        case ControlKind::GroupBox: peer = new QGroupBox(parent); break;
        case ControlKind::PopupButton: {
            auto* combo = new QComboBox(parent);
            QObject::connect(combo, QOverload<int>::of(&QComboBox::activated), combo, [c](int index) {
                if (!g_syncing)
                    ChoosePopupItem(c, index + 1);
            });
            peer = combo;
            break;
        }
        case ControlKind::EditText: peer = new FieldPeer(c, parent); break;
        case ControlKind::ListView:
        case ControlKind::TreeList: peer = MakeBrowserPeer(c, parent); break;
        case ControlKind::TabControl: peer = MakeTabPeer(c, parent); break;
        default: peer = new QWidget(parent); break;
        }
        peer->setObjectName(QString::fromStdString(c->name));
        peer->setProperty("signature", QString::fromStdString(CodeToText(c->id.signature)));
        peer->setProperty("number", c->id.id);
        c->peer = peer;
        SyncGuard guard;
        SyncControl(c);
    }

    void SyncControl(ControlRef c)
    {
        auto* peer = static_cast<QWidget*>(c->peer);
        const Rect& b = c->bounds;
        peer->setGeometry(b.left, b.top, b.right - b.left, b.bottom - b.top);
        peer->setVisible(IsControlVisible(c));
        peer->setEnabled(c->active);
        if (c->small_system_font || c->font_size > 0 || !c->font_family.empty()) {
            QFont font = peer->font();
            if (!c->font_family.empty())
                font.setFamily(ToQ(c->font_family));
            font.setPointSize(c->font_size > 0 ? c->font_size : 9);
            font.setBold(c->font_style & 0x1);
            font.setItalic(c->font_style & 0x2);
            peer->setFont(font);
        }
        QString text = ToQ(c->text);
        switch (c->kind) {
        case ControlKind::PushButton:
        case ControlKind::CheckBox:
        case ControlKind::RadioButton: {
            auto* button = static_cast<QAbstractButton*>(peer);
            button->setText(text);
            if (c->kind != ControlKind::PushButton) {
                button->setCheckable(true);
                button->setChecked(c->value != 0);
            } else if (c->content.kind == ContentKind::Icon) {
                button->setIcon(QIcon(Swatch(c->content, QSize(16, 16))));
            }
            break;
        }
        case ControlKind::BevelButton: {
            auto* button = static_cast<QToolButton*>(peer);
            button->setText(text);
            QSize inner(std::max(1, b.right - b.left - 8), std::max(1, b.bottom - b.top - 8));
            button->setIconSize(inner);
            button->setIcon(c->content.kind == ContentKind::TextOnly ? QIcon() : QIcon(Swatch(c->content, inner)));
            button->setToolButtonStyle(
                c->content.kind == ContentKind::TextOnly ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
            break;
        }
        case ControlKind::StaticText: static_cast<QLabel*>(peer)->setText(text); break;
        case ControlKind::GroupBox: static_cast<QGroupBox*>(peer)->setTitle(text); break;
        case ControlKind::PopupButton: {
            auto* combo = static_cast<QComboBox*>(peer);
            combo->clear();
            if (c->menu) {
                for (const MenuItem& item : c->menu->items) {
                    if (item.attributes & kMenuItemAttrSeparator)
                        combo->insertSeparator(combo->count());
                    else
                        combo->addItem(ToQ(item.text));
                }
            }
            combo->setCurrentIndex(c->value - 1);
            break;
        }
        case ControlKind::EditText: {
            auto* field = static_cast<QLineEdit*>(peer);
            if (field->text() != text)
                field->setText(text);
            field->setEchoMode(c->password ? QLineEdit::Password : QLineEdit::Normal);
            if (c->selection_end > c->selection_start)
                field->setSelection(c->selection_start, c->selection_end - c->selection_start);
            else
                field->setCursorPosition(c->selection_start);
            break;
        }
        case ControlKind::ListView:
        case ControlKind::TreeList: SyncBrowserPeer(c, peer); break;
        case ControlKind::TabControl: SyncTabPeer(c, peer); break;
        default: break;
        }
    }
};

class QtRunner : public Runner {
public:
    bool RunModalLoop(WindowRef window) override
    {
        QEventLoop loop;
        loops_[window] = &loop;
        if (window->peer)
            static_cast<QWidget*>(window->peer)->setWindowModality(Qt::ApplicationModal);
        int code = loop.exec();
        loops_.erase(window);
        return code == 0;
    }
    void QuitModalLoop(WindowRef window) override
    {
        auto it = loops_.find(window);
        if (it != loops_.end())
            it->second->exit(0);
    }
    bool RunPendingEvents() override
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        return true;
    }

private:
    std::map<WindowRef, QEventLoop*> loops_;
};

class QtColorChooser : public ColorChooser {
public:
    bool Choose(const std::wstring& prompt, const RGBColor& initial, RGBColor* chosen) override
    {
        QColor color = QColorDialog::getColor(ToQColor(initial), nullptr, ToQ(prompt));
        if (!color.isValid())
            return false;
        QRgba64 c = color.rgba64();
        if (chosen)
            *chosen = RGBColor{c.red(), c.green(), c.blue()};
        return true;
    }
};

struct Session::Impl {
    QtBackend backend;
    QtRunner runner;
    QtColorChooser chooser;
    QtFileChooser files; // installs itself
};

Session::Session()
    : impl_(std::make_unique<Impl>())
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    SetBackend(&impl_->backend);
    SetRunner(&impl_->runner);
    SetColorChooser(&impl_->chooser);
}

Session::~Session()
{
    SetBackend(nullptr);
    SetRunner(nullptr);
    SetColorChooser(nullptr);
    for (WindowRef w : Windows()) {
        delete static_cast<QWidget*>(w->peer);
        w->peer = nullptr;
        for (auto& c : w->controls)
            c->peer = nullptr;
    }
}

QWidget* Session::WindowPeer(WindowRef window) const
{
    return IsValidWindow(window) ? static_cast<QWidget*>(window->peer) : nullptr;
}

QWidget* Session::ControlPeer(ControlRef control) const
{
    return control ? static_cast<QWidget*>(control->peer) : nullptr;
}

} // namespace qtpeer
