/*
 * Checks the rules behind the live class screen without a window or a connection: which video
 * takes the stage, what a person's tile shows, which buttons the control bar offers and which
 * media addresses may be dialled. People and their videos are written as a short script that
 * people() turns into participants with named tracks, so rows can name the expected track. Control
 * bar tests build the config and feed from JSON, put pointers to them into a LiveControlState and
 * compare the labels, tones and pressable flags that liveControls returns.
 */
#include "core/media/media_address.h"
#include "core/media/scripted_media_room.h"
#include "features/learning/rooms/live_class_rules.h"
#include "models/member/live_class.h"
#include "support/test_registry.h"

#include <QTest>
#include <nlohmann/json.hpp>

namespace live_class_rules_test {

// "ana*=cam,screen-muted bob=other-dark": people in order, "*" while speaking, then their
// videos: cam, screen or other, "-muted" when muted, "-dark" while it has no track yet. Each
// track is called by its owner and kind ("ana cam").
QList<MediaParticipant> people(const QString &script)
{
    // For example "ana*=cam,screen-muted" gives one speaking person, ana, with two videos: a
    // camera with the track "ana cam" and a muted share with the track "ana screen".
    QList<MediaParticipant> all;
    for (const QString &entry : script.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(u'=');
        MediaParticipant person;
        person.identity = parts[0];
        // The star is removed before the videos are read, as the identity becomes part of each
        // track's name.
        if (person.identity.endsWith(u'*')) {
            person.identity.chop(1);
            person.isSpeaking = true;
        }
        // value(1) gives an empty text when there is no "=", so both "ana" and "ana=" are people
        // without videos.
        for (const QString &video : parts.value(1).split(u',', Qt::SkipEmptyParts)) {
            const QStringList words = video.split(u'-');
            MediaVideoPublication publication;
            // The first word is the source, and any word other than cam or screen counts as Other.
            // The words after it are flags and may come in any order.
            publication.source = words[0] == u"cam" ? MediaSourceKind::Camera
                : words[0] == u"screen"             ? MediaSourceKind::ScreenShare
                                                    : MediaSourceKind::Other;
            publication.muted = words.contains(QStringLiteral("muted"));
            // A muted video still gets a track; only "dark" leaves it null. The two reasons for
            // passing over a video can therefore be tested apart.
            if (!words.contains(QStringLiteral("dark"))) {
                publication.track = ScriptedMediaRoom::track(person.identity + u' ' + words[0]);
            }
            person.video << publication;
        }
        all << person;
    }
    return all;
}

// Lets rows write "none" where no video is expected.
QString label(const std::shared_ptr<MediaVideoTrack> &track)
{
    return track ? track->trackId() : QStringLiteral("none");
}

QString labels(const QList<LiveControl> &controls)
{
    QStringList shown;
    for (const LiveControl &control : controls) {
        shown << control.label;
    }
    return shown.join(u',');
}

// The pointer leads into the given list and is valid only as long as that list. It is null when
// the kind is not offered, so callers that use it directly must set up a state where the control
// exists.
const LiveControl *find(const QList<LiveControl> &controls, LiveControlKind kind)
{
    for (const LiveControl &control : controls) {
        if (control.kind == kind) {
            return &control;
        }
    }
    return nullptr;
}

class LiveClassRulesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theStageShowsOneVideo_data()
    {
        QTest::addColumn<QString>("remote");
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("shown");

        // The order of choice begins with a share, even when its owner is silent and someone else
        // is speaking.
        QTest::newRow("a share beats a speaker's camera") << "ana*=cam bob=screen"
                                                          << ""
                                                          << "bob screen";
        QTest::newRow("the first of two shares") << "ana=screen bob=screen"
                                                 << ""
                                                 << "ana screen";
        // Without a share, a speaker's camera goes before that of a silent person who comes
        // earlier in the list.
        QTest::newRow("speakers first") << "ana=cam bob*=cam"
                                        << ""
                                        << "bob cam";
        QTest::newRow("in order among speakers") << "ana*=cam bob*=cam"
                                                 << ""
                                                 << "ana cam";
        // Ana's own camera is next once her muted share is skipped: the videos are judged one by
        // one, not the person as a whole.
        QTest::newRow("a muted share is passed over") << "ana=screen-muted,cam"
                                                      << ""
                                                      << "ana cam";
        // A share without a track cannot be drawn. Bob's video also shows that a source that is
        // neither camera nor share may reach the stage.
        QTest::newRow("a share not yet shown is passed over") << "ana=screen-dark bob=other"
                                                              << ""
                                                              << "bob other";
        QTest::newRow("nothing to show") << "ana= bob=cam-muted"
                                         << ""
                                         << "none";
        // The member's own videos are a last resort: even their share gives way to another
        // person's camera.
        QTest::newRow("a remote camera over the member's share") << "ana=cam"
                                                                 << "me=screen"
                                                                 << "ana cam";
        QTest::newRow("the member's camera when no one else shows anything") << "ana=cam-muted"
                                                                             << "me=cam"
                                                                             << "me cam";
        // Among the member's own videos the share wins although the camera is listed first.
        QTest::newRow("the member's share over their camera") << ""
                                                              << "me=cam,screen"
                                                              << "me screen";
        QTest::newRow("no one at all") << ""
                                       << ""
                                       << "none";
    }

