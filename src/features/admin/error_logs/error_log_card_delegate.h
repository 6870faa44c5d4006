#pragma once

#include "features/admin/admin_person_card.h"
#include "models/admin_system.h"
#include "widgets/card_delegate.h"

#include <QPixmap>

/// Paints an error log of the list: the exception in bold with, at the line's end, "approved"
/// for a resolved log or its count of occurrences in red ("3×"); the message in at most two
/// small grey lines; and where it was raised, in a small fixed-width font.
class ErrorLogCardDelegate : public RecordCardDelegate<ErrorLogRow>
{
    Q_OBJECT

public:
    explicit ErrorLogCardDelegate(QObject *parent = nullptr);

    /// "approved" for a resolved log; otherwise its count and the multiplication sign, without
    /// a blank ("3×"), in red.
    [[nodiscard]] static admin_person_card::Badge badgeOf(const ErrorLogRow &log);
    /// The location's font.
    [[nodiscard]] static QFont locationFont();

protected:
    [[nodiscard]] int recordHeight(const ErrorLogRow &log, int width) const override;
    void paintRecord(QPainter &painter, const QRect &content,
                     const ErrorLogRow &log) const override;

private:
    struct Layout;
    [[nodiscard]] Layout layoutFor(const ErrorLogRow &log, const QRect &content,
                                   qreal dpr) const;
    [[nodiscard]] QPixmap endBadge(const ErrorLogRow &log, qreal dpr) const;
};
