#pragma once

#include <QWidget>

class QLabel;
class QVBoxLayout;

/// A full-window page on black for the chat's picture viewer and media player: a back button
/// and the title in white above the body. Back, Escape or Alt+Left close it.
class ChatDarkPage : public QWidget
{
    Q_OBJECT

public:
    explicit ChatDarkPage(const QString &title, QWidget *parent = nullptr);

    [[nodiscard]] QString title() const;
    /// Takes ownership of `body`.
    void setBody(QWidget *body);
    /// Closes the page on the application's navigator.
    void leave();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_title;
    QVBoxLayout *m_layout;
    QWidget *m_body = nullptr;
};
