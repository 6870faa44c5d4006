#include "features/admin/learning/learning_feedback.h"

#include "core/api_exception.h"
#include "widgets/notice.h"

namespace learning_feedback {

QString errorText(const ApiException &error)
{
    return strictFieldError(error);
}

void tell(const QPointer<QWidget> &owner, const QString &text)
{
    if (owner) {
        showNotice(owner, text);
    }
}

actions::Options options(QWidget *owner, std::function<void(bool)> setBusy)
{
    QPointer<QWidget> guard(owner);
    return { .setBusy = std::move(setBusy),
        .onError = [guard](const QString &message, const ApiException *api) {
            tell(guard, api ? errorText(*api) : message);
        } };
}

void run(QWidget *owner, actions::Work work, std::function<void(bool)> setBusy)
{
    actions::run(owner, std::move(work), options(owner, std::move(setBusy)));
}

} // namespace learning_feedback
