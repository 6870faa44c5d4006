/*
 * Checks two things about the admin vault and team repositories: how a JSON reply becomes typed
 * values, and which HTTP request each call sends. Rows hold plain text and JSON, and name a reader
 * or a call by string; two lookup tables turn that name into code. For parsing, the typed value is
 * flattened into one text joined with "|", or becomes kFails when parsing throws, and is compared
 * with the row. For requests, a fake server answers whatever is asked with the row's reply, and
 * the test compares the call's result, the request count, the request line and the body.
 */
#include "core/json.h"
#include "data/admin/admin_accounts_repository.h"
#include "data/admin/admin_team_repository.h"
#include "support/run_task.h"
#include "support/shown_values.h"
#include "support/test_api.h"
#include "support/test_registry.h"

#include <QTest>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

namespace vault_team_data_test {

using shown_values::kFails;
using shown_values::shown;

// Spells a parsed flag, so a row can show that a loose value such as 1 or "true" was read as no.
QString flag(bool value)
{
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

// Writes the calendar day alone, as 2025-03-31. A missing date gets a word of its own, so it
// cannot be mistaken for an empty text field in the joined row.
QString shown(const std::optional<QDate> &date)
{
    return date ? date->toString(Qt::ISODate) : QStringLiteral("absent");
}

QString shown(const std::optional<double> &value)
{
    return value ? QString::number(*value, 'f', 3) : QStringLiteral("absent");
}

// Each reader parses one reply and writes what a row checks as text.
using VaultReader = std::function<QString(const Json &)>;
// Built on the first call and shared by all rows. A new reader needs an entry here before a row
// can name it, since the lookup uses at(), which throws for an unknown name.
const std::map<QString, VaultReader> &vaultReaders()
{
    static const std::map<QString, VaultReader> all {
        { "account",
            [](const Json &o) -> QString {
                // The order of the joined fields is what the rows' expected texts rely on: name,
                // product, product id, status, credentials flag, renewal flag, purchase day,
                // expiry day, days left, plan state, cost, users, uses. Adding or moving a field
                // means rewriting each "account" row.
                const VaultAccount a = VaultAccount::fromJson(o);
                QStringList uses;
                for (const VaultAccountUse &use : a.subscriptions) {
                    // One use reads user/status, so a use with neither in the reply comes out as
                    // "—/": the user falls back to a dash, the status to nothing.
                    uses << use.user + u'/' + use.status;
                }
                return QStringList { a.name, a.product, QString::number(a.productId), a.status.text,
                    flag(a.hasCredentials), flag(a.autoRenew), shown(a.purchasedAt),
                    shown(a.expiresAt), shown(a.daysLeft), a.planState, shown(a.cost),
                    QString::number(a.users), uses.join(u',') }
                    .join(u'|');
            } },
        { "plans",
            [](const Json &reply) -> QString {
                const AiPlansPage p = AiPlansPage::fromJson(reply);
                QStringList costs;
                // Walks the amounts in the order the parsed page holds them. Nothing is sorted
                // here, so a change of container that sorted the codes would show up as a failed
                // row.
                for (const auto &[code, paid] : p.costByCurrency) {
                    costs << code + u'=' + QString::number(paid, 'f', 1);
                }
                // The total is optional, and value_or(0) makes a missing one look like a sent 0.
                // The other counts are plain numbers, which read 0 when the reply leaves them out.
                return QStringList { QString::number(p.data.size()),
                    QString::number(p.total.value_or(0)), QString::number(p.active),
                    QString::number(p.expiring), QString::number(p.expired),
                    QString::number(p.unknown), QString::number(p.expiringDays), costs.join(u',') }
                    .join(u'|');
            } },
        { "team",
            [](const Json &reply) -> QString {
                const TeamData t = TeamData::fromJson(reply);
                QStringList roles;
                for (const TeamRole &role : t.roles) {
                    roles << role.key + u'=' + role.label;
                }
                QStringList members;
                for (const TeamMember &m : t.members) {
                    // A member reads role/super admin/self/permissions, with the permissions
                    // joined by "+" in their parsed order. The id is not part of the text.
                    members << m.role + u'/' + flag(m.isSuperAdmin) + u'/' + flag(m.isSelf) + u'/'
                            + m.permissions.join(u'+');
                }
                QStringList groups;
                for (const PermissionGroup &g : t.groups) {
                    // Shows the number of options in a group, not their keys or labels; a broken
                    // option is caught because parsing it fails.
                    groups << g.group + u':' + QString::number(g.permissions.size());
                }
                return QStringList { roles.join(u','), members.join(u','), groups.join(u',') }.join(
                    u'|');
            } },
    };
    return all;
}

using VaultCall
    = std::function<QCoro::Task<QString>(AdminAccountsRepository &, AdminTeamRepository &)>;

// Runs a call whose parsed result is of no interest to the request test. The task is taken by
// value and moved, so this coroutine owns it while it waits. An exception in the task comes out of
// co_await and is not turned into an empty result.
template <typename T> QCoro::Task<QString> asNothing(QCoro::Task<T> task)
{
    co_await std::move(task);
    co_return QString();
}

// The counterpart for calls that yield no value. The null QString it returns equals the "" in the
// rows, because QString comparison treats null and empty alike.
QCoro::Task<QString> asDone(QCoro::Task<> task)
{
    co_await std::move(task);
    co_return QString();
}

// Keeps the difference between a text that came and none: a missing one becomes "absent", not an
// empty string.
QCoro::Task<QString> asText(QCoro::Task<std::optional<QString>> task)
{
    co_return shown(co_await std::move(task));
}

// Writes the id as text, so 12 becomes "12" and a reply without an id becomes "absent".
QCoro::Task<QString> asId(QCoro::Task<std::optional<qint64>> task)
{
    co_return shown(co_await std::move(task));
}

// Description, plan name and expiry day are left at their defaults on purpose of the body check:
// the "create" row expects them as "", "" and null.
VaultAccountDraft sampleDraft()
{
    return { .productId = 2,
        .name = QStringLiteral("Studio"),
        .status = QStringLiteral("available"),
        .purchasedAt = QDate(2025, 3, 1),
        .cost = 19.5,
        .costCurrency = QStringLiteral("USD"),
        .autoRenew = true,
        .credentials = QStringLiteral("s3cret") };
}

// Every call a row names.
const std::map<QString, VaultCall> &vaultCalls()
{
    using A = AdminAccountsRepository;
    using T = AdminTeamRepository;
    // The lambdas capture nothing and get both repositories, so one signature serves both. The ids
    // written here, 5 for accounts and 9 for team members, reappear in the paths the rows expect.
    static const std::map<QString, VaultCall> all {
        { "list", [](A &a, T &) { return asNothing(a.list(std::nullopt)); } },
        { "list archived",
            [](A &a, T &) { return asNothing(a.list(QStringLiteral("archived"))); } },
        { "detail", [](A &a, T &) { return asNothing(a.detail(5)); } },
        { "plans all", [](A &a, T &) { return asNothing(a.plans(QStringLiteral("all"))); } },
        { "plans expired",
            [](A &a, T &) { return asNothing(a.plans(QStringLiteral("expired"))); } },
        { "products", [](A &a, T &) { return asNothing(a.products()); } },
        { "create", [](A &a, T &) { return asId(a.create(sampleDraft())); } },
        { "update without credentials",
            [](A &a, T &) {
                // Clears three optional fields that end up differently in the body: purchased_at
                // and cost are sent as null, while the credentials key is left out altogether.
                VaultAccountDraft keep = sampleDraft();
                keep.credentials.reset();
                keep.purchasedAt.reset();
                keep.cost.reset();
                return asDone(a.update(5, keep));
            } },
        { "archive", [](A &a, T &) { return asDone(a.archive(5)); } },
        { "reveal", [](A &a, T &) { return asText(a.reveal(5)); } },
        { "team", [](A &, T &t) { return asNothing(t.team()); } },
        { "add admin",
            [](A &, T &t) {
                // The blanks around the password would expose trimming, and "b" before "a" would
                // expose sorting of the permissions.
                return asDone(t.create({ .name = QStringLiteral("Neema"),
                    .email = QStringLiteral("n@example.com"),
                    .password = QStringLiteral(" pw "),
                    .passwordConfirmation = QStringLiteral(" pw "),
                    .role = QStringLiteral("support"),
                    .permissions = { QStringLiteral("b"), QStringLiteral("a") } }));
            } },
        { "update admin",
            [](A &, T &t) { return asDone(t.update(9, QStringLiteral("admin"), {})); } },
        { "revoke", [](A &, T &t) { return asDone(t.revoke(9)); } },
    };
    return all;
}

// Joins the recorded pairs as key=value with "&". Without a query the result is empty, which is
// why the request texts in such rows end in a blank after the path.
QString queryOf(const RecordedRequest &request)
{
    QStringList pairs;
    for (const auto &[key, value] : request.query) {
        pairs << key + u'=' + value;
    }
    return pairs.join(u'&');
}

// Shared by the parsing and the request rows. The "groups" key has to stay: the parsing row reads
// it with operator[] on a const value, which nlohmann::json does not allow for a missing key.
const Json kTeamMeta
    = { { "groups", { { { "group", "Money" }, { "permissions", Json::array() } } } },
          { "roles", { { "super_admin", "Super admin" }, { "admin", "Admin" } } } };

} // namespace vault_team_data_test

using namespace vault_team_data_test;

// Qt Test runs each private slot as a test and takes its rows from the slot of the same name
// ending in _data, so the two names have to change together.
class VaultTeamDataTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void repliesParse_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<Json>("json");
        QTest::addColumn<QString>("expected");

