#pragma once

#include "widgets/pages/navigator.h"
#include "widgets/prompts/bottom_sheet.h"

#include <QLabel>
#include <QTest>
#include <QWidget>
#include <algorithm>

/// The application's navigator in a window with a blank first page, for screens that open
/// pages, sheets and notices.
struct AppWindow
{
    AppWindow()
    {
        setAppNavigator(&navigator);
        navigator.setRoot(new QWidget);
        navigator.resize(900, 900);
        navigator.show();
    }
    ~AppWindow() { setAppNavigator(nullptr); }
    AppWindow(const AppWindow &) = delete;
    AppWindow &operator=(const AppWindow &) = delete;

    /// Whether a notice with `text` is on screen.
    [[nodiscard]] bool noticeShown(const QString &text) const
    {
        const auto labels = navigator.findChildren<QLabel *>(QStringLiteral("noticeText"));
        return std::any_of(
            labels.begin(), labels.end(), [&](QLabel *label) { return label->text() == text; });
    }

    /// The sheet that is open and not closing, or null.
    [[nodiscard]] BottomSheet *sheet() const
    {
        for (BottomSheet *sheet : navigator.findChildren<BottomSheet *>()) {
            if (!sheet->isClosing()) {
                return sheet;
            }
        }
        return nullptr;
    }

    /// Presses the button named `name` in the open sheet.
    void press(const char *name) const
    {
        BottomSheet *open = sheet();
        QVERIFY(open);
        auto *button = open->findChild<QWidget *>(QLatin1String(name));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    Navigator navigator;
};
