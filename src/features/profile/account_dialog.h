#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>

class QVBoxLayout;

/// The question and message dialogs of the account screens and the research editor: a title,
/// a text (none when empty), optional content beneath it and one or two buttons. ask() shows
/// it without blocking the event loop.
class AccountDialog : public QDialog
{
    Q_OBJECT

public:
    enum class Accent { primary, danger };

    AccountDialog(const QString &title, const QString &text, QWidget *parent);

    /// Puts `widget` under the text.
    void addContent(QWidget *widget);
    /// `cancelText` closes with no (empty: no such button), `acceptText` with yes, in the accent.
    void setButtons(
        const QString &cancelText, const QString &acceptText, Accent accent = Accent::primary);

    /// Opens `dialog` and ends with true only when it was accepted: a dialog dismissed, or
    /// gone with its parent, counts as no. The caller still owns (and deletes) the dialog.
    [[nodiscard]] static QCoro::Task<bool> ask(AccountDialog *dialog);

private:
    QVBoxLayout *m_content;
    QWidget *m_buttonRow;
};
