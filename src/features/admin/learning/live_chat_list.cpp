#include "features/admin/learning/live_chat_list.h"

#include "features/admin/admin_person_card.h"
#include "theme/theme_colors.h"
#include "widgets/lists/positional_list_model.h"
#include "widgets/text/plain_text_view.h"

#include <QMouseEvent>

namespace live_chat_list {

const QString kRemove = QStringLiteral("Remove message");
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

/// A message's card: its heading, 2 below it its text (or "Message removed") and, when it can
/// be removed, the remove icon, all from the card's top.
AdminCardDelegate<LiveChatLine>::Shape shape(std::function<void(qint64)> onRemove)
{
    using Delegate = AdminCardDelegate<LiveChatLine>;
    return {
        .subtitle = [](const LiveChatLine &line) -> QList<Delegate::Line> {
            QList<Delegate::Line> lines { { line.heading, ThemeColors::secondary, headingFont() } };
            if (line.deleted) {
                lines.append(
                    { QStringLiteral("Message removed"), ThemeColors::hint, removedFont() });
            } else {
                lines.append({ line.body, ThemeColors::onSurface, bodyFont(), kMaxBodyLines });
            }
            return lines;
        },
        .buttons = [](const LiveChatLine &line) -> QList<Delegate::Button> {
            if (!line.removable) {
                return {};
            }
            return { { kRemove,
                { QString(), QStringLiteral("delete_outline"), card_buttons::Style::text, true,
                    ThemeColors::secondary } } };
        },
        .onButton =
            [onRemove = std::move(onRemove)](const LiveChatLine &line, const QString &) {
                if (line.id && onRemove) {
                    onRemove(*line.id);
                }
            },
        .alignTop = true,
    };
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

/// The shared card painter, whose message text a click opens as selectable text in its place.
class LiveChatList::Delegate : public AdminCardDelegate<LiveChatLine>
{
public:
    Delegate(std::function<void(qint64)> onRemove, QObject *parent)
        : AdminCardDelegate(live_chat_list::shape(std::move(onRemove)),
            { .gap = 10, .padX = 14, .padY = 14 }, parent)
    { }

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

    /// Where the text of the message at `rowRect` sits, down to the card's content end (the
    /// text opened in its place may wrap a little differently).
    [[nodiscard]] QRect bodyRect(const QRect &rowRect, const QModelIndex &index) const
    {
        const LiveChatLine *line = recordAt<LiveChatLine>(index);
        if (!line) {
            return {};
        }
        const QList<QRect> lines = layoutAt(*line, rowRect, index).lines;
        if (lines.size() < 2) {
            return {};
        }
        QRect body = lines.at(1);
        body.setBottom(std::max(body.bottom(), contentRect(rowRect, index).bottom()));
        return body;
    }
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
    const QList<QRect> buttons = m_delegate->layoutInView(this, row).buttons;
    return buttons.isEmpty() ? QRect() : buttons.constFirst();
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
