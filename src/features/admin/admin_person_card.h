#pragma once

#include "widgets/lists/card_buttons.h"
#include "widgets/lists/card_delegate.h"

#include <QAbstractItemView>
#include <QByteArray>
#include <QColor>
#include <QCoro/QCoroTask>
#include <QEvent>
#include <QFont>
#include <QHash>
#include <QHelpEvent>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <functional>
#include <optional>

class QPainter;
enum class QuibAppearance;

/// What the cards of the admin lists paint alike: an optional round avatar with an initial,
/// a bold title with an optional badge after it and one at its line's end, a wrapping row of
/// badges, small lines, an amount line, and at the card's end a badge or painted buttons, a
/// coloured amount and a chevron.
namespace admin_person_card {

inline constexpr int kAvatar = 40;
inline constexpr int kDot = 8;
/// A picture's slot: its height shown, and while it loads.
inline constexpr int kPictureHeight = 180;
inline constexpr int kPictureLoadingHeight = 120;

/// The first character of `name` in capitals; "?" for an empty name.
[[nodiscard]] QString initialOf(const QString &name);

/// A badge of a card: a status word (shown as QuibStatusBadge shows it), a text in an
/// appearance, a round dot of a colour, a count on a pill, or an icon (named by `text`) in a
/// colour.
struct Badge
{
    /// A text without an appearance is a status word.
    enum class Kind { text, dot, count, icon };

    QString text;
    std::optional<QuibAppearance> appearance;
    Kind kind = Kind::text;
    QColor color;

    friend bool operator==(const Badge &, const Badge &) = default;

    [[nodiscard]] static Badge status(const QString &word) { return { word, std::nullopt }; }
    [[nodiscard]] static Badge of(const QString &text, QuibAppearance look)
    {
        return { text, look };
    }
    [[nodiscard]] static Badge dot(const QColor &color)
    {
        return { QString(), std::nullopt, Kind::dot, color };
    }
    [[nodiscard]] static Badge icon(const QString &name, const QColor &color)
    {
        return { name, std::nullopt, Kind::icon, color };
    }
    [[nodiscard]] static Badge count(const QString &text)
    {
        return { text, std::nullopt, Kind::count };
    }
};

/// One small line under the title, cut to one line or wrapped onto `maxLines`.
struct Line
{
    QString text;
    QColor color;
    /// The small font when absent.
    std::optional<QFont> font = std::nullopt;
    int maxLines = 1;
};

/// A money figure at the card's end, bold, in its colour.
struct Amount
{
    QString text;
    QColor color;

    friend bool operator==(const Amount &, const Amount &) = default;

    /// Money moving: "+" before `text` when `value` is above zero; green from zero up, red
    /// below.
    [[nodiscard]] static Amount signedOf(double value, const QString &text);
};

/// A button painted at the card's end; a click on it reports `name`. A button without a
/// label (an icon) tells its name as a tooltip.
struct Button
{
    QString name;
    card_buttons::Button look;
};

/// A picture under a card's lines, as far as it came.
struct Picture
{
    enum class State { loading, ready, notAPicture, failed };

    State state = State::loading;
    /// When ready: the picture covering the slot.
    QPixmap cover;
    /// In place of a picture that is none or failed.
    QString note;
    QColor noteColor;

    /// Whether a click on it reports (the picture, or the note of bytes that are none).
    [[nodiscard]] bool pressable() const
    {
        return state == State::ready || state == State::notAPicture;
    }
};

/// The pictures of a list's cards by path, each fetched once, decoded as the application's
/// pictures are. A failure is kept as well, with its message, so a repaint asks nothing again.
class CardPictures : public QObject
{
    Q_OBJECT

public:
    /// The bytes at a path; fails as the server does.
    using Fetch = std::function<QCoro::Task<QByteArray>(QString path)>;

    explicit CardPictures(Fetch fetch, QObject *parent = nullptr);

