#include "features/admin/learning/learning_extras_kit.h"

#include "core/action_runner.h"
#include "core/api_exception.h"
#include "core/await_signal.h"
#include "core/format.h"
#include "core/json.h"
#include "features/admin/admin_common.h"
#include "features/admin/admin_paged_list.h"
#include "theme/theme_colors.h"
#include "widgets/labels.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <nlohmann/json.hpp>

namespace learning_extras {

QString when(const Json &row, std::string_view key, const QString &pattern)
{
    const std::optional<QDateTime> at = json::lenientDateTime(row, key);
    return at ? format::dateTime(*at, pattern) : QStringLiteral("—");
}

QString duration(const Json &row, std::string_view key)
{
    const qint64 seconds = extrasWholeNumber(row, key).value_or(0);
    if (seconds < 60) {
        return QString::number(seconds) + u's';
    }
    return format::hoursMinutes(seconds);
}

QString errorText(const ApiException &error)
{
    return strictFieldError(error);
}

QString shownOr(const Json &row, std::string_view key, const QString &missing)
{
    return json::isPresent(row, key) ? json::textForm(row, key) : missing;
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

bool canManage(const ExtrasList *list)
{
    const auto *first = list ? list->firstPage() : nullptr;
    return first && json::isTrue(first->extra, "can_manage");
}

std::optional<qint64> openableRoom(const Json &row)
{
    if (json::isTrue(row, "room_deleted")) {
        return std::nullopt;
    }
    return extrasWholeNumber(row, "room_id");
}

std::optional<qint64> rowId(const Json &row)
{
    return extrasWholeNumber(row, "id");
}

} // namespace learning_extras

QCoro::Task<learning_extras::ExtrasList::Page> learning_extras::listPage(
    QCoro::Task<LearningPage> request)
{
    LearningPage page = co_await std::move(request);
    ExtrasList::Page listed;
    listed.page = page.page();
    listed.lastPage = page.lastPage();
    listed.total = page.total();
    listed.rows = std::move(page.rows);
    listed.extra = std::move(page.meta);
    co_return listed;
}

learning_extras::ExtrasList *learning_extras::newList(ExtrasList::Setup setup)
{
    setup.errorText = [](const ApiException &error) { return errorText(error); };
    setup.otherFailuresInPlace = true;
    setup.refreshKey = false; // the tab's own
    return new ExtrasList(std::move(setup));
}

namespace learning_extras_kit {

/// Loads page 1 of `list` afresh and ends once that load has.
QCoro::Task<> reloadAndWait(QPointer<AdminPagedListBase> list)
{
    if (!list) {
        co_return;
    }
    list->reload();
    if (list && list->isLoading()) {
        auto ended = awaitSignal(list.data(), &AdminPagedListBase::reloadEnded);
        co_await std::move(ended);
    }
}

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
            co_await learning_extras_kit::reloadAndWait(self->list());
        }
    });
}

ExtrasListTab::~ExtrasListTab() = default;

ExtrasReadView::ExtrasReadView(Read read, Build build, bool refreshable, QWidget *parent)
    : AsyncValueViewBase({}, parent)
    , m_read(std::move(read))
    , m_build(std::move(build))
    , m_refreshable(refreshable)
{
    setErrorLook(readLook());
    offerRefresh(refreshable);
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
    std::optional<Json> reply;
    std::exception_ptr failure;
    try {
        reply = co_await m_read();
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
            body = m_build(*reply);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // A failure offers no way to read again: the page is opened anew for that.
    offerRefresh(!failure);
    if (failure) {
        showError(failure);
    } else {
        showData(body);
    }
}

void ExtrasReadView::offerRefresh(bool offered)
{
    if (!m_refreshable) {
        return;
    }
    if (!offered) {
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