        // Fixes the defaults: the id is the one field an account needs. Product falls back to a
        // dash and plan state to "unknown", while name and status stay empty.
        QTest::newRow("account with only an id")
            << "account" << Json { { "id", 4 } }
            << "|—|0||no|no|absent|absent|absent|unknown|absent|0|";
        // Numbers are read loosely but flags strictly: 3.7 days become 3 and 2.0 users become 2,
        // yet 1 and "true" both count as no. A fractional id does not fail the parse.
        QTest::newRow("account: 1 and \"true\" are no flags; a real days count is cut")
            << "account"
            << Json { { "id", 4.9 }, { "has_credentials", 1 }, { "auto_renew", "true" },
                   { "days_left", 3.7 }, { "cost", 120 }, { "users", 2.0 } }
            << "|—|0||no|no|absent|absent|3|unknown|120.000|2|";
        // The expiry would be 04:30 on 1 April in UTC, but the day written in the reply, 31 March,
        // has to survive. A negative days count is kept as -2, and an unreadable date becomes
        // absent instead of failing the account.
        QTest::newRow("account: days stay the days written; a bad one is absent")
            << "account"
            << Json { { "id", 4 }, { "purchased_at", "not a date" },
                   { "expires_at", "2025-03-31T23:30:00-05:00" }, { "days_left", -2 },
                   { "plan_state", "expired" }, { "has_credentials", true } }
            << "|—|0||yes|no|absent|2025-03-31|-2|expired|absent|0|";
        QTest::newRow("account: who uses it, in order")
            << "account"
            << Json { { "id", 4 },
                   { "subscriptions",
                       { { { "id", 1 }, { "user", "Amina" }, { "status", "active" } },
                           { { "id", 2 } } } } }
            << "|—|0||no|no|absent|absent|absent|unknown|absent|0|Amina/active,—/";
        QTest::newRow("account: a status the client does not know, kept as sent")
            << "account" << Json { { "id", 4 }, { "status", "on_loan" } }
            << "|—|0|on_loan|no|no|absent|absent|absent|unknown|absent|0|";
        // A bad entry in the list fails the whole account; it is not skipped.
        QTest::newRow("account: a use without id fails")
            << "account" << Json { { "id", 4 }, { "subscriptions", { { { "user", "Amina" } } } } }
            << kFails;
        QTest::newRow("account without id fails")
            << "account" << Json { { "name", "x" } } << kFails;