    /// The state of `path`, starting its one fetch when none began.
    Picture::State request(const QString &path);
    /// Null unless `path` is ready.
    [[nodiscard]] QImage image(const QString &path) const;
    /// Why the fetch of `path` failed; empty unless it did.
    [[nodiscard]] QString failure(const QString &path) const;
    /// The picture at `path` scaled to cover `size` and cropped; null unless ready.
    [[nodiscard]] QPixmap cover(const QString &path, QSize size, qreal dpr);
    /// Drops the failures, so the next request of their paths fetches again (a list's new
    /// first page asks anew); pictures that came stay.
    void forgetFailures();
    /// Whether a fetch is on its way, so the loading spinners turn.
    [[nodiscard]] bool turning() const { return m_turn.isActive(); }

Q_SIGNALS:
    /// The fetch of `path` ended, either way.
    void settled(const QString &path);
    /// While a fetch is on its way, often: the loading spinners move on.
    void turned();

private:
    struct Entry
    {
        Picture::State state = Picture::State::loading;
        QImage image;
        QString failure;
        QPixmap cover;
    };

    QCoro::Task<> load(QString path);

    Fetch m_fetch;
    QHash<QString, Entry> m_entries;
    QTimer m_turn;
};

/// A text of a card that a click reports by its name, as a button's (a field that narrows the
/// list to its value, say); without a name it is plain text.
struct Link
{
    QString text;
    QColor color;
    QString name;
};

/// A column of a card's facts row: a small grey caption over a value, bold when strong.
struct Fact
{
    QString caption;
    QString value;
    bool strong = false;
};

/// The end of a card's facts row, set right: a figure in bold over a small grey line.
struct FactsEnd
{
    std::optional<QString> figure;
    QString line;
};

/// A thin bar across the card's foot: `share` (0 to 1) of it in `fill` on `track`.
struct Bar
{
    double share = 0;
    QColor fill;
    QColor track;
};

/// A card's content, worked out for one record.
struct Card
{
    QString title;
    QPixmap titleBadge;
    /// At the end of the title's line.
    QPixmap cornerBadge;
    /// A row under the title, wrapping onto further rows.
    QList<QPixmap> badges;
    QList<Line> lines;
    /// A money text in semi-bold on a line of its own under the others.
    std::optional<QString> amount;
    /// How long ago, in light grey: at the amount line's end, or at the title's without one.
    std::optional<QString> ago;
    QPixmap endBadge;
    /// Just before the end badge.
    QPixmap endMark;
    QList<Button> buttons;
    /// At the card's end, before a chevron.
    std::optional<Amount> endAmount;
    /// A chevron at the card's very end, for a card that opens something.
    bool chevron = false;
    /// The name whose initial the avatar shows; no avatar when absent.
    std::optional<QString> avatar;
    /// Under the lines, the column's width.
    std::optional<Picture> picture;
    /// In place of the title: texts in its font on its line, each cut to an even share of the
    /// room when they do not all fit.
    QList<Link> titleLinks;
    /// Small texts under the lines, 12 apart, wrapping onto further rows.
    QList<Link> links;
    /// A row set apart under the lines: the facts side by side, each 120 wide, and its end.
    QList<Fact> facts;
    std::optional<FactsEnd> factsEnd;
    std::optional<Bar> bar;
    /// A round dot of this colour before the title, on its line (an unread message, say).
    std::optional<QColor> titleDot;
    QFont::Weight titleWeight = QFont::Bold;
    /// The "ago" text's colour; light grey when invalid.
    QColor agoColor;
    /// No title line: the column starts with its lines (leave the title, its links and the
    /// badges and time on its line unset).
    bool untitled = false;
    /// The row aligned to the top: the column and the parts at the card's end start at the
    /// content's top instead of being centred on its height.
    bool alignTop = false;
};

/// Where each part of a card goes, and the texts as they fit there.
struct Layout
{
    QRect avatar;
    QRect title;
    QString titleText;
    QRect titleBadge;
    QRect cornerBadge;
    QList<QRect> badges;
    QList<QRect> lines;
    QList<QStringList> lineTexts;
    QRect amount;
    QString amountText;
    QRect ago;
    QRect endBadge;
    QRect endMark;
    QList<QRect> buttons;
    QRect endAmount;
    QString endAmountText;
    QRect chevron;
    QRect picture;
    /// The note in place of a picture, as it wraps.
    QStringList pictureNote;
    QList<QRect> titleLinks;
    QStringList titleLinkTexts;
    QList<QRect> links;
    QStringList linkTexts;
    QList<QRect> facts;
    QRect factsFigure;
    QRect factsLine;
    QRect bar;
    QRect titleDot;
    /// The height of it all.
    int height = 0;
};

/// `card` laid out in `content`, all of it centred on the content's height.
[[nodiscard]] Layout layout(const Card &card, const QRect &content);
/// The height of `card`'s content at `width`.
[[nodiscard]] int height(const Card &card, int width);
/// Paints `card` into `content` as layout() places it.
void paint(QPainter &painter, const QRect &content, const Card &card);
/// The red of a picture's failure note.
[[nodiscard]] QColor failureColor();
/// The picture of a dot, count or icon badge.
[[nodiscard]] QPixmap picture(const Badge &badge, qreal dpr);

/// `name` on one line of `area` in the painter's font and the main text colour, cut to leave
/// room for `badge` (when not null), which follows it 8 pixels on.
void paintName(QPainter &painter, const QRect &area, const QString &name, const QPixmap &badge);

} // namespace admin_person_card

