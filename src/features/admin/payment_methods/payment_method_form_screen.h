#pragma once

#include "data/admin/admin_system_repository.h"
#include "features/admin/admin_form_scaffold.h"

#include <optional>

class ImageUploadField;

/// Adds a manual payment method, or edits one and uploads its QR code. The code is given once,
/// when the method is made; the QR code only once the method exists, stored as soon as it is
/// picked.
class PaymentMethodFormScreen : public AdminFormScaffold
{
    Q_OBJECT

public:
    explicit PaymentMethodFormScreen(
        std::optional<AdminPaymentMethod> method, QWidget *parent = nullptr);
    ~PaymentMethodFormScreen() override;

    [[nodiscard]] bool isEnabledOn() const { return m_enabled; }
    /// Null for a new method.
    [[nodiscard]] ImageUploadField *qrField() const { return m_qr; }

    /// What a save sends, as typed; a sort order that does not read stands at 0 here, and
    /// the field's rule stops such a save first.
    [[nodiscard]] PaymentMethodDraft draft() const;

private:
    std::optional<qint64> m_id;
    bool m_enabled;
    ImageUploadField *m_qr = nullptr;
};
