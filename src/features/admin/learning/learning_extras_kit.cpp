#include "features/admin/learning/learning_extras_kit.h"

#include "core/action_runner.h"
#include "core/api_exception.h"
#include "core/format.h"
#include "features/admin/admin_common.h"
#include "features/admin/admin_paged_list.h"
#include "theme/theme_colors.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_card.h"
#include "widgets/text/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

namespace learning_extras {

QString when(const std::optional<QDateTime> &at, const QString &pattern)
{
    return at ? format::dateTime(*at, pattern) : QStringLiteral("—");
}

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

QString capital(const QString &text)
{
    return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
}

QWidget *card(QWidget *child, std::function<void()> onTap)
{
    return new QuibCard(child, 14, std::move(onTap));
}

QLabel *bold(const QString &text)
{
    QLabel *label = labels::styled(text, { 14, QFont::Bold, ThemeColors::onSurface });
    label->setWordWrap(true);
    return label;
}

QLabel *sub(const QString &text, const QColor &color)
{
    QLabel *label = labels::styled(
        text, { 12, QFont::Normal, color.isValid() ? color : ThemeColors::secondary });
    label->setWordWrap(true);
    return label;
}

QWidget *titleLine(const QString &title, QWidget *badge)
{
    auto *line = new QWidget;
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(bold(title), 1);
    if (badge) {
        row->addWidget(badge, 0, Qt::AlignTop);
    }
    return line;
}

} // namespace learning_extras

namespace learning_extras {

QuibButton *textButton(const QString &label, std::function<void()> onPressed, const QColor &tint)
{
    auto *button = new QuibButton(label, std::move(onPressed), QuibVariant::ghost);
    button->setTint(tint.isValid() ? tint : ThemeColors::primary);
    return button;
}

prompts::TextQuestion reasonQuestion(
    const QString &title, const QString &hint, const QString &confirmLabel)
{
    prompts::TextQuestion question
        = admin_common::sheetQuestion(title, hint, 5, confirmLabel, QuibVariant::danger, true);
    question.accepts = [](const QString &reason) { return reason.size() >= 3; };
    return question;
}

} // namespace learning_extras

void learning_extras::extrasLook(std::function<QString(const ApiException &)> &errorText,
    bool &otherFailuresInPlace, bool &refreshKey)
{
    errorText = [](const ApiException &error) { return learning_extras::errorText(error); };
    otherFailuresInPlace = true;
    refreshKey = false; // the tab's own
}

namespace learning_extras_kit {

/// A failed read's text: an ApiException as errorText() words it, else the failure's own.
QString failureText(const std::exception_ptr &failure)
{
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

ExtrasListTab::ExtrasListTab(QWidget *parent)
    : AsyncValueViewBase({}, parent)
{
    QPointer<ExtrasListTab> self(this);
    setRefresh([self]() -> QCoro::Task<> {
        if (self) {
            co_await AdminPagedListBase::reloadAndWait(self->pagedList());
        }
    });
}

ExtrasListTab::~ExtrasListTab() = default;

ExtrasReadView::ExtrasReadView(Read read, Rereads rereads, QWidget *parent)
    : AsyncValueViewBase({}, parent)
    , m_read(std::move(read))
    , m_rereads(rereads)
{
    setErrorLook(readLook());
    offerRefresh(true);
}

ExtrasReadView::~ExtrasReadView() = default;

void ExtrasReadView::load()
{
    QPointer<ExtrasReadView> self(this);
    actions::runInBackground(QStringLiteral("learning read"), [self]() -> QCoro::Task<> {
        if (self) {
            co_await self->readNow();
        }
    });
}

QWidget *ExtrasReadView::refreshButton(QWidget *parent)
{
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
    if (!m_started) {
        m_started = true;
        load();
    }
}

QCoro::Task<> ExtrasReadView::readNow()
{
    const int tag = ++m_tag;
    QPointer<ExtrasReadView> self(this);
    showLoading();
    MakeView made;
    std::exception_ptr failure;
    try {
        made = co_await m_read();
    } catch (...) {
        failure = std::current_exception();
    }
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
