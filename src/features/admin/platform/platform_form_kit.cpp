#include "features/admin/platform/platform_form_kit.h"

#include "core/api_exception.h"
#include "data/admin_platform_api.h"
#include "data/server_message.h"
#include "widgets/form_field.h"
#include "widgets/form_frame.h"
#include "widgets/notice.h"
#include "widgets/scroll_column.h"
#include "widgets/surface_page.h"

#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace platform_form_kit {

// Settings read best in a column of their own on a wide window.
constexpr int kMaxWidth = 720;

FormFrame *newForm(const QString &submitLabel)
{
    return new FormFrame({.submitLabel = submitLabel,
                          .fieldsInCard = true,
                          .cardPadding = 16,
                          .failures = {.where = FormFrame::Failures::Where::fieldNotice}});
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
    field->setSecret(withEye);
    field->input()->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText
                                        | Qt::ImhNoAutoUppercase);
}

void markNumeric(FormField *field)
{
    field->input()->setInputMethodHints(field->input()->inputMethodHints()
                                        | Qt::ImhPreferNumbers);
}

FieldRule wholeNumberRule()
{
    return {&admin_platform::blankOrWhole, QStringLiteral("Enter a whole number.")};
}

QString savedText(const ServerMessage &reply)
{
    return reply.text.value_or(QStringLiteral("Saved."));
}

void tell(QWidget *owner, const QString &text)
{
    if (owner) {
        showNotice(owner, text);
    }
}

actions::Options noticeOptions(QWidget *owner, std::function<void(bool)> setBusy)
{
    QPointer<QWidget> guard(owner);
    return {.setBusy = std::move(setBusy),
            .onError = [guard](const QString &message, const ApiException *api) {
                tell(guard, api ? anyFieldError(*api) : message);
            }};
}

} // namespace platform_form_kit
