#pragma once

#include <QAbstractButton>
#include <QColor>
#include <functional>

class Spinner;

/// The kit's button variants, in this order (admin prompts take them too).
enum class QuibVariant { primary, secondary, danger, success, ghost };

/// The kit's button. It reacts only with an action and while not busy; busy shows a spinner
/// in place of its content. Its colours are the same in every state: a button that cannot be
/// pressed is not greyed out, it just does nothing.
class QuibButton : public QAbstractButton
{
    Q_OBJECT

public:
    struct Colors
    {
        QColor background; // transparent for ghost
        QColor foreground; // text, icon and spinner
        QColor border; // transparent when the variant has none
    };
    [[nodiscard]] static Colors colorsFor(QuibVariant variant);

    /// `icon` is an icon name (see Icons), empty for none.
    QuibButton(const QString &label, std::function<void()> onPressed,
        QuibVariant variant = QuibVariant::primary, const QString &icon = {}, bool busy = false,
        bool expand = false, QWidget *parent = nullptr);
    ~QuibButton() override;

    void setOnPressed(std::function<void()> onPressed);
    [[nodiscard]] bool hasAction() const { return bool(m_onPressed); }
    void setBusy(bool busy);
    [[nodiscard]] bool isBusy() const { return m_busy; }
    void setVariant(QuibVariant variant);
    [[nodiscard]] QuibVariant variant() const { return m_variant; }
    /// Paints the text, icon and spinner in `tint` in place of the variant's colour (an
    /// outlined button in red); an invalid colour goes back to the variant's.
    void setTint(const QColor &tint);
    /// The colours the button paints with: its variant's, tinted.
    [[nodiscard]] Colors colors() const;
    void setIconName(const QString &icon);
    [[nodiscard]] QString iconName() const { return m_iconName; }
    /// Takes the full width it is given; otherwise it is as wide as its content.
    void setExpand(bool expand);
    [[nodiscard]] bool expands() const { return m_expand; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

    static constexpr int kMinHeight = 44;
    static constexpr int kSpinnerSize = 18;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    void updateInteractivity();
    void runAction();
    [[nodiscard]] QFont labelFont() const;

    std::function<void()> m_onPressed;
    QuibVariant m_variant;
    QColor m_tint;
    QString m_iconName;
    bool m_busy = false;
    bool m_expand = false;
    bool m_hovered = false;
    Spinner *m_spinner;
};

/// Fades `button` or shows it in full again. The kit's buttons keep their colours when they
/// cannot be pressed; one that would otherwise promise an action that cannot happen fades.
void setFaded(QuibButton *button, bool faded);
