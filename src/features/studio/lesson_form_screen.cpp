/*
 * Runs one form for two jobs, told apart by whether m_videoId is set: a new lesson gets a file
 * card, a progress bar and a draft button, an existing one gets a publish toggle and a load of its
 * stored values. Choices are written to m_held as they are made, while title, description and tags
 * stay in their fields until values() joins the two. show() goes the other way and fills m_held
 * and the widgets together. Saving and publishing run through the base page and reach back to the
 * form through a QPointer, as it may close first.
 */
#include "features/studio/lesson_form_screen.h"

#include "core/action_runner.h"

#include "data/member/studio_repository.h"
#include "features/studio/studio_form_parts.h"
#include "features/studio/studio_pickers.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/forms/file_chooser.h"
#include "widgets/forms/form_choice.h"
#include "widgets/forms/form_field.h"
#include "widgets/forms/form_frame.h"
#include "widgets/quib/quib_card.h"
#include "widgets/text/labels.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace lesson_form_screen {

const auto kChooseText = QStringLiteral("Choose the video file");
// The bar counts in thousandths: a fraction of 0.25 is step 250.
constexpr int kBarSteps = 1000;

} // namespace lesson_form_screen

LessonFormScreen::LessonFormScreen(StudioHome home, std::optional<qint64> videoId, QWidget *parent)
    : StudioFormPage(videoId ? QStringLiteral("Edit lesson") : QStringLiteral("Upload lesson"),
        videoId ? QStringLiteral("Save changes") : QStringLiteral("Upload & publish"), parent)
    , m_home(std::move(home))
    , m_videoId(videoId)
{
    using namespace lesson_form_screen;
    FormFrame *frame = form();
    // The widgets made in this block stay null when a lesson is edited, so setFile() with a path
    // and showProgress() need a form for a new lesson.
    if (!m_videoId) {
        auto *row = new QWidget;
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(12);
        auto *icon = new QLabel(row);
        icon->setPixmap(
            Icons::pixmap(u"video_file", ThemeColors::primary, 28, devicePixelRatioF()));
        rowLayout->addWidget(icon);
        m_fileName = labels::styled(kChooseText, { 14, QFont::Medium, ThemeColors::onSurface });
        m_fileName->setObjectName(QStringLiteral("videoFileName"));
        m_fileName->setWordWrap(true);
        rowLayout->addWidget(m_fileName, 1);
        m_fileCard = new QuibCard(row, 16, [this] { pick(); });
        m_fileCard->setObjectName(QStringLiteral("videoFile"));
        m_fileCard->setAccessibleName(kChooseText);
        frame->addWidget(m_fileCard);

        auto *upload = new QWidget;
        auto *uploadColumn = new QVBoxLayout(upload);
        uploadColumn->setContentsMargins(0, 0, 0, 0);
        uploadColumn->setSpacing(6);
        m_bar = new QProgressBar(upload);
        m_bar->setObjectName(QStringLiteral("uploadProgress"));
        m_bar->setRange(0, kBarSteps);
        m_bar->setTextVisible(false);
        m_bar->setFixedHeight(6);
        uploadColumn->addWidget(m_bar);
        m_uploading = labels::styled(QString(), { 12, QFont::Normal, ThemeColors::secondary });
        m_uploading->setObjectName(QStringLiteral("uploadText"));
        uploadColumn->addWidget(m_uploading);
        // Hides the bar and its text together through their shared parent. showProgress() shows
        // that parent at the first report.
        upload->hide();
        frame->addWidget(upload);
    }

    m_title = frame->addField(QStringLiteral("title"), QStringLiteral("Title"));
    m_description
        = frame->addTextArea(QStringLiteral("description"), QStringLiteral("Description"), 2, 6);
    const studio_form::Choices choices = studio_form::addChoices(
        *frame,
        // Any change of category leaves the lesson without a course.
        [this](std::optional<qint64> categoryId) {
            // Both held values are updated before the course list is rebuilt, because
            // showCourses() is given them.
            m_held.categoryId = categoryId;
            m_held.courseId.reset();
            studio_form::showCourses(*m_course, QStringLiteral("Standalone lesson"), m_home.options,
                m_held.categoryId, m_held.courseId);
        },
        [this](std::optional<qint64> courseId) { m_held.courseId = courseId; },
        QStringLiteral("Who can watch"), QStringLiteral("visibility"), QStringLiteral("course"),
        [this](QString word) { m_held.visibility = std::move(word); });
    m_category = choices.category;
    // The category callback above uses m_course, so it must not fire before this assignment.
    m_course = choices.course;
    m_visibility = choices.word;
    m_tags = frame->addField(QStringLiteral("tags"), QStringLiteral("Tags (comma separated)"));

    // Submitting a new lesson publishes it. When editing, the flag is false and save() does not
    // send it at all.
    frame->setOnSubmit([this] { save(!m_videoId); });
    if (m_videoId) {
        // Made without a text, since show() sets text, colour and visibility from the lesson's
        // status.
        m_publish = frame->addButton(
            QString(), QuibVariant::success, QString(), [this] { togglePublish(); });
        m_publish->setObjectName(QStringLiteral("togglePublish"));
    } else {
        m_secondary = frame->addButton(QStringLiteral("Upload as draft"), QuibVariant::secondary,
            QString(), [this] { save(false); });
        m_secondary->setObjectName(QStringLiteral("uploadDraft"));
    }

    // Comes after the widgets are made, because show() writes to them. When editing, these
    // defaults stand until the stored lesson has loaded.
    show(m_held);
    if (m_videoId) {
        StudioRepository *repo = &providers().read(studioRepositoryProvider);
        loadItem<LessonFormScreen, StudioVideo, LessonForm>(
            this, [repo, id = *m_videoId] { return repo->video(id); }, &LessonForm::fromVideo);
    }
}

