"""Live classes as the learning admin sees them, under "/admin/learning/live": the video
server's state with a check that really dials it, the classes live now and the sessions that
ended lately, and one room with its last session, who came and its chat, where an admin who
manages learning removes a message for everyone (the members' feed no longer shows it).

The video server is the media address of demo_live, where nothing answers: a check reports
it unreachable with the connection's own error. One recent session belongs to a room that was
deleted since. Registered by importing this module (after demo_admin_learning).
"""

import socket
import time
from urllib.parse import urlsplit

from demo_admin_learning import _may_manage
from demo_api import route
from demo_learning import COURSES, INSTRUCTORS, ROOMS, STARTED
from demo_live import MEDIA_ADDRESS, live_class
from demo_store import MINUTE, ApiError, Store, find, iso

DELETED_ROOM_ID = 90


def _person(name, role, seconds, joins, first, present=False, hand=False, removed_by=None):
    return {"name": name, "role": role, "total_seconds": seconds, "join_count": joins,
            "first_offset": first, "present": present, "hand_raised": hand,
            "removed": removed_by is not None, "removed_by": removed_by}


def _seed_sessions():
    """Each room's sessions, oldest first; the last one is the room's current or last."""
    def session(room_id, start, minutes, peak, people, messages=()):
        return {"room_id": room_id, "started": start, "ended": start + minutes * MINUTE
                if minutes is not None else None, "peak": peak, "people": people,
                "messages": list(messages)}

    def room_start(slug):
        room = find(ROOMS, "slug", slug)
        return ROOMS.index(room) + 1, STARTED + room["start"]

    live_id, live_start = room_start("ai-office-hours")
    coding_id, coding_start = room_start("python-live-coding")
    viz_id, viz_start = room_start("data-viz-workshop")
    return [
        session(viz_id, viz_start, 120, 14, [
            _person("Dr Neema Mrema", "host", 7200, 1, 0),
            _person("Halima Said", "participant", 5700, 2, 3 * MINUTE),
            _person("Joseph Mwita", "participant", 2400, 1, 20 * MINUTE),
        ], [{"id": 1, "user_name": "Halima Said", "type": "chat", "offset": 5 * MINUTE,
             "body": "Which library draws the maps?"}]),
        session(DELETED_ROOM_ID, viz_start + 2 * 86400, 45, 6, [
            _person("Baraka Otieno", "host", 2700, 1, 0),
            _person("Halima Said", "participant", 2100, 1, 4 * MINUTE),
        ]),
        session(coding_id, coding_start, 75, 21, [
            _person("Dr Neema Mrema", "host", 4500, 1, 0),
            _person("Halima Said", "participant", 4080, 3, 2 * MINUTE),
            _person("Joseph Mwita", "participant", 900, 1, 30 * MINUTE, removed_by="Dr Neema Mrema"),
        ], [{"id": 1, "user_name": "Joseph Mwita", "type": "question", "offset": 10 * MINUTE,
             "body": "Does pandas read the SPSS file directly?"},
            {"id": 2, "user_name": "Dr Neema Mrema", "type": "chat", "offset": 11 * MINUTE,
             "body": "Yes, with read_spss; it needs pyreadstat."}]),
        session(live_id, live_start, None, 3, [
            _person("Dr Neema Mrema", "host", 1200, 1, 0, present=True),
            _person("Halima Said", "participant", 1080, 1, MINUTE, present=True, hand=True),
            _person("Joseph Mwita", "participant", 540, 2, 2 * MINUTE),
        ]),
    ]


def _store_init(self, _original=Store.__init__):
    _original(self)
    self.live_sessions = _seed_sessions()


Store.__init__ = _store_init


def sessions(store):
    """Every session kept, oldest first (the attendance view reads them too)."""
    return store.live_sessions


def _room(room_id):
    if not 1 <= room_id <= len(ROOMS):
        raise ApiError(404, "This class no longer exists.")
    return ROOMS[room_id - 1]


def _host(room):
    return find(INSTRUCTORS, "id", room["host"])["name"]


def _category(room):
    course = find(COURSES, "slug", room["course"]) if room["course"] else None
    return course["title"] if course else None


