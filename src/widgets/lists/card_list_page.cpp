/*
 * Lays out a page as one column: headers on top, the provider's view in the middle, footers at the
 * bottom. watchList() calls setUp() first, which fills in the model, delegate and empty widget,
 * and then install(), which hands the list and the empty widget to the view. On each loaded value
 * the view asks shownBody() which of the two to show. The room for the primary action goes either
 * below the footers or to the end of the list, and is worked out again when a footer shows or
 * hides.
 */
#include "widgets/lists/card_list_page.h"

#include "theme/app_theme.h"
#include "widgets/lists/card_delegate.h"
#include "widgets/pages/surface_page.h"
#include "widgets/pages/tab_chain.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_text.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QShortcut>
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
    auto *footers = new QWidget(column);
    m_footers = new QVBoxLayout(footers);
    m_footers->setContentsMargins(0, 0, 0, 0);
    m_footers->setSpacing(0);
    // Goes in first; headers and the view are inserted by index in front of it, so it stays last.
    m_layout->addWidget(footers);

    m_emptyText->setObjectName(QStringLiteral("emptyText"));
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setWordWrap(true);
    AppTheme::setTextRole(m_emptyText, AppTheme::TextRole::bodyMedium);
    // Tab stops on the list: a screen reader names it by the page.
    m_list->setAccessibleName(title);
    // Both wait hidden until the view shows one of them.
    m_list->setParent(column);
    m_list->hide();
    m_empty->setParent(column);
    m_empty->hide();
}

CardListPage::~CardListPage() = default;

void CardListPage::setListName(const QString &name)
{
    m_list->setAccessibleName(name);
}

CardListView *CardListPage::list() const
{
    // Also null before install() has set the view.
    return m_view && m_view->body() == m_list ? m_list : nullptr;
}

void CardListPage::setFooter(QWidget *footer)
{
    m_footers->addWidget(footer);
    footer->installEventFilter(this);
    keepFootersClear();
}

bool CardListPage::eventFilter(QObject *watched, QEvent *event)
{
    // These two events follow a footer's own show() and hide(), even while the page is off screen.
    // The parent check skips a footer that has since moved elsewhere.
    if ((event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
        && watched->parent() == m_footers->parentWidget()) {
        keepFootersClear();
    }
    return PageScaffold::eventFilter(watched, event);
}

void CardListPage::showEvent(QShowEvent *event)
{
    PageScaffold::showEvent(event);
    // The list is made before the headers above it and the app bar's actions are added after
    // both: Tab goes from the top down instead.
    QList<QWidget *> parts { appBar() };
    for (int i = 0; i < m_layout->count(); ++i) {
        parts << m_layout->itemAt(i)->widget();
    }
    parts << primaryAction();
    tab_chain::arrange(parts);
}

void CardListPage::keepClearOfPrimaryAction(int room)
{
    PageScaffold::keepClearOfPrimaryAction(room);
    keepFootersClear();
}

int CardListPage::endSpaceOf(const QWidget *scrolled) const
{
    // A shown footer keeps clear of the action already; the list sits right on it.
    if (scrolled == m_list && footerShown()) {
        return 0;
    }
    return PageScaffold::endSpaceOf(scrolled);
}

bool CardListPage::footerShown() const
{
    for (int i = 0; i < m_footers->count(); ++i) {
        QWidget *footer = m_footers->itemAt(i)->widget();
        // isHidden() rather than isVisible(): a footer on a page not yet on screen still counts as
        // shown unless it was hidden itself.
        if (footer && !footer->isHidden()) {
            return true;
        }
    }
    return false;
}

void CardListPage::keepFootersClear()
{
    // With a room of 72 and a shown footer, the footers get a bottom margin of 72 and the list 0;
    // once that footer hides, the margin is 0 and the base class decides the list's space.
    m_footers->setContentsMargins(0, 0, 0, footerShown() ? primaryActionRoom() : 0);
    m_list->setEndSpace(endSpaceOf(m_list));
}

void CardListPage::addHeader(QWidget *header)
{
    // With two headers in place the third goes to index 2, pushing the view and the footers down
    // by one.
    m_layout->insertWidget(m_headers++, header);
    if (m_refreshFromHeaders) {
        refreshFrom(header);
    }
}

void CardListPage::refreshFromHeaders()
{
    // A second pass would give each header a duplicate shortcut.
    if (m_refreshFromHeaders) {
        return;
    }
    m_refreshFromHeaders = true;
    for (int i = 0; i < m_headers; ++i) {
        if (QWidget *header = m_layout->itemAt(i)->widget()) {
            refreshFrom(header);
        }
    }
}

void CardListPage::setEmptyTextLook(int topMargin, int pixelSize, const QColor &color)
{
    // The label is gone once setUp() has taken an empty state.
    if (m_emptyText) {
        m_emptyText->setContentsMargins(0, topMargin, 0, 0);
        quib::styleText(m_emptyText, pixelSize, QFont::Normal, color);
    }
}

void CardListPage::refreshFrom(QWidget *header)
{
    // Owned by the header, so the pointer captured below lasts as long as the shortcut.
    auto *shortcut = new QShortcut(header);
    shortcut->setKeys(AsyncValueViewBase::refreshKeys());
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    auto run = [this, header] {
        // A view of its own inside the header refreshes itself, as its keys would.
        for (QWidget *w = QApplication::focusWidget(); w && w != header; w = w->parentWidget()) {
            auto *inner = qobject_cast<AsyncValueViewBase *>(w);
            if (inner && inner->hasRefresh()) {
                inner->refresh();
                return;
            }
        }
        if (m_view) {
            m_view->refresh();
        }
    };
    connect(shortcut, &QShortcut::activated, this, run);
    // Qt emits this instead of activated() when another active shortcut has the same keys;
    // unconnected, the key would do nothing here.
    connect(shortcut, &QShortcut::activatedAmbiguously, this, run);
}

void CardListPage::setUp(QAbstractItemModel *model, const QString &name, const QString &emptyText,
    QWidget *emptyState, CardDelegate *delegate)
{
    m_model = model;
    m_list->setObjectName(name);
    m_list->setModel(model);
    // A view does not own its delegate, so the parent is what frees it.
    delegate->setParent(m_list);
    m_list->setItemDelegate(delegate);
    m_emptyText->setText(emptyText);
    if (emptyState) {
        // m_empty still points at this label, so it must be replaced before install() passes it
        // on.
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
    // The stretch of 1 gives the view the height the headers and footers leave.
    m_layout->insertWidget(m_headers, view, 1);
    if (QWidget *refresh = view->makeRefreshButton(this)) {
        addAction(refresh);
    }
}

QWidget *CardListPage::shownBody() const
{
    // Read after the new records are applied: a reload from 3 records to 0 switches from the list
    // to the empty widget.
    return m_model->rowCount() > 0 ? static_cast<QWidget *>(m_list) : m_empty;
}