LessonFormScreen::~LessonFormScreen() = default;

// Starts from a copy of m_held so that the choices and the status come along, then replaces the
// three texts, which m_held knows only as they were at the last show().
LessonForm LessonFormScreen::values() const
{
    LessonForm values = m_held;
    values.title = m_title->text();
    values.description = m_description->text();
    values.tags = m_tags->text();
    return values;
}

void LessonFormScreen::setFile(const QString &path)
{
    if (path.isEmpty()) {
        return;
    }
    m_file = path;
    // The card and its accessible name carry the bare file name, while m_file keeps the full path
    // for the upload.
    const QString name = QFileInfo(path).fileName();
    m_fileName->setText(name);
    m_fileCard->setAccessibleName(name);
}

void LessonFormScreen::show(const LessonForm &values)
{
    // The constructor passes m_held itself, so `values` can be the very object assigned here. A
    // later write to m_held would then change `values` too.
    m_held = values;
    m_title->setText(values.title);
    m_description->setText(values.description);
    m_tags->setText(values.tags);
    // The entries go in before select(), so that the held category is there to be selected.
    m_category->setEntries(
        QStringLiteral("Choose category"), studio_form::entriesOf(m_home.options.categories));
    m_category->select(studio_form::valueOf(values.categoryId));
    studio_form::showCourses(*m_course, QStringLiteral("Standalone lesson"), m_home.options,
        values.categoryId, values.courseId);
    studio_form::showWord(
        *m_visibility, m_home.options.videoVisibility, values.visibility, QStringLiteral("course"));
    if (m_publish) {
        // Any status other than "published" counts as not published and offers "Publish lesson".
        // togglePublish() makes the same test, so the two must stay in step.
        const bool published = values.status == QLatin1String("published");
        m_publish->setText(
            published ? QStringLiteral("Move back to drafts") : QStringLiteral("Publish lesson"));
        m_publish->setVariant(published ? QuibVariant::secondary : QuibVariant::success);
        m_publish->setVisible(values.canPublish);
    }
}

// Expects a fraction from 0 to 1. The cast cuts off the rest, so 0.9999 gives step 999 and the bar
// is full only at 1.
void LessonFormScreen::showProgress(double fraction)
{
    m_progress = fraction;
    m_bar->parentWidget()->show();
    m_bar->setValue(int(fraction * lesson_form_screen::kBarSteps));
    m_uploading->setText(studio_form::uploadingText(fraction));
}

void LessonFormScreen::pick()
{
    // A save takes its own copy of m_file when it starts. A pick during it would show a name that
    // is not the file being uploaded.
    if (form()->isBusy()) {
        return;
    }
    // The form may close while the chooser is open, so it is checked again after the wait.
    const QPointer<LessonFormScreen> self(this);
    actions::run(this, [self]() -> QCoro::Task<> {
        QCoro::Task<QString> choosing = chooseLocalFile(self, lesson_form_screen::kChooseText,
            studio_pickers::videoFilter(), QStringLiteral("videoChooser"));
        const QString path = co_await std::move(choosing);
        // A cancelled choice keeps the file held before.
        if (self && !path.isEmpty()) {
            self->setFile(path);
        }
    });
}

void LessonFormScreen::save(bool publish)
{
    StudioRepository *repo = &providers().read(studioRepositoryProvider);
    const QPointer<LessonFormScreen> self(this);
    // An edit sends neither a file nor a publish flag. A new lesson sends both, with true from the
    // submit button and false from "Upload as draft". The values are copied at the press, so later
    // typing does not reach this save.
    const bool isNew = !m_videoId;
    // The upload and the save go on when the form has closed.
    runSave([repo, self, id = m_videoId, values = values(), file = isNew ? m_file : std::nullopt,
                publishNew = isNew ? std::optional<bool>(publish) : std::nullopt] {
        StudioRepository::Progress onProgress = [self](double fraction) {
            // Reports that come after the form has closed are dropped.
            if (self) {
                self->showProgress(fraction);
            }
        };
        return repo->submitLesson(id, values, file, publishNew, std::move(onProgress));
    });
}

// Needs m_videoId, which holds because its button is made only when editing. It sends just the id
// and the new state, not unsaved edits in the fields.
void LessonFormScreen::togglePublish()
{
    StudioRepository *repo = &providers().read(studioRepositoryProvider);
    const QPointer<LessonFormScreen> self(this);
    runAction([repo, self, id = *m_videoId,
                  publish = m_held.status != QLatin1String("published")]() -> QCoro::Task<> {
        const QString text = co_await repo->setPublished(id, publish);
        // By now the change has been made, and just the closing step needs the form.
        if (self) {
            self->finish(text);
        }
    });
}
