/*
 * Measures and paints a list card made of optional parts, and loads the pictures such cards show.
 * `layout` turns a card and a rectangle into boxes and ready-cut texts; `height` and `paint` both
 * go through it, so what is measured is what is drawn at the same width. Parts at the right end
 * are placed first, the text column gets the room left, and then everything is centred or moved to
 * the top. `CardPictures` keeps one result per path and runs a timer while a load is pending.
 * Badges come in as pixmaps, and a null pixmap means there is none.
 */
#include "features/admin/admin_person_card.h"

#include "core/api_exception.h"
#include "core/log.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/count_pill.h"
#include "widgets/media/network_image.h"
#include "widgets/progress_line.h"
#include "widgets/spinner.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <chrono>

namespace admin_person_card {

constexpr int kBadgeGap = 8;
// Between the text column and whatever stands at the right end, and between the parts there.
constexpr int kEndGap = 12;
constexpr int kAvatarGap = 12;
// Added before each small line, so code that sets a different gap above the first line has to
// subtract it.
constexpr int kLineGap = 2;
/// Before the badges' row and the amount line, which stand apart from the small lines.
constexpr int kBlockGap = 6;
constexpr int kRowBadgeGap = 6;
constexpr int kMarkGap = 6;
constexpr int kIcon = 15;
constexpr int kChevron = 20;
constexpr int kChevronGap = 4;
constexpr int kPictureRadius = 8;
constexpr int kPictureNoteLines = 3;
constexpr int kSpinner = 20;
// 25 ticks a second, while at least one picture is loading.
constexpr std::chrono::milliseconds kTurnInterval { 40 };

CardPictures::CardPictures(Fetch fetch, QObject *parent)
    : QObject(parent)
    , m_fetch(std::move(fetch))
{
    m_turn.setInterval(kTurnInterval);
    connect(&m_turn, &QTimer::timeout, this, &CardPictures::turned);
}

// Only a path with no entry starts a load, so this may be called on each repaint without fetching
// twice. A failed path keeps its entry, and so is not tried again until `forgetFailures` removes
// it.
Picture::State CardPictures::request(const QString &path)
{
    const auto it = m_entries.constFind(path);
    if (it != m_entries.constEnd()) {
        return it->state;
    }
    m_entries.insert(path, {});
    // The timer starts before the load: a fetch that finishes at once stops it inside `load`, and
    // starting it afterwards would leave it ticking with nothing to wait for.
    if (!m_turn.isActive()) {
        m_turn.start();
    }
    load(path);
    // Looked up again because `load` runs up to its first suspension right here and may already
    // have replaced the entry; `it` is no use after the insert.
    return m_entries.value(path).state;
}

QImage CardPictures::image(const QString &path) const
{
    return m_entries.value(path).image;
}

QString CardPictures::failure(const QString &path) const
{
    return m_entries.value(path).failure;
}

// Gives the picture scaled for `size`, or a null pixmap while there is no image or no area to
// fill. One scaled copy is kept per path, so asking for the same path at two sizes in turn scales
// it again each time.
QPixmap CardPictures::cover(const QString &path, QSize size, qreal dpr)
{
    const auto it = m_entries.find(path);
    if (it == m_entries.end() || it->image.isNull() || size.isEmpty()) {
        return {};
    }
    // A move to a screen with another pixel ratio needs a new copy even when the logical size
    // stays the same.
    if (it->cover.isNull() || it->cover.deviceIndependentSize().toSize() != size
        || !qFuzzyCompare(it->cover.devicePixelRatio(), dpr)) {
        it->cover = NetworkImageCache::cover(it->image, size, dpr);
    }
    return it->cover;
}

void CardPictures::forgetFailures()
{
    // Files that arrived but could not be decoded are kept, since their state is `notAPicture`;
    // fetching them again is left out on purpose of this filter.
    m_entries.removeIf(
        [](const auto &entry) { return entry.value().state == Picture::State::failed; });
}

// Takes `path` by value because the coroutine outlives the call in `request`; a reference could
// dangle after the first suspension. Every outcome, exceptions included, ends as a state in the
// entry, so nothing is thrown to the caller.
QCoro::Task<> CardPictures::load(QString path)
{
    // The object may be destroyed while the fetch is awaited. From the `co_await` to the check of
    // `self` only locals are used, and members are touched after it.
    const QPointer<CardPictures> self(this);
    Entry done;
    try {
        const QByteArray bytes = co_await m_fetch(path);
        done.image = NetworkImageCache::decode(bytes);
        done.state = done.image.isNull() ? Picture::State::notAPicture : Picture::State::ready;
    } catch (const ApiException &error) {
        done.state = Picture::State::failed;
        done.failure = error.message();
    } catch (...) {
        zLog() << "card picture failed";
        done.state = Picture::State::failed;
        done.failure = describeError(std::current_exception());
    }
    if (!self) {
        co_return;
    }
    // The result is stored before the scan below, so this path no longer counts as loading and the
    // last load to finish stops the timer.
    m_entries.insert(path, done);
    if (std::none_of(m_entries.cbegin(), m_entries.cend(),
            [](const Entry &entry) { return entry.state == Picture::State::loading; })) {
        m_turn.stop();
    }
    // Comes last, when entry and timer are up to date, so a slot that calls `request` or `cover`
    // sees the final state.
    Q_EMIT settled(path);
}
constexpr int kLinkGap = 12;
/// Before the facts row and the bar, which stand apart from what is above them.
constexpr int kRowGap = 14;
constexpr int kFactWidth = 120;
constexpr int kFactGap = 12;

// Adds a plus sign but no minus: a negative amount must bring its own in `text`. With 5 and "5"
// the result is "+5"; zero gets no sign and takes the same colour as a gain.
Amount Amount::signedOf(double value, const QString &text)
{
    return { value > 0 ? QStringLiteral("+") + text : text,
        value < 0 ? QColor(ThemeColors::error) : QColor(ThemeColors::successText) };
}

QString initialOf(const QString &name)
{
    if (name.isEmpty()) {
        return QStringLiteral("?");
    }
    // A letter outside the basic plane is two code units.
    const qsizetype length = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return name.left(length).toUpper();
}

namespace {

// The font helpers here are shared by layout and painting. A text is cut to fit using one font, so
// drawing it in another would make it overrun or fall short of its box.
QFont amountFont()
{
    return CardDelegate::titleFont(QFont::DemiBold);
}

QFont endAmountFont()
{
    return CardDelegate::titleFont(QFont::Bold);
}

QFont factFont(bool strong)
{
    return CardDelegate::titleFont(strong ? QFont::Bold : QFont::Medium);
}

QFont titleFontOf(const Card &card)
{
    return CardDelegate::titleFont(card.titleWeight);
}

QFont lineFont(const Line &line)
{
    return line.font.value_or(CardDelegate::smallFont());
}

/// Places `boxes` of `sizes` from the right edge `right` leftwards, centred on `centreY`;
/// returns the left edge of the leftmost.
int placeFromRight(const QList<QSize> &sizes, int right, int centreY, QList<QRect> &boxes)
{
    // `x` is one past the last usable pixel. With `right` 99 it starts at 100, so a box 20 wide
    // begins at 80 and covers 80 to 99.
    int x = right + 1;
    QList<QRect> placed;
    for (qsizetype i = sizes.size() - 1; i >= 0; --i) {
        const QSize size = sizes.at(i);
        x -= size.width();
        // Placed from last to first but prepended, so `boxes` keeps the order of `sizes`; `paint`
        // pairs the two by index.
        placed.prepend(QRect(QPoint(x, centreY - size.height() / 2), size));
        x -= card_buttons::kGap;
    }
    boxes = placed;
    // Takes back the gap subtracted after the leftmost box. This holds only when there is at least
    // one box, which the caller checks.
    return x + card_buttons::kGap;
}

/// `links` side by side from `left` in the title's font; when they do not fit in `room`, the
/// narrow ones keep their width and the others share what is left evenly.
void layTitleLinks(const QList<Link> &links, int left, int top, int room, int height, Layout &l)
{
    const QFont font = CardDelegate::titleFont(QFont::Bold);
    QList<int> widths;
    int total = 0;
    for (const Link &link : links) {
        widths.append(CardDelegate::textWidth(font, link.text));
        total += widths.constLast();
    }
    if (total > room) {
        QList<qsizetype> narrowFirst;
        for (qsizetype i = 0; i < widths.size(); ++i) {
            narrowFirst.append(i);
        }
        // Narrow links must go first, because what they leave unused raises the share of the wider
        // ones. Widths 30, 200 and 150 in a room of 230: 30 stays, being under 230 / 3, which
        // leaves 200; the 150 is cut to 200 / 2 = 100, and the 200 gets the remaining 100.
        std::stable_sort(narrowFirst.begin(), narrowFirst.end(),
            [&widths](qsizetype a, qsizetype b) { return widths.at(a) < widths.at(b); });
        int rest = room;
        for (qsizetype k = 0; k < narrowFirst.size(); ++k) {
            int &width = widths[narrowFirst.at(k)];
            width = qMin(width, rest / int(narrowFirst.size() - k));
            rest -= width;
        }
    }
    const QFontMetrics metrics(font);
    int x = left;
    for (qsizetype i = 0; i < links.size(); ++i) {
        const int width = qMax(1, widths.at(i));
        l.titleLinks.append(QRect(x, top, width, height));
        l.titleLinkTexts.append(metrics.elidedText(links.at(i).text, Qt::ElideRight, width));
        // No gap is added between links, so any space or separator has to be part of their texts.
        x += width;
    }
}

/// The column of texts from `top` between `left` and `right`; returns its height.
int layColumn(const Card &card, int left, int right, int top, Layout &l)
{
    // Both edges are inclusive, as with `QRect::right()`, hence the + 1. At least 1 is kept, so a
    // very narrow card still gives valid boxes.
    const int width = qMax(1, right - left + 1);
    int y = top;

    const QFontMetrics title(titleFontOf(card));
    const QSize corner = CardDelegate::logicalSize(card.cornerBadge);
    const int titleHeight = qMax(title.height(), corner.height());
    int titleRight = right;
    if (!card.cornerBadge.isNull()) {
        l.cornerBadge = QRect(
            QPoint(right + 1 - corner.width(), y + (titleHeight - corner.height()) / 2), corner);
        // Parts on the title line eat into it from the right. With `right` 299 and a corner badge
        // 40 wide, the badge starts at 260 and the title may reach 251, which leaves 8 pixels
        // free.
        titleRight = l.cornerBadge.left() - 1 - kBadgeGap;
    }
    // The time shares the title line only when there is no amount; otherwise it is placed beside
    // the amount further down.
    if (card.ago && !card.amount) {
        const QFont small = CardDelegate::smallFont();
        const int agoWidth = CardDelegate::textWidth(small, *card.ago);
        l.ago = QRect(titleRight + 1 - agoWidth, y, agoWidth, titleHeight);
        titleRight = l.ago.left() - 1 - kEndGap;
    }
    int titleLeft = left;
    if (card.titleDot) {
        l.titleDot = QRect(left, y + (titleHeight - kDot) / 2, kDot, kDot);
        titleLeft = l.titleDot.right() + 1 + kBadgeGap;
    }
    int room = qMax(0, titleRight - titleLeft + 1);
    const QSize after = CardDelegate::logicalSize(card.titleBadge);
    if (!card.titleBadge.isNull()) {
        // The badge's room is set aside before the title is cut, so a long title is shortened and
        // the badge still fits after it.
        room = qMax(0, room - after.width() - kBadgeGap);
    }
    if (!card.titleLinks.isEmpty()) {
        layTitleLinks(card.titleLinks, titleLeft, y, room, titleHeight, l);
    } else {
        l.titleText = title.elidedText(card.title, Qt::ElideRight, room);
        // As wide as the title shown, so that the badge after it follows the text.
        const int shownWidth = CardDelegate::textWidth(titleFontOf(card), l.titleText);
        l.title = QRect(titleLeft, y, qMax(1, qMin(room, shownWidth)), titleHeight);
    }
    if (!card.titleBadge.isNull() && !l.title.isNull()) {
        l.titleBadge = QRect(
            QPoint(l.title.right() + 1 + kBadgeGap, l.title.center().y() - after.height() / 2 + 1),
            after);
    }
    y += titleHeight;
    if (card.untitled) {
        // Nothing of a title line shows: the first line takes the column's top.
        l.title = {};
        l.titleText.clear();
        // The loop over the lines adds `kLineGap` before the first one, so starting that much
        // higher puts it exactly at `top`.
        y = card.badges.isEmpty() && !card.lines.isEmpty() ? top - kLineGap : top;
    }

    if (!card.badges.isEmpty()) {
        y += kBlockGap;
        int x = left;
        int rowHeight = 0;
        for (const QPixmap &badge : card.badges) {
            const QSize size = CardDelegate::logicalSize(badge);
            // A badge that would pass the right edge starts a new row, except the first in a row,
            // which would fit no better there. In a column 200 wide, badges of 90 start at 0 and
            // 96; a third would start at 192 and end past 200, so it wraps.
            if (x > left && x + size.width() > right + 1) {
                x = left;
                y += rowHeight + kRowBadgeGap;
                rowHeight = 0;
            }
            l.badges.append(QRect(QPoint(x, y), size));
            x += size.width() + kRowBadgeGap;
            rowHeight = qMax(rowHeight, size.height());
        }
        y += rowHeight;
        if (!card.lines.isEmpty()) {
            // The first line adds the missing `kLineGap` itself, which makes the gap 4 + 2 = 6,
            // the same as above the badges.
            y += kBlockGap - kLineGap;
        }
    }

    for (const Line &line : card.lines) {
        y += kLineGap;
        const QFont font = lineFont(line);
        const QFontMetrics metrics(font);
        const QStringList texts = line.maxLines > 1
            ? CardDelegate::wrappedLines(line.text, font, width, line.maxLines)
            : QStringList { metrics.elidedText(line.text, Qt::ElideRight, width) };
        // Several rows are measured by `lineSpacing()` because `paint` steps by it from row to
        // row; the two must stay the same, or rows would leave their box.
        const int lineHeight
            = texts.size() > 1 ? int(texts.size()) * metrics.lineSpacing() : metrics.height();
        l.lines.append(QRect(left, y, width, lineHeight));
        l.lineTexts.append(texts);
        y += lineHeight;
    }

    if (!card.links.isEmpty()) {
        y += kBlockGap;
        const QFont small = CardDelegate::smallFont();
        const QFontMetrics metrics(small);
        int x = left;
        for (const Link &link : card.links) {
            // A link wider than the column is capped at its width and its text cut, so it takes a
            // row alone instead of running past the edge.
            const int linkWidth = qMax(1, qMin(CardDelegate::textWidth(small, link.text), width));
            if (x > left && x + linkWidth > right + 1) {
                x = left;
                y += metrics.height() + kLineGap;
            }
            l.links.append(QRect(x, y, linkWidth, metrics.height()));
            l.linkTexts.append(metrics.elidedText(link.text, Qt::ElideRight, linkWidth));
            x += linkWidth + kLinkGap;
        }
        // Wrapping has added the height of the rows above, so only the last row is still to be
        // counted.
        y += metrics.height();
    }

    if (!card.facts.isEmpty() || card.factsEnd) {
        y += kRowGap;
        const int caption = QFontMetrics(CardDelegate::smallFont()).height();
        // Measured in the strong font whether or not a fact is strong, so that all facts in the
        // row get boxes of equal height.
        const int factHeight = caption + kLineGap + QFontMetrics(factFont(true)).height();
        int x = left;
        for (qsizetype i = 0; i < card.facts.size(); ++i) {
            l.facts.append(QRect(x, y, kFactWidth, factHeight));
            x += kFactWidth + kFactGap;
        }
        int endHeight = 0;
        if (card.factsEnd) {
            // The end part takes what the fixed-width facts leave. After two facts `x` is at
            // `left` + 264, so a column 400 wide leaves it 136.
            const int endWidth = qMax(1, right - x + 1);
            if (card.factsEnd->figure) {
                const int figure = QFontMetrics(CardDelegate::titleFont(QFont::Bold)).height();
                l.factsFigure = QRect(x, y, endWidth, figure);
                endHeight = figure + kLineGap;
            }
            l.factsLine = QRect(x, y + endHeight, endWidth, caption);
            endHeight += caption;
        }
        // Facts and end part stand side by side, so the row is as high as the taller one, not
        // their sum.
        y += qMax(card.facts.isEmpty() ? 0 : factHeight, endHeight);
    }
    if (card.bar) {
        y += kRowGap;
        l.bar = QRect(left, y, width, ProgressLine::kHeight);
        y += ProgressLine::kHeight;
    }

    if (card.amount) {
        y += kBlockGap;
        const int amountHeight = QFontMetrics(amountFont()).height();
        int amountRight = right;
        if (card.ago) {
            const int agoWidth = CardDelegate::textWidth(CardDelegate::smallFont(), *card.ago);
            // The time gets the amount's height, not that of its own small font, so both texts are
            // centred on the same line.
            l.ago = QRect(right + 1 - agoWidth, y, agoWidth, amountHeight);
            amountRight = l.ago.left() - 1 - kBadgeGap;
        }
        const int amountWidth = qMax(1, amountRight - left + 1);
        l.amount = QRect(left, y, amountWidth, amountHeight);
        l.amountText
            = QFontMetrics(amountFont()).elidedText(*card.amount, Qt::ElideRight, amountWidth);
        y += amountHeight;
    }

    if (card.picture) {
        y += kBlockGap;
        int pictureHeight = kPictureHeight;
        // The height depends on the picture's state: a fixed one while loading, another when
        // ready, and the wrapped note's rows otherwise. A card can therefore need measuring again
        // once its picture has settled.
        if (card.picture->state == Picture::State::loading) {
            pictureHeight = kPictureLoadingHeight;
        } else if (card.picture->state != Picture::State::ready) {
            const QFont small = CardDelegate::smallFont();
            l.pictureNote
                = CardDelegate::wrappedLines(card.picture->note, small, width, kPictureNoteLines);
            pictureHeight = int(l.pictureNote.size()) * QFontMetrics(small).lineSpacing();
        }
        l.picture = QRect(left, y, width, pictureHeight);
        y += pictureHeight;
    }
    return y - top;
}

// Shifts what `layColumn` placed, and nothing else; the avatar and the parts at the right end are
// positioned by `layout`. A new box set in `layColumn` has to be listed here too, or it stays
// where it was measured while its neighbours move.
void moveAll(Layout &l, int dy)
{
    for (QRect *box : { &l.title, &l.titleBadge, &l.cornerBadge, &l.amount, &l.ago, &l.picture,
             &l.factsFigure, &l.factsLine, &l.bar, &l.titleDot }) {
        if (!box->isNull()) {
            box->translate(0, dy);
        }
    }
    for (QList<QRect> *boxes : { &l.badges, &l.lines, &l.titleLinks, &l.links, &l.facts }) {
        for (QRect &box : *boxes) {
            box.translate(0, dy);
        }
    }
}

QRect paintAvatar(QPainter &painter, const QRect &avatar, const QString &name)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(ThemeColors::chipSelected);
    painter.drawEllipse(avatar);
    QFont font = CardDelegate::titleFont(QFont::Bold);
    // A fixed pixel size, so the initial does not follow the size of the title font.
    font.setPixelSize(16);
    painter.setFont(font);
    painter.setPen(ThemeColors::navSelected);
    painter.drawText(avatar, Qt::AlignCenter, initialOf(name));
    return avatar;
}

void drawText(QPainter &painter, const QRect &area, const QFont &font, const QColor &color,
    const QString &text, Qt::Alignment align = Qt::AlignLeft)
{
    // Sets font and pen on each call, so it does not depend on what was painted before. It does
    // not shorten the text with an ellipsis: callers pass texts that the layout has already cut.
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(area, int(align | Qt::AlignVCenter) | Qt::TextSingleLine, text);
}

void paintPicture(
    QPainter &painter, const QRect &area, const Picture &picture, const QStringList &note)
{
    switch (picture.state) {
    case Picture::State::loading:
        // The angle is read at the moment of painting, so the spinner turns only as far as the
        // card is repainted.
        Spinner::paint(painter, QRectF(area).center(), kSpinner, 2.5, ThemeColors::primary,
            Spinner::angleNow());
        return;
    case Picture::State::ready:
        NetworkImage::paintRounded(painter, area, picture.cover, kPictureRadius);
        return;
    case Picture::State::notAPicture:
    case Picture::State::failed:
        break;
    }
    const QFont small = CardDelegate::smallFont();
    // The same spacing that `layColumn` used to measure the note's height.
    const int spacing = QFontMetrics(small).lineSpacing();
    for (qsizetype row = 0; row < note.size(); ++row) {
        drawText(painter,
            QRect(area.left(), area.top() + int(row) * spacing, area.width(), spacing), small,
            picture.noteColor, note.at(row));
    }
}

} // namespace

