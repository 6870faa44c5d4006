"""The live class's side channel on the demo platform, under "/learning/rooms/<slug>/": joining
and leaving, the feed, chat and questions, hands, polls, moderation, the host's actions on
people, guests and breakout rooms, and the shared board.

Only a class that is live can be joined. There is no media server: the join names an address
on this machine where nothing answers, which the client's build without media never dials.
The admin account manages every class; members take part as learners.
"""

import secrets
import time

from demo_api import route
from demo_learning import INSTRUCTORS, ROOMS
from demo_store import ApiError, find, iso, validation_error

MEDIA_ADDRESS = "wss://127.0.0.1:9/rtc"
RIGHTS = ("audio", "video", "screen")


def new_person(user_id, name, role, rights, hand=None, guest=False):
    """One person in a class, as the server keeps them."""
    return {"user_id": user_id, "name": name, "role": role, "rights": rights, "hand": hand,
            "breakout": None, "guest": guest}


def admitted(guest):
    return new_person(guest["user_id"], guest["name"], "guest", {r: False for r in RIGHTS},
                      guest=True)


class LiveClass:
    """One class's side channel; people are keyed by user id."""

    def __init__(self, room):
        host = find(INSTRUCTORS, "id", room["host"])
        now = time.time()
        self.people = {
            room["host"]: new_person(room["host"], host["name"], "host",
                                     {r: True for r in RIGHTS}),
            901: new_person(901, "Halima Said", "student",
                            {"audio": True, "video": False, "screen": False}, hand=now - 40),
            902: new_person(902, "Joseph Mwita", "student", {r: False for r in RIGHTS}),
        }
        self.messages = [
            {"id": 1, "type": "chat", "body": "Welcome everyone, we start in a minute.",
             "user": {"name": host["name"]}, "is_host": True, "is_answered": False,
             "created_at": iso(now - 18 * 60)},
            {"id": 2, "type": "question", "body": "Can we use the models on small samples?",
             "user": {"name": "Halima Said"}, "is_host": False, "is_answered": False,
             "created_at": iso(now - 12 * 60)},
            {"id": 3, "type": "chat", "body": "Hello from Arusha!", "user": {"name": "Joseph Mwita"},
             "is_host": False, "is_answered": False, "created_at": iso(now - 9 * 60)},
        ]
        self.next_message = 4
        self.polls = [{"id": 1, "question": "How confident are you with regression?",
                       "options": ["Not yet", "Somewhat", "Very"], "votes": {}, "is_open": True}]
        self.materials = [
            {"title": "Today's slides", "original_name": "office-hours.pdf",
             "mime": "application/pdf", "download_url": f"/files/{room['slug']}-slides.pdf"},
            {"title": "", "original_name": "dataset.csv", "mime": "text/csv",
             "download_url": None},
        ]
        self.board = {"active": False, "all_can_draw": False}
        self.strokes = []
        self.chat_enabled = True
        self.questions_enabled = True
        self.locked = False
        self.recording = False
        self.guests = {"enabled": True, "waiting_room": True, "link": None,
                       "waiting": [{"user_id": 951, "name": "Guest from Dodoma"},
                                   {"user_id": 952, "name": "Guest from Mwanza"}]}
        self.breakouts = {"open": False, "count": 0}
        self.cursor = 0
        self.next_id = 2

    def changed(self):
        self.cursor += 1

    def new_id(self):
        self.next_id += 1
        return self.next_id


def live_class(store, slug):
    if not hasattr(store, "live_classes"):
        store.live_classes = {}
    room = find(ROOMS, "slug", slug)
    if room is None:
        raise ApiError(404, "Class not found.")
    if slug not in store.live_classes:
        store.live_classes[slug] = LiveClass(room)
    return room, store.live_classes[slug]


def manages(member, room):
    return member.user["is_admin"] or member.user["id"] == room["host"]


def managed_class(store, req, slug):
    room, live = live_class(store, slug)
    if not manages(req.member, room):
        raise ApiError(403, "Only the hosts of this class can do that.")
    return live


def person_of(live, user_id):
    person = live.people.get(int(user_id))
    if person is None:
        raise ApiError(404, "This person is not in the class.")
    return person


def poll_view(poll, member):
    votes = poll["votes"]
    results = {}
    for option in votes.values():
        results[str(option)] = results.get(str(option), 0) + 1
    return {"id": poll["id"], "question": poll["question"], "options": poll["options"],
            "results": results, "total": len(votes), "is_open": poll["is_open"],
            "my_vote": votes.get(member.user["id"])}


