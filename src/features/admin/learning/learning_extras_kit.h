#pragma once

// What the learning extras' tabs share: date and duration texts, a refusal's text, and the
// looks of their cards and lines.

#include "core/json_fwd.h"
#include "data/admin_learning_extras_api.h"
#include "features/admin/admin_paged_list.h"

#include <QColor>
#include <QString>
#include <functional>
#include <optional>
#include <string_view>

class ApiException;
class QLabel;
class QWidget;

namespace learning_extras {

/// The key's date-time in local time with `pattern`; "—" when absent or unreadable.
[[nodiscard]] QString when(const Json &row, std::string_view key,
    const QString &pattern = QStringLiteral("d MMM y HH:mm"));
/// Seconds (absent: 0) as "59s" below a minute, else as hours and minutes ("1h 0m").
[[nodiscard]] QString duration(const Json &row, std::string_view key);
/// The first message of the first field the server named, else the refusal's message.
[[nodiscard]] QString errorText(const ApiException &error);
/// The key's value as sent; `missing` when absent or null.
[[nodiscard]] QString shownOr(
    const Json &row, std::string_view key, const QString &missing = QStringLiteral("—"));
/// `text` with its first character in upper case.
[[nodiscard]] QString capital(const QString &text);

/// A row's card: padding 14, `onTap` when given.
[[nodiscard]] QWidget *card(QWidget *child, std::function<void()> onTap = {});
/// A row's title: 14 px bold.
[[nodiscard]] QLabel *bold(const QString &text);
/// A secondary line: 12 px, grey unless another colour is given.
[[nodiscard]] QLabel *sub(const QString &text, const QColor &color = {});
/// A card's first line: `title` taking the free width, `badge` (may be null) at its end.
[[nodiscard]] QWidget *titleLine(const QString &title, QWidget *badge);

} // namespace learning_extras

class QPushButton;

namespace learning_extras {

/// A list of the extras: rows and the first page's "meta".
using ExtrasList = AdminPagedList<Json, Json>;
/// The list's page of a reply page; its "meta" rides along as the extra.
[[nodiscard]] QCoro::Task<ExtrasList::Page> listPage(QCoro::Task<LearningPage> request);

/// A flat text button for a row's action; `color` red for one that removes.
[[nodiscard]] QPushButton *textButton(
    const QString &label, std::function<void()> onPressed, const QColor &color = {});
/// Whether the list's first page says this admin may manage ("can_manage" true).
[[nodiscard]] bool canManage(const ExtrasList *list);
/// A row's numeric "id"; nothing when it has none.
[[nodiscard]] std::optional<qint64> rowId(const Json &row);
/// The room a session row opens: its numeric "room_id", unless "room_deleted" is true.
[[nodiscard]] std::optional<qint64> openableRoom(const Json &row);

} // namespace learning_extras
