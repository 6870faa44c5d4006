/*
 * Fills the choice widgets of the studio forms and converts between their QVariant values and
 * typed ids and words. An invalid QVariant means that nothing is chosen: idOf() and valueOf() map
 * it from and to an empty optional, and addChoices() turns it into the fallback word. addChoices()
 * makes the widgets without entries; showCourses() and showWord() fill them later and can be
 * called again when the options change. The remaining functions are plain calculations for the
 * upload line and the date limits.
 */
#include "features/studio/studio_form_parts.h"

#include "core/format.h"
#include "widgets/forms/form_frame.h"

#include <algorithm>

namespace studio_form {

FormChoice::Entries entriesOf(const std::vector<IdChoice> &choices)
{
    FormChoice::Entries entries;
    for (const IdChoice &choice : choices) {
        entries.append({ choice.label, QVariant::fromValue(choice.value) });
    }
    return entries;
}

FormChoice::Entries entriesOf(const std::vector<WordChoice> &choices)
{
    FormChoice::Entries entries;
    for (const WordChoice &choice : choices) {
        entries.append({ choice.label, QVariant(choice.value) });
    }
    return entries;
}

// toLongLong() gives 0 for an invalid variant, so validity is tested first; otherwise no choice
// would reach the callbacks as id 0.
std::optional<qint64> idOf(const QVariant &value)
{
    return value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
}

QVariant valueOf(const std::optional<qint64> &id)
{
    return id ? QVariant::fromValue(*id) : QVariant();
}

Choices addChoices(FormFrame &frame, std::function<void(std::optional<qint64>)> onCategory,
    std::function<void(std::optional<qint64>)> onCourse, const QString &wordCaption,
    const QString &wordName, QString fallback, std::function<void(QString)> onWord)
{
    const Choices choices { new FormChoice(QStringLiteral("Category")),
        new FormChoice(QStringLiteral("Course (optional)")), new FormChoice(wordCaption) };
    choices.category->setObjectName(QStringLiteral("category"));
    choices.category->setOnChosen(
        [onCategory = std::move(onCategory)](const QVariant &value) { onCategory(idOf(value)); });
    choices.course->setObjectName(QStringLiteral("course"));
    choices.course->setOnChosen(
        [onCourse = std::move(onCourse)](const QVariant &value) { onCourse(idOf(value)); });
    choices.word->setObjectName(wordName);
    choices.word->setOnChosen([onWord = std::move(onWord), fallback](const QVariant &value) {
        onWord(value.isValid() ? value.toString() : fallback);
    });
    for (FormChoice *choice : { choices.category, choices.course, choices.word }) {
        frame.addWidget(choice);
    }
    return choices;
}

void showCourses(FormChoice &choice, const QString &none, const StudioOptions &options,
    std::optional<qint64> categoryId, std::optional<qint64> heldCourse)
{
    // The entries go in before the selection, so the held course is looked up among the chosen
    // category's courses and not in the previous list.
    choice.setEntries(none, entriesOf(options.coursesOf(categoryId)));
    choice.select(valueOf(heldCourse));
}

void showWord(FormChoice &choice, const std::vector<WordChoice> &options, const QString &held,
    const QString &fallback)
{
    choice.setEntries(QString(), entriesOf(options));
    // The match is exact. A held word that the options lack never reaches select(); the fallback
    // goes there instead.
    const bool offered = std::any_of(options.cbegin(), options.cend(),
        [&](const WordChoice &option) { return option.value == held; });
    choice.select(offered ? held : fallback);
}

QString uploadingText(double fraction)
{
    // A fraction of 0.125 becomes 12.5 and is shown as 13.
    return QStringLiteral("Uploading %1%").arg(format::roundHalfAwayFromZero(fraction * 100));
}

DateRange classDates(const QDateTime &now)
{
    return { now.addSecs(-24 * 60 * 60).date(), now.addDays(365).date() };
}

QDate pickerStart(const std::optional<QDate> &held, const DateRange &range, const QDate &today)
{
    // std::clamp needs first <= last, which classDates() provides. A held day before the range
    // opens on its first day, one after it on its last.
    return std::clamp(held.value_or(today), range.first, range.last);
}

} // namespace studio_form