        // Used in two ways below: inside braces it forms a list of one account, on its own it is
        // an object, which is not accepted as the data list.
        const Json account = { { "id", 1 } };
        QTest::newRow("plans without meta: all zero")
            << "plans" << Json { { "data", { account } } } << "1|0|0|0|0|0|0|";
        // The counts come from meta and not from the list: data is empty while total is 3. Sorted
        // by code the money would start with EUR, so USD first proves that the reply's order is
        // kept.
        QTest::newRow("plans: counts, and paid money in the reply's order")
            << "plans"
            << Json { { "data", Json::array() },
                   { "meta",
                       { { "total", 3 }, { "active", 1 }, { "expiring", 1.0 }, { "expired", 1 },
                           { "expiring_days", 7 },
                           { "cost_by_currency",
                               { { "USD", 20 }, { "TZS", 50000 }, { "EUR", 9.5 } } } } } }
            << "0|3|1|1|1|0|7|USD=20.0,TZS=50000.0,EUR=9.5";
        // A container of the wrong kind is treated as no amounts, whereas the next row shows that
        // a wrong value inside a proper object fails the parse.
        QTest::newRow("plans: paid money as a list is none")
            << "plans"
            << Json { { "data", Json::array() },
                   { "meta", { { "cost_by_currency", Json::array({ 1, 2 }) } } } }
            << "0|0|0|0|0|0|0|";
        QTest::newRow("plans: paid money that is no number fails")
            << "plans"
            << Json { { "data", Json::array() },
                   { "meta", { { "cost_by_currency", { { "USD", "20" } } } } } }
            << kFails;
        QTest::newRow("plans without a data list fail")
            << "plans" << Json { { "data", account } } << kFails;

