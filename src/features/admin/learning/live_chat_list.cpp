#include "features/admin/learning/live_chat_list.h"

#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/lists/card_delegate.h"
#include "widgets/lists/positional_list_model.h"
#include "widgets/text/plain_text_view.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace live_chat_list {

constexpr int kButton = 28;
constexpr int kIcon = 18;
constexpr int kButtonGap = 8;
constexpr int kHeadingGap = 2;
// A chat message is capped well below this by the server; the cap only bounds the work.
constexpr int kMaxBodyLines = 400;

QFont font(int pixelSize)
{
    QFont made;
    made.setPixelSize(pixelSize);
    return made;
}

QFont headingFont()
{
    return font(12);
}

QFont bodyFont()
{
    return font(14);
}

QFont removedFont()
{
    return font(12);
}

/// Holds the list out by the cards' margin on every side; it takes the list's height less
/// the margins.
class Bleed : public QWidget
{
public:
    explicit Bleed(QWidget *list)
        : m_list(list)
    {
        list->setParent(this);
        list->installEventFilter(this);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        follow();
    }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        m_list->setGeometry(-CardDelegate::kMargin, -CardDelegate::kMargin,
            width() + 2 * CardDelegate::kMargin, m_list->height());
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_list && event->type() == QEvent::Resize) {
            follow();
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    void follow() { setFixedHeight(std::max(0, m_list->height() - 2 * CardDelegate::kMargin)); }

    QWidget *m_list;
};

} // namespace live_chat_list

/// Paints a message's card: heading, text (or "Message removed") and the remove icon.
class LiveChatList::Delegate : public RecordCardDelegate<LiveChatLine>
{
public:
    Delegate(std::function<void(qint64)> onRemove, QObject *parent)
        : RecordCardDelegate({ .gap = 10, .padX = 14, .padY = 14 }, parent)
        , m_onRemove(std::move(onRemove))
    { }

    [[nodiscard]] QRect removeRect(const QRect &rowRect, const QModelIndex &index) const
    {
        const LiveChatLine *line = recordAt<LiveChatLine>(index);
        if (!line || !line->removable) {
            return {};
        }
        const QRect content = contentRect(rowRect, index);
        return { content.right() + 1 - live_chat_list::kButton, content.top() - 5,
            live_chat_list::kButton, live_chat_list::kButton };
    }

    [[nodiscard]] QRect bodyRect(const QRect &rowRect, const QModelIndex &index) const
    {
        const LiveChatLine *line = recordAt<LiveChatLine>(index);
        QRect content = contentRect(rowRect, index);
        if (line && line->removable) {
            content.setRight(
                content.right() - live_chat_list::kButton - live_chat_list::kButtonGap);
        }
        content.setTop(content.top() + QFontMetrics(live_chat_list::headingFont()).height()
            + live_chat_list::kHeadingGap);
        return content;
    }

    QWidget *createEditor(
        QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const LiveChatLine *line = recordAt<LiveChatLine>(index);
        auto *view = new PlainTextView(line ? line->body : QString(), { .pixelSize = 14 }, parent);
        view->setObjectName(QStringLiteral("chatMessageText"));
        view->setFrameShape(QFrame::NoFrame);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->document()->setDocumentMargin(0);
        view->setStyleSheet(QStringLiteral("PlainTextView { background: white; color: %1; }")
                                .arg(ThemeColors::onSurface.name()));
        return view;
    }

    void setEditorData(QWidget *, const QModelIndex &) const override { }
    void setModelData(QWidget *, QAbstractItemModel *, const QModelIndex &) const override { }

    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override
    {
        editor->setGeometry(bodyRect(option.rect, index));
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
        const QModelIndex &index) override
    {
        const QRect button = removeRect(option.rect, index);
        if (!button.isEmpty()) {
            const bool mouse = event->type() == QEvent::MouseButtonPress
                || event->type() == QEvent::MouseButtonRelease
                || event->type() == QEvent::MouseButtonDblClick;
            const auto *press = mouse ? static_cast<QMouseEvent *>(event) : nullptr;
            if (press && button.contains(press->position().toPoint())) {
                if (event->type() == QEvent::MouseButtonRelease
                    && press->button() == Qt::LeftButton) {
                    const LiveChatLine *line = recordAt<LiveChatLine>(index);
                    if (line && line->id && m_onRemove) {
                        m_onRemove(*line->id);
                    }
                }
                return true;
            }
        }
        return RecordCardDelegate::editorEvent(event, model, option, index);
    }

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
        const QModelIndex &index) override
    {
        if (removeRect(option.rect, index).contains(event->pos())) {
            QToolTip::showText(event->globalPos(), QStringLiteral("Remove message"), view);
            return true;
        }
        QToolTip::hideText();
        return true;
    }

