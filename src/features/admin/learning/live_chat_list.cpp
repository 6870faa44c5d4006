#include "features/admin/learning/live_chat_list.h"

#include "features/admin/admin_person_card.h"
#include "theme/theme_colors.h"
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
                { .icon = QStringLiteral("delete_outline"),
                    .style = card_buttons::Style::text,
                    .colour = ThemeColors::secondary,
                    .iconSize = 18 } } };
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

} // namespace live_chat_list

/// The shared card painter, whose message text a click opens as selectable text in its place.
class LiveChatList::Delegate : public AdminCardDelegate<LiveChatLine>
{
public:
    explicit Delegate(std::function<void(qint64)> onRemove)
        : AdminCardDelegate(live_chat_list::shape(std::move(onRemove)),
            { .gap = 10, .padX = 14, .padY = 14, .margin = 0 })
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

LiveChatList::LiveChatList(
    std::vector<LiveChatLine> lines, std::function<void(qint64)> onRemove, QWidget *parent)
    : AdminCardColumn(
        std::move(lines), new Delegate(std::move(onRemove)),
        [](const LiveChatLine &line) {
            // What the card shows: a removed message is not read out.
            return line.heading + u'\n'
                + (line.deleted ? QStringLiteral("Message removed") : line.body);
        },
        parent)
    , m_delegate(static_cast<Delegate *>(itemDelegate()))
{
    setObjectName(QStringLiteral("liveChat"));
}

LiveChatList::~LiveChatList() = default;

admin_person_card::Layout LiveChatList::rowLayout(int row) const
{
    return m_delegate->layoutInView(this, row);
}

void LiveChatList::mousePressEvent(QMouseEvent *event)
{
    AdminCardColumn::mousePressEvent(event);
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    const LiveChatLine *line = recordAt<LiveChatLine>(index);
    if (!line || line->deleted || !m_delegate->bodyRect(visualRect(index), index).contains(at)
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
