#pragma once

// The one look of courses, lessons, classes and instructors on the learning screens: section
// headers, empty notes, pictures and the four tiles, each tile as a thin widget for sectioned
// pages and as a card-list delegate for long lists, both painted by learning_tile_painters.

#include "features/learning/learning_tile_painters.h"
#include "models/member/learning.h"
#include "widgets/lists/card_delegate.h"
#include "widgets/lists/record_list_model.h"
#include "widgets/quib/quib_card.h"

#include <QWidget>
#include <functional>
#include <optional>
#include <type_traits>

/// A section's title and, optionally, a text button at its end.
class SectionHeader : public QWidget
{
    Q_OBJECT

public:
    explicit SectionHeader(const QString &title, const QString &actionLabel = {},
        std::function<void()> action = {}, QWidget *parent = nullptr);
};

/// The empty state of a learning list: grey text in a card.
class EmptyNote : public QuibCard
{
    Q_OBJECT

public:
    explicit EmptyNote(const QString &text, QWidget *parent = nullptr);

    /// A card list's empty state: the note at the top of the list's area, at the list's
    /// margin, rather than stretched over it.
    [[nodiscard]] static QWidget *atTop(const QString &text);
};

/// A course or lesson picture of a fixed size (see learning_tiles::paintThumb).
class LearningThumb : public QWidget
{
    Q_OBJECT

public:
    LearningThumb(std::optional<QString> url, QString fallbackIcon, int width, int height,
        QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<QString> m_url;
    QString m_fallbackIcon;
};

/// A widget whose height follows its width, painted by a tile painter.
class LearningTileCanvas : public QWidget
{
    Q_OBJECT

public:
    using Measure = std::function<int(int width)>;
    using Paint = std::function<void(QPainter &painter, const QRect &content)>;

    LearningTileCanvas(Measure measure, Paint paint, QWidget *parent = nullptr);

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Measure m_measure;
    Paint m_paint;
};

/// A course; tapping opens it.
class CourseTile : public QuibCard
{
    Q_OBJECT

public:
    explicit CourseTile(CourseCard course, QWidget *parent = nullptr);
};

/// A lesson, with its position inside a course when given; tapping opens it.
class LessonTile : public QuibCard
{
    Q_OBJECT

public:
    explicit LessonTile(
        LessonCard lesson, std::optional<int> position = std::nullopt, QWidget *parent = nullptr);
};

/// A live class; tapping opens its detail.
class RoomTile : public QuibCard
{
    Q_OBJECT

public:
    explicit RoomTile(RoomCard room, QWidget *parent = nullptr);
};

/// An instructor; tapping opens their page.
class InstructorTile : public QuibCard
{
    Q_OBJECT

public:
    explicit InstructorTile(InstructorCard instructor, QWidget *parent = nullptr);
};

/// Paints records of type T as tiles in a card list, through `Painter`.
template <typename Painter, typename T> class LearningTileDelegate : public RecordCardDelegate<T>
{
public:
    explicit LearningTileDelegate(QObject *parent = nullptr)
        : RecordCardDelegate<T>(CardDelegate::Frame { .gap = Painter::kSpacingAfter,
                                    .padX = Painter::kPadding,
                                    .padY = Painter::kPadding },
            parent)
    {
        // Pictures arrive after the first paint.
        learning_tiles::onPictureArrival(this, [this] { this->repaintRows(); });
    }

protected:
    [[nodiscard]] int recordHeight(const T &record, int width) const override
    {
        if constexpr (std::is_same_v<T, LessonCard>) {
            return Painter::height(record, std::nullopt, width);
        } else {
            return Painter::height(record, width);
        }
    }

    void paintRecord(QPainter &painter, const QRect &content, const T &record) const override
    {
        if constexpr (std::is_same_v<T, LessonCard>) {
            Painter::paint(painter, content, record, std::nullopt);
        } else {
            Painter::paint(painter, content, record);
        }
    }
};

using CourseTileDelegate = LearningTileDelegate<learning_tiles::CourseTilePainter, CourseCard>;
using LessonTileDelegate = LearningTileDelegate<learning_tiles::LessonTilePainter, LessonCard>;
using RoomTileDelegate = LearningTileDelegate<learning_tiles::RoomTilePainter, RoomCard>;
using InstructorTileDelegate
    = LearningTileDelegate<learning_tiles::InstructorTilePainter, InstructorCard>;