Layout layout(const Card &card, const QRect &content)
{
    Layout l;
    // The end first: a badge, else the buttons; the texts take what is left.
    int right = content.right();
    QList<QSize> buttonSizes;
    for (const Button &button : card.buttons) {
        buttonSizes.append(card_buttons::size(button.look));
    }
    int endHeight = 0;
    if (!card.endBadge.isNull()) {
        endHeight = CardDelegate::logicalSize(card.endBadge).height();
    }
    if (!card.endMark.isNull()) {
        endHeight = qMax(endHeight, CardDelegate::logicalSize(card.endMark).height());
    }
    if (!card.buttons.isEmpty()) {
        endHeight = qMax(endHeight, int(card_buttons::kHeight));
    }
    int left = content.left();
    if (card.avatar) {
        left += kAvatar + kAvatarGap;
    }
    // Laid out from the top first, to measure; then centred on the content.
    if (card.chevron) {
        // The top of 0 is provisional here and for the other end parts; their real place needs
        // `centreY`, which is known only after the column has been measured.
        l.chevron = QRect(right + 1 - kChevron, 0, kChevron, kChevron);
        right = l.chevron.left() - 1 - kChevronGap;
        endHeight = qMax(endHeight, kChevron);
    }
    if (card.endAmount) {
        const QFontMetrics metrics(endAmountFont());
        // Half the card at most: the title keeps the other half.
        const int width = qMax(1,
            qMin(CardDelegate::textWidth(endAmountFont(), card.endAmount->text),
                content.width() / 2));
        l.endAmount = QRect(right + 1 - width, 0, width, metrics.height());
        l.endAmountText = metrics.elidedText(card.endAmount->text, Qt::ElideRight, width);
        right = l.endAmount.left() - 1 - kEndGap;
        endHeight = qMax(endHeight, metrics.height());
    }
    if (!card.endBadge.isNull()) {
        const QSize size = CardDelegate::logicalSize(card.endBadge);
        l.endBadge = QRect(QPoint(right + 1 - size.width(), 0), size);
        right = l.endBadge.left() - 1 - kEndGap;
    }
    if (!card.endMark.isNull()) {
        const QSize size = CardDelegate::logicalSize(card.endMark);
        // After a badge `right` already lies `kEndGap` away from it, while the mark should stand
        // closer. With the badge starting at 300, `right` is 287 and the mark ends at 287 + 12 - 6
        // = 293, which leaves 6 pixels between them.
        const int markRight = card.endBadge.isNull() ? right : right + kEndGap - kMarkGap;
        l.endMark = QRect(QPoint(markRight + 1 - size.width(), 0), size);
        right = l.endMark.left() - 1 - kEndGap;
    }
    if (!card.buttons.isEmpty()) {
        right = placeFromRight(buttonSizes, right, 0, l.buttons) - 1 - kEndGap;
    }
    const int column = layColumn(card, left, right, content.top(), l);
    // The tallest of avatar, column and end parts decides the height, whatever the height of
    // `content`.
    l.height = std::max({ card.avatar ? kAvatar : 0, column, endHeight });

    // Where `content` is lower than the card, the card's own height is used, so the texts start at
    // the top instead of above it. `height` relies on this, as it passes a height of 0.
    const int centreY = content.top() + qMax(content.height(), l.height) / 2;
    // Shifts the column so that its middle lies on `centreY`. With a top of 0, a height of 100 and
    // a column of 60, `centreY` is 50 and the column moves down by 20.
    moveAll(l, centreY - column / 2 - content.top());
    if (card.avatar) {
        l.avatar = QRect(content.left(), centreY - kAvatar / 2, kAvatar, kAvatar);
    }
    if (!l.endBadge.isNull()) {
        l.endBadge.moveTop(centreY - l.endBadge.height() / 2);
    }
    if (!l.endMark.isNull()) {
        l.endMark.moveTop(centreY - l.endMark.height() / 2);
    }
    for (QRect &box : l.buttons) {
        box.moveTop(centreY - box.height() / 2);
    }
    for (QRect *box : { &l.endAmount, &l.chevron }) {
        if (!box->isNull()) {
            box->moveTop(centreY - box->height() / 2);
        }
    }
    if (card.alignTop) {
        // The exact opposite of the shift above, which brings the column back to where it was
        // measured; in the example there, up by 20.
        moveAll(l, content.top() + column / 2 - centreY);
        for (QRect *box : { &l.avatar, &l.endBadge, &l.endMark, &l.endAmount, &l.chevron }) {
            if (!box->isNull()) {
                box->moveTop(content.top());
            }
        }
        for (QRect &box : l.buttons) {
            box.moveTop(content.top());
        }
    }
    return l;
}

