/*
 * Wraps the tile painters and a few plain parts into widgets for pages built from sections. Each
 * tile is a QuibCard that supplies padding and the tap action, around a LearningTileCanvas that
 * forwards measuring and painting to the matching painter. The tiles copy their record into the
 * closures, so they show a snapshot: a changed record needs a new tile. Canvases and thumbs
 * repaint when the picture cache settles a picture.
 */
#include "features/learning/learning_widgets.h"

#include "features/learning/learning_routes.h"
#include "theme/app_theme.h"
#include "theme/theme_colors.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_text.h"
#include "widgets/text/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

SectionHeader::SectionHeader(
    const QString &title, const QString &actionLabel, std::function<void()> action, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 12, 0, 8);
    row->setSpacing(8);
    auto *label = new QuibSectionLabel(title, this);
    label->setObjectName(QStringLiteral("sectionTitle"));
    // The stretch gives the title all the spare width, which pushes the button to the right end.
    row->addWidget(label, 1);
    // The label decides whether there is a button: an action passed without a label is dropped.
    if (!actionLabel.isEmpty()) {
        auto *button = new QuibButton(
            actionLabel, std::move(action), QuibVariant::ghost, {}, false, false, this);
        button->setObjectName(QStringLiteral("sectionAction"));
        row->addWidget(button);
    }
}

EmptyNote::EmptyNote(const QString &text, QWidget *parent)
    : QuibCard(
        labels::styled(text, { 13, QFont::Normal, ThemeColors::secondary }), 20, {}, false, parent)
{
    child()->setObjectName(QStringLiteral("emptyNoteText"));
}

// The returned area has no parent, so the caller must place it in a widget that takes ownership.
// The note itself becomes a child of the area through the layout, and the stretch below it takes
// the remaining height.
QWidget *EmptyNote::atTop(const QString &text)
{
    auto *area = new QWidget;
    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(new EmptyNote(text));
    layout->addStretch(1);
    return area;
}

LearningThumb::LearningThumb(
    std::optional<QString> url, QString fallbackIcon, int width, int height, QWidget *parent)
    : QWidget(parent)
    , m_url(std::move(url))
    , m_fallbackIcon(std::move(fallbackIcon))
{
    setFixedSize(width, height);
    // The first paint may find the picture still loading and draw nothing; this update makes
    // paintEvent() ask the cache again.
    learning_tiles::onPictureArrival(this, [this] { update(); });
}

void LearningThumb::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    learning_tiles::paintThumb(painter, rect(), m_url, m_fallbackIcon);
}

// Both functions are called without a check, so neither may be empty. They should agree on the
// height for a given width, since the layout sizes the canvas by one and the other fills it.
LearningTileCanvas::LearningTileCanvas(Measure measure, Paint paint, QWidget *parent)
    : QWidget(parent)
    , m_measure(std::move(measure))
    , m_paint(std::move(paint))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Lets layouts ask for heightForWidth(), so that a title wrapping onto a second line makes the
    // tile taller instead of being cut.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    learning_tiles::onPictureArrival(this, [this] { update(); });
}

int LearningTileCanvas::heightForWidth(int width) const
{
    return m_measure(width);
}

// A hint has no real width to go by, so the height is measured at an assumed 360; heightForWidth()
// gives the true one once the layout knows the width.
QSize LearningTileCanvas::sizeHint() const
{
    constexpr int kWidth = 360;
    return { kWidth, m_measure(kWidth) };
}

QSize LearningTileCanvas::minimumSizeHint() const
{
    constexpr int kWidth = 200;
    return { kWidth, m_measure(kWidth) };
}

void LearningTileCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The whole rectangle is the content, because the card around the canvas has already taken off
    // the padding.
    m_paint(painter, rect());
}

// The card starts without a child and gets its canvas in the body. The tap action keeps its own
// slug and title, so it does not depend on the canvas.
CourseTile::CourseTile(CourseCard course, QWidget *parent)
    : QuibCard(
        nullptr, learning_tiles::CourseTilePainter::kPadding,
        [slug = course.slug, title = course.title] { learning_routes::openCourse(slug, title); },
        false, parent)
{
    using P = learning_tiles::CourseTilePainter;
    setChild(new LearningTileCanvas([course](int width) { return P::height(course, width); },
        [course](QPainter &painter, const QRect &content) { P::paint(painter, content, course); }));
    // The texts are painted rather than held in labels, so assistive tools learn the title only
    // from this name.
    setAccessibleName(course.title);
}

LessonTile::LessonTile(LessonCard lesson, std::optional<int> position, QWidget *parent)
    : QuibCard(
        nullptr, learning_tiles::LessonTilePainter::kPadding,
        [slug = lesson.slug, title = lesson.title] { learning_routes::openLesson(slug, title); },
        false, parent)
{
    using P = learning_tiles::LessonTilePainter;
    setChild(new LearningTileCanvas(
        [lesson, position](int width) { return P::height(lesson, position, width); },
        [lesson, position](QPainter &painter, const QRect &content) {
            P::paint(painter, content, lesson, position);
        }));
    // Carries the number as the tile shows it, while the tap action above passes on the bare
    // title.
    setAccessibleName(learning_tiles::lessonTitle(lesson, position));
}

RoomTile::RoomTile(RoomCard room, QWidget *parent)
    : QuibCard(
        nullptr, learning_tiles::RoomTilePainter::kPadding,
        [slug = room.slug, title = room.title] { learning_routes::openRoom(slug, title); }, false,
        parent)
{
    using P = learning_tiles::RoomTilePainter;
    setChild(new LearningTileCanvas([room](int width) { return P::height(room, width); },
        [room](QPainter &painter, const QRect &content) { P::paint(painter, content, room); }));
    setAccessibleName(room.title);
}

// The tap action keeps the whole record, as openInstructor() takes the card and not a slug and
// title.
InstructorTile::InstructorTile(InstructorCard instructor, QWidget *parent)
    : QuibCard(
        nullptr, learning_tiles::InstructorTilePainter::kPadding,
        [instructor] { learning_routes::openInstructor(instructor); }, false, parent)
{
    using P = learning_tiles::InstructorTilePainter;
    setChild(
        new LearningTileCanvas([instructor](int width) { return P::height(instructor, width); },
            [instructor](QPainter &painter, const QRect &content) {
                P::paint(painter, content, instructor);
            }));
    setAccessibleName(instructor.name);
}
