#pragma once

#include "core/json_fwd.h"
#include "core/providers/provider_container.h"
#include "widgets/page_scaffold.h"

#include <QCoro/QCoroTask>
#include <QPointer>

class FormField;
class QuibButton;
class TextAreaField;

/// Asks the server to delete the account (password and an optional reason), then signs out.
class DeleteAccountScreen : public PageScaffold
{
    Q_OBJECT

public:
    explicit DeleteAccountScreen(QWidget *parent = nullptr);
    ~DeleteAccountScreen() override;

private:
    void submit();
    void send();

    /// After the server accepted the request: tells the member (while `screen` is shown) and
    /// signs out. Runs to its end whether or not the screen is still there.
    static QCoro::Task<> finish(ProviderContainer *container, QPointer<DeleteAccountScreen> screen,
                                QString message);

    FormField *m_password = nullptr;
    TextAreaField *m_reason = nullptr;
    QuibButton *m_delete = nullptr;
    bool m_confirming = false;
};
