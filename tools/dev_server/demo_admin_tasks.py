"""The admin team's tasks and shared notes board of the demo platform, under "/admin/tasks" and
"/admin/sticky-notes". Registered by importing this module.

The team is every admin account; two more admins join the demo's own so that tasks travel
between people. A task's giver edits and deletes it; giver and assignee move it along. A note
is changed only by whoever wrote it; everyone reads and copies every note.
"""

from datetime import date, datetime

from demo_api import route, text
from demo_store import DAY, HOUR, PASSWORD, ApiError, Store, ago, validation_error

TASKS_PER_PAGE = 5
STATUS_LABELS = {"todo": "To do", "in_progress": "In progress", "done": "Done",
                 "cancelled": "Cancelled"}
PRIORITY_LABELS = {"low": "Low", "normal": "Normal", "high": "High", "urgent": "Urgent"}
STATUS_FILTERS = {"open": ("todo", "in_progress"), "done": ("done",),
                  "cancelled": ("cancelled",), "any": tuple(STATUS_LABELS)}
TITLE_LIMIT = 200
# Note colour name: (background, border).
NOTE_COLORS = {"yellow": ("#FEF9C3", "#FDE047"), "green": ("#DCFCE7", "#86EFAC"),
               "blue": ("#DBEAFE", "#93C5FD"), "pink": ("#FCE7F3", "#F9A8D4"),
               "purple": ("#EDE9FE", "#C4B5FD")}
NOTE_LIMIT = 5000

# The admins who join the demo's own: (name, e-mail, job title).
TEAM = [("Rehema Nyambura", "rehema@example.com", "Support lead"),
        ("Omari Said", "omari@example.com", "Finance officer")]
OWN_JOB_TITLE = "Operations manager"

# (title, description, status, priority, due in days or None, giver, assignee, age in hours,
#  comments as (writer, body, age in hours)); people by their index in the team, 0 the demo's
# own admin.
TASKS = [
    ("Renew the M-Pesa till agreement", "The bank wants the signed form back this month.",
     "todo", "urgent", -2, 1, 0, 50, [(1, "The form is in the shared drive.", 30)]),
    ("Answer the refund requests", None, "in_progress", "high", 1, 1, 0, 20,
     [(0, "Three done, two to go.", 4), (1, "Thanks!", 3)]),
    ("Check the payroll totals for March", "Compare with the bank statement.", "todo",
     "normal", 6, 2, 0, 10, []),
    ("Update the scholarship page", None, "todo", "low", None, 2, 0, 80, []),
    ("Order new office chairs", "Six chairs for the support room.", "todo", "normal", 14, 1, 0,
     5, []),
    ("Prepare the quarterly report", None, "todo", "high", 20, 2, 0, 2, []),
    ("Call the hosting provider about the invoice", None, "done", "normal", -5, 1, 0, 200,
     [(0, "Sorted: they had billed twice.", 150)]),
    ("Reply to the partnership e-mail", None, "todo", "normal", 3, 0, 1, 26, []),
    ("Reconcile the card payments", "Last two weeks.", "in_progress", "high", 2, 0, 2, 40,
     [(2, "Halfway there.", 12)]),
    ("Draft the new holiday calendar", None, "cancelled", "low", None, 0, None, 300, []),
]

# (body, colour, pinned, writer, editor or None, age in hours).
NOTES = [
    ("Support rota this week: Rehema mornings, Omari afternoons.", "green", True, 0, None, 6),
    ("Office Wi-Fi is the guest network; ask reception for the code (not here).", "blue",
     True, 1, 0, 30),
    ("Launch checklist for the new course page:\n1. Final text from the tutor\n2. Cover image\n"
     "3. Price in TZS and USD\n4. Test enrolment with a member account\n5. Check the lesson "
     "videos play\n6. Turn on the course\n7. Announce in the newsletter\n8. Post on social "
     "media\n9. Watch the support inbox for questions\n10. Review sign-ups after a week",
     "yellow", False, 0, None, 50),
    ("Remember: payment proofs older than 30 days go to the archive folder.", "pink", False, 2,
     None, 120),
]


