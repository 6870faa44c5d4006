/*
 * Builds one form for both adding and editing a payment method; whether the constructor is given a
 * method decides which. The fields hold the typed text under their keys, m_enabled follows the
 * switch, and draft() gathers both into what a save sends. The save handler updates when m_id is
 * set and creates when it is empty, then hands the method list's provider to finish(). The QR
 * picture does not travel with the save: its field calls uploadQr() with the id of the method
 * being edited.
 */
#include "features/admin/payment_methods/payment_method_form_screen.h"

#include "core/providers/provider_container.h"
#include "data/admin/admin_system_repository.h"
#include "features/admin/image_upload_field.h"
#include "widgets/forms/form_field.h"

#include <QLineEdit>

namespace payment_method_form_screen {

// The constructor adds the fields under these keys and draft() looks them up by the same ones. If
// the two differed, draft() would find no field and send an empty text without any error.
const QString kCode = QStringLiteral("code");
const QString kName = QStringLiteral("name");
const QString kDescription = QStringLiteral("description");
const QString kAccount = QStringLiteral("account_number");
const QString kInstructions = QStringLiteral("instructions");
const QString kSort = QStringLiteral("sort_order");

// A number the client cannot read is refused here: sent as 0 it would silently move the method.
FieldRule wholeNumber()
{
    // The same reader that draft() uses, so a text that passes here does not end as the fallback 0
    // there.
    return { [](const QString &text) { return paymentMethodSortOrder(text).has_value(); },
        QStringLiteral("Enter a whole number, such as 0, 7 or -3.") };
}

// Both parameters are taken by value, so they live in the coroutine's own frame while the upload
// is under way, and nothing here touches the form. If the upload throws, the list is not
// invalidated.
QCoro::Task<> uploadQr(qint64 id, QString path)
{
    co_await providers().read(adminSystemRepositoryProvider).uploadPaymentMethodQr(id, path);
    providers().invalidate(adminPaymentMethodsProvider);
}

} // namespace payment_method_form_screen

PaymentMethodFormScreen::PaymentMethodFormScreen(
    std::optional<AdminPaymentMethod> method, QWidget *parent)
    : AdminFormScaffold(method ? method->name : QStringLiteral("New payment method"),
        method ? QStringLiteral("Save changes") : QStringLiteral("Add method"), {}, parent)
    , m_enabled(method ? method->enabled : true)
{
    using namespace payment_method_form_screen;
    if (method) {
        // Left empty for a new method; the save handler takes that as the sign to create.
        m_id = method->id;
    } else {
        // An edit has no code field, so draft() then finds none and leaves the code empty.
        addField(
            kCode, QStringLiteral("Code"), {}, QStringLiteral("Short unique id, e.g. voda, crdb"));
    }
    FormField *name = addField(kName, QStringLiteral("Name"));
    FormField *description = addTextArea(kDescription, QStringLiteral("Description"), 2, 2);
    FormField *account = addField(kAccount, QStringLiteral("Account number"));
    FormField *instructions = addTextArea(kInstructions, QStringLiteral("Instructions"), 3, 3);
    FormField *sort = addField(kSort, QStringLiteral("Sort order"), { wholeNumber() });
    sort->input()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The start value for a new method. An edit replaces it below, where a method without a sort
    // order shows 0 as well.
    sort->setText(QStringLiteral("0"));
    if (method) {
        name->setText(method->name);
        description->setText(method->description.value_or(QString()));
        account->setText(method->accountNumber.value_or(QString()));
        instructions->setText(method->instructions.value_or(QString()));
        sort->setText(QString::number(method->sortOrder.value_or(0)));
    }
    addSwitch(QStringLiteral("Enabled"), {}, m_enabled, [this](bool on) { m_enabled = on; });
    if (method) {
        m_qr = new ImageUploadField(QStringLiteral("QR code"), method->qrUrl,
            [id = method->id](QString path) { return uploadQr(id, path); });
        m_qr->setObjectName(QStringLiteral("qrCode"));
        addWidget(m_qr);
    }
    setOnSave([self = QPointer(this)]() -> QCoro::Task<> {
        // Read before the request: the form may be gone when it returns.
        const std::optional<qint64> id = self->m_id;
        // A copy of what is typed now; typing during the request does not change what is sent.
        const PaymentMethodDraft draft = self->draft();
        AdminSystemRepository &repository = providers().read(adminSystemRepositoryProvider);
        if (id) {
            co_await repository.updatePaymentMethod(*id, draft);
        } else {
            co_await repository.createPaymentMethod(draft);
        }
        const QString notice = id ? QStringLiteral("Saved.") : QStringLiteral("Added.");
        // Reached only when the request did not throw. The pointer may be null by now, as the form
        // can close while the request runs.
        finish(self, notice, adminPaymentMethodsProvider);
    });
}

PaymentMethodFormScreen::~PaymentMethodFormScreen() = default;

PaymentMethodDraft PaymentMethodFormScreen::draft() const
{
    using namespace payment_method_form_screen;
    const auto text = [this](const QString &key) {
        // The field can be missing, as the code is on an edit; it then reads as empty text.
        const FormField *field = form().field(key);
        return field ? field->text() : QString();
    };
    return { .code = text(kCode),
        .name = text(kName),
        .description = text(kDescription),
        .accountNumber = text(kAccount),
        .instructions = text(kInstructions),
        .enabled = m_enabled,
        .sortOrder = paymentMethodSortOrder(text(kSort)).value_or(0) };
}
