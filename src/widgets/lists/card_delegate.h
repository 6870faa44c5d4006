#pragma once

#include "widgets/lists/card_buttons.h"
#include "widgets/lists/record_list_model.h"

#include <QFont>
#include <QHash>
#include <QPixmap>
#include <QStyledItemDelegate>

#include <functional>
#include <memory>
#include <optional>

enum class QuibAppearance;

/// Paints the rows of a card list: each row a card (white, border, radius, faint shadow, with
/// hover and keyboard-focus feedback) with the list's margin around it, or a flat row with a
/// divider above it. A subclass measures and paints only what is inside, reading its record
/// through recordAt() so it works behind any proxy model.
class CardDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    /// Around the first and last cards and at both sides.
    static constexpr int kMargin = 16;

    /// How the rows sit in the list.
    struct Frame
    {
        /// Between two cards; for flat rows, the divider between them.
        int gap = 12;
        /// Inside a card or a flat row: across and down.
        int padX = 16;
        int padY = 16;
        /// Flat rows edge to edge with dividers, instead of cards inside the list's margin.
        bool flat = false;
        /// The least height of what is inside.
        int minContentHeight = 0;
        /// Flat rows on a dark ground: dark dividers and a light hover.
        bool onDark = false;
        /// Around the cards; 0 for a list set in a column that has its own margins, so its
        /// cards line up with the column's other cards.
        int margin = kMargin;
    };

    explicit CardDelegate(Frame frame, QObject *parent = nullptr);
    ~CardDelegate() override;

    [[nodiscard]] QSize sizeHint(
        const QStyleOptionViewItem &option, const QModelIndex &index) const final;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const final;

    /// The buttons that can be pressed in `index`'s card at `rowRect`, in reading order; none
    /// unless the delegate paints some.
    [[nodiscard]] virtual QList<card_buttons::Placed> pressableButtons(
        const QModelIndex &index, const QRect &rowRect) const;
    /// Presses the button `name` of `index`'s card as a click on it does.
    virtual void pressButton(const QModelIndex &index, const QString &name);

    /// `text` laid out to `width` on at most `maxLines` lines, the last cut with an ellipsis.
    [[nodiscard]] static QStringList wrappedLines(
        QString text, const QFont &font, int width, int maxLines);

    // Public so that the layout helpers beside a delegate measure with what it paints.
    [[nodiscard]] static qreal pixelRatio(const QPainter &painter);
    /// The size of `picture` in logical pixels; empty for a null one.
    [[nodiscard]] static QSize logicalSize(const QPixmap &picture);
    /// The list tile's title font at `weight`.
    [[nodiscard]] static QFont titleFont(QFont::Weight weight = QFont::Bold);
    /// The list tile's subtitle font: small muted lines, at `weight`.
    [[nodiscard]] static QFont smallFont(QFont::Weight weight = QFont::Normal);
    /// The colour of those small muted lines.
    [[nodiscard]] static QColor smallColor();
    /// The colour of the list tile's title.
    [[nodiscard]] static QColor titleColor();
    /// The least whole width in which `text` shows uncut in `font`: its advance rounded up,
    /// where QFontMetrics rounds down and the ellipsis then takes the last letters.
    [[nodiscard]] static int textWidth(const QFont &font, const QString &text);
    /// `text` on one line of `area`, vertically centred, cut with an ellipsis.
    static void drawElided(QPainter &painter, const QRect &area, const QFont &font,
        const QColor &color, const QString &text, Qt::Alignment align = Qt::AlignLeft);
    /// The height drawLines() takes for `lines` in `font`.
    [[nodiscard]] static int linesHeight(const QStringList &lines, const QFont &font);
    /// `lines` under one another from `topLeft`.
    static void drawLines(QPainter &painter, QPoint topLeft, const QStringList &lines,
        const QFont &font, const QColor &color);

protected:
    /// A list tile inside a card: a square picture at the start; a column of the title, at
    /// most two lines of description and a block under them; a chevron at the end. All of it
    /// is centred on the card's middle.
    struct Tile
    {
        QRect picture;
        QRect title; // as wide as the column
        QStringList description;
        QPoint descriptionTop;
        QPoint belowTop;
        QRect chevron;
        int height = 0;
    };
    [[nodiscard]] static Tile tileLayout(const QRect &content, int pictureSide,
        const std::optional<QString> &description, int belowHeight);
    /// The tile's title (cut to its rectangle), description and chevron.
    static void paintTile(QPainter &painter, const Tile &tile, const QString &title);

    /// The height of what `index`'s row holds, laid out to `width`.
    [[nodiscard]] virtual int contentHeight(const QModelIndex &index, int width) const = 0;
    /// Paints what `index`'s row holds into `content`. The painter is anti-aliased and
    /// restored afterwards.
    virtual void paintContent(
        QPainter &painter, const QRect &content, const QModelIndex &index) const = 0;

    /// Where paintContent() paints for `index`'s row at `rowRect` (the option's rect), to tell
    /// which part of a row the pointer is on.
    [[nodiscard]] QRect contentRect(const QRect &rowRect, const QModelIndex &index) const;
    /// Repaints the list this delegate paints (its parent), e.g. when pictures arrive.
    void repaintRows() const;
    /// The widget `make` returns, drawn at its size hint; made once per key and pixel ratio.
    [[nodiscard]] QPixmap widgetPicture(
        const QString &key, qreal dpr, const std::function<std::unique_ptr<QWidget>()> &make) const;
    /// QuibStatusBadge of `status` as a picture.
    [[nodiscard]] QPixmap statusBadge(const QString &status, qreal dpr) const;
    /// QuibBadge of `text` in `appearance` as a picture; null for an empty text.
    [[nodiscard]] QPixmap badge(const QString &text, QuibAppearance appearance, qreal dpr) const;

private:
    struct Edges;
    [[nodiscard]] Edges edgesOf(const QModelIndex &index) const;
    static void paintCard(QPainter &painter, const QRectF &card, bool hovered, bool focused);
    static void paintFlatRow(QPainter &painter, const QRect &row, const QRect &divider,
        bool hovered, bool focused, bool onDark);

    Frame m_frame;
    mutable QHash<QString, QPixmap> m_pictures;
};

/// A CardDelegate of rows that hold records of type `T` (see RecordListModel); rows without
/// one stay empty.
template <typename T> class RecordCardDelegate : public CardDelegate
{
public:
    using CardDelegate::CardDelegate;

protected:
    [[nodiscard]] virtual int recordHeight(const T &record, int width) const = 0;
    virtual void paintRecord(QPainter &painter, const QRect &content, const T &record) const = 0;

private:
    [[nodiscard]] int contentHeight(const QModelIndex &index, int width) const final
    {
        const T *record = recordAt<T>(index);
        return record ? recordHeight(*record, width) : 0;
    }
    void paintContent(QPainter &painter, const QRect &content, const QModelIndex &index) const final
    {
        if (const T *record = recordAt<T>(index)) {
            paintRecord(painter, content, *record);
        }
    }
};
