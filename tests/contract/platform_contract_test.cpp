// The real repositories against the demo platform server: a reply the server sends that the
// client cannot read, or a request the server does not answer, fails its row here.

#include "contract/contract_rows.h"
#include "contract/demo_platform.h"
#include "core/api_exception.h"
#include "data/member/account_repository.h"
#include "data/member/auth_repository.h"
#include "data/member/chat_repository.h"
#include "data/member/currency_repository.h"
#include "data/member/dashboard_repository.h"
#include "data/member/learning_repository.h"
#include "data/member/notifications_repository.h"
#include "data/member/orders_repository.h"
#include "data/member/payments_repository.h"
#include "data/member/products_repository.h"
#include "data/member/scholarships_repository.h"
#include "data/member/subscriptions_repository.h"
#include "data/member/support_repository.h"
#include "data/member/tools_repository.h"
#include "features/kit/chat_file_cache.h"
#include "models/member/currency.h"
#include "support/run_task.h"
#include "support/test_registry.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <algorithm>
#include <memory>

namespace platform_contract {

// Calls the client's repositories one by one against a running demo platform and checks that
// replies are read correctly and that lists, details and follow-up reads agree. Each row of the
// table names the role it runs as; calls() sets that role's token and then runs the row with the
// shared session. Rows that would alter an account register one of their own, and rows that pay or
// cancel create their own order. This keeps the two demo accounts usable for the whole run.
const QString kPassword = QStringLiteral("demo1234");
// The demo server accepts this fixed code for new registrations as well as for verifying an
// address later.
const QString kEmailCode = QStringLiteral("123456");

// Which token calls() sets before a row. Guest rows start without a stored sign-in, and get one
// themselves if they need it, through newAccount() or a login.
enum class Role { Guest, Member, Admin };

/// An address no account has yet.
QString unusedEmail()
{
    // Id128 writes the UUID as 32 hexadecimal digits without braces or hyphens, which can stand
    // directly before the @. Every call gives another address, so registering never meets an
    // existing account.
    return QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral("@example.com");
}

/// What every row works with: the platform, both sign-ins, a folder for files to upload.
struct Session
{
    DemoPlatform platform;
    SignIn member;
    SignIn admin;
    // The folder and everything written into it is deleted when the session is destroyed.
    QTemporaryDir files;

    // The repository type is deduced from the provider, so a row names only the provider.
    template <typename R> R &repo(const ServiceProvider<R> &provider)
    {
        return platform.container.read(provider);
    }

    QString writeFile(const QString &name, const QByteArray &bytes) const
    {
        // filePath() only builds the path; the file itself is created by open() below.
        const QString path = files.filePath(name);
        QFile file(path);
        // A short write counts as a failure too, so a row never uploads half a file. The exception
        // ends the row at once.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            throw std::runtime_error("cannot write " + path.toStdString());
        }
        // The file object closes as this function returns, which flushes the bytes before the
        // caller reads the path.
        return path;
    }

    /// A new verified member of its own, signed in, for rows that change the account.
    SignIn newAccount()
    {
        const QString email = unusedEmail();
        auto &auth = repo(authRepositoryProvider);
        // The account is usable only after the code is confirmed, and it is that second step which
        // gives the sign-in.
        runTask(auth.registerAccount(email, QStringLiteral("Neema Saidi"), kPassword, kPassword));
        const SignIn in = runTask(auth.verifyRegistration(kEmailCode, email));
        // From here on the platform acts as the new account, also after this function returns. The
        // next row is unaffected because calls() sets the token again.
        platform.useToken(in.token);
        return in;
    }

    /// A fresh pending order of the first product that has plans, for rows that pay or cancel.
    Order newOrder()
    {
        for (const Product &summary : runTask(repo(productsRepositoryProvider).list())) {
            // The plans are taken from the detail, so each product is loaded until one has some.
            const Product product = runTask(repo(productsRepositoryProvider).detail(summary.slug));
            if (!product.plans.empty()) {
                // Ordered with the token that is current now, so the order belongs to whoever the
                // row runs as.
                return runTask(
                    repo(ordersRepositoryProvider).create(product.id, product.plans.front().id));
            }
        }
        // Thrown rather than returning an empty order, as the callers use the id without checking
        // it.
        throw std::runtime_error("no product with plans");
    }
};

