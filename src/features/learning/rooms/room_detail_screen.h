#pragma once

#include "models/member/learning.h"
#include "widgets/pages/page_scaffold.h"

class AsyncValueViewBase;

/// One live class: its badge, title, time, length, host, course, description and cancel
/// reason; joining while the server allows it; a calendar entry while it is scheduled; and
/// its recordings.
class RoomDetailScreen : public PageScaffold
{
    Q_OBJECT

public:
    /// `title` stays in the app bar whatever the loaded class is called.
    RoomDetailScreen(QString slug, QString title, QWidget *parent = nullptr);
    ~RoomDetailScreen() override;

    [[nodiscard]] const QString &slug() const { return m_slug; }
    [[nodiscard]] AsyncValueViewBase &view() const { return *m_view; }

private:
    QWidget *buildBody(const RoomDetail &detail);
    void addToCalendar(const QString &address);

    QString m_slug;
    AsyncValueViewBase *m_view = nullptr;
};