def feed(live, room, member):
    me = member.user["id"]
    person = live.people.get(me)
    people = [{"user_id": p["user_id"], "name": p["name"], "role": p["role"],
               "is_me": p["user_id"] == me, "is_guest": p["guest"],
               "hand_raised_at": iso(p["hand"]) if p["hand"] else None,
               "breakout": p["breakout"], "permissions": p["rights"]}
              for p in live.people.values()]
    return {
        "cursor": live.cursor,
        "room": {"chat_enabled": live.chat_enabled,
                 "questions_enabled": live.questions_enabled,
                 "locked": live.locked, "recording": live.recording},
        # A message an admin removed is gone for everyone in the class.
        "messages": [m for m in live.messages if not m.get("deleted")],
        "participants": people,
        "polls": [poll_view(p, member) for p in live.polls],
        "materials": live.materials,
        "board": live.board,
        "hand_raised": bool(person and person["hand"]),
        "is_manager": manages(member, room),
        "counts": {"participants": len(live.people),
                   "hands": sum(1 for p in live.people.values() if p["hand"]),
                   "questions_open": sum(1 for m in live.messages
                                         if m["type"] == "question" and not m["is_answered"])},
        "guests": live.guests,
        "breakouts": live.breakouts,
        "me": {"permissions": person["rights"] if person else {}},
    }


def flag(body, key):
    value = body.get(key)
    if not isinstance(value, bool):
        raise validation_error({key: [f"The {key.replace('_', ' ')} field must be true or "
                                      "false."]})
    return value


# ---- joining and the feed --------------------------------------------------------------------

@route("POST", "/learning/rooms/([^/]+)/join")
def live_join(store, req, slug):
    room, live = live_class(store, slug)
    if room["status"] != "live":
        raise ApiError(422, "This class is not live right now.")
    me = req.member.user
    host = manages(req.member, room)
    if live.locked and not host and me["id"] not in live.people:
        raise ApiError(423, "The host has locked this class.")
    live.people.setdefault(me["id"], new_person(
        me["id"], me["name"], "host" if host else "student",
        {"audio": True, "video": True, "screen": host}))
    live.changed()
    return 200, {"config": {
        "server_url": MEDIA_ADDRESS, "token": secrets.token_urlsafe(24),
        "ice_servers": [{"urls": ["stun:127.0.0.1:3478"]},
                        {"urls": "turn:127.0.0.1:3478", "username": "demo",
                         "credential": secrets.token_urlsafe(12)}],
        "ice_transport_policy": "all",
        "permissions": live.people[me["id"]]["rights"], "moderator": host}}


@route("POST", "/learning/rooms/([^/]+)/leave")
def live_leave(store, req, slug):
    _, live = live_class(store, slug)
    if live.people.pop(req.member.user["id"], None) is not None:
        live.changed()
    return 200, {"message": "You left the class."}


@route("GET", "/learning/rooms/([^/]+)/feed")
def live_feed(store, req, slug):
    room, live = live_class(store, slug)
    return 200, feed(live, room, req.member)


# ---- chat, questions, hands and polls --------------------------------------------------------

@route("POST", "/learning/rooms/([^/]+)/messages")
def live_message(store, req, slug):
    room, live = live_class(store, slug)
    kind = "question" if req.body.get("type") == "question" else "chat"
    text = req.body.get("body")
    text = text.strip() if isinstance(text, str) else ""
    if not text:
        raise validation_error({"body": ["Write a message first."]})
    if len(text) > 1000:
        raise validation_error({"body": ["The message may not be longer than 1000 characters."]})
    if kind == "chat" and not live.chat_enabled:
        raise ApiError(422, "The host has turned the chat off.")
    if kind == "question" and not live.questions_enabled:
        raise ApiError(422, "The host has turned questions off.")
    message = {"id": live.next_message, "type": kind, "body": text,
               "user": {"name": req.member.user["name"]},
               "is_host": manages(req.member, room), "is_answered": False,
               "created_at": iso(time.time())}
    live.next_message += 1
    live.messages.append(message)
    live.changed()
    return 201, message


@route("POST", "/learning/rooms/([^/]+)/hand")
def live_hand(store, req, slug):
    _, live = live_class(store, slug)
    raised = flag(req.body, "raised")
    person = live.people.get(req.member.user["id"])
    if person is None:
        raise ApiError(422, "Join the class first.")
    person["hand"] = time.time() if raised else None
    live.changed()
    return 200, {"message": "Hand raised." if raised else "Hand lowered."}


