"""The research review of the demo platform, under "/admin/research" and
"/admin/research-categories": the admins' view of the papers that authors write in
"My Research" (demo_research_author keeps them), the decisions on them, and the categories
authors sort their papers into. Registered by importing this module.

An author's submission shows under "To review"; a decision changes the paper's status and note,
which the author then sees in "My Research", and joins the paper's review history. The
categories start as the library's areas; a new one is offered to authors at once.
"""

import re

import demo_research_author as author
from demo_api import route, text
from demo_research import AREAS, PAPERS
from demo_store import ApiError, Store, iso, validation_error

# Filter key -> the status words it shows; "all" shows every paper.
FILTERS = {
    "review": ("submitted", "under_review"),
    "published": ("published", "approved"),
    "drafts": ("draft", "changes_requested"),
    "archived": ("archived",),
}
NAME_LIMIT = 100
DESCRIPTION_LIMIT = 500
# Decision path word -> (statuses it may be taken from, new status, history action, message).
DECISIONS = {
    "request-changes": (("submitted", "under_review", "changes_requested"), "changes_requested",
                        "changes_requested", "Changes requested. The author has been told."),
    "reject": (("submitted", "under_review", "changes_requested"), "archived", "rejected",
               "Research rejected."),
    "approve": (None, "published", "approved", "Research published."),
    "unpublish": (("published",), "draft", "unpublished",
                  "Research unpublished. The author can change it again."),
}
LABELS = {"changes_requested": "Changes requested", "under_review": "Under review"}


def _seed_categories():
    return [{"id": i, "name": area["name"], "slug": area["slug"], "position": i,
             "description": area["description"]} for i, area in enumerate(AREAS, start=1)]


def _store_init(self, _original=Store.__init__):
    _original(self)
    # The list authors pick from is the one the admins keep.
    author.CATEGORIES[:] = _seed_categories()
    self.research_category_ids = len(author.CATEGORIES)


Store.__init__ = _store_init


def _label(status):
    return LABELS.get(status, status.replace("_", " ").title())


def _authors(store):
    """Every author with the papers they have, theirs made from the seeds on first use."""
    return [(m, author._papers(store, m)) for m in store.members.values()
            if m.user.get("can_write_research")]


def _all_papers(store):
    return [(m, p) for m, papers in _authors(store) for p in papers]


def _history(store, paper, now):
    """The paper's review history; a seeded paper starts with the steps its status implies."""
    if "_reviews" not in paper:
        reviews = []
        if paper["status"] not in ("draft",):
            reviews.append(_entry(store, "submitted", None, None, now - paper["_age"] - 3600))
        if paper["status"] == "changes_requested":
            reviews.append(_entry(store, "changes_requested", paper["review_note"],
                                  "Juma Kessy", now - paper["_age"]))
        if paper["status"] == "published":
            reviews.append(_entry(store, "approved", None, "Juma Kessy", now - paper["_age"]))
        paper["_reviews"] = reviews
        paper["_reviewer"] = next((r["reviewer"] for r in reversed(reviews) if r["reviewer"]),
                                  None)
    return paper["_reviews"]


def _entry(store, action, comment, reviewer, at):
    return {"id": store.next_id("research_review", 8001), "action": action, "comment": comment,
            "reviewer": reviewer, "created_at": iso(at)}


def _row(store, member, paper, now):
    _history(store, paper, now)
    return {"id": paper["id"], "title": paper["title"], "status": paper["status"],
            "status_label": _label(paper["status"]), "chapters_count": len(paper["chapters"]),
            "category": author._category_name(paper), "author": member.user["name"],
            "reviewer": paper["_reviewer"], "updated_at": iso(author._updated(paper, now))}


def _find(store, paper_id):
    for member, paper in _all_papers(store):
        if paper["id"] == int(paper_id):
            return member, paper
    raise ApiError(404, "Research not found.")


@route("GET", "/admin/research", "admin")
def admin_research_queue(store, req):
    status = req.query.get("status", "review")
    if status != "all" and status not in FILTERS:
        raise validation_error({"status": ["The selected status is invalid."]})
    search = (req.query.get("q") or "").strip().lower()
    papers = _all_papers(store)
    shown = [(m, p) for m, p in papers
             if (status == "all" or p["status"] in FILTERS[status])
             and (not search or search in p["title"].lower()
                  or search in m.user["name"].lower())]
    shown.sort(key=lambda mp: author._updated(mp[1], req.now), reverse=True)
    waiting = sum(1 for _, p in papers if p["status"] in FILTERS["review"])
    return 200, {"data": [_row(store, m, p, req.now) for m, p in shown],
                 "meta": {"review_count": waiting}}


@route("GET", r"/admin/research/(\d+)", "admin")
def admin_research_detail(store, req, paper_id):
    member, paper = _find(store, paper_id)
    detail = _row(store, member, paper, req.now)
    detail.update({
        "can_manage": True, "summary": paper["summary"], "review_note": paper["review_note"],
        "author_email": member.user["email"],
        "chapters": [{"id": c["id"], "title": c["title"],
                      "sections": [{"id": s["id"], "heading": s["heading"], "body": s["body"]}
                                   for s in c["sections"]]}
                     for c in paper["chapters"]],
        "reviews": list(_history(store, paper, req.now)),
    })
    return 200, {"data": detail}


