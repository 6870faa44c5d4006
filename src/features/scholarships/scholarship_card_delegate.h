#pragma once

#include "widgets/lists/card_delegate.h"

struct Scholarship;

/// Paints a scholarship as a card, top to bottom: the title in bold (a star when featured),
/// the country, the short description on at most two lines, and the deadline badge.
class ScholarshipCardDelegate : public RecordCardDelegate<Scholarship>
{
public:
    explicit ScholarshipCardDelegate(QObject *parent = nullptr);

protected:
    [[nodiscard]] int recordHeight(const Scholarship &scholarship, int width) const override;
    void paintRecord(
        QPainter &painter, const QRect &content, const Scholarship &scholarship) const override;

private:
    struct Layout;
    [[nodiscard]] Layout layoutFor(const Scholarship &scholarship, const QRect &content) const;
    /// The deadline badge, drawn once per text, appearance and pixel ratio.
    [[nodiscard]] QPixmap badge(const Scholarship &scholarship, qreal dpr) const;
};
