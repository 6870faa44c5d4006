/*
 * Asks for a day count in a bottom sheet and returns it from a coroutine. One confirm lambda
 * serves both the button and the Return key, and closes the sheet with an int once the field
 * parses to a number in range. The coroutine waits for the sheet to close, then returns that int,
 * or nullopt for any other answer.
 */
#include "features/admin/vpn/vpn_days_prompt.h"

#include "theme/theme_colors.h"
#include "widgets/forms/form_field.h"
#include "widgets/prompts/bottom_sheet.h"
#include "widgets/quib/quib_button.h"
#include "widgets/text/labels.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace vpn_days_prompt {

constexpr int kMostDays = 3650;

/// The days typed, when they are a whole number from 1 to kMostDays.
std::optional<int> daysIn(const QString &typed)
{
    bool ok = false;
    // toInt() clears ok for empty text and for digits too large for an int, so "99999999999" is
    // refused just as "0" and "3651" are, while "3650" passes.
    const int days = typed.trimmed().toInt(&ok);
    if (!ok || days < 1 || days > kMostDays) {
        return std::nullopt;
    }
    return days;
}

} // namespace vpn_days_prompt

QCoro::Task<std::optional<int>> promptDays(QWidget *context, std::optional<int> previous)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 0, 20, 16);
    column->setSpacing(16);
    QLabel *heading = labels::styled(
        QStringLiteral("Add days"), { 18, QFont::ExtraBold, ThemeColors::onSurface }, content);
    heading->setObjectName(QStringLiteral("promptTitle"));
    column->addWidget(heading);

    auto *field = new FormField(QString(), content);
    field->setObjectName(QStringLiteral("promptField"));
    field->captionLabel()->hide();
    QLineEdit *input = field->input();
    // The pattern also matches empty text, so the field can be cleared while typing; the range is
    // checked by daysIn() on confirming.
    input->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), input));
    input->setPlaceholderText(QStringLiteral("Days (1 - 3650)"));
    input->setAccessibleName(QStringLiteral("Days"));
    input->setInputMethodHints(Qt::ImhDigitsOnly);
    field->setText(previous ? QString::number(*previous) : QStringLiteral("30"));
    column->addWidget(field);

    // Only a number in range closes the sheet; anything else leaves it open, without a word.
    const auto confirm = [content, field] {
        if (const std::optional<int> days = vpn_days_prompt::daysIn(field->text())) {
            BottomSheet::closeSheetOf(content, *days);
        }
    };
    auto *add = new QuibButton(QStringLiteral("Add days"), confirm, QuibVariant::primary);
    add->setObjectName(QStringLiteral("promptConfirm"));
    add->setExpand(true);
    column->addWidget(add);
    QObject::connect(input, &QLineEdit::returnPressed, content, confirm);

    // The field belongs to content, which is handed to open(), so the pointer is guarded in case
    // it is gone afterwards. Focus has to be set before the co_await, which resumes after the
    // sheet has closed.
    const QPointer<QLineEdit> focus = input;
    auto closed = BottomSheet::open(context, content); // up at once
    if (focus) {
        focus->setFocus(Qt::PopupFocusReason);
    }
    const QVariant answer = co_await std::move(closed);
    // The type is checked first because toInt() on an empty QVariant gives 0, which would pass for
    // an answer.
    if (answer.typeId() != QMetaType::Int) {
        co_return std::nullopt;
    }
    co_return answer.toInt();
}
