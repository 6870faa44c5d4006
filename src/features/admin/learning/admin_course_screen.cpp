/*
 * Edits one course and keeps the picks in m_chosen rather than in the widgets, so a list that
 * loads late can be refilled without losing them. The categories provider, the overview watch and,
 * for an existing course, its record each arrive in their own time and call the show methods
 * again. The first record fills the fields, while later ones renew only m_loaded, the lists and
 * the enrolment rows. draft() joins the text fields with m_chosen for save(), and saving an
 * existing course, enrolling and removing name the course's record for a reload, which comes back
 * through showRecord().
 */
#include "features/admin/learning/admin_course_screen.h"

#include "data/member/studio_extras_repository.h"
#include "features/admin/admin_action.h"
#include "features/admin/learning/course_enrolments.h"
#include "features/admin/learning/learning_feedback.h"
#include "features/kit/member_picker_sheet.h"
#include "widgets/forms/form_choice.h"
#include "widgets/forms/form_field.h"
#include "widgets/prompts/notice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QToolButton>

namespace admin_course_screen {

// The status words held in m_chosen and sent with the draft. The default in Chosen spells out the
// word of kDraft again, so the two must stay alike.
const QString kPublished = QStringLiteral("published");
const QString kDraft = QStringLiteral("draft");
/// What an unlisted stored category or instructor reads when the course names none.
const QString kUnnamed = QStringLiteral("—");

// An absent id becomes an invalid QVariant, and chosenId() turns it back: 7 goes in and comes out
// as 7, while nullopt comes out as nullopt.
QVariant idValue(const std::optional<qint64> &id)
{
    return id ? QVariant::fromValue(*id) : QVariant();
}

QVariant keyValue(const std::optional<QString> &key)
{
    return key ? QVariant(*key) : QVariant();
}

// Tests validity first because value<qint64>() of an invalid variant is 0, which would pass for a
// chosen id.
std::optional<qint64> chosenId(const QVariant &value)
{
    return value.isValid() ? std::optional(value.value<qint64>()) : std::nullopt;
}

// Swaps each pair around, since an entry takes its label first: the key "a" with the label "A"
// becomes { "A", "a" }.
FormChoice::Entries entriesOf(const LearningChoices &choices)
{
    FormChoice::Entries entries;
    for (const auto &[key, label] : choices) {
        entries.append({ label, QVariant(key) });
    }
    return entries;
}

FormChoice *makeChoice(const QString &caption, const QString &name)
{
    auto *choice = new FormChoice(caption);
    choice->setObjectName(name);
    return choice;
}

AdminLearningRepository &repository()
{
    return providers().read(adminLearningRepositoryProvider);
}

} // namespace admin_course_screen

using namespace admin_course_screen;

AdminCourseScreen::AdminCourseScreen(std::optional<qint64> courseId, QWidget *parent)
    : AdminFormScaffold(courseId ? QStringLiteral("Course") : QStringLiteral("New course"),
        courseId ? QStringLiteral("Save") : QStringLiteral("Create course"), {}, parent)
    , m_id(courseId)
    , m_overview([this] {
        // The watch may call back before buildForm() has made the widgets. A null m_category tells
        // that, and the calls at the constructor's end make up for the update skipped here.
        if (m_category) {
            showChoices();
            showRights();
        }
    })
{
    buildForm();
    // This coroutine ends as soon as save() returns and does not wait for the request; the form's
    // busy state comes from the callback that save() gives to AdminAction.
    setOnSave([this]() -> QCoro::Task<> {
        save();
        co_return;
    });
    m_categoriesWatch
        = providers().listen(adminLearningCategoriesProvider, [this] { showChoices(); });
    // Only a course with an id gets the delete button and the enrolments, so m_enrolments stays
    // null for a new one. It must exist before waitForRecord(), because showRecord() uses it
    // without a test.
    if (m_id) {
        // The list and the overview load again as the form goes.
        setOnDelete({ .title = QStringLiteral("Move course to trash"),
            .confirmLabel = QStringLiteral("Move to trash"),
            .askReason = true,
            .send = [id = *m_id](QString reason) {
                return learning_feedback::worded(
                    admin_course_screen::repository().deleteCourse(id, reason));
            } });
        deleteButton()->setToolTip(QStringLiteral("Move to trash"));
        deleteButton()->setAccessibleName(QStringLiteral("Move to trash"));
        m_enrolments = new CourseEnrolments(
            [this] { enrol(); }, [this](const AdminEnrolment &e) { unenrol(e); });
        addBelow(m_enrolments);
        waitForRecord<AdminCourseDetail>(
            adminCourseProvider(*m_id),
            [this](const AdminCourseDetail &course, bool first) { showRecord(course, first); },
            false);
    }
    // Gives a new course its first state and applies whatever the watch brought while the widgets
    // were missing.
    showChoices();
    showRights();
    showNotify();
}

