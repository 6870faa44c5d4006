/*
 * Feeds small JSON texts through json::parse and AppUser::fromJson, then checks the fields that
 * come out or expects a JsonParseError. Each test slot has a twin ending in _data that fills a
 * table; QtTest runs the twin first and then the slot once per row, fetching values by column
 * name. The accepted rows pin which JSON values switch a flag on, and the rejected rows pin which
 * types are refused for id and name.
 */
#include "core/json.h"
#include "models/member/user.h"
#include "support/test_registry.h"

#include <QTest>
#include <nlohmann/json.hpp>

class AppUserTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parses_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<bool>("verified");
        QTest::addColumn<bool>("writes");
        QTest::addColumn<QString>("status");
        QTest::newRow("only id") << R"({"id": 7})" << 7LL << false << false << false << "active";
        QTest::newRow("real id truncated")
            << R"({"id": 7.9})" << 7LL << false << false << false << "active";
        QTest::newRow("admin true")
            << R"({"id": 1, "is_admin": true})" << 1LL << true << false << false << "active";
        QTest::newRow("admin 1") << R"({"id": 1, "is_admin": 1})" << 1LL << true << false << false
                                 << "active";
        QTest::newRow("admin text 1")
            << R"({"id": 1, "is_admin": "1"})" << 1LL << false << false << false << "active";
        QTest::newRow("admin 0") << R"({"id": 1, "is_admin": 0})" << 1LL << false << false << false
                                 << "active";
        // The two flags are read differently: is_admin takes true or the number 1, while
        // can_write_research takes true but not 1.
        QTest::newRow("research 1 is not true") << R"({"id": 1, "can_write_research": 1})" << 1LL
                                                << false << false << false << "active";
        QTest::newRow("research true") << R"({"id": 1, "can_write_research": true})" << 1LL << false
                                       << false << true << "active";
        // Even an empty text counts as verified; the null in the next row does not.
        QTest::newRow("verified empty text")
            << R"({"id": 1, "email_verified_at": ""})" << 1LL << false << true << false << "active";
        QTest::newRow("verified null") << R"({"id": 1, "email_verified_at": null})" << 1LL << false
                                       << false << false << "active";
        QTest::newRow("null status")
            << R"({"id": 1, "status": null})" << 1LL << false << false << false << "active";
        QTest::newRow("status") << R"({"id": 1, "status": "suspended"})" << 1LL << false << false
                                << false << "suspended";
    }

    void parses()
    {
        QFETCH(QString, json);
        // The local variable json does not hide json::parse, because a name before :: is looked up
        // among namespaces and types only.
        const AppUser user = AppUser::fromJson(json::parse(json.toUtf8()));
        QTEST(user.id, "id");
        QTEST(user.isAdmin, "admin");
        QTEST(user.emailVerified, "verified");
        QTEST(user.canWriteResearch, "writes");
        QTEST(user.status, "status");
        // No row carries a key for this flag, so it must stay false even for an admin or a
        // research writer.
        QVERIFY(!user.canAccessStudio);
    }

    void rejects_data()
    {
        QTest::addColumn<QString>("json");
        QTest::newRow("missing id") << R"({"name": "A"})";
        QTest::newRow("null id") << R"({"id": null})";
        QTest::newRow("text id") << R"({"id": "7"})";
        QTest::newRow("numeric name") << R"({"id": 7, "name": 5})";
        QTest::newRow("not an object") << R"([{"id": 7}])";
    }

    void rejects()
    {
        QFETCH(QString, json);
        // All five texts are well-formed JSON, so it is their content that has to be refused.
        QVERIFY_THROWS_EXCEPTION(JsonParseError, AppUser::fromJson(json::parse(json.toUtf8())));
    }
};

ZELQA_TEST(AppUserTest);
#include "app_user_test.moc"
