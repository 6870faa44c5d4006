/*
 * Checks the cards of the admin lists in two ways. The geometry tests build a Card, lay it out in
 * a given rectangle without any view, and compare the boxes, the cut texts and the height. The
 * interaction tests put records in a model, show them through an AdminCardDelegate in a
 * CardListView, ask the delegate where a part was placed, and click or press there. Pictures come
 * from a fetch that is held until its gate object is renamed, so a test can look at the loading
 * state before it lets the answer through. Callbacks write into locals of the test, which
 * therefore stand before the view that uses them.
 */
#include "core/api_exception.h"
#include "core/await_signal.h"
#include "features/admin/admin_person_card.h"
#include "support/test_images.h"
#include "support/test_registry.h"
#include "widgets/lists/card_list_view.h"
#include "widgets/quib/quib_badge.h"

#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

namespace admin_card_kit_test {

struct Entry
{
    // Tells the records apart in the lists of opened cards and in the set of busy ones.
    qint64 id = 0;
    // Shown as the card's title; the picture tests also use it as the picture's path.
    QString title;

    friend bool operator==(const Entry &, const Entry &) = default;
};

using Delegate = AdminCardDelegate<Entry>;

/// The bytes a picture's path names ("png", anything else, or "gone" for a failure), once
/// `gate` is renamed; each path asked is noted in `asked`.
QCoro::Task<QByteArray> heldPicture(QObject *gate, QStringList *asked, QString path)
{
    // Noted before the wait, so a test can count the requests while they are still on their way.
    asked->append(path);
    // The signal is sent only when the name really changes, so a second round of answers needs a
    // name different from the first. One rename releases all the fetches waiting on the same gate.
    co_await awaitSignal(gate, &QObject::objectNameChanged);
    // Only the start of the path counts: "gone-other" fails just as "gone" does, and "png-other"
    // brings a picture.
    if (path.startsWith(QLatin1String("gone"))) {
        throw ApiException(QStringLiteral("Request failed (404)."));
    }
    co_return path.startsWith(QLatin1String("png")) ? pngBytes(QSize(40, 30))
                                                    : QByteArray("%PDF-1.4\n");
}

/// Every pair of the parts a card shows, by name, that share a pixel.
QStringList overlaps(const admin_person_card::Layout &l)
{
    // A part that the card lacks has a null box, and QRect::intersects is false for a null box, so
    // the whole list can be compared without leaving out absent parts.
    QList<std::pair<QString, QRect>> parts { { QStringLiteral("title"), l.title },
        { QStringLiteral("titleBadge"), l.titleBadge },
        { QStringLiteral("cornerBadge"), l.cornerBadge }, { QStringLiteral("amount"), l.amount },
        { QStringLiteral("ago"), l.ago }, { QStringLiteral("endBadge"), l.endBadge },
        { QStringLiteral("endMark"), l.endMark }, { QStringLiteral("avatar"), l.avatar },
        { QStringLiteral("endAmount"), l.endAmount }, { QStringLiteral("chevron"), l.chevron },
        { QStringLiteral("picture"), l.picture }, { QStringLiteral("factsFigure"), l.factsFigure },
        { QStringLiteral("factsLine"), l.factsLine }, { QStringLiteral("bar"), l.bar },
        { QStringLiteral("titleDot"), l.titleDot },
        { QStringLiteral("titleAmount"), l.titleAmount } };
    // Adds the boxes of a list under numbered names, so a failure reads like "link0/fact1" and
    // tells which two parts collided.
    const auto named = [&parts](const char *name, const QList<QRect> &boxes) {
        for (qsizetype i = 0; i < boxes.size(); ++i) {
            parts.append({ QLatin1String(name) + QString::number(i), boxes.at(i) });
        }
    };
    named("titleLink", l.titleLinks);
    named("link", l.links);
    named("fact", l.facts);
    for (qsizetype i = 0; i < l.badges.size(); ++i) {
        parts.append({ QStringLiteral("badge%1").arg(i), l.badges.at(i) });
    }
    for (qsizetype i = 0; i < l.lines.size(); ++i) {
        parts.append({ QStringLiteral("line%1").arg(i), l.lines.at(i) });
    }
    for (qsizetype i = 0; i < l.buttons.size(); ++i) {
        parts.append({ QStringLiteral("button%1").arg(i), l.buttons.at(i) });
    }
    QStringList found;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // Starting at i + 1 compares each pair once and no part with itself.
        for (qsizetype j = i + 1; j < parts.size(); ++j) {
            // QRect's right and bottom edges are its last pixels: boxes spanning 10 to 19 and 20
            // to 29 only touch, while 10 to 20 and 20 to 29 share column 20 and are reported.
            if (parts.at(i).second.intersects(parts.at(j).second)) {
                found << parts.at(i).first + QLatin1Char('/') + parts.at(j).first;
            }
        }
    }
    return found;
}

/// A card without a title: a small heading over a text wrapping onto `bodyLines`, and an icon
/// button.
admin_person_card::Card messageCard(const QString &body, int bodyLines, bool alignTop)
{
    admin_person_card::Card card;
    card.untitled = true;
    card.alignTop = alignTop;
    // Sizes in pixels keep the text's height from following the screen's resolution, which matters
    // where the column is compared with a button's height.
    QFont small;
    small.setPixelSize(11);
    QFont text;
    text.setPixelSize(13);
    // The last value is the most rows the body may wrap onto: 1 keeps it to a single row, while
    // 400 is far more than these texts need and so lets them wrap in full.
    card.lines = { { QStringLiteral("Amina · 14:07 · question"), Qt::gray, small },
        { body, Qt::black, text, bodyLines } };
    // The button has no label, only an icon; "Remove" is the name it goes by.
    card.buttons = { { QStringLiteral("Remove"),
        { QString(), QStringLiteral("delete_outline"), card_buttons::Style::text } } };
    return card;
}

