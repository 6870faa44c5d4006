#pragma once

#include <QLabel>
#include <QStringList>
#include <QWidget>

/// What the conversation tests read off the screen.
namespace conversation_fixtures {

/// The texts of the notices showing on `widget`'s window.
inline QStringList notices(const QWidget *widget)
{
    QStringList texts;
    for (const QLabel *label :
        widget->window()->findChildren<QLabel *>(QStringLiteral("noticeText"))) {
        texts << label->text();
    }
    return texts;
}

} // namespace conversation_fixtures