int height(const Card &card, int width)
{
    // Only the width matters for the result. It has to be the width later painted in, since
    // wrapping of lines, badges and links depends on it.
    return layout(card, QRect(0, 0, width, 0)).height;
}

void paint(QPainter &painter, const QRect &content, const Card &card)
{
    // Worked out afresh on each call, so no boxes can go stale. The lists in the layout hold one
    // box per entry of the card's lists, in the same order, and the loops below rely on that to
    // pair them by index.
    const Layout l = layout(card, content);
    if (card.avatar) {
        paintAvatar(painter, l.avatar, *card.avatar);
    }
    if (!card.endBadge.isNull()) {
        painter.drawPixmap(l.endBadge.topLeft(), card.endBadge);
    }
    if (!card.endMark.isNull()) {
        painter.drawPixmap(l.endMark.topLeft(), card.endMark);
    }
    for (qsizetype i = 0; i < l.buttons.size(); ++i) {
        card_buttons::paint(painter, l.buttons.at(i), card.buttons.at(i).look);
    }
    if (card.titleDot) {
        // Saved and restored so that antialiasing and the dot's brush do not carry over to the
        // parts painted next.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(*card.titleDot);
        painter.drawEllipse(QRectF(l.titleDot));
        painter.restore();
    }
    // For an untitled card or one with title links both box and text are empty, so this draws
    // nothing.
    drawText(painter, l.title, titleFontOf(card), ThemeColors::onSurface, l.titleText);
    for (qsizetype i = 0; i < l.titleLinks.size(); ++i) {
        drawText(painter, l.titleLinks.at(i), CardDelegate::titleFont(QFont::Bold),
            card.titleLinks.at(i).color, l.titleLinkTexts.at(i));
    }
    for (qsizetype i = 0; i < l.links.size(); ++i) {
        drawText(painter, l.links.at(i), CardDelegate::smallFont(), card.links.at(i).color,
            l.linkTexts.at(i));
    }
    if (!card.titleBadge.isNull()) {
        painter.drawPixmap(l.titleBadge.topLeft(), card.titleBadge);
    }
    if (!card.cornerBadge.isNull()) {
        painter.drawPixmap(l.cornerBadge.topLeft(), card.cornerBadge);
    }
    for (qsizetype i = 0; i < card.badges.size(); ++i) {
        painter.drawPixmap(l.badges.at(i).topLeft(), card.badges.at(i));
    }
    for (qsizetype i = 0; i < card.lines.size(); ++i) {
        const Line &line = card.lines.at(i);
        const QFont font = lineFont(line);
        const QStringList &texts = l.lineTexts.at(i);
        if (texts.size() == 1) {
            // A single row is centred in its box; several rows are each given a strip of the box,
            // one `lineSpacing()` high.
            drawText(painter, l.lines.at(i), font, line.color, texts.first());
            continue;
        }
        const int spacing = QFontMetrics(font).lineSpacing();
        for (qsizetype row = 0; row < texts.size(); ++row) {
            const QRect area = l.lines.at(i);
            drawText(painter,
                QRect(area.left(), area.top() + int(row) * spacing, area.width(), spacing), font,
                line.color, texts.at(row));
        }
    }
    for (qsizetype i = 0; i < l.facts.size(); ++i) {
        const Fact &fact = card.facts.at(i);
        const QRect area = l.facts.at(i);
        const int caption = QFontMetrics(CardDelegate::smallFont()).height();
        CardDelegate::drawElided(painter, QRect(area.left(), area.top(), area.width(), caption),
            CardDelegate::smallFont(), ThemeColors::secondary, fact.caption);
        // The value's box starts below the caption and its gap, and takes the rest of the height
        // that `layColumn` reserved for both.
        CardDelegate::drawElided(painter,
            QRect(area.left(), area.top() + caption + kLineGap, area.width(),
                area.height() - caption - kLineGap),
            factFont(fact.strong), ThemeColors::onSurface, fact.value);
    }
    if (card.factsEnd) {
        if (card.factsEnd->figure) {
            CardDelegate::drawElided(painter, l.factsFigure, CardDelegate::titleFont(QFont::Bold),
                ThemeColors::onSurface, *card.factsEnd->figure, Qt::AlignRight);
        }
        CardDelegate::drawElided(painter, l.factsLine, CardDelegate::smallFont(),
            ThemeColors::secondary, card.factsEnd->line, Qt::AlignRight);
    }
    if (card.bar) {
        ProgressLine::paint(painter, l.bar, card.bar->share, card.bar->fill, card.bar->track);
    }
    if (card.amount) {
        drawText(painter, l.amount, amountFont(), ThemeColors::onSurface, l.amountText);
    }
    if (card.ago) {
        // An invalid colour means the card sets none, and the hint colour is used.
        drawText(painter, l.ago, CardDelegate::smallFont(),
            card.agoColor.isValid() ? card.agoColor : ThemeColors::hint, *card.ago, Qt::AlignRight);
    }
    if (card.endAmount) {
        drawText(painter, l.endAmount, endAmountFont(), card.endAmount->color, l.endAmountText,
            Qt::AlignRight);
    }
    if (card.picture) {
        paintPicture(painter, l.picture, *card.picture, l.pictureNote);
    }
    if (card.chevron) {
        // Made at the painter's pixel ratio, so the icon stays sharp on a scaled screen.
        painter.drawPixmap(l.chevron.topLeft(),
            Icons::pixmap(u"chevron_right", ThemeColors::secondary, kChevron,
                CardDelegate::pixelRatio(painter)));
    }
}

