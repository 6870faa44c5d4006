/*
 * Gives the studio's forms a shared frame: a form that scrolls, a spinner while data loads, and a
 * "Reload" button when loading fails. startLoad() remembers its task so that the button can run it
 * again, and setLoadFailed() switches the form between locked and usable. runSave() reports the
 * outcome on the page, or in the window if the page has closed in the meantime.
 */
#include "features/studio/studio_form_page.h"

#include "core/action_runner.h"
#include "core/api_exception.h"
#include "core/log.h"
#include "widgets/forms/form_frame.h"
#include "widgets/pages/navigator.h"
#include "widgets/pages/scroll_column.h"
#include "widgets/prompts/notice.h"
#include "widgets/spinner.h"

#include <QStackedWidget>
#include <QVBoxLayout>

// The order of the two addWidget() calls on the stack matters: index 0 is the form and index 1 the
// spinner, and isLoading() and startLoad() rely on these numbers.
StudioFormPage::StudioFormPage(const QString &title, const QString &submitLabel, QWidget *parent)
    : PageScaffold(title, parent)
    , m_stack(new QStackedWidget)
    , m_form(new FormFrame({ .submitLabel = submitLabel,
          .fieldsInCard = true,
          .errorStyle = FormFrame::ErrorStyle::text,
          .failures = { .where = FormFrame::Failures::Where::errorSlot,
              .otherText = formErrorText(nullptr) } }))
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(m_form);
    m_reload = new QuibButton(
        QStringLiteral("Reload"), [this] { startLoad(m_load); }, QuibVariant::ghost,
        QStringLiteral("refresh"), false, true, column);
    m_reload->setObjectName(QStringLiteral("reload"));
    m_reload->hide();
    layout->addWidget(m_reload);
    m_scroll = new ScrollColumn(column, 720);
    m_stack->addWidget(m_scroll);
    m_stack->addWidget(makeSpinnerPage());
    setBody(m_stack);
}

bool StudioFormPage::isLoading() const
{
    return m_stack->currentIndex() == 1;
}

// An empty task is ignored and leaves the page as it is. If `load` throws, setLoadFailed(false) is
// skipped and onError locks the form instead. The page may close during the wait, hence the
// guarded pointer.
void StudioFormPage::startLoad(std::function<QCoro::Task<>()> load)
{
    if (!load) {
        return;
    }
    m_load = load;
    m_stack->setCurrentIndex(1);
    const QPointer<StudioFormPage> self(this);
    actions::run(this,
        [load, self]() -> QCoro::Task<> {
            co_await load();
            if (self) {
                self->setLoadFailed(false);
            }
        },
        { .setBusy =
                [this](bool busy) {
                    if (!busy) {
                        m_stack->setCurrentIndex(0);
                    }
                },
            .onError =
                [this](const QString &, const ApiException *api) {
                    m_form->setError(formErrorText(api));
                    setLoadFailed(true);
                } });
}

// Success also clears the error a previous attempt left behind; on failure the caller has already
// set the new text.
void StudioFormPage::setLoadFailed(bool failed)
{
    if (!failed) {
        m_form->setError(QString());
    }
    m_form->setLocked(failed);
    m_reload->setVisible(failed);
    if (failed) {
        // Once the form is laid out again: the error and "Reload" sit below its fields.
        QMetaObject::invokeMethod(
            this, [this] { m_scroll->ensureWidgetVisible(m_reload); }, Qt::QueuedConnection);
    }
}

void StudioFormPage::runAction(std::function<QCoro::Task<>()> action)
{
    m_form->run(std::move(action));
}

// Exceptions are caught here and not left to the form, because a failure must still reach the user
// when the page, and the form with it, is gone.
void StudioFormPage::runSave(std::function<QCoro::Task<QString>()> save)
{
    const QPointer<StudioFormPage> self(this);
    runAction([self, save = std::move(save)]() -> QCoro::Task<> {
        QCoro::Task<QString> saving = save();
        QString failure;
        try {
            const QString text = co_await std::move(saving);
            if (self) {
                self->finish(text);
            } else {
                noticeInWindow(text);
            }
            // Leaves before the failure handling below, which would otherwise show an empty error.
            co_return;
        } catch (const ApiException &error) {
            failure = formErrorText(&error);
        } catch (const std::exception &error) {
            // The technical text goes to the log, while the user sees the general message.
            zLog() << "a studio save failed: " << error.what();
            failure = formErrorText(nullptr);
        }
        if (self) {
            self->form()->setError(failure);
        } else {
            noticeInWindow(failure);
        }
    });
}

// Without a navigator the notice is shown and the page stays open.
void StudioFormPage::finish(const QString &text)
{
    showNotice(this, text);
    if (hasAppNavigator()) {
        appNavigator().popPage(this);
    }
}

// Without a navigator there is no window to show it in, and the text is dropped.
void StudioFormPage::noticeInWindow(const QString &text)
{
    if (hasAppNavigator()) {
        showNotice(&appNavigator(), text);
    }
}
