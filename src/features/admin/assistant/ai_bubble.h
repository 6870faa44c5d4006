#pragma once

#include "models/admin/ai_assistant.h"

#include <QWidget>

class MarkdownView;
class QLabel;

/// One message of the assistant's chat, on a row of its own: the admin's at the right as
/// plain white text on the primary colour; the assistant's (and any other role's) at the left
/// on white, as Markdown the admin can select, whose links do nothing. A bubble takes at most
/// 85 % of the row.
class AiBubble : public QWidget
{
    Q_OBJECT

public:
    static constexpr double kWidthShare = 0.85;
    static constexpr int kRadius = 12;

    explicit AiBubble(const AiMessage &message, QWidget *parent = nullptr);

    [[nodiscard]] const AiMessage &message() const { return m_message; }
    /// The Markdown of an assistant's message; null for the admin's.
    [[nodiscard]] MarkdownView *markdown() const { return m_markdown; }
    /// The text of the admin's message; null for the assistant's.
    [[nodiscard]] QLabel *label() const { return m_label; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class Frame;

    AiMessage m_message;
    Frame *m_frame;
    MarkdownView *m_markdown = nullptr;
    QLabel *m_label = nullptr;
};
