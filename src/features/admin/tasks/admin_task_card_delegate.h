#pragma once

#include "models/admin_task.h"
#include "widgets/card_delegate.h"
#include "widgets/quib/quib_badge.h"

#include <QList>
#include <QPixmap>

/// Paints a team task of the list in three lines: the title with its status badge at the end;
/// a wrapping row of badges (priority, due date, comments); and who gave it or got it, as the
/// list's view asks.
class AdminTaskCardDelegate : public RecordCardDelegate<AdminTaskRow>
{
    Q_OBJECT

public:
    explicit AdminTaskCardDelegate(QObject *parent = nullptr);

    /// The list's view ("mine", "given", "all"), which words the last line.
    void setView(const QString &view);

protected:
    [[nodiscard]] int recordHeight(const AdminTaskRow &task, int width) const override;
    void paintRecord(QPainter &painter, const QRect &content,
                     const AdminTaskRow &task) const override;

private:
    struct Layout;
    [[nodiscard]] Layout layoutFor(const AdminTaskRow &task, const QRect &content,
                                   qreal dpr) const;
    [[nodiscard]] QPixmap badge(const QString &text, QuibAppearance appearance, qreal dpr) const;

    QString m_view = QStringLiteral("mine");
};
