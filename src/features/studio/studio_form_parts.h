#pragma once

// What the class form and the lesson form share: their choices filled from the studio's
// home, the upload line and the pickers' dates.

#include "models/member/studio.h"
#include "widgets/forms/form_choice.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class FormFrame;

namespace studio_form {

[[nodiscard]] FormChoice::Entries entriesOf(const std::vector<IdChoice> &choices);
[[nodiscard]] FormChoice::Entries entriesOf(const std::vector<WordChoice> &choices);
/// The id an entry holds; nothing for none.
[[nodiscard]] std::optional<qint64> idOf(const QVariant &value);
[[nodiscard]] QVariant valueOf(const std::optional<qint64> &id);

/// The course choice of both forms: `none` first, then the courses of the chosen category
/// (every course without one), showing the held course when it is listed, else none.
void showCourses(FormChoice &choice, const QString &none, const StudioOptions &options,
    std::optional<qint64> categoryId, std::optional<qint64> heldCourse);
/// A word choice showing `held` when it is offered, else `fallback`.
void showWord(FormChoice &choice, const std::vector<WordChoice> &options, const QString &held,
    const QString &fallback);

/// The choices both forms open with, in `frame`: "Category", "Course (optional)" and the word
/// choice captioned `wordCaption` (named `wordName`), which stores `fallback` for no entry.
struct Choices
{
    FormChoice *category;
    FormChoice *course;
    FormChoice *word;
};
Choices addChoices(FormFrame &frame, std::function<void(std::optional<qint64>)> onCategory,
    std::function<void(std::optional<qint64>)> onCourse, const QString &wordCaption,
    const QString &wordName, QString fallback, std::function<void(QString)> onWord);

/// "Uploading 13%": the fraction in per cent, halves away from zero.
[[nodiscard]] QString uploadingText(double fraction);

/// The days a class may be dated: from the day 24 hours before `now` to 365 days after it.
struct DateRange
{
    QDate first;
    QDate last;
};
[[nodiscard]] DateRange classDates(const QDateTime &now);
/// The day the date picker opens on: the held date held to the range, else `today`.
[[nodiscard]] QDate pickerStart(
    const std::optional<QDate> &held, const DateRange &range, const QDate &today);

} // namespace studio_form
