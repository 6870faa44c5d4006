"""The demo platform's class extras in the teaching studio: a class's recordings (uploaded in
pieces through the studio's upload), its materials, the members invited to a private class,
its sessions with their attendance, and the user search that invitations pick from.

Registered by importing this module after demo_studio.
"""

import time

from demo_api import route
from demo_store import DAY, HOUR, MINUTE, ApiError, find, iso, validation_error
from demo_studio import UPLOADS, studio_of


def _seed(room, now):
    """A class that has been held gets sessions, attendance and a recording or two."""
    extras = {"recordings": [], "materials": [], "members": [], "sessions": [], "next": 1}
    held = {"completed": 2, "live": 1}.get(room["status"], 0)
    for index in range(held):
        start = now - (held - index) * 3 * DAY if room["status"] == "completed" else now - 15 * MINUTE
        session = {"id": room["id"] * 10 + index + 1, "started_at": iso(start),
                   "duration_seconds": 3600 + 900 * index}
        extras["sessions"].append(session)
    if room["status"] == "completed":
        extras["recordings"] = [
            _recording(extras, "Session 1 (full)", "412 MB", now - 6 * DAY + 2 * HOUR,
                       status="ready", shared=True, published=True),
            _recording(extras, "Session 2 (full)", "388 MB", now - 3 * DAY + 2 * HOUR,
                       status="ready"),
            _recording(extras, None, None, now - 3 * DAY + 3 * HOUR, status="processing")]
    extras["materials"] = [
        _material(extras, "Reading list.pdf", 48213),
        _material(extras, "Slides - week 1.pptx", 2_310_144)]
    return extras


def _recording(extras, name, size, created, status="ready", shared=False, published=False):
    recording = {"id": extras["next"], "name": name, "size": size, "status": status,
                 "is_shared": shared, "is_published": published, "created_at": iso(created),
                 "stream": status == "ready"}
    extras["next"] += 1
    return recording


def _material(extras, title, size):
    material = {"id": extras["next"], "title": title, "size": size}
    extras["next"] += 1
    return material


def extras_of(store, req, room_id):
    room = studio_of(store, req.member).room(int(room_id))
    if "_extras" not in room:
        room["_extras"] = _seed(room, time.time())
    return room, room["_extras"]


def _recording_view(req, room, recording):
    view = {key: recording[key] for key in ("id", "name", "size", "status", "is_shared",
                                           "is_published", "created_at")}
    if recording["stream"]:
        view["stream_url"] = f"{req.origin}/recordings/{room['slug']}-{recording['id']}.mp4"
    return view


def _attendance(session):
    rows = [
        {"name": "Juma Kessy", "email": "admin@example.com", "role": "host",
         "total_seconds": session["duration_seconds"], "join_count": 1, "removed": False,
         "first_joined_at": session["started_at"]},
        {"name": "Amina Mushi", "email": "amina@example.com", "role": "participant",
         "total_seconds": session["duration_seconds"] - 420, "join_count": 2, "removed": False,
         "first_joined_at": session["started_at"]},
        {"name": "Guest 4821", "role": "guest", "total_seconds": 610, "join_count": 3,
         "removed": True, "first_joined_at": session["started_at"]}]
    average = sum(r["total_seconds"] for r in rows) // len(rows)
    return {"session": {"id": session["id"], "duration_seconds": session["duration_seconds"]},
            "totals": {"attendees": len(rows), "removed": 1, "average_seconds": average,
                       "peak": 3},
            "rows": rows}


def _item(items, item_id, what):
    item = find(items, "id", int(item_id))
    if item is None:
        raise ApiError(404, f"{what} not found.")
    return item


def _managed(room):
    if room["status"] == "cancelled":
        raise ApiError(403, "A cancelled class cannot be changed.")


@route("GET", r"/studio/rooms/(\d+)/extras")
def extras_read(store, req, room_id):
    room, extras = extras_of(store, req, room_id)
    for recording in extras["recordings"]:
        if recording.get("ready_at") and req.now >= recording["ready_at"]:
            recording.update(status="ready", stream=True, ready_at=None)
    return 200, {"data": {
        "can_manage": room["status"] != "cancelled",
        "is_private": room["access"] == "private",
        "recordings": [_recording_view(req, room, r) for r in extras["recordings"]],
        "materials": [dict(m, url=f"{req.origin}/media/materials/{m['id']}") for m in
                      extras["materials"]],
        "members": extras["members"],
        "sessions": [{"id": s["id"], "started_at": s["started_at"]} for s in extras["sessions"]]}}