protected:
    [[nodiscard]] int recordHeight(const LiveChatLine &line, int width) const override
    {
        namespace l = live_chat_list;
        const int textWidth
            = std::max(1, line.removable ? width - l::kButton - l::kButtonGap : width);
        int height = QFontMetrics(l::headingFont()).height() + l::kHeadingGap;
        if (line.deleted) {
            height += QFontMetrics(l::removedFont()).height();
        } else {
            const int lines
                = int(wrappedLines(line.body, l::bodyFont(), textWidth, l::kMaxBodyLines).size());
            height += std::max(1, lines) * QFontMetrics(l::bodyFont()).lineSpacing();
        }
        return std::max(height, line.removable ? l::kButton - 5 : 0);
    }

    void paintRecord(
        QPainter &painter, const QRect &content, const LiveChatLine &line) const override
    {
        namespace l = live_chat_list;
        const int textRight
            = line.removable ? content.right() - l::kButton - l::kButtonGap : content.right();
        const QFontMetrics heading(l::headingFont());
        drawElided(painter,
            QRect(content.left(), content.top(), textRight - content.left() + 1, heading.height()),
            l::headingFont(), ThemeColors::secondary, line.heading);
        const QPoint below(content.left(), content.top() + heading.height() + l::kHeadingGap);
        if (line.deleted) {
            drawLines(painter, below, { QStringLiteral("Message removed") }, l::removedFont(),
                ThemeColors::hint);
        } else {
            drawLines(painter, below,
                wrappedLines(
                    line.body, l::bodyFont(), textRight - content.left() + 1, l::kMaxBodyLines),
                l::bodyFont(), ThemeColors::onSurface);
        }
        if (line.removable) {
            const QRect button(
                content.right() + 1 - l::kButton, content.top() - 5, l::kButton, l::kButton);
            const QRect icon(button.center().x() - l::kIcon / 2 + 1,
                button.center().y() - l::kIcon / 2 + 1, l::kIcon, l::kIcon);
            Icons::icon(u"delete_outline", ThemeColors::secondary, l::kIcon).paint(&painter, icon);
        }
    }

private:
    std::function<void(qint64)> m_onRemove;
};

LiveChatList::LiveChatList(std::function<void(qint64)> onRemove, QWidget *parent)
    : CardListView(parent)
    , m_model(new PositionalListModel<LiveChatLine>(
          [](const LiveChatLine &line) { return line.heading + u'\n' + line.body; }, this))
    , m_delegate(new Delegate(std::move(onRemove), this))
{
    setObjectName(QStringLiteral("liveChat"));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setModel(m_model);
    setItemDelegate(m_delegate);
    setMouseTracking(true);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &LiveChatList::fitHeight);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &LiveChatList::fitHeight);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &LiveChatList::fitHeight);
}

LiveChatList::~LiveChatList() = default;

void LiveChatList::setLines(const std::vector<LiveChatLine> &lines)
{
    if (m_selecting.isValid()) {
        closePersistentEditor(m_selecting);
    }
    m_selecting = QPersistentModelIndex();
    m_model->apply(lines);
    fitHeight();
}

const std::vector<LiveChatLine> &LiveChatList::lines() const
{
    return m_model->records();
}

QRect LiveChatList::removeRect(int row) const
{
    const QModelIndex index = m_model->index(row);
    return m_delegate->removeRect(visualRect(index), index);
}

QRect LiveChatList::bodyRect(int row) const
{
    const QModelIndex index = m_model->index(row);
    return m_delegate->bodyRect(visualRect(index), index);
}

QWidget *LiveChatList::inColumn()
{
    return new live_chat_list::Bleed(this);
}

void LiveChatList::resizeEvent(QResizeEvent *event)
{
    CardListView::resizeEvent(event);
    fitHeight();
}

void LiveChatList::mousePressEvent(QMouseEvent *event)
{
    CardListView::mousePressEvent(event);
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    const LiveChatLine *line = recordAt<LiveChatLine>(index);
    if (!line || line->deleted || !bodyRect(index.row()).contains(at)
        || QPersistentModelIndex(index) == m_selecting) {
        return;
    }
    // Painted text cannot be selected: the message opens as text in its place.
    if (m_selecting.isValid()) {
        closePersistentEditor(m_selecting);
    }
    m_selecting = index;
    openPersistentEditor(index);
    if (QWidget *editor = indexWidget(index)) {
        editor->setFocus(Qt::MouseFocusReason);
    }
}

void LiveChatList::fitHeight()
{
    int height = 2 * frameWidth();
    for (int row = 0; row < m_model->rowCount(); ++row) {
        height += sizeHintForRow(row);
    }
    if (height != this->height()) {
        setFixedHeight(height);
    }
}
