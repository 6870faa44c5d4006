#include "features/admin/finance/finance_entry_card.h"

#include "data/admin/finance/admin_finance_repository.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/spinner.h"

#include <QFontMetrics>
#include <QPainter>

namespace finance_entry_card {

constexpr int kDeleteBox = 28;
constexpr int kGlyph = 20;
constexpr int kGap = 8;
constexpr int kLineGap = 4;

QString joined(const QList<std::optional<QString>> &parts)
{
    QStringList shown;
    for (const std::optional<QString> &part : parts) {
        if (part && !part->isEmpty()) {
            shown.append(*part);
        }
    }
    return shown.join(QStringLiteral(" · "));
}

FinanceEntryCard expense(const FinanceExpenseRow &row)
{
    return { row.id, row.label, row.amountLabel,
        joined({ row.target, row.category, row.spentAt }) };
}

FinanceEntryCard capital(const FinanceCapitalRow &row)
{
    const std::optional<QString> loan
        = row.isLoan ? std::optional(QStringLiteral("loan")) : std::nullopt;
    return { row.id, row.label, row.amountLabel, joined({ row.target, row.source, loan }) };
}

int titleLine()
{
    return QFontMetrics(CardDelegate::titleFont()).lineSpacing();
}

int height()
{
    const int text = titleLine() + kLineGap + QFontMetrics(CardDelegate::smallFont()).lineSpacing();
    return std::max(text, kDeleteBox);
}

QRect deleteBox(const QRect &content)
{
    const int middle = content.top() + titleLine() / 2;
    return QRect(content.right() - kDeleteBox + 1, middle - kDeleteBox / 2, kDeleteBox, kDeleteBox);
}

void paint(QPainter &painter, const QRect &content, const FinanceEntryCard &card,
    const QColor &amountColor, bool deleting)
{
    const QRect box = deleteBox(content);
    if (deleting) {
        Spinner::paint(
            painter, QRectF(box).center(), kGlyph, 2.0, ThemeColors::primary, Spinner::angleNow());
    } else {
        const qreal dpr = CardDelegate::pixelRatio(painter);
        const QRect glyph(
            box.center().x() - kGlyph / 2 + 1, box.center().y() - kGlyph / 2 + 1, kGlyph, kGlyph);
        painter.drawPixmap(
            glyph, Icons::pixmap(u"delete_outline", ThemeColors::danger, kGlyph, dpr));
    }
    const int line = titleLine();
    painter.setFont(CardDelegate::titleFont(QFont::Bold));
    // Measured with the painter's own metrics, so the server's amount text is never cut short.
    const QFontMetrics bold = painter.fontMetrics();
    const int amountWidth = std::min(bold.horizontalAdvance(card.amount) + 2, content.width() / 2);
    const QRect amount(box.left() - kGap - amountWidth, content.top(), amountWidth, line);
    painter.setPen(amountColor);
    painter.drawText(amount, Qt::AlignRight | Qt::AlignVCenter,
        bold.elidedText(card.amount, Qt::ElideRight, amountWidth));
    const QRect label(content.left(), content.top(), amount.left() - kGap - content.left(), line);
    painter.setPen(ThemeColors::onSurface);
    painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
        bold.elidedText(card.label, Qt::ElideRight, label.width()));
    painter.setFont(CardDelegate::smallFont());
    const QFontMetrics small = painter.fontMetrics();
    const QRect details(content.left(), content.top() + line + kLineGap,
        box.left() - kGap - content.left(), small.lineSpacing());
    painter.setPen(CardDelegate::smallColor());
    painter.drawText(details, Qt::AlignLeft | Qt::AlignVCenter,
        small.elidedText(card.details, Qt::ElideRight, details.width()));
}

} // namespace finance_entry_card
