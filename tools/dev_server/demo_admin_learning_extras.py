"""The learning extras of the demo platform under "/admin/learning": topics and instructors.
Registered by importing this module (after demo_admin_learning, whose rights it shares).

Topics start from the topics the lessons of demo_learning name, per course; instructors from
its instructors and every member given access here. A member given access has the teaching
studio at their next sign-in. Pages are small so that "Load more" shows.
"""

from demo_admin_learning import _may_manage, _manager, _reason
from demo_api import check, route, text
from demo_learning import COURSES, INSTRUCTORS, ROOMS, lessons_of
from demo_paging import paged
from demo_store import ApiError, Store, find

TOPICS_PER_PAGE = 3
INSTRUCTORS_PER_PAGE = 2


def _seed_extras(store):
    topics = []
    for course in COURSES:
        names = []
        for lesson in lessons_of(course):
            if lesson["topic"] and lesson["topic"] not in names:
                names.append(lesson["topic"])
        # A course whose lessons name no topic is grouped by its sections.
        from_sections = not names
        if from_sections:
            names = [title for title, _ in course["sections"]]
        for position, name in enumerate(names, start=1):
            topics.append({"id": len(topics) + 1, "course": course["slug"], "title": name,
                           "description": None, "position": position,
                           "section": name if from_sections else None})
    people = [{"id": p["id"], "name": p["name"], "user_id": None,
               "email": p["name"].lower().replace(" ", ".") + "@example.com"}
              for p in INSTRUCTORS]
    store.learning_extras = {"topics": topics, "instructors": people}


def _store_init(self, _original=Store.__init__):
    _original(self)
    _seed_extras(self)


Store.__init__ = _store_init


# ---- topics ---------------------------------------------------------------------------------

def _lessons_in(topic):
    course = find(COURSES, "slug", topic["course"])
    if course is None:
        return []
    if topic.get("section"):
        return [l for title, lessons in course["sections"] if title == topic["section"]
                for l in lessons]
    return [l for l in lessons_of(course) if l["topic"] == topic["title"]]


def _topic_row(topic):
    course = find(COURSES, "slug", topic["course"])
    lessons = len(_lessons_in(topic))
    impact = [f"{lessons} lessons lose their topic."] if lessons else []
    return {"id": topic["id"], "position": topic["position"], "title": topic["title"],
            "course_title": course["title"] if course else None, "lessons": lessons,
            "description": topic["description"], "delete_impact": impact}


def _topic(store, topic_id):
    topic = find(store.learning_extras["topics"], "id", int(topic_id))
    if topic is None:
        raise ApiError(404, "Topic not found.")
    return topic


def _topic_fields(body):
    title = text(body, "title")
    check([("title", bool(title), "The title field is required."),
           ("title", len(title) <= 120, "The title may not be longer than 120 characters.")])
    description = text(body, "description") or None
    position = body.get("position")
    if not isinstance(position, int) or isinstance(position, bool):
        position = None
    return title, description, position


@route("GET", "/admin/learning/topics", "admin")
def learning_topics(store, req):
    topics = store.learning_extras["topics"]
    course_id = req.query.get("course")
    if course_id:
        course = find(COURSES, "_aid", int(course_id)) if course_id.isdigit() else None
        if course is None:
            raise ApiError(422, "The selected course is invalid.")
        topics = [t for t in topics if t["course"] == course["slug"]]
    order = {c["slug"]: i for i, c in enumerate(COURSES)}
    rows = [_topic_row(t) for t in sorted(topics, key=lambda t: (order.get(t["course"], 0),
                                                                 t["position"]))]
    courses = [{"id": c["_aid"], "title": c["title"]} for c in COURSES]
    return 200, paged(rows, req, TOPICS_PER_PAGE,
                       {"courses": courses, "can_manage": _may_manage(store, req)})


