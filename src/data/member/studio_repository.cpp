#include "data/member/studio_repository.h"

#include "core/action_runner.h"
#include "core/api_client.h"
#include "core/api_exception.h"
#include "core/json.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <nlohmann/json.hpp>

namespace studio_api {

// The server may ask for smaller pieces; fewer requests are worth more than its wish.
constexpr qint64 kLeastPiece = 65536;
constexpr qint64 kMostPiece = 16 * 1024 * 1024;

// A write reply must be an object; its "message", when there is one, must be a text.
QString message(JsonView reply, const QString &fallback)
{
    return json::text(json::object(reply), "message", fallback);
}

QString roomPath(qint64 id, QStringView rest = {})
{
    return QStringLiteral("/studio/rooms/") + QString::number(id) + rest.toString();
}

QString videoPath(qint64 id, QStringView rest = {})
{
    return QStringLiteral("/studio/videos/") + QString::number(id) + rest.toString();
}

QString memberRoomPath(const QString &slug, QStringView rest)
{
    return QStringLiteral("/learning/rooms/") + ApiClient::pathSegment(slug) + rest.toString();
}

ApiException unreadable(const QString &name)
{
    return ApiException(QStringLiteral("The file \"%1\" could not be read.").arg(name));
}

// Nobody waits for it and nobody hears of its failure: the upload failed already.
void discard(ApiClient &api, const QString &uploadPath, std::shared_ptr<void> hidden)
{
    // The token stays out of the log until the discard has ended too.
    actions::runInBackground(QStringLiteral("discarding an upload"),
        [&api, uploadPath, hidden]() -> QCoro::Task<> { co_await api.del(uploadPath); });
}

} // namespace studio_api

const ServiceProvider<StudioRepository> studioRepositoryProvider([](ProviderContainer &c) {
    return std::make_unique<StudioRepository>(
        c.read(apiClientProvider), [&c] { c.invalidate(studioHomeProvider); });
});

const FutureProvider<StudioHome> studioHomeProvider(
    [](Ref ref) { return ref.read(studioRepositoryProvider).home(); });

StudioRepository::StudioRepository(ApiClient &api, std::function<void()> homeChanged)
    : m_api(api)
    , m_homeChanged(std::move(homeChanged))
{ }

QCoro::Task<StudioHome> StudioRepository::home()
{
    const JsonDocument reply = co_await m_api.get(QStringLiteral("/studio"));
    co_return json::dataRecord<StudioHome>(reply);
}

QCoro::Task<StudioRoom> StudioRepository::room(qint64 id)
{
    const JsonDocument reply = co_await m_api.get(studio_api::roomPath(id));
    co_return json::dataRecord<StudioRoom>(reply);
}

QCoro::Task<StudioVideo> StudioRepository::video(qint64 id)
{
    const JsonDocument reply = co_await m_api.get(studio_api::videoPath(id));
    co_return json::dataRecord<StudioVideo>(reply);
}

QCoro::Task<> StudioRepository::startRoom(QString slug)
{
    co_await m_api.post(studio_api::memberRoomPath(slug, u"/start"));
}

QCoro::Task<> StudioRepository::endRoom(QString slug)
{
    co_await m_api.post(studio_api::memberRoomPath(slug, u"/end"));
}

QCoro::Task<QString> StudioRepository::cancelRoom(qint64 id)
{
    Json empty = Json::object();
    const JsonDocument reply
        = co_await m_api.post(studio_api::roomPath(id, u"/cancel"), std::move(empty));
    co_return studio_api::message(reply, QStringLiteral("Class cancelled."));
}

QCoro::Task<QString> StudioRepository::saveRoom(std::optional<qint64> id, Json body)
{
    JsonDocument reply;
    if (id) {
        reply = co_await m_api.put(studio_api::roomPath(*id), std::move(body));
    } else {
        reply = co_await m_api.post(QStringLiteral("/studio/rooms"), std::move(body));
    }
    const QString text = studio_api::message(reply, QStringLiteral("Saved."));
    // The form may have closed meanwhile, and the list reloaded before the class was saved.
    if (m_homeChanged) {
        m_homeChanged();
    }
    co_return text;
}

