/*
 * Builds a page's heading from two wrapping labels stacked in a column, with room to their right
 * for one refresh button. The column takes the row's whole stretch, so a button keeps its own
 * width at the far end. The labels themselves hold the title and subtitle, and the getters read
 * them back from there.
 */
#include "widgets/quib/quib_page.h"

#include "theme/theme_colors.h"
#include "widgets/quib/quib_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

QuibPageHeader::QuibPageHeader(const QString &title, const QString &subtitle, QWidget *parent)
    : QWidget(parent)
    , m_title(new QLabel(this))
    , m_subtitle(new QLabel(this))
{
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(12);

    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(4);
    for (QLabel *label : { m_title, m_subtitle }) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        texts->addWidget(label);
    }
    quib::styleText(m_title, 22, QFont::Bold, ThemeColors::onSurface, -0.3);
    quib::styleText(m_subtitle, 13, QFont::Normal, ThemeColors::secondary);
    m_title->setText(title);
    m_subtitle->setText(subtitle);
    m_row->addLayout(texts, 1);
}

void QuibPageHeader::setTitle(const QString &title)
{
    m_title->setText(title);
}

QString QuibPageHeader::title() const
{
    return m_title->text();
}

void QuibPageHeader::setSubtitle(const QString &subtitle)
{
    m_subtitle->setText(subtitle);
}

QString QuibPageHeader::subtitle() const
{
    return m_subtitle->text();
}

void QuibPageHeader::setRefreshButton(QWidget *button)
{
    // Handing over the current button again must do nothing, as the steps below would delete it
    // and then lay it out.
    if (m_refreshButton == button) {
        return;
    }
    if (m_refreshButton) {
        // Deferred deletion lets the old button finish an event it may still be handling.
        m_refreshButton->deleteLater();
    }
    m_refreshButton = button;
    if (button) {
        m_row->addWidget(button, 0, Qt::AlignVCenter);
    }
}
