/*
 * Stacks a caption, an input and an error label, and hides differences between a one-line and a
 * multi-line input behind the same calls. Both public constructors go through the private one,
 * which leaves either m_line or m_area null; later code chooses its path by that. Help and counter
 * labels are made on first use and slotted in above the error. For several lines, changes of text
 * size or font lead to fitHeight(), and with a character limit each text change leads to
 * holdToLimit().
 */
#include "widgets/forms/form_field.h"

#include "theme/app_theme.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/quib/quib_text.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>

FormField::FormField(const QString &caption, QWidget *parent)
    : FormField(caption, new QLineEdit, nullptr, parent)
{ }

FormField::FormField(const QString &caption, int minLines, int maxLines, QWidget *parent)
    : FormField(caption, nullptr, new QPlainTextEdit, parent)
{
    // Set before fitHeight() is called below. A most smaller than the least is raised to it: 3 and
    // 1 give a fixed three lines.
    m_minLines = std::max(1, minLines);
    m_maxLines = std::max(m_minLines, maxLines);
    m_area->setTabChangesFocus(true);
    m_area->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The plain-text layout measures the document in lines, wrapped lines included.
    connect(m_area->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged,
        this, &FormField::fitHeight);
    m_area->installEventFilter(this);
    fitHeight();
}