@route("POST", r"/studio/rooms/(\d+)/recordings")
def extras_add_recording(store, req, room_id):
    room, extras = extras_of(store, req, room_id)
    _managed(room)
    token = req.body.get("upload_token")
    upload = UPLOADS.get(token) if isinstance(token, str) else None
    if (upload is None or upload["owner"] != req.member.user["id"] or not upload["complete"]
            or upload["purpose"] != "recording"):
        raise validation_error({"upload_token": ["The uploaded recording was not found. "
                                                 "Upload it again."]})
    del UPLOADS[token]
    size = f"{upload['size'] / (1024 * 1024):.1f} MB"
    recording = _recording(extras, upload["filename"], size, req.now, status="processing",
                           shared=req.body.get("is_shared") is True)
    extras["recordings"].insert(0, recording)
    # Ready after a short while, as the platform's processing would leave it.
    recording["ready_at"] = req.now + 20
    return 201, {"message": "Recording uploaded. It will be ready in a moment."}


@route("POST", r"/studio/rooms/(\d+)/recordings/(\d+)/share")
def extras_share_recording(store, req, room_id, recording_id):
    room, extras = extras_of(store, req, room_id)
    _managed(room)
    recording = _item(extras["recordings"], recording_id, "Recording")
    recording["is_shared"] = req.body.get("is_shared") is True
    return 200, {"message": "Learners can now watch it." if recording["is_shared"]
                 else "Only room staff can watch it now."}


@route("POST", r"/studio/rooms/(\d+)/recordings/(\d+)/publish")
def extras_publish_recording(store, req, room_id, recording_id):
    room, extras = extras_of(store, req, room_id)
    _managed(room)
    recording = _item(extras["recordings"], recording_id, "Recording")
    if recording["status"] != "ready" or recording["is_published"]:
        raise ApiError(422, "Only a ready recording can become a lesson.")
    recording["is_published"] = True
    return 200, {"message": "Draft lesson created. Find it under Lessons."}


@route("DELETE", r"/studio/rooms/(\d+)/recordings/(\d+)")
def extras_delete_recording(store, req, room_id, recording_id):
    room, extras = extras_of(store, req, room_id)
    _managed(room)
    extras["recordings"].remove(_item(extras["recordings"], recording_id, "Recording"))
    return 200, {}


@route("POST", r"/studio/rooms/(\d+)/materials")
def extras_add_material(store, req, room_id):
    room, extras = extras_of(store, req, room_id)
    _managed(room)
    upload = req.files.get("file")
    if upload is None:
        raise validation_error({"file": ["Choose a file to add."]})
    name, _content_type, data = upload
    extras["materials"].append(_material(extras, name, len(data)))
    return 201, {"message": "Material added."}


@route("DELETE", r"/studio/rooms/(\d+)/materials/(\d+)")
def extras_delete_material(store, req, room_id, material_id):
    room, extras = extras_of(store, req, room_id)
    _managed(room)
    extras["materials"].remove(_item(extras["materials"], material_id, "Material"))
    return 200, {"message": "Material removed."}


@route("POST", r"/studio/rooms/(\d+)/members")
def extras_invite(store, req, room_id):
    room, extras = extras_of(store, req, room_id)
    _managed(room)
    ids = req.body.get("user_ids")
    if not isinstance(ids, list) or not ids:
        raise validation_error({"user_ids": ["Choose someone to invite."]})
    for user_id in ids:
        member = store.members.get(user_id) if isinstance(user_id, int) else None
        if member is None:
            raise validation_error({"user_ids": ["The selected person does not exist."]})
        if find(extras["members"], "id", user_id) is not None:
            raise validation_error({"user_ids": [f"{member.user['name']} is invited already."]})
        extras["members"].append({"id": user_id, "name": member.user["name"],
                                  "email": member.user["email"]})
    return 201, {"message": "Invitation sent."}


@route("DELETE", r"/studio/rooms/(\d+)/members/(\d+)")
def extras_remove_member(store, req, room_id, user_id):
    room, extras = extras_of(store, req, room_id)
    _managed(room)
    extras["members"].remove(_item(extras["members"], user_id, "Member"))
    return 200, {"message": "Invitation removed."}


@route("GET", r"/studio/rooms/(\d+)/attendance")
def extras_attendance(store, req, room_id):
    _room, extras = extras_of(store, req, room_id)
    sessions = extras["sessions"]
    if not sessions:
        return 200, {"data": None}
    wanted = req.query.get("session")
    session = sessions[-1]
    if wanted is not None:
        session = find(sessions, "id", int(wanted)) if wanted.isdigit() else None
        if session is None:
            raise ApiError(404, "Session not found.")
    return 200, {"data": _attendance(session)}


@route("GET", "/studio/users/search")
def extras_search_users(store, req):
    studio_of(store, req.member)
    words = req.query.get("q", "").strip().lower()
    if len(words) < 2:
        return 200, []
    return 200, [{"id": m.user["id"], "name": m.user["name"], "email": m.user["email"]}
                 for m in store.members.values()
                 if words in m.user["name"].lower() or words in m.user["email"].lower()][:20]