QColor failureColor()
{
    return ThemeColors::dangerText;
}

// Renders a badge once as a pixmap, which the layout then measures and `paint` only copies. Pass
// the pixel ratio of the screen it will be shown on.
QPixmap picture(const Badge &badge, qreal dpr)
{
    if (badge.kind == Badge::Kind::icon) {
        return Icons::pixmap(badge.text, badge.color, kIcon, dpr);
    }
    const bool dot = badge.kind == Badge::Kind::dot;
    if (!dot && badge.text.isEmpty()) {
        // A pill without text becomes a null pixmap, for which `layout` reserves no room at the
        // title or at the card's end.
        return {};
    }
    const QSize size
        = dot ? QSize(kDot, kDot) : QSize(count_pill::width(badge.text), count_pill::kHeight);
    // Sized in device pixels, then marked with the ratio so that painting goes on in logical ones.
    // At a ratio of 2 a pill 30 wide gets 60 pixels, and the painter still works from 0 to 30.
    QPixmap shown(size * dpr);
    shown.setDevicePixelRatio(dpr);
    // A new pixmap's content is undefined, so it has to be cleared before the shape is drawn on
    // it.
    shown.fill(Qt::transparent);
    QPainter painter(&shown);
    painter.setRenderHint(QPainter::Antialiasing);
    if (dot) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(badge.color);
        painter.drawEllipse(QRect(QPoint(), size));
    } else {
        count_pill::paint(painter, size.width() - 1, size.height() / 2, badge.text);
    }
    return shown;
}

