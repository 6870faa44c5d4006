#pragma once

#include <QString>

class QuibCard;
class QVBoxLayout;
class QWidget;

/// The column of a record's page in the system area: title, cards and sections, top to bottom.
namespace record_page {

/// An empty column; `layout` is set to where its parts go.
[[nodiscard]] QWidget *column(QVBoxLayout *&layout);
/// `content` (taken) in a card, named `name`.
QuibCard *addCard(QVBoxLayout *layout, QWidget *content, const QString &name);
/// A section's label, set apart from what is above it.
void addSection(QVBoxLayout *layout, const QString &label);
/// The column, scrolling, as wide as a record page gets.
[[nodiscard]] QWidget *scrolling(QWidget *column);

} // namespace record_page
