/*
 * Lays out a page as one column: an optional header, the view that takes the spare height, then
 * footers in the order added. The list and the empty-state widget are made up front and parked
 * hidden in the column. setUp() must come before install(), because it may replace the empty-state
 * widget that install() hands to the view.
 */
#include "widgets/card_list_page.h"

#include "theme/app_theme.h"
#include "widgets/card_delegate.h"
#include "widgets/surface_page.h"

#include <QLabel>
#include <QVBoxLayout>

CardListPage::CardListPage(const QString &title, QWidget *parent)
    : PageScaffold(title, parent)
    , m_list(new CardListView)
    , m_emptyText(new QLabel)
    , m_empty(m_emptyText)
{
    auto *column = new QWidget;
    m_layout = new QVBoxLayout(column);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    setBody(new SurfacePage(column));

    m_emptyText->setObjectName(QStringLiteral("emptyText"));
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setWordWrap(true);
    AppTheme::setTextRole(m_emptyText, AppTheme::TextRole::bodyMedium);
    // Both wait hidden until the view shows one of them.
    m_list->setParent(column);
    m_list->hide();
    m_empty->setParent(column);
    m_empty->hide();
}

CardListPage::~CardListPage() = default;

CardListView *CardListPage::list() const
{
    // Null until a view is installed, and again whenever that view shows something other than the
    // list.
    return m_view && m_view->body() == m_list ? m_list : nullptr;
}

void CardListPage::setFooter(QWidget *footer)
{
    m_layout->addWidget(footer);
}

void CardListPage::setHeader(QWidget *header)
{
    // Deleting the old header also takes it out of the layout, so the new one simply goes in at
    // index 0.
    delete m_header;
    m_header = header;
    m_layout->insertWidget(0, header);
}

void CardListPage::setUp(QAbstractItemModel *model, const QString &name, const QString &emptyText,
    QWidget *emptyState, CardDelegate *delegate)
{
    m_model = model;
    m_list->setObjectName(name);
    m_list->setModel(model);
    // An item view does not own its delegate, so the list is made its parent.
    delegate->setParent(m_list);
    m_list->setItemDelegate(delegate);
    m_emptyText->setText(emptyText);
    if (emptyState) {
        // m_empty still points at this label, so it must be repointed right after the deletion.
        delete m_emptyText;
        m_emptyText = nullptr;
        m_empty = emptyState;
        m_empty->setParent(m_list->parentWidget());
        m_empty->hide();
    }
}

void CardListPage::install(AsyncValueViewBase *view)
{
    m_view = view;
    view->keep(m_list);
    view->keep(m_empty);
    // A header occupies index 0 when there is one. If it is added later, it pushes the view down
    // to 1.
    m_layout->insertWidget(m_header ? 1 : 0, view, 1);
    if (QWidget *refresh = view->makeRefreshButton(this)) {
        addAction(refresh);
    }
}

QWidget *CardListPage::shownBody() const
{
    // Reads the row count afresh on each call and needs the model given to setUp().
    return m_model->rowCount() > 0 ? static_cast<QWidget *>(m_list) : m_empty;
}
