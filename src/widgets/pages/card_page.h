#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

/// A page of its own on the light grey background, without a title bar: one card, at most 400
/// pixels wide, centred in the window and scrolling when the window is too low. The card starts
/// with the brand mark, a title and a subtitle; the page adds the rest below them.
class CardPage : public QWidget
{
    Q_OBJECT

public:
    explicit CardPage(QWidget *parent = nullptr);
    ~CardPage() override;

    void setHeading(const QString &title, const QString &subtitle);
    [[nodiscard]] QLabel *titleLabel() const { return m_title; }
    [[nodiscard]] QLabel *subtitleLabel() const { return m_subtitle; }

    /// Puts `widget` below what the card holds, `spacing` pixels under it.
    void addWidget(QWidget *widget, int spacing = 0, Qt::Alignment alignment = {});
    /// A centred text button below what the card holds.
    QPushButton *addLink(const QString &text, const QString &name, int spacing = 0);

    static constexpr int kMaxCardWidth = 400;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *m_content;
    QLabel *m_title;
    QLabel *m_subtitle;
};
