#include "platform/qt/qt_backend.h"

#include <QAbstractButton>
#include <QAction>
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
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "platform/qt/close_keys.h"
#include "platform/qt/qt_browser_peers.h"
#include "platform/qt/qt_file_chooser.h"
#include "platform/qt/wrapping_text.h"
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

// Why the toolbox moves the keyboard focus, for the peer that takes it: a
// field reached by Tab selects its text, and the focus is marked.
Qt::FocusReason g_focus_reason = Qt::OtherFocusReason;

struct FocusReasonGuard {
    Qt::FocusReason saved = g_focus_reason;
    explicit FocusReasonGuard(Qt::FocusReason reason) { g_focus_reason = reason; }
    ~FocusReasonGuard() { g_focus_reason = saved; }
};

QString ToQ(const std::wstring& text) { return QString::fromStdWString(text); }

// A text a menu shows as it is: Qt takes an "&" for the mark of the letter
// that chooses an item or opens a menu with Alt.
QString MenuText(const std::wstring& text) { return ToQ(text).replace(QLatin1Char('&'), QStringLiteral("&&")); }

// A menu's title with its letter for Alt marked.
QString MarkedTitle(MenuRef menu)
{
    const std::wstring& title = menu->title;
    if (menu->mnemonic < 0 || size_t(menu->mnemonic) >= title.size())
        return MenuText(title);
    const size_t at = size_t(menu->mnemonic);
    return MenuText(title.substr(0, at)) + QLatin1Char('&') + MenuText(title.substr(at));
}

QColor ToQColor(const RGBColor& c) { return QColor::fromRgba64(c.red, c.green, c.blue); }

// Fusion with a mark of its own on the push button that has the keyboard
// focus. Fusion draws a focused button with the outline of the default
// button, so a focused "Don't Save" beside the default "Save" looks like a
// second default and the user cannot tell which one Space presses. The
// focused button gets a frame in the selection colour around its text.
class FocusMarkStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(
        ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override
    {
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element != CE_PushButton || !(option->state & State_HasFocus)
            || !(option->state & State_KeyboardFocusChange))
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(QPen(option->palette.color(QPalette::Active, QPalette::Highlight), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(option->rect).adjusted(3, 3, -3, -3), 2, 2);
        painter->restore();
    }
};

// A two-state button that never changes its own state: a click is reported
// to the toolbox, which decides (a check box toggles itself there, a radio
// button waits for the window's code).
template <typename Base> class StateButton : public Base {
public:
    using Base::Base;

protected:
    void nextCheckState() override { }
};

// A radio button: the arrow keys walk its group, which the toolbox knows.
class RadioPeer : public StateButton<QRadioButton> {
public:
    RadioPeer(ControlRef control, QWidget* parent)
        : StateButton<QRadioButton>(parent)
        , control_(control)
    {
        setAutoExclusive(false);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        char32_t arrow = 0;
        switch (e->key()) {
        case Qt::Key_Left: arrow = 28; break;
        case Qt::Key_Right: arrow = 29; break;
        case Qt::Key_Up: arrow = 30; break;
        case Qt::Key_Down: arrow = 31; break;
        default: break;
        }
        if (arrow == 0 || (e->modifiers() & ~Qt::KeypadModifier) || g_syncing
            || PressKey(control_, arrow) == eventNotHandledErr)
            StateButton<QRadioButton>::keyPressEvent(e);
    }

private:
    ControlRef control_;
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
                EditControlText(control_, text.toStdWString());
        });
    }

    // Tells the toolbox the field's selection as it is now, for a key that
    // acts at the selection.
    void TellSelection()
    {
        int start = hasSelectedText() ? selectionStart() : cursorPosition();
        int end = hasSelectedText() ? start + int(selectedText().size()) : start;
        SetEditSelection(control_, int16_t(start), int16_t(end));
    }

protected:
    // A click in the field is a hit of the control, as on any other one.
    void mousePressEvent(QMouseEvent* e) override
    {
        QPointer<FieldPeer> self(this);
        QLineEdit::mousePressEvent(e);
        if (self && !g_syncing)
            ClickControl(control_);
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
        TellSelection();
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

// The picture's pixels as an image, null for a swatch.
QImage ImageOf(const Picture& picture)
{
    if (!picture.HasPixels())
        return {};
    QImage image(picture.rgba.data(), picture.width, picture.height, picture.width * 4, QImage::Format_RGBA8888);
    return image.copy(); // the picture may change or go while the image lives
}

// A user pane: a container for other controls that shows its picture, when
// it has one, at its top left corner.
class PanePeer : public QWidget {
public:
    PanePeer(ControlRef control, QWidget* parent)
        : QWidget(parent)
        , control_(control)
    {
    }
    void SetPicture(const PicHandle& picture)
    {
        QImage image = picture ? ImageOf(*picture) : QImage();
        if (image.isNull() && image_.isNull())
            return;
        image_ = std::move(image);
        update();
    }
    const QImage& Image() const { return image_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (image_.isNull())
            return;
        QPainter painter(this);
        painter.drawImage(QPoint(0, 0), image_);
    }

private:
    ControlRef control_;
    QImage image_;
};

// The toolbox keeps a line break as a carriage return (a pair of carriage
// return and line feed from a file counts as one break); the peer shows
// paragraphs.
QString ShownLines(const std::wstring& text)
{
    std::wstring shown;
    shown.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\r') {
            shown.push_back(L'\n');
            if (i + 1 < text.size() && text[i + 1] == L'\n')
                ++i;
        } else {
            shown.push_back(text[i]);
        }
    }
    return ToQ(shown);
}

