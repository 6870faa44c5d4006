/*
 * Runs the form that creates or edits a class. Choices, date, time and switches are written to
 * m_held as they change, while title, description and duration stay in their fields until values()
 * joins them. show() fills everything from a RoomForm, first with the defaults and then, for an
 * existing class, with what was loaded. Whether the held class is unscheduled decides the submit
 * button's text, the action it sends and whether the draft button shows.
 */
#include "features/studio/room_form_screen.h"

#include "core/action_runner.h"
#include "core/format.h"
#include "data/member/studio_repository.h"
#include "features/studio/studio_form_parts.h"
#include "features/studio/studio_pickers.h"
#include "widgets/forms/form_choice.h"
#include "widgets/forms/form_field.h"
#include "widgets/forms/form_frame.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>

namespace room_form_screen {

// Makes a switch that writes straight into `held`. The reference is kept for the life of the box,
// so it must point to something that lives as long, here a field of the form's m_held.
QCheckBox *makeSwitch(const QString &label, const char *name, bool &held)
{
    auto *box = new QCheckBox(label);
    box->setObjectName(QLatin1String(name));
    box->setProperty("variant", QStringLiteral("switch"));
    // Set before the connection is made, so the starting state is not written back.
    box->setChecked(held);
    QObject::connect(box, &QCheckBox::toggled, box, [&held](bool on) { held = on; });
    return box;
}

} // namespace room_form_screen

// Asks `picker` for a new value of `held`, starting from the one held.
template <typename T>
void RoomFormScreen::pick(QCoro::Task<std::optional<T>> (*picker)(QWidget *, std::optional<T>),
    std::optional<T> RoomForm::*held)
{
    // Date and time share this code: the picker comes as a function pointer and the field to fill
    // as a pointer to member, for example pickDate with &RoomForm::date. The form may close while
    // the picker is open, hence the guarded pointer.
    const QPointer<RoomFormScreen> self(this);
    actions::run(this, [self, picker, held, current = m_held.*held]() -> QCoro::Task<> {
        QCoro::Task<std::optional<T>> asking = picker(self, current);
        const std::optional<T> picked = co_await std::move(asking);
        // Dismissed, the picker changes nothing.
        if (self && picked) {
            // The new value goes in first, because showButtons() reads m_held and may change the
            // buttons' texts.
            self->m_held.*held = picked;
            self->showButtons();
        }
    });
}

RoomFormScreen::RoomFormScreen(StudioHome home, std::optional<qint64> roomId, QWidget *parent)
    : StudioFormPage(roomId ? QStringLiteral("Edit class") : QStringLiteral("New class"),
        QStringLiteral("Schedule & notify learners"), parent)
    , m_home(std::move(home))
    , m_roomId(roomId)
{
    using room_form_screen::makeSwitch;
    const StudioOptions &options = m_home.options;
    FormFrame *frame = form();
    m_title = frame->addField(QStringLiteral("title"), QStringLiteral("Title"));
    m_description
        = frame->addTextArea(QStringLiteral("description"), QStringLiteral("Description"), 2, 5);

    // Unlike a plain assignment, the category goes through setCategory(), since it can also change
    // the course.
    const studio_form::Choices choices = studio_form::addChoices(
        *frame, [this](std::optional<qint64> categoryId) { setCategory(categoryId); },
        [this](std::optional<qint64> courseId) { m_held.courseId = courseId; },
        QStringLiteral("Who can join"), QStringLiteral("access"), QStringLiteral("public"),
        [this](QString word) { m_held.access = std::move(word); });
    m_category = choices.category;
    m_course = choices.course;
    m_access = choices.word;

    auto *when = new QWidget;
    auto *whenRow = new QHBoxLayout(when);
    whenRow->setContentsMargins(0, 0, 0, 0);
    whenRow->setSpacing(12);
    m_date = new QuibButton(
        QString(), [this] { pick(&studio_pickers::pickDate, &RoomForm::date); },
        QuibVariant::secondary, QStringLiteral("calendar_today"), false, true, when);
    m_date->setObjectName(QStringLiteral("pickDate"));
    m_time = new QuibButton(
        QString(), [this] { pick(&studio_pickers::pickTime, &RoomForm::time); },
        QuibVariant::secondary, QStringLiteral("schedule"), false, true, when);
    m_time->setObjectName(QStringLiteral("pickTime"));
    whenRow->addWidget(m_date);
    whenRow->addWidget(m_time);
    frame->addWidget(when);

    m_duration = frame->addField(QStringLiteral("duration"),
        QStringLiteral("Duration (minutes, %1–%2)")
            .arg(options.durationMin)
            .arg(options.durationMax),
        // Left empty, the class gets the usual 60 minutes; any other text must be whole minutes.
        { { [](const QString &text) {
               return text.trimmed().isEmpty() || RoomForm::wholeMinutes(text).has_value();
           },
            QStringLiteral("Enter the length in whole minutes.") } });
    // Merely a hint for on-screen keyboards. Letters can still be typed on others, so the check
    // above remains necessary.
    m_duration->input()->setInputMethodHints(Qt::ImhDigitsOnly);

    auto *switches = new QWidget;
    auto *switchColumn = new QVBoxLayout(switches);
    switchColumn->setContentsMargins(0, 0, 0, 0);
    switchColumn->setSpacing(8);
    // The three switches are bound to fields inside m_held, so m_held may be assigned to but must
    // stay the same object.
    m_chat = makeSwitch(QStringLiteral("Chat"), "chat", m_held.chat);
    m_questions = makeSwitch(QStringLiteral("Questions"), "questions", m_held.questions);
    m_media = makeSwitch(QStringLiteral("Learners may use mic / camera"), "participantMedia",
        m_held.participantMedia);
    for (QCheckBox *box : { m_chat, m_questions, m_media }) {
        box->setParent(switches);
        switchColumn->addWidget(box);
    }
    frame->addWidget(switches);

    frame->setOnSubmit([this] {
        // Decided at the press, from the same isUnscheduled() test that showButtons() uses for the
        // button's text. Change both together, or the button will say one thing and send another.
        save(m_held.isUnscheduled() ? QStringLiteral("schedule") : QStringLiteral("save"));
    });
    // An existing draft is saved as it is; only a new class becomes a draft.
    m_draft = frame->addButton(
        QStringLiteral("Save as draft"), QuibVariant::secondary, QString(), [this] {
            // This button is not the form's submit button, so it runs the field checks itself
            // before saving.
            if (form()->validate()) {
                save(m_roomId ? QStringLiteral("save") : QStringLiteral("draft"));
            }
        });
    m_draft->setObjectName(QStringLiteral("saveDraft"));

    // Also gives the date and time buttons their first texts, as they were made without one.
    show(m_held);
    if (m_roomId) {
        StudioRepository *repo = &providers().read(studioRepositoryProvider);
        // The defaults shown above stay until the stored class arrives and is turned into a
        // RoomForm by fromRoom().
        loadItem<RoomFormScreen, StudioRoom, RoomForm>(
            this, [repo, id = *m_roomId] { return repo->room(id); }, &RoomForm::fromRoom);
    }
}

