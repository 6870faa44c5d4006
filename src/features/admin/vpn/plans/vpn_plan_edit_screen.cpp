#include "features/admin/vpn/plans/vpn_plan_edit_screen.h"

#include "data/admin/admin_vpn_repository.h"
#include "features/admin/admin_form_fields.h"
#include "features/admin/vpn/vpn_texts.h"
#include "widgets/forms/form_field.h"
#include "widgets/text/labels.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <cmath>

namespace vpn_plan_edit_screen {

const QString kNotNumbers = QStringLiteral("Fill in every field with a number.");
const QString kTooLarge = QStringLiteral("Too large for a price.");
// Forms read best in a column of their own on a wide window.
constexpr int kMaxWidth = 720;
const QStringList kCurrencies
    = { QStringLiteral("usd"), QStringLiteral("cny"), QStringLiteral("tzs") };

std::optional<qint64> wholeNumber(const QString &typed)
{
    static const QRegularExpression digits(QStringLiteral(R"(^[+-]?\d+$)"));
    const QString text = typed.trimmed();
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok || !digits.match(text).hasMatch()) {
        return std::nullopt;
    }
    return value;
}

/// JSON cannot carry NaN or infinity, so neither reads as a number.
std::optional<double> decimalNumber(const QString &typed)
{
    bool ok = false;
    const double value = typed.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

/// A price whose cents a real still counts one by one, so nothing it is worked into (a
/// conversion, the body) is rounded or cut away.
bool heldPrice(double value)
{
    return std::abs(value) * 100 <= 0x1p53;
}

FieldRule wholeRule()
{
    return { [](const QString &text) { return wholeNumber(text).has_value(); }, kNotNumbers };
}

FieldRule decimalRule()
{
    return { [](const QString &text) { return decimalNumber(text).has_value(); }, kNotNumbers };
}

FieldRule nameRule()
{
    return { [](const QString &text) { return !text.trimmed().isEmpty(); }, kNotNumbers };
}

/// A converted price as its field shows it: cents for dollars, whole yuan (at least 1),
/// shillings to the hundred, halves away from zero. Worked out in reals, never through a
/// 64-bit integer, so a large price is written as it is (and refused on save), never wrapped.
QString priceText(const QString &target, double raw)
{
    if (target == QLatin1String("usd")) {
        return QString::number(std::round(raw * 100) / 100, 'f', 2);
    }
    if (target == QLatin1String("cny")) {
        return QString::number(std::max(1.0, std::round(raw)), 'f', 0);
    }
    return QString::number(std::round(raw / 100) * 100, 'f', 0);
}

QCoro::Task<QString> savePlan(VpnId plan, VpnPlanBody body)
{
    // Read here, so a plan without a numeric id fails as the save, sending nothing.
    const qint64 id = plan.required();
    co_return co_await providers().read(adminVpnRepositoryProvider).updatePlan(id, std::move(body));
}

} // namespace vpn_plan_edit_screen

VpnPlanEditScreen::VpnPlanEditScreen(const VpnPlan &plan, const VpnRates &rates, QWidget *parent)
    : AdminFormScaffold(plan.code.toUpper(), QStringLiteral("Save plan"), {}, parent)
    , m_planId(plan.id)
    , m_active(plan.isActive)
{
    using namespace vpn_plan_edit_screen;
    setObjectName(QStringLiteral("vpnPlanEditor"));
    form().setRuleFailures(FormFrame::RuleFailures::notice);
    m_perTzs = { { QStringLiteral("usd"), rates.usd }, { QStringLiteral("cny"), rates.cny },
        { QStringLiteral("tzs"), 1.0 } };

    auto *onSale = new FeaturedSwitch(
        QStringLiteral("On sale"), {}, m_active, [this](bool on) { m_active = on; });
    onSale->toggle()->setObjectName(QStringLiteral("onSale"));
    addWidget(onSale);
    addField(QStringLiteral("name"), QStringLiteral("Name"), { nameRule() })
        ->setText(plan.name.value_or(QString()));
    addField(QStringLiteral("days"), QStringLiteral("Days"), { wholeRule() })
        ->setText(plan.days.value_or(QString()));
    addField(QStringLiteral("max_devices"), QStringLiteral("Devices allowed"), { wholeRule() })
        ->setText(plan.maxDevices.value_or(QString()));
    if (canConvert()) {
        const double perUsd = m_perTzs[QStringLiteral("usd")];
        QLabel *note = labels::note(QStringLiteral("Today's rate: $1 = ¥")
            + QString::number(m_perTzs[QStringLiteral("cny")] / perUsd, 'f', 2)
            + QStringLiteral(" = TSh ") + vpnGrouped(1 / perUsd));
        note->setObjectName(QStringLiteral("rateNote"));
        addWidget(note);
        auto *convert = new FeaturedSwitch(QStringLiteral("Convert prices automatically"), {},
            m_auto, [this](bool on) { m_auto = on; });
        convert->toggle()->setObjectName(QStringLiteral("autoConvert"));
        addWidget(convert);
    }
    const std::optional<QString> prices[] = { plan.priceUsd, plan.priceCny, plan.priceTzs };
    const QStringList captions = { QStringLiteral("Price USD ($)"), QStringLiteral("Price CNY (¥)"),
        QStringLiteral("Price TZS (TSh), 0 hides TZS") };
    for (int i = 0; i < kCurrencies.size(); ++i) {
        const QString currency = kCurrencies[i];
        const QString key = QStringLiteral("price_") + currency;
        FormField *field = addField(key, captions[i], { decimalRule() });
        field->setText(prices[i].value_or(QStringLiteral("0")));
        field->input()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        // Only what the admin types converts; the fields written here start nothing.
        connect(field->input(), &QLineEdit::textEdited, this,
            [this, currency] { convertFrom(currency); });
        m_prices.insert(currency, field);
    }
    setOnSave([this] { return save(); });
}

