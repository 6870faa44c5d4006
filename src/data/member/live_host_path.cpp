/*
 * Builds the relative paths that LearningRepository::hostAction posts to under a live class. The
 * constructor is private, so outside code gets a path from these factories, which combine fixed
 * words with integer ids. That matters because the path is appended to the class's address without
 * escaping.
 */
#include "data/member/live_host_path.h"

namespace live_host_path {

QString under(const char *family, qint64 id, const char *action)
{
    // Joins three segments without outer slashes, as roomPath expects: "participants", 42 and
    // "lower-hand" give "participants/42/lower-hand". Both texts are read as Latin-1, so keep them
    // plain ASCII literals.
    return QLatin1String(family) + u'/' + QString::number(id) + u'/' + QLatin1String(action);
}

} // namespace live_host_path

using live_host_path::under;

LiveHostPath LiveHostPath::personRights(qint64 userId)
{
    return LiveHostPath(under("participants", userId, "permissions"));
}

LiveHostPath LiveHostPath::mutePerson(qint64 userId)
{
    return LiveHostPath(under("participants", userId, "mute"));
}

LiveHostPath LiveHostPath::lowerHand(qint64 userId)
{
    return LiveHostPath(under("participants", userId, "lower-hand"));
}

LiveHostPath LiveHostPath::removePerson(qint64 userId)
{
    return LiveHostPath(under("participants", userId, "remove"));
}

LiveHostPath LiveHostPath::admitGuest(qint64 userId)
{
    return LiveHostPath(under("guests", userId, "admit"));
}

LiveHostPath LiveHostPath::denyGuest(qint64 userId)
{
    return LiveHostPath(under("guests", userId, "deny"));
}

LiveHostPath LiveHostPath::admitAllGuests()
{
    // Written out whole because no id stands between the two words.
    return LiveHostPath(QStringLiteral("guests/admit-all"));
}

LiveHostPath LiveHostPath::guestLink()
{
    return LiveHostPath(QStringLiteral("guest-link"));
}

LiveHostPath LiveHostPath::breakouts()
{
    return LiveHostPath(QStringLiteral("breakouts"));
}

LiveHostPath LiveHostPath::openBreakouts()
{
    return LiveHostPath(QStringLiteral("breakouts/open"));
}

LiveHostPath LiveHostPath::closeBreakouts()
{
    return LiveHostPath(QStringLiteral("breakouts/close"));
}
