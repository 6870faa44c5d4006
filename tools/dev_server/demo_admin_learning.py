"""The course administration of the demo platform under "/admin/learning": the overview with the
admin's rights, categories, courses with their enrolments, the learning trash and the switch for
guest links of live classes. Registered by importing this module.

It works on demo_learning's catalogue itself, so a saved course, a category and an enrolment
show on the member side at once; a trashed course or category leaves it until restored. The
demo admin has every right; the team's other admins have none and are refused with 403.
"""

import re

from demo_api import check, route, text
from demo_learning import CATEGORIES, COURSES, INSTRUCTORS, ROOMS, lessons_of
from demo_store import ApiError, Store, find, iso, validation_error

LEVELS = {"beginner": "Beginner", "intermediate": "Intermediate", "advanced": "Advanced"}
ACCESS = {"open": "Open to all members", "enrolled": "Enrolled members only"}
STATUSES = ("draft", "published")
TRASH_TYPES = {"course": "Courses", "category": "Categories"}
RETENTION_DAYS = 30
MANAGER_EMAIL = "admin@example.com"


# ---- seed -----------------------------------------------------------------------------------

def _seed(store):
    state = {"guest_links": False, "trash": [], "sources": {}, "managers": set()}
    manager = store.account_by_email(MANAGER_EMAIL)
    if manager is not None:
        state["managers"].add(manager.user["id"])
    for index, category in enumerate(CATEGORIES):
        category.setdefault("_aid", index + 1)
        category.setdefault("_position", index)
    for index, course in enumerate(COURSES):
        course.setdefault("_aid", index + 1)
        course.setdefault("_status", "published")
        course.setdefault("_access", "open")
        course.setdefault("_level", (course["level_label"] or "").lower() or None)
        course.setdefault("_category_id", _category_id_of_slug(course["category"]))
    store.learning_admin = state


def _store_init(self, _original=Store.__init__):
    _original(self)
    _seed(self)


Store.__init__ = _store_init


# ---- rights ---------------------------------------------------------------------------------

def _may_manage(store, req):
    return req.member.user["id"] in store.learning_admin["managers"]


def _manager(store, req):
    if not _may_manage(store, req):
        raise ApiError(403, "You may not manage learning.")


# ---- views ----------------------------------------------------------------------------------

def _category_of(course):
    return find(CATEGORIES, "slug", course["category"])


def _instructor_name(course):
    person = find(INSTRUCTORS, "id", course["instructor"]) if course["instructor"] else None
    return person["name"] if person else None


def _enrolled(store, course):
    return [(m, mine.enrolled[course["slug"]]) for uid, mine in store.learning.members.items()
            for m in [store.members.get(uid)] if m and course["slug"] in mine.enrolled]


def _course_row(store, course):
    category = _category_of(course)
    return {"id": course["_aid"], "title": course["title"], "status": course["_status"],
            "videos_count": len(lessons_of(course)),
            "enrolments_count": len(_enrolled(store, course)),
            "category": category["name"] if category else None,
            "instructor": _instructor_name(course)}


def _course_detail(store, course):
    sources = store.learning_admin["sources"]
    enrolments = [{"id": m.user["id"], "name": m.user["name"], "email": m.user["email"],
                   "source": sources.get((course["slug"], m.user["id"]), "self"),
                   "enrolled_at": iso(when)}
                  for m, when in sorted(_enrolled(store, course), key=lambda e: e[1])]
    return {**_course_row(store, course), "learning_category_id": course["_category_id"],
            "access": course["_access"], "instructor_id": course["instructor"],
            "summary": course["summary"], "description": course["description"],
            "level": course["_level"], "enrolments": enrolments}


def _category_row(category):
    courses = [c for c in COURSES if c["category"] == category["slug"]]
    slugs = {c["slug"] for c in courses}
    return {"id": category["_aid"], "name": category["name"],
            "description": category["description"], "position": category["_position"],
            "courses_count": len(courses),
            "videos_count": sum(len(lessons_of(c)) for c in courses),
            "rooms_count": sum(1 for r in ROOMS if r["course"] in slugs)}


def _course(course_id):
    course = find(COURSES, "_aid", int(course_id))
    if course is None:
        raise ApiError(404, "Course not found.")
    return course


def _category(category_id):
    category = find(CATEGORIES, "_aid", int(category_id))
    if category is None:
        raise ApiError(404, "Category not found.")
    return category


def _next_id(store, kind, items):
    """One past every id in use, in the list or in the trash."""
    trashed = [t["id"] for t in store.learning_admin["trash"] if t["type"] == kind]
    return max([i["_aid"] for i in items] + trashed + [0]) + 1