// The peer's text with every paragraph or line separator as a line feed.
QString PeerLines(const QString& raw)
{
    QString lines = raw;
    lines.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    lines.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return lines;
}

std::wstring StoredLines(const QString& raw)
{
    std::wstring text = PeerLines(raw).toStdWString();
    std::replace(text.begin(), text.end(), L'\n', L'\r');
    return text;
}

// An edit field of several lines. Qt edits the text; every typed character
// (Return and Enter included) first passes the field's key filter, and the
// result goes back to the toolbox, which stays the one source of the text.
class TextAreaPeer : public QPlainTextEdit {
public:
    TextAreaPeer(ControlRef control, QWidget* parent)
        : QPlainTextEdit(parent)
        , control_(control)
    {
        setLineWrapMode(QPlainTextEdit::WidgetWidth);
        // Tab walks the window's keyboard order, as from any other field:
        // the text never takes a tab, and a field that hides (its page
        // turned) hands the focus on instead of keeping it unseen.
        setTabChangesFocus(true);
        connect(this, &QPlainTextEdit::textChanged, this, [this] {
            if (!g_syncing)
                EditControlText(control_, StoredLines(document()->toRawText()));
        });
    }

    void Sync(ControlRef c)
    {
        QString shown = ShownLines(c->text);
        if (PeerLines(document()->toRawText()) != shown)
            setPlainText(shown);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // A field the user cannot see (on a page not shown) takes no key.
        if (!TakesKeyboardFocus(control_)) {
            e->ignore();
            return;
        }
        if (!(e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) && control_->key_filter) {
            std::u32string typed;
            if (e->key() == Qt::Key_Return)
                typed = U"\r";
            else if (e->key() == Qt::Key_Enter)
                typed = U"\x03";
            else
                typed = e->text().toStdU32String();
            QPointer<TextAreaPeer> self(this);
            KeyFilterProc filter = control_->key_filter;
            for (char32_t ch : typed) {
                if (!filter(control_, char16_t(ch)))
                    return;
                if (!self)
                    return;
            }
        }
        QPlainTextEdit::keyPressEvent(e);
    }

    void mousePressEvent(QMouseEvent* e) override
    {
        QPointer<TextAreaPeer> self(this);
        QPlainTextEdit::mousePressEvent(e);
        if (self && !g_syncing)
            ClickControl(control_);
    }

private:
    ControlRef control_;
};

// A window: its controls sit in a content widget at their content
// coordinates; the window that carries the menu bar shows it above the
// content, so the toolbox's bounds stay those of the content alone.
class WindowPeer : public QWidget {
public:
    WindowPeer(WindowRef window, QWidget* parent, Qt::WindowFlags flags)
        : QWidget(parent, flags)
        , window_(window)
        , content_(new QWidget(this))
    {
    }

    QWidget* Content() const { return content_; }
    QMenuBar* Bar() const { return bar_; }
    int BarHeight() const { return bar_ ? bar_->sizeHint().height() : 0; }

    // Makes or removes the menu bar; the window keeps its content rectangle.
    QMenuBar* SetHasBar(bool on)
    {
        if (on == (bar_ != nullptr))
            return bar_;
        if (on) {
            bar_ = new QMenuBar(this);
            bar_->setNativeMenuBar(false);
            bar_->show();
            // F10 opens the menu bar, from every window of the program but
            // not past a modal one, as on the desktop.
            auto* open = new QShortcut(QKeySequence(Qt::Key_F10), bar_);
            open->setContext(Qt::ApplicationShortcut);
            QObject::connect(open, &QShortcut::activated, bar_, [this] { OpenBar(); });
        } else {
            delete bar_;
            bar_ = nullptr;
        }
        return bar_;
    }

    // The control whose peer is the widget or holds it; null for a widget of
    // no control of this window.
    ControlRef ControlOf(QWidget* widget) const
    {
        if (!IsValidWindow(window_))
            return nullptr;
        for (QWidget* w = widget; w && w != this && !w->isWindow(); w = w->parentWidget()) {
            for (auto& c : window_->controls) {
                if (c->peer == w)
                    return c.get();
            }
        }
        return nullptr;
    }

    // Escape and Ctrl+W close the window as its close box does.
    void SetClosesOnKeys(bool on)
    {
        if (on == !close_keys_.empty())
            return;
        if (!on) {
            qDeleteAll(close_keys_);
            close_keys_.clear();
            return;
        }
        close_keys_ = AddCloseKeys(this, [this] {
            if (!g_syncing && IsValidWindow(window_))
                ClickCloseBox(window_);
        });
    }