@route("POST", r"/admin/research/(\d+)/(approve|reject|request-changes|unpublish)", "admin")
def admin_research_decide(store, req, paper_id, word):
    _, paper = _find(store, paper_id)
    history = _history(store, paper, req.now)
    allowed, status, action, message = DECISIONS[word]
    if allowed is not None and paper["status"] not in allowed:
        raise ApiError(422, f"A research that is {_label(paper['status']).lower()} cannot be "
                            f"{action.replace('_', ' ')}.")
    if word == "approve" and paper["status"] == "published":
        raise ApiError(422, "This research is published already.")
    comment = req.body.get("comment")
    if comment is not None and not isinstance(comment, str):
        raise validation_error({"comment": ["The comment must be a string."]})
    comment = comment.strip() if comment and comment.strip() else None
    if word == "request-changes" and comment is None:
        raise validation_error({"comment": ["Tell the author what to change."]})
    reviewer = req.member.user["name"]
    paper["status"] = status
    if word != "unpublish":
        paper["review_note"] = comment
    paper["_reviewer"] = reviewer
    history.append(_entry(store, action, comment, reviewer, req.now))
    author._touch(paper, req.now)
    return 200, {"message": message}


@route("DELETE", r"/admin/research/(\d+)", "admin")
def admin_research_delete(store, req, paper_id):
    member, paper = _find(store, paper_id)
    if not text(req.body, "reason"):
        raise validation_error({"reason": ["The reason field is required."]})
    author._papers(store, member).remove(paper)
    return 200, {"message": "Research deleted."}


# ---- categories -----------------------------------------------------------------------------

def _count(store, category):
    library = sum(1 for p in PAPERS if p["area"] == category["slug"])
    return library + sum(1 for _, p in _all_papers(store) if p["category_id"] == category["id"])


def _category_json(store, category):
    return {"id": category["id"], "name": category["name"], "slug": category["slug"],
            "position": category["position"], "description": category["description"],
            "researches_count": _count(store, category)}


def _sorted():
    return sorted(author.CATEGORIES, key=lambda c: (c["position"], c["id"]))


def _slug(name, taken):
    base = re.sub(r"[^a-z0-9]+", "-", name.lower()).strip("-") or "category"
    slug, n = base, 2
    while slug in taken:
        slug, n = f"{base}-{n}", n + 1
    return slug


def _category(category_id):
    found = next((c for c in author.CATEGORIES if c["id"] == int(category_id)), None)
    if found is None:
        raise ApiError(404, "Category not found.")
    return found


def _checked(body, editing=None):
    name = text(body, "name")
    description = body.get("description")
    position = body.get("position")
    errors = {}
    if not name:
        errors["name"] = ["The name field is required."]
    elif len(name) > NAME_LIMIT:
        errors["name"] = [f"The name must not be greater than {NAME_LIMIT} characters."]
    elif any(c["name"].lower() == name.lower() and c is not editing for c in author.CATEGORIES):
        errors["name"] = ["The name has already been taken."]
    if description is not None and (not isinstance(description, str)
                                    or len(description) > DESCRIPTION_LIMIT):
        errors["description"] = [f"The description must be a text of at most "
                                 f"{DESCRIPTION_LIMIT} characters."]
    if position is not None and (isinstance(position, bool) or not isinstance(position, int)):
        errors["position"] = ["The position must be an integer."]
    if errors:
        raise validation_error(errors)
    return name, (description.strip() or None) if description else None, position


@route("GET", "/admin/research-categories", "admin")
def admin_research_categories(store, req):
    return 200, {"data": [_category_json(store, c) for c in _sorted()]}


@route("POST", "/admin/research-categories", "admin")
def admin_research_category_create(store, req):
    name, description, position = _checked(req.body)
    store.research_category_ids += 1
    category = {"id": store.research_category_ids, "name": name,
                "slug": _slug(name, {c["slug"] for c in author.CATEGORIES}),
                "position": position if position is not None else len(author.CATEGORIES) + 1,
                "description": description}
    author.CATEGORIES.append(category)
    return 201, {"data": _category_json(store, category), "message": "Category added."}


@route("PUT", r"/admin/research-categories/(\d+)", "admin")
def admin_research_category_update(store, req, category_id):
    category = _category(category_id)
    name, description, position = _checked(req.body, category)
    category["name"], category["description"] = name, description
    if position is not None:
        category["position"] = position
    return 200, {"data": _category_json(store, category), "message": "Category saved."}


@route("DELETE", r"/admin/research-categories/(\d+)", "admin")
def admin_research_category_delete(store, req, category_id):
    category = _category(category_id)
    for _, paper in _all_papers(store):
        if paper["category_id"] == category["id"]:
            paper["category_id"] = None
    author.CATEGORIES.remove(category)
    return 200, {"message": "Category deleted."}