// Paints a name with an optional badge right behind it, in the font already set on the painter;
// the pen is left changed.
void paintName(QPainter &painter, const QRect &area, const QString &name, const QPixmap &badge)
{
    // Measured with the painter's own metrics, so what is cut is what is drawn.
    const QFontMetrics metrics = painter.fontMetrics();
    int room = area.width();
    if (!badge.isNull()) {
        // The badge's room comes off first, so a long name is cut and the badge stays inside the
        // area. In an area 100 wide, a badge of 20 leaves 72 for the name.
        room -= int(badge.deviceIndependentSize().width()) + kBadgeGap;
    }
    const QString shown = metrics.elidedText(name, Qt::ElideRight, qMax(0, room));
    const QRect nameArea(area.left(), area.top(), qMax(0, room), area.height());
    painter.setPen(ThemeColors::onSurface);
    painter.drawText(nameArea, Qt::AlignLeft | Qt::AlignVCenter, shown);
    if (!badge.isNull()) {
        const int badgeHeight = int(badge.deviceIndependentSize().height());
        // Placed by the width of the text as shown, not by the end of `nameArea`, so it follows a
        // short name closely.
        painter.drawPixmap(QPoint(area.left() + metrics.horizontalAdvance(shown) + kBadgeGap,
                               nameArea.center().y() - badgeHeight / 2 + 1),
            badge);
    }
}

} // namespace admin_person_card