@route("POST", "/learning/rooms/([^/]+)/polls")
def live_create_poll(store, req, slug):
    live = managed_class(store, req, slug)
    question = req.body.get("question")
    question = question.strip() if isinstance(question, str) else ""
    options = req.body.get("options")
    options = [o.strip() for o in options if isinstance(o, str) and o.strip()] \
        if isinstance(options, list) else []
    errors = {}
    if not question:
        errors["question"] = ["Ask a question."]
    if len(options) < 2:
        errors["options"] = ["Give at least two answers."]
    if errors:
        raise validation_error(errors)
    live.polls.append({"id": live.new_id(), "question": question, "options": options,
                       "votes": {}, "is_open": True})
    live.changed()
    return 201, {"polls": [poll_view(p, req.member) for p in live.polls]}


@route("POST", r"/learning/rooms/([^/]+)/polls/(\d+)/vote")
def live_vote(store, req, slug, poll_id):
    _, live = live_class(store, slug)
    poll = find(live.polls, "id", int(poll_id))
    if poll is None:
        raise ApiError(404, "Poll not found.")
    if not poll["is_open"]:
        raise ApiError(422, "This poll is closed.")
    option = req.body.get("option")
    if not isinstance(option, int) or isinstance(option, bool) \
            or not 0 <= option < len(poll["options"]):
        raise validation_error({"option": ["Choose one of the answers."]})
    poll["votes"][req.member.user["id"]] = option
    live.changed()
    return 200, {"polls": [poll_view(p, req.member) for p in live.polls]}


@route("POST", r"/learning/rooms/([^/]+)/polls/(\d+)/close")
def live_close_poll(store, req, slug, poll_id):
    live = managed_class(store, req, slug)
    poll = find(live.polls, "id", int(poll_id))
    if poll is None:
        raise ApiError(404, "Poll not found.")
    poll["is_open"] = False
    live.changed()
    return 200, {"polls": [poll_view(p, req.member) for p in live.polls]}


# ---- the host's controls ---------------------------------------------------------------------

@route("POST", "/learning/rooms/([^/]+)/moderate")
def live_moderate(store, req, slug):
    live = managed_class(store, req, slug)
    action = req.body.get("action")
    if action == "lock":
        live.locked = flag(req.body, "locked")
    elif action == "lower_hands":
        for person in live.people.values():
            person["hand"] = None
    elif action == "mute_all":
        kind = req.body.get("kind")
        if kind not in ("audio", "video"):
            raise validation_error({"kind": ["Choose audio or video."]})
    elif action == "recording":
        live.recording = flag(req.body, "recording")
    elif action == "extend":
        minutes = req.body.get("minutes")
        if not isinstance(minutes, int) or isinstance(minutes, bool) or minutes <= 0:
            raise validation_error({"minutes": ["Give the minutes to add."]})
    else:
        raise validation_error({"action": ["This action is unknown."]})
    live.changed()
    return 200, {"message": "Done."}


@route("POST", r"/learning/rooms/([^/]+)/participants/(\d+)/(permissions|mute|lower-hand|remove)")
def live_person_action(store, req, slug, user_id, action):
    live = managed_class(store, req, slug)
    person = person_of(live, user_id)
    if action == "permissions":
        given = [r for r in RIGHTS if r in req.body]
        if len(given) != 1:
            raise validation_error({"permission": ["Change one right at a time."]})
        person["rights"][given[0]] = flag(req.body, given[0])
        message = f"{person['name']}'s rights were updated."
    elif action == "mute":
        if req.body.get("kind") not in ("audio", "video"):
            raise validation_error({"kind": ["Choose audio or video."]})
        message = (f"{person['name']}'s microphone was muted." if req.body["kind"] == "audio"
                   else f"{person['name']}'s camera was turned off.")
    elif action == "lower-hand":
        person["hand"] = None
        message = f"{person['name']}'s hand was lowered."
    else:
        if person["role"] == "host":
            raise ApiError(422, "A host cannot be removed.")
        del live.people[person["user_id"]]
        message = f"{person['name']} was removed from the class."
    live.changed()
    return 200, {"message": message}


@route("POST", r"/learning/rooms/([^/]+)/guests/(\d+)/(admit|deny)")
def live_guest(store, req, slug, user_id, action):
    live = managed_class(store, req, slug)
    guest = find(live.guests["waiting"], "user_id", int(user_id))
    if guest is None:
        raise ApiError(404, "This guest is no longer waiting.")
    live.guests["waiting"].remove(guest)
    if action == "admit":
        live.people[guest["user_id"]] = admitted(guest)
    live.changed()
    return 200, {"message": f"{guest['name']} was let in." if action == "admit"
                 else f"{guest['name']} was turned away."}