    // The peer's own geometry for the content rectangle of the toolbox.
    void PlaceContent(const Rect& b)
    {
        const int bar = BarHeight();
        setGeometry(b.left, b.top - bar, b.right - b.left, b.bottom - b.top + bar);
        Arrange();
    }

protected:
    void closeEvent(QCloseEvent* e) override
    {
        e->ignore();
        if (!g_syncing && IsValidWindow(window_))
            ClickCloseBox(window_);
    }
    // The focus moves on in the toolbox's keyboard order, not in the order
    // the peers were made: Tab from a window with nothing focused, the
    // arrows on a button, a focused control that hides.
    bool focusNextPrevChild(bool next) override
    {
        if (!IsValidWindow(window_))
            return QWidget::focusNextPrevChild(next);
        ControlRef to = NextKeyboardFocus(window_, ControlOf(QApplication::focusWidget()), next);
        auto* target = to ? static_cast<QWidget*>(to->peer) : nullptr;
        if (!target || !target->isVisible() || !target->isEnabled())
            return QWidget::focusNextPrevChild(next);
        // While peers follow the state (a pane that hides) the toolbox's
        // focus is the state's own business.
        const bool tell = !g_syncing;
        target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        if (tell) {
            SyncGuard guard;
            SetFocus(window_, to);
        }
        return true;
    }
    // A press or release that no control took reaches the window, at its
    // global position, as the toolbox's mouse events carry it.
    void mousePressEvent(QMouseEvent* e) override { Mouse(e, 1); }
    void mouseReleaseEvent(QMouseEvent* e) override { Mouse(e, 2); }
    // Return, Enter and Escape that no control took (a focused button, a
    // check box, nothing focused at all) answer the window through its
    // default and cancel buttons. Qt does this for its own dialogs only.
    void keyPressEvent(QKeyEvent* e) override
    {
        char32_t ch = 0;
        switch (e->key()) {
        case Qt::Key_Return: ch = U'\r'; break;
        case Qt::Key_Enter: ch = 3; break;
        case Qt::Key_Escape: ch = 27; break;
        default: break;
        }
        if (ch == 0 || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) || g_syncing
            || !IsValidWindow(window_) || PressWindowKey(window_, ch) == eventNotHandledErr) {
            QWidget::keyPressEvent(e);
            return;
        }
        e->accept();
    }
    void Mouse(QMouseEvent* e, uint32_t kind)
    {
        if (g_syncing || !IsValidWindow(window_))
            return;
        const uint16_t button = e->button() == Qt::LeftButton ? 1 : e->button() == Qt::RightButton ? 2 : 0;
        if (button == 0)
            return;
        const QPoint at = e->globalPosition().toPoint();
        uint32_t modifiers = 0;
        if (e->modifiers() & Qt::MetaModifier)
            modifiers |= kControlKeyModifier;
        e->setAccepted(MouseInWindow(window_, kind, Point{at.x(), at.y()}, modifiers, button) == noErr);
    }
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        Arrange();
        if (g_syncing || !IsValidWindow(window_))
            return;
        const Rect& b = window_->bounds;
        const int height = std::max(0, this->height() - BarHeight());
        if (width() != b.right - b.left || height != b.bottom - b.top)
            ResizeWindowTo(window_, int16_t(width()), int16_t(height));
    }
    void moveEvent(QMoveEvent* e) override
    {
        QWidget::moveEvent(e);
        if (g_syncing || !IsValidWindow(window_))
            return;
        QPoint p = geometry().topLeft();
        const int top = p.y() + BarHeight();
        if (p.x() != window_->bounds.left || top != window_->bounds.top)
            DragWindowTo(window_, int16_t(p.x()), int16_t(top));
    }

private:
    void OpenBar()
    {
        if (!bar_)
            return;
        activateWindow();
        raise();
        for (QAction* menu : bar_->actions()) {
            if (menu->isEnabled() && menu->isVisible()) {
                bar_->setActiveAction(menu);
                return;
            }
        }
    }

    void Arrange()
    {
        const int bar = BarHeight();
        if (bar_)
            bar_->setGeometry(0, 0, width(), bar);
        content_->setGeometry(0, bar, width(), std::max(0, height() - bar));
    }

    WindowRef window_;
    QWidget* content_;
    QMenuBar* bar_ = nullptr;
    std::vector<QShortcut*> close_keys_;
};

// Tab and Shift+Tab on a control go through the toolbox, as a field's keys
// do: the control hears the key first (a field stores its value, or keeps
// the focus when the value is refused), then the focus moves on in the
// window's keyboard order, and the peer that has it now shows it.
void PressTab(ControlRef c, bool backward)
{
    FocusReasonGuard reason(backward ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    if (auto* field = dynamic_cast<FieldPeer*>(static_cast<QWidget*>(c->peer)))
        field->TellSelection();
    WindowRef owner = c->owner;
    SetFocus(owner, c);
    PressKey(c, U'\t', kTabKeyCode, backward ? kShiftKeyModifier : 0);
    if (IsValidWindow(owner) && owner->focus && owner->focus->peer) {
        auto* to = static_cast<QWidget*>(owner->focus->peer);
        if (!to->hasFocus())
            to->setFocus(g_focus_reason);
    }
}

// Takes Tab and Shift+Tab before the focused widget does (Qt would move the
// focus in the order the peers were made).
class TabKeys : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress || g_syncing)
            return false;
        auto* key = static_cast<QKeyEvent*>(e);
        if ((key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
            || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* window = widget ? dynamic_cast<WindowPeer*>(widget->window()) : nullptr;
        ControlRef c = window ? window->ControlOf(widget) : nullptr;
        if (!c || !TakesKeyboardFocus(c))
            return false;
        PressTab(c, key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier));
        return true;
    }
};

// The controls whose whole text must show: the layouts' sizes are minimums.
// A path keeps its place instead, shortened in the middle (SyncControl).
bool ShowsText(const ControlData& c)
{
    switch (c.kind) {
    case ControlKind::StaticText: return !c.text.empty() && !c.elides_middle;
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
    case ControlKind::PushButton: return !c.text.empty();
    default: return false;
    }
}

// The width the control's peer needs to show its whole text on one line.
int NeededWidth(const ControlData& c)
{
    auto* peer = static_cast<QWidget*>(c.peer);
    if (!peer || c.wraps)
        return 0;
    return peer->sizeHint().width();
}

