#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class QHBoxLayout;
class QLabel;
class QuibButton;
class QToolButton;
class QVBoxLayout;

/// A page of the root navigator: an app bar (back button when it can go back, title,
/// actions on the right) above the page's body.
class PageScaffold : public QWidget
{
    Q_OBJECT

public:
    explicit PageScaffold(const QString &title, QWidget *parent = nullptr);

    /// The page `inside` belongs to: the nearest page above it, else its window. An action
    /// started from a card is owned by it, so it ends though the list rebuilt the card.
    [[nodiscard]] static QWidget *enclosing(QWidget *inside);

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

    /// The page's one primary action: an extended button floating over the bottom right
    /// corner, above whatever scrolls there. Lists and scrolling columns in the page keep their
    /// end clear of it while it shows. Returns the button (hide it while the action is not
    /// offered); a second call replaces the first button.
    QuibButton *setPrimaryAction(
        const QString &label, const QString &icon, std::function<void()> onPressed);
    [[nodiscard]] QuibButton *primaryAction() const;
    /// What a list keeps free below its last row: the shown primary action with its margins,
    /// or 0.
    [[nodiscard]] int primaryActionRoom() const;
    /// What `scrolled` (a list or scrolling column) keeps free below its end in the page it
    /// stands in, or 0 outside a page.
    [[nodiscard]] static int endSpaceFor(const QWidget *scrolled);

protected:
    /// The bar above the body: back button, title and actions.
    [[nodiscard]] QWidget *appBar() const { return m_appBar; }
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    /// Gives the lists and scrolling columns of the page `room` pixels below their end.
    virtual void keepClearOfPrimaryAction(int room);
    /// What `scrolled` keeps free below its end: primaryActionRoom(), unless something beneath
    /// it keeps clear already.
    [[nodiscard]] virtual int endSpaceOf(const QWidget *scrolled) const;

private:
    QWidget *m_appBar = nullptr;
    QToolButton *m_back = nullptr;
    QLabel *m_title = nullptr;
    QHBoxLayout *m_actions = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_body = nullptr;
    QPointer<QWidget> m_primary;
};
