#include "features/admin/admin_common.h"

#include "theme/theme_colors.h"
#include "widgets/bottom_sheet.h"
#include "widgets/form_field.h"
#include "widgets/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace admin_common {

constexpr int kSheetPadding = 20;
// Clear of the window's lower edge (and of an on-screen keyboard, where there is one).
constexpr int kSheetBottom = 16;

/// The column of a prompt sheet, starting with its heading.
QVBoxLayout *sheetColumn(QWidget *content, const QString &title)
{
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(kSheetPadding, 0, kSheetPadding, 0);
    column->setSpacing(0);
    QLabel *heading
            = labels::styled(title, {18, QFont::ExtraBold, ThemeColors::onSurface}, content);
    heading->setObjectName(QStringLiteral("adminPromptTitle"));
    column->addWidget(heading);
    return column;
}

/// "Cancel" (closes with nothing) and the confirm button side by side, equally wide: the
/// sheet's footer, in view however long the text above it.
QWidget *buttonRow(QWidget *content, QuibButton *confirm)
{
    auto *cancel = new QuibButton(
            QStringLiteral("Cancel"), [content] { BottomSheet::closeSheetOf(content); },
            QuibVariant::secondary, {}, false, true);
    cancel->setObjectName(QStringLiteral("adminPromptCancel"));
    confirm->setObjectName(QStringLiteral("adminPromptConfirm"));
    confirm->setExpand(true);
    auto *footer = new QWidget;
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(kSheetPadding, 20, kSheetPadding, kSheetBottom);
    row->setSpacing(12);
    row->addWidget(cancel, 1);
    row->addWidget(confirm, 1);
    return footer;
}

struct TextSheet
{
    QString title;
    QString initial;
    QString hint;
    int minLines = 3;
    int maxLines = 5;
    QString confirmLabel;
    QuibVariant confirmVariant = QuibVariant::primary;
    bool required = false;
};

QCoro::Task<std::optional<QString>> askText(QWidget *context, TextSheet sheet)
{
    auto *content = new QWidget;
    QVBoxLayout *column = sheetColumn(content, sheet.title);
    auto *field = new FormField(QString(), sheet.minLines, sheet.maxLines, content);
    field->setObjectName(QStringLiteral("adminPromptField"));
    field->captionLabel()->hide();
    field->textArea()->setPlaceholderText(sheet.hint);
    field->textArea()->setAccessibleName(sheet.title);
    field->setText(sheet.initial);
    column->addSpacing(16);
    column->addWidget(field);

    const bool required = sheet.required;
    QWidget *footer = buttonRow(content,
               new QuibButton(
                       sheet.confirmLabel,
                       [content, field, required] {
                           const QString text = field->text().trimmed();
                           if (required && text.isEmpty()) {
                               return; // stays open, without a word: the empty field says it
                           }
                           BottomSheet::closeSheetOf(content, text);
                       },
                       sheet.confirmVariant));

    const QPointer<QPlainTextEdit> input = field->textArea();
    auto answer = BottomSheet::open(context, content, footer); // up once this returns
    if (input) {
        input->moveCursor(QTextCursor::End);
        input->setFocus(Qt::PopupFocusReason);
    }
    const QVariant result = co_await std::move(answer);
    if (result.typeId() == QMetaType::QString) {
        co_return result.toString();
    }
    co_return std::nullopt;
}

} // namespace admin_common

QCoro::Task<bool> confirmAdminAction(QWidget *context, QString confirmLabel, QString message,
                                     QString title, QuibVariant variant)
{
    using namespace admin_common;
    auto *content = new QWidget;
    QVBoxLayout *column = sheetColumn(content, title);
    QLabel *text = labels::styled(message, {13, QFont::Normal, ThemeColors::secondary}, content);
    text->setObjectName(QStringLiteral("adminPromptMessage"));
    column->addSpacing(8);
    column->addWidget(text);
    QWidget *footer = buttonRow(
            content,
            new QuibButton(
                    confirmLabel, [content] { BottomSheet::closeSheetOf(content, true); },
                    variant == QuibVariant::danger ? QuibVariant::danger : QuibVariant::success));
    const QVariant result = co_await BottomSheet::open(context, content, footer);
    co_return result.typeId() == QMetaType::Bool && result.toBool();
}

QCoro::Task<std::optional<QString>> promptReason(QWidget *context, QString confirmLabel,
                                                 QString title, ReasonPrompt prompt)
{
    // Named: g++ 12 destroys a braced temporary inside a co_await twice.
    admin_common::TextSheet sheet{
            .title = title,
            .hint = prompt.hint,
            .minLines = 3,
            .maxLines = 5,
            .confirmLabel = confirmLabel,
            .confirmVariant = prompt.variant == QuibVariant::danger ? QuibVariant::danger
                                                                   : QuibVariant::primary,
            .required = prompt.required};
    co_return co_await admin_common::askText(context, std::move(sheet));
}

QCoro::Task<std::optional<QString>> promptAdminText(QWidget *context, QString initial)
{
    admin_common::TextSheet sheet{.title = QStringLiteral("Edit payment instructions"),
                                  .initial = initial,
                                  .hint = QStringLiteral("Shown to the customer"),
                                  .minLines = 3,
                                  .maxLines = 6,
                                  .confirmLabel = QStringLiteral("Save"),
                                  .confirmVariant = QuibVariant::primary};
    co_return co_await admin_common::askText(context, std::move(sheet));
}

QCoro::Task<std::optional<QString>> promptText(QWidget *context, TextPrompt prompt)
{
    admin_common::TextSheet sheet{.title = prompt.title,
                                  .initial = prompt.initial,
                                  .hint = prompt.hint,
                                  .minLines = prompt.minLines,
                                  .maxLines = prompt.maxLines,
                                  .confirmLabel = prompt.confirmLabel,
                                  .confirmVariant = QuibVariant::primary};
    co_return co_await admin_common::askText(context, std::move(sheet));
}

void runConfirmed(QWidget *owner, AdminConfirm confirm, actions::Work work,
                  actions::Options options)
{
    QPointer<QWidget> self(owner);
    actions::run(owner, [self, confirm, work, options]() -> QCoro::Task<> {
        const bool yes = co_await confirmAdminAction(self, confirm.confirmLabel, confirm.message,
                                                     confirm.title, confirm.variant);
        if (yes && self) {
            actions::run(self, work, options);
        }
    });
}

void runWithReason(QWidget *owner, QString confirmLabel, QString title, ReasonPrompt prompt,
                   std::function<QCoro::Task<>(QString reason)> work, actions::Options options)
{
    QPointer<QWidget> self(owner);
    actions::run(owner, [self, confirmLabel, title, prompt, work, options]() -> QCoro::Task<> {
        const std::optional<QString> reason
                = co_await promptReason(self, confirmLabel, title, prompt);
        if (reason && self) {
            actions::run(self, [work, reason = *reason] { return work(reason); }, options);
        }
    });
}