WindowPeer* PeerOf(WindowRef w) { return IsValidWindow(w) ? static_cast<WindowPeer*>(w->peer) : nullptr; }

// The menu's command key as a shortcut: the command key is Ctrl; the
// modifier bits add Shift (1), Alt (2) and Meta (4).
QKeySequence ShortcutOf(const MenuItem& item)
{
    if (item.command_key == 0 || item.virtual_key)
        return {};
    struct Bit {
        uint8_t bit;
        Qt::KeyboardModifier modifier;
    };
    static constexpr Bit kBits[] = {
        {1, Qt::ShiftModifier},
        {2, Qt::AltModifier},
        {4, Qt::MetaModifier},
    };
    int combined = int(Qt::ControlModifier);
    for (const Bit& b : kBits) {
        if (item.modifiers & b.bit)
            combined |= int(b.modifier);
    }
    if (item.command_key == u'\r')
        return QKeySequence(QKeyCombination::fromCombined(combined | int(Qt::Key_Return)));
    QString key = QString(QChar(char16_t(item.command_key))).toUpper();
    QKeySequence plain(key);
    if (plain.isEmpty())
        return {};
    return QKeySequence(QKeyCombination::fromCombined(combined | plain[0].toCombined()));
}

// What an edit command does to the focused text field when no window
// handled it, as the system's own text fields do.
bool StandardEdit(FourCharCode command)
{
    QWidget* focus = QApplication::focusWidget();
    auto* field = qobject_cast<QLineEdit*>(focus);
    auto* area = qobject_cast<QPlainTextEdit*>(focus);
    if (!field && !area)
        return false;
    struct EditCommand {
        const char code[5];
        void (*line)(QLineEdit*);
        void (*lines)(QPlainTextEdit*);
    };
    static const EditCommand kEdits[] = {
        {"cut ", [](QLineEdit* f) { f->cut(); }, [](QPlainTextEdit* a) { a->cut(); }},
        {"copy", [](QLineEdit* f) { f->copy(); }, [](QPlainTextEdit* a) { a->copy(); }},
        {"past", [](QLineEdit* f) { f->paste(); }, [](QPlainTextEdit* a) { a->paste(); }},
        {"clea", [](QLineEdit* f) { f->del(); }, [](QPlainTextEdit* a) { a->textCursor().removeSelectedText(); }},
        {"sall", [](QLineEdit* f) { f->selectAll(); }, [](QPlainTextEdit* a) { a->selectAll(); }},
    };
    for (const EditCommand& e : kEdits) {
        if (command == Code(e.code)) {
            if (field)
                e.line(field);
            else
                e.lines(area);
            return true;
        }
    }
    return false;
}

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
        FitToText(w);
        SyncGuard guard;
        SyncWindow(w);
        const bool was_shown = peer->isVisible();
        peer->show();
        peer->raise();
        if (!was_shown)
            if (ControlRef button = AnsweringButton(w))
                FocusButton(w, button);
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
    void WindowActivated(WindowRef w) override
    {
        QWidget* peer = PeerOf(w);
        if (!peer || !peer->isVisible())
            return;
        peer->raise();
        peer->activateWindow();
    }
    void WindowDisposing(WindowRef w) override
    {
        auto* peer = static_cast<QWidget*>(w->peer);
        if (!peer)
            return;
        for (auto& c : w->controls)
            c->peer = nullptr;
        w->peer = nullptr;
        if (static_cast<WindowPeer*>(peer)->Bar())
            menus_.clear();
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
        // A label told to wrap after its peer was made takes the peer that
        // wraps (and back).
        if (c->kind == ControlKind::StaticText
            && c->wraps != (dynamic_cast<WrappingText*>(static_cast<QWidget*>(c->peer)) != nullptr)) {
            ControlDisposing(c);
            MakeControlPeer(c);
        }
        {
            SyncGuard guard;
            SyncControl(c);
        }
        // A text set while the window shows fits as the layout's did.
        if (c->owner->peer && static_cast<QWidget*>(c->owner->peer)->isVisible() && !GetAlertInfo(c->owner, nullptr)
            && FitControl(c))
            FitWindowToControls(c->owner);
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
    void FocusChanged(WindowRef w) override
    {
        if (g_syncing || !w->focus || !w->focus->peer)
            return;
        auto* peer = static_cast<QWidget*>(w->focus->peer);
        if (peer->hasFocus())
            return;
        peer->setFocus(g_focus_reason);
        // A text of several lines keeps its selection in its peer; a field
        // given the focus to be typed over shows its whole text selected.
        if (auto* area = dynamic_cast<TextAreaPeer*>(peer); area && w->focus->selection_start == 0
            && w->focus->selection_end > 0 && size_t(w->focus->selection_end) >= w->focus->text.size())
            area->selectAll();
    }
    void MenuChanged(MenuRef menu) override
    {
        SyncMenu(menu);
        for (WindowRef w : Windows()) {
            for (auto& c : w->controls) {
                if (c->menu == menu && c->peer)
                    ControlChanged(c.get());
            }
        }
    }
    void MenuDisposing(MenuRef menu) override
    {
        MenuChanged(menu);
        // The menu leaves the bar now; its shown menu goes once nothing runs
        // in it.
        pending_menus_.erase(menu);
        auto it = menus_.find(menu);
        if (it == menus_.end())
            return;
        if (QMenu* shown = it->second) {
            if (auto* bar = qobject_cast<QMenuBar*>(shown->parentWidget()))
                bar->removeAction(shown->menuAction());
            shown->deleteLater();
        }
        menus_.erase(it);
    }
    void MenuBarChanged() override { BuildMenuBar(); }
    bool FrameMarginsOf(WindowRef w, FrameMargins* margins) override
    {
        auto* peer = PeerOf(w);
        if (!peer || !peer->isVisible())
            return false;
        // The window manager's frame as Qt learned it; none until it framed
        // the window (and never on a platform without one).
        const QRect frame = peer->frameGeometry(), content = peer->geometry();
        if (frame == content)
            return false;
        *margins = FrameMargins{content.left() - frame.left(), content.top() - frame.top(),
            frame.right() - content.right(), frame.bottom() - content.bottom()};
        return true;
    }
    void CursorChanged(ThemeCursor cursor) override
    {
        const bool busy = cursor == ThemeCursor::Watch;
        if (busy == overridden_)
            return;
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
        overridden_ = busy;
    }
    void RestoreCursor() { CursorChanged(ThemeCursor::Arrow); }

private:
    // The button a question is answered with from the keyboard: an alert's
    // default button, or the push button a window put its focus on before
    // it shows (the Replace question's Replace); null for other windows,
    // whose first focus Qt chooses.
    static ControlRef AnsweringButton(WindowRef w)
    {
        if (GetAlertInfo(w, nullptr))
            return GetWindowDefaultButton(w);
        return w->focus && w->focus->kind == ControlKind::PushButton ? w->focus : nullptr;
    }
    // Such a button has the focus as its window shows, and the focus is
    // marked from the start (Fusion marks it only once Tab has moved it),
    // so the user sees which button Space presses before pressing Tab.
    static void FocusButton(WindowRef w, ControlRef button)
    {
        auto* peer = static_cast<QWidget*>(w->peer);
        peer->setAttribute(Qt::WA_KeyboardFocusChange);
        if (button->peer)
            static_cast<QWidget*>(button->peer)->setFocus(Qt::OtherFocusReason);
    }

    // Menus are rebuilt at once unless a menu item is being chosen: the
    // action that runs must not be deleted under it, so the rebuild waits
    // for the event loop.
    void Defer(MenuRef menu)
    {
        if (menu)
            pending_menus_.insert(menu);
        else
            bar_pending_ = true;
        if (flush_queued_)
            return;
        flush_queued_ = true;
        QTimer::singleShot(0, qApp, [this] {
            flush_queued_ = false;
            const bool bar = std::exchange(bar_pending_, false);
            auto pending = std::exchange(pending_menus_, {});
            if (bar) {
                BuildMenuBar();
                return;
            }
            for (MenuRef menu : pending) {
                auto it = menus_.find(menu);
                if (it != menus_.end() && it->second)
                    FillMenu(menu, it->second);
            }
        });
    }

    void BuildMenuBar()
    {
        if (choosing_ > 0) {
            Defer(nullptr);
            return;
        }
        WindowRef target = GetMenuBarWindow();
        SyncGuard guard;
        for (WindowRef w : Windows()) {
            if (WindowPeer* peer = PeerOf(w); peer && w != target && peer->Bar()) {
                peer->SetHasBar(false);
                peer->PlaceContent(w->bounds);
            }
        }
        for (auto& [menu, shown] : menus_)
            delete shown.data();
        menus_.clear();
        WindowPeer* peer = PeerOf(target);
        if (!peer)
            return;
        QMenuBar* bar = peer->SetHasBar(true);
        bar->clear();
        for (MenuRef menu : MenuBarMenus()) {
            QMenu* shown = bar->addMenu(MarkedTitle(menu));
            menus_[menu] = shown;
            FillMenu(menu, shown);
        }
        peer->PlaceContent(target->bounds);
    }

    void FillMenu(MenuRef menu, QMenu* shown)
    {
        SyncGuard guard;
        shown->clear();
        shown->setTitle(ShownTitle(menu));
        shown->setEnabled(menu->enabled);
        for (size_t i = 0; i < menu->items.size(); ++i) {
            const MenuItem& item = menu->items[i];
            if (item.attributes & kMenuItemAttrSeparator) {
                shown->addSeparator();
                continue;
            }
            if (item.submenu) {
                // One shown menu per submenu, kept across refills of its
                // parent; it belongs to the parent's shown menu.
                QPointer<QMenu>& sub = menus_[item.submenu];
                if (!sub)
                    sub = new QMenu(shown);
                FillMenu(item.submenu, sub);
                shown->addMenu(sub)->setEnabled(item.enabled && item.submenu->enabled);
                continue;
            }
            QAction* action = shown->addAction(MenuText(item.text));
            action->setEnabled(item.enabled);
            action->setShortcut(ShortcutOf(item));
            // The menu bar's keys work from every window of the program (the
            // palettes, the preview); Qt leaves them alone while a modal
            // window holds the application, which keeps its own keys.
            action->setShortcutContext(Qt::ApplicationShortcut);
            const int32_t number = int32_t(i + 1);
            QObject::connect(action, &QAction::triggered, action, [this, menu, number] { Choose(menu, number); });
        }
    }

    // Whether the action shows the item's submenu (or, for an item without
    // one, no submenu); a submenu not shown yet matches no action.
    bool ShowsSubmenuOf(QAction* action, const MenuItem& item) const
    {
        if (!item.submenu)
            return action->menu() == nullptr;
        auto it = menus_.find(item.submenu);
        return it != menus_.end() && it->second && action->menu() == it->second.data();
    }

    // A submenu shows the text of the item that carries it.
    QString ShownTitle(MenuRef menu) const
    {
        for (const auto& [parent, shown] : menus_) {
            for (const MenuItem& item : parent->items) {
                if (item.submenu == menu)
                    return MenuText(item.text);
            }
        }
        return MarkedTitle(menu);
    }

    void Choose(MenuRef menu, int32_t item)
    {
        if (g_syncing || !menus_.count(menu) || item > CountMenuItems(menu))
            return;
        const FourCharCode command = menu->items[size_t(item - 1)].command;
        ++choosing_;
        OSStatus status = ChooseMenuItem(menu, item);
        --choosing_;
        if (status == eventNotHandledErr)
            StandardEdit(command);
    }

    // Brings one shown menu in line with its model: in place when only texts,
    // keys and states changed, refilled when its items did.
    void SyncMenu(MenuRef menu)
    {
        auto it = menus_.find(menu);
        if (it == menus_.end() || !it->second)
            return;
        QList<QAction*> actions = it->second->actions();
        bool same = qsizetype(menu->items.size()) == actions.size();
        for (qsizetype i = 0; same && i < actions.size(); ++i) {
            const MenuItem& item = menu->items[size_t(i)];
            same = actions[i]->isSeparator() == bool(item.attributes & kMenuItemAttrSeparator)
                && ShowsSubmenuOf(actions[i], item);
        }
        if (!same) {
            if (choosing_ > 0)
                Defer(menu);
            else
                FillMenu(menu, it->second);
            return;
        }
        SyncGuard guard;
        it->second->setTitle(ShownTitle(menu));
        it->second->setEnabled(menu->enabled);
        for (qsizetype i = 0; i < actions.size(); ++i) {
            const MenuItem& item = menu->items[size_t(i)];
            if (actions[i]->isSeparator())
                continue;
            actions[i]->setText(MenuText(item.text));
            actions[i]->setEnabled(item.enabled);
            actions[i]->setShortcut(ShortcutOf(item));
        }
    }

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
        case WindowClass::Plain: flags = Qt::SplashScreen | Qt::FramelessWindowHint; break;
        }
        auto* peer = new WindowPeer(w, parent, flags);
        peer->setAttribute(Qt::WA_DeleteOnClose, false);
        w->peer = peer;
        for (auto& c : w->controls)
            MakeControlPeer(c.get());
        if (w == GetMenuBarWindow())
            BuildMenuBar();
        return peer;
    }

    void SyncWindow(WindowRef w)
    {
        auto* peer = static_cast<WindowPeer*>(w->peer);
        if (w->shows_modified) {
            // The desktop's mark of unsaved changes stands where Qt's
            // placeholder is; a "[*]" of the title's own is doubled, which
            // Qt shows as it is.
            peer->setWindowTitle(ToQ(w->title).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")) + "[*]");
            peer->setWindowModified(w->modified);
        } else {
            peer->setWindowTitle(ToQ(w->title));
        }
        peer->setMinimumSize(w->min_width, w->min_height + peer->BarHeight());
        peer->PlaceContent(w->bounds);
        peer->setAttribute(Qt::WA_ShowWithoutActivating, w->shows_inactive);
        peer->SetClosesOnKeys(w->closes_on_keys);
        // Alerts and sheets hold the whole application until answered (a
        // sheet sits over its parent window); dialogs that said so, and any
        // window while a modal loop runs for it.
        const bool modal = w->window_class == WindowClass::Alert || w->window_class == WindowClass::Sheet
            || w->modality == WindowModality::AppModal || w->modal_loop;
        const Qt::WindowModality modality = modal ? Qt::ApplicationModal : Qt::NonModal;
        if (modality == peer->windowModality())
            return;
        // Qt takes a change of modality only at a show. A hidden window
        // takes it now; a shown one that is no longer modal keeps it until
        // it hides (it is going). Only a window made modal while it shows
        // is shown again: taking a mapped window off the screen and mapping
        // it again races the window manager, which may leave it unmapped
        // and the application held by a window nobody can see, so dialogs
        // say they are modal before they show.
        if (!peer->isVisible()) {
            peer->setWindowModality(modality);
        } else if (modal) {
            peer->hide();
            peer->setWindowModality(modality);
            peer->show();
        }
    }

    // Grows the control to the width its text needs, to the right, as far
    // as its window can stay as wide as its screen; a text longer than that
    // shows whole in the control's tip (SyncControl). True when it grew.
    bool FitControl(ControlRef c)
    {
        if (!ShowsText(*c) || !c->peer)
            return false;
        const int width = c->bounds.right - c->bounds.left;
        const int needed = NeededWidth(*c);
        if (needed <= width)
            return false;
        const int room = std::min(30000, ScreenOf(c->owner).width() - c->bounds.left - 8);
        const int grown = std::min(needed, room);
        if (grown <= width)
            return false;
        SizeControl(c, int16_t(grown), int16_t(c->bounds.bottom - c->bounds.top));
        return true;
    }

    // Grows the window so that every control lies inside it, keeping the
    // layout's margin on the right.
    void FitWindowToControls(WindowRef w)
    {
        int right = 0;
        for (auto& c : w->controls) {
            if (ShowsText(*c))
                right = std::max<int>(right, c->bounds.right);
        }
        const int width = w->bounds.right - w->bounds.left;
        if (right + 8 > width)
            SizeWindow(w, int16_t(right + 8), int16_t(w->bounds.bottom - w->bounds.top));
    }

    // Wrapped texts (an alert's, a question's) keep their width and take
    // the height they need; what lies below a text moves down by what the
    // text grew, the window grows with them, and it stays on the screen (a
    // text longer than that scrolls in its box).
    void FitWrappedTexts(WindowRef w)
    {
        std::vector<ControlRef> texts;
        for (auto& c : w->controls)
            if (c->kind == ControlKind::StaticText && c->wraps)
                texts.push_back(c.get());
        if (texts.empty())
            return;
        const QRect screen = ScreenOf(w);
        const int window_height = w->bounds.bottom - w->bounds.top;
        const int room = std::max(window_height, screen.height() - 80);
        ControlRef longest = nullptr;
        std::map<ControlRef, int> grown;
        for (ControlRef c : texts) {
            auto* peer = dynamic_cast<WrappingText*>(static_cast<QWidget*>(c->peer));
            const int height = c->bounds.bottom - c->bounds.top;
            const int needed = peer ? peer->NeededHeight(c->bounds.right - c->bounds.left) : height;
            grown[c] = std::max(0, needed - height);
            if (!longest || needed > longest->bounds.bottom - longest->bounds.top + grown[longest])
                longest = c;
        }
        // How far each control moves down: by what the texts above it grew.
        const auto shift_of = [&](ControlRef c) {
            int shift = 0;
            for (ControlRef text : texts)
                if (text != c && text->bounds.bottom <= c->bounds.top)
                    shift += grown[text];
            return shift;
        };
        // How much taller the window grows: as much as its lowest control
        // comes to lie lower.
        const auto growth = [&] {
            int bottom = 0, moved_bottom = 0;
            for (auto& c : w->controls) {
                bottom = std::max<int>(bottom, c->bounds.bottom);
                const auto text = grown.find(c.get());
                moved_bottom = std::max<int>(
                    moved_bottom, c->bounds.bottom + shift_of(c.get()) + (text == grown.end() ? 0 : text->second));
            }
            return std::max(0, moved_bottom - bottom);
        };
        // Too tall for the screen: the longest text gives up the excess and
        // scrolls.
        if (const int excess = window_height + growth() - room; excess > 0)
            grown[longest] = std::max(0, grown[longest] - excess);
        const int taller = growth();
        if (taller <= 0 && std::none_of(texts.begin(), texts.end(), [&](ControlRef c) { return grown[c] > 0; }))
            return;
        std::vector<std::pair<ControlRef, int>> moves;
        for (auto& c : w->controls)
            moves.emplace_back(c.get(), shift_of(c.get()));
        for (const auto& [c, shift] : moves) {
            if (shift)
                MoveControl(c, c->bounds.left, int16_t(c->bounds.top + shift));
            if (const auto text = grown.find(c); text != grown.end() && text->second > 0)
                SizeControl(c, int16_t(c->bounds.right - c->bounds.left),
                    int16_t(c->bounds.bottom - c->bounds.top + text->second));
        }
        SizeWindow(w, int16_t(w->bounds.right - w->bounds.left), int16_t(window_height + taller));
        // Kept on the screen.
        if (w->bounds.bottom > screen.bottom())
            MoveWindow(w, w->bounds.left, int16_t(std::max(screen.top(), screen.bottom() - (window_height + taller))));
    }

    static QRect ScreenOf(WindowRef w)
    {
        QScreen* screen = QGuiApplication::screenAt(QPoint(w->bounds.left, w->bounds.top));
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    }

    // Before a window shows: every text fits its control, and the window
    // its controls. An alert keeps its width; wrapped texts keep theirs and
    // grow downward.
    void FitToText(WindowRef w)
    {
        if (!GetAlertInfo(w, nullptr)) {
            bool grew = false;
            for (auto& c : w->controls)
                grew = FitControl(c.get()) || grew;
            if (grew)
                FitWindowToControls(w);
        }
        FitWrappedTexts(w);
    }

    void MakeControlPeer(ControlRef c)
    {
        // Every control sits in the window's content at its window coordinates;
        // embedding shows in the geometry and the visibility, not in the widget
        // tree.
        QWidget* parent = static_cast<WindowPeer*>(c->owner->peer)->Content();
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
            auto* b = new RadioPeer(c, parent);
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
        case ControlKind::StaticText:
            peer = c->wraps ? static_cast<QWidget*>(new WrappingText(parent)) : new QLabel(parent);
            break;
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
        case ControlKind::EditText:
            peer = c->multiline ? static_cast<QWidget*>(new TextAreaPeer(c, parent)) : new FieldPeer(c, parent);
            break;
        case ControlKind::ListView:
        case ControlKind::TreeList: peer = MakeBrowserPeer(c, parent); break;
        case ControlKind::TabControl: peer = MakeTabPeer(c, parent); break;
        default: peer = new PanePeer(c, parent); break;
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
        peer->setToolTip(ToQ(c->help_tag));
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
            if (c->kind == ControlKind::PushButton)
                static_cast<QPushButton*>(peer)->setDefault(GetWindowDefaultButton(c->owner) == c);
            if (c->kind != ControlKind::PushButton) {
                button->setCheckable(true);
                button->setChecked(c->value != 0);
            }
            if (c->content.kind == ContentKind::Icon)
                button->setIcon(QIcon(Swatch(c->content, QSize(16, 16))));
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
        case ControlKind::StaticText: {
            if (auto* wrap = dynamic_cast<WrappingText*>(peer)) {
                wrap->SetText(text);
                break;
            }
            auto* label = static_cast<QLabel*>(peer);
            if (c->elides_middle) {
                // A long folder keeps its start and its end, so that it can
                // still be told from its neighbours; the tip shows it whole.
                const QString shown
                    = label->fontMetrics().elidedText(text, Qt::ElideMiddle, label->contentsRect().width());
                if (shown != text && c->help_tag.empty())
                    peer->setToolTip(text);
                text = shown;
            }
            label->setText(text);
            break;
        }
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
            if (c->multiline) {
                static_cast<TextAreaPeer*>(peer)->Sync(c);
                break;
            }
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
        case ControlKind::UserPane:
            static_cast<PanePeer*>(peer)->SetPicture(
                c->content.kind == ContentKind::Picture ? c->content.picture : PicHandle());
            break;
        default: break;
        }
        // A text longer than its control could grow shows whole in its tip.
        if (c->help_tag.empty() && ShowsText(*c) && NeededWidth(*c) > b.right - b.left)
            peer->setToolTip(text);
    }

    std::map<MenuRef, QPointer<QMenu>> menus_;
    std::set<MenuRef> pending_menus_;
    int choosing_ = 0;
    bool bar_pending_ = false;
    bool flush_queued_ = false;
    bool overridden_ = false;
};