/// Paints the records of an admin list as cards; a list states what goes where, and leaves
/// unset what its cards do not show:
///
///     new AdminCardDelegate<AdminUser>({.title = &AdminUser::name, ...})
template <typename T> class AdminCardDelegate : public RecordCardDelegate<T>
{
public:
    using Badge = admin_person_card::Badge;
    using Line = admin_person_card::Line;
    using Button = admin_person_card::Button;
    using Link = admin_person_card::Link;
    using Fact = admin_person_card::Fact;

    struct Shape
    {
        std::function<QString(const T &)> title;
        /// A badge right after the title; none when unset or absent.
        std::function<std::optional<Badge>(const T &)> titleBadge;
        /// A badge at the end of the title's line; none when unset or absent.
        std::function<std::optional<Badge>(const T &)> cornerBadge;
        /// A wrapping row of badges under the title.
        std::function<QList<Badge>(const T &)> badges;
        /// The small lines under the title.
        std::function<QList<Line>(const T &)> subtitle;
        /// The amount, on a line of its own in semi-bold.
        std::function<QString(const T &)> amount;
        /// How long ago; none when unset or absent.
        std::function<std::optional<QString>(const T &)> ago;
        /// A badge at the card's end; none when unset or absent.
        std::function<std::optional<Badge>(const T &)> endBadge;
        /// A mark just before the end badge (a star, say); none when unset or absent.
        std::function<std::optional<Badge>(const T &)> endMark;
        /// The buttons at the card's end, and what a click on one does with its name.
        std::function<QList<Button>(const T &)> buttons;
        std::function<void(const T &, const QString &name)> onButton;
        /// A money figure at the card's end; none when unset or absent.
        std::function<std::optional<admin_person_card::Amount>(const T &)> endAmount;
        /// Whether the card shows a chevron at its end; none when unset.
        std::function<bool(const T &)> chevron;
        /// The name the avatar takes its initial from; no avatar when unset.
        std::function<QString(const T &)> avatar;
        /// The path of a picture under the lines; none when unset or absent. Each path is
        /// fetched once, through `fetchPicture`, and the row repaints when it arrives.
        std::function<std::optional<QString>(const T &)> picture;
        admin_person_card::CardPictures::Fetch fetchPicture;
        /// Shown in place of bytes that are no picture.
        QString notAPicture;
        /// Before the message of a failed fetch.
        QString pictureFailed;
        /// What a click on the picture (or the note of bytes that are none) does; the keyboard
        /// reaches it as a button of this name.
        std::function<void(const T &, const QString &path)> onPicture;
        QString pictureName;
        /// Texts in place of the title, and a wrapping row of small ones under the lines; a
        /// click on a named one calls `onLink` with its name and opens nothing.
        std::function<QList<Link>(const T &)> titleLinks;
        std::function<QList<Link>(const T &)> links;
        std::function<void(const T &, const QString &name)> onLink;
        /// A row of facts set apart under the lines, with its end; a bar across the foot.
        std::function<QList<Fact>(const T &)> facts;
        std::function<std::optional<admin_person_card::FactsEnd>(const T &)> factsEnd;
        std::function<std::optional<admin_person_card::Bar>(const T &)> bar;
        /// A dot of a colour before the title; none when unset or absent.
        std::function<std::optional<QColor>(const T &)> titleDot;
        QFont::Weight titleWeight = QFont::Bold;
        /// The colour of the "ago" text; light grey when invalid.
        QColor agoColor;
        /// The cards' parts from their top rather than centred on their height. (A card
        /// without `title` has no title line.)
        bool alignTop = false;
    };

    explicit AdminCardDelegate(
        Shape shape, CardDelegate::Frame frame = kFrame, QObject *parent = nullptr)
        : RecordCardDelegate<T>(frame, parent)
        , m_shape(std::move(shape))
    {
        if (m_shape.picture && m_shape.fetchPicture) {
            m_cardPictures = new admin_person_card::CardPictures(m_shape.fetchPicture, this);
            QObject::connect(m_cardPictures, &admin_person_card::CardPictures::settled, this,
                [this](const QString &path) { pictureSettled(path); });
            QObject::connect(m_cardPictures, &admin_person_card::CardPictures::turned, this,
                [this] { this->repaintRows(); });
        }
    }

    static constexpr CardDelegate::Frame kFrame { .gap = 8, .padX = 16, .padY = 12 };
    /// For cards set in a page's column beside other content (AdminCardColumn): `gap` apart,
    /// with no margin of their own, so they line up with the column's other cards.
    [[nodiscard]] static constexpr CardDelegate::Frame columnFrame(int gap = 8)
    {
        return { .gap = gap, .padX = 16, .padY = 12, .margin = 0 };
    }

    /// What the cards show, for a test to read a record's card as words.
    [[nodiscard]] const Shape &shape() const { return m_shape; }
    /// The cards' pictures; null without a picture slot.
    [[nodiscard]] admin_person_card::CardPictures *pictures() const { return m_cardPictures; }

    /// Where `record`'s card puts its parts in a row at `rowRect` of the list.
    [[nodiscard]] admin_person_card::Layout layoutAt(
        const T &record, const QRect &rowRect, const QModelIndex &index) const
    {
        return admin_person_card::layout(cardOf(record, 1.0), this->contentRect(rowRect, index));
    }

    /// Where the card of row `row` of `view` puts its parts; empty when there is no such row.
    [[nodiscard]] admin_person_card::Layout layoutInView(
        const QAbstractItemView *view, int row) const
    {
        const QModelIndex index
            = view && view->model() ? view->model()->index(row, 0) : QModelIndex();
        const T *record = recordAt<T>(index);
        return record ? layoutAt(*record, view->visualRect(index), index)
                      : admin_person_card::Layout {};
    }

    /// Where the named links of `record`'s card are, in a row at `rowRect` of the list.
    [[nodiscard]] QList<card_buttons::Placed> namedLinks(
        const T &record, const QRect &rowRect, const QModelIndex &index) const
    {
        const admin_person_card::Card card = cardOf(record, 1.0);
        const admin_person_card::Layout l = layoutAt(record, rowRect, index);
        QList<card_buttons::Placed> named;
        const auto collect = [&named](const QList<Link> &links, const QList<QRect> &boxes) {
            for (qsizetype i = 0; i < boxes.size(); ++i) {
                if (!links.at(i).name.isEmpty()) {
                    named.append({ links.at(i).name, boxes.at(i) });
                }
            }
        };
        collect(card.titleLinks, l.titleLinks);
        collect(card.links, l.links);
        return named;
    }

    /// A click released on a button or a named link reports it and opens nothing.
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
        const QModelIndex &index) override
    {
        const T *record = recordAt<T>(index);
        if (record && m_shape.onLink && (m_shape.titleLinks || m_shape.links)) {
            for (const card_buttons::Placed &link : namedLinks(*record, option.rect, index)) {
                if (card_buttons::releasedIn(event, link.rect)) {
                    const T clicked = *record; // what the link does may reload the rows
                    m_shape.onLink(clicked, link.name);
                    return true;
                }
            }
        }
        if (record && m_shape.buttons && m_shape.onButton) {
            if (const std::optional<QString> name = buttonAt(*record, option.rect, index,
                    [event](const QRect &box) { return card_buttons::releasedIn(event, box); })) {
                const T pressed = *record; // what the button does may reload the rows
                m_shape.onButton(pressed, *name);
                return true;
            }
        }
        if (record && m_cardPictures && m_shape.onPicture) {
            const std::optional<QString> path = pressablePicture(*record);
            if (path
                && card_buttons::releasedIn(event, layoutAt(*record, option.rect, index).picture)) {
                const T pressed = *record;
                m_shape.onPicture(pressed, *path);
                return true;
            }
        }
        return RecordCardDelegate<T>::editorEvent(event, model, option, index);
    }

    [[nodiscard]] QList<card_buttons::Placed> pressableButtons(
        const QModelIndex &index, const QRect &rowRect) const override
    {
        QList<card_buttons::Placed> pressable;
        const T *record = recordAt<T>(index);
        if (!record) {
            return pressable;
        }
        const admin_person_card::Layout placed = layoutAt(*record, rowRect, index);
        if (m_shape.onPicture && pressablePicture(*record)) {
            pressable.append({ m_shape.pictureName, placed.picture });
        }
        if (!m_shape.buttons || !m_shape.onButton) {
            return pressable;
        }
        const QList<Button> buttons = m_shape.buttons(*record);
        for (qsizetype i = 0; i < placed.buttons.size(); ++i) {
            if (buttons.at(i).look.enabled) {
                pressable.append({ buttons.at(i).name, placed.buttons.at(i) });
            }
        }
        return pressable;
    }

    /// A press from the keyboard or a screen reader, as a click on the button.
    void pressButton(const QModelIndex &index, const QString &name) override
    {
        const T *record = recordAt<T>(index);
        if (record && m_shape.onPicture && name == m_shape.pictureName) {
            if (const std::optional<QString> path = pressablePicture(*record)) {
                const T pressed = *record;
                m_shape.onPicture(pressed, *path);
                return;
            }
        }
        if (!record || !m_shape.buttons || !m_shape.onButton) {
            return;
        }
        const QList<Button> buttons = m_shape.buttons(*record);
        const bool pressable = std::any_of(buttons.begin(), buttons.end(),
            [&name](const Button &button) { return button.name == name && button.look.enabled; });
        if (pressable) {
            const T pressed = *record; // what the button does may reload the rows
            m_shape.onButton(pressed, name);
        }
    }

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
        const QModelIndex &index) override
    {
        const T *record = recordAt<T>(index);
        if (record && m_shape.buttons && event->type() == QEvent::ToolTip) {
            const QList<Button> buttons = m_shape.buttons(*record);
            const QList<QRect> boxes = layoutAt(*record, option.rect, index).buttons;
            for (qsizetype i = 0; i < boxes.size(); ++i) {
                if (boxes.at(i).contains(event->pos()) && buttons.at(i).look.label.isEmpty()) {
                    QToolTip::showText(event->globalPos(), buttons.at(i).name, view);
                    return true;
                }
            }
        }
        return RecordCardDelegate<T>::helpEvent(event, view, option, index);
    }

