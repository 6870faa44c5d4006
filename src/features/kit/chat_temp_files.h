#pragma once

#include <QString>
#include <memory>
#include <optional>

class QTemporaryDir;

// Temporary copies of chat attachments, which the media player needs as local files.

/// The file name a copy of message `id`'s file gets: a plain base name of ASCII letters,
/// digits, "_", "." and "-" (others become "_"), "chat-" and the id when the server gave none
/// or only "." or "..", and at most 120 characters (the end, with the extension, is kept).
[[nodiscard]] QString safeChatFileName(qint64 id, const std::optional<QString> &fileName);

/// A new directory readable by this user only under `base` (the system's temporary
/// directory by default), removed with the returned object; null when it cannot be made.
[[nodiscard]] std::unique_ptr<QTemporaryDir> makeChatTempDir(const QString &base = {});

/// Removes the chat directories under `base` (the system's temporary directory by default)
/// that earlier runs of this client left behind; those of running clients stay.
void removeStaleChatTempDirs(const QString &base = {});