QPixmap badgeOf(const QString &text)
{
    QuibBadge badge(text, QuibAppearance::neutral);
    // The badge is never shown and so no layout sizes it; without this the picture would be
    // grabbed at the widget's default size.
    badge.resize(badge.sizeHint());
    return badge.grab();
}

QList<admin_person_card::Button> twoButtons()
{
    using card_buttons::Style;
    return { { QStringLiteral("Approve"), { QStringLiteral("Approve"), {}, Style::filled } },
        { QStringLiteral("Reject"), { QStringLiteral("Reject"), {}, Style::dangerText } } };
}

admin_person_card::Button deleteButton(bool busy = false)
{
    // With an empty label the name "Delete" is what the click reports and the tooltip shows.
    return { QStringLiteral("Delete"),
        { QString(), QStringLiteral("delete_outline"), card_buttons::Style::dangerText, true, {},
            busy } };
}

/// Shows `model`'s cards in `view` through `delegate` (which the view takes), `height` tall; the
/// ids of the cards opened go to `opened` when given. Whether the view came on screen.
bool showCards(CardListView &view, QAbstractItemDelegate *delegate, QAbstractItemModel &model,
    int height, QList<qint64> *opened = nullptr)
{
    // A view does not take ownership of its item delegate, so the parent is what deletes it along
    // with the view.
    delegate->setParent(&view);
    view.setItemDelegate(delegate);
    // The model is not owned either. The tests declare it before the view, so it is destroyed
    // after it.
    view.setModel(&model);
    // Without a list to fill, no open handler is set and the test has to watch something else.
    if (opened) {
        view.setOnOpen(
            [opened](const QModelIndex &index) { *opened << recordAt<Entry>(index)->id; });
    }
    view.resize(600, height);
    view.show();
    // The tests read row positions and expect paints straight after this call, so it returns only
    // once the window is exposed or the wait has run out.
    return QTest::qWaitForWindowExposed(&view);
}

/// Counts the paints of a widget.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Install it on the viewport, not on the view: an item view paints its rows there. The
        // event is only counted and then passed on, so the widget still paints.
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return QObject::eventFilter(watched, event);
    }
};