VpnPlanEditScreen::~VpnPlanEditScreen() = default;

double VpnPlanEditScreen::perTzs(const QString &currency) const
{
    return m_perTzs.value(currency, 0.0);
}

bool VpnPlanEditScreen::canConvert() const
{
    return perTzs(QStringLiteral("usd")) > 0 && perTzs(QStringLiteral("cny")) > 0;
}

FormField *VpnPlanEditScreen::priceField(const QString &currency) const
{
    return m_prices.value(currency);
}

void VpnPlanEditScreen::convertFrom(const QString &source)
{
    using namespace vpn_plan_edit_screen;
    if (!m_auto || !canConvert() || !m_prices.contains(source)) {
        return;
    }
    const std::optional<double> value = decimalNumber(m_prices[source]->text());
    if (!value || *value <= 0 || !heldPrice(*value)) {
        return;
    }
    const double shillings = *value / perTzs(source);
    for (const QString &target : kCurrencies) {
        if (target != source) {
            m_prices[target]->setText(priceText(target, shillings * perTzs(target)));
        }
    }
}

std::optional<VpnPlanBody> VpnPlanEditScreen::body() const
{
    using namespace vpn_plan_edit_screen;
    const auto text = [this](const char *key) {
        const FormField *field = form().field(QLatin1String(key));
        return field ? field->text() : QString();
    };
    const QString name = text("name").trimmed();
    const std::optional<qint64> days = wholeNumber(text("days"));
    const std::optional<qint64> devices = wholeNumber(text("max_devices"));
    const std::optional<double> usd = decimalNumber(text("price_usd"));
    const std::optional<double> cny = decimalNumber(text("price_cny"));
    const std::optional<double> tzs = decimalNumber(text("price_tzs"));
    if (name.isEmpty() || !days || !devices || !usd || !cny || !tzs) {
        return std::nullopt;
    }
    return VpnPlanBody { name, *days, *devices, *usd, *cny, *tzs, m_active };
}

bool VpnPlanEditScreen::pricesHeld()
{
    bool held = true;
    for (FormField *field : std::as_const(m_prices)) {
        const std::optional<double> price = vpn_plan_edit_screen::decimalNumber(field->text());
        if (price && !vpn_plan_edit_screen::heldPrice(*price)) {
            field->setError(vpn_plan_edit_screen::kTooLarge);
            held = false;
        }
    }
    return held;
}

QCoro::Task<> VpnPlanEditScreen::save()
{
    // Nothing is sent while a field does not read or a price is too large to hold.
    std::optional<VpnPlanBody> sent = body();
    if (!sent || !pricesHeld()) {
        co_return;
    }
    const QPointer<VpnPlanEditScreen> self(this);
    const QPointer<ProviderContainer> container(&providers());
    const QString said = co_await vpn_plan_edit_screen::savePlan(m_planId, std::move(*sent));
    // The plans reload though the editor closed meanwhile.
    if (container) {
        container->invalidate(adminVpnPlansProvider);
    }
    closeWith(self, said.isEmpty() ? QStringLiteral("Done.") : said, true);
}
