"""The demo platform's teaching studio: an instructor's classes and lesson videos, the choices
of the class and lesson forms, and the chunked upload of a lesson's video.

Admins (and accounts with "can_access_studio") have a studio; each account's studio is its
own and starts with a few classes and lessons of every state. Registered by importing this
module after demo_api.
"""

import re
import secrets
import time
from datetime import datetime

from demo_api import route, text
from demo_learning import CATEGORIES, COURSES
from demo_store import DAY, HOUR, MINUTE, ApiError, find, iso, validation_error

CHUNK_BYTES = 1024 * 1024
DURATION = {"min": 5, "max": 1440}
STATUS_LABELS = {"draft": "Draft", "scheduled": "Scheduled", "live": "Live",
                 "completed": "Completed", "cancelled": "Cancelled"}
ROOM_ACCESS = [{"value": "public", "label": "Everyone"},
               {"value": "enrolled", "label": "Enrolled learners"},
               {"value": "private", "label": "Invited members only"}]
VIDEO_VISIBILITY = [{"value": "course", "label": "Course learners"},
                    {"value": "public", "label": "Everyone"},
                    {"value": "private", "label": "Only me"}]


def category_options():
    return [{"id": index + 1, "name": c["name"]} for index, c in enumerate(CATEGORIES)]


def course_options():
    ids = {c["slug"]: index + 1 for index, c in enumerate(CATEGORIES)}
    return [{"id": index + 1, "title": c["title"], "learning_category_id": ids.get(c["category"])}
            for index, c in enumerate(COURSES)]


def course_title(course_id):
    course = find(course_options(), "id", course_id)
    return course["title"] if course else None


def category_name(category_id):
    category = find(category_options(), "id", category_id)
    return category["name"] if category else None


class Studio:
    """One instructor's classes, lesson videos and uploads under way."""

    def __init__(self, host_name, now):
        self.host = host_name
        self.rooms = []
        self.videos = []
        self.next_room = 301
        self.next_video = 501
        self._seed(now)

    def _seed(self, now):
        # Oldest first: each new class goes to the top.
        for title, status, start, minutes, course in (
                ("Ethics Review Clinic", "cancelled", now - 2 * DAY, 30, None),
                ("Reference Managers in Practice", "completed", now - 5 * DAY, 60, None),
                ("Statistics Refresher", "draft", None, 45, None),
                ("Writing a Strong Abstract", "scheduled", now + 2 * DAY + 2 * HOUR, 90, 2),
                ("Research Methods Live Q&A", "live", now - 15 * MINUTE, 60, 1)):
            # One past class was for invited members only.
            access = "private" if title == "Reference Managers in Practice" else "public"
            room = self.new_room({"title": title, "duration_minutes": minutes,
                                  "learning_course_id": course, "access": access})
            room["status"] = status
            if start is not None:
                local = datetime.fromtimestamp(start)
                room["scheduled_date"] = local.strftime("%Y-%m-%d")
                room["scheduled_time"] = local.strftime("%H:%M")
        for title, status, has_file, course, category, label, picture in (
                ("Framing a research question", "published", True, 2, None, "12 min",
                 "/media/course-thesis.png"),
                ("Cleaning survey data in pandas", "published", True, 4, None, "21 min",
                 "/media/course-python.png"),
                ("Choosing a sampling method", "draft", False, None, 3, None, None)):
            self.videos.append({
                "id": self.next_video, "title": title, "status": status,
                "visibility": "course", "duration_label": label, "thumbnail_url": picture,
                "has_file": has_file, "learning_course_id": course,
                "learning_category_id": category, "description": "", "tags": ""})
            self.next_video += 1

    # -- classes --

    def new_room(self, fields):
        room = {"id": self.next_room, "status": "draft", "chat_enabled": True,
                "questions_enabled": True, "allow_participant_media": True,
                "description": "", "learning_category_id": None, "learning_course_id": None,
                "scheduled_date": None, "scheduled_time": None}
        room.update(fields)
        room["slug"] = f"studio-{self.next_room}-" + re.sub(
            r"[^a-z0-9]+", "-", room["title"].lower()).strip("-")
        self.next_room += 1
        self.rooms.insert(0, room)
        return room

    def room(self, room_id):
        room = find(self.rooms, "id", room_id)
        if room is None:
            raise ApiError(404, "Class not found.")
        return room

    def room_by_slug(self, slug):
        room = find(self.rooms, "slug", slug)
        if room is None:
            raise ApiError(404, "Class not found.")
        return room

    def room_view(self, room, detail=False):
        start = None
        if room["scheduled_date"] and room["scheduled_time"]:
            start = datetime.strptime(f"{room['scheduled_date']} {room['scheduled_time']}",
                                      "%Y-%m-%d %H:%M").timestamp()
        status = room["status"]
        view = {"id": room["id"], "slug": room["slug"], "title": room["title"],
                "status": status, "status_label": STATUS_LABELS[status],
                "scheduled_at": iso(start) if start is not None else None,
                "duration_minutes": room["duration_minutes"], "host": self.host,
                "course": course_title(room["learning_course_id"]),
                "access": room["access"],
                "can_edit": status not in ("live", "completed"),
                "can_start": status in ("scheduled", "live"),
                "can_cancel": status == "scheduled"}
        if detail:
            for key in ("description", "learning_category_id", "learning_course_id",
                        "scheduled_date", "scheduled_time", "chat_enabled", "questions_enabled",
                        "allow_participant_media"):
                view[key] = room[key]
        return view

    # -- lesson videos --

    def video(self, video_id):
        video = find(self.videos, "id", video_id)
        if video is None:
            raise ApiError(404, "Lesson not found.")
        return video

    def video_view(self, video, detail=False):
        view = {"id": video["id"], "slug": f"lesson-{video['id']}", "title": video["title"],
                "status": video["status"], "visibility": video["visibility"],
                "duration_label": video["duration_label"],
                "thumbnail_url": video["thumbnail_url"], "has_file": video["has_file"],
                "course": course_title(video["learning_course_id"]),
                "category": category_name(video["learning_category_id"]),
                "can_publish": video["has_file"]}
        if detail:
            for key in ("description", "tags", "learning_category_id", "learning_course_id"):
                view[key] = video[key]
        return view

    def home(self, member):
        return {"can_host_rooms": True, "can_upload_lessons": True,
                "rooms": [self.room_view(r) for r in self.rooms],
                "videos": [self.video_view(v) for v in self.videos],
                "options": {"categories": category_options(), "courses": course_options(),
                            "room_access": ROOM_ACCESS, "video_visibility": VIDEO_VISIBILITY,
                            "duration": DURATION}}


