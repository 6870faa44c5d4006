/*
 * Stacks an app bar over a replaceable body and floats an optional primary button above both.
 * Whether the back button shows is worked out at each show from the page's place in the navigator.
 * The button's height is the source of the free space at the end of lists: it is pushed to them
 * when the button is set, shown or hidden, and can be asked for through endSpaceFor(). Subclasses
 * can change both paths by overriding keepClearOfPrimaryAction() and endSpaceOf().
 */
#include "widgets/pages/page_scaffold.h"

#include "theme/app_theme.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/floating_action_button.h"
#include "widgets/lists/card_list_view.h"
#include "widgets/pages/navigator.h"
#include "widgets/pages/scroll_column.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

PageScaffold::PageScaffold(const QString &title, QWidget *parent)
    : QWidget(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);

    m_appBar = new QWidget(this);
    m_appBar->setProperty("role", QStringLiteral("appBar"));
    m_appBar->setAttribute(Qt::WA_StyledBackground);
    auto *bar = new QHBoxLayout(m_appBar);
    bar->setContentsMargins(8, 8, 12, 8);
    bar->setSpacing(4);

    m_back = new QToolButton(m_appBar);
    m_back->setIcon(Icons::icon(u"arrow_back", ThemeColors::onSurface));
    m_back->setIconSize({ 24, 24 });
    m_back->setAutoRaise(true);
    m_back->setToolTip(tr("Back"));
    m_back->setAccessibleName(tr("Back"));
    // The shortcut belongs to the button, so it is dead while the button is hidden.
    m_back->setShortcut(QKeySequence::Back);
    m_back->setVisible(false);
    // Uses leave() rather than pop(), so a guard set for this page is asked before it closes.
    connect(m_back, &QToolButton::clicked, this, [this] { appNavigator().leave(this); });
    bar->addWidget(m_back);

    m_title = new QLabel(title, m_appBar);
    m_title->setTextFormat(Qt::PlainText);
    AppTheme::setTextRole(m_title, AppTheme::TextRole::appBarTitle);
    bar->addSpacing(8);
    // The stretch gives the title all spare width and so keeps the actions at the right edge.
    bar->addWidget(m_title, 1);

    m_actions = new QHBoxLayout;
    m_actions->setSpacing(4);
    bar->addLayout(m_actions);

    m_layout->addWidget(m_appBar);
}

void PageScaffold::setTitle(const QString &title)
{
    m_title->setText(title);
}

QString PageScaffold::title() const
{
    return m_title->text();
}

void PageScaffold::setBody(QWidget *body)
{
    if (m_body) {
        m_body->deleteLater();
    }
    m_body = body;
    // The body gets all the height the app bar leaves, or the whole page when the bar is hidden.
    m_layout->addWidget(body, 1);
}

void PageScaffold::addAction(QWidget *action)
{
    m_actions->addWidget(action);
}

QToolButton *PageScaffold::addIconAction(const QString &iconName, const QString &toolTip)
{
    auto *button = new QToolButton(m_appBar);
    button->setIcon(Icons::icon(iconName, ThemeColors::onSurface));
    button->setIconSize({ 24, 24 });
    button->setAutoRaise(true);
    button->setToolTip(toolTip);
    button->setAccessibleName(toolTip);
    addAction(button);
    return button;
}

void PageScaffold::setAppBarVisible(bool visible)
{
    m_appBar->setVisible(visible);
}

void PageScaffold::setAppBarColors(const QColor &background, const QColor &foreground)
{
    // The selector matches the bar by its role property, so the background and border rules do not
    // spread to the buttons inside it.
    m_appBar->setStyleSheet(
        QStringLiteral("*[role=\"appBar\"] { background-color: %1; border: none; }")
            .arg(background.name()));
    m_title->setStyleSheet(QStringLiteral("color: %1;").arg(foreground.name()));
    // An icon is drawn in a fixed colour, so the arrow has to be made anew. Icons added with
    // addIconAction() keep the colour they were given.
    m_back->setIcon(Icons::icon(u"arrow_back", foreground));
}

void PageScaffold::showEvent(QShowEvent *event)
{
    // Only a page pushed above the first one can go back.
    const bool pushed
        = hasAppNavigator() && appNavigator().canPop() && appNavigator().indexOf(this) > 0;
    m_back->setVisible(pushed);
    QWidget::showEvent(event);
}

QuibButton *PageScaffold::setPrimaryAction(
    const QString &label, const QString &icon, std::function<void()> onPressed)
{
    // Deleting clears the guarded pointer, and deleting null on the first call does nothing. The
    // new button is a child of the page but in no layout, so it can float over the body.
    delete m_primary;
    auto *button = new FloatingActionButton(label, icon, std::move(onPressed), this);
    m_primary = button;
    button->installEventFilter(this);
    keepClearOfPrimaryAction(primaryActionRoom());
    return button;
}

QuibButton *PageScaffold::primaryAction() const
{
    // The cast holds because setPrimaryAction() alone fills m_primary; without a button the result
    // is null.
    return static_cast<QuibButton *>(m_primary.data());
}

int PageScaffold::primaryActionRoom() const
{
    // isHidden() looks at the button's own state, so one that merely waits for its page to be
    // shown still counts.
    if (!m_primary || m_primary->isHidden()) {
        return 0;
    }
    // Room for the button with a margin above and below: a hint 48 high and a margin of 16 would
    // give 80.
    return m_primary->sizeHint().height() + 2 * FloatingActionButton::kMargin;
}

int PageScaffold::endSpaceFor(const QWidget *scrolled)
{
    for (const QWidget *at = scrolled; at; at = at->parentWidget()) {
        if (const auto *page = qobject_cast<const PageScaffold *>(at)) {
            // The nearest page answers, through the virtual endSpaceOf(), so a subclass can give a
            // certain list a different space.
            return page->endSpaceOf(scrolled);
        }
    }
    return 0;
}

int PageScaffold::endSpaceOf(const QWidget * /*scrolled*/) const
{
    return primaryActionRoom();
}

bool PageScaffold::eventFilter(QObject *watched, QEvent *event)
{
    // These events report a change of the button's own state even while the page is not visible;
    // ordinary show and hide events would also come whenever the page itself appears or goes. The
    // event is passed on, not consumed.
    if (watched == m_primary
        && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)) {
        keepClearOfPrimaryAction(primaryActionRoom());
    }
    return QWidget::eventFilter(watched, event);
}

// Searches the whole tree under the page, however deep. A room of 0 gives the space back once the
// button is hidden.
void PageScaffold::keepClearOfPrimaryAction(int room)
{
    for (CardListView *list : findChildren<CardListView *>()) {
        list->setEndSpace(room);
    }
    for (ScrollColumn *column : findChildren<ScrollColumn *>()) {
        column->setEndSpace(room);
    }
}

// The search begins with `inside` itself, so a page is its own answer. Null gives null.
QWidget *PageScaffold::enclosing(QWidget *inside)
{
    for (QWidget *up = inside; up; up = up->parentWidget()) {
        if (qobject_cast<PageScaffold *>(up)) {
            return up;
        }
    }
    return inside ? inside->window() : nullptr;
}
