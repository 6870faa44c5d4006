#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

/// What every record list answers besides its text: the record itself, so delegates read it
/// through the index (also behind a proxy model) rather than from the model's class.
namespace record_list {

enum Role {
    /// The row's record as `const T *`, valid until the model next changes; see recordAt().
    RecordRole = Qt::UserRole + 1,
};

} // namespace record_list

/// What a list of records answers for `role` in `record`'s row: the record itself, or its text.
template <typename T>
[[nodiscard]] QVariant recordRowData(
    const T &record, int role, const std::function<QString(const T &)> &text)
{
    switch (role) {
    case record_list::RecordRole:
        return QVariant::fromValue(&record);
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return text ? QVariant(text(record)) : QVariant();
    default:
        return {};
    }
}

/// The role names of a list of records: the model's own and "record".
[[nodiscard]] inline QHash<int, QByteArray> recordRoleNames(QHash<int, QByteArray> names)
{
    names.insert(record_list::RecordRole, "record");
    return names;
}

/// The record of `index`'s row, or null when its model lists no records of type `T`.
template <typename T> [[nodiscard]] const T *recordAt(const QModelIndex &index)
{
    return index.data(record_list::RecordRole).template value<const T *>();
}

/// What keys a record's row: its `id`. A record keyed otherwise specialises this where its
/// list is made (a gateway by its `key`).
template <typename T> struct RecordKey
{
    [[nodiscard]] static const auto &of(const T &record) { return record.id; }
};

/// Records keyed by their `id` (see RecordKey), in the order given. A new list is applied row by
/// row (rows removed, moved, inserted, changed; never a reset), so views keep their scroll
/// position, current row and selection across reloads. Qt::DisplayRole is the row's text.
template <typename T> class RecordListModel : public QAbstractListModel
{
public:
    using Key = std::decay_t<decltype(RecordKey<T>::of(std::declval<const T &>()))>;
    using Text = std::function<QString(const T &)>;

    explicit RecordListModel(Text text = {}, QObject *parent = nullptr)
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
        return recordRowData(at(index.row()), role, m_text);
    }

    [[nodiscard]] QHash<int, QByteArray> roleNames() const override
    {
        return recordRoleNames(QAbstractListModel::roleNames());
    }

    [[nodiscard]] const std::vector<T> &records() const { return m_records; }
    /// Only valid for 0 <= row < rowCount().
    [[nodiscard]] const T &at(int row) const { return m_records.at(std::size_t(row)); }

    /// Makes the rows equal to `next`. A row keeps its place in the views as long as its id
    /// stays; an id listed twice is two rows, matched in order.
    void apply(const std::vector<T> &next)
    {
        removeRowsMissingFrom(next);

        // What is still left at or below the row being placed, to tell a move from an insert.
        QHash<Key, int> below;
        for (const T &record : m_records) {
            ++below[keyOf(record)];
        }
        for (std::size_t row = 0; row < next.size(); ++row) {
            const Key &id = keyOf(next[row]);
            if (row < m_records.size() && keyOf(m_records[row]) == id) {
                --below[id];
                update(int(row), next[row]);
                continue;
            }
            auto left = below.find(id);
            if (left != below.end() && *left > 0) {
                --*left;
                moveUp(findFrom(row + 1, id), int(row));
                update(int(row), next[row]);
                continue;
            }
            // A run of new records goes in at once.
            std::size_t end = row + 1;
            while (end < next.size() && below.value(keyOf(next[end])) == 0) {
                ++end;
            }
            beginInsertRows({}, int(row), int(end) - 1);
            m_records.insert(m_records.begin() + std::ptrdiff_t(row),
                next.begin() + std::ptrdiff_t(row), next.begin() + std::ptrdiff_t(end));
            endInsertRows();
            row = end - 1;
        }
    }

    /// Adds a further page after the last row; a record whose id is listed already replaces
    /// that row instead (the server's pages shift when rows come and go meanwhile).
    void append(const std::vector<T> &page)
    {
        QHash<Key, std::size_t> rows;
        for (std::size_t row = 0; row < m_records.size(); ++row) {
            rows.insert(keyOf(m_records[row]), row);
        }
        std::vector<T> added;
        for (const T &record : page) {
            const auto known = rows.constFind(keyOf(record));
            if (known == rows.constEnd()) {
                rows.insert(keyOf(record), m_records.size() + added.size());
                added.push_back(record);
            } else if (*known < m_records.size()) {
                update(int(*known), record);
            } else {
                added[*known - m_records.size()] = record;
            }
        }
        if (added.empty()) {
            return;
        }
        const int first = rowCount();
        beginInsertRows({}, first, first + int(added.size()) - 1);
        m_records.insert(m_records.end(), std::make_move_iterator(added.begin()),
            std::make_move_iterator(added.end()));
        endInsertRows();
    }

private:
    [[nodiscard]] static const Key &keyOf(const T &record) { return RecordKey<T>::of(record); }

    void removeRowsMissingFrom(const std::vector<T> &next)
    {
        QHash<Key, int> wanted;
        for (const T &record : next) {
            ++wanted[keyOf(record)];
        }
        std::vector<bool> keep(m_records.size());
        for (std::size_t row = 0; row < m_records.size(); ++row) {
            auto it = wanted.find(keyOf(m_records[row]));
            keep[row] = it != wanted.end() && *it > 0;
            if (keep[row]) {
                --*it;
            }
        }
        // Bottom up, a run of neighbours at a time.
        for (int last = int(m_records.size()) - 1; last >= 0; --last) {
            if (keep[std::size_t(last)]) {
                continue;
            }
            int first = last;
            while (first > 0 && !keep[std::size_t(first) - 1]) {
                --first;
            }
            beginRemoveRows({}, first, last);
            m_records.erase(m_records.begin() + first, m_records.begin() + last + 1);
            endRemoveRows();
            last = first;
        }
    }

    [[nodiscard]] int findFrom(std::size_t row, const Key &id) const
    {
        while (keyOf(m_records[row]) != id) {
            ++row;
        }
        return int(row);
    }

    void moveUp(int from, int to)
    {
        beginMoveRows({}, from, from, {}, to);
        T record = std::move(m_records[std::size_t(from)]);
        m_records.erase(m_records.begin() + from);
        m_records.insert(m_records.begin() + to, std::move(record));
        endMoveRows();
    }

    void update(int row, const T &record)
    {
        T &current = m_records[std::size_t(row)];
        if (current == record) {
            return;
        }
        current = record;
        const QModelIndex changed = index(row);
        Q_EMIT dataChanged(changed, changed);
    }

    std::vector<T> m_records;
    Text m_text;
};
