// The learning search against the demo platform: the one list it asks for that no other
// screen does, every class under the tab "all".

#include "contract/contract_rows.h"
#include "contract/demo_platform.h"
#include "data/member/learning_repository.h"
#include "support/run_task.h"
#include "support/test_registry.h"

#include <QSet>
#include <QTest>
#include <memory>

namespace learning_browse_contract {

// Checks that the rooms listed under "all" are exactly those under "live", "upcoming" and
// "completed" together. Both sides are gathered as sets of slugs, read as the member signed in
// before the test.
class LearningBrowseContractTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        contract_rows::run([&] {
            m_platform = std::make_unique<DemoPlatform>();
            m_platform->signIn(kDemoMember);
        });
    }

    void cleanupTestCase() { m_platform.reset(); }

    void everyClassUnderAll()
    {
        auto &learning = m_platform->container.read(learningRepositoryProvider);
        QSet<QString> tabs;
        for (const char *tab : { "live", "upcoming", "completed" }) {
            for (const RoomCard &room : runTask(learning.rooms(QString::fromLatin1(tab)))) {
                // A set drops order and repeats, so a room listed under two tabs counts once and
                // only membership is compared.
                tabs.insert(room.slug);
            }
        }
        QSet<QString> all;
        for (const RoomCard &room : runTask(learning.rooms(QStringLiteral("all")))) {
            all.insert(room.slug);
        }
        // Two empty sets would be equal, so the comparison means something only when rooms came
        // back.
        QVERIFY(!all.isEmpty());
        QCOMPARE(all, tabs);
    }

private:
    std::unique_ptr<DemoPlatform> m_platform;
};

ZELQA_TEST(LearningBrowseContractTest);

} // namespace learning_browse_contract

#include "learning_browse_contract_test.moc"
