/*
 * Gives the learning pages their shared wording of dates, times and errors, and a view that runs a
 * read and shows its result. The view reads when first shown: showEvent() calls load(), which runs
 * readNow() in the background, and a refresh runs readNow() again. A tag numbers the reads so that
 * only the latest may change what is shown. Failures, whether of the read or of building the
 * widget, end in the error look worded by failureText().
 */
#include "features/admin/learning/learning_extras_kit.h"

#include "core/action_runner.h"
#include "core/api_exception.h"
#include "core/format.h"
#include "features/admin/admin_common.h"
#include "theme/theme_colors.h"
#include "widgets/text/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

namespace learning_extras {

QString when(const std::optional<QDateTime> &at, const QString &pattern)
{
    return at ? format::dateTime(*at, pattern) : QStringLiteral("—");
}

// 59 gives "59s"; from 60 on the seconds go to hoursMinutes().
QString duration(qint64 seconds)
{
    if (seconds < 60) {
        return QString::number(seconds) + u's';
    }
    return format::hoursMinutes(seconds);
}

QString errorText(const ApiException &error)
{
    return strictFieldError(error);
}

// Only the first character changes: "live NOW" becomes "Live NOW".
QString capital(const QString &text)
{
    return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
}

QWidget *titleLine(const QString &title, QWidget *badge)
{
    auto *line = new QWidget;
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // The stretch gives the title all spare width, and the badge keeps to the top when the title
    // is the taller of the two.
    row->addWidget(labels::bold(title, AppTheme::TextRole::titleSmall), 1);
    if (badge) {
        row->addWidget(badge, 0, Qt::AlignTop);
    }
    return line;
}

} // namespace learning_extras

namespace learning_extras {

prompts::TextQuestion reasonQuestion(
    const QString &title, const QString &hint, const QString &confirmLabel)
{
    prompts::TextQuestion question
        = admin_common::sheetQuestion(title, hint, 5, confirmLabel, QuibVariant::danger, true);
    // "ok" is refused and "bad" accepted; the length is taken of the text as handed in.
    question.accepts = [](const QString &reason) { return reason.size() >= 3; };
    return question;
}

} // namespace learning_extras

namespace learning_extras_kit {

/// A failed read's text: an ApiException as errorText() words it, else the failure's own.
QString failureText(const std::exception_ptr &failure)
{
    // Rethrowing is how the type behind the pointer is found, so the pointer must not be null.
    // ApiException is caught first to keep its own wording.
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &error) {
        return learning_extras::errorText(error);
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("Something went wrong. Try again.");
    }
}

} // namespace learning_extras_kit

namespace learning_extras {

AsyncValueViewBase::ErrorLook readLook()
{
    return { .describe = &learning_extras_kit::failureText,
        .color = ThemeColors::dangerText,
        .retryLabel = QStringLiteral("Retry") };
}

ExtrasReadView::ExtrasReadView(Read read, Rereads rereads, QWidget *parent)
    : AsyncValueViewBase({}, parent)
    , m_read(std::move(read))
    , m_rereads(rereads)
{
    setErrorLook(readLook());
    // Offered before any reply, so a refresh is possible during the first read too, unless rereads
    // is never.
    offerRefresh(true);
}

ExtrasReadView::~ExtrasReadView() = default;

void ExtrasReadView::load()
{
    QPointer<ExtrasReadView> self(this);
    actions::runInBackground(QStringLiteral("learning read"), [self]() -> QCoro::Task<> {
        // The view may be gone by the time the task runs.
        if (self) {
            co_await self->readNow();
        }
    });
}

QWidget *ExtrasReadView::refreshButton(QWidget *parent)
{
    // May be null, which is passed on to the caller. Otherwise the button hides while an error is
    // shown, as "Retry" is there then.
    QWidget *button = makeRefreshButton(parent);
    if (button) {
        connect(this, &AsyncValueViewBase::shownChanged, button,
            [this, button] { button->setVisible(shown() != Shown::error); });
        button->setVisible(shown() != Shown::error);
    }
    return button;
}

void ExtrasReadView::showEvent(QShowEvent *event)
{
    AsyncValueViewBase::showEvent(event);
    // A show event comes each time the view reappears, for instance on return to its tab; only the
    // first one reads.
    if (!m_started) {
        m_started = true;
        load();
    }
}

QCoro::Task<> ExtrasReadView::readNow()
{
    // If a refresh starts read 2 while read 1 is still waiting, read 1 comes back with tag 1,
    // finds 2 and is dropped, even when it ends last.
    const int tag = ++m_tag;
    QPointer<ExtrasReadView> self(this);
    showLoading();
    // The read yields a function that makes the widget, not the widget, so a dropped reply leaves
    // none behind.
    MakeView made;
    std::exception_ptr failure;
    try {
        made = co_await m_read();
    } catch (...) {
        // Kept for later, because the check for an outdated read has to come first for failures as
        // well.
        failure = std::current_exception();
    }
    // The pointer is tested before the tag, since m_tag is gone with the view.
    if (!self || tag != self->m_tag) {
        co_return;
    }
    QWidget *body = nullptr;
    if (!failure) {
        // A reply the view cannot show fails like a failed read.
        try {
            body = made();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    offerRefresh(!failure);
    if (failure) {
        showError(failure);
    } else {
        showData(body);
    }
}

// With whileShown a failed read takes the refresh away and the next good reply restores it; with
// never nothing is ever set.
void ExtrasReadView::offerRefresh(bool replyShown)
{
    if (m_rereads == Rereads::never) {
        return;
    }
    if (!replyShown && m_rereads == Rereads::whileShown) {
        setRefresh({});
        return;
    }
    QPointer<ExtrasReadView> self(this);
    setRefresh([self]() -> QCoro::Task<> {
        if (self) {
            co_await self->readNow();
        }
    });
}

} // namespace learning_extras
