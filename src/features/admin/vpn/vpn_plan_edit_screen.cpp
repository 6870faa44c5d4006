/*
 * Builds the form that edits one plan and turns its fields back into the JSON that a save sends.
 * The constructor fills the fields from the plan and keeps what one shilling buys in the three
 * currencies. Typing in a price field runs convertFrom, which goes through shillings to write the
 * other two. A save takes the plan's id and body() before it awaits the repository, then passes
 * the reply's message to finish. The field rules and body() read numbers through the same two
 * parsers, so a text that passes its rule also parses when it is sent.
 */
#include "features/admin/vpn/vpn_plan_edit_screen.h"

#include "core/format.h"
#include "core/json.h"
#include "data/admin_vpn_api.h"
#include "features/admin/vpn/vpn_common.h"
#include "widgets/form_field.h"
#include "widgets/form_frame.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <cmath>
#include <nlohmann/json.hpp>

namespace vpn_plan_edit_screen {

const QString kNotNumbers = QStringLiteral("Fill in every field with a number.");
const QStringList kCurrencies
    = { QStringLiteral("usd"), QStringLiteral("cny"), QStringLiteral("tzs") };

// Needs both the conversion and the digit pattern to succeed on the trimmed text: " 12 " gives 12
// and "-3" gives -3, while "1.5", an empty text or a number too big for 64 bits gives nothing.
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

// Only a null value takes the fallback; a stored 0 or empty string is shown as it is.
QString textOr(const Json &plan, const char *key, const QString &fallback)
{
    const Json &value = vpnField(plan, key);
    return value.is_null() ? fallback : json::textForm(value);
}

// A rate that is not a number becomes 0, which canConvert reads as having no rate.
double rateOf(const Json &rates, const char *key)
{
    const Json &value = vpnField(rates, key);
    return value.is_number() ? value.get<double>() : 0.0;
}

/// A converted price as its field shows it: cents for dollars, whole yuan (at least 1),
/// shillings to the hundred.
QString priceText(const QString &target, double raw)
{
    // 3.456 becomes 345.6 cents, rounds to 346 and shows as "3.46"; the fixed two decimals also
    // turn 3.5 into "3.50".
    if (target == QLatin1String("usd")) {
        return QString::number(double(format::roundHalfAwayFromZero(raw * 100)) / 100, 'f', 2);
    }
    // 9.6 shows as "10", and 0.3, which would round to 0, is raised to "1".
    if (target == QLatin1String("cny")) {
        return QString::number(std::max<qint64>(1, format::roundHalfAwayFromZero(raw)));
    }
    // 12345 is 123.45 hundreds, which rounds to 123 and shows as "12300". The text carries no
    // grouping marks, so decimalNumber can read it back.
    return QString::number(format::roundHalfAwayFromZero(raw / 100) * 100);
}

} // namespace vpn_plan_edit_screen

