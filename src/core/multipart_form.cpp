/*
 * Builds a request body as an ordered list of parts; each add call appends one and returns the
 * form, so calls chain. No file is opened here: addFile() stores the path, and an unreadable file
 * shows up only when the transport sends the form.
 */
#include "core/multipart_form.h"

#include <QFileInfo>
#include <QMimeDatabase>

namespace multipart_form {

/// The type a part is given: the caller's, else the one its file name's extension stands for.
QString typeOf(const QString &contentType, const QString &fileName)
{
    if (!contentType.isEmpty()) {
        return contentType;
    }
    // MatchExtension looks at the name alone, so this also works for in-memory bytes whose name
    // matches no file on disk.
    return QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension).name();
}

} // namespace multipart_form

MultipartForm &MultipartForm::addField(const QString &name, const QString &value)
{
    Part part;
    part.name = name;
    part.value = value;
    m_parts.append(std::move(part));
    return *this;
}

MultipartForm &MultipartForm::addFile(
    const QString &name, const QString &path, const QString &contentType)
{
    Part part;
    part.kind = Part::Kind::File;
    part.name = name;
    part.filePath = path;
    part.fileName = QFileInfo(path).fileName();
    part.contentType = multipart_form::typeOf(contentType, part.fileName);
    m_parts.append(std::move(part));
    return *this;
}

MultipartForm &MultipartForm::addBytes(const QString &name, const QByteArray &bytes,
    const QString &fileName, const QString &contentType)
{
    Part part;
    part.kind = Part::Kind::Bytes;
    part.name = name;
    part.bytes = bytes;
    part.fileName = fileName;
    part.contentType = multipart_form::typeOf(contentType, fileName);
    m_parts.append(std::move(part));
    return *this;
}

MultipartForm &MultipartForm::onProgress(Progress progress)
{
    // A form holds one handler, so a second call replaces the first.
    m_progress = std::move(progress);
    return *this;
}
