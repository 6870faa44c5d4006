#include "features/scholarships/scholarships_screen.h"

#include "app/navigator.h"
#include "data/member_api.h"
#include "features/scholarships/scholarship_card_delegate.h"
#include "features/scholarships/scholarship_detail_screen.h"
#include "features/scholarships/scholarship_list_model.h"
#include "theme/app_theme.h"
#include "theme/theme_colors.h"
#include "widgets/async_value_view.h"
#include "widgets/card_list_view.h"

#include <QLabel>
#include <QVBoxLayout>

ScholarshipsScreen::ScholarshipsScreen(QWidget *parent)
    : PageScaffold(QStringLiteral("Scholarships"), parent)
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("scholarshipsPage"));
    page->setAttribute(Qt::WA_StyledBackground);
    page->setStyleSheet(QStringLiteral("#scholarshipsPage { background-color: %1; }")
                                .arg(ThemeColors::surface.name()));
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);

    m_view = watchAsync(
            page, scholarshipsProvider,
            [this](const std::vector<Scholarship> &scholarships) {
                return buildBody(scholarships);
            },
            refreshOf(scholarshipsProvider));
    pageLayout->addWidget(m_view);
    setBody(page);
    if (QWidget *refresh = m_view->makeRefreshButton(this)) {
        addAction(refresh);
    }
}

ScholarshipsScreen::~ScholarshipsScreen() = default;

QListView *ScholarshipsScreen::list() const
{
    return qobject_cast<QListView *>(m_view->body());
}

QWidget *ScholarshipsScreen::buildBody(const std::vector<Scholarship> &scholarships)
{
    if (scholarships.empty()) {
        auto *empty = new QLabel(QStringLiteral("No open scholarships right now."));
        empty->setObjectName(QStringLiteral("emptyText"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setWordWrap(true);
        AppTheme::setTextRole(empty, AppTheme::TextRole::bodyMedium);
        return empty;
    }

    auto *view = new CardListView;
    view->setObjectName(QStringLiteral("scholarshipList"));
    auto *model = new ScholarshipListModel(scholarships, view);
    view->setModel(model);
    view->setItemDelegate(new ScholarshipCardDelegate(view));
    view->setOnOpen([this, model](const QModelIndex &index) { open(model->at(index.row())); });
    return view;
}

void ScholarshipsScreen::open(const Scholarship &scholarship)
{
    if (hasAppNavigator()) {
        appNavigator().open(new ScholarshipDetailScreen(scholarship.slug, scholarship.title));
    }
}