RoomFormScreen::~RoomFormScreen() = default;

// The duration is passed on as typed and not as a number, so an empty field stays empty here.
RoomForm RoomFormScreen::values() const
{
    RoomForm values = m_held;
    values.title = m_title->text();
    values.description = m_description->text();
    values.duration = m_duration->text();
    return values;
}

void RoomFormScreen::show(const RoomForm &values)
{
    // Assigns in place, which keeps the switches' references valid. The constructor passes m_held
    // itself, so `values` may be this same object.
    m_held = values;
    m_title->setText(values.title);
    m_description->setText(values.description);
    m_duration->setText(values.duration);
    // The list is filled before select(), so that the held category has an entry to select.
    m_category->setEntries(
        QStringLiteral("None"), studio_form::entriesOf(m_home.options.categories));
    m_category->select(studio_form::valueOf(values.categoryId));
    studio_form::showCourses(
        *m_course, QStringLiteral("None"), m_home.options, values.categoryId, values.courseId);
    studio_form::showWord(
        *m_access, m_home.options.roomAccess, values.access, QStringLiteral("public"));
    // Set after the held values: the switches write what they show into them.
    m_chat->setChecked(values.chat);
    m_questions->setChecked(values.questions);
    m_media->setChecked(values.participantMedia);
    showButtons();
}

void RoomFormScreen::showButtons()
{
    m_date->setText(
        m_held.date ? format::date(*m_held.date, u"d MMM y") : QStringLiteral("Pick date"));
    m_time->setText(
        m_held.time ? format::time(*m_held.time, u"HH:mm") : QStringLiteral("Pick time"));
    // One test drives both the submit text and the draft button, so a class that is already
    // scheduled shows "Save changes" and no draft button.
    const bool unscheduled = m_held.isUnscheduled();
    form()->submitButton()->setText(unscheduled ? QStringLiteral("Schedule & notify learners")
                                                : QStringLiteral("Save changes"));
    m_draft->setVisible(unscheduled);
}

// Keeps the held course if the new category still offers it. With course 7 held and a change to
// category 2, 7 stays when offersCourse(7, 2) is true and is cleared otherwise.
void RoomFormScreen::setCategory(std::optional<qint64> categoryId)
{
    m_held.categoryId = categoryId;
    if (m_held.courseId && !m_home.options.offersCourse(*m_held.courseId, categoryId)) {
        m_held.courseId.reset();
    }
    // Rebuilt even when the course stays, because the courses on offer depend on the category.
    studio_form::showCourses(
        *m_course, QStringLiteral("None"), m_home.options, categoryId, m_held.courseId);
}

// `action` is "schedule", "save" or "draft", chosen by the button pressed, and goes into the
// request body.
void RoomFormScreen::save(const QString &action)
{
    StudioRepository *repo = &providers().read(studioRepositoryProvider);
    // The body is built at the press and copied into the job together with the id. The job does
    // not touch the form and so needs no guarded pointer.
    runSave(
        [repo, id = m_roomId, body = values().body(action)] { return repo->saveRoom(id, body); });
}
