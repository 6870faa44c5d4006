#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;

/// A page of the root navigator: an app bar (back button when it can go back, title,
/// actions on the right) above the page's body.
class PageScaffold : public QWidget
{
    Q_OBJECT

public:
    explicit PageScaffold(const QString &title, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    [[nodiscard]] QString title() const;
    /// Takes ownership of `body`, replacing the previous one.
    void setBody(QWidget *body);
    [[nodiscard]] QWidget *body() const { return m_body; }
    /// Adds a widget (usually a QToolButton) at the right end of the app bar.
    void addAction(QWidget *action);
    /// An icon button in the app bar; returns it so callers can connect it.
    QToolButton *addIconAction(const QString &iconName, const QString &toolTip);
    /// Hides the app bar (a page that brings its own header).
    void setAppBarVisible(bool visible);
    /// Paints the app bar in `background` with its title and back arrow in `foreground`, for a
    /// page that is not on the theme's light ground.
    void setAppBarColors(const QColor &background, const QColor &foreground);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *m_appBar = nullptr;
    QToolButton *m_back = nullptr;
    QLabel *m_title = nullptr;
    QHBoxLayout *m_actions = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_body = nullptr;
};
