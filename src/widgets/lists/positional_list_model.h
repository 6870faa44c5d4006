#pragma once

#include "widgets/lists/record_list_model.h"

#include <QAbstractListModel>
#include <functional>
#include <vector>

/// Records without ids of their own (messages, files, people by position), shown in the
/// order given. A new list is applied by position: rows that stay the same are left alone,
/// changed rows report dataChanged, a longer list inserts its tail and a shorter one removes
/// it; never a reset. So a list that only grows at its end (a chat) keeps its scroll position.
/// Delegates read a row's record through recordAt<T>().
template <typename T> class PositionalListModel : public QAbstractListModel
{
public:
    using Text = std::function<QString(const T &)>;

    explicit PositionalListModel(Text text = {}, QObject *parent = nullptr)
        : QAbstractListModel(parent)
        , m_text(std::move(text))
    { }

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_records.size());
    }

    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override
    {
        if (!checkIndex(
                index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
            return {};
        }
        return recordRowData(m_records[std::size_t(index.row())], role, m_text);
    }

    [[nodiscard]] QHash<int, QByteArray> roleNames() const override
    {
        return recordRoleNames(QAbstractListModel::roleNames());
    }

    [[nodiscard]] const std::vector<T> &records() const { return m_records; }

    void apply(const std::vector<T> &next)
    {
        const std::size_t kept = std::min(m_records.size(), next.size());
        for (std::size_t row = 0; row < kept; ++row) {
            if (!(m_records[row] == next[row])) {
                m_records[row] = next[row];
                const QModelIndex changed = index(int(row));
                Q_EMIT dataChanged(changed, changed);
            }
        }
        if (next.size() > kept) {
            beginInsertRows({}, int(kept), int(next.size()) - 1);
            m_records.insert(m_records.end(), next.begin() + std::ptrdiff_t(kept), next.end());
            endInsertRows();
        } else if (m_records.size() > kept) {
            beginRemoveRows({}, int(kept), int(m_records.size()) - 1);
            m_records.erase(m_records.begin() + std::ptrdiff_t(kept), m_records.end());
            endRemoveRows();
        }
    }

private:
    std::vector<T> m_records;
    Text m_text;
};
