/*
 * Gives the platform settings forms one look and one way to report what the server said. A page
 * makes its form with newForm, places it with column and sends through formAction; said turns the
 * server's reply into the text to show, and secretKept settles a write-only field after a
 * successful save.
 */
#include "features/admin/platform/platform_form_kit.h"

#include "core/api_exception.h"
#include "data/admin/admin_platform_api.h"
#include "data/server_message.h"
#include "widgets/forms/form_field.h"
#include "widgets/forms/form_frame.h"
#include "widgets/pages/scroll_column.h"
#include "widgets/pages/surface_page.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace platform_form_kit {

// Settings read best in a column of their own on a wide window.
constexpr int kMaxWidth = 720;

FormFrame *newForm(const QString &submitLabel)
{
    return new FormFrame({ .submitLabel = submitLabel,
        .fieldsInCard = true,
        .cardPadding = 16,
        .failures = { .where = FormFrame::Failures::Where::fieldNotice } });
}

QWidget *column(const QList<QWidget *> &widgets)
{
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    for (QWidget *widget : widgets) {
        layout->addWidget(widget);
    }
    return new SurfacePage(new ScrollColumn(content, kMaxWidth, ScrollColumn::kRecordMargins));
}

void markSecret(FormField *field, bool withEye)
{
    // The hints set here replace earlier ones, while markNumeric adds to what is there. A field
    // that needs both must be marked secret first.
    field->setSecret(withEye);
    field->input()->setInputMethodHints(
        Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
}

void markNumeric(FormField *field)
{
    field->input()->setInputMethodHints(field->input()->inputMethodHints() | Qt::ImhPreferNumbers);
}

FieldRule wholeNumberRule()
{
    return { &admin_platform::blankOrWhole, QStringLiteral("Enter a whole number.") };
}

AdminAction formAction(QWidget *page, FormFrame *form)
{
    AdminAction action(page);
    action.busy([form](bool busy) { form->setBusy(busy); }).notice(QStringLiteral("Saved."));
    return action;
}

void secretKept(FormField *field, const QString &sent, bool sentOne)
{
    if (!sentOne) {
        return;
    }
    field->setHelp(kKeepSecret);
    // The field may have been edited while the request ran. If "abc" was sent and it now holds
    // "abcd", the newer text stays.
    if (field->text() == sent) {
        field->setText(QString());
    }
}

QCoro::Task<QString> said(QCoro::Task<ServerMessage> request)
{
    try {
        const ServerMessage reply = co_await std::move(request);
        co_return reply.text.value_or(QString());
    } catch (const ApiException &refused) {
        // Only the message changes; the status code and the field errors are passed on for the
        // code that handles the refusal. Exceptions of other types go through untouched.
        throw ApiException(anyFieldError(refused), refused.statusCode(), refused.errors());
    }
}

} // namespace platform_form_kit