class QtRunner : public Runner {
public:
    bool RunModalLoop(WindowRef window) override
    {
        // Once the application is quitting no dialog waits for the user.
        if (quitting_)
            return false;
        QEventLoop loop;
        loops_[window] = &loop;
        if (window->peer) {
            // Modality set on a shown window takes effect at its next show;
            // the program's dialogs are modal before they show, so this is
            // for a window shown as a modeless one first.
            auto* peer = static_cast<QWidget*>(window->peer);
            if (peer->windowModality() != Qt::ApplicationModal) {
                const bool shown = peer->isVisible();
                peer->hide();
                peer->setWindowModality(Qt::ApplicationModal);
                if (shown)
                    peer->show();
            }
        }
        stack_.push_back(window);
        int code = loop.exec();
        loops_.erase(window);
        stack_.pop_back();
        exit_asked_.erase(window);
        // The loop below ours may have been answered meanwhile.
        ExitAnswered();
        return code == 0 && !quitting_;
    }
    void QuitModalLoop(WindowRef window) override
    {
        if (loops_.count(window)) {
            exit_asked_.insert(window);
            ExitAnswered();
        }
    }
    bool RunPendingEvents() override
    {
        // Once the application is quitting nothing more is waited for.
        if (quitting_)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        return !quitting_;
    }
    bool RunApplicationLoop() override
    {
        // A quit asked before the loop began (a signal during start-up) ends
        // it at once.
        if (!quit_asked_)
            QApplication::exec();
        const bool asked = quit_asked_;
        quit_asked_ = quitting_ = false;
        return asked;
    }
    // Ends every loop: the dialogs still open answer as cancelled. (Not
    // quit(), which first asks every window to close: here a close box is a
    // command of the window's own.)
    void QuitApplicationLoop() override
    {
        quit_asked_ = true;
        quitting_ = true;
        QCoreApplication::exit(0);
    }

private:
    std::map<WindowRef, QEventLoop*> loops_;
    // The running loops, innermost last, and those asked to end. Loops end
    // innermost first: an alert answered while another waits to show (that
    // one runs its loop inside ours) ends once the waiting one is answered.
    std::vector<WindowRef> stack_;
    std::set<WindowRef> exit_asked_;

