#pragma once

// The search fields and choice chips above the learning lists.

#include <QStringList>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QButtonGroup;
class QLineEdit;

namespace learning_filters {

/// A search field with a search icon and `hint`; the keyboard's action key searches.
[[nodiscard]] QLineEdit *searchField(const QString &hint, QWidget *parent = nullptr);

/// The search field and, under it, further filters, at the page's margins on the page colour.
[[nodiscard]] QWidget *header(QLineEdit *search, QWidget *filters = nullptr);

/// `note` at the top of a list's area, at the list's margin, rather than stretched over it.
[[nodiscard]] QWidget *topAligned(QWidget *note);

} // namespace learning_filters

/// A row of choice chips, one of them selected; it scrolls sideways when the page is too narrow.
class ChoiceChips : public QWidget
{
    Q_OBJECT

public:
    /// `choose` runs with the chip's index whenever one is chosen, also the one selected already
    /// (it stays selected).
    ChoiceChips(const QStringList &labels, int selected, std::function<void(int)> choose,
        QWidget *parent = nullptr);

    [[nodiscard]] int selected() const;
    [[nodiscard]] QAbstractButton *chip(int index) const;

private:
    QButtonGroup *m_group;
};
