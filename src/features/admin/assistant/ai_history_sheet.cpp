/*
 * Lists conversations as clickable rows and turns a click into the value the surrounding bottom
 * sheet closes with. A row packs its conversation's id and a remove flag through encode(), and the
 * code that opened the sheet unpacks them with answerOf(), so the two must agree on the map's keys
 * and types. Nothing is opened or deleted here: the sheet only reports the choice.
 */
#include "features/admin/assistant/ai_history_sheet.h"

#include "theme/app_theme.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/prompts/bottom_sheet.h"
#include "widgets/text/labels.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace ai_history_sheet {

// The result travels as a QVariantMap of "id" and "remove", the type answerOf() checks for before
// it reads either key.
QVariant encode(qint64 id, bool remove)
{
    return QVariantMap { { QStringLiteral("id"), id }, { QStringLiteral("remove"), remove } };
}

/// A conversation: title over when it changed, tinted when open, a delete button at its end.
class Row : public QAbstractButton
{
public:
    static constexpr int kPadding = 16;

    Row(const AiConversationEntry &entry, bool open, QWidget *parent)
        : QAbstractButton(parent)
        , m_entry(entry)
        , m_open(open)
        , m_remove(new QToolButton(this))
    {
        setObjectName(QStringLiteral("conversation:") + QString::number(entry.id));
        setText(entry.title);
        setAccessibleName(entry.title);
        // A conversation without a time gets an empty description, just as paintEvent() then
        // leaves out the second line.
        setAccessibleDescription(entry.updatedAgo.value_or(QString()));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_Hover);
        setProperty("current", open);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The taller height makes room for the time under the title. paintEvent() centres its text
        // in whichever height is set here.
        setFixedHeight(entry.updatedAgo ? 60 : 48);

        m_remove->setObjectName(QStringLiteral("deleteConversation"));
        m_remove->setIcon(Icons::icon(u"delete_outline", ThemeColors::secondary, 20));
        m_remove->setIconSize({ 20, 20 });
        m_remove->setFixedSize(36, 36);
        m_remove->setAutoRaise(true);
        m_remove->setCursor(Qt::PointingHandCursor);
        m_remove->setToolTip(QStringLiteral("Delete"));
        m_remove->setAccessibleName(QStringLiteral("Delete ") + entry.title);
        const qint64 id = entry.id;
        // The delete button is a child that takes its own mouse clicks, so pressing it does not
        // also emit the row's clicked signal. The id is captured by value, and both handlers go
        // with the row, their context object.
        connect(m_remove, &QToolButton::clicked, this,
            [this, id] { BottomSheet::closeSheetOf(this, encode(id, true)); });
        connect(this, &QAbstractButton::clicked, this,
            [this, id] { BottomSheet::closeSheetOf(this, encode(id, false)); });
    }

    // The width is only a starting wish, as the row expands sideways; the height is the one fixed
    // in the constructor.
    [[nodiscard]] QSize sizeHint() const override { return { 320, height() }; }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        // Keeps the button 8 pixels from the right edge and centred vertically. paintEvent()
        // measures the room for its text from this position.
        m_remove->move(width() - 8 - m_remove->width(), (height() - m_remove->height()) / 2);
    }

    void paintEvent(QPaintEvent *) override
    {
        using C = ThemeColors;
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        if (m_open) {
            painter.fillRect(rect(), C::navIndicator);
        }
        // The pressed or hover tint is translucent and goes over the open row's fill, so an open
        // row still looks open under the mouse. Keyboard focus shows the same tint as hovering.
        if (isDown()) {
            painter.fillRect(rect(), C::withOpacity(C::onSurface, 0.10));
        } else if (underMouse() || hasFocus()) {
            painter.fillRect(rect(), C::withOpacity(C::onSurface, 0.05));
        }
        QFont titleFont = AppTheme::textFont(AppTheme::TextRole::tileTitle);
        titleFont.setWeight(m_open ? QFont::DemiBold : QFont::Medium);
        const QFont agoFont = AppTheme::textFont(AppTheme::TextRole::tileSubtitle);
        const QFontMetrics titleMetrics(titleFont);
        const QFontMetrics agoMetrics(agoFont);
        // Text runs from the left padding to 8 pixels before the delete button. In a row 320 wide
        // the button sits at 320 - 8 - 36 = 276, which leaves 276 - 8 - 16 = 252. A very narrow
        // row gets 0 rather than a negative width.
        const int room = std::max(0, m_remove->x() - 8 - kPadding);
        // The height of the text block: the title alone, or the title, a gap of 2 and the time.
        // The same gap has to be used where the time is drawn below, or the block would sit off
        // centre.
        const int total
            = titleMetrics.height() + (m_entry.updatedAgo ? 2 + agoMetrics.height() : 0);
        const int top = (height() - total) / 2;
        painter.setFont(titleFont);
        painter.setPen(m_open ? C::navSelected : C::onSurface);
        painter.drawText(QRect(kPadding, top, room, titleMetrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter,
            titleMetrics.elidedText(m_entry.title, Qt::ElideRight, room));
        if (m_entry.updatedAgo) {
            painter.setFont(agoFont);
            painter.setPen(C::secondary);
            painter.drawText(
                QRect(kPadding, top + titleMetrics.height() + 2, room, agoMetrics.height()),
                Qt::AlignLeft | Qt::AlignVCenter,
                agoMetrics.elidedText(*m_entry.updatedAgo, Qt::ElideRight, room));
        }
    }

private:
    AiConversationEntry m_entry;
    bool m_open;
    QToolButton *m_remove;
};

} // namespace ai_history_sheet

AiHistorySheet::AiHistorySheet(const std::vector<AiConversationEntry> &conversations,
    std::optional<qint64> openId, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("historySheet"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(0);
    if (conversations.empty()) {
        QLabel *none = labels::styled(QStringLiteral("No saved conversations."),
            { 14, QFont::Normal, ThemeColors::secondary });
        none->setContentsMargins(16, 8, 16, 8);
        column->addWidget(none);
    }
    for (const AiConversationEntry &entry : conversations) {
        // An empty openId equals no id, so without an open conversation no row is tinted.
        column->addWidget(new ai_history_sheet::Row(entry, openId == entry.id, this));
    }
}

std::optional<AiHistorySheet::Answer> AiHistorySheet::answerOf(const QVariant &result)
{
    // A sheet dismissed without a choice carries no map, and that is how it is told apart from an
    // answer. The check comes first because toMap() on another type would give an empty map, which
    // would read as id 0 with remove false.
    if (result.typeId() != QMetaType::QVariantMap) {
        return std::nullopt;
    }
    const QVariantMap map = result.toMap();
    return Answer { map.value(QStringLiteral("id")).toLongLong(),
        map.value(QStringLiteral("remove")).toBool() };
}