def _reason(req):
    check([("reason", bool(text(req.body, "reason")), "The reason field is required.")])
    return text(req.body, "reason")


def _slug(title, item_id):
    return re.sub(r"[^a-z0-9]+", "-", title.lower()).strip("-") + f"-{item_id}"


def _to_trash(store, kind, item, label, req):
    store.learning_admin["trash"].append({"type": kind, "id": item["_aid"], "label": label,
                                          "deleted_at": iso(req.now),
                                          "_reason": _reason(req), "_item": item})


def _category_id_of_slug(slug):
    category = find(CATEGORIES, "slug", slug)
    return category["_aid"] if category else None


# ---- overview and guest links ---------------------------------------------------------------

@route("GET", "/admin/learning", "admin")
def learning_overview(store, req):
    allowed = _may_manage(store, req)
    return 200, {"data": {
        "can_manage": allowed, "can_trash": allowed, "can_manage_rooms": allowed,
        "guest_links": store.learning_admin["guest_links"], "levels": LEVELS, "access": ACCESS,
        "instructors": [{"id": p["id"], "name": p["name"]} for p in INSTRUCTORS]}}


@route("POST", "/admin/learning/guest-links", "admin")
def learning_guest_links(store, req):
    _manager(store, req)
    enabled = req.body.get("enabled")
    check([("enabled", isinstance(enabled, bool), "The enabled field must be true or false.")])
    store.learning_admin["guest_links"] = enabled
    return 200, {"message": "Guest links are on." if enabled else "Guest links are off."}


# ---- categories -----------------------------------------------------------------------------

@route("GET", "/admin/learning/categories", "admin")
def learning_categories(store, req):
    ordered = sorted(CATEGORIES, key=lambda c: (c["_position"], c["_aid"]))
    return 200, {"data": [_category_row(c) for c in ordered]}


def _category_fields(body, category=None):
    name = text(body, "name")
    taken = any(c["name"].lower() == name.lower() and c is not category for c in CATEGORIES)
    check([("name", bool(name), "The name field is required."),
           ("name", not taken, "The name has already been taken.")])
    position = body.get("position")
    return name, text(body, "description") or None, position


@route("POST", "/admin/learning/categories", "admin")
def learning_category_create(store, req):
    _manager(store, req)
    name, description, _ = _category_fields(req.body)
    category_id = _next_id(store, "category", CATEGORIES)
    CATEGORIES.append({"slug": _slug(name, category_id), "name": name,
                       "description": description, "_aid": category_id,
                       "_position": len(CATEGORIES)})
    return 201, {"message": "Category created."}


@route("PUT", r"/admin/learning/categories/(\d+)", "admin")
def learning_category_update(store, req, category_id):
    _manager(store, req)
    category = _category(category_id)
    name, description, position = _category_fields(req.body, category)
    category.update(name=name, description=description)
    if isinstance(position, int) and not isinstance(position, bool):
        category["_position"] = position
    return 200, {"message": "Category saved."}


@route("DELETE", r"/admin/learning/categories/(\d+)", "admin")
def learning_category_delete(store, req, category_id):
    _manager(store, req)
    category = _category(category_id)
    _to_trash(store, "category", category, category["name"], req)
    CATEGORIES.remove(category)
    return 200, {"message": "Category moved to the trash."}


# ---- courses --------------------------------------------------------------------------------

@route("GET", "/admin/learning/courses", "admin")
def learning_courses(store, req):
    search = (req.query.get("q") or "").strip().lower()
    rows = [_course_row(store, c) for c in COURSES
            if not search or search in c["title"].lower()]
    return 200, {"data": rows}


@route("GET", r"/admin/learning/courses/(\d+)", "admin")
def learning_course(store, req, course_id):
    return 200, {"data": _course_detail(store, _course(course_id))}


def _course_fields(body):
    category_id = body.get("learning_category_id")
    category = find(CATEGORIES, "_aid", category_id) if isinstance(category_id, int) else None
    instructor = body.get("instructor_id")
    check([
        ("learning_category_id", category is not None, "The selected category is invalid."),
        ("title", bool(text(body, "title")), "The title field is required."),
        ("level", body.get("level") is None or body.get("level") in LEVELS,
         "The selected level is invalid."),
        ("instructor_id", instructor is None or find(INSTRUCTORS, "id", instructor) is not None,
         "The selected instructor is invalid."),
        ("access", body.get("access") in ACCESS, "The selected access is invalid."),
        ("status", body.get("status") in STATUSES, "The selected status is invalid."),
    ])
    level = body.get("level")
    description = body.get("description") if isinstance(body.get("description"), str) else ""
    return {"category": category["slug"], "_category_id": category["_aid"],
            "title": text(body, "title"), "summary": text(body, "summary") or None,
            "description": description if description.strip() else None,
            "_level": level, "level_label": LEVELS.get(level), "instructor": instructor,
            "_access": body["access"], "_status": body["status"]}


