#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QuibCard;

/// A card with a title and a subtitle that opens to show its body and closes again. It starts
/// closed; a click on its head, or Enter or Space while the head has the focus, toggles it.
/// The body is made only when first opened, so a long closed card costs nothing.
class ExpandableCard : public QWidget
{
    Q_OBJECT

public:
    using MakeBody = std::function<QWidget *()>;

    ExpandableCard(const QString &title, const QString &subtitle, MakeBody makeBody,
        QWidget *parent = nullptr);
    ~ExpandableCard() override;

    [[nodiscard]] bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    void toggle() { setExpanded(!m_expanded); }

    /// The part that toggles: click, Enter, Space.
    [[nodiscard]] QWidget *head() const { return m_head; }
    /// Null until first opened.
    [[nodiscard]] QWidget *bodyWidget() const { return m_body; }

Q_SIGNALS:
    void expandedChanged(bool expanded);

private:
    class Head;

    void showChevron();

    MakeBody m_makeBody;
    QWidget *m_head;
    QLabel *m_chevron;
    QWidget *m_body = nullptr;
    QWidget *m_column;
    bool m_expanded = false;
};