// Exactly one of `line` and `area` must be given; editor() and text() use m_area without a check
// when m_line is null.
FormField::FormField(const QString &caption, QLineEdit *line, QPlainTextEdit *area, QWidget *parent)
    : QWidget(parent)
    , m_caption(new QLabel(caption, this))
    , m_line(line)
    , m_area(area)
    , m_error(new QLabel(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QWidget *input = editor();
    input->setParent(this);
    m_caption->setTextFormat(Qt::PlainText);
    quib::styleText(m_caption, 13, QFont::Medium, ThemeColors::body);
    m_caption->setBuddy(input);
    layout->addWidget(m_caption);
    layout->addSpacing(6);

    input->setAccessibleName(caption);
    layout->addWidget(input);

    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->setContentsMargins(12, 4, 0, 0);
    quib::styleText(m_error, 12, QFont::Normal, ThemeColors::error);
    m_error->hide();
    layout->addWidget(m_error);
}

void FormField::setHelp(const QString &text)
{
    if (!m_help) {
        m_help = new QLabel(this);
        m_help->setObjectName(QStringLiteral("help"));
        m_help->setTextFormat(Qt::PlainText);
        m_help->setWordWrap(true);
        m_help->setContentsMargins(12, 4, 0, 0); // in line with the error text and what is typed
        quib::styleText(m_help, 12, QFont::Normal, ThemeColors::hint);
        // Relies on the constructor having installed a QVBoxLayout. Placing the label just above
        // the error keeps the error last, whichever optional labels exist.
        auto *column = static_cast<QVBoxLayout *>(layout());
        column->insertWidget(column->indexOf(m_error), m_help);
    }
    m_help->setText(text);
    m_help->setVisible(!text.isEmpty());
}

void FormField::setCharacterLimit(int limit)
{
    m_limit = limit;
    // The label and its connection are made only once; a later call just changes the limit, so
    // holdToLimit() is not connected twice.
    if (!m_counter) {
        m_counter = new QLabel(this);
        m_counter->setObjectName(QStringLiteral("counter"));
        m_counter->setTextFormat(Qt::PlainText);
        m_counter->setAlignment(Qt::AlignRight);
        m_counter->setContentsMargins(0, 4, 0, 0);
        quib::styleText(m_counter, 12, QFont::Normal, ThemeColors::hint);
        auto *column = static_cast<QVBoxLayout *>(layout());
        column->insertWidget(column->indexOf(m_error), m_counter);
        if (m_line) {
            connect(m_line, &QLineEdit::textChanged, this, &FormField::holdToLimit);
        } else {
            connect(m_area, &QPlainTextEdit::textChanged, this, &FormField::holdToLimit);
        }
    }
    if (m_line) {
        m_line->setMaxLength(limit);
    }
    holdToLimit();
}

// Cuts the smaller of what is over the limit and what was just added. With a limit of 10, pasting
// 5 characters into 8 gives 13, so min(3, 5) = 3 go. A stored text of 15 with one more typed loses
// min(6, 1) = 1 and stays at 15. Deleting makes the second number negative, so nothing is cut.
void FormField::holdToLimit()
{
    const int length = int(text().size());
    // Only what went in just now is cut, the characters before the cursor; text set from
    // outside (a stored value longer than the limit) stays whole, the counter shows by how much.
    if (const int excess = std::min(length - m_limit, length - m_lastLength);
        m_area && !m_filling && excess > 0) {
        QTextCursor cursor = m_area->textCursor();
        const int end = cursor.position();
        cursor.setPosition(std::max(0, end - excess));
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        // This changes the text and so enters this method again; by then the excess is zero, which
        // ends the recursion.
        cursor.removeSelectedText();
    }
    // Measured afresh, since the cut may have shortened the text. The next change is compared with
    // this length.
    m_lastLength = int(text().size());
    m_counter->setText(QStringLiteral("%1/%2").arg(m_lastLength).arg(m_limit));
    quib::styleText(m_counter, 12, QFont::Normal,
        m_lastLength > m_limit ? ThemeColors::danger : ThemeColors::hint);
}

QWidget *FormField::editor() const
{
    return m_line ? static_cast<QWidget *>(m_line) : m_area;
}

QString FormField::text() const
{
    return m_line ? m_line->text() : m_area->toPlainText();
}

void FormField::setText(const QString &text)
{
    if (m_line) {
        m_line->setText(text);
    } else {
        // setPlainText() reports the change while it runs; the flag lets holdToLimit() update the
        // counter without cutting the text.
        m_filling = true;
        m_area->setPlainText(text);
        m_filling = false;
    }
}

void FormField::setError(const QString &text)
{
    if (text.isEmpty()) {
        clearError();
        return;
    }
    m_error->setText(text);
    m_error->show();
    // Gives screen readers the error along with the input; clearError() takes it away again.
    editor()->setAccessibleDescription(text);
    // The style property is touched only when it really changes, so repeated errors do not restyle
    // the input.
    if (!editor()->property("error").toBool()) {
        AppTheme::setStyleProperty(editor(), "error", true);
    }
}

void FormField::clearError()
{
    m_error->clear();
    m_error->hide();
    editor()->setAccessibleDescription(QString());
    if (editor()->property("error").toBool()) {
        AppTheme::setStyleProperty(editor(), "error", false);
    }
}

QString FormField::error() const
{
    return m_error->text();
}

bool FormField::hasError() const
{
    // Asks isHidden(), not isVisible(), so an error also counts while the form itself is not on
    // screen.
    return !m_error->isHidden();
}

void FormField::setSecret(bool withEye)
{
    Q_ASSERT_X(m_line, "FormField::setSecret", "only a one-line field hides its text");
    if (withEye && !m_eye) {
        m_eye = m_line->addAction(QIcon(), QLineEdit::TrailingPosition);
        // The name is built from the field's own name at this moment, so setObjectName() has to
        // come before setSecret().
        m_eye->setObjectName(objectName() + QStringLiteral("Eye"));
        connect(m_eye, &QAction::triggered, this, [this] { showText(!isTextShown()); });
    }
    showText(false);
}

bool FormField::isTextShown() const
{
    // A field of several lines has no echo mode and counts as shown.
    return !m_line || m_line->echoMode() == QLineEdit::Normal;
}

void FormField::showText(bool shown)
{
    m_line->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    if (m_eye) {
        // An open eye offers to show the hidden text, a crossed-out one to hide it again.
        m_eye->setIcon(
            Icons::icon(shown ? u"visibility_off" : u"visibility", ThemeColors::hint, 20));
        m_eye->setText(shown ? tr("Hide password") : tr("Show password"));
        m_eye->setToolTip(m_eye->text());
    }
}

// A new font or style can change the line spacing, which fitHeight() builds on. The event is only
// observed and still reaches the input.
bool FormField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_area
        && (event->type() == QEvent::Polish || event->type() == QEvent::FontChange
            || event->type() == QEvent::StyleChange)) {
        fitHeight();
    }
    return QWidget::eventFilter(watched, event);
}

// Clamps the number of lines, wrapped ones included, and adds margins and frame. Seven lines in a
// field of 2 to 5 count as 5; with a line spacing of 16, a margin of 4 and a frame of 1 that makes
// 80 + 8 + 2 = 90 pixels.
void FormField::fitHeight()
{
    const int lines = int(m_area->document()->documentLayout()->documentSize().height());
    const int shown = std::clamp(lines, m_minLines, m_maxLines);
    const int height = shown * m_area->fontMetrics().lineSpacing()
        + int(2 * m_area->document()->documentMargin()) + 2 * m_area->frameWidth();
    // Skips the call when the height is already fixed at this value, sparing a needless new
    // layout.
    if (m_area->height() != height || m_area->minimumHeight() != height) {
        m_area->setFixedHeight(height);
    }
}