UPLOADS = {}  # token -> upload under way; tokens are unguessable, so one table serves all


def studio_of(store, member):
    if not (member.user["is_admin"] or member.user.get("can_access_studio")):
        raise ApiError(403, "The teaching studio is for instructors.")
    studios = store.__dict__.setdefault("studios", {})
    if member.user["id"] not in studios:
        studios[member.user["id"]] = Studio(member.user["name"], time.time())
    return studios[member.user["id"]]


def optional_id(body, key, options):
    value = body.get(key)
    if value is None:
        return None, True
    return value, isinstance(value, int) and find(options, "id", value) is not None


def room_fields(body):
    """The class form's values, checked as the platform checks them."""
    title = text(body, "title")
    minutes = body.get("duration_minutes")
    category, category_ok = optional_id(body, "learning_category_id", category_options())
    course, course_ok = optional_id(body, "learning_course_id", course_options())
    access = body.get("access")
    date, clock = body.get("scheduled_date"), body.get("scheduled_time")
    schedule = body.get("action") == "schedule"
    errors = {}

    def fail(field, message):
        errors.setdefault(field, []).append(message)

    if not title:
        fail("title", "The title field is required.")
    if not isinstance(minutes, int) or not DURATION["min"] <= minutes <= DURATION["max"]:
        fail("duration_minutes", "The duration must be between 5 and 1440 minutes.")
    if not category_ok:
        fail("learning_category_id", "The selected category is invalid.")
    if not course_ok:
        fail("learning_course_id", "The selected course is invalid.")
    if access not in [a["value"] for a in ROOM_ACCESS]:
        fail("access", "The selected access is invalid.")
    moment = None
    if date is not None or clock is not None:
        try:
            moment = datetime.strptime(f"{date} {clock or '00:00'}", "%Y-%m-%d %H:%M")
        except (TypeError, ValueError):
            fail("scheduled_date", "The date or time is not valid.")
    if schedule and (date is None or clock is None):
        fail("scheduled_date", "Pick a date and a time to schedule the class.")
    elif schedule and moment is not None and moment.timestamp() < time.time() - DAY:
        fail("scheduled_date", "The class cannot start in the past.")
    if errors:
        raise validation_error(errors)
    return {"title": title, "description": text(body, "description"),
            "duration_minutes": minutes, "learning_category_id": category,
            "learning_course_id": course, "access": access, "scheduled_date": date,
            "scheduled_time": clock, "chat_enabled": body.get("chat_enabled") is not False,
            "questions_enabled": body.get("questions_enabled") is not False,
            "allow_participant_media": body.get("allow_participant_media") is not False}


