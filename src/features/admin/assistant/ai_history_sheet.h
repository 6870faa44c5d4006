#pragma once

#include "models/admin/ai_assistant.h"

#include <QWidget>
#include <optional>
#include <vector>

/// The assistant's history in a bottom sheet: a row per stored conversation (its title and
/// when it changed), the open one tinted, each with a delete button. A row closes the sheet
/// with an Answer to open it, its delete button with one to delete it.
class AiHistorySheet : public QWidget
{
    Q_OBJECT

public:
    struct Answer
    {
        qint64 id = 0;
        bool remove = false;
    };

    AiHistorySheet(const std::vector<AiConversationEntry> &conversations,
        std::optional<qint64> openId, QWidget *parent = nullptr);

    /// What the sheet was closed with; nothing for a dismissed sheet.
    [[nodiscard]] static std::optional<Answer> answerOf(const QVariant &result);
};
