#pragma once

// What the learning screen tests read off a page: its section headers and tiles, in order.

#include "features/learning/learning_widgets.h"
#include "widgets/pages/navigator.h"

#include <QLabel>
#include <QStringList>
#include <QWidget>

namespace learning_pages {

// Only what is on screen counts: a body replaced a moment ago waits hidden for deletion.

/// The titles of the page's section headers as given (the labels show them in capitals).
inline QStringList sectionTitles(const QWidget &page)
{
    QStringList titles;
    for (const auto *header : page.findChildren<SectionHeader *>()) {
        if (!header->isVisible()) {
            continue; // a page shown before, on its way out
        }
        titles << header->findChild<QLabel *>(QStringLiteral("sectionTitle"))->text();
    }
    return titles;
}

inline QStringList capitals(QStringList titles)
{
    for (QString &title : titles) {
        title = title.toUpper();
    }
    return titles;
}

/// The names of the page's tiles of one kind, in order.
template <typename Tile> QStringList tileNames(const QWidget &page)
{
    QStringList names;
    for (const auto *tile : page.findChildren<Tile *>()) {
        if (!tile->isVisible()) {
            continue;
        }
        names << tile->accessibleName();
    }
    return names;
}

/// The texts of the page's empty notes.
inline QStringList notes(const QWidget &page)
{
    QStringList texts;
    for (const auto *label : page.findChildren<QLabel *>(QStringLiteral("emptyNoteText"))) {
        if (!label->isVisible()) {
            continue;
        }
        texts << label->text();
    }
    return texts;
}

/// The application's navigator, shown, for screens that open others.
struct AppWindow
{
    AppWindow()
    {
        setAppNavigator(&navigator);
        navigator.setRoot(new QWidget);
        navigator.resize(900, 700);
        navigator.show();
    }
    ~AppWindow() { setAppNavigator(nullptr); }
    AppWindow(const AppWindow &) = delete;
    AppWindow &operator=(const AppWindow &) = delete;

    Navigator navigator;
};

} // namespace learning_pages
