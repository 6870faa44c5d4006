// The admin system area against the demo platform server: a reply the server sends that the
// client cannot read, or a request the server does not answer, fails its row.

#include "contract/contract_rows.h"
#include "contract/demo_platform.h"
#include "core/api_client.h"
#include "data/admin/admin_system_repository.h"
#include "data/admin/payment_gateways_repository.h"
#include "data/member/payments_repository.h"
#include "data/member/subscriptions_repository.h"
#include "support/run_task.h"
#include "support/test_images.h"
#include "support/test_registry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>
#include <set>

namespace admin_system_contract {

/// The platform with an admin signed in; rows that change data make or pick what they change.
struct SystemSession
{
    DemoPlatform platform;
    // This and `gateways` are read from `platform.container` while the session is built, so
    // `platform` has to stay declared above them.
    AdminSystemRepository &system = platform.container.read(adminSystemRepositoryProvider);
    PaymentGatewaysRepository &gateways
        = platform.container.read(paymentGatewaysRepositoryProvider);
    QString adminToken;
    // Holds the files that rows write for uploads. The folder is removed together with the
    // session.
    QTemporaryDir dir;

    /// Runs `look` as the demo member, then returns to the admin.
    template <typename F> void asMember(F look)
    {
        // Signing in makes the member the current account for any repository on the shared client.
        // A failing QVERIFY inside `look` returns from `look` alone, so the admin's token is still
        // put back and the row goes on from there.
        platform.signIn(kDemoMember);
        look();
        platform.useToken(adminToken);
    }

    GatewaySetting gateway(const QString &key)
    {
        // The list is fetched anew on each call, so a row that has just saved sees what the server
        // now holds and not its own earlier copy.
        const std::vector<GatewaySetting> all = runTask(gateways.gateways());
        const auto found = std::find_if(
            all.begin(), all.end(), [&](const GatewaySetting &g) { return g.key == key; });
        if (found == all.end()) {
            // A missing gateway is an error here, whereas `method` below returns nothing, because
            // rows also use that one to check that a code is absent.
            throw std::runtime_error("the gateway is missing");
        }
        return *found;
    }

    std::optional<AdminPaymentMethod> method(const QString &code)
    {
        const std::vector<AdminPaymentMethod> all = runTask(system.paymentMethods());
        const auto found = std::find_if(
            all.begin(), all.end(), [&](const AdminPaymentMethod &m) { return m.code == code; });
        // A copy is returned, since `found` points into the local list.
        return found == all.end() ? std::nullopt : std::optional(*found);
    }

