#pragma once

#include "models/member/payment.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

class AsyncValueViewBase;
class ProviderContainer;
class ScaledPicture;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QVBoxLayout;
class QuibButton;

/// Reports a payment made outside the app for staff review: the method used, the transaction
/// reference, a note and a screenshot as proof. The "Pay manually" tab of the pay-order screen;
/// a successful report closes that screen.
class SubmitPaymentScreen : public QWidget
{
    Q_OBJECT

public:
    SubmitPaymentScreen(
        qint64 orderId, QString orderTitle, QString amountLabel, QWidget *parent = nullptr);
    ~SubmitPaymentScreen() override;

    [[nodiscard]] AsyncValueViewBase &view() const { return *m_view; }
    /// The chosen method's code (which may be empty); none while no method is chosen.
    [[nodiscard]] const std::optional<QString> &chosenMethod() const { return m_chosen; }
    /// The upload copy of the proof picture; empty while none is picked.
    [[nodiscard]] QString proofPath() const;
    /// The text of the error box; empty while it is hidden.
    [[nodiscard]] const QString &errorText() const { return m_error; }
    [[nodiscard]] bool isBusy() const { return m_busy; }

    void chooseMethod(const QString &code);
    /// Makes the picture at `path` the proof, as choosing it in the dialog does (scaled and
    /// re-encoded into a private copy); false, with a message, when it cannot be read.
    bool useProofPicture(const QString &path);
    /// Opens the file dialog for the proof picture.
    void pickProof();
    void submit();

private:
    static QCoro::Task<> upload(QPointer<SubmitPaymentScreen> self, ProviderContainer *container,
        qint64 orderId, QString code, QString reference, QString note,
        std::shared_ptr<ScaledPicture> proof);
    QWidget *build(const std::vector<PaymentMethod> &methods, AsyncValueViewBase &view);
    void renderMethods();
    void renderProof();
    void setError(const QString &text);
    void setBusy(bool busy);
    void setProgress(qint64 sent, qint64 total);

    qint64 m_orderId;
    QString m_title;
    QString m_amountLabel;

    // The form's state outlives a reload of the methods.
    std::vector<PaymentMethod> m_methods;
    std::optional<QString> m_chosen;
    QString m_reference;
    QString m_note;
    std::shared_ptr<ScaledPicture> m_proof;
    bool m_busy = false;
    QString m_error;

    AsyncValueViewBase *m_view = nullptr;
    QPointer<QVBoxLayout> m_tiles;
    QPointer<QVBoxLayout> m_proofBox;
    QPointer<QuibButton> m_choose;
    QPointer<QLabel> m_errorBox;
    QPointer<QProgressBar> m_progress;
    QPointer<QuibButton> m_submit;
};
