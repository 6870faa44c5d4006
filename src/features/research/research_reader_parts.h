#pragma once

// The small controls of the chapter reader: a section's read mark and a row of the contents
// sheet.

#include <QAbstractButton>
#include <functional>

/// Whether a section is read: a green check and "Read", or an empty grey circle and "Mark
/// read". A tap calls the action with the opposite of what it shows; it never changes its own
/// look (the reader sets it).
class MarkReadCheck : public QAbstractButton
{
    Q_OBJECT

public:
    MarkReadCheck(bool read, std::function<void(bool)> onChange, QWidget *parent = nullptr);

    void setRead(bool read);
    [[nodiscard]] bool isRead() const { return m_read; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_read;
    std::function<void(bool)> m_onChange;
};

/// A dense row of the contents sheet: the section's read state as an icon, and its heading.
class TocRow : public QAbstractButton
{
    Q_OBJECT

public:
    TocRow(const QString &heading, bool read, QWidget *parent = nullptr);

    [[nodiscard]] bool isRead() const { return m_read; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_read;
};
