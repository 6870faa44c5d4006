#pragma once

#include "models/member/chat_message.h"

#include <QAbstractListModel>
#include <QHash>
#include <vector>

/// The conversation as a list model: one row per message, in the server's order.
class ChatMessageModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Roles { IdRole = Qt::UserRole + 1, FromAdminRole, HasFileRole, TypeRole };

    explicit ChatMessageModel(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    /// Takes the whole list; rows that did not change are left alone, so a refresh that brings
    /// nothing new costs no layout.
    void setMessages(std::vector<ChatMessage> messages);
    void append(ChatMessage message);

    [[nodiscard]] const std::vector<ChatMessage> &messages() const { return m_messages; }
    [[nodiscard]] const ChatMessage &message(int row) const
    {
        return m_messages.at(std::size_t(row));
    }
    /// The row of message `id`, or -1.
    [[nodiscard]] int rowOf(qint64 id) const { return m_rows.value(id, -1); }

private:
    void reindex();

    std::vector<ChatMessage> m_messages;
    QHash<qint64, int> m_rows;
};