    static bool AlertWaitsToShow(WindowRef except)
    {
        for (WindowRef w : Windows()) {
            AlertInfo info;
            if (w != except && GetAlertInfo(w, &info) && !info.answered && !IsWindowVisible(w))
                return true;
        }
        return false;
    }
    void ExitAnswered()
    {
        if (stack_.empty())
            return;
        WindowRef top = stack_.back();
        if (!exit_asked_.count(top))
            return;
        if (GetAlertInfo(top, nullptr) && AlertWaitsToShow(top))
            return;
        loops_[top]->exit(0);
    }
    bool quitting_ = false;
    bool quit_asked_ = false;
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
    TabKeys tab_keys;
    std::vector<QMetaObject::Connection> screens;
};

namespace {

// The toolbox learns the screens' usable areas, the primary screen first.
void TellScreens()
{
    std::vector<Rect> rects;
    QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary) {
        screens.removeAll(primary);
        screens.prepend(primary);
    }
    for (QScreen* screen : screens) {
        QRect a = screen->availableGeometry();
        auto clamp = [](int v) { return int16_t(std::clamp(v, -32768, 32767)); };
        rects.push_back(
            Rect{clamp(a.top()), clamp(a.left()), clamp(a.top() + a.height()), clamp(a.left() + a.width())});
    }
    SetScreenRects(rects);
}

} // namespace

Session::Session()
    : impl_(std::make_unique<Impl>())
{
    QApplication::setStyle(new FocusMarkStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
    SetBackend(&impl_->backend);
    SetRunner(&impl_->runner);
    SetColorChooser(&impl_->chooser);
    QCoreApplication::instance()->installEventFilter(&impl_->tab_keys);
    TellScreens();
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    impl_->screens = {QObject::connect(app, &QGuiApplication::screenAdded, app, [] { TellScreens(); }),
        QObject::connect(app, &QGuiApplication::screenRemoved, app, [] { TellScreens(); }),
        QObject::connect(app, &QGuiApplication::primaryScreenChanged, app, [] { TellScreens(); })};
    // A menu bar set before the session began is shown now.
    impl_->backend.MenuBarChanged();
}

Session::~Session()
{
    QCoreApplication::instance()->removeEventFilter(&impl_->tab_keys);
    for (auto& connection : impl_->screens)
        QObject::disconnect(connection);
    impl_->backend.RestoreCursor();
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
