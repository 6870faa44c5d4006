#pragma once

#include "features/admin/admin_person_card.h"

#include <QString>
#include <functional>

/// What a catalogue card says: the title in bold, an amber star when featured, the status
/// word's badge, and a grey subtitle under them unless it is empty.
struct CatalogueCard
{
    QString title;
    QString subtitle;
    QString status;
    bool featured = false;
};

namespace catalogue_card {

/// The star and the badge as one picture, for the card's end.
[[nodiscard]] QPixmap endPicture(const QPixmap &badge, bool featured, qreal dpr);
/// The card in the admin lists' painter's terms; `badge` is null while measuring.
[[nodiscard]] admin_person_card::Card cardOf(const CatalogueCard &card, const QPixmap &badge);

} // namespace catalogue_card

/// Paints catalogue items of type `T` as cards; `describe` says what a card of one says.
template <typename T> class CatalogueCardDelegate : public RecordCardDelegate<T>
{
public:
    explicit CatalogueCardDelegate(
        std::function<CatalogueCard(const T &)> describe, QObject *parent = nullptr)
        : RecordCardDelegate<T>(kFrame, parent)
        , m_describe(std::move(describe))
    { }

    static constexpr CardDelegate::Frame kFrame { .gap = 10, .padX = 14, .padY = 14 };

protected:
    [[nodiscard]] int recordHeight(const T &record, int width) const override
    {
        return admin_person_card::height(catalogue_card::cardOf(m_describe(record), {}), width);
    }
    void paintRecord(QPainter &painter, const QRect &content, const T &record) const override
    {
        const CatalogueCard card = m_describe(record);
        const qreal dpr = CardDelegate::pixelRatio(painter);
        admin_person_card::paint(
            painter, content, catalogue_card::cardOf(card, this->statusBadge(card.status, dpr)));
    }

private:
    std::function<CatalogueCard(const T &)> m_describe;
};