// The geometry tests pass when boxes keep their order and distance whatever the font measures, so
// they compare boxes with each other rather than with fixed positions wherever text is involved.
class AdminCardKitTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void partsOfACardNeverOverlap_data()
    {
        using admin_person_card::Card;
        QTest::addColumn<Card>("card");
        QTest::addColumn<int>("width");
        // Four repeats make the text wider than the widest card tried here, so it has to be cut or
        // wrapped in each row that uses it.
        const QString longText
            = QStringLiteral("A title much longer than the card is wide, ").repeated(4);
        const QList<QPixmap> badges { badgeOf(QStringLiteral("Subscription")),
            badgeOf(QStringLiteral("Renewal")), badgeOf(QStringLiteral("Pro yearly plan")),
            badgeOf(QStringLiteral("Due tomorrow")) };
        const QList<admin_person_card::Line> lines { { QStringLiteral("Ada · #1042"), Qt::gray },
            { longText, Qt::gray, std::nullopt, 2 } };
        // The base for several rows below: they copy it and change a few parts, so a change here
        // reaches them too.
        Card everything;
        everything.title = longText;
        everything.titleBadge = badgeOf(QStringLiteral("Admin"));
        everything.cornerBadge = badgeOf(QStringLiteral("pending"));
        everything.badges = badges;
        everything.lines = lines;
        everything.amount = QStringLiteral("$1,250.00");
        everything.ago = QStringLiteral("3 days ago");
        everything.buttons = twoButtons();
        everything.avatar = QStringLiteral("Ada");
        // The same card at two widths: its parts have to give way to each other at 420 without
        // colliding.
        QTest::newRow("everything, wide") << everything << 900;
        QTest::newRow("everything, narrow") << everything << 420;

        Card endBadge = everything;
        // The buttons go, so the end of the card is free for the badge and the mark.
        endBadge.buttons.clear();
        endBadge.endBadge = badgeOf(QStringLiteral("active"));
        endBadge.endMark = admin_person_card::picture(
            admin_person_card::Badge::icon(QStringLiteral("star"), Qt::yellow), 1.0);
        QTest::newRow("an end badge and a mark") << endBadge << 500;

        // Without an amount or buttons, the age is tried on the title's line together with a dot,
        // a corner badge and a count at the end.
        Card agoOnTitle;
        agoOnTitle.title = longText;
        agoOnTitle.titleBadge
            = admin_person_card::picture(admin_person_card::Badge::dot(Qt::green), 1.0);
        agoOnTitle.ago = QStringLiteral("5 minutes ago");
        agoOnTitle.cornerBadge = badgeOf(QStringLiteral("open"));
        agoOnTitle.endBadge = admin_person_card::picture(
            admin_person_card::Badge::count(QStringLiteral("12")), 1.0);
        QTest::newRow("ago beside the title") << agoOnTitle << 360;
        Card unread = agoOnTitle;
        unread.titleDot = QColor(Qt::blue);
        QTest::newRow("a dot before the title") << unread << 360;
        // The title stays set here, so this row covers a card that has both a title and title
        // links, with a dot before them.
        unread.titleLinks = { { longText, Qt::black, QStringLiteral("product") },
            { QStringLiteral("Ada"), Qt::black, {} } };
        QTest::newRow("a dot before title links") << unread << 360;

        Card person;
        person.title = QStringLiteral("Ada");
        person.titleBadge = badgeOf(QStringLiteral("Admin"));
        person.lines = { { QStringLiteral("ada@example.org"), Qt::gray } };
        person.endBadge = badgeOf(QStringLiteral("active"));
        person.avatar = person.title;
        QTest::newRow("a short title and its badge") << person << 500;
        // The body may use up to 400 rows, so at a width of 300 the text column grows well past
        // the button beside it.
        QTest::newRow("no title, a wrapping line and a button at the top")
            << messageCard(longText, 400, true) << 300;

        Card money;
        money.title = longText;
        money.cornerBadge = badgeOf(QStringLiteral("open"));
        money.lines = lines;
        // The amount is far longer than usual, so that it competes with the cut title for a width
        // of only 300.
        money.endAmount = admin_person_card::Amount::signedOf(
            -1.0, QStringLiteral("-TZS 1,234,567,890,123,456"));
        money.chevron = true;
        QTest::newRow("a long amount and a chevron, narrow") << money << 300;
        money.endBadge = badgeOf(QStringLiteral("active"));
        QTest::newRow("an amount beside an end badge") << money << 600;

        Card proof = everything;
        // The note is as long as the title, so it has to find room of its own beside the two
        // buttons.
        proof.picture
            = admin_person_card::Picture { .state = admin_person_card::Picture::State::failed,
                  .note = longText };
        QTest::newRow("a picture's note beside the buttons") << proof << 420;
        // A Picture with nothing set serves as the one still loading.
        proof.picture = admin_person_card::Picture {};
        QTest::newRow("a picture loading") << proof << 420;
        Card plan;
        // The title is made of links only. An entry with an empty name, such as the separator, is
        // plain text that takes no click.
        plan.titleLinks = { { longText, Qt::black, QStringLiteral("product") },
            { QStringLiteral(" · "), Qt::black, {} }, { QStringLiteral("Ada"), Qt::black, {} } };
        plan.cornerBadge = badgeOf(QStringLiteral("Ends today"));
        plan.lines = lines;
        plan.links = { { QStringLiteral("Gold"), Qt::blue, QStringLiteral("plan") },
            { QStringLiteral("ends 2025-03-01"), Qt::blue, QStringLiteral("ends") },
            { QStringLiteral("Account: ") + longText, Qt::gray, {} } };
        plan.facts = { { QStringLiteral("Bought"), QStringLiteral("1 Mar 2025") },
            { QStringLiteral("Ends"), QStringLiteral("1 Apr 2025"), true } };
        plan.factsEnd = admin_person_card::FactsEnd { QStringLiteral("USD 19.999"),
            QStringLiteral("3 customers · auto-renew") };
        plan.bar = admin_person_card::Bar { 0.5, Qt::green, Qt::lightGray };
        QTest::newRow("links, facts and a bar") << plan << 500;

        Card entry;
        entry.title = longText;
        entry.titleAmount = admin_person_card::Amount { QStringLiteral("TZS 250,000"), Qt::red };
        entry.cornerBadge = badgeOf(QStringLiteral("open"));
        entry.lines = lines;
        entry.buttons = { deleteButton() };
        // Moves the button from the card's end up to the title's line, where it has to share 360
        // pixels with the long title, the amount and the corner badge.
        entry.buttonsOnTitle = true;
        QTest::newRow("an amount on the title's line beside its button") << entry << 360;
    }

    void partsOfACardNeverOverlap()
    {
        QFETCH(admin_person_card::Card, card);
        QFETCH(int, width);
        // The offset of 16 and 12 shows up any box measured from 0 instead of from the content's
        // corner. The height is 0 because the card's own height is what the layout works out.
        const QRect content(16, 12, width, 0);
        const admin_person_card::Layout l = admin_person_card::layout(card, content);
        // Comparing with an empty list, rather than testing for emptiness, makes a failure print
        // the names of the colliding parts.
        QCOMPARE(overlaps(l), QStringList());
        QCOMPARE(l.endMark.isNull(), card.endMark.isNull());
        for (const QRect &box : l.badges + l.lines + l.buttons + l.titleLinks + l.links + l.facts
                + QList<QRect> { l.title, l.cornerBadge, l.amount, l.ago, l.endBadge, l.endMark,
                    l.endAmount, l.chevron, l.picture, l.factsFigure, l.factsLine, l.bar,
                    l.titleDot, l.titleAmount }) {
            if (!box.isNull()) {
                // Both edges are inclusive: with a left edge of 16 and a width of 300, the last
                // pixel a box may use is 315.
                QVERIFY2(box.left() >= content.left() && box.right() <= content.right(),
                    qPrintable(QStringLiteral("%1..%2").arg(box.left()).arg(box.right())));
            }
        }
        if (!l.title.isNull()) {
            // QRect's bottom is the last row of pixels, so 1 is added to get a height: content
            // starting at 12 and a last line ending at 71 need at least 72 - 12 = 60. The smaller
            // top is used in case the title stands above the content's top.
            QVERIFY(l.height >= (l.lines.isEmpty() ? l.title : l.lines.constLast()).bottom() + 1
                    - qMin(l.title.top(), content.top()));
            // A picture lies below the title, so the height has to reach its foot as well.
            QVERIFY(l.picture.isNull() || l.height >= l.picture.bottom() + 1 - l.title.top());
        }
        // The column's top: its title, else its title's links, else its first line.
        const QRect title = !l.title.isNull() ? l.title
            : card.untitled                   ? l.lines.constFirst()
                                              : l.titleLinks.constFirst();
        QVERIFY(l.height >= (l.lines.isEmpty() ? title : l.lines.constLast()).bottom() + 1
                - qMin(title.top(), content.top()));
        if (!l.bar.isNull()) { // the bar is the foot, and the height counts it
            // Needs at least one fact, so a new row with a bar has to bring facts too.
            QVERIFY(l.bar.top() > l.facts.constFirst().bottom());
            QCOMPARE(admin_person_card::height(card, width), l.bar.bottom() + 1 - content.top());
        }
    }

    void aCardWithoutATitleStartsWithItsLines_data()
    {
        QTest::addColumn<bool>("alignTop");
        QTest::addColumn<int>("bodyLines");
        QTest::addColumn<bool>("columnAtTop");
        QTest::addColumn<bool>("buttonAtTop");
        // Without alignTop the shorter of column and button is centred against the taller one, so
        // exactly one of them starts at the top. With alignTop both do, whichever is taller.
        QTest::newRow("centred, shorter than its button") << false << 1 << false << true;
        QTest::newRow("centred, taller than its button") << false << 400 << true << false;
        QTest::newRow("at the top, shorter than its button") << true << 1 << true << true;
        QTest::newRow("at the top, taller than its button") << true << 400 << true << true;
    }
    void aCardWithoutATitleStartsWithItsLines()
    {
        QFETCH(bool, alignTop);
        QFETCH(int, bodyLines);
        QFETCH(bool, columnAtTop);
        QFETCH(bool, buttonAtTop);
        // Eight repeats are enough for the text to wrap past a button's height at a width of 300
        // when it is allowed 400 rows.
        const admin_person_card::Card card
            = messageCard(QStringLiteral("Every word of a long message, wrapped. ").repeated(8),
                bodyLines, alignTop);
        const QRect content(16, 12, 300, 0);
        const admin_person_card::Layout l = admin_person_card::layout(card, content);
        QVERIFY(l.title.isNull());
        QVERIFY(l.titleText.isEmpty());
        QCOMPARE(l.lines.size(), 2);
        // The 1 steps past the last pixel row of the first line and the 2 is the gap: a first line
        // ending at 24 puts the second at 27.
        QCOMPARE(l.lines.at(1).top(), l.lines.at(0).bottom() + 1 + 2);
        const int column = l.lines.at(1).bottom() + 1 - l.lines.at(0).top();
        // Makes sure each row really tests the case it is named for: one body row must stay below
        // the button's height, and the wrapped body must not.
        QCOMPARE(column < card_buttons::kHeight, bodyLines == 1);
        QCOMPARE(l.height, qMax(column, int(card_buttons::kHeight)));
        // The height asked for without a layout has to agree with the layout's own, or a list
        // would give the card too much or too little room.
        QCOMPARE(admin_person_card::height(card, content.width()), l.height);
        QCOMPARE(l.lines.at(0).top() == content.top(), columnAtTop);
        QCOMPARE(l.buttons.constFirst().top() == content.top(), buttonAtTop);
        // Centring may only push a part down from the content's top, never above it.
        QVERIFY(l.lines.at(0).top() >= content.top());
        QVERIFY(l.buttons.constFirst().top() >= content.top());
    }

    void badgesWrapOntoRowsThatTheHeightCounts()
    {
        admin_person_card::Card card;
        card.title = QStringLiteral("Order");
        for (const QString &text : { QStringLiteral("Subscription"), QStringLiteral("Renewal"),
                 QStringLiteral("Pro yearly plan"), QStringLiteral("Due") }) {
            card.badges.append(badgeOf(text));
        }
        const admin_person_card::Layout wide = admin_person_card::layout(card, QRect(0, 0, 900, 0));
        // At 150 pixels the four badges cannot share a row, while at 900 they can.
        const admin_person_card::Layout narrow
            = admin_person_card::layout(card, QRect(0, 0, 150, 0));
        QCOMPARE(wide.badges.constLast().top(), wide.badges.constFirst().top()); // one row
        // Strictly below the first badge's last pixel row, so the last badge stands on a row of
        // its own and not merely a little lower.
        QVERIFY(narrow.badges.constLast().top() > narrow.badges.constFirst().bottom());
        QVERIFY(narrow.height > wide.height);
        // Asking for the height alone has to count the extra badge rows as the layout does.
        QCOMPARE(admin_person_card::height(card, 150), narrow.height);
    }

    void aLongTitleIsCutBeforeTheCornerBadge()
    {
        admin_person_card::Card card;
        card.title = QStringLiteral("Quarterly subscription for the research tools ").repeated(3);
        card.cornerBadge = badgeOf(QStringLiteral("pending"));
        const admin_person_card::Layout l = admin_person_card::layout(card, QRect(0, 0, 300, 0));
        // The character is the ellipsis that ends a cut text.
        QVERIFY(l.titleText.endsWith(QChar(0x2026)));
        // Measured with the bold title font, since a narrower font would let a text pass that
        // spills out of its box when drawn.
        QVERIFY(QFontMetrics(CardDelegate::titleFont(QFont::Bold)).horizontalAdvance(l.titleText)
            <= l.title.width());
        QVERIFY(l.title.right() < l.cornerBadge.left());

        card.title = QStringLiteral("Short");
        // A title that fits must come back unchanged, without an ellipsis.
        QCOMPARE(admin_person_card::layout(card, QRect(0, 0, 300, 0)).titleText, card.title);
    }

    // The amount on the title's line is cut only once the title has no room left; it stands
    // before a corner badge, and buttons on the title's line stand after it, on its middle.
    void anAmountOnTheTitleLineStaysWholeWhileTheTitleIsCut_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("corner");
        QTest::addColumn<bool>("buttons");
        QTest::addColumn<bool>("titleWhole");
        QTest::addColumn<bool>("amountWhole");
        const QString longTitle = QStringLiteral("Servers for the spring term ").repeated(4);
        const QString amount = QStringLiteral("TZS 250,000");
        // The title and amount differ per row, and the last two flags tell which of them must come
        // through uncut.
        QTest::newRow("both fit") << "Paper" << amount << 400 << false << false << true << true;
        QTest::newRow("a long title is cut")
            << longTitle << amount << 400 << false << false << false << true;
        QTest::newRow("before a corner badge")
            << longTitle << amount << 400 << true << false << false << true;
        QTest::newRow("buttons on the title's line")
            << longTitle << amount << 400 << true << true << false << true;
        // Here even the short title is cut, because the amount alone is wider than the 300 pixels
        // and a button takes its share as well.
        QTest::newRow("an amount wider than the line")
            << "Paper" << QStringLiteral("TZS 1,234,567,890 ").repeated(4) << 300 << false << true
            << false << false;
    }

    void anAmountOnTheTitleLineStaysWholeWhileTheTitleIsCut()
    {
        QFETCH(QString, title);
        QFETCH(QString, amount);
        QFETCH(int, width);
        QFETCH(bool, corner);
        QFETCH(bool, buttons);
        QFETCH(bool, titleWhole);
        QFETCH(bool, amountWhole);
        admin_person_card::Card card;
        card.title = title;
        card.titleAmount = admin_person_card::Amount { amount, Qt::red };
        card.lines = { { QStringLiteral("Slides · Hosting"), Qt::gray } };
        if (corner) {
            card.cornerBadge = badgeOf(QStringLiteral("open"));
        }
        if (buttons) {
            card.buttons = { deleteButton() };
            card.buttonsOnTitle = true;
        }
        const QRect content(16, 14, width, 0);
        const admin_person_card::Layout l = admin_person_card::layout(card, content);
        // The laid out text equals the original only when nothing was cut, so this comparison
        // tells whole from shortened in both directions.
        QCOMPARE(l.titleText == title, titleWhole);
        QCOMPARE(l.titleAmountText == amount, amountWhole);
        // Even an amount that has to be cut keeps something to show.
        QVERIFY(l.titleAmountText.isEmpty() == false);
        QCOMPARE(l.titleAmount.top(), l.title.top());
        QVERIFY(l.title.right() < l.titleAmount.left());
        // An amount wider than the line must be shortened and not run out over the left edge.
        QVERIFY(l.titleAmount.left() >= content.left());
        QVERIFY(
            QFontMetrics(CardDelegate::titleFont(QFont::Bold)).horizontalAdvance(l.titleAmountText)
            <= l.titleAmount.width());
        // The neighbour to the right of the amount: the corner badge when there is one, else the
        // first button. With neither it is a null box, and the amount must then end exactly at the
        // content's right edge.
        const QRect end = corner ? l.cornerBadge : buttons ? l.buttons.constFirst() : QRect();
        QVERIFY(end.isNull() ? l.titleAmount.right() == content.right()
                             : l.titleAmount.right() < end.left());
        if (buttons) {
            QVERIFY(l.buttons.constFirst().right() <= content.right());
            // One pixel of slack allows for rounding, since the middle of a box is a whole number
            // and boxes of odd and even height cannot share it exactly.
            QVERIFY(qAbs(l.buttons.constFirst().center().y() - l.title.center().y()) <= 1);
            // The buttons reach into the padding; the card is as tall as its texts.
            card.buttons.clear();
            QCOMPARE(l.height, admin_person_card::height(card, width));
        }
    }

    void buttonsOnTheTitleLineFollowItInACardAlignedToTheTop()
    {
        admin_person_card::Card card;
        card.title = QStringLiteral("Paper");
        card.titleAmount = admin_person_card::Amount { QStringLiteral("TZS 15,000"), Qt::red };
        card.lines = { { QStringLiteral("Slides"), Qt::gray } };
        card.buttons = { deleteButton() };
        card.buttonsOnTitle = true;
        card.alignTop = true;
        // The content is 120 tall, much more than two lines need, so a centred column would start
        // below 14. The button has to follow the title there and not the middle of the content,
        // which lies near 73.
        const admin_person_card::Layout l
            = admin_person_card::layout(card, QRect(16, 14, 400, 120));
        QCOMPARE(l.title.top(), 14);
        QVERIFY(qAbs(l.buttons.constFirst().center().y() - l.title.center().y()) <= 1);
    }

    void titleLinksShareTheLineWhenTheyDoNotFit_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("firstWhole");
        QTest::addColumn<bool>("secondWhole");
        const QString longName = QStringLiteral("A very long name of a product ").repeated(3);
        // The flags say which of the two names must stay uncut in a width of 400 that they share
        // with a separator and a corner badge.
        QTest::newRow("both fit") << "Writer"
                                  << "Amina" << true << true;
        // The short name takes only the room it needs and leaves the rest to the long one, so only
        // the second is cut.
        QTest::newRow("the short one stays whole") << "Writer" << longName << true << false;
        QTest::newRow("both long share evenly") << longName << longName << false << false;
    }

    void titleLinksShareTheLineWhenTheyDoNotFit()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, firstWhole);
        QFETCH(bool, secondWhole);
        admin_person_card::Card card;
        card.cornerBadge = badgeOf(QStringLiteral("active"));
        // The separator is a link without a name; it has a box of its own between the two names
        // and so has index 1 below.
        card.titleLinks = { { first, Qt::black, QStringLiteral("first") },
            { QStringLiteral(" · "), Qt::black, {} },
            { second, Qt::black, QStringLiteral("second") } };
        const admin_person_card::Layout l = admin_person_card::layout(card, QRect(0, 0, 400, 0));
        QCOMPARE(l.titleLinks.size(), 3);
        QCOMPARE(l.titleLinkTexts.at(1), QStringLiteral(" · ")); // the narrow one keeps its room
        QCOMPARE(l.titleLinkTexts.at(0) == first, firstWhole);
        QCOMPARE(l.titleLinkTexts.at(2) == second, secondWhole);
        QVERIFY(l.titleLinks.at(0).right() < l.titleLinks.at(1).left());
        QVERIFY(l.titleLinks.at(1).right() < l.titleLinks.at(2).left());
        // The last link ends before the corner badge, so the badge's room is taken off the line
        // before the names share it.
        QVERIFY(l.titleLinks.at(2).right() < l.cornerBadge.left());
        if (!firstWhole && !secondWhole) {
            // An odd number of pixels cannot be halved, so the two shares may differ by one.
            QVERIFY(qAbs(l.titleLinks.at(0).width() - l.titleLinks.at(2).width()) <= 1);
        }
    }

    void aClickOnALinkReportsItsNameAndPlainTextOpens()
    {
        RecordListModel<Entry> model;
        model.apply({ { 1, QStringLiteral("First") } });
        QStringList clicked;
        QList<qint64> opened;
        // The delegate is created bare and handed to showCards, which gives it the view as its
        // parent.
        auto *delegate = new Delegate({ .title = &Entry::title,
            .links = [](const Entry &) -> QList<Delegate::Link> {
                // One entry with a name and one without, to set a link that reports its click
                // against text that lets the click through to the card.
                return { { QStringLiteral("Gold"), Qt::blue, QStringLiteral("plan") },
                    { QStringLiteral("12d left"), Qt::gray, {} } };
            },
            .onLink
            = [&clicked](const Entry &entry,
                  const QString &name) { clicked << entry.title + QLatin1Char(':') + name; } });
        CardListView view;
        QVERIFY(showCards(view, delegate, model, 400, &opened));

        const QModelIndex first = model.index(0, 0);
        // Laid out in the row's visualRect, which is in viewport coordinates, so the boxes can be
        // clicked on the viewport without converting them.
        const admin_person_card::Layout l
            = delegate->layoutAt(model.at(0), view.visualRect(first), first);
        QCOMPARE(l.links.size(), 2);
        // Both texts are laid out, but only the one with a name counts as a link.
        QCOMPARE(delegate->namedLinks(model.at(0), view.visualRect(first), first).size(), 1);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, l.links.at(0).center());
        QCOMPARE(clicked, QStringList { QStringLiteral("First:plan") });
        // The link takes the click for itself, so the card must not open as well.
        QVERIFY(opened.isEmpty());
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, l.links.at(1).center());
        // Opening may come a little after the click, hence the wait. The expected list holds one
        // entry, so the click on the link is shown once more not to have opened the card.
        QTRY_COMPARE(opened, QList<qint64> { 1 });
        QCOMPARE(clicked.size(), 1);
    }

    void aClickOnAButtonReportsItsNameAndRecordAndOpensNothing_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("name");
        QTest::newRow("the first") << 0 << "Approve";
        QTest::newRow("the second") << 1 << "Reject";
    }

    void aClickOnAButtonReportsItsNameAndRecordAndOpensNothing()
    {
        QFETCH(int, button);
        QFETCH(QString, name);
        RecordListModel<Entry> model;
        // Two records, and the test presses on the second: a delegate that always reported the
        // first record would be caught by the expected "Second:".
        model.apply({ { 1, QStringLiteral("First") }, { 2, QStringLiteral("Second") } });
        QStringList pressed;
        QList<qint64> opened;
        auto *delegate = new Delegate({ .title = &Entry::title,
            .buttons = [](const Entry &) { return twoButtons(); },
            .onButton
            = [&pressed](const Entry &entry,
                  const QString &which) { pressed << entry.title + QLatin1Char(':') + which; } });
        CardListView view;
        QVERIFY(showCards(view, delegate, model, 400, &opened));

        const QModelIndex second = model.index(1, 0);
        const QList<QRect> boxes
            = delegate->layoutAt(model.at(1), view.visualRect(second), second).buttons;
        QCOMPARE(boxes.size(), 2);
        // With button 0 the expected report is "Second:Approve", with button 1 it is
        // "Second:Reject", so both the box and the name are tied to the position in the list.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, boxes.at(button).center());
        QCOMPARE(pressed, QStringList { QStringLiteral("Second:") + name });

        // A point near the card's upper left corner, away from the buttons at its end.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
            view.visualRect(second).topLeft() + QPoint(40, 20));
        QTRY_COMPARE(opened, QList<qint64> { 2 }); // elsewhere, the card opens as before
        QCOMPARE(pressed.size(), 1);
    }

    // A busy button turns its spinner while it is shown and is pressed by nothing, though a
    // click on it is still taken rather than opening the card; done, it works again.
    void aCompactIconIsBoxedJustRoundItsIcon_data()
    {
        QTest::addColumn<card_buttons::Button>("button");
        QTest::addColumn<QSize>("box");
        // Expected box: the 20 pixel icon with 4 pixels on each side, 20 + 4 + 4 = 28 both ways.
        const card_buttons::Button compact {
            .icon = QStringLiteral("delete_outline"), .iconSize = 20, .compact = true
        };
        QTest::newRow("compact") << compact << QSize(28, 28);
        // Only the busy flag differs, so an equal size means nothing beside the icon moves when
        // the spinner takes its place.
        card_buttons::Button busy = compact;
        busy.busy = true;
        QTest::newRow("compact and busy: the spinner keeps its box") << busy << QSize(28, 28);
        card_buttons::Button padded = compact;
        padded.compact = false;
        // The width is the icon's 20 pixels plus 24 and 6 of padding, 50 in all; the height is the
        // one shared by all padded buttons.
        QTest::newRow("a padded icon is a button's height")
            << padded << QSize(24 + 20 + 6, card_buttons::kHeight);
    }

    void aCompactIconIsBoxedJustRoundItsIcon()
    {
        QFETCH(card_buttons::Button, button);
        QFETCH(QSize, box);
        QCOMPARE(card_buttons::size(button), box);
    }

    void aBusyButtonTurnsAndCannotBePressed()
    {
        RecordListModel<Entry> model;
        model.apply({ { 1, QStringLiteral("First") }, { 2, QStringLiteral("Second") } });
        // The delegate's lambda reads this set by reference each time it is asked for buttons, so
        // emptying it later is all it takes to end the busy state.
        QSet<qint64> busy { 2 };
        QStringList pressed;
        QList<qint64> opened;
        auto *delegate = new Delegate({ .title = &Entry::title,
            .buttons = [&busy](const Entry &entry) -> QList<Delegate::Button> {
                return { deleteButton(busy.contains(entry.id)) };
            },
            .onButton
            = [&pressed](const Entry &entry,
                  const QString &which) { pressed << entry.title + QLatin1Char(':') + which; },
            .buttonsOnTitle = true });
        CardListView view;
        QVERIFY(showCards(view, delegate, model, 400, &opened));
        // Waits until the turning has begun, so the checks below run against a card that is
        // already shown as busy.
        QTRY_VERIFY(delegate->busyTurn()->isActive());

        const QModelIndex first = model.index(0, 0);
        const QModelIndex second = model.index(1, 0);
        // Row 1 is the busy second card. The box is kept and clicked again at the end, when the
        // same button is no longer busy.
        const QRect button = delegate->layoutInView(&view, 1).buttons.constFirst();
        // A busy button is left out of the pressable ones, while the idle button of the first card
        // stays in.
        QCOMPARE(delegate->pressableButtons(second, view.visualRect(second)).size(), 0);
        QCOMPARE(delegate->pressableButtons(first, view.visualRect(first)).size(), 1);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, button.center());
        // Pressing by name goes round the mouse, so this checks that a busy button is refused on
        // that way as well.
        delegate->pressButton(second, QStringLiteral("Delete"));
        // Elsewhere the card opens as before: only after the click above, had it opened one.
        QTest::mouseClick(
            view.viewport(), Qt::LeftButton, {}, view.visualRect(first).topLeft() + QPoint(40, 20));
        // Only the first card may be in the list. Had the click on the busy button opened the
        // second, its 2 would stand before the 1.
        QTRY_COMPARE(opened, QList<qint64> { 1 });
        QVERIFY(pressed.isEmpty());
        // The icon still tells its name.
        QHelpEvent help(
            QEvent::ToolTip, button.center(), view.viewport()->mapToGlobal(button.center()));
        QCoreApplication::sendEvent(view.viewport(), &help);
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("Delete"));
        QToolTip::hideText();

        // The rows repaint on their own while it is busy, and stop once it is done.
        PaintCounter counter;
        view.viewport()->installEventFilter(&counter);
        // The test sends no input here, so repeated paints can only be put down to the spinner
        // asking for them.
        QTRY_VERIFY(counter.paints >= 2);
        busy.clear();
        // The set changes without the model or the view being told, so a paint is requested to
        // make the delegate ask for its buttons again and find none busy.
        view.viewport()->update();
        QTRY_VERIFY(!delegate->busyTurn()->isActive());
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, button.center());
        // Exactly one press: the two tries made while it was busy left nothing behind that is
        // delivered later.
        QCOMPARE(pressed, QStringList { QStringLiteral("Second:Delete") });
        QCOMPARE(opened.size(), 1);
    }

    void aPictureIsFetchedOncePerPathAndTellsHowItWent_data()
    {
        using State = admin_person_card::Picture::State;
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("note");
        QTest::newRow("a picture") << "png" << int(State::ready) << QString();
        QTest::newRow("bytes that are none") << "pdf" << int(State::notAPicture) << "Not one.";
        // The note joins the delegate's pictureFailed text with the message of the exception
        // thrown by the fetch.
        QTest::newRow("a failure")
            << "gone" << int(State::failed) << "Could not load: Request failed (404).";
    }

    // Rows sharing a path share its one fetch; a repaint asks nothing again.
    void aPictureIsFetchedOncePerPathAndTellsHowItWent()
    {
        using State = admin_person_card::Picture::State;
        QFETCH(QString, path);
        QFETCH(int, state);
        QFETCH(QString, note);
        QObject gate;
        QStringList asked;
        QStringList clicked;
        RecordListModel<Entry> model;
        // Three rows but only two different paths, so two fetches are expected and the first two
        // rows have to share one.
        model.apply({ { 1, path }, { 2, path }, { 3, path + QStringLiteral("-other") } });
        auto *delegate = new Delegate({ .title = &Entry::title,
            .picture = [](const Entry &entry) -> std::optional<QString> { return entry.title; },
            .fetchPicture
            = [&gate, &asked](QString at) { return heldPicture(&gate, &asked, std::move(at)); },
            .notAPicture = QStringLiteral("Not one."),
            .pictureFailed = QStringLiteral("Could not load: "),
            .onPicture = [&clicked](const Entry &, const QString &at) { clicked << at; },
            .pictureName = QStringLiteral("Proof") });
        CardListView view;
        // Tall enough for all three rows, since the third path has to be asked for as well.
        QVERIFY(showCards(view, delegate, model, 900));

        const QModelIndex first = model.index(0, 0);
        // Worked out anew on each call, because the height and the note change once the answer has
        // come.
        const auto placed
            = [&] { return delegate->layoutAt(model.at(0), view.visualRect(first), first); };
        QTRY_COMPARE(asked.size(), 2);
        QCOMPARE(asked, QStringList({ path, path + QStringLiteral("-other") }));
        // Asking for a path that is already on its way reports its state and starts no second
        // fetch; the count of 2 checked further down covers this call too.
        QCOMPARE(delegate->pictures()->request(path), State::loading);
        QCOMPARE(placed().picture.height(), admin_person_card::kPictureLoadingHeight);
        // While it is loading there is nothing to open, so the picture is not offered as a button.
        QVERIFY(delegate->pressableButtons(first, view.visualRect(first)).isEmpty());

        // Releases both held fetches at once; their answers still arrive through the event loop,
        // hence the wait on the next line.
        gate.setObjectName(QStringLiteral("answered"));
        QTRY_COMPARE(int(delegate->pictures()->request(path)), state);
        // The note is laid out as wrapped lines, so they are joined again before being compared
        // with the whole text.
        QCOMPARE(placed().pictureNote.join(QLatin1Char(' ')), note);
        if (state == int(State::ready)) {
            QCOMPARE(placed().picture.height(), admin_person_card::kPictureHeight);
            // The store keeps the picture in its own 40 by 30 pixels; only the box on the card has
            // a fixed height.
            QCOMPARE(delegate->pictures()->image(path).size(), QSize(40, 30));
        }
        // repaint() paints before it returns, unlike update(), so a repeated fetch would already
        // be in the count on the next line.
        view.viewport()->repaint();
        QCOMPARE(asked.size(), 2);

        // The picture, or the note of bytes that are none, reports a click and is a button to
        // the keyboard; a failure's note is neither.
        const bool reports = state != int(State::failed);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, placed().picture.center());
        QCOMPARE(clicked, reports ? QStringList { path } : QStringList());
        const QList<card_buttons::Placed> pressable
            = delegate->pressableButtons(first, view.visualRect(first));
        QCOMPARE(pressable.size(), reports ? 1 : 0);
        if (reports) {
            delegate->pressButton(first, pressable.at(0).name);
            // One report from the mouse and one from the press by name, which must lead to the
            // same callback.
            QCOMPARE(clicked.size(), 2);
        }
    }

    // A list's new first page asks for the failed pictures again, not for those that came.
    void forgottenFailuresAreFetchedAgain()
    {
        using State = admin_person_card::Picture::State;
        QObject gate;
        QStringList asked;
        RecordListModel<Entry> model;
        // One path that fails and one that succeeds, so forgetting failures can be seen to touch
        // only the first.
        model.apply({ { 1, QStringLiteral("gone") }, { 2, QStringLiteral("png") } });
        auto *delegate = new Delegate({ .title = &Entry::title,
            .picture = [](const Entry &entry) -> std::optional<QString> { return entry.title; },
            .fetchPicture
            = [&gate, &asked](QString at) { return heldPicture(&gate, &asked, std::move(at)); },
            .pictureFailed = QStringLiteral("Could not load: ") });
        CardListView view;
        QVERIFY(showCards(view, delegate, model, 900));
        // Both fetches must be waiting on the gate before it is renamed, as one started later
        // would miss the signal and wait for the next.
        QTRY_COMPARE(asked.size(), 2);
        // The loading spinners turn while a fetch is on its way, and only then.
        QVERIFY(delegate->pictures()->turning());
        QSignalSpy turned(delegate->pictures(), &admin_person_card::CardPictures::turned);
        // Waits for a real turn, since turning() alone would not show that the rows are told to
        // repaint.
        QVERIFY(turned.wait());
        gate.setObjectName(QStringLiteral("answered"));
        QTRY_COMPARE(delegate->pictures()->request(QStringLiteral("gone")), State::failed);
        QTRY_COMPARE(delegate->pictures()->request(QStringLiteral("png")), State::ready);
        QVERIFY(!delegate->pictures()->turning());

        delegate->pictures()->forgetFailures();
        // Forgetting only drops the failed state; it is the next paint that asks for the path
        // again, and repaint() makes that happen at once.
        view.viewport()->repaint();
        QCOMPARE(asked, QStringList({ "gone", "png", "gone" }));
        QCOMPARE(delegate->pictures()->request(QStringLiteral("gone")), State::loading);
        // The old message is gone as soon as the new fetch is on its way, so the card does not
        // show a failure while loading.
        QVERIFY(delegate->pictures()->failure(QStringLiteral("gone")).isEmpty());
        QCOMPARE(delegate->pictures()->request(QStringLiteral("png")), State::ready);
        // The name has to differ from "answered", or no signal would be sent and the new fetch
        // would stay held.
        gate.setObjectName(QStringLiteral("answered again"));
        // Also lets the last fetch finish while the gate and the list it writes to are still
        // alive.
        QTRY_COMPARE(delegate->pictures()->request(QStringLiteral("gone")), State::failed);
    }
};

// Stands inside the namespace, where the class can be named without a prefix.
ZELQA_TEST(AdminCardKitTest);

} // namespace admin_card_kit_test

#include "admin_card_kit_test.moc"
