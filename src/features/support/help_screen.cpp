#include "features/support/help_screen.h"

#include "core/action_runner.h"
#include "core/api_client.h"
#include "core/config.h"
#include "core/log.h"
#include "features/auth/auth_controller.h"
#include "features/profile/account_page.h"
#include "features/profile/action_row.h"
#include "features/profile/form_replies.h"
#include "features/profile/text_area_field.h"
#include "theme/theme_colors.h"
#include "widgets/form_field.h"
#include "widgets/notice.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_text.h"

#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>

namespace {

using C = ThemeColors;

void openInBrowser(const QUrl &url)
{
    // Only web pages leave the application; the outcome of the hand-off is not ours to show.
    if (url.isValid() && (url.scheme() == u"https" || url.scheme() == u"http")) {
        QDesktopServices::openUrl(url);
    } else {
        zLog() << "not opening a link that is not a web page";
    }
}

} // namespace

const QList<HelpScreen::Link> &HelpScreen::links()
{
    static const QList<Link> table = {
        {QStringLiteral("Frequently asked questions"), QStringLiteral("help_outline"),
         QStringLiteral("/faq")},
        {QStringLiteral("About Orlavane"), QStringLiteral("info_outline"),
         QStringLiteral("/about")},
        {QStringLiteral("Terms of service"), QStringLiteral("description"),
         QStringLiteral("/terms")},
        {QStringLiteral("Privacy policy"), QStringLiteral("privacy_tip"),
         QStringLiteral("/privacy")},
    };
    return table;
}

QUrl HelpScreen::linkUrl(const QString &origin, const QString &path)
{
    return QUrl(AppConfig::apiBaseFor(origin) + path);
}

HelpScreen::HelpScreen(QWidget *parent) : PageScaffold(QStringLiteral("Help & contact"), parent)
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QList<QWidget *> rows;
    for (const Link &link : links()) {
        auto *row = new ActionRow(link.label, {link.icon, C::primary, C::onSurface, QFont::Medium,
                                               QStringLiteral("open_in_new")});
        row->setObjectName(QStringLiteral("helpLink:") + link.path);
        const QUrl url = linkUrl(AppConfig::webOrigin(), link.path);
        row->setToolTip(url.toString());
        connect(row, &QAbstractButton::clicked, this, [url] { openInBrowser(url); });
        rows << row;
    }
    layout->addWidget(account_page::rowsCard(rows));
    layout->addSpacing(24);
    layout->addWidget(new QuibSectionLabel(tr("Send us a message"), column));
    layout->addSpacing(10);

    auto *form = new QWidget;
    auto *fields = new QVBoxLayout(form);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(16);
    m_name = new FormField(tr("Your name"), form);
    m_name->setObjectName(QStringLiteral("name"));
    fields->addWidget(m_name);
    m_email = new FormField(tr("Email"), form);
    m_email->setObjectName(QStringLiteral("email"));
    m_email->input()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    fields->addWidget(m_email);
    m_subject = new FormField(tr("Subject"), form);
    m_subject->setObjectName(QStringLiteral("subject"));
    fields->addWidget(m_subject);
    m_message = new TextAreaField(tr("Message"), 4, 8, form);
    m_message->setObjectName(QStringLiteral("message"));
    fields->addWidget(m_message);

    m_error = new QLabel(form);
    m_error->setObjectName(QStringLiteral("formError"));
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    quib::styleText(m_error, 13, QFont::Normal, C::error);
    m_error->hide();
    fields->addWidget(m_error);

    m_send = new QuibButton(tr("Send message"), [this] { send(); }, QuibVariant::primary,
                            QStringLiteral("send"), false, true, form);
    m_send->setObjectName(QStringLiteral("send"));
    fields->addSpacing(4);
    fields->addWidget(m_send);
    layout->addWidget(new QuibCard(form, 20));

    setBody(account_page::body(column));

    // Taken once: the screen lives on across visits and keeps what was typed.
    if (const auto &user = providers().read(authControllerProvider).state().user) {
        m_name->setText(user->name);
        m_email->setText(user->email);
    }
}

HelpScreen::~HelpScreen() = default;

void HelpScreen::setError(const QString &text)
{
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
}

void HelpScreen::send()
{
    if (m_send->isBusy()) {
        return;
    }
    const Json body{{"name", m_name->text().trimmed().toStdString()},
                    {"email", m_email->text().trimmed().toStdString()},
                    {"subject", m_subject->text().trimmed().toStdString()},
                    {"message", m_message->text().trimmed().toStdString()}};
    ProviderContainer *container = &providers();
    QPointer<HelpScreen> self(this);
    actions::run(
            this,
            [self, container, body]() -> QCoro::Task<> {
                const Json reply =
                        co_await container->read(apiClientProvider).post(QStringLiteral("/contact"), body);
                if (self) {
                    self->m_subject->setText(QString());
                    self->m_message->setText(QString());
                    showNotice(self, replyMessage(reply).value_or(QStringLiteral("Message sent.")));
                }
            },
            {.setBusy =
                     [this](bool busy) {
                         m_send->setBusy(busy);
                         if (busy) {
                             setError(QString());
                             m_name->clearError();
                             m_email->clearError();
                             m_subject->clearError();
                             m_message->clearError();
                         }
                     },
             .onError =
                     [this](const QString &message, const ApiException *api) {
                         const auto messageTarget = FieldErrorTarget{
                                 QStringLiteral("message"),
                                 [field = QPointer<TextAreaField>(m_message)](const QString &text) {
                                     if (field) {
                                         field->setError(text);
                                     }
                                 }};
                         const bool underFields =
                                 api && api->errors()
                                 && showFieldErrors(*api->errors(),
                                                    {fieldTarget(QStringLiteral("name"), m_name),
                                                     fieldTarget(QStringLiteral("email"), m_email),
                                                     fieldTarget(QStringLiteral("subject"),
                                                                 m_subject),
                                                     messageTarget});
                         setError(underFields ? QString() : message);
                     }});
}