def _store_init(self, _original=Store.__init__):
    _original(self)
    _seed(self)


Store.__init__ = _store_init


def _seed(store):
    now = datetime.now().timestamp()
    own = next(m for m in store.members.values() if m.user["is_admin"])
    store.job_titles = {own.user["id"]: OWN_JOB_TITLE}
    people = [own]
    for name, email, job_title in TEAM:
        member = store.add_user(name, email, PASSWORD, verified_at=now - 60 * DAY, is_admin=True)
        store.job_titles[member.user["id"]] = job_title
        people.append(member)
    ids = [m.user["id"] for m in people]

    store.tasks = []
    for (title, description, status, priority, due_in, giver, assignee, age,
         comments) in TASKS:
        created = now - age * HOUR
        task = {"id": store.next_id("task", 301), "title": title, "description": description,
                "status": status, "priority": priority,
                "due_at": _day(now + due_in * DAY) if due_in is not None else None,
                "assigned_to": ids[assignee] if assignee is not None else None,
                "created_by": ids[giver], "_created": created, "_updated": created,
                "comments": []}
        for writer, body, comment_age in comments:
            task["comments"].append({"id": store.next_id("task_comment", 1),
                                     "user_id": ids[writer], "body": body,
                                     "_created": now - comment_age * HOUR})
            task["_updated"] = max(task["_updated"], now - comment_age * HOUR)
        store.tasks.append(task)

    store.notes = []
    for body, color, pinned, writer, editor, age in NOTES:
        store.notes.append({"id": store.next_id("note", 51), "body": body, "color": color,
                            "pinned": pinned, "created_by": ids[writer],
                            "edited_by": ids[editor] if editor is not None else None,
                            "_updated": now - age * HOUR})


def _day(moment):
    return datetime.fromtimestamp(moment).date().isoformat()


def _name(store, user_id):
    member = store.members.get(user_id)
    return member.user["name"] if member else None


# ---- tasks ----------------------------------------------------------------------------------

def _task_view(store, task, viewer, now, with_comments=False):
    me = viewer.user["id"]
    open_ = task["status"] in STATUS_FILTERS["open"]
    due = task["due_at"]
    view = {"id": task["id"], "title": task["title"], "status": task["status"],
            "status_label": STATUS_LABELS[task["status"]], "priority": task["priority"],
            "priority_label": PRIORITY_LABELS[task["priority"]], "due_at": due,
            "overdue": bool(due and open_ and due < date.today().isoformat()),
            "assigned_to": task["assigned_to"],
            "assignee_name": _name(store, task["assigned_to"]),
            "assignee_job_title": store.job_titles.get(task["assigned_to"]),
            "created_by": task["created_by"], "creator_name": _name(store, task["created_by"]),
            "comments_count": len(task["comments"]), "updated_ago": ago(task["_updated"], now),
            "description": task["description"], "can_edit": task["created_by"] == me,
            "can_move": me in (task["created_by"], task["assigned_to"])}
    if with_comments:
        view["comments"] = [{"id": c["id"], "body": c["body"],
                             "user_name": _name(store, c["user_id"]),
                             "user_job_title": store.job_titles.get(c["user_id"]),
                             "mine": c["user_id"] == me, "created_ago": ago(c["_created"], now)}
                            for c in task["comments"]]
    return view


def _in_view(task, view, me):
    if view == "mine":
        return task["assigned_to"] == me
    if view == "given":
        return task["created_by"] == me
    return view == "all"


def _find_task(store, task_id):
    task = next((t for t in store.tasks if t["id"] == task_id), None)
    if task is None:
        raise ApiError(404, "Task not found.")
    return task


