#pragma once

#include "models/admin/admin_records.h"
#include "widgets/lists/card_delegate.h"

#include <QList>
#include <QPixmap>
#include <QString>
#include <functional>
#include <optional>

enum class QuibAppearance;

/// What the record lists write under their titles.
namespace record_texts {

/// Who deleted it ("—" when unknown), " · ", and how long ago (nothing when unknown).
[[nodiscard]] QString deletedLine(const DeletedRecordRow &row);
/// The sender's name, " · ", and the address.
[[nodiscard]] QString senderLine(const ContactMessageRow &row);
/// The actor, the entity when there is one, and how long ago, joined by " · ".
[[nodiscard]] QString activityLine(const ActivityRow &row);

} // namespace record_texts

/// A card of text: a title line (an optional dot before it, a badge or a small text at its
/// end) over small grey lines, each wrapping onto at most its number of lines.
struct TextCard
{
    struct Line
    {
        QString text;
        int maxLines = 1;
    };

    QString title;
    QFont::Weight weight = QFont::Bold;
    /// A dot in the accent colour before the title (an unread message).
    bool dot = false;
    /// At the end of the title line: a neutral badge, or else a small grey text.
    QString endBadge;
    QString endText;
    QList<Line> lines;
};

/// Paints records as TextCards; a list states what its card says.
class TextCardDelegate : public CardDelegate
{
public:
    using Describe = std::function<std::optional<TextCard>(const QModelIndex &)>;

    explicit TextCardDelegate(Describe describe, QObject *parent = nullptr);

    /// A delegate for the records of type `T`.
    template <typename T>
    [[nodiscard]] static TextCardDelegate *of(std::function<TextCard(const T &)> describe)
    {
        return new TextCardDelegate([describe = std::move(describe)](const QModelIndex &index) {
            const T *record = recordAt<T>(index);
            return record ? std::optional<TextCard>(describe(*record)) : std::nullopt;
        });
    }

protected:
    [[nodiscard]] int contentHeight(const QModelIndex &index, int width) const override;
    void paintContent(
        QPainter &painter, const QRect &content, const QModelIndex &index) const override;

private:
    struct Layout;
    [[nodiscard]] Layout layoutFor(const TextCard &card, int width, qreal dpr) const;

    Describe m_describe;
};
