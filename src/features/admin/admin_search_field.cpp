#include "features/admin/admin_search_field.h"

#include "theme/icons.h"
#include "theme/theme_colors.h"

#include <QAction>
#include <QTimer>

AdminSearchField::AdminSearchField(const QString &hint, OnSearch onSearch,
                                   std::optional<std::chrono::milliseconds> debounce,
                                   QWidget *parent)
    : QLineEdit(parent), m_onSearch(std::move(onSearch))
{
    setObjectName(QStringLiteral("adminSearch"));
    setPlaceholderText(hint);
    setAccessibleName(hint);
    setClearButtonEnabled(true);
    if (auto *clear = findChild<QAction *>(QStringLiteral("_q_qlineeditclearaction"))) {
        clear->setToolTip(QStringLiteral("Clear search"));
    }
    addAction(Icons::icon(u"search", ThemeColors::hint, 20), QLineEdit::LeadingPosition);

    if (debounce) {
        m_timer = new QTimer(this);
        m_timer->setSingleShot(true);
        m_timer->setInterval(*debounce);
        connect(m_timer, &QTimer::timeout, this, [this] { m_onSearch(text()); });
        // Edits only (the clear button's too): filling the box with the stored search is no
        // search of its own.
        connect(this, &QLineEdit::textEdited, m_timer, qOverload<>(&QTimer::start));
    } else {
        connect(this, &QLineEdit::returnPressed, this, [this] { m_onSearch(text()); });
        connect(this, &QLineEdit::textEdited, this, [this](const QString &now) {
            if (now.isEmpty()) {
                m_onSearch(now);
            }
        });
    }
}