    void theStageShowsOneVideo()
    {
        QFETCH(QString, remote);
        QFETCH(QString, local);
        QFETCH(QString, shown);

        const QList<MediaParticipant> me = people(local);
        // An empty script means there is no local member. The check also guards first(), which
        // must not be called on an empty list.
        const std::optional<MediaParticipant> member
            = me.isEmpty() ? std::nullopt : std::optional(me.first());
        QCOMPARE(label(stageTrack(people(remote), member)), shown);
    }

    void aTileShowsItsPerson()
    {
        const MediaParticipant named = people("ana=cam,cam-muted,screen").first();
        // Both cameras are labelled "ana cam", so the labels cannot tell them apart and the track
        // itself is compared further down.
        const MediaParticipant twoCameras = people("ana=cam,other,cam").first();
        MediaParticipant nameless = people("id-7=cam-muted").first();
        MediaParticipant anna = named;
        anna.name = QStringLiteral("anna");
        // The second argument marks the member's own tile: with true the name gives way to "You".
        // Without a name the identity is shown, as in "id-7".
        QCOMPARE(tileName(anna, false), QStringLiteral("anna"));
        QCOMPARE(tileName(anna, true), QStringLiteral("You"));
        QCOMPARE(tileName(nameless, false), QStringLiteral("id-7"));
        QCOMPARE(tileInitial(QStringLiteral("anna")), QStringLiteral("A"));
        QCOMPARE(tileInitial(QString()), QStringLiteral("?"));
        QCOMPARE(label(tileCamera(named)), QStringLiteral("ana cam"));
        // Of two cameras that can be shown, the later one, at index 2, is taken.
        QCOMPARE(tileCamera(twoCameras), twoCameras.video[2].track);
        // The muted camera has a track, but it is not shown on the tile.
        QCOMPARE(label(tileCamera(nameless)), QStringLiteral("none"));

        QVERIFY(tileMuted(nameless)); // no microphone at all
        // The first microphone is muted and the second is open, and the tile still counts as
        // muted; one open microphone out of two is not enough.
        nameless.audio = { { QStringLiteral("m1"), true }, { QStringLiteral("m2"), false } };
        QVERIFY(tileMuted(nameless));
        nameless.audio.first().muted = false;
        QVERIFY(!tileMuted(nameless));
    }

    void theControlBarOffersWhatTheClassAllows_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<QByteArray>("feed");
        QTest::addColumn<QString>("devices");
        QTest::addColumn<QString>("shown");

        // An empty text stands for no feed yet, which is not the same as a feed of "{}".
        const QByteArray none;
        const QByteArray noRights = R"({"server_url":"wss:\/\/m","token":"t"})";
        const QByteArray talk
            = R"({"server_url":"wss:\/\/m","token":"t","permissions":{"audio":true,"video":true}})";
        const QByteArray screen
            = R"({"server_url":"wss:\/\/m","token":"t","permissions":{"screen":true}})";
        const QByteArray moderator = R"({"server_url":"wss:\/\/m","token":"t","moderator":true})";
        // The buttons that most rows share. The "2 here" is the number of people in the media
        // room, which counts as long as there is no feed.
        const QString rest = QStringLiteral("Chat,Q&A,Raise,Polls,Files,Board,2 here,Leave");

