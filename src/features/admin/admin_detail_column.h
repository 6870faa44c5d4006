#pragma once

#include "widgets/quib/quib_button.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QVBoxLayout;
class QuibCard;
class QuibSectionLabel;
class QuibTitle;

/// One line of a facts card: `label` with `value`, or with `view` (a status badge, taken) in
/// the value's place. A line with neither is left out, so optional fields pass their value
/// as it is.
struct AdminFact
{
    QString label;
    std::optional<QString> value;
    QWidget *view = nullptr;
};

/// The column of one record's page, filled top to bottom: title, facts, sections, cards and,
/// last, the buttons at its foot.
class AdminDetailColumn : public QWidget
{
    Q_OBJECT

public:
    explicit AdminDetailColumn(QWidget *parent = nullptr);

    /// The record's name, wrapping, with `badge` (taken) at the end of its line when given.
    QuibTitle *addTitle(const QString &text, QWidget *badge = nullptr);
    /// A card of AdminRow lines, in the order given.
    QuibCard *addFacts(const QList<AdminFact> &facts);
    QuibSectionLabel *addSection(const QString &label);
    /// A card of one line: `text` and a status badge of `status` at its end.
    QuibCard *addStatusLine(const QString &text, const QString &status);
    /// A card of one line: `start` and `badge` at its end (both taken).
    QuibCard *addStatusLine(QWidget *start, QWidget *badge);
    /// `child` (taken) in a card.
    QuibCard *addCard(QWidget *child);
    /// A card's first line: `title` in bold taking the free width, `badge` (taken; may be
    /// null) at its end.
    [[nodiscard]] static QWidget *titleLine(const QString &title, QWidget *badge);
    /// `widget` (taken) as it is.
    void addWidget(QWidget *widget);
    /// A full-width button at the foot, set apart from what is above it; further ones stack
    /// under the first.
    QuibButton *addFootButton(const QString &label, const QString &icon,
        std::function<void()> onPressed, QuibVariant variant = QuibVariant::danger,
        bool busy = false);

private:
    QVBoxLayout *m_layout;
    bool m_hasFoot = false;
};
