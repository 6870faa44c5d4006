#pragma once

#include "widgets/lists/card_delegate.h"
#include "widgets/lists/record_list_model.h"

#include <QColor>
#include <optional>

/// Paints a record as a card of two columns: the title (semi-bold) over a small muted detail
/// at the left, the amount (bold) over the status badge at the right. Orders and payments.
class AmountCardDelegate : public CardDelegate
{
    Q_OBJECT

public:
    struct Lines
    {
        QString title;
        QString detail;
        QString amount;
        QString status;
        /// The amount's colour; unset: the text colour.
        QColor amountColor = {};
        /// A chevron after the amount, for a card that opens something.
        bool chevron = false;
    };
    /// The lines of a row; nothing for a row without a record of the expected type.
    using Read = std::function<std::optional<Lines>(const QModelIndex &)>;

    AmountCardDelegate(int gap, Read read, QObject *parent = nullptr);
    /// As above, with `margin` around the cards instead of CardDelegate::kMargin.
    AmountCardDelegate(int gap, int margin, Read read, QObject *parent = nullptr);

    /// A delegate for rows of `T`, whose lines `lines(const T &)` gives.
    template <typename T, typename F> [[nodiscard]] static AmountCardDelegate *of(int gap, F lines)
    {
        return new AmountCardDelegate(
            gap, [lines](const QModelIndex &index) -> std::optional<Lines> {
                const T *record = recordAt<T>(index);
                return record ? std::optional<Lines>(lines(*record)) : std::nullopt;
            });
    }

protected:
    [[nodiscard]] int contentHeight(const QModelIndex &index, int width) const override;
    void paintContent(
        QPainter &painter, const QRect &content, const QModelIndex &index) const override;

private:
    struct Layout;
    [[nodiscard]] Layout layoutFor(const Lines &lines, const QRect &content) const;

    Read m_read;
};