@route("POST", "/admin/learning/topics", "admin")
def learning_topic_create(store, req):
    _manager(store, req)
    course_id = req.body.get("learning_course_id")
    course = find(COURSES, "_aid", course_id) if isinstance(course_id, int) else None
    check([("learning_course_id", course is not None, "The selected course is invalid.")])
    title, description, position = _topic_fields(req.body)
    topics = store.learning_extras["topics"]
    mine = [t for t in topics if t["course"] == course["slug"]]
    if position is None:
        position = max([t["position"] for t in mine] + [0]) + 1
    topics.append({"id": max([t["id"] for t in topics] + [0]) + 1, "course": course["slug"],
                   "title": title, "description": description, "position": position,
                   "section": None})
    return 201, {"message": "Topic added."}


@route("PUT", r"/admin/learning/topics/(\d+)", "admin")
def learning_topic_update(store, req, topic_id):
    _manager(store, req)
    topic = _topic(store, topic_id)
    title, description, position = _topic_fields(req.body)
    topic.update(title=title, description=description)
    if position is not None:
        topic["position"] = position
    return 200, {"message": "Topic saved."}


@route("DELETE", r"/admin/learning/topics/(\d+)", "admin")
def learning_topic_delete(store, req, topic_id):
    _manager(store, req)
    topic = _topic(store, topic_id)
    _reason(req)
    store.learning_extras["topics"].remove(topic)
    return 200, {"message": "Topic deleted."}


# ---- instructors ----------------------------------------------------------------------------

def _instructor_row(person):
    courses = [c for c in COURSES if c["instructor"] == person["id"]]
    return {"id": person["id"], "name": person["name"], "email": person["email"],
            "rooms": sum(1 for r in ROOMS if r["host"] == person["id"]),
            "lessons": sum(len(lessons_of(c)) for c in courses), "courses": len(courses)}


def _matches(search, *texts):
    return not search or any(search in (t or "").lower() for t in texts)


@route("GET", "/admin/learning/instructors", "admin")
def learning_instructors_admin(store, req):
    search = (req.query.get("q") or "").strip().lower()
    rows = [_instructor_row(p) for p in store.learning_extras["instructors"]
            if _matches(search, p["name"], p["email"])]
    return 200, paged(rows, req, INSTRUCTORS_PER_PAGE, {"can_manage": _may_manage(store, req)})


@route("GET", "/admin/learning/instructors/candidates", "admin")
def learning_instructor_candidates(store, req):
    search = (req.query.get("q") or "").strip().lower()
    check([("q", len(search) >= 2, "Type at least 2 letters.")])
    taken = {p["user_id"] for p in store.learning_extras["instructors"]}
    rows = [{"id": m.user["id"], "name": m.user["name"], "email": m.user["email"]}
            for m in store.members.values()
            if m.user["status"] == "active" and m.user["id"] not in taken
            and _matches(search, m.user["name"], m.user["email"])]
    return 200, {"data": rows[:20]}


@route("POST", "/admin/learning/instructors", "admin")
def learning_instructor_grant(store, req):
    _manager(store, req)
    user_id = req.body.get("user_id")
    member = store.members.get(user_id) if isinstance(user_id, int) else None
    people = store.learning_extras["instructors"]
    check([("user_id", member is not None and member.user["status"] == "active",
            "The selected member is invalid."),
           ("user_id", not any(p["user_id"] == user_id for p in people),
            "This member is an instructor already.")])
    people.append({"id": max([p["id"] for p in people] + [0]) + 1, "name": member.user["name"],
                   "email": member.user["email"], "user_id": user_id})
    member.user["can_access_studio"] = True
    return 201, {"message": f"{member.user['name']} can now teach."}


@route("DELETE", r"/admin/learning/instructors/(\d+)", "admin")
def learning_instructor_revoke(store, req, instructor_id):
    _manager(store, req)
    person = find(store.learning_extras["instructors"], "id", int(instructor_id))
    if person is None:
        raise ApiError(404, "Instructor not found.")
    _reason(req)
    store.learning_extras["instructors"].remove(person)
    member = store.members.get(person["user_id"]) if person["user_id"] else None
    if member is not None:
        member.user["can_access_studio"] = False
    return 200, {"message": "Instructor access removed."}