AdminCourseScreen::~AdminCourseScreen() = default;

// Each choice writes its pick straight into m_chosen, and draft() reads it from there, never from
// the box. The order of the calls is the order of the fields on the form.
void AdminCourseScreen::buildForm()
{
    m_title = addField(QStringLiteral("title"), QStringLiteral("Title"));
    m_category = makeChoice(QStringLiteral("Category"), QStringLiteral("courseCategory"));
    m_category->setOnChosen([this](const QVariant &v) { m_chosen.categoryId = chosenId(v); });
    addWidget(m_category);
    m_instructor = makeChoice(QStringLiteral("Instructor"), QStringLiteral("courseInstructor"));
    m_instructor->setOnChosen([this](const QVariant &v) { m_chosen.instructorId = chosenId(v); });
    addWidget(m_instructor);
    m_level = makeChoice(QStringLiteral("Level"), QStringLiteral("courseLevel"));
    // An invalid value stands for "All levels" and is kept as no level.
    m_level->setOnChosen([this](const QVariant &v) {
        m_chosen.level = v.isValid() ? std::optional(v.toString()) : std::nullopt;
    });
    addWidget(m_level);
    m_access = makeChoice(QStringLiteral("Who can watch"), QStringLiteral("courseAccess"));
    m_access->setOnChosen([this](const QVariant &v) {
        // A course must have an access value, so an invalid pick leaves the previous one, at first
        // "open", in place.
        if (v.isValid()) {
            m_chosen.access = v.toString();
        }
    });
    addWidget(m_access);
    m_summary = addTextArea(QStringLiteral("summary"), QStringLiteral("Summary"), 2, 2);
    m_description = addTextArea(
        QStringLiteral("description"), QStringLiteral("Description (Markdown)"), 3, 8);
    m_published = addSwitch(QStringLiteral("Published"), QString(), false, [this](bool on) {
        m_chosen.status = on ? kPublished : kDraft;
        showNotify();
    });
    m_published->setObjectName(QStringLiteral("coursePublished"));
    m_notify = new QCheckBox(QStringLiteral("Tell members about the new course"));
    m_notify->setObjectName(QStringLiteral("courseNotify"));
    connect(m_notify, &QCheckBox::toggled, this, [this](bool on) { m_chosen.notify = on; });
    addWidget(m_notify);
}

// m_loaded is set first because showChoices() and showNotify() read it.
void AdminCourseScreen::showRecord(const AdminCourseDetail &course, bool first)
{
    m_loaded = course;
    // Reloads also follow enrolling or removing a member. Filling the fields again then would wipe
    // a title that was typed but not yet saved.
    if (first) {
        fill(course);
    }
    showChoices();
    showNotify();
    m_enrolments->show(course.enrolments, m_overview.canManage());
}

void AdminCourseScreen::fill(const AdminCourseDetail &course)
{
    m_title->setText(course.course.title);
    m_summary->setText(course.summary.value_or(QString()));
    m_description->setText(course.description.value_or(QString()));
    // The boxes are not touched here; showRecord() calls showChoices() next, which selects these
    // values.
    m_chosen.categoryId = course.learningCategoryId;
    m_chosen.instructorId = course.instructorId;
    m_chosen.level = course.level;
    m_chosen.access = course.access;
    m_chosen.status = course.course.status.text;
    m_published->setValue(m_chosen.status == kPublished);
}