        // The first member has no role and reads as admin; is_super_admin given as 1 does not
        // count as true. Numbers where text is expected become text: permission 7 reads "7" and
        // label 5 reads "5".
        QTest::newRow("team: roles in the reply's order, texts made of values")
            << "team"
            << Json { { "data",
                          { { { "id", 1 }, { "is_super_admin", 1 }, { "is_self", true } },
                              { { "id", 2 }, { "role", "support" },
                                  { "permissions", { "b", 7, "a" } } } } },
                   { "meta",
                       { { "groups", kTeamMeta["groups"] },
                           { "roles",
                               { { "support", "Support" }, { "admin", "Admin" },
                                   { "x", 5 } } } } } }
            << "support=Support,admin=Admin,x=5|admin/no/yes/,support/no/no/b+7+a|Money:0";
        // From here on, the rows show what a team reply cannot do without: meta, its roles, each
        // group's permissions and each option's label.
        QTest::newRow("team without meta fails")
            << "team" << Json { { "data", Json::array() } } << kFails;
        QTest::newRow("team without roles fails")
            << "team"
            << Json { { "data", Json::array() }, { "meta", { { "groups", Json::array() } } } }
            << kFails;
        QTest::newRow("team: a group without its permissions fails")
            << "team"
            << Json { { "data", Json::array() },
                   { "meta",
                       { { "groups", { { { "group", "Money" } } } },
                           { "roles", Json::object() } } } }
            << kFails;
        QTest::newRow("team: an option without a label fails")
            << "team"
            << Json { { "data", Json::array() },
                   { "meta",
                       { { "groups",
                             { { { "group", "Money" },
                                 { "permissions", { { { "key", "k" } } } } } } },
                           { "roles", Json::object() } } } }
            << kFails;
    }

    void repliesParse()
    {
        QFETCH(QString, reader);
        QFETCH(Json, json);
        QFETCH(QString, expected);
        QString got;
        // Turns a JsonParseError alone into kFails. A misspelt reader name throws
        // std::out_of_range, which is not caught here and so cannot pass as an expected parse
        // failure.
        try {
            got = vaultReaders().at(reader)(json);
        } catch (const JsonParseError &) {
            got = kFails;
        }
        QCOMPARE(got, expected);
    }

    void eachCallIsOneRequest_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<Json>("reply");
        QTest::addColumn<QString>("request"); // method, path and query
        QTest::addColumn<QString>("body"); // empty: none at all
        QTest::addColumn<QString>("result");

        const Json list = { { "data", Json::array() } };
        const Json record = { { "data", { { "id", 5 } } } };
        QTest::newRow("list: no status, no query") << "list" << list << "GET /admin/accounts "
                                                   << ""
                                                   << "";
        QTest::newRow("list archived")
            << "list archived" << list << "GET /admin/accounts status=archived"
            << ""
            << "";
        QTest::newRow("detail") << "detail" << record << "GET /admin/accounts/5 "
                                << ""
                                << "";
        QTest::newRow("plans: all sends no filter")
            << "plans all" << list << "GET /admin/accounts/plans "
            << ""
            << "";
        QTest::newRow("plans expired")
            << "plans expired" << list << "GET /admin/accounts/plans filter=expired"
            << ""
            << "";
        QTest::newRow("products") << "products"
                                  << Json { { "data", { { "products", Json::array() } } } }
                                  << "GET /admin/accounts/targets "
                                  << ""
                                  << "";
        // The body is compared as text, so key order and spacing count as well as values.
        QTest::newRow("create: the new id")
            << "create" << Json { { "data", { { "id", 12 } } } } << "POST /admin/accounts "
            << R"({"product_id":2,"name":"Studio","description":"","status":"available",)"
               R"("plan_name":"","purchased_at":"2025-03-01","expires_at":null,"cost":19.5,)"
               R"("cost_currency":"USD","auto_renew":true,"credentials":"s3cret"})"
            << "12";
        // The account exists once the server has accepted it, so a missing id gives no value and
        // no exception. The "*" leaves the body unchecked, as the row above covers it.
        QTest::newRow("create: a reply without an id still created it")
            << "create" << Json { { "message", "Created." } } << "POST /admin/accounts "
            << "*"
            << "absent";
        QTest::newRow("update without new credentials keeps the stored ones")
            << "update without credentials" << Json::object() << "PUT /admin/accounts/5 "
            << R"({"product_id":2,"name":"Studio","description":"","status":"available",)"
               R"("plan_name":"","purchased_at":null,"expires_at":null,"cost":null,)"
               R"("cost_currency":"USD","auto_renew":true})"
            << "";
        QTest::newRow("archive: no body")
            << "archive" << Json::object() << "POST /admin/accounts/5/archive "
            << ""
            << "";
        QTest::newRow("reveal") << "reveal"
                                << Json { { "data", { { "credentials", "user / pw" } } } }
                                << "POST /admin/accounts/5/reveal "
                                << ""
                                << "user / pw";
        QTest::newRow("reveal without credentials")
            << "reveal" << Json { { "data", Json::object() } } << "POST /admin/accounts/5/reveal "
            << ""
            << "absent";
        // Both a missing credentials key and a missing data object mean no text, not an error.
        QTest::newRow("reveal without data")
            << "reveal" << Json::object() << "POST /admin/accounts/5/reveal "
            << ""
            << "absent";
        QTest::newRow("team") << "team" << Json { { "data", Json::array() }, { "meta", kTeamMeta } }
                              << "GET /admin/team "
                              << ""
                              << "";
        QTest::newRow("add admin: passwords as typed, keys in order")
            << "add admin" << Json::object() << "POST /admin/team "
            << R"({"name":"Neema","email":"n@example.com","password":" pw ",)"
               R"("password_confirmation":" pw ","role":"support","permissions":["b","a"]})"
            << "";
        QTest::newRow("update admin") << "update admin" << Json::object() << "PUT /admin/team/9 "
                                      << R"({"role":"admin","permissions":[]})"
                                      << "";
        QTest::newRow("revoke") << "revoke" << Json::object() << "DELETE /admin/team/9 "
                                << ""
                                << "";
    }

    void eachCallIsOneRequest()
    {
        QFETCH(QString, call);
        QFETCH(Json, reply);
        QFETCH(QString, request);
        QFETCH(QString, body);
        QFETCH(QString, result);

        // Declared before the repositories that use its client, so it is destroyed after them.
        TestApi api;
        api.server.onMatch(QStringLiteral("*"), QStringLiteral(".*"),
            [reply](const RecordedRequest &) { return FakeReply::json(reply); });
        AdminAccountsRepository accounts(api.client);
        AdminTeamRepository team(api.client);
        // Runs the call to its end before the server's records are read below.
        QCOMPARE(runTask(vaultCalls().at(call)(accounts, team)), result);

        // Catches a call that asks twice or loads something extra, which lastRequest() alone would
        // hide.
        QCOMPARE(api.server.requestCount(), 1);
        const RecordedRequest sent = api.server.lastRequest();
        QCOMPARE(sent.method + u' ' + sent.path + u' ' + queryOf(sent), request);
        if (body == QLatin1String("*")) {
            return;
        }
        QCOMPARE(QString::fromUtf8(sent.body), body);
    }
};

// The include that follows is needed because the Q_OBJECT class is declared in a .cpp, so moc's
// output has to be compiled with it.
ZELQA_TEST(VaultTeamDataTest);
#include "vault_team_data_test.moc"
