#pragma once

#include <QString>
#include <optional>

class QWidget;
struct AdminOrder;
enum class QuibAppearance;

/// The badges an order is shown with, alike on its card and on its page.
namespace order_badges {

/// What the order's status badge reads: the server's display label in an appearance taken
/// from the status word, or, without a label, the kit's status badge of that word.
struct StatusLook
{
    /// "display_status" when given, else "status".
    QString word;
    /// Absent: a QuibStatusBadge of `word`.
    std::optional<QString> label;
    QuibAppearance appearance;
};

[[nodiscard]] StatusLook statusLookOf(const AdminOrder &order);
/// The appearance of a display label by its status word, compared exactly.
[[nodiscard]] QuibAppearance appearanceOfWord(const QString &word);
/// The type badge's appearance by the order's product kind.
[[nodiscard]] QuibAppearance typeAppearance(const std::optional<QString> &kind);

/// The status badge as a widget.
[[nodiscard]] QWidget *orderStatusBadge(const AdminOrder &order, QWidget *parent = nullptr);

} // namespace order_badges
