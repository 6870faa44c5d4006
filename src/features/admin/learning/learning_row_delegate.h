#pragma once

#include "widgets/lists/card_delegate.h"

#include <QColor>
#include <QList>
#include <QString>
#include <functional>
#include <utility>

class QHelpEvent;

/// The rows of the learning lists: a semi-bold title, small grey lines under it, and icon
/// buttons at the end, each with its tooltip.
namespace learning_rows {

struct IconButton
{
    QString icon;
    QColor color;
    QString toolTip;
};

struct Row
{
    QString title;
    QStringList lines;
    QList<IconButton> buttons;
};

inline constexpr int kIconBox = 36;

[[nodiscard]] int height(const Row &row);
void paint(QPainter &painter, const QRect &content, const Row &row);
/// Where the row's buttons stand in `content`, in the row's order.
[[nodiscard]] QList<QRect> buttonRects(const QRect &content, const Row &row);

} // namespace learning_rows

/// Paints records of `T` as learning rows; a press on a button calls `onButton` with the
/// record and the button's place in the row.
template <typename T> class LearningRowDelegate : public RecordCardDelegate<T>
{
public:
    using Describe = std::function<learning_rows::Row(const T &)>;
    using OnButton = std::function<void(const T &, int button)>;

    LearningRowDelegate(Describe describe, OnButton onButton, QObject *parent = nullptr)
        : RecordCardDelegate<T>(CardDelegate::Frame { .gap = 8, .padX = 16, .padY = 12 }, parent)
        , m_describe(std::move(describe))
        , m_onButton(std::move(onButton))
    { }

    /// Where button `button` of `index`'s row at `rowRect` stands; empty when it has none.
    [[nodiscard]] QRect buttonRect(const QRect &rowRect, const QModelIndex &index, int button) const
    {
        const T *record = recordAt<T>(index);
        if (!record) {
            return {};
        }
        const QList<QRect> rects
            = learning_rows::buttonRects(this->contentRect(rowRect, index), m_describe(*record));
        return button >= 0 && button < rects.size() ? rects[button] : QRect();
    }

    /// Whether the latest press landed on a button; asking forgets it. The list reports that
    /// press as a click on the row too, which a row that opens must then ignore.
    [[nodiscard]] bool takeButtonPress() const { return std::exchange(m_buttonPress, false); }

protected:
    [[nodiscard]] int recordHeight(const T &record, int) const override
    {
        return learning_rows::height(m_describe(record));
    }
    void paintRecord(QPainter &painter, const QRect &content, const T &record) const override
    {
        learning_rows::paint(painter, content, m_describe(record));
    }
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
        const QModelIndex &index) override
    {
        if (const T *record = recordAt<T>(index)) {
            const QList<QRect> rects = learning_rows::buttonRects(
                this->contentRect(option.rect, index), m_describe(*record));
            if (event->type() == QEvent::MouseButtonPress) {
                m_buttonPress = false;
            }
            for (int i = 0; i < rects.size(); ++i) {
                if (rects[i].contains(pointOf(event))) {
                    if (event->type() == QEvent::MouseButtonPress) {
                        m_buttonPress = true;
                    }
                    if (released(event) && m_onButton) {
                        const T pressed = *record; // the action may reload the rows
                        m_onButton(pressed, i);
                    }
                    return true; // a press on a button opens nothing
                }
            }
        }
        return RecordCardDelegate<T>::editorEvent(event, model, option, index);
    }
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
        const QModelIndex &index) override
    {
        if (const T *record = recordAt<T>(index)) {
            const learning_rows::Row row = m_describe(*record);
            const QList<QRect> rects
                = learning_rows::buttonRects(this->contentRect(option.rect, index), row);
            for (int i = 0; i < rects.size(); ++i) {
                if (showTip(event, view, rects[i], row.buttons[i].toolTip)) {
                    return true;
                }
            }
        }
        return RecordCardDelegate<T>::helpEvent(event, view, option, index);
    }

private:
    [[nodiscard]] static QPoint pointOf(const QEvent *event);
    [[nodiscard]] static bool released(const QEvent *event);
    static bool showTip(
        QHelpEvent *event, QAbstractItemView *view, const QRect &box, const QString &tip);

    Describe m_describe;
    OnButton m_onButton;
    mutable bool m_buttonPress = false;
};

namespace learning_rows {
[[nodiscard]] QPoint mousePoint(const QEvent *event);
[[nodiscard]] bool isRelease(const QEvent *event);
bool tip(QHelpEvent *event, QAbstractItemView *view, const QRect &box, const QString &text);
} // namespace learning_rows

template <typename T> QPoint LearningRowDelegate<T>::pointOf(const QEvent *event)
{
    return learning_rows::mousePoint(event);
}

template <typename T> bool LearningRowDelegate<T>::released(const QEvent *event)
{
    return learning_rows::isRelease(event);
}

template <typename T>
bool LearningRowDelegate<T>::showTip(
    QHelpEvent *event, QAbstractItemView *view, const QRect &box, const QString &tip)
{
    return learning_rows::tip(event, view, box, tip);
}