using contract_rows::apiError;

// One row of the table. The function is a plain pointer, so the lambdas can't capture anything and
// reach all they need through the session.
struct Call
{
    const char *name;
    Role role;
    void (*run)(Session &);
};

// One row per repository call; rows that write make what they change themselves, so the order
// of the rows does not matter.
const Call kCalls[] = {
    { "AuthRepository::login, member", Role::Guest,
        [](Session &s) {
            const SignIn in = runTask(s.repo(authRepositoryProvider).login(kDemoMember, kPassword));
            QVERIFY(!in.token.isEmpty());
            QCOMPARE(in.user.email, kDemoMember);
            QVERIFY(!in.user.isAdmin);
        } },
    { "AuthRepository::login, admin", Role::Guest,
        [](Session &s) {
            const SignIn in = runTask(s.repo(authRepositoryProvider).login(kDemoAdmin, kPassword));
            QVERIFY(!in.token.isEmpty());
            QVERIFY(in.user.isAdmin);
        } },
    { "AuthRepository::login, wrong password", Role::Guest,
        [](Session &s) {
            const ApiException error
                = apiError(s.repo(authRepositoryProvider).login(kDemoMember, QStringLiteral("x")));
            // A wrong password is answered as a failed form, with 422 and an error on the field
            // "email", not with 401.
            QCOMPARE(error.statusCode(), 422);
            QVERIFY(!error.firstError(QStringLiteral("email")).isEmpty());
        } },
    { "AuthRepository::me", Role::Member,
        [](Session &s) {
            const AppUser user = runTask(s.repo(authRepositoryProvider).me());
            // Compared with the sign-in from the start of the run. This works because rows that
            // rename an account do so on a new one.
            QCOMPARE(user.id, s.member.user.id);
            QCOMPARE(user.name, s.member.user.name);
        } },
    { "AuthRepository::registerAccount and verifyRegistration", Role::Guest,
        [](Session &s) {
            const SignIn in = s.newAccount();
            QVERIFY(!in.token.isEmpty());
            QCOMPARE(in.user.name, QStringLiteral("Neema Saidi"));
            QVERIFY(in.user.emailVerified);
        } },
    { "AuthRepository::logout", Role::Guest,
        [](Session &s) {
            auto &auth = s.repo(authRepositoryProvider);
            // Logs in again to get a token of its own. Logging out with the shared member token
            // would make every later member row fail.
            s.platform.useToken(runTask(auth.login(kDemoMember, kPassword)).token);
            runTask(auth.logout());
            QCOMPARE(apiError(auth.me()).statusCode(), 401); // that token is spent
        } },
    { "AccountRepository::updateProfile", Role::Guest,
        [](Session &s) {
            // The returned sign-in isn't needed: the call has already switched the platform to the
            // new account, so the demo member keeps its name and address.
            s.newAccount();
            const QString email = unusedEmail();
            runTask(
                s.repo(accountRepositoryProvider).updateProfile(QStringLiteral("N. Saidi"), email));
            // Read back from the server, so the change is known to be stored.
            const AppUser user = runTask(s.repo(authRepositoryProvider).me());
            QCOMPARE(user.name, QStringLiteral("N. Saidi"));
            QCOMPARE(user.email, email);
        } },
    { "AccountRepository::changePassword", Role::Guest,
        [](Session &s) {
            // The address is kept because the login at the end needs it.
            const QString email = s.newAccount().user.email;
            const QString password = QStringLiteral("a new secret");
            runTask(
                s.repo(accountRepositoryProvider).changePassword(kPassword, password, password));
            // The login is the check: if the new password were not in force, it would throw and
            // fail the row.
            runTask(s.repo(authRepositoryProvider).login(email, password));
        } },
    { "AccountRepository::requestDeletion", Role::Guest,
        [](Session &s) {
            // Deletion is asked for on an account made for this, never on a demo account.
            s.newAccount();
            const ServerMessage reply
                = runTask(s.repo(accountRepositoryProvider)
                              .requestDeletion(kPassword, QStringLiteral("Trying it out")));
            QVERIFY(reply.text);
        } },
    { "AccountRepository::verifyEmail", Role::Member,
        [](Session &s) {
            runTask(s.repo(accountRepositoryProvider).verifyEmail(kEmailCode));
            QVERIFY(runTask(s.repo(authRepositoryProvider).me()).emailVerified);
        } },
    { "AccountRepository::resendVerificationCode", Role::Member,
        [](Session &s) {
            const VerificationResend reply
                = runTask(s.repo(accountRepositoryProvider).resendVerificationCode());
            // Either answer is accepted: the member may already be verified, for instance because
            // the row before has run, or a new code is announced.
            QVERIFY(reply.verified || reply.message);
        } },
    { "SupportRepository::sendContactMessage", Role::Member,
        [](Session &s) {
            const ServerMessage reply = runTask(
                s.repo(supportRepositoryProvider)
                    .sendContactMessage({ s.member.user.name, s.member.user.email,
                        QStringLiteral("Receipt"), QStringLiteral("Where is my receipt?") }));
            QVERIFY(reply.text);
        } },
    { "SupportRepository::requestPasswordReset", Role::Guest,
        [](Session &s) {
            QVERIFY(
                runTask(s.repo(supportRepositoryProvider).requestPasswordReset(kDemoMember)).text);
        } },
    { "DashboardRepository::userDashboard", Role::Member,
        [](Session &s) {
            const DashboardData data = runTask(s.repo(dashboardRepositoryProvider).userDashboard());
            QVERIFY(!data.stats.empty());
            QVERIFY(!data.recent.empty());
            for (const RecentItem &item : data.recent) {
                // An item may be headed by a title or by a label, and one of the two is enough.
                QVERIFY(item.text("title") || item.text("label"));
            }
        } },
    { "DashboardRepository::adminDashboard", Role::Admin,
        [](Session &s) {
            const DashboardData data
                = runTask(s.repo(dashboardRepositoryProvider).adminDashboard());
            QVERIFY(!data.stats.empty());
            for (const RecentItem &item : data.recent) {
                // Stricter than for the member: each item needs both texts. An empty list passes,
                // as only the figures are required to be there.
                QVERIFY(item.text("title") && item.text("amount"));
            }
        } },
    { "DashboardRepository::adminDashboard, member", Role::Member,
        [](Session &s) {
            // The same call as in the row above, made as a member, must be refused with 403.
            QCOMPARE(
                apiError(s.repo(dashboardRepositoryProvider).adminDashboard()).statusCode(), 403);
        } },
    { "NotificationsRepository::list", Role::Member,
        [](Session &s) {
            const NotificationList list = runTask(s.repo(notificationsRepositoryProvider).list());
            QVERIFY(!list.items.empty());
            // The server sends the unread count separately, and it must equal the number of unread
            // items in the list. The cast gives both sides the same type, which QCOMPARE needs.
            QCOMPARE(list.unread,
                qint64(std::count_if(list.items.begin(), list.items.end(),
                    [](const AppNotification &n) { return !n.read; })));
        } },
    { "NotificationsRepository::list, admin", Role::Admin,
        [](Session &s) {
            QVERIFY(!runTask(s.repo(notificationsRepositoryProvider).list()).items.empty());
        } },
    { "NotificationsRepository::markRead", Role::Member,
        [](Session &s) {
            auto &notifications = s.repo(notificationsRepositoryProvider);
            const QString id = runTask(notifications.list()).items.back().id;
            runTask(notifications.markRead(id));
            const NotificationList after = runTask(notifications.list());
            // Found again by id, so its place in the new list doesn't matter. This also holds if
            // the item had been read before.
            QVERIFY(std::any_of(after.items.begin(), after.items.end(),
                [&](const AppNotification &n) { return n.id == id && n.read; }));
        } },
    { "NotificationsRepository::markAllRead", Role::Member,
        [](Session &s) {
            auto &notifications = s.repo(notificationsRepositoryProvider);
            runTask(notifications.markAllRead());
            QCOMPARE(runTask(notifications.list()).unread, 0);
        } },
    { "currencyRatesProvider", Role::Member,
        [](Session &s) {
            // The provider falls back to fixed rates on any error reply: the server's differ.
            const CurrencyRates rates = runTask(s.platform.container.future(currencyRatesProvider));
            // Equal rates would mean that the server's reply was not used.
            QVERIFY(rates != CurrencyRates::fallback());
        } },
    { "ProductsRepository::list", Role::Member,
        [](Session &s) {
            const auto products = runTask(s.repo(productsRepositoryProvider).list());
            QVERIFY(!products.empty());
            // One product with both a price and a picture is enough to show that the two fields
            // are read; others may lack them.
            QVERIFY(std::any_of(products.begin(), products.end(),
                [](const Product &p) { return p.fromPrice && p.imageUrl; }));
        } },
    { "ProductsRepository::detail, every product", Role::Member,
        [](Session &s) {
            auto &products = s.repo(productsRepositoryProvider);
            for (const Product &summary : runTask(products.list())) {
                // Details are loaded by slug, and the id shows that the right product came back.
                const Product product = runTask(products.detail(summary.slug));
                QCOMPARE(product.id, summary.id);
                // The list gives only the number of plans, and the detail must hold just as many.
                QCOMPARE(qint64(product.plans.size()), summary.plansCount);
            }
        } },
    { "ToolsRepository::list", Role::Member,
        [](Session &s) { QVERIFY(!runTask(s.repo(toolsRepositoryProvider).list()).empty()); } },
    { "ToolsRepository::detail, every tool", Role::Member,
        [](Session &s) {
            auto &tools = s.repo(toolsRepositoryProvider);
            for (const Tool &summary : runTask(tools.list())) {
                // As with products, the slug from the list leads to the detail and the id confirms
                // it.
                const Tool tool = runTask(tools.detail(summary.slug));
                QCOMPARE(tool.id, summary.id);
                QVERIFY(!tool.priceLabel.isEmpty());
            }
        } },
    { "ScholarshipsRepository::list", Role::Member,
        [](Session &s) {
            QVERIFY(!runTask(s.repo(scholarshipsRepositoryProvider).list()).empty());
        } },
    { "ScholarshipsRepository::detail, every scholarship", Role::Member,
        [](Session &s) {
            auto &scholarships = s.repo(scholarshipsRepositoryProvider);
            for (const Scholarship &summary : runTask(scholarships.list())) {
                const Scholarship scholarship = runTask(scholarships.detail(summary.slug));
                QCOMPARE(scholarship.id, summary.id);
                // The label must be there for every scholarship, not only for some.
                QVERIFY(scholarship.deadlineLabel);
            }
        } },
    { "SubscriptionsRepository::list", Role::Member,
        [](Session &s) {
            QVERIFY(!runTask(s.repo(subscriptionsRepositoryProvider).list()).empty());
        } },
    { "SubscriptionsRepository::credentials, every subscription", Role::Member,
        [](Session &s) {
            auto &subscriptions = s.repo(subscriptionsRepositoryProvider);
            for (const Subscription &subscription : runTask(subscriptions.list())) {
                const auto credentials = runTask(subscriptions.credentials(subscription.id));
                // Credentials are present exactly when the subscription has not expired: an
                // expired one must give an empty result, not an error, and any other status must
                // give a value.
                QCOMPARE(credentials.has_value(), subscription.status != u"expired");
            }
        } },
    { "OrdersRepository::list", Role::Member,
        [](Session &s) { QVERIFY(!runTask(s.repo(ordersRepositoryProvider).list()).empty()); } },
    { "OrdersRepository::detail, every order", Role::Member,
        [](Session &s) {
            auto &orders = s.repo(ordersRepositoryProvider);
            for (const Order &summary : runTask(orders.list())) {
                const Order order = runTask(orders.detail(summary.id));
                // The detail is asked for by id and confirmed by the order number, which both
                // replies carry.
                QCOMPARE(order.orderNumber, summary.orderNumber);
                if (order.delivery && order.delivery->state == u"ready") {
                    // Required only of deliveries that are ready; in other states the date isn't
                    // looked at.
                    QVERIFY(order.delivery->expiresAt); // read as a date-time
                }
            }
        } },
    { "OrdersRepository::create", Role::Member,
        [](Session &s) {
            const Product product = runTask(
                s.repo(productsRepositoryProvider)
                    .detail(runTask(s.repo(productsRepositoryProvider).list()).front().slug));
            // Takes the last plan, while newOrder() takes the first, so the order must follow the
            // plan that was asked for.
            const ProductPlan &plan = product.plans.back();
            const Order order
                = runTask(s.repo(ordersRepositoryProvider).create(product.id, plan.id));
            QCOMPARE(order.title, product.name);
            QCOMPARE(order.plan, plan.name);
            // A new order waits for payment and can still be cancelled.
            QVERIFY(order.isPending() && order.canCancel);
        } },
    { "OrdersRepository::createForTool", Role::Member,
        [](Session &s) {
            const Tool tool = runTask(s.repo(toolsRepositoryProvider).list()).front();
            const Order order = runTask(s.repo(ordersRepositoryProvider).createForTool(tool.id));
            QCOMPARE(order.title, tool.name);
            // A tool has no plan to choose, so the order takes its title and price straight from
            // the tool.
            QCOMPARE(order.amountLabel, tool.priceLabel);
        } },
    { "OrdersRepository::cancel", Role::Member,
        [](Session &s) {
            auto &orders = s.repo(ordersRepositoryProvider);
            // A fresh order is used because it is sure to be cancellable, and no demo order is
            // lost.
            const qint64 id = s.newOrder().id;
            runTask(orders.cancel(id));
            // Cancelling shows in the detail: the order can't be cancelled a second time.
            QVERIFY(!runTask(orders.detail(id)).canCancel);
        } },
    { "OrdersRepository::receiptUrl", Role::Member,
        [](Session &s) {
            auto &orders = s.repo(ordersRepositoryProvider);
            const auto list = runTask(orders.list());
            // The confirmed order has to come from the demo data, since orders made by these rows
            // start out pending.
            const auto confirmed = std::find_if(
                list.begin(), list.end(), [](const Order &o) { return o.isConfirmed(); });
            QVERIFY(confirmed != list.end());
            QVERIFY(
                runTask(orders.receiptUrl(confirmed->id)).startsWith(s.platform.origin() + '/'));
        } },
    { "PaymentsRepository::list", Role::Member,
        [](Session &s) { QVERIFY(!runTask(s.repo(paymentsRepositoryProvider).list()).empty()); } },
    { "PaymentsRepository::methods", Role::Member,
        [](Session &s) {
            const auto methods = runTask(s.repo(paymentsRepositoryProvider).methods());
            QVERIFY(!methods.empty());
            QVERIFY(std::all_of(methods.begin(), methods.end(),
                [](const PaymentMethod &m) { return !m.code.isEmpty(); }));
        } },
    { "PaymentsRepository::options", Role::Member,
        [](Session &s) {
            // No payment has been started on a new order, which is why active must be empty below
            // while all four ways to pay are offered.
            const qint64 id = s.newOrder().id;
            const PaymentOptions options = runTask(s.repo(paymentsRepositoryProvider).options(id));
            QCOMPARE(options.orderId, id);
            QVERIFY(!options.mobile.empty() && options.card && options.paypal && options.manual);
            QVERIFY(!options.active);
        } },
    { "PaymentsRepository::submit", Role::Member,
        [](Session &s) {
            auto &payments = s.repo(paymentsRepositoryProvider);
            const qint64 id = s.newOrder().id;
            // A small real picture, so that the server gets a valid image as proof. save() picks
            // the format from the file's suffix.
            QImage picture(40, 30, QImage::Format_RGB32);
            picture.fill(Qt::darkGreen);
            const QString proof = s.files.filePath(QStringLiteral("proof.png"));
            QVERIFY(picture.save(proof));
            // The code of a manual method is taken from the server's own list, so it is one the
            // server knows.
            runTask(payments.submit(id, runTask(payments.methods()).front().code,
                QStringLiteral("MP-1234"), QStringLiteral("Paid from my phone"), proof));
            // The payment itself isn't returned here; the order's detail shows that it is waiting.
            QVERIFY(runTask(s.repo(ordersRepositoryProvider).detail(id)).hasPendingPayment());
        } },
    { "PaymentsRepository::startMobile and gatewayStatus", Role::Member,
        [](Session &s) {
            auto &payments = s.repo(paymentsRepositoryProvider);
            const qint64 id = s.newOrder().id;
            const MobileGatewayOption gateway = runTask(payments.options(id)).mobile.front();
            // Stays empty for a gateway that offers no networks; otherwise the first network is
            // sent.
            std::optional<QString> network;
            if (!gateway.networks.empty()) {
                network = gateway.networks.front().value;
            }
            const GatewayPayment started = runTask(
                payments.startMobile(id, gateway.key, QStringLiteral("0712345678"), network));
            QCOMPARE(started.orderId, id);
            // A mobile payment is confirmed on the phone, so it starts out pending and needs no
            // page to be opened.
            QVERIFY(started.isPending() && !started.usesRedirect);
            const GatewayPayment status = runTask(payments.gatewayStatus(started.id));
            QCOMPARE(status.id, started.id);
            // Compared instead of fixed to true: the payment may have been settled by now, and
            // then the order must have no active payment.
            QCOMPARE(runTask(payments.options(id)).active.has_value(), status.isPending());
        } },
    { "PaymentsRepository::startCard", Role::Member,
        [](Session &s) {
            const GatewayPayment payment
                = runTask(s.repo(paymentsRepositoryProvider)
                              .startCard(s.newOrder().id, QStringLiteral("Amina Mushi"),
                                  QStringLiteral("0712345678")));
            // A card payment goes on in the browser, so an address to open must come with it.
            QVERIFY(payment.usesRedirect && payment.redirectUrl);
        } },
    { "PaymentsRepository::startPayPal", Role::Member,
        [](Session &s) {
            const GatewayPayment payment
                = runTask(s.repo(paymentsRepositoryProvider).startPayPal(s.newOrder().id));
            // The same redirect as for cards, but the reply must also name the gateway.
            QCOMPARE(payment.gateway, QStringLiteral("paypal"));
            QVERIFY(payment.usesRedirect && payment.redirectUrl);
        } },
    { "ChatRepository::load", Role::Member,
        [](Session &s) {
            const ChatState chat = runTask(s.repo(chatRepositoryProvider).load());
            QVERIFY(!chat.messages.empty());
        } },
    { "ChatRepository::send", Role::Member,
        [](Session &s) {
            const ChatMessage sent
                = runTask(s.repo(chatRepositoryProvider).send(QStringLiteral("Habari!")));
            QCOMPARE(sent.body, QStringLiteral("Habari!"));
            // The message must be read as the member's own and as plain text without a file.
            QVERIFY(!sent.fromAdmin && !sent.hasFile);
        } },
    { "ChatRepository::sendFile", Role::Member,
        [](Session &s) {
            // Not playable sound, only bytes to recognise: the row checks that they are carried
            // unchanged, not that they play.
            const QByteArray bytes("RIFF....WAVEfmt a voice note");
            const QString path = s.writeFile(QStringLiteral("note.wav"), bytes);
            const ChatMessage sent
                = runTask(s.repo(chatRepositoryProvider)
                              .sendFile(path, QStringLiteral("audio"), QStringLiteral("Listen")));
            QVERIFY(sent.hasFile);
            QCOMPARE(sent.type, QStringLiteral("audio"));
            // The name is the last part of the uploaded path, without the folder.
            QCOMPARE(sent.fileName, QStringLiteral("note.wav"));
            // Downloads the file again by the id of the sent message and compares every byte.
            QCOMPARE(runTask(s.repo(chatFileProvider).bytes(sent.id)), bytes);
        } },
    { "ChatFileCache::bytes, every attachment", Role::Member,
        [](Session &s) {
            for (const ChatMessage &message :
                runTask(s.repo(chatRepositoryProvider).load()).messages) {
                // Messages without a file have nothing to download.
                if (!message.hasFile) {
                    continue;
                }
                const QByteArray bytes = runTask(s.repo(chatFileProvider).bytes(message.id));
                if (message.type == u"image") {
                    // fromData() gives a null image for bytes it can't decode, so an error page
                    // sent in place of the picture fails here.
                    QVERIFY(!QImage::fromData(bytes).isNull());
                } else {
                    QVERIFY(!bytes.isEmpty());
                }
            }
        } },
    { "LearningRepository::home", Role::Member,
        [](Session &s) {
            const LearningHome home = runTask(s.repo(learningRepositoryProvider).home());
            QVERIFY(!home.live.empty() && !home.upcoming.empty() && !home.myCourses.empty());
            QVERIFY(!home.continueWatching.empty() && !home.completed.empty());
            // all_of() is true for an empty list, so this counts only because live was checked to
            // be non-empty above.
            QVERIFY(std::all_of(home.live.begin(), home.live.end(),
                [](const RoomCard &r) { return r.isLive && r.scheduledAt; }));
        } },
    { "LearningRepository::categories and category, every category", Role::Member,
        [](Session &s) {
            auto &learning = s.repo(learningRepositoryProvider);
            const auto categories = runTask(learning.categories());
            QVERIFY(!categories.empty());
            for (const LearningCategoryCard &card : categories) {
                const LearningCategoryDetail detail = runTask(learning.category(card.slug));
                // The whole card is compared, so every field that takes part in its equality must
                // be read alike from the list and from the detail.
                QCOMPARE(detail.category, card);
                // The card's count must match the courses that are really listed.
                QCOMPARE(qint64(detail.courses.size()), card.coursesCount);
            }
        } },
    { "LearningRepository::instructors and instructor, every instructor", Role::Member,
        [](Session &s) {
            auto &learning = s.repo(learningRepositoryProvider);
            const auto instructors = runTask(learning.instructors(QString()));
            QVERIFY(!instructors.empty());
            for (const InstructorCard &card : instructors) {
                const InstructorDetail detail = runTask(learning.instructor(card.id));
                QCOMPARE(detail.instructor, card);
                QCOMPARE(qint64(detail.rooms.size()), card.roomsCount);
            }
            // Searches for the first four characters of a name just listed, so there is at least
            // one match. Fewer results than the full list show that the search was applied.
            const auto found = runTask(learning.instructors(instructors.back().name.left(4)));
            QVERIFY(!found.empty() && found.size() < instructors.size());
        } },
    { "LearningRepository::progressDashboard", Role::Member,
        [](Session &s) {
            const LearningProgressDashboard progress
                = runTask(s.repo(learningRepositoryProvider).progressDashboard());
            QVERIFY(!progress.courses.empty() && !progress.attendance.empty());
            QVERIFY(progress.attendedSeconds > 0);
        } },
    { "LearningRepository::lessons and lesson, every lesson", Role::Member,
        [](Session &s) {
            auto &learning = s.repo(learningRepositoryProvider);
            const auto lessons = runTask(learning.lessons(QString()));
            QVERIFY(!lessons.empty());
            for (const LessonCard &card : lessons) {
                const LessonDetail detail = runTask(learning.lesson(card.slug));
                QCOMPARE(detail.lesson, card);
                // A lesson can be played exactly when it has sources: a locked lesson must not
                // carry any, and a playable one must not come without.
                QCOMPARE(detail.canPlay, !detail.sources.empty());
            }
            const auto done = runTask(learning.lessons(QString(), QStringLiteral("completed")));
            // Both bounds matter: an empty result would satisfy the check below, and a full list
            // would mean that the filter was ignored.
            QVERIFY(!done.empty() && done.size() < lessons.size());
            QVERIFY(std::all_of(done.begin(), done.end(),
                [](const LessonCard &l) { return l.progress && l.progress->completed; }));
        } },
    { "LearningRepository::deleteComment", Role::Member,
        [](Session &s) {
            auto &learning = s.repo(learningRepositoryProvider);
            // Goes through lessons and comments until it meets one the member may delete. Each
            // comment before it is tried as well, and the server must refuse those with 403, in
            // line with canDelete.
            for (const LessonCard &card : runTask(learning.lessons(QString()))) {
                for (const LessonComment &comment : runTask(learning.lesson(card.slug)).comments) {
                    if (!comment.canDelete) {
                        QCOMPARE(
                            apiError(learning.deleteComment(card.slug, comment.id)).statusCode(),
                            403);
                        continue;
                    }
                    runTask(learning.deleteComment(card.slug, comment.id));
                    // Loaded again after the deletion, so the check looks at what the server has
                    // kept.
                    const auto left = runTask(learning.lesson(card.slug)).comments;
                    QVERIFY(std::none_of(left.begin(), left.end(),
                        [&](const LessonComment &c) { return c.id == comment.id; }));
                    // One deletion is enough. This leaves the row, so the failure at the end is
                    // reached only if no comment could be deleted.
                    return;
                }
            }
            QFAIL("no comment of the member's own");
        } },
    { "LearningRepository::rooms and room, every tab and class", Role::Member,
        [](Session &s) {
            auto &learning = s.repo(learningRepositoryProvider);
            for (const char *tab : { "live", "upcoming", "completed" }) {
                const auto rooms = runTask(learning.rooms(QString::fromLatin1(tab)));
                // The tab is the failure message, which tells which of the three was empty.
                QVERIFY2(!rooms.empty(), tab);
                for (const RoomCard &card : rooms) {
                    const RoomDetail detail = runTask(learning.room(card.slug));
                    QCOMPARE(detail.room, card);
                    // A class can be joined only while it is live, and offers a calendar address
                    // only while it is scheduled. A completed one has neither.
                    QCOMPARE(detail.canJoin, card.isLive);
                    QCOMPARE(bool(detail.calendarUrl), card.status == u"scheduled");
                }
            }
        } },
    { "LearningRepository::courses and course, every course", Role::Member,
        [](Session &s) {
            auto &learning = s.repo(learningRepositoryProvider);
            const auto courses = runTask(learning.courses(QString()));
            // The second argument limits the list to the member's own courses, which must be some
            // but not all.
            const auto mine = runTask(learning.courses(QString(), true));
            QVERIFY(!mine.empty() && mine.size() < courses.size());
            for (const CourseCard &card : courses) {
                const CourseDetail detail = runTask(learning.course(card.slug));
                QCOMPARE(detail.card, card);
                // The card may leave the flag out, which counts as not enrolled.
                QCOMPARE(detail.isEnrolled, card.isEnrolled.value_or(false));
                // The two flags are opposites for every demo course: whoever isn't enrolled may
                // enroll.
                QCOMPARE(detail.canEnroll, !detail.isEnrolled);
                QVERIFY(!detail.sections.empty());
            }
            // Exactly one demo course matches this search, so another course that matches would
            // break the row.
            QCOMPARE(runTask(learning.courses(QStringLiteral("python"))).size(), 1u);
        } },
    { "LearningRepository::enroll", Role::Guest,
        [](Session &s) {
            // A new account has no courses, so the first course is sure to be open to it, and the
            // demo member's list stays as other rows expect it.
            s.newAccount();
            auto &learning = s.repo(learningRepositoryProvider);
            QVERIFY(runTask(learning.courses(QString(), true)).empty());
            const QString slug = runTask(learning.courses(QString())).front().slug;
            QVERIFY(!runTask(learning.enroll(slug)).isEmpty());
            const CourseDetail detail = runTask(learning.course(slug));
            // Enrolling also gives the learner a lesson to start with.
            QVERIFY(detail.isEnrolled && !detail.canEnroll && detail.nextLessonSlug);
            // Enrolling twice is refused with 422 and does not pass silently.
            QCOMPARE(apiError(learning.enroll(slug)).statusCode(), 422);
        } },
    { "LearningRepository::calendar", Role::Member,
        [](Session &s) {
            auto &learning = s.repo(learningRepositoryProvider);
            const LearningCalendar now = runTask(learning.calendar(QString()));
            QVERIFY(!now.month.isEmpty() && !now.events.empty());
            const LearningCalendar next = runTask(learning.calendar(now.nextMonth));
            QVERIFY(next.month != now.month);
            // Steps one month forward and back: from May, nextMonth leads to June, and June's
            // prevMonth must lead to May again.
            QCOMPARE(runTask(learning.calendar(next.prevMonth)).month, now.month);
        } },
};

} // namespace platform_contract

using namespace platform_contract;

// Owns the session for the whole run and sets the role before each row. calls_data() adds one test
// per entry of the table, and calls() runs once for each.
class PlatformContractTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        contract_rows::run([&] {
            m_session = std::make_unique<Session>();
            // Both tokens are kept for the whole run, so no row may log out with them or change
            // the demo passwords.
            m_session->member = m_session->platform.signIn(kDemoMember);
            m_session->admin = m_session->platform.signIn(kDemoAdmin);
        });
    }

    void cleanupTestCase() { m_session.reset(); }

    void calls_data() { contract_rows::addRows(kCalls); }

    void calls()
    {
        // The column is filled by addRows() and holds the row's place in kCalls, so both functions
        // must use the same table.
        QFETCH(int, index);
        const Call &call = kCalls[index];
        Session &s = *m_session;
        contract_rows::run([&] {
            // Set before every row, because the row before may have left the token of a new
            // account or one that is already spent.
            s.platform.useToken(call.role == Role::Member ? s.member.token
                    : call.role == Role::Admin            ? s.admin.token
                                                          : QString());
            call.run(s);
        });
    }

private:
    std::unique_ptr<Session> m_session;
};

ZELQA_TEST(PlatformContractTest);
#include "platform_contract_test.moc"