# ---- classes --------------------------------------------------------------------------------

@route("GET", "/studio")
def studio_home(store, req):
    return 200, {"data": studio_of(store, req.member).home(req.member)}


@route("POST", "/studio/rooms")
def studio_create_room(store, req):
    studio = studio_of(store, req.member)
    room = studio.new_room(room_fields(req.body))
    if req.body.get("action") == "schedule":
        room["status"] = "scheduled"
        return 201, {"message": "Class scheduled. Learners have been notified.",
                     "data": studio.room_view(room, True)}
    return 201, {"message": "Draft saved.", "data": studio.room_view(room, True)}


@route("GET", r"/studio/rooms/(\d+)")
def studio_room(store, req, room_id):
    studio = studio_of(store, req.member)
    return 200, {"data": studio.room_view(studio.room(int(room_id)), True)}


@route("PUT", r"/studio/rooms/(\d+)")
def studio_update_room(store, req, room_id):
    studio = studio_of(store, req.member)
    room = studio.room(int(room_id))
    if room["status"] in ("live", "completed"):
        raise ApiError(422, "A class that is live or over cannot be changed.")
    room.update(room_fields(req.body))
    if req.body.get("action") == "schedule":
        room["status"] = "scheduled"
        return 200, {"message": "Class scheduled. Learners have been notified."}
    return 200, {"message": "Class updated."}


@route("POST", r"/studio/rooms/(\d+)/cancel")
def studio_cancel_room(store, req, room_id):
    room = studio_of(store, req.member).room(int(room_id))
    if room["status"] != "scheduled":
        raise ApiError(422, "Only a scheduled class can be cancelled.")
    room["status"] = "cancelled"
    return 200, {"message": "The class was cancelled and learners were told."}


@route("POST", r"/learning/rooms/(studio-[^/]+)/start")
def studio_start_room(store, req, slug):
    room = studio_of(store, req.member).room_by_slug(slug)
    if room["status"] not in ("scheduled", "live"):
        raise ApiError(422, "Only a scheduled class can go live.")
    room["status"] = "live"
    return 200, {"message": "The class is live.", "data": {"slug": slug, "status": "live"}}


@route("POST", r"/learning/rooms/(studio-[^/]+)/end")
def studio_end_room(store, req, slug):
    room = studio_of(store, req.member).room_by_slug(slug)
    if room["status"] != "live":
        raise ApiError(422, "The class is not live.")
    room["status"] = "completed"
    return 200, {"message": "The class has ended.", "data": {"slug": slug, "status": "completed"}}


# ---- lesson videos --------------------------------------------------------------------------

def video_fields(body):
    title = text(body, "title")
    category, category_ok = optional_id(body, "learning_category_id", category_options())
    course, course_ok = optional_id(body, "learning_course_id", course_options())
    visibility = body.get("visibility")
    errors = {}
    if not title:
        errors["title"] = ["The title field is required."]
    if not category_ok:
        errors["learning_category_id"] = ["The selected category is invalid."]
    if not course_ok:
        errors["learning_course_id"] = ["The selected course is invalid."]
    if visibility not in [v["value"] for v in VIDEO_VISIBILITY]:
        errors["visibility"] = ["The selected visibility is invalid."]
    if errors:
        raise validation_error(errors)
    return {"title": title, "description": text(body, "description"),
            "tags": text(body, "tags"), "learning_category_id": category,
            "learning_course_id": course, "visibility": visibility}


