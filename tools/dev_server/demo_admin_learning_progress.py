"""Attendance of live classes and learner progress on the demo platform, under
"/admin/learning". Registered by importing this module.

Sessions are the ones demo_admin_live keeps for its live view, so a session opens the same
class there: the class that is live has one still running, the ended ones their past
sessions, and one is of a class deleted since. Progress is read from what each account did in
its own learning (Store.learning), so a lesson a member watches shows here at once. Pages are
small so that "Load more" shows.
"""

from datetime import date, datetime, timezone

from demo_admin_learning import _category_of
from demo_api import route
from demo_admin_live import DELETED_ROOM_ID, sessions as live_sessions
from demo_learning import COURSES, ROOMS, STARTED, lessons_of
from demo_paging import paged
from demo_store import HOUR, MINUTE, ApiError, find, iso

SESSIONS_PER_PAGE = 3
PROGRESS_PER_PAGE = 3
DELETED_ROOM_TITLE = "Intro to Statistics"


def _session_row(session):
    deleted = session["room_id"] == DELETED_ROOM_ID
    people = session["people"]
    title = DELETED_ROOM_TITLE if deleted else ROOMS[session["room_id"] - 1]["title"]
    return {"room_id": session["room_id"], "room_deleted": deleted, "room_title": title,
            "started_at": iso(session["started"]),
            "ended_at": iso(session["ended"]) if session["ended"] is not None else None,
            "attendees": len(people), "peak": session["peak"],
            "average_seconds": (sum(p["total_seconds"] for p in people) // len(people)
                                if people else 0)}


def _day(req, key):
    value = req.query.get(key)
    if not value:
        return None
    try:
        return date.fromisoformat(value)
    except ValueError:
        raise ApiError(422, f"The {key} date must be a date (YYYY-MM-DD).") from None


def _day_of(moment):
    return datetime.fromtimestamp(moment, timezone.utc).date()


# ---- attendance -----------------------------------------------------------------------------

@route("GET", "/admin/learning/attendance", "admin")
def learning_attendance(store, req):
    kept = sorted(live_sessions(store), key=lambda s: s["started"], reverse=True)
    rooms = []
    for session in kept:
        if session["room_id"] != DELETED_ROOM_ID \
                and not any(r["id"] == session["room_id"] for r in rooms):
            rooms.append({"id": session["room_id"],
                          "title": ROOMS[session["room_id"] - 1]["title"]})
    sessions = kept
    room = req.query.get("room")
    if room:
        if not room.isdigit():
            raise ApiError(422, "The selected room is invalid.")
        sessions = [s for s in sessions if s["room_id"] == int(room)]
    first, last = _day(req, "from"), _day(req, "to")
    if first and last and last < first:
        raise ApiError(422, "The end date must be on or after the start date.")
    if first:
        sessions = [s for s in sessions if _day_of(s["started"]) >= first]
    if last:
        sessions = [s for s in sessions if _day_of(s["started"]) <= last]
    rows = [_session_row(s) for s in sessions]
    attendees = sum(r["attendees"] for r in rows)
    summary = {"sessions": len(rows), "attendees": attendees,
               "per_session": round(attendees / len(rows), 1) if rows else 0}
    return 200, paged(rows, req, SESSIONS_PER_PAGE, {"rooms": rooms, "summary": summary})


# ---- progress -------------------------------------------------------------------------------

def _lesson_seconds(lesson):
    return int(lesson["duration_label"].split()[0]) * MINUTE


def _course_of(slug):
    return next((c for c in COURSES if any(l["slug"] == slug for l in lessons_of(c))), None)


def _watched(mine):
    """(lesson, course, percent, completed, seconds watched, when), most recent first."""
    rows = []
    for index, (slug, (percent, completed)) in enumerate(mine.progress.items()):
        course = _course_of(slug)
        if course is None:
            continue
        lesson = find(lessons_of(course), "slug", slug)
        seconds = _lesson_seconds(lesson) * percent // 100
        rows.append((lesson, course, percent, completed, seconds, STARTED - index * 7 * HOUR))
    return sorted(rows, key=lambda r: r[5], reverse=True)