// Refills every list and then holds the pick from m_chosen. The second argument of hold() is the
// text for a value that the list does not contain, such as a stored category while the categories
// are still loading.
void AdminCourseScreen::showChoices()
{
    const std::optional<AdminCourseDetail> &loaded = m_loaded;
    const AsyncValue<std::vector<AdminLearningCategory>> &categories
        = providers().read(adminLearningCategoriesProvider);
    FormChoice::Entries categoryEntries;
    if (categories.hasValue()) {
        for (const AdminLearningCategory &category : categories.value()) {
            categoryEntries.append({ category.name, QVariant::fromValue(category.id) });
        }
    }
    m_category->setEntries(QString(), categoryEntries);
    m_category->hold(idValue(m_chosen.categoryId),
        loaded ? loaded->course.category.value_or(kUnnamed) : kUnnamed);
    // Otherwise the box could show a category that m_chosen lacks, and save() would refuse a form
    // that looks complete.
    if (!m_chosen.categoryId) {
        m_category->box()->setCurrentIndex(-1); // none chosen yet
    }

    const std::optional<LearningAdminOverview> &overview = m_overview.overview();
    FormChoice::Entries instructors;
    if (overview) {
        for (const LearningInstructor &person : overview->instructors) {
            instructors.append({ person.name, QVariant::fromValue(person.id) });
        }
    }
    m_instructor->setEntries(QStringLiteral("None"), instructors);
    m_instructor->hold(idValue(m_chosen.instructorId),
        loaded ? loaded->course.instructor.value_or(kUnnamed) : kUnnamed);

    m_level->setEntries(QStringLiteral("All levels"),
        overview ? entriesOf(overview->levels) : FormChoice::Entries());
    // The record has no separate name for a level, so an unlisted one is shown by its key.
    m_level->hold(keyValue(m_chosen.level), m_chosen.level.value_or(QString()));

    // Until the overview loads, this single entry matches the default in Chosen, so a new course
    // has a listed access from the start.
    const FormChoice::Entries open { { QStringLiteral("Open to all members"),
        QStringLiteral("open") } };
    m_access->setEntries(QString(), overview ? entriesOf(overview->access) : open);
    m_access->hold(QVariant(m_chosen.access), m_chosen.access);
}

// The enrolment rows are drawn again because their buttons exist only with the right to manage.
// Before the record loads there is nothing to draw, and showRecord() then asks for the right
// itself.
void AdminCourseScreen::showRights()
{
    const bool canManage = m_overview.canManage();
    setReadOnly(!canManage);
    if (m_enrolments && m_loaded) {
        m_enrolments->show(m_loaded->enrolments, canManage);
    }
}

// Compares the switch with the stored status: a course loaded as a draft and switched on shows the
// box, one loaded as published does not. Once a reload after saving brings "published", the box
// goes away.
void AdminCourseScreen::showNotify()
{
    const bool wasPublished = m_loaded && m_loaded->course.status.is(AdminCourseStatus::Published);
    m_notify->setVisible(m_chosen.status == kPublished && (!m_id || !wasPublished));
}

// The 0 for a missing category never leaves through save(), which refuses that case first. The
// description is sent as typed, since leading and trailing spaces can carry meaning in Markdown.
CourseDraft AdminCourseScreen::draft() const
{
    return { .categoryId = m_chosen.categoryId.value_or(0),
        .title = m_title->text().trimmed(),
        .summary = m_summary->text().trimmed(),
        .description = m_description->text(),
        .level = m_chosen.level,
        .instructorId = m_chosen.instructorId,
        .access = m_chosen.access,
        .status = m_chosen.status,
        .notify = m_chosen.notify };
}

void AdminCourseScreen::save()
{
    // The title is tested after trimming, as draft() sends it, so a title of three spaces counts
    // as empty.
    if (!m_chosen.categoryId || m_title->text().trimmed().isEmpty()) {
        showNotice(this, QStringLiteral("Choose a category and enter a title."));
        return;
    }
    AdminAction action(this);
    action.busy([this](bool busy) { form().setBusy(busy); });
    if (m_id) {
        action.refresh({ adminCourseProvider(*m_id) });
    } else {
        action.closePage(); // the list reloads as the form goes
    }
    // draft() runs while the lambda is made, so the request carries the form as it was when saved,
    // whatever is typed afterwards.
    action.send([id = m_id, sent = draft()] {
        return learning_feedback::worded(admin_course_screen::repository().saveCourse(id, sent));
    });
}

// Only m_enrolments calls this, and it exists only when m_id is set, so *m_id always has a value
// here; the same holds for unenrol().
void AdminCourseScreen::enrol()
{
    AdminAction(this)
        .refresh({ adminCourseProvider(*m_id) })
        .sendAnswer<MemberHit>(
            [](QWidget *page, std::optional<MemberHit>) {
                return MemberPickerSheet::pick(
                    page, providers().read(studioExtrasRepositoryProvider));
            },
            [id = *m_id](MemberHit member) {
                return learning_feedback::worded(
                    admin_course_screen::repository().enrol(id, { member.id }));
            });
}

// The id is copied because `enrolment` refers to a copy held by the row's button, and the reload
// replaces that row.
void AdminCourseScreen::unenrol(const AdminEnrolment &enrolment)
{
    AdminAction(this)
        .reason(QStringLiteral("Remove"), QStringLiteral("Remove ") + enrolment.name + u'?')
        .refresh({ adminCourseProvider(*m_id) })
        .sendText([id = *m_id, userId = enrolment.id](QString reason) {
            return learning_feedback::worded(
                admin_course_screen::repository().unenrol(id, userId, reason));
        });
}
