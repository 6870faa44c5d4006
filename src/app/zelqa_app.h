#pragma once

#include <QWidget>

class Navigator;

/// The application window: title "Zelqa", the light theme, and the root navigator whose
/// first page is the auth gate, all inside the desktop frame.
class ZelqaApp : public QWidget
{
    Q_OBJECT

public:
    explicit ZelqaApp(QWidget *parent = nullptr);
    ~ZelqaApp() override;

    [[nodiscard]] Navigator &navigator() const { return *m_navigator; }

protected:
    /// Pages with unsaved work are asked first; the window closes once they all let go.
    void closeEvent(QCloseEvent *event) override;

private:
    Navigator *m_navigator;
    bool m_pagesLetGo = false;
};
