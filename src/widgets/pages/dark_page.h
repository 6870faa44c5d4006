#pragma once

#include <QWidget>

class QLabel;
class QVBoxLayout;

/// A full-window page on black for the picture viewer and the media players: a back button
/// and the title in white above the body. Back, Escape or Alt+Left close it.
class DarkPage : public QWidget
{
    Q_OBJECT

public:
    explicit DarkPage(const QString &title, QWidget *parent = nullptr);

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
