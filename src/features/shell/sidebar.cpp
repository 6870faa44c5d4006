/*
 * Paints the dark sidebar and keeps its widgets in step with the model. setModel() stores the
 * table, lets the accordion decide which group is open, rebuilds the entry widgets when keys or
 * labels differ, and ends in applyState(), which pushes selection, accent and folding into the
 * widgets. m_links runs parallel to m_table, so one position indexes both, while m_headers finds a
 * header by group name. Clicks on entries and footer buttons leave as signals; a click on a group
 * header is handled here by toggleGroup(). The row classes paint themselves and are held as plain
 * QWidget pointers, cast back where needed.
 */
#include "features/shell/sidebar.h"

#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/forms/key_activation.h"
#include "widgets/media/brand_logo.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

using C = ThemeColors;

constexpr int kHeaderHeight = 64;
constexpr int kGroupGap = 6;
// Extra left inset for entries that belong to a collapsible group.
constexpr int kCollapsibleIndent = 4;
constexpr int kLinkHeight = 40;
constexpr int kLinkIcon = 20;
constexpr int kRowMargin = 12;
constexpr int kChevronMs = 150;
const QString kPlatformName = QStringLiteral("Orlavane");

QFont sidebarFont(int pixelSize, QFont::Weight weight, qreal letterSpacing = 0)
{
    QFont font;
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

// Spells a colour for a style sheet with its alpha, which QColor::name() leaves out by default.
QString cssColor(const QColor &color)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

// The 2 px pen is centred on its path, so the path is inset by 1 px to keep the stroke inside
// `area`. The painter's pen and brush stay changed; callers set their own pen before drawing text.
void paintFocusRing(QPainter &painter, const QRectF &area)
{
    painter.setPen(QPen(C::focus, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(area.adjusted(1, 1, -1, -1), 8, 8);
}

/// One line of text cut with an ellipsis when it does not fit.
class ElidedText : public QWidget
{
public:
    ElidedText(const QString &text, const QFont &font, const QColor &color, QWidget *parent)
        : QWidget(parent)
        , m_text(text)
        , m_color(color)
    {
        // Makes both fontMetrics() and the painter use this font, so the measured width matches
        // the drawn one.
        setFont(font);
        setAccessibleName(text);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    void setText(const QString &text)
    {
        m_text = text;
        setAccessibleName(text);
        // Whether the new text fits is known when it is painted; until then a tooltip with the old
        // text must not linger.
        setToolTip(QString());
        updateGeometry();
        update();
    }

    [[nodiscard]] const QString &text() const { return m_text; }

    [[nodiscard]] QSize sizeHint() const override
    {
        return { fontMetrics().horizontalAdvance(m_text), fontMetrics().height() };
    }
    // A minimum width of zero lets the layout squeeze the text below its full width, so a long
    // name is cut instead of pushing its row wider.
    [[nodiscard]] QSize minimumSizeHint() const override { return { 0, fontMetrics().height() }; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(m_color);
        const QString shown = fontMetrics().elidedText(m_text, Qt::ElideRight, width());
        // The full text stays reachable when it had to be cut.
        setToolTip(shown == m_text ? QString() : m_text);
        painter.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft, shown);
    }

private:
    QString m_text;
    QColor m_color;
};

/// A thin rule between parts of the sidebar.
class Rule : public QWidget
{
public:
    explicit Rule(QWidget *parent, int margin = 0)
        : QWidget(parent)
        , m_margin(margin)
    {
        setFixedHeight(1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The margin is taken off both ends: with 12, a rule 256 px wide is drawn from x 12 to
        // 244.
        QPainter(this).fillRect(rect().adjusted(m_margin, 0, -m_margin, 0), C::sidebarHover);
    }

private:
    int m_margin;
};

/// An entry: icon and label; white on the accent when selected.
class SideLink : public QAbstractButton
{
public:
    SideLink(const Destination &entry, bool indented, QWidget *parent)
        : QAbstractButton(parent)
        , m_icon(entry.icon)
        , m_indent(indented ? kCollapsibleIndent : 0)
    {
        setText(entry.label);
        setAccessibleName(entry.label);
        setObjectName(QStringLiteral("sideLink:") + entry.label);
        setProperty("selected", false);
        setCursor(Qt::PointingHandCursor);
        // Reachable with Tab, but a mouse click does not move the keyboard focus here.
        setFocusPolicy(Qt::TabFocus);
        // Repaints the row when the pointer enters or leaves; without it the underMouse() fill in
        // paintEvent() could be out of date.
        setAttribute(Qt::WA_Hover);
        setFixedHeight(kLinkHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    void setLook(bool selected, const QColor &accent)
    {
        // The property exposes the selection outside this class; painting reads m_selected.
        setProperty("selected", selected);
        m_selected = selected;
        m_accent = accent;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        // The row's rounded box: at 256 px wide and without indent it spans x 12 to 244 and is 36
        // px high, the 2 px above and below separating neighbouring rows.
        const QRectF area = QRectF(rect()).adjusted(kRowMargin + m_indent, 2, -kRowMargin, -2);
        QColor fill = Qt::transparent;
        // Selection wins over hover, so a selected row keeps its accent under the pointer.
        if (m_selected) {
            fill = m_accent;
        } else if (underMouse() || isDown()) {
            fill = C::sidebarHover;
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(area, 8, 8);
        if (hasFocus()) {
            paintFocusRing(painter, area);
        }

        const QColor color = m_selected ? C::onPrimary : C::sidebarText;
        const QRect icon(int(area.left()) + 12, (height() - kLinkIcon) / 2, kLinkIcon, kLinkIcon);
        Icons::icon(m_icon, color, kLinkIcon).paint(&painter, icon);

        const QFont font = sidebarFont(14, m_selected ? QFont::DemiBold : QFont::Medium);
        painter.setFont(font);
        painter.setPen(color);
        // QRect::right() is the last pixel inside, hence 13 and 25 for gaps of 12. In a 256 px row
        // without indent the icon covers x 24 to 43, the label starts at 56 and is 244 - 43 - 25 =
        // 176 px wide, ending 12 px before the box does.
        const QRect label(icon.right() + 13, 0, int(area.right()) - icon.right() - 25, height());
        painter.drawText(label, Qt::AlignVCenter | Qt::AlignLeft,
            QFontMetrics(font).elidedText(text(), Qt::ElideRight, label.width()));
    }

private:
    QString m_icon;
    int m_indent;
    bool m_selected = false;
    QColor m_accent = C::primary;
};

/// A collapsible group's name in capitals with a chevron that turns up while it is open.
class GroupHeader : public QAbstractButton
{
public:
    GroupHeader(const QString &group, QWidget *parent)
        : QAbstractButton(parent)
        , m_turn(new QVariantAnimation(this))
    {
        setText(group);
        setAccessibleName(group);
        setObjectName(QStringLiteral("groupHeader:") + group);
        setProperty("open", false);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setAttribute(Qt::WA_Hover);
        setFixedHeight(32);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        m_turn->setDuration(kChevronMs);
        // Each animation step stores the angle and repaints; paintEvent() reads m_angle alone.
        connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            m_angle = v.toReal();
            update();
        });
    }

    // Turns the chevron to 180 degrees for open and 0 for closed, either at once or over
    // kChevronMs. A new header starts closed at angle 0, so one rebuilt for an open group turns
    // from there.
    void setOpen(bool open, bool animate)
    {
        // applyState() calls this for each header on every change, so a header already at rest in
        // the wanted state must not start a new turn. While a turn is running the call goes on, to
        // restart it or to end it at once.
        if (property("open").toBool() == open && m_turn->state() != QAbstractAnimation::Running) {
            m_angle = open ? 180 : 0;
            return;
        }
        setProperty("open", open);
        setAccessibleDescription(open ? tr("Expanded") : tr("Collapsed"));
        m_turn->stop();
        if (!animate) {
            m_angle = open ? 180 : 0;
            update();
            return;
        }
        // Starting from the current angle avoids a jump when the direction changes midway: closing
        // a header that has reached 90 degrees turns it from 90 back to 0.
        m_turn->setStartValue(m_angle);
        m_turn->setEndValue(open ? 180.0 : 0.0);
        m_turn->start();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        const QRectF area = QRectF(rect()).adjusted(kRowMargin, 0, -kRowMargin, 0);
        if (underMouse() || isDown()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(C::sidebarHover);
            painter.drawRoundedRect(area, 8, 8);
        }
        if (hasFocus()) {
            paintFocusRing(painter, area);
        }
        const QFont font = sidebarFont(11, QFont::DemiBold, 0.8);
        painter.setFont(font);
        painter.setPen(C::hint);
        // The 36 px kept free on the right hold the 18 px chevron, its 12 px margin and a 6 px gap
        // to the name.
        const QRect label = area.adjusted(12, 0, -36, 0).toRect();
        painter.drawText(label, Qt::AlignVCenter | Qt::AlignLeft,
            QFontMetrics(font).elidedText(text().toUpper(), Qt::ElideRight, label.width()));

        constexpr int chevron = 18;
        const QPointF centre(area.right() - 12 - chevron / 2.0, height() / 2.0);
        // Moves the origin to the chevron's centre so that it turns in place. The transform stays
        // on the painter, so anything drawn in row coordinates has to come before this.
        painter.translate(centre);
        painter.rotate(m_angle);
        Icons::icon(u"expand_more", C::hint, chevron)
            .paint(&painter, QRect(-chevron / 2, -chevron / 2, chevron, chevron));
    }

private:
    QVariantAnimation *m_turn;
    qreal m_angle = 0;
};

/// A footer action: an icon and a short label on the dark background.
class FooterButton : public QAbstractButton
{
public:
    FooterButton(const QString &label, const QString &icon, const QString &name, QWidget *parent)
        : QAbstractButton(parent)
        , m_icon(icon)
    {
        setText(label);
        setAccessibleName(label);
        setObjectName(name);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setAttribute(Qt::WA_Hover);
        setFixedHeight(36);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        const QRectF area = rect();
        if (underMouse() || isDown()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(C::sidebarHover);
            painter.drawRoundedRect(area, 8, 8);
        }
        if (hasFocus()) {
            paintFocusRing(painter, area);
        }
        const QFont font = sidebarFont(13, QFont::Medium);
        const QFontMetrics metrics(font);
        constexpr int icon = 18;
        constexpr int gap = 6;
        // Icon and label are centred as one block, with at least 4 px left on each side. In a
        // button 112 px wide the label gets at most 112 - 18 - 6 - 8 = 80 px: a 60 px label puts
        // the icon at x 14, a longer one is cut and puts it at 4.
        const int textWidth = qMin(metrics.horizontalAdvance(text()), width() - icon - gap - 8);
        const int left = (width() - icon - gap - textWidth) / 2;
        Icons::icon(m_icon, C::sidebarText, icon)
            .paint(&painter, QRect(left, (height() - icon) / 2, icon, icon));
        painter.setFont(font);
        painter.setPen(C::sidebarText);
        painter.drawText(QRect(left + icon + gap, 0, textWidth, height()),
            Qt::AlignVCenter | Qt::AlignLeft,
            metrics.elidedText(text(), Qt::ElideRight, textWidth));
    }

private:
    QString m_icon;
};

} // namespace

Sidebar::Sidebar(QWidget *parent)
    : QWidget(parent)
{
    setFixedWidth(kWidth);
    // Qt may skip clearing the background because paintEvent() fills the whole rectangle; that
    // fill has to stay complete.
    setAttribute(Qt::WA_OpaquePaintEvent);
    key_activation::markArrowColumn(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Header: logo, the platform's name and, for admins, a badge.
    auto *header = new QWidget(this);
    // The 1 px rule below completes the header to kHeaderHeight.
    header->setFixedHeight(kHeaderHeight - 1);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 0, 16, 0);
    headerRow->setSpacing(12);
    headerRow->addWidget(new BrandLogo(34, 8, header));
    auto *brand = new ElidedText(kPlatformName, sidebarFont(16, QFont::Bold), C::onPrimary, header);
    brand->setObjectName(QStringLiteral("brandName"));
    // The name takes the spare width, which keeps the badge at the right edge, and is the part
    // that gets cut when space runs short.
    headerRow->addWidget(brand, 1);
    auto *badge = new QLabel(tr("Admin"), header);
    badge->setObjectName(QStringLiteral("adminBadge"));
    badge->setTextFormat(Qt::PlainText);
    badge->setStyleSheet(QStringLiteral("QLabel#adminBadge { background-color: %1; color: %2;"
                                        " border-radius: 4px; padding: 2px 6px;"
                                        " font-size: 11px; font-weight: 600; }")
                             .arg(C::primary.name(), C::onPrimary.name()));
    badge->setVisible(false);
    headerRow->addWidget(badge, 0, Qt::AlignVCenter);
    m_adminBadge = badge;
    layout->addWidget(header);
    layout->addWidget(new Rule(this));

    // The entries, with a thin scrollbar of their own on the dark background.
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("sidebarEntries"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Keeps the list as wide as the viewport, so rows shorten their labels instead of needing the
    // horizontal scrollbar that is switched off below.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setStyleSheet(
        QStringLiteral("QScrollArea#sidebarEntries { background: transparent; border: none; }"
                       "QScrollBar:vertical { background: transparent; width: 6px;"
                       " margin: 2px 0; border: none; }"
                       "QScrollBar::handle:vertical { background-color: %1;"
                       " border-radius: 3px; min-height: 32px; margin: 0; }"
                       "QScrollBar::handle:vertical:hover { background-color: %2; }"
                       "QScrollBar::add-line, QScrollBar::sub-line { height: 0; border: none;"
                       " background: none; }"
                       "QScrollBar::add-page, QScrollBar::sub-page { background: none; }")
            .arg(cssColor(C::withOpacity(C::sidebarText, 0.25)),
                cssColor(C::withOpacity(C::sidebarText, 0.45))));
    // Created without a parent: setWidget() below takes ownership.
    auto *entries = new QWidget;
    m_entries = new QVBoxLayout(entries);
    m_entries->setContentsMargins(0, 8, 0, 8);
    m_entries->setSpacing(0);
    m_scroll->setWidget(entries);
    entries->setAutoFillBackground(
        false); // setWidget() turned it on: the dark sidebar shows through
    // The list takes the height that header and footer leave, and scrolls within it.
    layout->addWidget(m_scroll, 1);

    // Footer: who is signed in, then the two actions.
    layout->addWidget(new Rule(this));
    auto *footer = new QWidget(this);
    auto *footerColumn = new QVBoxLayout(footer);
    footerColumn->setContentsMargins(12, 12, 12, 12);
    footerColumn->setSpacing(8);
    m_user = new QWidget(footer);
    auto *userColumn = new QVBoxLayout(m_user);
    userColumn->setContentsMargins(4, 0, 4, 0);
    userColumn->setSpacing(2);
    m_name = new ElidedText({}, sidebarFont(14, QFont::DemiBold), C::onPrimary, m_user);
    m_name->setObjectName(QStringLiteral("userName"));
    m_email = new ElidedText({}, sidebarFont(12, QFont::Normal), C::hint, m_user);
    m_email->setObjectName(QStringLiteral("userEmail"));
    userColumn->addWidget(m_name);
    userColumn->addWidget(m_email);
    footerColumn->addWidget(m_user);
    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    auto *site = new FooterButton(
        tr("Public site"), QStringLiteral("public"), QStringLiteral("publicSite"), footer);
    auto *signOut = new FooterButton(
        tr("Sign out"), QStringLiteral("logout"), QStringLiteral("signOut"), footer);
    connect(site, &QAbstractButton::clicked, this, &Sidebar::publicSiteRequested);
    connect(signOut, &QAbstractButton::clicked, this, &Sidebar::signOutRequested);
    actions->addWidget(site);
    actions->addWidget(signOut);
    footerColumn->addLayout(actions);
    layout->addWidget(footer);
}

// Takes over a new state in a fixed order: compare with the old one, store, update the accordion,
// rebuild if needed, then apply. The first call shows the chevrons in place; later calls animate
// them.
void Sidebar::setModel(const QList<Destination> &table, int selected, bool isAdmin,
    const QString &name, const QString &email)
{
    // False on the first call even for an empty table. Order counts too, since the clicks and
    // m_links go by position.
    bool sameEntries = m_hasModel && table.size() == m_table.size();
    for (qsizetype i = 0; sameEntries && i < table.size(); ++i) {
        sameEntries
            = table.at(i).key == m_table.at(i).key && table.at(i).label == m_table.at(i).label;
    }
    // Both flags compare against the previous model, so they must be worked out before the members
    // are overwritten.
    const bool firstModel = !m_hasModel;
    const bool selectionMoved = m_hasModel && selected != m_selected;
    m_table = table;
    m_isAdmin = isAdmin;
    m_selected = selected;
    m_hasModel = true;

    if (firstModel) {
        m_accordion = SidebarAccordion(m_table, selected);
    } else if (selectionMoved) {
        m_accordion.select(m_table, selected);
    }

    m_adminBadge->setVisible(isAdmin);
    static_cast<ElidedText *>(m_name)->setText(name);
    static_cast<ElidedText *>(m_email)->setText(email);
    // An empty name hides the whole block, the email included.
    m_user->setVisible(!name.isEmpty());

    // Has to come before applyState(), which walks m_links and m_table by the same index.
    if (!sameEntries) {
        rebuildEntries();
    }
    applyState(!firstModel);
}

// Builds the rows from m_table. A change to a named group puts a gap in front, followed by a
// divider for an always open group or a clickable header for another. Entries of one group must
// stand together: m_headers holds one header per name, so a second run of the same group would
// replace the first in it.
void Sidebar::rebuildEntries()
{
    while (QLayoutItem *item = m_entries->takeAt(0)) {
        // Spacings and the stretch carry no widget; deleting null does nothing.
        delete item->widget();
        delete item;
    }
    // The pointers in both containers refer to widgets deleted above.
    m_links.clear();
    m_headers.clear();

    QWidget *list = m_scroll->widget();
    QString previous;
    for (qsizetype i = 0; i < m_table.size(); ++i) {
        const Destination &entry = m_table.at(i);
        if (entry.group != previous && !entry.group.isEmpty()) {
            auto *gap = new QWidget(list);
            gap->setFixedHeight(kGroupGap);
            m_entries->addWidget(gap);
            if (isAlwaysOpenGroup(entry.group)) {
                auto *divider = new Rule(list, kRowMargin);
                divider->setObjectName(QStringLiteral("groupDivider:") + entry.group);
                m_entries->addWidget(divider);
                m_entries->addSpacing(kGroupGap);
            } else {
                auto *header = new GroupHeader(entry.group, list);
                // The group name is captured by value, because `entry` refers into m_table, which
                // the next setModel() replaces.
                connect(header, &QAbstractButton::clicked, this,
                    [this, group = entry.group] { toggleGroup(group); });
                m_entries->addWidget(header);
                m_headers.insert(entry.group, header);
            }
        }
        previous = entry.group;
        auto *link = new SideLink(entry, isCollapsibleGroup(entry.group), list);
        const int position = int(i);
        connect(link, &QAbstractButton::clicked, this,
            [this, position] { Q_EMIT selectRequested(position); });
        m_entries->addWidget(link);
        m_links << link;
    }
    // Absorbs spare height at the bottom, so that a short list stays at the top.
    m_entries->addStretch(1);
}

// Brings the existing rows up to date without creating any: a folded group's links are hidden, not
// removed. A selection outside the table matches no row, so none is highlighted.
void Sidebar::applyState(bool animate)
{
    const QColor accent = m_isAdmin ? C::primary : C::sidebarMemberAccent;
    for (qsizetype i = 0; i < m_links.size(); ++i) {
        auto *link = static_cast<SideLink *>(m_links.at(i));
        link->setLook(i == m_selected, accent);
        link->setVisible(m_accordion.shows(m_table.at(i).group));
    }
    for (auto it = m_headers.cbegin(); it != m_headers.cend(); ++it) {
        static_cast<GroupHeader *>(it.value())->setOpen(m_accordion.isOpen(it.key()), animate);
    }
}

void Sidebar::focusSelected()
{
    // value() gives null for a position outside the list, so the table lookup below is reached
    // with a valid position alone.
    QWidget *target = m_links.value(m_selected);
    // isHidden() tells whether the link itself was hidden by folding; isVisible() would also be
    // false while the window is not shown yet.
    if (target && target->isHidden()) {
        target = m_headers.value(m_table.at(m_selected).group);
    }
    if (target) {
        m_scroll->ensureWidgetVisible(target);
        target->setFocus(Qt::ShortcutFocusReason);
    }
}

void Sidebar::toggleGroup(const QString &group)
{
    // The accordion may close another group as well, so the whole state is applied again rather
    // than just this group's.
    m_accordion.toggle(group);
    applyState(true);
}

void Sidebar::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), C::sidebar);
}
