/*
 * Presents a vector of messages as a flat list and keeps a hash from message id to row beside it.
 * setMessages() compares the new list with the held one position by position and announces only
 * the differences, while append() adds a single row. Both must leave the hash in step with the
 * vector, because rowOf() reads nothing else.
 */
#include "features/kit/chat_message_model.h"

ChatMessageModel::ChatMessageModel(QObject *parent)
    : QAbstractListModel(parent)
{ }

int ChatMessageModel::rowCount(const QModelIndex &parent) const
{
    // List items have no children, so a valid parent gets no rows.
    return parent.isValid() ? 0 : int(m_messages.size());
}

QVariant ChatMessageModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const ChatMessage &m = message(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        // A file sent without text is presented by its file name, or by its type when it has no
        // name.
        if (m.hasFile && m.body.value_or(QString()).isEmpty()) {
            return m.fileName.value_or(m.type);
        }
        return m.body.value_or(QString());
    case IdRole:
        return m.id;
    case FromAdminRole:
        return m.fromAdmin;
    case HasFileRole:
        return m.hasFile;
    case TypeRole:
        return m.type;
    default:
        return {};
    }
}

QHash<int, QByteArray> ChatMessageModel::roleNames() const
{
    auto names = QAbstractListModel::roleNames();
    names.insert(IdRole, "id");
    names.insert(FromAdminRole, "fromAdmin");
    names.insert(HasFileRole, "hasFile");
    names.insert(TypeRole, "type");
    return names;
}

void ChatMessageModel::setMessages(std::vector<ChatMessage> messages)
{
    const int oldCount = int(m_messages.size());
    const int newCount = int(messages.size());
    const int common = std::min(oldCount, newCount);

    // Rows stay positions: changed ones are updated in place, the tail grows or shrinks.
    int firstChanged = -1;
    int lastChanged = -1;
    // Rows are matched by position, not by id. Going from ids 1, 2, 3 to 2, 3 changes rows 0 and 1
    // and removes row 2.
    for (int row = 0; row < common; ++row) {
        if (!(m_messages[std::size_t(row)] == messages[std::size_t(row)])) {
            if (firstChanged < 0) {
                firstChanged = row;
            }
            lastChanged = row;
        }
    }
    if (newCount < oldCount) {
        beginRemoveRows({}, newCount, oldCount - 1);
        m_messages.resize(std::size_t(newCount));
        endRemoveRows();
    }
    // Equal rows between the first and last change are copied too, which alters nothing; without a
    // change the loop does not run.
    for (int row = std::max(firstChanged, 0); firstChanged >= 0 && row <= lastChanged; ++row) {
        m_messages[std::size_t(row)] = messages[std::size_t(row)];
    }
    if (newCount > oldCount) {
        beginInsertRows({}, oldCount, newCount - 1);
        m_messages.insert(m_messages.end(), std::make_move_iterator(messages.begin() + oldCount),
            std::make_move_iterator(messages.end()));
        endInsertRows();
    }
    // Done before dataChanged(), so a listener calling rowOf() gets the new rows.
    reindex();
    if (firstChanged >= 0) {
        Q_EMIT dataChanged(index(firstChanged), index(lastChanged));
    }
}

void ChatMessageModel::append(ChatMessage message)
{
    const int row = int(m_messages.size());
    beginInsertRows({}, row, row);
    m_messages.push_back(std::move(message));
    // The id is read from the stored message, since the parameter has been moved from.
    m_rows.insert(m_messages.back().id, row);
    endInsertRows();
}

void ChatMessageModel::reindex()
{
    m_rows.clear();
    m_rows.reserve(qsizetype(m_messages.size()));
    for (std::size_t row = 0; row < m_messages.size(); ++row) {
        // With a repeated id the last row wins.
        m_rows.insert(m_messages[row].id, int(row));
    }
}
