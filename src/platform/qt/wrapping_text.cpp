#include "platform/qt/wrapping_text.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace qtpeer {

WrappingText::WrappingText(QWidget* parent)
    : QTextEdit(parent)
{
    setReadOnly(true);
    setAcceptRichText(false);
    setFrameShape(QFrame::NoFrame);
    // Tab walks a message's buttons, not its texts.
    setFocusPolicy(Qt::NoFocus);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document()->setDocumentMargin(0);
    // Drawn on the window's own background in its text colour, as a label
    // is.
    setBackgroundRole(QPalette::Window);
    viewport()->setAutoFillBackground(false);
    QPalette colours = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        colours.setColor(group, QPalette::Text, colours.color(group, QPalette::WindowText));
    setPalette(colours);
}

void WrappingText::SetText(const QString& text)
{
    if (toPlainText() != text)
        setPlainText(text);
}

int WrappingText::NeededHeight(int width) const
{
    QTextDocument measure;
    measure.setDefaultFont(font());
    measure.setDocumentMargin(0);
    measure.setDefaultTextOption(document()->defaultTextOption());
    measure.setPlainText(toPlainText());
    measure.setTextWidth(std::max(1, width - 2 * frameWidth()));
    return int(std::ceil(measure.size().height())) + 2 * frameWidth();
}

int WrappingText::NaturalWidth() const
{
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const QString& line : toPlainText().split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // The room the text cursor takes at a line's end.
    return widest + metrics.averageCharWidth() + 2 * frameWidth();
}

int WrappingText::heightForWidth(int width) const { return std::min(NeededHeight(width), most_height_); }

WrappingMessageBox::WrappingMessageBox(
    Icon icon, const QString& title, const QString& text, StandardButtons buttons, QWidget* parent)
    : QMessageBox(icon, title, text, buttons, parent)
{
    // The text goes into the label's place in the box's grid; the label
    // stays, hidden, so that the box reads and copies its text as ever.
    auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(layout());
    const int index = label && grid ? grid->indexOf(label) : -1;
    if (index < 0)
        return;
    int row = 0, column = 0, rows = 1, columns = 1;
    grid->getItemPosition(index, &row, &column, &rows, &columns);
    text_ = new WrappingText(this);
    text_->setObjectName(QStringLiteral("wrapped_text"));
    text_->setFont(label->font());
    text_->SetText(text);
    QScreen* shown_on = parent ? parent->screen() : screen();
    if (!shown_on)
        shown_on = QGuiApplication::primaryScreen();
    const QRect room = shown_on ? shown_on->availableGeometry() : QRect(0, 0, 1024, 768);
    text_->setMinimumWidth(std::min(text_->NaturalWidth(), std::min(500, room.width() / 2)));
    // The icon, the buttons and the frame keep their room on the screen.
    text_->SetMostHeight(std::max(100, room.height() - 160));
    grid->addWidget(text_, row, column, rows, columns);
    label->hide();
}

QMessageBox::StandardButton Warn(QWidget* parent, const QString& title, const QString& text,
    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton default_button)
{
    WrappingMessageBox box(QMessageBox::Warning, title, text, buttons, parent);
    if (default_button != QMessageBox::NoButton)
        box.setDefaultButton(default_button);
    if (box.exec() == -1)
        return QMessageBox::Cancel;
    return box.standardButton(box.clickedButton());
}

} // namespace qtpeer
