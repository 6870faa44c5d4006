/*
 * Loads one offer by its slug through an async view, and buildBody() turns the result into a
 * scrolling column. Optional parts are left out together with their spacing, and the apply button
 * appears only when canApply() agrees. Pressing it hands the address to the browser helper of the
 * order screen.
 */
#include "features/scholarships/scholarship_detail_screen.h"

#include "data/member/scholarships_repository.h"
#include "features/orders/order_detail_screen.h"
#include "features/scholarships/scholarship_deadline_badge.h"
#include "theme/app_theme.h"
#include "widgets/async_value_view.h"
#include "widgets/pages/scroll_column.h"
#include "widgets/pages/surface_page.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_text.h"
#include "widgets/text/labels.h"

#include <QLabel>
#include <QVBoxLayout>

ScholarshipDetailScreen::ScholarshipDetailScreen(QString slug, QString title, QWidget *parent)
    : PageScaffold(title, parent)
    , m_slug(std::move(slug))
{
    const AsyncProvider<Scholarship> detail = scholarshipDetailProvider(m_slug);
    // View and refresh share one provider, so a refresh reloads this slug. The pointer has to be
    // set before the constructor ends, since view() dereferences it without a check.
    m_view = watchAsync(
        this, detail, [this](const Scholarship &scholarship) { return buildBody(scholarship); },
        refreshOf(detail));
    showRecordView(*this, m_view);
}

ScholarshipDetailScreen::~ScholarshipDetailScreen() = default;

bool ScholarshipDetailScreen::canApply(const Scholarship &scholarship)
{
    // Both conditions are needed: an expired offer gets no button even with an address, and an
    // open one without an address has nowhere to lead. buildBody() also relies on this before it
    // dereferences applyUrl.
    return !scholarship.isExpired && scholarship.applyUrl.has_value();
}

QWidget *ScholarshipDetailScreen::buildBody(const Scholarship &scholarship)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *title = new QuibTitle(scholarship.title, content);
    title->setObjectName(QStringLiteral("scholarshipTitle"));
    // The title comes with the loaded data, so any markup in it is shown as typed.
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    column->addWidget(title);

    // The gap belongs to the country, so without one the badge follows the title after 12 pixels,
    // not 18.
    if (scholarship.country) {
        column->addSpacing(6);
        auto *country = labels::text(*scholarship.country, AppTheme::TextRole::bodyMedium, content);
        country->setObjectName(QStringLiteral("scholarshipCountry"));
        column->addWidget(country);
    }

    column->addSpacing(12);
    // Without the alignment the layout would stretch the badge over the whole column.
    column->addWidget(new ScholarshipDeadlineBadge(scholarship, content), 0, Qt::AlignLeft);

    if (scholarship.description) {
        column->addSpacing(16);
        auto *description
            = labels::text(*scholarship.description, AppTheme::TextRole::bodyMedium, content);
        description->setObjectName(QStringLiteral("scholarshipDescription"));
        column->addWidget(description);
    }

    if (canApply(scholarship)) {
        column->addSpacing(24);
        // The press handler needs its own copy, because it runs long after the scholarship
        // reference has ended.
        const QString address = *scholarship.applyUrl;
        // Only an http or https address reaches the browser; anything else is left alone.
        auto *apply = new QuibButton(
            QStringLiteral("Apply now"), [address] { OrderDetailScreen::openInBrowser(address); },
            QuibVariant::primary, QStringLiteral("open_in_new"), false, true, content);
        apply->setObjectName(QStringLiteral("applyNow"));
        column->addWidget(apply);
    }

    auto *scroll
        = new ScrollColumn(content, ScrollColumn::kFullWidth, ScrollColumn::kRecordMargins);
    scroll->setObjectName(QStringLiteral("scholarshipDetailScroll"));
    return scroll;
}
