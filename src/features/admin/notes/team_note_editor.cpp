/*
 * Lets the user type a note and pick its colour, then closes the surrounding sheet with both. The
 * chosen colour is kept by name in m_color, and setColor() is where that name, the checked swatch
 * and the tint of the text field are brought into step, both at the start and after each swatch
 * click. submit() reads the text from the field and the colour from m_color.
 */
#include "features/admin/notes/team_note_editor.h"

#include "models/admin/team_note.h"
#include "theme/theme_colors.h"
#include "widgets/forms/form_field.h"
#include "widgets/prompts/bottom_sheet.h"
#include "widgets/quib/quib_button.h"
#include "widgets/text/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

NoteSwatch::NoteSwatch(const QString &name, const QColor &color, QWidget *parent)
    : QAbstractButton(parent)
    , m_name(name)
    , m_color(color)
{
    setObjectName(QStringLiteral("swatch_") + name);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setToolTip(name);
    setAccessibleName(name);
    setFixedSize(kSize, kSize);
}

void NoteSwatch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int ring = isChecked() ? 3 : 1;
    painter.setPen(QPen(isChecked() ? ThemeColors::primary : ThemeColors::outline, ring));
    painter.setBrush(m_color);
    // Half the pen plus half a pixel, so the ring's outer edge stays 0.5 from the widget's edge in
    // both states: a ring of 3 is inset by 2, a ring of 1 by 1. Checking a swatch therefore
    // thickens the ring inwards.
    const qreal inset = ring / 2.0 + 0.5;
    painter.drawEllipse(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
}

TeamNoteEditor::TeamNoteEditor(
    bool editing, const QString &body, const QString &color, QWidget *parent)
    : QWidget(parent)
    , m_color(color)
{
    setObjectName(QStringLiteral("teamNoteEditor"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 4, 20, 20);
    column->setSpacing(14);
    column->addWidget(
        labels::styled(editing ? QStringLiteral("Edit note") : QStringLiteral("New note"),
            { 18, QFont::Bold, ThemeColors::onSurface }, this));

    m_body = new FormField(QString(), 4, 12, this);
    m_body->captionLabel()->hide();
    m_body->textArea()->setPlaceholderText(QStringLiteral("Write the note (no passwords)"));
    m_body->textArea()->setAccessibleName(QStringLiteral("Note"));
    m_body->setText(body);
    column->addWidget(m_body);

    auto *swatches = new QHBoxLayout;
    swatches->setSpacing(10);
    for (const auto &[name, swatchColor] : TeamNote::palette()) {
        auto *swatch = new NoteSwatch(name, swatchColor, this);
        // The handler keeps its own copy of the name, since the loop's `name` is only a reference
        // into the palette entry.
        connect(swatch, &QAbstractButton::clicked, this, [this, name] { setColor(name); });
        swatches->addWidget(swatch);
        m_swatches.append(swatch);
    }
    swatches->addStretch(1);
    column->addLayout(swatches);

    m_submit = new QuibButton(
        editing ? QStringLiteral("Save note") : QStringLiteral("Add note"), [this] { submit(); },
        QuibVariant::primary, {}, false, true, this);
    m_submit->setObjectName(QStringLiteral("submitNote"));
    column->addWidget(m_submit);
    // Comes last because it touches the text field and every swatch, which must all exist by then.
    setColor(color);
}

void TeamNoteEditor::setColor(const QString &color)
{
    m_color = color;
    for (NoteSwatch *swatch : m_swatches) {
        // Clicking a checkable button toggles it before `clicked` is sent, so a second click on
        // the chosen swatch would leave it unchecked; this sets it again. setChecked() does not
        // emit `clicked`, so the handler is not re-entered. A name that matches no swatch unchecks
        // them all but stays in m_color and is submitted as it is.
        swatch->setChecked(swatch->name() == color);
    }
    // A colour the palette lacks leaves the field as it is.
    const std::optional<QColor> fill = TeamNote::paletteColor(color);
    // QColor::name() gives the #rrggbb form, so pure red becomes "background-color: #ff0000;".
    m_body->textArea()->setStyleSheet(fill
            ? QStringLiteral("QPlainTextEdit { background-color: %1; }").arg(fill->name())
            : QString());
}

void TeamNoteEditor::submit()
{
    const QString body = m_body->text().trimmed();
    if (body.isEmpty()) {
        return;
    }
    // Whoever opened the sheet reads this list by position: the text first, then the colour name.
    BottomSheet::closeSheetOf(this, QStringList { body, m_color });
}

// The text area is also the timer's context object, so the delayed call is dropped if the field is
// destroyed first.
void TeamNoteEditor::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Once the sheet has placed its content, so the focus is not taken back.
    QTimer::singleShot(0, m_body->textArea(),
        [field = m_body->textArea()] { field->setFocus(Qt::OtherFocusReason); });
}
