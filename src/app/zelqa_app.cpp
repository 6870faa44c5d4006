#include "app/zelqa_app.h"

#include "app/auth_gate.h"
#include "app/desktop_frame_hook.h"
#include "app/navigator.h"

#include <QVBoxLayout>

ZelqaApp::ZelqaApp(QWidget *parent) : QWidget(parent), m_navigator(new Navigator)
{
    setWindowTitle(QStringLiteral("Zelqa"));
    setMinimumSize(360, 560);
    resize(1280, 820);
    setAppNavigator(m_navigator);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frameAroundNavigator(m_navigator, this));
    m_navigator->setRoot(new AuthGate);
}

ZelqaApp::~ZelqaApp()
{
    setAppNavigator(nullptr);
}
