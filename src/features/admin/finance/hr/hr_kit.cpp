/*
 * Makes the figure cards and their rows, and adds two amounts without the error of binary
 * fractions. exactSum() turns each double into a whole number of decimal units with scaledOf(),
 * brings both to the same scale with tenTo(), adds them as integers and rounds once at the end.
 */
#include "features/admin/finance/hr/hr_kit.h"

#include "core/format.h"
#include "widgets/quib/quib_card.h"
#include "widgets/text/fitting_label.h"
#include "widgets/text/labels.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace hr_kit {

// Together with kExactBelow this keeps the arithmetic inside 128 bits: an amount below 2^53 scaled
// by 10^18 is about 9.0e33 at most, and the type holds about 1.7e38.
constexpr int kMaxScale = 18;
/// 2^53: every double from here on is a whole number.
constexpr double kExactBelow = 0x1p53;

/// A decimal number as an integer count of 10^-scale units.
__extension__ typedef __int128 Wide;

// Stands for units / 10^scale: 1000.25 is 100025 units at scale 2.
struct Scaled
{
    Wide units = 0;
    int scale = 0;
};

Wide tenTo(int power)
{
    Wide value = 1;
    for (int i = 0; i < power; ++i) {
        value *= 10;
    }
    return value;
}

Scaled scaledOf(double value)
{
    const QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    Scaled out;
    bool negative = false;
    bool fraction = false;
    for (const QChar c : text) {
        if (c == u'-') {
            negative = true;
        } else if (c == u'.') {
            // Digits before the point add to the units alone; those after it raise the scale too.
            // Fraction digits past kMaxScale are dropped.
            fraction = true;
        } else if (c.isDigit() && (!fraction || out.scale < kMaxScale)) {
            out.units = out.units * 10 + c.digitValue();
            out.scale += fraction ? 1 : 0;
        }
    }
    if (negative) {
        out.units = -out.units;
    }
    return out;
}

} // namespace hr_kit

QWidget *hr::stat(
    const QString &label, const QString &value, const QColor &color, const QString &name)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(labels::styled(label, { 11, QFont::Normal, colors::grey }));
    auto *shown = new FittingLabel(value, 15, QFont::ExtraBold, color, content);
    shown->setObjectName(QStringLiteral("statValue"));
    column->addWidget(shown);
    auto *card = new QuibCard(content, 12);
    card->setObjectName(name);
    card->setAccessibleName(label + QStringLiteral(": ") + value);
    return card;
}

QWidget *hr::statRow(std::initializer_list<QWidget *> cards)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (QWidget *card : cards) {
        layout->addWidget(card, 1);
    }
    return row;
}

QString hr::today()
{
    return format::serverDate(QDate::currentDate());
}

// 1000.3 + 0.25 gives 10003 at scale 1 and 25 at scale 2, so 100030 + 25 = 100055 hundredths; the
// rest of 55 rounds 1000 up to 1001.
QString hr::exactSum(double first, double second)
{
    using namespace hr_kit;
    // Beyond this the shortest texts hold more digits than 128 bits carry once scaled; such a
    // double has no fraction to lose anyway.
    if (!(std::abs(first) < kExactBelow && std::abs(second) < kExactBelow)) {
        return format::tzsRounded(first + second);
    }
    const Scaled a = scaledOf(first);
    const Scaled b = scaledOf(second);
    const int scale = std::max(a.scale, b.scale);
    const Wide units = a.units * tenTo(scale - a.scale) + b.units * tenTo(scale - b.scale);
    const Wide unit = tenTo(scale);
    Wide whole = units / unit;
    const Wide rest = units % unit;
    // Division truncates towards zero and the rest keeps the sign of the sum, so halves move away
    // from zero: 2.5 becomes 3 and -2.5 becomes -3.
    if ((rest < 0 ? -rest : rest) * 2 >= unit) {
        whole += units < 0 ? -1 : 1;
    }
    return format::tzs(qint64(whole));
}
