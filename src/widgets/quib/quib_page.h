#pragma once

#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QLabel;

/// The heading of a page: a title with a subtitle under it, left-aligned over the full width.
/// On the desktop it also carries the page's refresh button at its right end, when the page
/// can be refreshed (see AsyncValueViewBase::makeRefreshButton).
class QuibPageHeader : public QWidget
{
    Q_OBJECT

public:
    QuibPageHeader(const QString &title, const QString &subtitle, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    [[nodiscard]] QString title() const;
    void setSubtitle(const QString &subtitle);
    [[nodiscard]] QString subtitle() const;

    /// Puts `button` at the right end, replacing an earlier one; null removes it.
    void setRefreshButton(QWidget *button);
    [[nodiscard]] QWidget *refreshButton() const { return m_refreshButton; }

private:
    QLabel *m_title;
    QLabel *m_subtitle;
    QHBoxLayout *m_row;
    QPointer<QWidget> m_refreshButton;
};
