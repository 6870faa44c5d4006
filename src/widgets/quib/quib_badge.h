#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

/// Meaning colours of badges, in this order.
enum class QuibAppearance { success, warning, danger, info, neutral };

/// A small pill of text in one of the meaning colours.
class QuibBadge : public QWidget
{
    Q_OBJECT

public:
    struct Colors
    {
        QColor background;
        QColor text;
        QColor border; // already at its 20 % opacity
    };
    [[nodiscard]] static Colors colorsFor(QuibAppearance appearance);

    QuibBadge(const QString &text, QuibAppearance appearance, QWidget *parent = nullptr);

    void setText(const QString &text);
    [[nodiscard]] const QString &text() const { return m_text; }
    void setAppearance(QuibAppearance appearance);
    [[nodiscard]] QuibAppearance appearance() const { return m_appearance; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] QFont badgeFont() const;

    QString m_text;
    QuibAppearance m_appearance;
};

/// A badge for a status word from the server: coloured by the word's meaning, labelled with
/// the word title-cased ("expiring_soon" reads "Expiring Soon" in the warning colours).
class QuibStatusBadge : public QuibBadge
{
    Q_OBJECT

public:
    explicit QuibStatusBadge(const QString &status, QWidget *parent = nullptr);

    void setStatus(const QString &status);
    [[nodiscard]] const QString &status() const { return m_status; }

    /// The appearance of `word`, case ignored; a word the table lacks is neutral.
    [[nodiscard]] static QuibAppearance appearanceFor(const QString &word);
    /// `word` with each "_" a blank and each blank-separated piece capitalised; the rest of a
    /// piece keeps its case and empty pieces stay ("a__b" reads "A  B").
    [[nodiscard]] static QString labelFor(const QString &word);

private:
    QString m_status;
};
