#pragma once

#include "widgets/lists/card_buttons.h"
#include "widgets/lists/card_delegate.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

struct FinanceExpenseRow;
struct FinanceCapitalRow;

/// What an expense or capital card says: the label and the server's amount text on the top
/// line, the grey line of details under it.
struct FinanceEntryCard
{
    qint64 id = 0;
    QString label;
    QString amount;
    QString details;
};

namespace finance_entry_card {

/// The parts present and not empty, joined with " · ".
[[nodiscard]] QString joined(const QList<std::optional<QString>> &parts);
/// Target, category, day.
[[nodiscard]] FinanceEntryCard expense(const FinanceExpenseRow &row);
/// Target, source, "loan".
[[nodiscard]] FinanceEntryCard capital(const FinanceCapitalRow &row);

[[nodiscard]] int height();
/// Where the delete control stands in a card's content.
[[nodiscard]] QRect deleteBox(const QRect &content);
/// The card; a row being deleted shows a spinner in place of the delete icon.
void paint(QPainter &painter, const QRect &content, const FinanceEntryCard &card,
    const QColor &amountColor, bool deleting);

} // namespace finance_entry_card

/// Paints entries of type `T` as finance cards; a click on the delete control calls
/// `onDelete` with the entry's id (unless that row is being deleted already) and keeps the
/// same click from opening the card.
template <typename T> class FinanceEntryDelegate : public RecordCardDelegate<T>
{
public:
    struct Setup
    {
        std::function<FinanceEntryCard(const T &)> describe;
        QColor amountColor;
        std::function<bool(qint64 id)> isDeleting;
        std::function<void(qint64 id)> onDelete;
    };

    explicit FinanceEntryDelegate(Setup setup, QObject *parent = nullptr)
        : RecordCardDelegate<T>(CardDelegate::Frame { .gap = 8, .padX = 16, .padY = 14 }, parent)
        , m_setup(std::move(setup))
    { }

    /// Where the delete control of `index`'s row at `rowRect` stands.
    [[nodiscard]] QRect deleteRect(const QRect &rowRect, const QModelIndex &index) const
    {
        return finance_entry_card::deleteBox(this->contentRect(rowRect, index));
    }

protected:
    [[nodiscard]] int recordHeight(const T &, int) const override
    {
        return finance_entry_card::height();
    }
    void paintRecord(QPainter &painter, const QRect &content, const T &record) const override
    {
        const FinanceEntryCard card = m_setup.describe(record);
        finance_entry_card::paint(
            painter, content, card, m_setup.amountColor, m_setup.isDeleting(card.id));
    }
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
        const QModelIndex &index) override
    {
        const T *record = recordAt<T>(index);
        const QRect box = deleteRect(option.rect, index);
        if (record && card_buttons::releasedIn(event, box)) {
            // Taken here, so the list does not open the card for this click.
            const qint64 id = m_setup.describe(*record).id;
            if (!m_setup.isDeleting(id)) {
                m_setup.onDelete(id);
            }
            return true;
        }
        return RecordCardDelegate<T>::editorEvent(event, model, option, index);
    }

private:
    Setup m_setup;
};
