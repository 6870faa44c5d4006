#pragma once

#include <QString>
#include <QWidget>
#include <optional>

class QPainter;

/// A shilling price with its approximate dollar and yuan figures under it:
///     From TZS 25,000
///     ≈ $9.50  ·  ≈ ¥63.75
/// An absent, zero or negative amount reads "Free" (after the prefix) on one line.
class PriceLabel : public QWidget
{
    Q_OBJECT

public:
    /// How many US dollars and Chinese yuan one shilling is worth.
    struct Rates
    {
        double usd = 0;
        double cny = 0;

        friend bool operator==(const Rates &, const Rates &) = default;
    };

    /// What a price label shows; list delegates paint one from it without a widget.
    struct Look
    {
        std::optional<double> amount;
        Rates rates;
        /// "From " on the product card, empty elsewhere.
        QString prefix;
        /// Logical pixels.
        qreal mainSize = 13;
        qreal approximationSize = 11.5;
    };

    PriceLabel(std::optional<double> amount, Rates rates, const QString &prefix = {},
        qreal mainSize = 13, qreal approximationSize = 11.5, QWidget *parent = nullptr);

    void setRates(Rates rates);
    [[nodiscard]] const Look &look() const { return m_look; }

    /// "From TZS 25,000", or "Free" after the prefix.
    [[nodiscard]] QString mainText() const { return mainLine(m_look); }
    /// "≈ $9.50  ·  ≈ ¥63.75"; empty when the price is free.
    [[nodiscard]] QString approximationText() const { return approximationLine(m_look); }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

    [[nodiscard]] static bool isPriced(const Look &look);
    [[nodiscard]] static QString mainLine(const Look &look);
    [[nodiscard]] static QString approximationLine(const Look &look);
    /// Whole shillings grouped by commas: 1000000 → "1,000,000".
    [[nodiscard]] static QString grouped(double shillings);

    [[nodiscard]] static QSize measure(const Look &look);
    /// Paints the label with its top-left corner at `topLeft`.
    static void paint(QPainter &painter, const QPointF &topLeft, const Look &look);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Look m_look;
};
