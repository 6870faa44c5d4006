#pragma once

// The instructor's side of learning: the teaching studio's home, its classes and lesson
// videos, and the values of the class and lesson forms. Every value that is present must have
// its type (booleans included: only true and false), else the parse fails; a missing or null
// value takes its default. Classes and videos also keep the object as sent, for the forms.

#include "core/json_fwd.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <memory>
#include <optional>
#include <vector>

/// One option of a form list, in the server's order: an id for categories and courses, a
/// word for who may join a class or watch a lesson.
template <typename V> struct Choice
{
    V value {};
    QString label;
    /// Courses only: the category the course belongs to.
    std::optional<qint64> categoryId;

    friend bool operator==(const Choice &, const Choice &) = default;
};
using IdChoice = Choice<qint64>;
using WordChoice = Choice<QString>;

/// The choices the class and lesson forms offer.
struct StudioOptions
{
    std::vector<IdChoice> categories;
    std::vector<IdChoice> courses;
    std::vector<WordChoice> roomAccess;
    std::vector<WordChoice> videoVisibility;
    /// The allowed class length in whole minutes, only shown by the class form.
    qint64 durationMin = 5;
    qint64 durationMax = 1440;

    [[nodiscard]] static StudioOptions fromJson(JsonView json);

    /// The courses of `categoryId`, or every course without one.
    [[nodiscard]] std::vector<IdChoice> coursesOf(std::optional<qint64> categoryId) const;
    /// Whether course `courseId` is offered, and belongs to `categoryId` when one is given.
    [[nodiscard]] bool offersCourse(qint64 courseId, std::optional<qint64> categoryId) const;

    friend bool operator==(const StudioOptions &, const StudioOptions &) = default;
};

/// One class as its instructor sees it.
struct StudioRoom
{
    qint64 id = 0;
    /// The member paths (start, end, join) use it.
    QString slug;
    QString title;
    QString status = QStringLiteral("draft");
    QString statusLabel;
    /// In local time.
    std::optional<QDateTime> scheduledAt;
    qint64 durationMinutes = 60;
    std::optional<QString> host;
    std::optional<QString> course;
    bool canEdit = false;
    /// May go live and may end the class.
    bool canStart = false;
    bool canCancel = false;

    [[nodiscard]] static StudioRoom fromJson(JsonView json);
    /// The object as sent.
    [[nodiscard]] const Json &json() const;

    friend bool operator==(const StudioRoom &a, const StudioRoom &b);

private:
    std::shared_ptr<const Json> m_json;
};

/// One lesson video as its instructor sees it.
struct StudioVideo
{
    qint64 id = 0;
    QString title;
    /// "published" or "draft".
    QString status = QStringLiteral("draft");
    QString visibility = QStringLiteral("course");
    std::optional<QString> durationLabel;
    std::optional<QString> thumbnailUrl;
    bool hasFile = false;
    std::optional<QString> course;
    std::optional<QString> category;
    /// May publish and unpublish.
    bool canPublish = false;

    [[nodiscard]] static StudioVideo fromJson(JsonView json);
    /// The object as sent.
    [[nodiscard]] const Json &json() const;

    friend bool operator==(const StudioVideo &a, const StudioVideo &b);

private:
    std::shared_ptr<const Json> m_json;
};

/// The teaching studio's home: what the user may do, their classes and videos, and the
/// choices of the forms.
struct StudioHome
{
    bool canHostRooms = false;
    bool canUploadLessons = false;
    std::vector<StudioRoom> rooms;
    std::vector<StudioVideo> videos;
    StudioOptions options;

    /// Fails without "options".
    [[nodiscard]] static StudioHome fromJson(JsonView json);

    friend bool operator==(const StudioHome &, const StudioHome &) = default;
};

/// What the class form holds and sends.
struct RoomForm
{
    QString title;
    QString description;
    /// As typed; sent only once it reads as a whole number.
    QString duration = QStringLiteral("60");
    std::optional<qint64> categoryId;
    std::optional<qint64> courseId;
    QString access = QStringLiteral("public");
    QString status = QStringLiteral("draft");
    std::optional<QDate> date;
    std::optional<QTime> time;
    bool chat = true;
    bool questions = true;
    bool participantMedia = true;

    /// The class's values as sent: "duration_minutes" written as it came (a whole real
    /// without its fraction), "scheduled_time" as "HH:mm" or "HH:mm:ss". Fails when a value
    /// has the wrong type or the time cannot be read.
    [[nodiscard]] static RoomForm fromRoom(const StudioRoom &room);

    /// The typed length as whole minutes, blanks around it ignored; nothing when it is not one.
    [[nodiscard]] static std::optional<qint64> wholeMinutes(const QString &text);
    /// Whether the buttons are "Schedule & notify learners" and "Save as draft".
    [[nodiscard]] bool isUnscheduled() const;

    /// The body of a save; `action` is "schedule", "draft" or "save". The length must read
    /// as whole minutes (see wholeMinutes()).
    [[nodiscard]] Json body(const QString &action) const;
};

/// What the lesson form holds and sends.
struct LessonForm
{
    QString title;
    QString description;
    QString tags;
    std::optional<qint64> categoryId;
    std::optional<qint64> courseId;
    QString visibility = QStringLiteral("course");
    QString status = QStringLiteral("draft");
    bool canPublish = false;

    [[nodiscard]] static LessonForm fromVideo(const StudioVideo &video);

    /// The body of a save: "upload_token" only after an upload; "action" and "notify" only for
    /// a new lesson (`publishNew` set).
    [[nodiscard]] Json body(
        const std::optional<QString> &uploadToken, std::optional<bool> publishNew) const;
};