def _saved(body, verb):
    told = body.get("notify") is True and body.get("status") == "published"
    return f"Course {verb}." + (" Members will be told about it." if told else "")


@route("POST", "/admin/learning/courses", "admin")
def learning_course_create(store, req):
    _manager(store, req)
    fields = _course_fields(req.body)
    course_id = _next_id(store, "course", COURSES)
    course = {"slug": _slug(fields["title"], course_id), "thumbnail_url": None, "sections": [],
              "_aid": course_id, **fields}
    COURSES.append(course)
    return 201, {"message": _saved(req.body, "created"), "data": _course_detail(store, course)}


@route("POST", r"/admin/learning/courses/(\d+)", "admin")
def learning_course_update(store, req, course_id):
    _manager(store, req)
    course = _course(course_id)
    course.update(_course_fields(req.body))
    return 200, {"message": _saved(req.body, "saved")}


@route("DELETE", r"/admin/learning/courses/(\d+)", "admin")
def learning_course_delete(store, req, course_id):
    _manager(store, req)
    course = _course(course_id)
    _to_trash(store, "course", course, course["title"], req)
    COURSES.remove(course)
    return 200, {"message": "Course moved to the trash."}


@route("POST", r"/admin/learning/courses/(\d+)/enrolments", "admin")
def learning_enrol(store, req, course_id):
    _manager(store, req)
    course = _course(course_id)
    ids = req.body.get("user_ids")
    valid = isinstance(ids, list) and ids and all(
        isinstance(i, int) and not isinstance(i, bool) and i in store.members for i in ids)
    check([("user_ids", bool(valid), "Choose members to enrol.")])
    for user_id in ids:
        mine = store.learning.of(store.members[user_id])
        if course["slug"] not in mine.enrolled:
            mine.enrolled[course["slug"]] = req.now
            store.learning_admin["sources"][(course["slug"], user_id)] = "admin"
    return 200, {"message": f"Enrolled in {course['title']}."}


@route("DELETE", r"/admin/learning/courses/(\d+)/enrolments/(\d+)", "admin")
def learning_unenrol(store, req, course_id, user_id):
    _manager(store, req)
    course = _course(course_id)
    member = store.members.get(int(user_id))
    mine = store.learning.of(member) if member else None
    if mine is None or course["slug"] not in mine.enrolled:
        raise ApiError(404, "This member is not enrolled.")
    _reason(req)
    del mine.enrolled[course["slug"]]
    store.learning_admin["sources"].pop((course["slug"], member.user["id"]), None)
    return 200, {"message": f"{member.user['name']} was removed from the course."}


# ---- trash ----------------------------------------------------------------------------------

@route("GET", "/admin/learning/trash", "admin")
def learning_trash(store, req):
    _manager(store, req)
    kind = req.query.get("type") or "course"
    if kind not in TRASH_TYPES:
        raise validation_error({"type": ["The selected type is invalid."]})
    trash = store.learning_admin["trash"]
    items = sorted((t for t in trash if t["type"] == kind), key=lambda t: t["deleted_at"],
                   reverse=True)
    return 200, {"type": kind,
                 "types": {key: {"label": label,
                                 "count": sum(1 for t in trash if t["type"] == key)}
                           for key, label in TRASH_TYPES.items()},
                 "data": [{"id": t["id"], "label": t["label"], "deleted_at": t["deleted_at"]}
                          for t in items],
                 "retention_days": RETENTION_DAYS}


def _trashed(store, kind, item_id):
    entry = next((t for t in store.learning_admin["trash"]
                  if t["type"] == kind and t["id"] == int(item_id)), None)
    if entry is None:
        raise ApiError(404, "Not in the trash.")
    return entry


@route("POST", r"/admin/learning/trash/([^/]+)/(\d+)/restore", "admin")
def learning_trash_restore(store, req, kind, item_id):
    _manager(store, req)
    entry = _trashed(store, kind, item_id)
    (COURSES if kind == "course" else CATEGORIES).append(entry["_item"])
    store.learning_admin["trash"].remove(entry)
    return 200, {"message": f"{entry['label']} was restored."}


@route("DELETE", r"/admin/learning/trash/([^/]+)/(\d+)", "admin")
def learning_trash_purge(store, req, kind, item_id):
    _manager(store, req)
    entry = _trashed(store, kind, item_id)
    _reason(req)
    store.learning_admin["trash"].remove(entry)
    return 200, {"message": f"{entry['label']} was deleted for good."}

