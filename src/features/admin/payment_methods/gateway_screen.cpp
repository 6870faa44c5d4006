/*
 * Builds an editor from a gateway's own list of fields and sends the result to the payment
 * gateways repository. The constructor turns the fields into text inputs, switches and drop-downs
 * filled from m_draft, then adds the callback card and the buttons. Switch and mode changes go
 * into m_draft at once, while typed text stays in its inputs until draft() gathers it. Saving runs
 * through the form to send(); testing passes the repository the gateway's key alone.
 */
#include "features/admin/payment_methods/gateway_screen.h"

#include "core/providers/provider_container.h"
#include "features/admin/admin_action.h"
#include "features/admin/admin_form_fields.h"
#include "theme/theme_colors.h"
#include "widgets/forms/form_field.h"
#include "widgets/prompts/notice.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_card.h"
#include "widgets/text/labels.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace gateway_screen {

// These words are both the drop-down's values and what lands in the draft's mode; the readable
// captions are set apart from them in addField().
const QString kSandbox = QStringLiteral("sandbox");
const QString kLive = QStringLiteral("live");

/// The caption over the address, naming the gateway whose dashboard takes it.
QString callbackCaption(const QString &label)
{
    return QStringLiteral("Callback URL (paste on the ") + label + QStringLiteral(" dashboard)");
}

/// Keys are pasted, not written: no word guessing, no capitals added.
void quietKeyboard(QLineEdit *input)
{
    input->setInputMethodHints(
        input->inputMethodHints() | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
}

} // namespace gateway_screen

// The base is initialised first, so it reads gateway.label before the gateway is moved away.
// m_draft is built from m_gateway, not from the moved parameter, and so relies on m_gateway being
// declared before it. addField() takes its starting values from m_draft.
GatewayScreen::GatewayScreen(GatewaySetting gateway, QWidget *parent)
    : AdminFormScaffold(gateway.label, QStringLiteral("Save"), {}, parent)
    , m_gateway(std::move(gateway))
    , m_draft(GatewayDraft::of(m_gateway))
{
    using namespace gateway_screen;
    for (const GatewayField &field : m_gateway.fields) {
        addField(field);
    }
    if (m_gateway.callbackUrl) {
        addCallbackCard(*m_gateway.callbackUrl);
    }
    placeSubmitInline();
    setOnSave([this] { return send(); });
    m_test
        = addButton(QStringLiteral("Test connection"), QuibVariant::secondary, [this] { test(); });
    m_test->setObjectName(QStringLiteral("testConnection"));
}

GatewayScreen::~GatewayScreen() = default;

void GatewayScreen::addField(const GatewayField &field)
{
    using namespace gateway_screen;
    switch (field.kind()) {
    case GatewayFieldKind::Text:
    case GatewayFieldKind::Secret: {
        if (m_text.contains(field.key)) {
            return; // a key listed twice is one value
        }
        FormField *input = form().addField(field.key, field.label);
        quietKeyboard(input->input());
        if (field.kind() == GatewayFieldKind::Secret) {
            input->setSecret(false);
            input->input()->setStyleSheet(
                QStringLiteral("lineedit-password-character: %1;").arg(kMask.unicode()));
            // The page's style sheet is in force already and read the field without this one.
            input->input()->ensurePolished();
            // The placeholder tells whether a secret is already stored, since the field itself
            // does not show it.
            input->input()->setPlaceholderText(field.isSet
                    ? QStringLiteral("Saved. Leave blank to keep")
                    : QStringLiteral("Paste here"));
        }
        input->setText(m_draft.text.value(field.key));
        m_text.insert(field.key, input);
        return;
    }
    case GatewayFieldKind::Toggle: {
        // A toggle field stands for the one enabled flag, whatever its key, so the caption is
        // fixed and field.label is not used.
        auto *toggle = new FeaturedSwitch(QStringLiteral("Show at checkout"), {}, m_draft.enabled,
            [this](bool on) { setEnabled(on); });
        toggle->setObjectName(field.key);
        m_switches.append(toggle);
        form().addWidget(toggle);
        return;
    }
    case GatewayFieldKind::Mode: {
        auto *mode = new StatusDropdown(m_draft.mode, {}, { kSandbox, kLive });
        mode->setLabel(kSandbox, QStringLiteral("Sandbox (testing)"));
        mode->setLabel(kLive, QStringLiteral("Live (real money)"));
        mode->setObjectName(field.key);
        // activated is emitted for a user's choice, not for a value set in code, so setMode() can
        // update the other drop-downs without being called again from here.
        connect(mode, &QComboBox::activated, this,
            [this, mode](int index) { setMode(mode->itemData(index).toString(), mode); });
        m_modes.append(mode);
        form().addWidget(new LabeledInput(field.label, mode));
        return;
    }
    }
}