@route("POST", "/learning/rooms/([^/]+)/guests/admit-all")
def live_admit_all(store, req, slug):
    live = managed_class(store, req, slug)
    for guest in live.guests["waiting"]:
        live.people[guest["user_id"]] = admitted(guest)
    count = len(live.guests["waiting"])
    live.guests["waiting"] = []
    live.changed()
    return 200, {"message": f"{count} guest{'s' if count != 1 else ''} let in."}


@route("POST", "/learning/rooms/([^/]+)/guest-link")
def live_guest_link(store, req, slug):
    live = managed_class(store, req, slug)
    if not live.guests["enabled"]:
        raise ApiError(422, "Guest links are turned off on this platform.")
    enabled = flag(req.body, "enabled")
    live.guests["link"] = f"/guest/{slug}/{secrets.token_urlsafe(8)}" if enabled else None
    if "waiting_room" in req.body:
        live.guests["waiting_room"] = flag(req.body, "waiting_room")
    live.changed()
    return 200, {"message": "Guest link on." if enabled else "Guest link off."}


@route("POST", "/learning/rooms/([^/]+)/breakouts")
def live_breakouts(store, req, slug):
    live = managed_class(store, req, slug)
    count = req.body.get("count")
    if not isinstance(count, int) or isinstance(count, bool) or not 2 <= count <= 20:
        raise validation_error({"count": ["Choose between 2 and 20 rooms."]})
    learners = [p for p in live.people.values() if p["role"] != "host"]
    for index, person in enumerate(learners):
        person["breakout"] = index % count + 1
    live.breakouts["count"] = count
    live.changed()
    return 200, {"message": f"People shuffled into {count} rooms."}


@route("POST", "/learning/rooms/([^/]+)/breakouts/(open|close)")
def live_breakouts_switch(store, req, slug, switch):
    live = managed_class(store, req, slug)
    live.breakouts["open"] = switch == "open"
    if switch == "close":
        for person in live.people.values():
            person["breakout"] = None
    live.changed()
    return 200, {"message": "Rooms opened." if switch == "open" else "Everyone is back."}


# ---- the board -------------------------------------------------------------------------------

@route("GET", "/learning/rooms/([^/]+)/board")
def live_board(store, req, slug):
    _, live = live_class(store, slug)
    return 200, {"strokes": live.strokes}


@route("POST", "/learning/rooms/([^/]+)/board")
def live_board_switch(store, req, slug):
    live = managed_class(store, req, slug)
    for key in ("active", "all_can_draw"):
        if key in req.body:
            live.board[key] = flag(req.body, key)
    if "clear" in req.body and flag(req.body, "clear"):
        live.strokes = []
    live.changed()
    return 200, live.board


@route("POST", "/learning/rooms/([^/]+)/board/strokes")
def live_add_stroke(store, req, slug):
    room, live = live_class(store, slug)
    if not live.board["active"]:
        raise ApiError(422, "The board is closed.")
    if not (manages(req.member, room) or live.board["all_can_draw"]):
        raise ApiError(403, "Only the hosts may draw on the board now.")
    points = req.body.get("p")
    if not isinstance(points, list) or len(points) < 4 or len(points) % 2 \
            or not all(isinstance(p, int) and 0 <= p <= 10000 for p in points):
        raise validation_error({"p": ["The stroke's points are not valid."]})
    colour = req.body.get("c")
    width = req.body.get("w")
    stroke = {"id": live.new_id(), "user_id": req.member.user["id"],
              "uid": str(req.body.get("uid", "")),
              "c": colour if isinstance(colour, str) else "#111827",
              "w": width if isinstance(width, int) else 8, "p": points}
    live.strokes.append(stroke)
    return 201, {"stroke": stroke}


@route("DELETE", r"/learning/rooms/([^/]+)/board/strokes/(\d+)")
def live_delete_stroke(store, req, slug, stroke_id):
    room, live = live_class(store, slug)
    stroke = find(live.strokes, "id", int(stroke_id))
    if stroke is None:
        raise ApiError(404, "This stroke is gone.")
    if stroke["user_id"] != req.member.user["id"] and not manages(req.member, room):
        raise ApiError(403, "You can only undo your own strokes.")
    live.strokes.remove(stroke)
    return 200, {"message": "Stroke removed."}