def _checked_draft(store, body):
    """The task's fields from a create or update body, or a 422 naming every bad one."""
    title = text(body, "title")
    description = text(body, "description") or None
    priority = body.get("priority") or "normal"
    due_at = body.get("due_at")
    assigned_to = body.get("assigned_to")
    errors = {}
    if not title:
        errors["title"] = ["The title field is required."]
    elif len(title) > TITLE_LIMIT:
        errors["title"] = [f"The title may not be greater than {TITLE_LIMIT} characters."]
    if not isinstance(priority, str) or priority not in PRIORITY_LABELS:
        errors["priority"] = ["The selected priority is invalid."]
    if due_at is not None:
        try:
            due_at = date.fromisoformat(due_at).isoformat()
        except (TypeError, ValueError):
            errors["due_at"] = ["The due at is not a valid date."]
    if assigned_to is not None and (not isinstance(assigned_to, int)
                                    or assigned_to not in store.job_titles):
        errors["assigned_to"] = ["The selected person is not on the team."]
    if errors:
        raise validation_error(errors)
    return {"title": title, "description": description, "priority": priority,
            "due_at": due_at, "assigned_to": assigned_to}


@route("GET", "/admin/tasks", "admin")
def admin_tasks(store, req):
    q = req.query
    me = req.member.user["id"]
    view = q.get("view", "mine")
    status = q.get("status", "open")
    if view not in ("mine", "given", "all"):
        raise ApiError(422, "The view must be mine, given or all.")
    if status not in STATUS_FILTERS:
        raise ApiError(422, "The status must be open, done, cancelled or any.")
    try:
        page = max(1, int(q.get("page", "1")))
    except ValueError:
        raise ApiError(422, "The page must be a number.")
    search = q.get("q", "").strip().lower()

    def listed(in_view):
        return [t for t in store.tasks
                if _in_view(t, in_view, me) and t["status"] in STATUS_FILTERS[status]
                and search in t["title"].lower()]

    rows = sorted(listed(view), key=lambda t: -t["_updated"])
    last = max(1, -(-len(rows) // TASKS_PER_PAGE))
    start = (page - 1) * TASKS_PER_PAGE
    return 200, {"data": [_task_view(store, t, req.member, req.now)
                          for t in rows[start:start + TASKS_PER_PAGE]],
                 "meta": {"current_page": page, "last_page": last, "total": len(rows),
                          "counts": {v: len(listed(v)) for v in ("mine", "given", "all")},
                          "can_see_all": True}}


@route("GET", "/admin/tasks/people", "admin")
def admin_task_people(store, req):
    people = sorted(store.job_titles, key=lambda user_id: _name(store, user_id))
    return 200, {"data": [{"id": user_id, "name": _name(store, user_id),
                           "job_title": store.job_titles[user_id]} for user_id in people]}


@route("GET", r"/admin/tasks/(\d+)", "admin")
def admin_task(store, req, task_id):
    task = _find_task(store, int(task_id))
    return 200, {"data": _task_view(store, task, req.member, req.now, with_comments=True)}


@route("POST", "/admin/tasks", "admin")
def admin_create_task(store, req):
    draft = _checked_draft(store, req.body)
    task = dict(draft, id=store.next_id("task", 301), status="todo",
                created_by=req.member.user["id"], _created=req.now, _updated=req.now,
                comments=[])
    store.tasks.append(task)
    return 201, {"data": _task_view(store, task, req.member, req.now),
                 "message": "Task created."}


@route("PUT", r"/admin/tasks/(\d+)", "admin")
def admin_update_task(store, req, task_id):
    task = _find_task(store, int(task_id))
    if task["created_by"] != req.member.user["id"]:
        raise ApiError(403, "Only the person who gave this task can change it.")
    task.update(_checked_draft(store, req.body), _updated=req.now)
    return 200, {"data": _task_view(store, task, req.member, req.now),
                 "message": "Task updated."}


@route("POST", r"/admin/tasks/(\d+)/status", "admin")
def admin_task_status(store, req, task_id):
    task = _find_task(store, int(task_id))
    if req.member.user["id"] not in (task["created_by"], task["assigned_to"]):
        raise ApiError(403, "Only the giver and the assignee can move this task.")
    status = text(req.body, "status")
    if status not in STATUS_LABELS:
        raise validation_error({"status": ["The selected status is invalid."]})
    task.update(status=status, _updated=req.now)
    return 200, {"message": "Task updated."}


@route("POST", r"/admin/tasks/(\d+)/comments", "admin")
def admin_task_comment(store, req, task_id):
    task = _find_task(store, int(task_id))
    body = text(req.body, "body")
    if not body:
        raise validation_error({"body": ["Write something first."]})
    task["comments"].append({"id": store.next_id("task_comment", 1),
                             "user_id": req.member.user["id"], "body": body,
                             "_created": req.now})
    task["_updated"] = req.now
    return 201, {"message": "Comment added."}


@route("DELETE", r"/admin/tasks/(\d+)", "admin")
def admin_delete_task(store, req, task_id):
    task = _find_task(store, int(task_id))
    if task["created_by"] != req.member.user["id"]:
        raise ApiError(403, "Only the person who gave this task can delete it.")
    store.tasks.remove(task)
    return 200, {"message": "Task deleted."}


# ---- notes ----------------------------------------------------------------------------------

def _note_view(store, note, viewer, now):
    background, border = NOTE_COLORS[note["color"]]
    return {"id": note["id"], "body": note["body"], "color": note["color"],
            "background": background, "border": border, "pinned": note["pinned"],
            "creator_name": _name(store, note["created_by"]),
            "editor_name": _name(store, note["edited_by"]),
            "edited": note["edited_by"] is not None,
            "can_change": note["created_by"] == viewer.user["id"],
            "updated_ago": ago(note["_updated"], now)}


def _find_note(store, note_id, viewer):
    note = next((n for n in store.notes if n["id"] == note_id), None)
    if note is None:
        raise ApiError(404, "Note not found.")
    if note["created_by"] != viewer.user["id"]:
        raise ApiError(403, "Only whoever wrote this note can change it.")
    return note


def _checked_note(body):
    note, color = text(body, "body"), body.get("color")
    errors = {}
    if not note:
        errors["body"] = ["Write the note first."]
    elif len(note) > NOTE_LIMIT:
        errors["body"] = [f"A note may not be longer than {NOTE_LIMIT} characters."]
    if not isinstance(color, str) or color not in NOTE_COLORS:
        errors["color"] = ["The selected colour is invalid."]
    if errors:
        raise validation_error(errors)
    return note, color


@route("GET", "/admin/sticky-notes", "admin")
def admin_notes(store, req):
    notes = sorted(store.notes, key=lambda n: (not n["pinned"], -n["_updated"]))
    return 200, {"data": [_note_view(store, n, req.member, req.now) for n in notes]}


@route("POST", "/admin/sticky-notes", "admin")
def admin_add_note(store, req):
    body, color = _checked_note(req.body)
    note = {"id": store.next_id("note", 51), "body": body, "color": color, "pinned": False,
            "created_by": req.member.user["id"], "edited_by": None, "_updated": req.now}
    store.notes.append(note)
    return 201, {"data": _note_view(store, note, req.member, req.now), "message": "Note added."}


@route("PUT", r"/admin/sticky-notes/(\d+)", "admin")
def admin_save_note(store, req, note_id):
    note = _find_note(store, int(note_id), req.member)
    body, color = _checked_note(req.body)
    note.update(body=body, color=color, edited_by=req.member.user["id"], _updated=req.now)
    return 200, {"message": "Note saved."}


@route("POST", r"/admin/sticky-notes/(\d+)/pin", "admin")
def admin_pin_note(store, req, note_id):
    note = _find_note(store, int(note_id), req.member)
    note["pinned"] = not note["pinned"]
    return 200, {"message": "Note pinned." if note["pinned"] else "Note unpinned."}


@route("DELETE", r"/admin/sticky-notes/(\d+)", "admin")
def admin_remove_note(store, req, note_id):
    store.notes.remove(_find_note(store, int(note_id), req.member))
    return 200, {"message": "Note removed."}