def _percent(mine, course):
    lessons = lessons_of(course)
    done = sum(1 for l in lessons if mine.progress.get(l["slug"], (0, False))[1])
    return done, len(lessons), (done * 100 // len(lessons) if lessons else 0)


def _learner_row(store, member):
    mine = store.learning.of(member)
    watched = _watched(mine)
    return {"id": member.user["id"], "name": member.user["name"], "email": member.user["email"],
            "enrolled": len(mine.enrolled), "started": len(watched),
            "completed": sum(1 for w in watched if w[3]),
            "watch_seconds": sum(w[4] for w in watched),
            "last_activity_at": iso(watched[0][5]) if watched else None}


def _course_row(store, course):
    learners = [store.learning.of(m) for m in store.members.values()]
    enrolled = [mine for mine in learners if course["slug"] in mine.enrolled]
    started = [mine for mine in enrolled
               if any(l["slug"] in mine.progress for l in lessons_of(course))]
    finished = [mine for mine in enrolled if _percent(mine, course)[2] >= 100]
    average = (round(sum(_percent(mine, course)[2] for mine in enrolled) / len(enrolled), 1)
               if enrolled else 0)
    category = _category_of(course)
    return {"id": course.get("_aid"), "title": course["title"], "average_completion": average,
            "category": category["name"] if category else None,
            "lessons": len(lessons_of(course)), "enrolled": len(enrolled),
            "started_learners": len(started), "completed": len(finished)}


def _matches(search, *texts):
    return not search or any(search in (t or "").lower() for t in texts)


@route("GET", "/admin/learning/progress", "admin")
def learning_progress(store, req):
    tab = req.query.get("tab") or "learners"
    if tab not in ("learners", "courses"):
        raise ApiError(422, "The selected tab is invalid.")
    search = (req.query.get("q") or "").strip().lower()
    if tab == "courses":
        rows = [_course_row(store, c) for c in COURSES if _matches(search, c["title"])]
    else:
        rows = [_learner_row(store, m) for m in store.members.values()
                if not m.user["is_admin"] and _matches(search, m.user["name"], m.user["email"])]
    return 200, paged(rows, req, PROGRESS_PER_PAGE, {"tab": tab})


@route("GET", r"/admin/learning/progress/(\d+)", "admin")
def learning_learner(store, req, user_id):
    member = store.members.get(int(user_id))
    if member is None:
        raise ApiError(404, "Member not found.")
    mine = store.learning.of(member)
    watched = _watched(mine)
    courses = []
    for course in COURSES:
        touched = any(l["slug"] in mine.progress for l in lessons_of(course))
        if course["slug"] not in mine.enrolled and not touched:
            continue
        done, total, percent = _percent(mine, course)
        enrolled_at = mine.enrolled.get(course["slug"])
        courses.append({"title": course["title"], "percent": percent, "completed": done,
                        "total": total, "enrolled": enrolled_at is not None,
                        "enrolled_at": iso(enrolled_at) if enrolled_at else None})
    lessons = [{"title": lesson["title"], "completed": completed, "course": course["title"],
                "watched_seconds": seconds, "duration_seconds": _lesson_seconds(lesson),
                "last_watched_at": iso(when)}
               for lesson, course, _, completed, seconds, when in watched]
    attendance = []
    for slug, seconds in mine.attended.items():
        room = find(ROOMS, "slug", slug)
        attendance.append({"room_title": room["title"], "joined_at": iso(STARTED + room["start"]),
                           "total_seconds": seconds, "join_count": 1, "role": "participant"})
    stats = {"courses_enrolled": len(mine.enrolled),
             "courses_completed": sum(1 for c in courses if c["enrolled"] and c["percent"] >= 100),
             "started": len(watched), "completed": sum(1 for w in watched if w[3]),
             "watch_seconds": sum(w[4] for w in watched)}
    return 200, {"user": {"id": member.user["id"], "name": member.user["name"],
                          "email": member.user["email"]},
                 "stats": stats, "courses": courses, "lessons": lessons, "attendance": attendance}
