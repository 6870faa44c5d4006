#pragma once

#include "widgets/pages/navigator.h"
#include "widgets/prompts/bottom_sheet.h"
#include "widgets/prompts/prompt_dialog.h"
#include "widgets/quib/quib_button.h"

#include <QLabel>
#include <QTest>
#include <algorithm>

/// The application's navigator on screen with a first page, for screens that open and close
/// others and show notices. Declare it after the TestApp, so it goes first.
struct ShownNavigator
{
    ShownNavigator()
    {
        setAppNavigator(&navigator);
        navigator.setRoot(new QWidget);
        navigator.resize(900, 900);
        navigator.show();
    }
    ~ShownNavigator() { setAppNavigator(nullptr); }
    ShownNavigator(const ShownNavigator &) = delete;
    ShownNavigator &operator=(const ShownNavigator &) = delete;

    [[nodiscard]] bool noticeShown(const QString &text) const
    {
        const auto labels = navigator.findChildren<QLabel *>(QStringLiteral("noticeText"));
        return std::any_of(
            labels.begin(), labels.end(), [&](QLabel *label) { return label->text() == text; });
    }

    /// The prompt sheet that is open, or null.
    [[nodiscard]] BottomSheet *sheet() const { return navigator.findChild<BottomSheet *>(); }

    /// The open prompt, a sheet or a dialog, or null.
    [[nodiscard]] QWidget *prompt() const
    {
        if (BottomSheet *open = sheet()) {
            return open;
        }
        const auto dialogs = navigator.findChildren<PromptDialog *>();
        const auto shown = std::find_if(dialogs.begin(), dialogs.end(),
            [](PromptDialog *dialog) { return dialog->isVisible(); });
        return shown == dialogs.end() ? nullptr : *shown;
    }

    /// Presses `button` ("promptConfirm", "promptCancel") of the open prompt and
    /// waits for it to close.
    void answer(const char *button)
    {
        QTRY_VERIFY(prompt());
        QTest::mouseClick(prompt()->findChild<QuibButton *>(QLatin1String(button)), Qt::LeftButton);
        QTRY_VERIFY(!prompt());
    }

    /// Presses `button` of the open prompt without waiting for it to close: a refused send
    /// opens it again at once.
    void press(const char *button)
    {
        QTRY_VERIFY(prompt());
        QTest::mouseClick(prompt()->findChild<QuibButton *>(QLatin1String(button)), Qt::LeftButton);
    }

    Navigator navigator;
};