protected:
    [[nodiscard]] int recordHeight(const T &record, int width) const override
    {
        return admin_person_card::height(cardOf(record, 1.0), width);
    }
    void paintRecord(QPainter &painter, const QRect &content, const T &record) const override
    {
        const qreal dpr = CardDelegate::pixelRatio(painter);
        admin_person_card::Card card = cardOf(record, dpr);
        if (card.picture && card.picture->state == admin_person_card::Picture::State::ready) {
            const QSize slot = admin_person_card::layout(card, content).picture.size();
            card.picture->cover = m_cardPictures->cover(*m_shape.picture(record), slot, dpr);
        }
        admin_person_card::paint(painter, content, card);
    }

private:
    /// The rows showing the picture at `path` take its height and repaint.
    void pictureSettled(const QString &path)
    {
        auto *view = qobject_cast<QAbstractItemView *>(this->parent());
        QAbstractItemModel *rows = view ? view->model() : nullptr;
        for (int row = 0; rows && row < rows->rowCount(); ++row) {
            const QModelIndex index = rows->index(row, 0);
            const T *record = recordAt<T>(index);
            if (record && m_shape.picture(*record) == path) {
                Q_EMIT this->sizeHintChanged(index);
            }
        }
        this->repaintRows();
    }
    /// The path of `record`'s picture while a click on it reports.
    [[nodiscard]] std::optional<QString> pressablePicture(const T &record) const
    {
        const std::optional<QString> path = m_cardPictures ? m_shape.picture(record) : std::nullopt;
        if (path && pictureOf(*path).pressable()) {
            return path;
        }
        return std::nullopt;
    }
    /// What the card shows of the picture at `path`; asking starts its one fetch.
    [[nodiscard]] admin_person_card::Picture pictureOf(const QString &path) const
    {
        using State = admin_person_card::Picture::State;
        admin_person_card::Picture shown;
        shown.state = m_cardPictures->request(path);
        if (shown.state == State::notAPicture) {
            shown.note = m_shape.notAPicture;
            shown.noteColor = CardDelegate::smallColor();
        } else if (shown.state == State::failed) {
            shown.note = m_shape.pictureFailed + m_cardPictures->failure(path);
            shown.noteColor = admin_person_card::failureColor();
        }
        return shown;
    }
    [[nodiscard]] std::optional<QString> buttonAt(const T &record, const QRect &rowRect,
        const QModelIndex &index, const std::function<bool(const QRect &)> &hit) const
    {
        const QList<Button> buttons = m_shape.buttons(record);
        const QList<QRect> boxes = layoutAt(record, rowRect, index).buttons;
        for (qsizetype i = 0; i < boxes.size(); ++i) {
            if (buttons.at(i).look.enabled && hit(boxes.at(i))) {
                return buttons.at(i).name;
            }
        }
        return std::nullopt;
    }
    [[nodiscard]] QPixmap pictureOf(const std::optional<Badge> &badge, qreal dpr) const
    {
        if (!badge) {
            return {};
        }
        switch (badge->kind) {
        case Badge::Kind::dot:
        case Badge::Kind::count:
        case Badge::Kind::icon:
            return admin_person_card::picture(*badge, dpr);
        case Badge::Kind::text:
            break;
        }
        if (badge->text.isEmpty()) {
            return {};
        }
        return badge->appearance ? this->badge(badge->text, *badge->appearance, dpr)
                                 : this->statusBadge(badge->text, dpr);
    }
    template <typename Get>
    [[nodiscard]] static auto valueOr(const Get &get, const T &record)
        -> std::invoke_result_t<Get, const T &>
    {
        return get ? get(record) : std::invoke_result_t<Get, const T &> {};
    }
    [[nodiscard]] admin_person_card::Card cardOf(const T &record, qreal dpr) const
    {
        admin_person_card::Card card;
        card.title = valueOr(m_shape.title, record);
        card.untitled = !m_shape.title;
        card.alignTop = m_shape.alignTop;
        card.lines = valueOr(m_shape.subtitle, record);
        if (m_shape.avatar) {
            card.avatar = m_shape.avatar(record);
        }
        card.titleBadge = pictureOf(valueOr(m_shape.titleBadge, record), dpr);
        card.cornerBadge = pictureOf(valueOr(m_shape.cornerBadge, record), dpr);
        card.endBadge = pictureOf(valueOr(m_shape.endBadge, record), dpr);
        card.endMark = pictureOf(valueOr(m_shape.endMark, record), dpr);
        for (const Badge &each : valueOr(m_shape.badges, record)) {
            const QPixmap shown = pictureOf(each, dpr);
            if (!shown.isNull()) {
                card.badges.append(shown);
            }
        }
        if (m_shape.amount) {
            card.amount = m_shape.amount(record);
        }
        card.ago = valueOr(m_shape.ago, record);
        card.buttons = valueOr(m_shape.buttons, record);
        card.endAmount = valueOr(m_shape.endAmount, record);
        card.chevron = valueOr(m_shape.chevron, record);
        if (m_cardPictures) {
            if (const std::optional<QString> path = m_shape.picture(record)) {
                card.picture = pictureOf(*path);
            }
        }
        card.titleLinks = valueOr(m_shape.titleLinks, record);
        card.links = valueOr(m_shape.links, record);
        card.facts = valueOr(m_shape.facts, record);
        card.factsEnd = valueOr(m_shape.factsEnd, record);
        card.bar = valueOr(m_shape.bar, record);
        card.titleDot = valueOr(m_shape.titleDot, record);
        card.titleWeight = m_shape.titleWeight;
        card.agoColor = m_shape.agoColor;
        return card;
    }

    Shape m_shape;
    admin_person_card::CardPictures *m_cardPictures = nullptr;
};