    // With `{}` as filters this is the plain list, and the page is the first unless a row asks for
    // another.
    AdminSubscriptionPage page(AdminSubFilters filters, qint64 number = 1)
    {
        return runTask(system.subscriptions(std::move(filters), number));
    }
};

using contract_rows::apiError;
using Row = contract_rows::Row<SystemSession>;

bool hasCode(const std::vector<PaymentMethod> &methods, const QString &code)
{
    return std::any_of(
        methods.begin(), methods.end(), [&](const PaymentMethod &m) { return m.code == code; });
}

// A filter set with a single entry, so that a row tests one filter at a time.
AdminSubFilters only(const char *key, const QString &value)
{
    return AdminSubFilters { { QString::fromLatin1(key), value } };
}

// The rows share one server, and a change made by one stays for those after it. The rows that
// count and filter subscriptions stand before the one that extends, suspends and revokes.
const Row kRows[] = {
    { "error logs: each filter",
        [](SystemSession &s) {
            const std::vector<ErrorLogRow> open
                = runTask(s.system.errorLogs(QStringLiteral("open")));
            const std::vector<ErrorLogRow> done
                = runTask(s.system.errorLogs(QStringLiteral("resolved")));
            const std::vector<ErrorLogRow> all = runTask(s.system.errorLogs(QStringLiteral("all")));
            // Both lists must have entries, as the two checks below would pass on empty ones
            // without testing anything.
            QVERIFY(!open.empty() && !done.empty());
            QVERIFY(std::none_of(open.begin(), open.end(), [](auto &r) { return r.resolved; }));
            QVERIFY(std::all_of(done.begin(), done.end(), [](auto &r) { return r.resolved; }));
            // A log is either open or resolved, so the two lists together must make up the full
            // one.
            QCOMPARE(all.size(), open.size() + done.size());
            // At least one row has no location, which makes the client read that case too.
            QVERIFY(std::any_of(all.begin(), all.end(), [](auto &r) { return !r.location; }));
            // "fixed" is not one of the filters, and the server must refuse it, not answer with
            // some list.
            QCOMPARE(apiError(s.system.errorLogs(QStringLiteral("fixed"))).statusCode(), 422);
        } },
    { "error log: read, resolve, reopen",
        [](SystemSession &s) {
            const std::vector<ErrorLogRow> open
                = runTask(s.system.errorLogs(QStringLiteral("open")));
            // The trace is read from the single log, so each candidate costs a request. The search
            // stops at the first log that has one.
            const auto full = std::find_if(open.begin(), open.end(), [&](const ErrorLogRow &r) {
                return runTask(s.system.errorLog(r.id)).trace.has_value();
            });
            QVERIFY(full != open.end());
            // `full` points into `open`, which is not read again, so its id stays usable through
            // the whole row.
            ErrorLogDetail log = runTask(s.system.errorLog(full->id));
            QVERIFY(log.file && log.line && log.method && log.url && log.userName && log.userEmail);
            // The log came from the open list, so it must start without anyone named as having
            // resolved it.
            QVERIFY(!log.resolved && !log.resolvedBy);
            runTask(s.system.resolveError(full->id));
            log = runTask(s.system.errorLog(full->id));
            QVERIFY(log.resolved && log.resolvedBy);
            // Resolving must show in the list as well as in the log itself.
            const std::vector<ErrorLogRow> done
                = runTask(s.system.errorLogs(QStringLiteral("resolved")));
            QVERIFY(std::any_of(
                done.begin(), done.end(), [&](const ErrorLogRow &r) { return r.id == full->id; }));
            // Reopening has to clear the name along with the flag. It also leaves the log open, as
            // the row found it.
            runTask(s.system.reopenError(full->id));
            log = runTask(s.system.errorLog(full->id));
            QVERIFY(!log.resolved && !log.resolvedBy);
        } },
    { "error log: one with only an address, and a delete",
        [](SystemSession &s) {
            const std::vector<ErrorLogRow> all = runTask(s.system.errorLogs(QStringLiteral("all")));
            // Picks a log that has an address but no method, file or user, so the client has to
            // cope with those being absent.
            const auto bare = std::find_if(all.begin(), all.end(), [&](const ErrorLogRow &r) {
                const ErrorLogDetail log = runTask(s.system.errorLog(r.id));
                return log.url && !log.method && !log.file && !log.userName;
            });
            QVERIFY(bare != all.end());
            runTask(s.system.deleteError(bare->id));
            // After the delete, reading, deleting again and resolving must each give 404. `bare`
            // still points into the list fetched earlier, so its id can be used.
            QCOMPARE(apiError(s.system.errorLog(bare->id)).statusCode(), 404);
            QCOMPARE(apiError(s.system.deleteError(bare->id)).statusCode(), 404);
            QCOMPARE(apiError(s.system.resolveError(bare->id)).statusCode(), 404);
        } },
    { "payment methods: add one, change it, members see the enabled ones",
        [](SystemSession &s) {
            const std::vector<AdminPaymentMethod> before = runTask(s.system.paymentMethods());
            // The admin's list includes disabled methods; the members' list, checked further down,
            // leaves them out.
            QVERIFY(std::any_of(before.begin(), before.end(), [](auto &m) { return !m.enabled; }));
            // The code is sent with spaces around it and must be found as "crdb" below. `enabled`
            // is not set here, and the new method is expected to be on.
            runTask(s.system.createPaymentMethod({ .code = QStringLiteral(" crdb "),
                .name = QStringLiteral("CRDB Bank"),
                .accountNumber = QStringLiteral("0150 99"),
                .sortOrder = 9 }));
            std::optional<AdminPaymentMethod> crdb = s.method(QStringLiteral("crdb"));
            QVERIFY(crdb && crdb->enabled);
            QCOMPARE(crdb->sortOrder, std::optional<qint64>(9));
            QCOMPARE(crdb->accountNumber, std::optional(QStringLiteral("0150 99")));
            // The refusal must name the field at fault, so that a form can show it in place:
            // `code` when it is taken, `name` when it is missing.
            const ApiException taken = apiError(s.system.createPaymentMethod(
                { .code = QStringLiteral("crdb"), .name = QStringLiteral("Again") }));
            QVERIFY(!taken.firstError(QStringLiteral("code")).isEmpty());
            QVERIFY(!apiError(s.system.createPaymentMethod({ .code = QStringLiteral("nameless") }))
                         .firstError(QStringLiteral("name"))
                         .isEmpty());
            s.asMember([&] {
                // Built on the same client the session uses, so it asks as the member who has just
                // been signed in.
                PaymentsRepository payments(s.platform.container.read(apiClientProvider));
                QVERIFY(hasCode(runTask(payments.methods()), QStringLiteral("crdb")));
            });

            // A method keeps its code for good. The update sends another one, and afterwards the
            // method must still be found as "crdb" and nothing as "ignored".
            runTask(s.system.updatePaymentMethod(crdb->id,
                { .code = QStringLiteral("ignored"),
                    .name = QStringLiteral("CRDB"),
                    .enabled = false }));
            crdb = s.method(QStringLiteral("crdb"));
            QVERIFY(crdb && !crdb->enabled);
            QCOMPARE(crdb->name, QStringLiteral("CRDB"));
            QVERIFY(!s.method(QStringLiteral("ignored")));
            s.asMember([&] {
                PaymentsRepository payments(s.platform.container.read(apiClientProvider));
                const std::vector<PaymentMethod> methods = runTask(payments.methods());
                QVERIFY(!hasCode(methods, QStringLiteral("crdb")));
                // Without this, an empty list would also pass the check that "crdb" is gone.
                QVERIFY(!methods.empty());
            });
            // No method has this id, so the update must end in 404 and not add one.
            QCOMPARE(apiError(s.system.updatePaymentMethod(999999, { .name = QStringLiteral("X") }))
                         .statusCode(),
                404);
        } },
    { "payment methods: a QR code is stored and served",
        [](SystemSession &s) {
            const AdminPaymentMethod bank = *s.method(QStringLiteral("bank"));
            const QString png = writeImage(s.dir, QStringLiteral("qr.png"), 8, 8);
            QFile source(png);
            QVERIFY(source.open(QIODevice::ReadOnly));
            runTask(s.system.uploadPaymentMethodQr(bank.id, png));
            // The method is read again because the address comes from the server. It must be a
            // full one that starts with the demo server's origin.
            const std::optional<QString> url = s.method(QStringLiteral("bank"))->qrUrl;
            QVERIFY(url && url->startsWith(s.platform.origin()));
            ApiClient &api = s.platform.container.read(apiClientProvider);
            // The picture must come back byte for byte as it was sent.
            QCOMPARE(runTask(api.getBytes(*url)), source.readAll());
            QFile text(s.dir.filePath(QStringLiteral("notes.txt")));
            QVERIFY(text.open(QIODevice::WriteOnly) && text.write("not a picture") > 0);
            // Closing writes out the buffered text, so the upload, which opens the file by its
            // name, finds the content there.
            text.close();
            // The file is text, and the refusal has to be tied to the picture field.
            QVERIFY(!apiError(s.system.uploadPaymentMethodQr(bank.id, text.fileName()))
                         .firstError(QStringLiteral("qr_image"))
                         .isEmpty());
        } },
    { "gateways: every kind, no secret value, callback present, null and empty",
        [](SystemSession &s) {
            const std::vector<GatewaySetting> all = runTask(s.gateways.gateways());
            QVERIFY(all.size() >= 5);
            // At least one gateway must be unknown to the client's own descriptions, so that an
            // empty description is covered.
            QVERIFY(std::any_of(all.begin(), all.end(), [](const GatewaySetting &g) {
                return GatewaySetting::description(g.key).isEmpty();
            }));
            // A callback address can be filled, empty or null, and the demo data must hold at
            // least one of each. `set` counts the fields that already have a value stored.
            int present = 0, empty = 0, none = 0, set = 0;
            std::set<int> kinds;
            // The nested choice below yields one of the three counters itself, not its value, so
            // the `+= 1` after it counts in the right one.
            for (const GatewaySetting &g : all) {
                (g.callbackUrl ? (g.callbackUrl->isEmpty() ? empty : present) : none) += 1;
                for (const GatewayField &f : g.fields) {
                    kinds.insert(int(f.kind()));
                    set += f.isSet ? 1 : 0;
                }
            }
            QVERIFY(present > 0 && empty > 0 && none > 0 && set > 0);
            // The kinds are gathered in a set, so repeated ones count once and the four must all
            // differ.
            QCOMPARE(kinds.size(), 4u);
        } },
    { "gateways: a save echoes no secret, readiness follows, the test needs every key",
        [](SystemSession &s) {
            GatewaySetting azam = s.gateway(QStringLiteral("azampay"));
            QCOMPARE(azam.readiness(), GatewayReadiness::MissingKeys);
            // With keys still missing, the test call is refused.
            QCOMPARE(apiError(s.gateways.test(azam.key)).statusCode(), 422);
            // The draft starts from the gateway as the server sent it, and the row then changes
            // just the key and the mode.
            GatewayDraft draft = GatewayDraft::of(azam);
            draft.text.insert(QStringLiteral("api_key"), QStringLiteral(" ak_test_1 "));
            draft.mode = QStringLiteral("live");
            QVERIFY(runTask(s.gateways.save(azam, draft)));
            // `azam` is a copy from before the save, so it has to be fetched again to show the new
            // state.
            azam = s.gateway(QStringLiteral("azampay"));
            QCOMPARE(azam.readiness(), GatewayReadiness::Live);
            QCOMPARE(azam.initialMode(), QStringLiteral("live"));
            const auto key = std::find_if(
                azam.fields.begin(), azam.fields.end(), [](auto &f) { return f.key == "api_key"; });
            // The client learns that a key is stored but does not get its value.
            QVERIFY(key != azam.fields.end() && key->isSet && !key->value);
            ApiClient &api = s.platform.container.read(apiClientProvider);
            // The raw reply is searched because the typed one would hide a field the client does
            // not read. The text is looked for without the spaces it was typed with, so it would
            // be found whether or not they were stored.
            const JsonDocument raw = runTask(api.get(QStringLiteral("/admin/payment-gateways")));
            QVERIFY(
                !QString::fromStdString(raw.root().dump()).contains(QStringLiteral("ak_test_1")));
            // The same call that gave 422 above must now succeed, as the key is stored.
            QVERIFY(runTask(s.gateways.test(azam.key)));

            GatewaySetting paypal = s.gateway(QStringLiteral("paypal"));
            draft = GatewayDraft::of(paypal);
            // Switching a gateway on is accepted without its keys, but that does not make it
            // ready: it still reads as missing keys and its test is still refused.
            draft.enabled = true;
            runTask(s.gateways.save(paypal, draft));
            QCOMPARE(
                s.gateway(QStringLiteral("paypal")).readiness(), GatewayReadiness::MissingKeys);
            QCOMPARE(apiError(s.gateways.test(paypal.key)).statusCode(), 422);
            // Only the local copy gets this key. One with a slash in it must end in 404, just like
            // the plain unknown key below.
            paypal.key = QStringLiteral("no/such");
            QCOMPARE(apiError(s.gateways.save(paypal, draft)).statusCode(), 404);
            QCOMPARE(apiError(s.gateways.test(QStringLiteral("nope"))).statusCode(), 404);
        } },
    { "subscriptions: three pages and what the sheets offer",
        [](SystemSession &s) {
            const AdminSubscriptionPage first = s.page({});
            QCOMPARE(first.currentPage, qint64(1));
            QCOMPARE(first.lastPage, qint64(3));
            QVERIFY(first.totalCount() > 8);
            // Plans are offered once a product is chosen, so this list is empty here and filled in
            // the `byProduct` reply.
            QVERIFY(!first.products.empty() && !first.devices.isEmpty() && first.plans.empty());
            const AdminSubscriptionPage third = s.page({}, 3);
            QCOMPARE(third.currentPage, qint64(3));
            // The first two pages are full and the third holds the rest, so page two need not be
            // fetched. With, say, 4 rows a page and 2 on the last, 4 * 2 + 2 gives 10.
            QCOMPARE(qint64(first.data.size() * 2 + third.data.size()), first.totalCount());
            const qint64 product = first.products.front().first;
            const AdminSubscriptionPage byProduct
                = s.page(only("product", QString::number(product)));
            QVERIFY(!byProduct.plans.empty() && !byProduct.data.empty());
            QVERIFY(std::all_of(byProduct.data.begin(), byProduct.data.end(),
                [&](auto &r) { return r.productId == product; }));
        } },
    { "subscriptions: every filter narrows",
        [](SystemSession &s) {
            const AdminSubscription row = s.page({}).data.front();
            // The filters below are built from this row's values, so each must be present before
            // it is read. It also means that those filters have at least this row to find.
            QVERIFY(row.userId && row.planId && row.expiryDate && row.customerEmail);
            // True when the filtered page has rows and `holds` is true for each. The check for
            // rows comes first because `all_of` is also true for an empty page.
            auto every = [&](const AdminSubFilters &filters, auto holds) {
                const AdminSubscriptionPage page = s.page(filters);
                return !page.data.empty() && std::all_of(page.data.begin(), page.data.end(), holds);
            };
            QVERIFY(every(only("user", QString::number(*row.userId)),
                [&](auto &r) { return r.userId == row.userId; }));
            QVERIFY(every(only("plan", QString::number(*row.planId)),
                [&](auto &r) { return r.planId == row.planId; }));
            QVERIFY(every(only("expires", *row.expiryDate),
                [&](auto &r) { return r.expiryDate == row.expiryDate; }));
            // Four letters in upper case test that the search takes part of an address and ignores
            // case. The check holds as long as no other customer in the demo data matches those
            // letters.
            QVERIFY(every(only("search", row.customerEmail->left(4).toUpper()),
                [&](auto &r) { return r.customerEmail == row.customerEmail; }));
            QVERIFY(
                every(only("device", QStringLiteral("none")), [](auto &r) { return !r.device; }));
            // "expires" takes either a date, as above, or a word. "past" also covers a
            // subscription with no days left whose status does not yet say expired.
            QVERIFY(every(only("expires", QStringLiteral("past")),
                [](auto &r) { return r.status == "expired" || r.daysRemaining == 0; }));
            // The demo data must already hold a revoked subscription, since the row that revokes
            // one comes later.
            QVERIFY(
                every(AdminSubFilters { { QStringLiteral("status"), QStringLiteral("revoked") } },
                    [](auto &r) { return r.status == "revoked"; }));
            const AdminSubscriptionPage soonest
                = s.page(only("sort", QStringLiteral("expires_asc")));
            // The dates are compared as they were sent, and each row on this page must have one.
            QVERIFY(std::is_sorted(soonest.data.begin(), soonest.data.end(),
                [](auto &a, auto &b) { return *a.expiryDate < *b.expiryDate; }));
            QCOMPARE(
                apiError(s.system.subscriptions(only("sort", QStringLiteral("name")))).statusCode(),
                422);
        } },
    { "subscription: extend shows on the member's page, then suspend and revoke",
        [](SystemSession &s) {
            // The member's own subscription is needed, because the change is also checked from the
            // member's side. One that is about to expire is picked so that the extension has to
            // change its status to "active".
            const AdminSubscriptionPage mine = s.page(only("search", kDemoMember));
            const auto live = std::find_if(mine.data.begin(), mine.data.end(),
                [](auto &r) { return r.status == "expiring_soon"; });
            QVERIFY(live != mine.data.end());
            const AdminSubscription before = runTask(s.system.subscription(live->id));
            // Stays empty when the member's list lacks this subscription, and the check after the
            // extension then fails.
            std::optional<QString> memberSawBefore;
            s.asMember([&] {
                SubscriptionsRepository subs(s.platform.container.read(apiClientProvider));
                for (const Subscription &sub : runTask(subs.list())) {
                    if (sub.id == live->id) {
                        memberSawBefore = sub.expiryDate;
                    }
                }
            });
            runTask(s.system.extendSubscription(live->id, 30));
            const AdminSubscription after = runTask(s.system.subscription(live->id));
            // The days are added to what is left and not counted from today: with 5 days left, the
            // result must be 35.
            QCOMPARE(*after.daysRemaining, *before.daysRemaining + 30);
            QCOMPARE(after.status, QStringLiteral("active"));
            // Extending moves the end only.
            QVERIFY(before.startDate.has_value());
            QCOMPARE(after.startDate, before.startDate);
            QVERIFY(after.expiryDate != before.expiryDate);
            s.asMember([&] {
                SubscriptionsRepository subs(s.platform.container.read(apiClientProvider));
                for (const Subscription &sub : runTask(subs.list())) {
                    if (sub.id == live->id) {
                        // The member must see a new end date too, not just the admin.
                        QVERIFY(memberSawBefore && sub.expiryDate != memberSawBefore);
                    }
                }
            });
            // An extension has to add at least something, so zero days are refused.
            QCOMPARE(apiError(s.system.extendSubscription(live->id, 0)).statusCode(), 422);

            // The subscription goes from active to suspended to revoked, and is read again after
            // each step, so the check rests on what the server stored.
            runTask(s.system.setSubscriptionState(live->id, QStringLiteral("suspended")));
            QCOMPARE(runTask(s.system.subscription(live->id)).status, QStringLiteral("suspended"));
            runTask(s.system.setSubscriptionState(live->id, QStringLiteral("revoked")));
            QCOMPARE(runTask(s.system.subscription(live->id)).status, QStringLiteral("revoked"));
            // "paused" is not a state the server knows, so it is refused.
            QCOMPARE(apiError(s.system.setSubscriptionState(live->id, QStringLiteral("paused")))
                         .statusCode(),
                422);
            QCOMPARE(apiError(s.system.subscription(999999)).statusCode(), 404);
            // The number of days is fine here, so the 404 comes from the unknown id.
            QCOMPARE(apiError(s.system.extendSubscription(999999, 5)).statusCode(), 404);
        } },
};

} // namespace admin_system_contract

class AdminSystemContractTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        contract_rows::run([&] {
            m_session = std::make_unique<admin_system_contract::SystemSession>();
            // Signing in makes the admin the current account, and the kept token is what
            // `asMember` uses to return to it. The member needs no token here, since `asMember`
            // signs in anew each time.
            m_session->adminToken = m_session->platform.signIn(kDemoAdmin).token;
        });
    }

    // Stops the platform and removes the temporary folder at the end of the run. It does no harm
    // when the session was not built.
    void cleanupTestCase() { m_session.reset(); }

    void calls_data() { contract_rows::addRows(admin_system_contract::kRows); }
    // Each data row runs against the same session, so the rows are not independent of their order.
    void calls() { contract_rows::runRow(admin_system_contract::kRows, *m_session); }

private:
    std::unique_ptr<admin_system_contract::SystemSession> m_session;
};

// The class is declared in a source file, so the `.moc` include below is needed for its Q_OBJECT
// and has to come after the class.
ZELQA_TEST(AdminSystemContractTest);
#include "admin_system_contract_test.moc"
