/*
 * A pause in typing, Enter and the clear icon each end in search(), which hands the text on as it
 * stands. The box does not decide what is stored: the owner answers through showStored(), which
 * brings the text and the clear icon in line with the search in force.
 */
#include "features/admin/admin_search_field.h"

#include "theme/icons.h"
#include "theme/theme_colors.h"

#include <QAction>
#include <QTimer>

AdminSearchField::AdminSearchField(
    const QString &hint, OnSearch onSearch, Searches searches, QWidget *parent)
    : QLineEdit(parent)
    , m_onSearch(std::move(onSearch))
{
    setObjectName(QStringLiteral("adminSearch"));
    setPlaceholderText(hint);
    setAccessibleName(hint);
    addAction(Icons::icon(u"search", ThemeColors::hint, 20), QLineEdit::LeadingPosition);
    m_clear
        = addAction(Icons::icon(u"close", ThemeColors::secondary, 20), QLineEdit::TrailingPosition);
    m_clear->setObjectName(QStringLiteral("clearSearch"));
    m_clear->setText(QStringLiteral("Clear search"));
    m_clear->setToolTip(QStringLiteral("Clear search"));
    m_clear->setVisible(false); // nothing is stored yet
    connect(m_clear, &QAction::triggered, this, [this] {
        clear();
        search(QString());
    });

    if (searches == Searches::asYouType) {
        m_timer = new QTimer(this);
        m_timer->setSingleShot(true);
        m_timer->setInterval(kPause);
        connect(m_timer, &QTimer::timeout, this, [this] { search(text()); });
        // Edits only: filling the box with the stored search is no search of its own.
        connect(this, &QLineEdit::textEdited, m_timer, qOverload<>(&QTimer::start));
    } else {
        connect(this, &QLineEdit::returnPressed, this, [this] { search(text()); });
    }
}

void AdminSearchField::showStored(const QString &stored)
{
    // Only the typed side is trimmed, so `stored` must come trimmed already. With "abc" stored and
    // "abc " in the box nothing is rewritten, which keeps the blank and the cursor for whoever is
    // still typing.
    if (text().trimmed() != stored) {
        setText(stored);
    }
    m_clear->setVisible(m_clearable && !stored.isEmpty());
}

void AdminSearchField::setClearable(bool clearable)
{
    // Offering the icon again shows nothing by itself; it returns with the next showStored() that
    // carries a search.
    m_clearable = clearable;
    if (!clearable) {
        m_clear->setVisible(false);
    }
}

void AdminSearchField::search(const QString &text)
{
    if (m_timer) {
        m_timer->stop(); // the clear icon's search is the last word
    }
    if (m_onSearch) {
        m_onSearch(text);
    }
}
