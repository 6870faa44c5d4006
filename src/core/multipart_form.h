#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

/// A multipart/form-data body: text fields, local files and byte chunks, sent in the order added.
class MultipartForm
{
public:
    /// Called on the UI thread as the body goes out; `total` is always above zero.
    using Progress = std::function<void(qint64 sent, qint64 total)>;

    struct Part
    {
        QString name;
        QString value; // a text field
        QString filePath; // a file read from disk when the request is sent
        QByteArray bytes; // a byte chunk
        QString fileName; // for files and chunks
        QString contentType; // for files and chunks; sent as it is
        enum class Kind { Field, File, Bytes } kind = Kind::Field;
    };

    MultipartForm &addField(const QString &name, const QString &value);
    /// The part's file name is the base name of `path`. Without `contentType` the part gets
    /// the type its name's extension stands for (application/octet-stream when none).
    MultipartForm &addFile(
        const QString &name, const QString &path, const QString &contentType = {});
    /// As addFile(), for bytes held in memory under `fileName`.
    MultipartForm &addBytes(const QString &name, const QByteArray &bytes, const QString &fileName,
        const QString &contentType = {});
    MultipartForm &onProgress(Progress progress);

    [[nodiscard]] const QList<Part> &parts() const { return m_parts; }
    [[nodiscard]] const Progress &progress() const { return m_progress; }

private:
    QList<Part> m_parts;
    Progress m_progress;
};