// m_active is taken from the plan before the body runs, because the "On sale" switch gets its
// starting state from it and body() sends it even if the switch is not touched.
VpnPlanEditScreen::VpnPlanEditScreen(const Json &plan, const Json &rates, QWidget *parent)
    : AdminFormScaffold(
        json::textForm(vpnField(plan, "code")).toUpper(), QStringLiteral("Save plan"), {}, parent)
    , m_plan(std::make_unique<Json>(plan))
    , m_active(json::isTrue(plan, "is_active"))
{
    using namespace vpn_plan_edit_screen;
    setObjectName(QStringLiteral("vpnPlanEditor"));
    // The rates are per shilling, so the shilling's own is 1. With that entry convertFrom can
    // treat the three currencies alike.
    m_perTzs = { { QStringLiteral("usd"), rateOf(rates, "USD") },
        { QStringLiteral("cny"), rateOf(rates, "CNY") }, { QStringLiteral("tzs"), 1.0 } };
    form().setRuleFailures(FormFrame::RuleFailures::notice);
    placeSubmitInline();

    addSwitch(QStringLiteral("On sale"), {}, m_active, [this](bool on) { m_active = on; })
        ->toggle()
        ->setObjectName(QStringLiteral("onSale"));
    addField(QStringLiteral("name"), QStringLiteral("Name"), { nameRule() })
        ->setText(textOr(plan, "name", {}));
    addField(QStringLiteral("days"), QStringLiteral("Days"), { wholeRule() })
        ->setText(textOr(plan, "days", {}));
    addField(QStringLiteral("max_devices"), QStringLiteral("Devices allowed"), { wholeRule() })
        ->setText(textOr(plan, "max_devices", {}));
    // The check also keeps the divisions below away from a zero rate. With 0.0004 dollars and
    // 0.0028 yuan to the shilling, the note gives 0.0028 / 0.0004 = 7.00 yuan and 1 / 0.0004 =
    // 2500 shillings to the dollar. Without both rates there is no switch either; m_auto then
    // stays true, and convertFrom stops at its own canConvert check.
    if (canConvert()) {
        const double perUsd = m_perTzs[QStringLiteral("usd")];
        QLabel *note = vpnNote(QStringLiteral("Today's rate: $1 = ¥")
            + QString::number(m_perTzs[QStringLiteral("cny")] / perUsd, 'f', 2)
            + QStringLiteral(" = TSh ")
            + format::grouped(format::roundHalfAwayFromZero(1 / perUsd)));
        note->setObjectName(QStringLiteral("rateNote"));
        form().addWidget(note);
        addSwitch(QStringLiteral("Convert prices automatically"), {}, m_auto,
            [this](bool on) { m_auto = on; })
            ->toggle()
            ->setObjectName(QStringLiteral("autoConvert"));
    }
    // Paired with kCurrencies by position, so a change to the order of one list must be made in
    // the other too.
    const QStringList captions = { QStringLiteral("Price USD ($)"), QStringLiteral("Price CNY (¥)"),
        QStringLiteral("Price TZS (TSh), 0 hides TZS") };
    for (int i = 0; i < kCurrencies.size(); ++i) {
        const QString currency = kCurrencies[i];
        // Serves as both the plan's key and the field's name; body() looks the field up by the
        // same "price_usd", "price_cny" and "price_tzs".
        const QString key = QStringLiteral("price_") + currency;
        FormField *field = addField(key, captions[i], { decimalRule() });
        // The temporary from toLatin1 lives until the end of this statement, so the pointer is
        // valid for the whole textOr call.
        field->setText(textOr(plan, key.toLatin1().constData(), QStringLiteral("0")));
        field->input()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        // Only what the admin types converts; the fields written here start nothing.
        connect(field->input(), &QLineEdit::textEdited, this,
            [this, currency] { convertFrom(currency); });
        // The loop stores a field for every entry of kCurrencies, which lets convertFrom use its
        // targets without a null check.
        m_prices.insert(currency, field);
    }

    setOnSave([self = QPointer(this)]() -> QCoro::Task<> {
        // Read before the request: the editor may be gone when it returns.
        const qint64 id = json::requiredId(*self->m_plan);
        std::optional<Json> sent = self->body();
        if (!sent) {
            co_return; // the rules hold, so this does not happen
        }
        AdminVpnRepository &repository = providers().read(adminVpnRepositoryProvider);
        const QString message = co_await repository.updatePlan(id, std::move(*sent));
        finish(self, message, adminVpnPlansProvider);
    });
}

// Defined here because the header only forward-declares Json, and deleting what m_plan holds needs
// the complete type.
VpnPlanEditScreen::~VpnPlanEditScreen() = default;

double VpnPlanEditScreen::perTzs(const QString &currency) const
{
    return m_perTzs.value(currency, 0.0);
}

bool VpnPlanEditScreen::canConvert() const
{
    return perTzs(QStringLiteral("usd")) > 0 && perTzs(QStringLiteral("cny")) > 0;
}

// Null for a currency that has no field.
FormField *VpnPlanEditScreen::priceField(const QString &currency) const
{
    return m_prices.value(currency);
}

// Turns the typed price into shillings, then multiplies by the target's rate. With 0.0004 dollars
// and 0.0028 yuan to the shilling, 10 typed in dollars is 10 / 0.0004 = 25000 shillings, so the
// yuan field gets "70" and the shilling field "25000".
void VpnPlanEditScreen::convertFrom(const QString &source)
{
    using namespace vpn_plan_edit_screen;
    // Looking up an unknown source with [] below would insert a null field, hence the contains
    // check. Past this line the divisor is above 0: both foreign rates were checked and the
    // shilling's is 1.
    if (!m_auto || !canConvert() || !m_prices.contains(source)) {
        return;
    }
    const std::optional<double> value = decimalNumber(m_prices[source]->text());
    // While the text is empty, half typed or 0, the other two prices keep what they had.
    if (!value || *value <= 0) {
        return;
    }
    const double shillings = *value / perTzs(source);
    for (const QString &target : kCurrencies) {
        if (target != source) {
            m_prices[target]->setText(priceText(target, shillings * perTzs(target)));
        }
    }
}

// All or nothing: one text that does not read leaves the whole body out, so a partly filled plan
// is not sent.
std::optional<Json> VpnPlanEditScreen::body() const
{
    using namespace vpn_plan_edit_screen;
    // A field that is not found reads as empty text, which the check below turns down like a blank
    // one.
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
    Json sent = Json::object();
    sent["name"] = name.toStdString();
    sent["days"] = *days;
    sent["max_devices"] = *devices;
    sent["price_usd"] = *usd;
    sent["price_cny"] = *cny;
    sent["price_tzs"] = *tzs;
    sent["is_active"] = m_active;
    return sent;
}
