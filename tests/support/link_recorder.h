#pragma once

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

/// Stands in for the browser and the other programs links open in: while it lives, every
/// address of its schemes handed to the system is recorded instead of opened.
class LinkRecorder : public QObject
{
    Q_OBJECT

public:
    explicit LinkRecorder(QStringList schemes
        = { QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto"),
            QStringLiteral("webcal"), QStringLiteral("file"), QStringLiteral("javascript"),
            QStringLiteral("ftp"), QStringLiteral("data"), QStringLiteral("rtsp") })
        : m_schemes(std::move(schemes))
    {
        for (const QString &scheme : std::as_const(m_schemes)) {
            QDesktopServices::setUrlHandler(scheme, this, "open");
        }
    }

    ~LinkRecorder() override
    {
        for (const QString &scheme : std::as_const(m_schemes)) {
            QDesktopServices::unsetUrlHandler(scheme);
        }
    }

    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl &url) { opened << url; }

private:
    QStringList m_schemes;
};
