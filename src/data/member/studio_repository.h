#pragma once

// The instructor's side of the learning API under "/studio": the studio's home, classes and
// lesson videos, and the chunked upload of a local video file.

#include "core/json_fwd.h"
#include "core/providers/provider_container.h"
#include "models/member/studio.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <optional>

class ApiClient;

/// One endpoint per method (the upload runs its whole sequence in one); keeps no state between
/// calls. Values from replies travel as one path segment each.
class StudioRepository
{
public:
    /// Called with the fraction of the file sent so far, after each piece.
    using Progress = std::function<void(double fraction)>;

    /// `homeChanged` is told when a lesson save that may outlive its form has ended well.
    explicit StudioRepository(ApiClient &api, std::function<void()> homeChanged = {});

    QCoro::Task<StudioHome> home();
    QCoro::Task<StudioRoom> room(qint64 id);
    QCoro::Task<StudioVideo> video(qint64 id);
    /// The decoded replies of start and end are not read.
    QCoro::Task<> startRoom(QString slug);
    QCoro::Task<> endRoom(QString slug);
    /// The server's word, or "Class cancelled.".
    QCoro::Task<QString> cancelRoom(qint64 id);
    /// A new class without `id`; the server's word, or "Saved.".
    QCoro::Task<QString> saveRoom(std::optional<qint64> id, Json body);
    /// A new lesson without `id`; the server's word, or "Saved.".
    QCoro::Task<QString> saveVideo(std::optional<qint64> id, Json body);
    QCoro::Task<QString> setPublished(qint64 id, bool publish);

    /// Sends the file at `path` in pieces and returns the upload's token. A failure once the
    /// upload is open (reading, sending or completing) discards it on the server, without
    /// waiting, and is rethrown as it was; a file that cannot be read fails with ApiException.
    QCoro::Task<QString> uploadVideo(
        QString path, Progress onProgress, QString purpose = QStringLiteral("video"));

    /// A lesson's save: the video at `file` uploaded first when given, then the details; the
    /// studio's home is told when it has ended well. It runs to its end whether or not
    /// whoever started it still waits.
    QCoro::Task<QString> submitLesson(std::optional<qint64> id, LessonForm form,
        std::optional<QString> file, std::optional<bool> publishNew, Progress onProgress);

private:
    ApiClient &m_api;
    std::function<void()> m_homeChanged;
};

extern const ServiceProvider<StudioRepository> studioRepositoryProvider;
/// The studio's home; every change made from the studio invalidates it.
extern const FutureProvider<StudioHome> studioHomeProvider;
