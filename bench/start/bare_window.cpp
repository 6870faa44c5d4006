// The yardstick for the client's start: a plain Qt Widgets window with a two-field form.

#include <QApplication>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Declared after the application object, so it is destroyed before it, as Qt requires of
    // widgets.
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    // Installed on the window, the layout makes the widgets added below its children, so they are
    // freed with it and need no delete here.
    auto *form = new QFormLayout(&window);
    auto *email = new QLineEdit;
    email->setPlaceholderText(QStringLiteral("you@example.com"));
    auto *password = new QLineEdit;
    password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Email Address"), email);
    form->addRow(QStringLiteral("Password"), password);
    form->addRow(new QPushButton(QStringLiteral("Sign in")));
    window.resize(480, 320);
    window.show();
    email->setFocus();
    return QApplication::exec();
}
