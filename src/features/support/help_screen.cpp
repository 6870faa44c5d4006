/*
 * Builds a page from a card of link rows and a message form. The constructor lays out both and
 * fills in the name and email of the signed-in user, if there is one. On submit, send collects the
 * fields by the keys they were added under and hands the form a task that makes the request, then
 * clears the subject and message once it has succeeded.
 */
#include "features/support/help_screen.h"

#include "core/config.h"
#include "core/log.h"
#include "core/open_external.h"
#include "data/member/support_repository.h"
#include "features/auth/auth_controller.h"
#include "features/profile/account_page.h"
#include "theme/theme_colors.h"
#include "widgets/forms/action_row.h"
#include "widgets/forms/form_field.h"
#include "widgets/forms/form_frame.h"
#include "widgets/prompts/notice.h"
#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_text.h"

#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace {

using C = ThemeColors;

} // namespace

const QList<HelpScreen::Link> &HelpScreen::links()
{
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const QList<Link> table = {
        { QStringLiteral("Frequently asked questions"), QStringLiteral("help_outline"),
            QStringLiteral("/faq") },
        { QStringLiteral("About Orlavane"), QStringLiteral("info_outline"),
            QStringLiteral("/about") },
        { QStringLiteral("Terms of service"), QStringLiteral("description"),
            QStringLiteral("/terms") },
        { QStringLiteral("Privacy policy"), QStringLiteral("privacy_tip"),
            QStringLiteral("/privacy") },
    };
    return table;
}

QUrl HelpScreen::linkUrl(const QString &origin, const QString &path)
{
    // The path is appended as it stands, so it has to bring its own leading slash, as the entries
    // of links() do.
    return QUrl(AppConfig::apiBaseFor(origin) + path);
}

HelpScreen::HelpScreen(QWidget *parent)
    : PageScaffold(QStringLiteral("Help & contact"), parent)
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QList<QWidget *> rows;
    for (const Link &link : links()) {
        auto *row = new ActionRow(link.label,
            { link.icon, C::primary, C::onSurface, QFont::Medium, QStringLiteral("open_in_new") });
        row->setObjectName(QStringLiteral("helpLink:") + link.path);
        // The click handler copies this URL, so each row still opens its own page after the loop
        // has ended.
        const QUrl url = linkUrl(AppConfig::webOrigin(), link.path);
        row->setToolTip(url.toString());
        // The outcome of the hand-off is not ours to show.
        connect(row, &QAbstractButton::clicked, this, [url] { openExternal(url); });
        rows << row;
    }
    layout->addWidget(account_page::rowsCard(rows));
    layout->addSpacing(24);
    layout->addWidget(new QuibSectionLabel(tr("Send us a message"), column));
    layout->addSpacing(10);

    // No rules here: the server decides, and its first word shows in red under the fields.
    m_form = new FormFrame({ .submitLabel = tr("Send message"),
        .submitIcon = QStringLiteral("send"),
        .errorStyle = FormFrame::ErrorStyle::text,
        .failures = { FormFrame::Failures::Where::errorSlot, {} } });
    // send() looks the fields up by these same keys, so a key renamed here has to be renamed there
    // too.
    m_form->addField(QStringLiteral("name"), tr("Your name"));
    m_form->addField(QStringLiteral("email"), tr("Email"))
        ->input()
        ->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    m_form->addField(QStringLiteral("subject"), tr("Subject"));
    m_form->addTextArea(QStringLiteral("message"), tr("Message"), 4, 8);
    m_form->setOnSubmit([this] { send(); });
    layout->addWidget(new QuibCard(m_form, 20));

    setBody(account_page::body(column));

    // Taken once: the screen lives on across visits and keeps what was typed.
    if (const auto &user = providers().read(authControllerProvider).state().user) {
        // Without a signed-in user both fields stay empty for the visitor to fill in.
        m_form->field(QStringLiteral("name"))->setText(user->name);
        m_form->field(QStringLiteral("email"))->setText(user->email);
    }
}

HelpScreen::~HelpScreen() = default;

void HelpScreen::send()
{
    // Surrounding blanks are cut off, so a message of spaces alone goes out as an empty text and
    // is left for the server to judge.
    const auto typed
        = [this](const char *key) { return m_form->field(QLatin1String(key))->text().trimmed(); };
    ProviderContainer *container = &providers();
    QPointer<HelpScreen> self(this);
    // The message is put together before the task is handed over, so it carries the text as it
    // stood on submit, whatever is typed while the request runs.
    m_form->run([self, container,
                    message = ContactMessage { typed("name"), typed("email"), typed("subject"),
                        typed("message") }]() -> QCoro::Task<> {
        // An exception from the request leaves the task here, so the fields are cleared only after
        // a success and a failed message is still there to send again.
        const ServerMessage reply
            = co_await container->read(supportRepositoryProvider).sendContactMessage(message);
        // The screen may have gone during the request. Name and email are left filled in for the
        // next message.
        if (self) {
            self->m_form->field(QStringLiteral("subject"))->setText(QString());
            self->m_form->field(QStringLiteral("message"))->setText(QString());
            showNotice(self, reply.text.value_or(QStringLiteral("Message sent.")));
        }
    });
}
