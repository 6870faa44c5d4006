#include "features/scholarships/scholarship_detail_screen.h"

#include "data/member_api.h"
#include "features/orders/order_detail_screen.h"
#include "features/scholarships/scholarship_deadline_badge.h"
#include "theme/app_theme.h"
#include "theme/theme_colors.h"
#include "widgets/async_value_view.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_text.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

using C = ThemeColors;

QLabel *textLabel(const QString &text, AppTheme::TextRole role, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    AppTheme::setTextRole(label, role);
    return label;
}

} // namespace

ScholarshipDetailScreen::ScholarshipDetailScreen(QString slug, QString title, QWidget *parent)
    : PageScaffold(title, parent), m_slug(std::move(slug))
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("scholarshipDetailPage"));
    page->setAttribute(Qt::WA_StyledBackground);
    page->setStyleSheet(QStringLiteral("#scholarshipDetailPage { background-color: %1; }")
                                .arg(C::surface.name()));
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);

    const AsyncProvider<Scholarship> detail = scholarshipDetailProvider(m_slug);
    m_view = watchAsync(
            page, detail,
            [this](const Scholarship &scholarship) { return buildBody(scholarship); },
            refreshOf(detail));
    pageLayout->addWidget(m_view);
    setBody(page);
    if (QWidget *refresh = m_view->makeRefreshButton(this)) {
        addAction(refresh);
    }
}

ScholarshipDetailScreen::~ScholarshipDetailScreen() = default;

bool ScholarshipDetailScreen::canApply(const Scholarship &scholarship)
{
    return !scholarship.isExpired && scholarship.applyUrl.has_value();
}

QWidget *ScholarshipDetailScreen::buildBody(const Scholarship &scholarship)
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("scholarshipDetailScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);

    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(0);

    auto *title = new QuibTitle(scholarship.title, content);
    title->setObjectName(QStringLiteral("scholarshipTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    column->addWidget(title);

    if (scholarship.country) {
        column->addSpacing(6);
        auto *country = textLabel(*scholarship.country, AppTheme::TextRole::bodyMedium, content);
        country->setObjectName(QStringLiteral("scholarshipCountry"));
        column->addWidget(country);
    }

    column->addSpacing(12);
    column->addWidget(new ScholarshipDeadlineBadge(scholarship, content), 0, Qt::AlignLeft);

    if (scholarship.description) {
        column->addSpacing(16);
        auto *description =
                textLabel(*scholarship.description, AppTheme::TextRole::bodyMedium, content);
        description->setObjectName(QStringLiteral("scholarshipDescription"));
        column->addWidget(description);
    }

    if (canApply(scholarship)) {
        column->addSpacing(24);
        const QString address = *scholarship.applyUrl;
        // Only an http or https address reaches the browser; anything else is left alone.
        auto *apply = new QuibButton(
                QStringLiteral("Apply now"), [address] { OrderDetailScreen::openInBrowser(address); },
                QuibVariant::primary, QStringLiteral("open_in_new"), false, true, content);
        apply->setObjectName(QStringLiteral("applyNow"));
        column->addWidget(apply);
    }
    column->addStretch(1);

    scroll->setWidget(content);
    return scroll;
}