QCoro::Task<QString> StudioRepository::saveVideo(std::optional<qint64> id, Json body)
{
    const QString path = id ? studio_api::videoPath(*id) : QStringLiteral("/studio/videos");
    const JsonDocument reply = co_await m_api.post(path, std::move(body));
    co_return studio_api::message(reply, QStringLiteral("Saved."));
}

QCoro::Task<QString> StudioRepository::setPublished(qint64 id, bool publish)
{
    const JsonDocument reply
        = co_await m_api.post(studio_api::videoPath(id, publish ? u"/publish" : u"/unpublish"));
    co_return studio_api::message(reply, QStringLiteral("Saved."));
}

QCoro::Task<QString> StudioRepository::uploadVideo(
    QString path, Progress onProgress, QString purpose)
{
    QString name = QFileInfo(path).fileName();
    if (name.isEmpty()) {
        name = QStringLiteral("video.mp4");
    }
    // Opened before the upload is announced, so a file that cannot be read leaves nothing
    // behind on the server; the one handle reads it from start to end.
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        throw studio_api::unreadable(name);
    }
    const qint64 size = file.size();

    Json announcement = Json::object();
    announcement["purpose"] = purpose.toStdString();
    announcement["filename"] = name.toStdString();
    announcement["size"] = size;
    const JsonDocument opened
        = co_await m_api.post(QStringLiteral("/studio/uploads"), std::move(announcement));
    const JsonView upload = json::object(opened);
    const QString token = json::requiredText(upload, "token");
    // Within bounds: a server value never makes a whole video one piece in memory.
    const qint64 pieceSize = std::clamp(json::requiredInteger(upload, "chunk_bytes"),
        studio_api::kLeastPiece, studio_api::kMostPiece);
    const QString uploadPath = QStringLiteral("/studio/uploads/") + ApiClient::pathSegment(token);
    // The token stands for the upload: whoever holds it may add to it.
    std::shared_ptr<void> hidden = m_api.hideInLogs(token);

    try {
        qint64 offset = 0;
        for (qint64 index = 0; offset < size; ++index) {
            const qint64 wanted = std::min(pieceSize, size - offset);
            const QByteArray piece = file.read(wanted);
            // A file that shrank since it was measured ends the upload rather than sending
            // pieces short of the size announced.
            if (piece.size() != wanted) {
                throw studio_api::unreadable(name);
            }
            MultipartForm form;
            form.addField(QStringLiteral("index"), QString::number(index))
                .addBytes(QStringLiteral("chunk"), piece, QStringLiteral("blob"),
                    QStringLiteral("application/octet-stream"));
            co_await m_api.post(QString(uploadPath + QStringLiteral("/chunk")), std::move(form));
            offset += wanted;
            if (onProgress) {
                onProgress(double(offset) / double(size));
            }
        }
        co_await m_api.post(QString(uploadPath + QStringLiteral("/complete")));
    } catch (...) {
        file.close();
        studio_api::discard(m_api, uploadPath, hidden);
        throw;
    }
    file.close();
    co_return token;
}

QCoro::Task<QString> StudioRepository::submitLesson(std::optional<qint64> id, LessonForm form,
    std::optional<QString> file, std::optional<bool> publishNew, Progress onProgress)
{
    std::optional<QString> token;
    if (file) {
        QCoro::Task<QString> upload = uploadVideo(*file, std::move(onProgress));
        token = co_await std::move(upload);
    }
    Json body = form.body(token, publishNew);
    const QString text = co_await saveVideo(id, std::move(body));
    if (m_homeChanged) {
        m_homeChanged();
    }
    co_return text;
}
