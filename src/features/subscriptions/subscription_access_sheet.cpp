/*
 * Shows one subscription's login in a widget whose body is swapped as the request proceeds. The
 * constructor builds the heading, puts up the spinner and starts the request; the reply or the
 * error callback then calls showState, which replaces the body below the heading. Only the shown
 * state creates the credentials label, and copy reads the text back from that label. The request
 * can outlast the widget, so its callbacks reach it through a guarded pointer.
 */
#include "features/subscriptions/subscription_access_sheet.h"

#include "core/action_runner.h"
#include "core/providers/provider_container.h"
#include "data/member/subscriptions_repository.h"
#include "theme/theme_colors.h"
#include "widgets/prompts/bottom_sheet.h"
#include "widgets/prompts/notice.h"
#include "widgets/quib/quib_button.h"
#include "widgets/spinner.h"
#include "widgets/text/labels.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
using C = ThemeColors;
} // namespace

SubscriptionAccessSheet::SubscriptionAccessSheet(const Subscription &subscription, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("subscriptionAccessSheet"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(20, 4, 20, 20);
    m_layout->setSpacing(16);

    m_heading = labels::styled(
        subscription.product + QStringLiteral(" login"), { 18, QFont::Bold, C::onSurface }, this);
    m_heading->setObjectName(QStringLiteral("accessHeading"));
    m_layout->addWidget(m_heading);

    // The spinner has to be in place before the request starts: whatever load ends with replaces
    // the current body, and a later loading state would cover the result.
    showState(State::loading);
    load(subscription.id);
}

// Takes the record by value, so the coroutine's frame holds its own copy while the sheet is open
// and does not lean on the caller's.
QCoro::Task<> SubscriptionAccessSheet::open(QWidget *anywhere, Subscription subscription)
{
    co_await BottomSheet::open(anywhere, new SubscriptionAccessSheet(subscription));
}

QString SubscriptionAccessSheet::heading() const
{
    return m_heading->text();
}

void SubscriptionAccessSheet::load(qint64 subscriptionId)
{
    // Turns null when the sheet is destroyed, which can happen while the request is still under
    // way.
    QPointer<SubscriptionAccessSheet> self(this);
    SubscriptionsRepository *repository = &providers().read(subscriptionsRepositoryProvider);
    actions::Options options;
    // Any failure, a refused request or a reply of the wrong shape, reads the same.
    options.onError = [self](const QString &, const ApiException *) {
        if (self) {
            self->showState(State::failed);
        }
    };
    actions::run(
        this,
        [self, repository, subscriptionId]() -> QCoro::Task<> {
            const std::optional<QString> credentials
                = co_await repository->credentials(subscriptionId);
            // A sheet closed during the request ends the task here, before anything touches its
            // widgets.
            if (!self) {
                co_return;
            }
            // No value and an empty text mean the same to the reader, so both lead to the empty
            // state instead of an empty box.
            if (credentials && !credentials->isEmpty()) {
                self->showState(State::shown, *credentials);
            } else {
                self->showState(State::empty);
            }
        },
        options);
}

void SubscriptionAccessSheet::showState(State state, const QString &credentials)
{
    m_state = state;
    // Null on the first call, from the constructor. Later the old body is hidden at once because
    // deleteLater only takes effect back in the event loop, and until then both bodies would be
    // visible.
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
    }
    // The old label still exists until its body is deleted, so the guarded pointer would not be
    // null yet. Clearing it by hand stops copy from reading a login that is no longer on show.
    m_credentials = nullptr;

    QWidget *body = nullptr;
    switch (state) {
    case State::loading: {
        body = new QWidget(this);
        auto *row = new QHBoxLayout(body);
        row->setContentsMargins(0, 8, 0, 8);
        row->addWidget(new Spinner(28, body), 0, Qt::AlignCenter);
        body->setObjectName(QStringLiteral("accessLoading"));
        break;
    }
    case State::failed:
        body = labels::styled(QStringLiteral("Could not load the login details. Try again."),
            { 14, QFont::Normal, C::error }, this);
        body->setObjectName(QStringLiteral("accessFailed"));
        break;
    case State::empty:
        body = labels::styled(
            QStringLiteral("Login details show here while the subscription is active."),
            { 14, QFont::Normal, C::secondary }, this);
        body->setObjectName(QStringLiteral("accessEmpty"));
        break;
    case State::shown: {
        body = new QWidget(this);
        auto *column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);

        auto *box = new QWidget(body);
        box->setObjectName(QStringLiteral("credentialsBox"));
        box->setAttribute(Qt::WA_StyledBackground);
        // The id selector keeps the border off the label inside the box, and HexArgb keeps the
        // alpha channel, which the default "#rrggbb" form of the name would drop.
        box->setStyleSheet(QStringLiteral("#credentialsBox { background-color: %1; border: 1px "
                                          "solid %2; border-radius: 10px; }")
                               .arg(C::withOpacity(C::primary, 0.04).name(QColor::HexArgb),
                                   C::outlineVariant.name()));
        auto *boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(14, 12, 14, 12);
        m_credentials = labels::code(credentials, box);
        m_credentials->setObjectName(QStringLiteral("credentials"));
        boxLayout->addWidget(m_credentials);
        column->addWidget(box);

        auto *copyButton = new QuibButton(
            QStringLiteral("Copy"), [this] { copy(); }, QuibVariant::secondary,
            QStringLiteral("content_copy"), false, false, body);
        copyButton->setObjectName(QStringLiteral("copyCredentials"));
        column->addWidget(copyButton, 0, Qt::AlignLeft);
        body->setObjectName(QStringLiteral("accessShown"));
        break;
    }
    }
    m_body = body;
    m_layout->addWidget(body);
}

void SubscriptionAccessSheet::copy()
{
    // Null in every state but the shown one, so a call made too early leaves the clipboard as it
    // was.
    if (!m_credentials) {
        return;
    }
    QGuiApplication::clipboard()->setText(m_credentials->text());
    // The sheet stays open; the notice only confirms while it is still there.
    if (BottomSheet::of(this)) {
        showNotice(this, QStringLiteral("Copied."));
    }
}
