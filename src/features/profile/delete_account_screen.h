#pragma once

#include "core/providers/provider_container.h"
#include "widgets/pages/page_scaffold.h"

#include <QCoro/QCoroTask>
#include <QPointer>

class FormFrame;

/// Asks the server to delete the account (password and an optional reason), then signs out.
class DeleteAccountScreen : public PageScaffold
{
    Q_OBJECT

public:
    explicit DeleteAccountScreen(QWidget *parent = nullptr);
    ~DeleteAccountScreen() override;

private:
    void confirm();
    void send();

    /// After the server accepted the request: tells the member (while `screen` is shown) and
    /// signs out. Runs to its end whether or not the screen is still there.
    static QCoro::Task<> finish(
        ProviderContainer *container, QPointer<DeleteAccountScreen> screen, QString message);

    FormFrame *m_form = nullptr;
    bool m_confirming = false;
};
