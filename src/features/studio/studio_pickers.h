#pragma once

// The studio's pickers: dates, times and local files, each a dialog that does not block.

#include <QCoro/QCoroTask>
#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

class QWidget;

namespace studio_pickers {

/// A day from yesterday (24 hours ago) to 365 days ahead, opening on `held` (held to that
/// range) or today; nothing when dismissed.
QCoro::Task<std::optional<QDate>> pickDate(QWidget *over, std::optional<QDate> held);
/// A time of day, opening on `held` or 10:00; nothing when dismissed.
QCoro::Task<std::optional<QTime>> pickTime(QWidget *over, std::optional<QTime> held);

/// The file chooser's filter for video files.
[[nodiscard]] QString videoFilter();
/// One existing local file, limited by `filter` when given, in the chooser named `name`;
/// nothing when dismissed.
QCoro::Task<std::optional<QString>> pickFile(
    QWidget *over, QString name, QString title, QString filter = {});

} // namespace studio_pickers