def _attendance(session, person):
    return {"name": person["name"], "role": person["role"],
            "total_seconds": person["total_seconds"], "join_count": person["join_count"],
            "first_joined_at": iso(session["started"] + person["first_offset"]),
            "present": person["present"], "hand_raised": person["hand_raised"],
            "removed": person["removed"], **({"removed_by": person["removed_by"]}
                                             if person["removed_by"] else {})}


def _last_session(store, room_id):
    kept = [s for s in sessions(store) if s["room_id"] == room_id]
    return kept[-1] if kept else None


def _checked():
    address = urlsplit(MEDIA_ADDRESS)
    try:
        with socket.create_connection((address.hostname, address.port or 443), timeout=2):
            return {"reachable": True}
    except OSError as error:
        return {"reachable": False, "error": error.strerror or str(error)}


@route("GET", "/admin/learning/live", "admin")
def learning_live(store, req):
    provider = {"label": "Video server", "configured": True, "server_url": MEDIA_ADDRESS,
                "recording": False, "turn": True, "issues": [],
                "warnings": ["Recording storage is not set up: classes are not recorded."]}
    live, recent = [], []
    for session in sessions(store):
        deleted = session["room_id"] == DELETED_ROOM_ID
        room = None if deleted else _room(session["room_id"])
        if session["ended"] is None:
            live.append({"id": session["room_id"], "title": room["title"],
                         "host_name": _host(room), "category": _category(room),
                         "present": sum(1 for p in session["people"] if p["present"]),
                         "peak": session["peak"], "started_at": iso(session["started"])})
            continue
        recent.append({"room_id": session["room_id"], "room_deleted": deleted,
                       "room_title": "Intro to Statistics" if deleted else room["title"],
                       "host_name": session["people"][0]["name"],
                       "attendees": len(session["people"]), "peak": session["peak"],
                       "started_at": iso(session["started"]), "ended_at": iso(session["ended"])})
    reply = {"provider": provider, "live": live, "recent": list(reversed(recent))}
    if req.query.get("check") == "1":
        reply["check"] = _checked()
    return 200, reply


def _messages(store, room, session):
    if session and session["ended"] is None:
        # The class going on now: its chat is the live side channel's.
        _, live = live_class(store, room["slug"])
        return [{"id": m["id"], "user_name": m["user"]["name"], "created_at": m["created_at"],
                 "type": m["type"], "deleted": bool(m.get("deleted")), "body": m["body"]}
                for m in live.messages]
    if not session:
        return []
    return [{"id": m["id"], "user_name": m["user_name"], "type": m["type"],
             "created_at": iso(session["started"] + m["offset"]),
             "deleted": bool(m.get("deleted")), "body": m["body"]} for m in session["messages"]]


@route("GET", r"/admin/learning/live/(\d+)", "admin")
def learning_live_room(store, req, room_id):
    room = _room(int(room_id))
    session = _last_session(store, int(room_id))
    reply = {"room": {"title": room["title"], "status": room["status"],
                      "host_name": _host(room), "category": _category(room)},
             "attendances": [_attendance(session, p) for p in session["people"]]
             if session else [],
             "messages": _messages(store, room, session),
             "can_moderate": _may_manage(store, req)}
    if session:
        reply["session"] = {"started_at": iso(session["started"]), "peak": session["peak"],
                            **({"ended_at": iso(session["ended"])} if session["ended"] else {})}
    return 200, reply


@route("DELETE", r"/admin/learning/live/(\d+)/messages/(\d+)", "admin")
def learning_live_message_delete(store, req, room_id, message_id):
    if not _may_manage(store, req):
        raise ApiError(403, "You may not moderate live classes.")
    room = _room(int(room_id))
    session = _last_session(store, int(room_id))
    if session and session["ended"] is None:
        messages = live_class(store, room["slug"])[1].messages
    else:
        messages = session["messages"] if session else []
    message = next((m for m in messages if m.get("id") == int(message_id)), None)
    if message is None or message.get("deleted"):
        raise ApiError(404, "This message is gone already.")
    message["deleted"] = True
    message["deleted_at"] = time.time()
    return 200, {"message": "Message removed."}