def take_upload(member, token):
    upload = UPLOADS.get(token) if isinstance(token, str) else None
    if (upload is None or upload["owner"] != member.user["id"] or not upload["complete"]
            or upload["purpose"] != "video"):
        raise validation_error({"upload_token": ["The uploaded video was not found. "
                                                 "Upload it again."]})
    del UPLOADS[token]
    return upload


@route("POST", "/studio/videos")
def studio_create_video(store, req):
    studio = studio_of(store, req.member)
    fields = video_fields(req.body)
    token = req.body.get("upload_token")
    publish = req.body.get("action") == "publish"
    if token is None and publish:
        raise validation_error({"upload_token": ["Choose a video file before publishing."]})
    upload = take_upload(req.member, token) if token is not None else None
    fields.update(id=studio.next_video, status="published" if publish else "draft",
                  duration_label=None, thumbnail_url=None, has_file=upload is not None)
    studio.next_video += 1
    studio.videos.insert(0, fields)
    return 201, {"message": "Lesson published. Learners have been notified." if publish
                 else "Lesson saved as a draft.", "data": studio.video_view(fields, True)}


@route("GET", r"/studio/videos/(\d+)")
def studio_video(store, req, video_id):
    studio = studio_of(store, req.member)
    return 200, {"data": studio.video_view(studio.video(int(video_id)), True)}


@route("POST", r"/studio/videos/(\d+)")
def studio_update_video(store, req, video_id):
    studio = studio_of(store, req.member)
    studio.video(int(video_id)).update(video_fields(req.body))
    return 200, {"message": "Lesson updated."}


@route("POST", r"/studio/videos/(\d+)/(publish|unpublish)")
def studio_publish_video(store, req, video_id, action):
    video = studio_of(store, req.member).video(int(video_id))
    if action == "publish" and not video["has_file"]:
        raise ApiError(422, "Upload a video before publishing this lesson.")
    video["status"] = "published" if action == "publish" else "draft"
    return 200, {"message": "Lesson published." if action == "publish"
                 else "Lesson moved back to drafts."}


# ---- chunked upload -------------------------------------------------------------------------

def upload_of(member, token):
    upload = UPLOADS.get(token)
    if upload is None or upload["owner"] != member.user["id"]:
        raise ApiError(404, "Upload not found.")
    return upload


@route("POST", "/studio/uploads")
def studio_start_upload(store, req):
    studio_of(store, req.member)
    size, name = req.body.get("size"), text(req.body, "filename")
    purpose = req.body.get("purpose")
    errors = {}
    if purpose not in ("video", "recording"):
        errors["purpose"] = ["The selected purpose is invalid."]
    if not name:
        errors["filename"] = ["The filename field is required."]
    if not isinstance(size, int) or size < 0:
        errors["size"] = ["The size must be a number of bytes."]
    if errors:
        raise validation_error(errors)
    token = "up_" + secrets.token_urlsafe(18)
    UPLOADS[token] = {"owner": req.member.user["id"], "purpose": purpose, "filename": name,
                      "size": size, "received": 0, "next": 0, "complete": False}
    return 201, {"token": token, "chunk_bytes": CHUNK_BYTES}


@route("POST", r"/studio/uploads/([^/]+)/chunk")
def studio_upload_chunk(store, req, token):
    upload = upload_of(req.member, token)
    chunk = req.files.get("chunk")
    index = req.form.get("index")
    if chunk is None or index != str(upload["next"]):
        raise validation_error({"index": [f"Send piece {upload['next']} next."]})
    if upload["received"] + len(chunk[2]) > upload["size"]:
        raise validation_error({"chunk": ["The pieces are larger than the file."]})
    upload["received"] += len(chunk[2])
    upload["next"] += 1
    return 200, {"received": upload["received"]}


@route("POST", r"/studio/uploads/([^/]+)/complete")
def studio_complete_upload(store, req, token):
    upload = upload_of(req.member, token)
    if upload["received"] != upload["size"]:
        raise ApiError(422, "The upload is missing pieces.")
    upload["complete"] = True
    return 200, {"message": "Upload complete."}


@route("DELETE", r"/studio/uploads/([^/]+)")
def studio_discard_upload(store, req, token):
    upload_of(req.member, token)
    del UPLOADS[token]
    return 200, {"message": "Upload discarded."}