void GatewayScreen::addCallbackCard(const QString &address)
{
    using namespace gateway_screen;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    QLabel *caption = labels::styled(
        callbackCaption(m_gateway.label), { 12, QFont::Medium, ThemeColors::secondary }, content);
    column->addWidget(caption);

    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    m_callback = labels::styled(address, { 13, QFont::Normal, ThemeColors::onSurface }, content);
    m_callback->setObjectName(QStringLiteral("callbackUrl"));
    m_callback->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    row->addWidget(m_callback, 1);
    m_copy = new QuibButton(
        QStringLiteral("Copy"), [this] { copyCallback(); }, QuibVariant::ghost,
        QStringLiteral("content_copy"));
    m_copy->setObjectName(QStringLiteral("copyCallback"));
    row->addWidget(m_copy, 0, Qt::AlignVCenter);
    column->addLayout(row);
    form().addWidget(new QuibCard(content, 14));
}

// Starts from m_draft, which already holds the current flag and mode, and lays the inputs' present
// text over it. m_draft itself is left unchanged.
GatewayDraft GatewayScreen::draft() const
{
    GatewayDraft draft = m_draft;
    for (auto it = m_text.cbegin(); it != m_text.cend(); ++it) {
        draft.text.insert(it.key(), it.value()->text());
    }
    return draft;
}

void GatewayScreen::setEnabled(bool enabled)
{
    m_draft.enabled = enabled;
    for (FeaturedSwitch *toggle : std::as_const(m_switches)) {
        toggle->setValue(enabled);
    }
}

// Skips the drop-down the choice came from, as it already shows the new mode.
void GatewayScreen::setMode(const QString &mode, const StatusDropdown *from)
{
    m_draft.mode = mode;
    for (StatusDropdown *other : std::as_const(m_modes)) {
        if (other != from) {
            other->setValue(mode);
        }
    }
}

void GatewayScreen::copyCallback()
{
    // A gateway without a callback address has no card, and m_callback stays null.
    if (!m_callback) {
        return;
    }
    QGuiApplication::clipboard()->setText(m_callback->text());
    showNotice(this, QStringLiteral("Callback URL copied."));
}

// Submits the form instead of calling send() directly, so a save from code takes the form's own
// path, with send() as its save handler.
void GatewayScreen::save()
{
    form().submit();
}

QCoro::Task<> GatewayScreen::send()
{
    PaymentGatewaysRepository &repository = providers().read(paymentGatewaysRepositoryProvider);
    // The screen may be destroyed while the request is pending, so a guarded pointer is taken
    // before the wait and handed to closeWith().
    QPointer<GatewayScreen> self(this);
    // draft() is read as the request starts; text typed after that is not part of this save. When
    // the repository returns no message, "Saved." is used.
    const std::optional<QString> said = co_await repository.save(m_gateway, draft());
    closeWith(self, said.value_or(QStringLiteral("Saved.")), true);
}

// Does nothing while the screen is busy, so a test cannot start on top of running work. Only the
// key is passed, not draft(), so edits not yet saved are not handed to the test.
void GatewayScreen::test()
{
    if (isBusy()) {
        return;
    }
    FormFrame *form = &this->form();
    AdminAction(this)
        .busy([form](bool busy) { form->setBusy(busy); })
        .notice(QStringLiteral("Connected."))
        .send([repository = &providers().read(paymentGatewaysRepositoryProvider),
                  key = m_gateway.key]() -> QCoro::Task<QString> {
            const std::optional<QString> said = co_await repository->test(key);
            co_return said.value_or(QString());
        });
}
