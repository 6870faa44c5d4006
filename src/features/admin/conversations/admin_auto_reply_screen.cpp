/*
 * Shows the auto-reply settings as a form and stores them again. The constructor starts the load
 * and build() makes the fields from its answer, so save() can read the widgets only after that.
 * minutesFrom() is the single judge of the waiting time, used by the field's rule and by save().
 * The message is held to kMaxMessage while it is typed, with a counter beneath it.
 */
#include "features/admin/conversations/admin_auto_reply_screen.h"

#include "core/action_runner.h"
#include "data/admin/admin_repository.h"
#include "features/admin/admin_form_fields.h"
#include "theme/theme_colors.h"
#include "widgets/forms/form_field.h"
#include "widgets/prompts/notice.h"
#include "widgets/text/labels.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace admin_auto_reply_screen {

// Gives for example 12/1000. The length is in UTF-16 units, as QString counts, so most emoji take
// two.
QString counterText(qsizetype length)
{
    return QStringLiteral("%1/%2").arg(length).arg(AdminAutoReplyScreen::kMaxMessage);
}

} // namespace admin_auto_reply_screen

AdminAutoReplyScreen::AdminAutoReplyScreen(QWidget *parent)
    : AdminFormScaffold(QStringLiteral("Auto-reply"), QStringLiteral("Save"), {}, parent)
{
    setObjectName(QStringLiteral("adminAutoReply"));
    // One thing to mend at a time: the waiting time first, then the message.
    form().setRuleFailures(FormFrame::RuleFailures::firstField);
    placeSubmitInline();
    AdminRepository *repository = &providers().read(adminRepositoryProvider);
    waitForLoad<AutoReplySettings>(
        QStringLiteral("auto-reply settings"), [repository] { return repository->autoReply(); },
        [this](const AutoReplySettings &settings) { build(settings); });
    setOnSave([this] { return save(); });
}

AdminAutoReplyScreen::~AdminAutoReplyScreen() = default;

// Blanks are trimmed and the rest must be a whole decimal number: " 15 " gives 15, while empty
// text, 1.5, 0 and 1441 give nothing.
std::optional<qint64> AdminAutoReplyScreen::minutesFrom(const QString &text)
{
    bool ok = false;
    const qint64 minutes = text.trimmed().toLongLong(&ok, 10);
    if (!ok || minutes < 1 || minutes > kMaxMinutes) {
        return std::nullopt;
    }
    return minutes;
}

void AdminAutoReplyScreen::build(const AutoReplySettings &settings)
{
    using namespace admin_auto_reply_screen;
    using C = ThemeColors;
    addAbove(labels::styled(
        QStringLiteral("When a customer writes and nobody answers within the set time, the "
                       "system sends them this message once. It is sent only once until "
                       "someone replies."),
        { 14, QFont::Normal, C::secondary }));

    auto *switchRow
        = new FeaturedSwitch(QStringLiteral("Auto-reply is on"), {}, settings.enabled, {});
    m_toggle = switchRow->toggle();
    m_toggle->setObjectName(QStringLiteral("enabled"));
    addWidget(switchRow);

    m_minutes = addField(QStringLiteral("minutes"), QStringLiteral("Wait this many minutes first"),
        { { [](const QString &text) { return minutesFrom(text).has_value(); },
            QStringLiteral("Waiting time must be 1 to 1440 minutes.") } });
    m_minutes->setHelp(QStringLiteral("1 to 1440 (24 hours)"));
    m_minutes->input()->setInputMethodHints(Qt::ImhDigitsOnly);
    // The stored value goes in as it came; one out of range is left to the rule above.
    m_minutes->setText(settings.minutes);
    form().submitOnEnter(m_minutes);

    m_message = addTextArea(QStringLiteral("message"), QStringLiteral("Message"), 4, 8,
        { form_rules::filled(QStringLiteral("Write the auto-reply message.")) });
    m_message->setHelp(QStringLiteral("Sent in English. Write {name} where the customer's name "
                                      "should go."));
    m_message->helpLabel()->setWordWrap(true);
    m_message->setText(settings.message.left(kMaxMessage));
    // The stored message is set before the handler below is connected, so the counter needs its
    // first value here.
    m_counter
        = labels::styled(counterText(m_message->text().size()), { 12, QFont::Normal, C::hint });
    m_counter->setObjectName(QStringLiteral("messageCounter"));
    m_counter->setAlignment(Qt::AlignRight);
    addWidget(m_counter);
    QPlainTextEdit *area = m_message->textArea();
    connect(area, &QPlainTextEdit::textChanged, this, [this, area] {
        const QString text = area->toPlainText();
        // The cut is made at the end: with 998 characters, pasting 5 at position 10 gives 1003, so
        // the last 3 of the old text go while the cursor stays at 15.
        if (text.size() > kMaxMessage) {
            // Typing or pasting past the limit keeps what fits.
            QTextCursor cursor = area->textCursor();
            const int position = std::min<int>(cursor.position(), kMaxMessage);
            // Setting the text emits textChanged again, and that inner call updates the counter,
            // which is why this one returns early. It also resets the cursor, so the position is
            // worked out before and put back after.
            area->setPlainText(text.left(kMaxMessage));
            cursor.setPosition(position);
            area->setTextCursor(cursor);
            return;
        }
        m_counter->setText(admin_auto_reply_screen::counterText(text.size()));
    });
}

QCoro::Task<> AdminAutoReplyScreen::save()
{
    // Read before the request: the form may change or close while it runs.
    const bool enabled = m_toggle->isChecked();
    const QString message = m_message->text().trimmed();
    // The field's rule uses the same function, so once it has held, the fallback of 0 is not
    // reached.
    const qint64 minutes = minutesFrom(m_minutes->text()).value_or(0);
    const QPointer<AdminAutoReplyScreen> self(this);
    AdminRepository &repository = providers().read(adminRepositoryProvider);
    co_await repository.saveAutoReply(enabled, message, minutes);
    if (self) {
        showNotice(self, QStringLiteral("Auto-reply settings saved."));
    }
}
