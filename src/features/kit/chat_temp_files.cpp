/*
 * Names local copies of attachments, creates temporary directories for them and deletes those
 * whose process is gone. The directory name links the last two: makeChatTempDir() writes the
 * process id into it and removeStaleChatTempDirs() reads it back. A directory is removed only if
 * its name, its owner and the process check all allow it.
 */
#include "features/kit/chat_temp_files.h"

#include "core/log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <signal.h>
#include <unistd.h>
#endif

namespace {

// The process id in the name tells a running client's directory from a left-over one.
const QString kPrefix = QStringLiteral("chat-zelqa-");
constexpr qsizetype kMaxNameLength = 120;

QString baseOrTemp(const QString &base)
{
    return base.isEmpty() ? QDir::tempPath() : base;
}

// Compares ASCII ranges because QChar's own letter test would also accept other scripts.
bool isSafeChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')
        || u == u'_' || u == u'.' || u == u'-';
}

bool isRunning(qint64 pid)
{
#ifdef Q_OS_UNIX
    // Signal 0 delivers nothing and only tests for existence. EPERM means the process exists but
    // may not be signalled, so it counts as running.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
#else
    Q_UNUSED(pid);
    return true; // no cheap check: leave it
#endif
}

bool isOurs(const QFileInfo &info)
{
#ifdef Q_OS_UNIX
    return info.ownerId() == ::getuid();
#else
    Q_UNUSED(info);
    return true;
#endif
}

} // namespace

QString safeChatFileName(qint64 id, const std::optional<QString> &fileName)
{
    const QString fallback = QStringLiteral("chat-") + QString::number(id);
    QString name = fileName.value_or(QString());
    for (QChar &c : name) {
        if (!isSafeChar(c)) {
            c = QLatin1Char('_');
        }
    }
    // Checked after the replacement: "../x" has become ".._x" by now, so only the bare dot names
    // could still mean a directory.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) {
        return fallback;
    }
    if (name.size() > kMaxNameLength) {
        name = name.right(kMaxNameLength);
    }
    return name;
}

std::unique_ptr<QTemporaryDir> makeChatTempDir(const QString &base)
{
    // QTemporaryDir replaces the X's with random characters, so one process can hold several
    // directories.
    auto dir = std::make_unique<QTemporaryDir>(baseOrTemp(base) + QLatin1Char('/') + kPrefix
        + QString::number(QCoreApplication::applicationPid()) + QStringLiteral("-XXXXXX"));
    if (!dir->isValid()) {
        zLog() << "no temporary directory for a chat file: " << dir->errorString();
        return nullptr;
    }
    return dir;
}

void removeStaleChatTempDirs(const QString &base)
{
    static const QRegularExpression pattern(
        QStringLiteral("^") + QRegularExpression::escape(kPrefix) + QStringLiteral("(\\d+)-"));
    const qint64 self = QCoreApplication::applicationPid();
    const QDir dir(baseOrTemp(base));
    const auto entries = dir.entryInfoList(
        { kPrefix + QLatin1Char('*') }, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo &info : entries) {
        const auto match = pattern.match(info.fileName());
        if (!match.hasMatch() || info.isSymLink() || !isOurs(info)) {
            continue;
        }
        // Digits too large for the type give 0, which isRunning() reports as running, so that
        // directory stays.
        const qint64 pid = match.captured(1).toLongLong();
        if (pid == self || isRunning(pid)) {
            continue;
        }
        if (!QDir(info.absoluteFilePath()).removeRecursively()) {
            zLog() << "could not remove an old chat directory";
        }
    }
}
