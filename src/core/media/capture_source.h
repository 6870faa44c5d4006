#pragma once

#include <QImage>
#include <QString>

/// A screen or window the member can share, as a room offers it.
struct MediaCaptureSource
{
    /// What the room takes back to start the share, e.g. "screen:<name>" or "window:<id>".
    QString id;
    QString title;
    QImage thumbnail;
};