        QTest::newRow("no rights, no feed") << noRights << none << "" << rest;
        QTest::newRow("microphone and camera off") << talk << none << ""
                                                   << "Unmute,Start video," + rest;
        QTest::newRow("microphone on") << talk << none << "mic"
                                       << "Mute,Start video," + rest;
        QTest::newRow("camera on") << talk << none << "cam"
                                   << "Unmute,Stop video," + rest;
        QTest::newRow("screen right from the config") << screen << none << ""
                                                      << "Share screen," + rest;
        // The feed's false overrides the config's true. Once there is a feed, its own count is
        // used as well; this one has none, hence "0 here" although two people are in the media
        // room.
        QTest::newRow("the feed takes the right away")
            << screen << QByteArray(R"({"me":{"permissions":{"screen":false}}})") << ""
            << QString(rest).replace(QStringLiteral("2 here"), QStringLiteral("0 here"));
        QTest::newRow("the feed grants it")
            << noRights
            << QByteArray(R"({"me":{"permissions":{"screen":true}},"counts":{"participants":12}})")
            << ""
            << "Share screen,"
                + QString(rest).replace(QStringLiteral("2 here"), QStringLiteral("12 here"));
        QTest::newRow("a moderator may share") << moderator << none << ""
                                               << "Share screen," + rest;
        // Being a manager adds two buttons: the share at the front and Host just before the count.
        QTest::newRow("a manager may share and host")
            << noRights << QByteArray(R"({"is_manager":true,"counts":{"participants":3}})") << ""
            << "Share screen,Chat,Q&A,Raise,Polls,Files,Board,Host,3 here,Leave";
        // Someone who is already sharing keeps the button without the right, as they could not
        // stop otherwise.
        QTest::newRow("sharing without the right") << noRights << none << "share"
                                                   << "Stop sharing," + rest;
        // The count is given so that "2 here" stays and only the hand's label differs.
        QTest::newRow("hand up")
            << noRights << QByteArray(R"({"hand_raised":true,"counts":{"participants":2}})") << ""
            << QString(rest).replace(QStringLiteral("Raise"), QStringLiteral("Lower"));
    }

    void theControlBarOffersWhatTheClassAllows()
    {
        QFETCH(QByteArray, config);
        QFETCH(QByteArray, feed);
        QFETCH(QString, devices);
        QFETCH(QString, shown);

        const LiveJoinConfig joined = LiveJoinConfig::fromJson(Json::parse(config.constData()));
        // Declared outside the if because the state only points to it; the feed has to outlive the
        // call to liveControls.
        std::optional<LiveRoomFeed> read;
        if (!feed.isEmpty()) {
            read = LiveRoomFeed::fromJson(Json::parse(feed.constData()));
        }
        LiveControlState state;
        state.config = &joined;
        state.feed = read ? &*read : nullptr;
        state.microphoneOn = devices.contains(u"mic");
        state.cameraOn = devices.contains(u"cam");
        state.sharing = devices.contains(u"share");
        // Differs from the feeds' counts of 0, 3 and 12, so the label shows which source was used.
        state.mediaPeople = 2;
        QCOMPARE(labels(liveControls(state)), shown);
    }

    void busyStopsOnlyTheActionsAndAPanelIsMarked()
    {
        // All rights are granted so that every control looked at below is present; otherwise
        // find() would return null and the test would crash.
        const LiveJoinConfig everything = LiveJoinConfig::fromJson(Json::parse(
            R"({"server_url":"wss:\/\/m","token":"t","moderator":true,"permissions":{"audio":true,"video":true}})"));
        const LiveRoomFeed raised
            = LiveRoomFeed::fromJson(Json::parse(R"({"hand_raised":true,"is_manager":true})"));
        LiveControlState state;
        state.config = &everything;
        state.feed = &raised;
        state.sharing = true;
        state.busy = true;
        state.panelOpen = true;
        state.tab = LivePanelTab::materials;
        const QList<LiveControl> controls = liveControls(state);

        using Kind = LiveControlKind;
        for (const LiveControl &control : controls) {
            // While busy, the microphone, camera, share and hand must not be pressable, and the
            // others must be. Comparing with != checks both directions in one go.
            const bool action = control.kind == Kind::microphone || control.kind == Kind::camera
                || control.kind == Kind::share || control.kind == Kind::hand;
            QVERIFY2(control.pressable != action, qPrintable(control.label));
        }
        // The open tab is materials and its button is the files one, so files is marked while chat
        // stays plain.
        QCOMPARE(find(controls, Kind::files)->tone, LiveControlTone::selected);
        QCOMPARE(find(controls, Kind::chat)->tone, LiveControlTone::plain);
        QCOMPARE(find(controls, Kind::share)->tone, LiveControlTone::danger);
        QCOMPARE(find(controls, Kind::hand)->tone, LiveControlTone::raised);
        QCOMPARE(find(controls, Kind::leave)->tone, LiveControlTone::danger);

        // The tab stays at materials, so this shows that a closed panel marks no button, whatever
        // tab it was last on.
        state.panelOpen = false;
        QCOMPARE(find(liveControls(state), Kind::files)->tone, LiveControlTone::plain);
    }

    void onlySecureMediaAddressesAreDialled_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("dialled");

        QTest::newRow("wss") << "wss://media.example/rtc"
                             << "wss://media.example/rtc";
        // Only the scheme changes; the port is carried over.
        QTest::newRow("https becomes wss") << "https://media.example:7880"
                                           << "wss://media.example:7880";
        // Scheme and host are lower-cased, while the path and query are kept.
        QTest::newRow("capitals") << "HTTPS://Media.Example/x?room=1"
                                  << "wss://media.example/x?room=1";
        // An address without encryption is turned down and not upgraded to wss.
        QTest::newRow("ws") << "ws://media.example"
                            << "none";
        QTest::newRow("http") << "http://media.example"
                              << "none";
        // Three slashes leave the host empty, so the right scheme alone is not enough.
        QTest::newRow("no host") << "wss:///rtc"
                                 << "none";
        QTest::newRow("no scheme") << "media.example"
                                   << "none";
        QTest::newRow("other scheme") << "file:///etc/passwd"
                                      << "none";
        QTest::newRow("empty") << ""
                               << "none";
    }

    void onlySecureMediaAddressesAreDialled()
    {
        QFETCH(QString, given);
        QFETCH(QString, dialled);
        // A refused address comes back as an empty optional, which value_or turns into the rows'
        // "none".
        QCOMPARE(mediaServerAddress(given).value_or(QStringLiteral("none")), dialled);
    }
};

ZELQA_TEST(LiveClassRulesTest);

} // namespace live_class_rules_test

#include "live_class_rules_test.moc"
