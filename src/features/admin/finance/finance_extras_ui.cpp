#include "features/admin/finance/finance_extras_ui.h"

#include "core/api_exception.h"
#include "core/date_time.h"
#include "core/format.h"
#include "theme/theme_colors.h"
#include "widgets/labels.h"
#include "widgets/positional_list_model.h"

#include <QLabel>
#include <QVBoxLayout>

namespace finance_extras {

QString money(std::optional<double> amount)
{
    return format::tzsSignFirst(amount.value_or(0.0));
}

QString day(const std::optional<QString> &value)
{
    if (!value) {
        return QStringLiteral("—");
    }
    const std::optional<QDate> date = readIsoDate(*value);
    return date ? format::date(*date, u"d MMM y") : QStringLiteral("—");
}

QWidget *pageColumn(QVBoxLayout **layout, int spacing)
{
    auto *content = new QWidget;
    *layout = new QVBoxLayout(content);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setSpacing(spacing);
    return content;
}

QLabel *sub(const QString &text, const QColor &color)
{
    return labels::styled(text, { 12, QFont::Normal, color });
}

AsyncValueViewBase::ErrorLook errorLook()
{
    const auto describe = [](const std::exception_ptr &failure) -> QString {
        try {
            std::rethrow_exception(failure);
        } catch (const ApiException &e) {
            return formErrorText(&e);
        } catch (...) {
            return formErrorText(nullptr);
        }
    };
    return { .describe = describe,
        .color = ThemeColors::dangerText,
        .retryLabel = QStringLiteral("Try again") };
}

AmountCardDelegate::Lines recordLines(const MoneyRecord &record, bool isSigned, bool opens)
{
    QString amount = money(record.amount);
    QColor colour = ThemeColors::onSurface;
    if (isSigned) {
        if (record.amount > 0) {
            amount.prepend(u'+');
        }
        colour = record.amount < 0 ? ThemeColors::error : ThemeColors::successText;
    }
    QString detail = day(record.date);
    if (!record.detail.isEmpty()) {
        detail += QStringLiteral(" · ") + record.detail;
    }
    return { .title = record.label,
        .detail = detail,
        .amount = amount,
        .status = {},
        .amountColor = colour,
        .chevron = opens };
}

MoneyRecordList::MoneyRecordList(std::vector<MoneyRecord> records, bool isSigned,
    std::function<bool(int)> opens, std::function<void(int)> onOpen, QWidget *parent)
    : CardListView(parent)
    , m_model(new PositionalListModel<MoneyRecord>(
          [](const MoneyRecord &record) { return record.label; }, this))
{
    setObjectName(QStringLiteral("moneyRecords"));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setModel(m_model);
    // The list sits in a padded column beside other cards: no margin of its own.
    setItemDelegate(new AmountCardDelegate(
        8, 0,
        [isSigned, opens](const QModelIndex &index) -> std::optional<AmountCardDelegate::Lines> {
            const MoneyRecord *record = recordAt<MoneyRecord>(index);
            if (!record) {
                return std::nullopt;
            }
            return recordLines(*record, isSigned, opens && opens(index.row()));
        },
        this));
    if (onOpen) {
        setOnOpen([onOpen](const QModelIndex &index) { onOpen(index.row()); });
        if (opens) {
            // Asked also for no row at all (the view's empty space).
            setRowOpens([this, opens](const QModelIndex &index) {
                return index.isValid() && index.row() < m_model->rowCount() && opens(index.row());
            });
        }
    }
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &MoneyRecordList::fitHeight);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &MoneyRecordList::fitHeight);
    m_model->apply(records);
    fitHeight();
}

const std::vector<MoneyRecord> &MoneyRecordList::records() const
{
    return m_model->records();
}

void MoneyRecordList::setRecords(const std::vector<MoneyRecord> &records)
{
    m_model->apply(records);
    fitHeight();
}

void MoneyRecordList::resizeEvent(QResizeEvent *event)
{
    CardListView::resizeEvent(event);
    fitHeight();
}

void MoneyRecordList::fitHeight()
{
    int height = 2 * frameWidth();
    for (int row = 0; row < m_model->rowCount(); ++row) {
        height += sizeHintForRow(row);
    }
    if (height != this->height()) {
        setFixedHeight(height);
    }
}

} // namespace finance_extras
