"""The demo platform's research authoring under "/my-research": each author's own papers with
their chapters and sections, the changes an author makes to them, the import of a document or
pasted text, and the hand-over to the reviewers. "My Research" lists these papers.

A paper is with its author (and editable) while its status is "draft" or "changes_requested";
it can be submitted once one of its sections has text.
"""

import io
import re
import zipfile
from xml.etree import ElementTree

from demo_api import route
from demo_research import AREAS
from demo_store import DAY, HOUR, ApiError, ago, validation_error

WITH_AUTHOR = ("draft", "changes_requested")
CATEGORIES = [{"id": i, "name": area["name"], "slug": area["slug"]}
              for i, area in enumerate(AREAS, start=1)]
SUMMARY_LIMIT = 1000
WORD = re.compile(r"\S+")
WORD_NS = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"

IRRIGATION_SURVEY = """We visited 60 farms in Mvomero and Kilosa district between June and
August. On each farm we asked:

- how the pump was paid for,
- how many hours it runs in the dry season,
- what the farmer grew before and after.

> Farmers who shared a pump reported more breakdowns but lower costs."""

# Amina's papers when the demo starts: (id, title, area slug, status, review note, age,
# [(chapter title, [(heading, body)])]).
SEEDS = {"amina@example.com": [
    (501, "Solar Irrigation Pumps on Morogoro Smallholdings", "agriculture",
     "changes_requested",
     "Please add the survey instrument as an appendix and state how the sample was drawn.",
     2 * HOUR, [
         ("Introduction", [
             ("Background", "Diesel pumps cost smallholders more each year; solar pumps are "
                            "cheaper to run but dear to buy."),
             ("Aims", "We ask who buys a solar pump, how it is paid for, and what it changes."),
         ]),
         ("Methods", [("Survey", IRRIGATION_SURVEY), ("Analysis", "")]),
         ("Findings", [("Costs", "Running costs fell by two thirds on farms with a pump.")]),
         ("Discussion", []),
     ]),
    (502, "Youth Savings Groups in Arusha", None, "draft", None, 3 * DAY, [
        ("Introduction", [("Why savings groups", "")]),
    ]),
    (503, "School Meals and Attendance in Dodoma Primary Schools", "education", "submitted", None,
     5 * DAY, [
         ("Introduction", [("Background", "Attendance drops in the lean season.")]),
         ("Methods", [("Schools", "Twelve schools, six with a meal programme.")]),
         ("Results", [("Attendance", "Schools with meals kept 9 in 10 pupils in class.")]),
     ]),
    (504, "Field Notes on Bed Net Use", "public-health", "published", None, 40 * DAY, [
        ("Visits", [("Kilombero", "Notes from the household visits.")]),
        ("Reflections", [("What we learnt", "Ownership is not use.")]),
    ]),
]}


def _papers(store, member):
    """The member's papers, made from the seeds on first use."""
    if not hasattr(store, "research_drafts"):
        store.research_drafts = {}
    papers = store.research_drafts.get(member.user["id"])
    if papers is None:
        papers = [_seeded(store, seed) for seed in SEEDS.get(member.user["email"], [])]
        store.research_drafts[member.user["id"]] = papers
    return papers


def _seeded(store, seed):
    paper_id, title, area, status, note, age, chapters = seed
    category = next((c["id"] for c in CATEGORIES if c["slug"] == area), None)
    paper = {"id": paper_id, "title": title, "summary": None, "category_id": category,
             "status": status, "review_note": note, "chapters": [], "_age": age,
             "_updated": None}
    for chapter_title, sections in chapters:
        chapter = _chapter(store, chapter_title)
        for heading, body in sections:
            chapter["sections"].append(_section(store, heading, body))
        paper["chapters"].append(chapter)
    return paper


def _chapter(store, title):
    return {"id": store.next_id("draft_chapter", 7001), "title": title, "sections": []}


def _section(store, heading, body):
    return {"id": store.next_id("draft_section", 9001), "heading": heading, "body": body}


def _words(text):
    return len(WORD.findall(text or ""))


def _can_edit(paper):
    return paper["status"] in WITH_AUTHOR


def _can_submit(paper):
    return _can_edit(paper) and any(_words(s["body"]) for c in paper["chapters"]
                                    for s in c["sections"])


def _category_name(paper):
    return next((c["name"] for c in CATEGORIES if c["id"] == paper["category_id"]), None)


def _touch(paper, now):
    paper["_updated"] = now


def _updated(paper, now):
    return paper["_updated"] if paper["_updated"] is not None else now - paper["_age"]


def _paper_json(paper):
    return {
        "id": paper["id"], "title": paper["title"], "summary": paper["summary"],
        "category_id": paper["category_id"], "category": _category_name(paper),
        "status": paper["status"], "status_label": paper["status"].replace("_", " ").title(),
        "review_note": paper["review_note"],
        "can_edit": _can_edit(paper), "can_submit": _can_submit(paper),
        "chapters": [{"id": c["id"], "title": c["title"],
                      "sections": [{"id": s["id"], "chapter_id": c["id"],
                                    "heading": s["heading"], "words": _words(s["body"])}
                                   for s in c["sections"]]}
                     for c in paper["chapters"]],
    }


def _section_json(chapter, section):
    return {"id": section["id"], "chapter_id": chapter["id"], "heading": section["heading"],
            "words": _words(section["body"]), "body": section["body"]}


def mine_rows(store, member, now):
    """The rows of "My Research", newest change first."""
    papers = sorted(_papers(store, member), key=lambda p: _updated(p, now), reverse=True)
    return [{"id": p["id"], "slug": f"draft-{p['id']}", "title": p["title"],
             "category": _category_name(p), "status": p["status"],
             "status_label": p["status"].replace("_", " ").title(),
             "chapters_count": len(p["chapters"]), "review_note": p["review_note"],
             "updated_ago": ago(_updated(p, now), now)} for p in papers]


def _paper(store, req, paper_id, editing=True):
    paper = next((p for p in _papers(store, req.member) if p["id"] == int(paper_id)), None)
    if paper is None:
        raise ApiError(404, "Research not found.")
    if editing and not _can_edit(paper):
        raise ApiError(403, "This research is with the reviewers and cannot be changed.")
    return paper


def _find_chapter(store, req, chapter_id):
    for paper in _papers(store, req.member):
        for chapter in paper["chapters"]:
            if chapter["id"] == int(chapter_id):
                if not _can_edit(paper):
                    raise ApiError(403, "This research is with the reviewers and cannot be "
                                        "changed.")
                return paper, chapter
    raise ApiError(404, "Chapter not found.")


def _find_section(store, req, section_id, editing=True):
    for paper in _papers(store, req.member):
        for chapter in paper["chapters"]:
            for section in chapter["sections"]:
                if section["id"] == int(section_id):
                    if editing and not _can_edit(paper):
                        raise ApiError(403, "This research is with the reviewers and cannot "
                                            "be changed.")
                    return paper, chapter, section
    raise ApiError(404, "Section not found.")


def _required_text(body, key, label, limit=255):
    value = body.get(key)
    if not isinstance(value, str) or not value.strip():
        raise validation_error({key: [f"The {label} field is required."]})
    if len(value.strip()) > limit:
        raise validation_error({key: [f"The {label} must not be greater than {limit} "
                                      f"characters."]})
    return value.strip()


@route("GET", "/my-research/categories")
def my_research_categories(store, req):
    return 200, {"data": [{"id": c["id"], "name": c["name"]} for c in CATEGORIES]}


@route("POST", "/my-research")
def my_research_create(store, req):
    title = _required_text(req.body, "title", "title")
    paper = {"id": store.next_id("draft", 601), "title": title, "summary": None,
             "category_id": None, "status": "draft", "review_note": None, "chapters": [],
             "_age": 0, "_updated": req.now}
    _papers(store, req.member).append(paper)
    return 201, {"data": _paper_json(paper), "message": "Research created."}


@route("GET", r"/my-research/(\d+)")
def my_research_get(store, req, paper_id):
    return 200, {"data": _paper_json(_paper(store, req, paper_id, editing=False))}


@route("PUT", r"/my-research/(\d+)")
def my_research_update(store, req, paper_id):
    paper = _paper(store, req, paper_id)
    errors = {}
    title = req.body.get("title")
    if not isinstance(title, str) or not title.strip():
        errors["title"] = ["The title field is required."]
    category = req.body.get("research_category_id", "missing")
    if category == "missing":
        errors["research_category_id"] = ["The research category id field must be present."]
    elif category is not None and not any(c["id"] == category for c in CATEGORIES):
        errors["research_category_id"] = ["The selected research category id is invalid."]
    summary = req.body.get("summary")
    if summary is not None and (not isinstance(summary, str) or len(summary) > SUMMARY_LIMIT):
        errors["summary"] = [f"The summary must not be greater than {SUMMARY_LIMIT} characters."]
    if errors:
        raise validation_error(errors)
    paper["title"] = title.strip()
    paper["category_id"] = category
    paper["summary"] = summary.strip() if summary and summary.strip() else None
    _touch(paper, req.now)
    return 200, {"data": _paper_json(paper), "message": "Details saved."}


@route("DELETE", r"/my-research/(\d+)")
def my_research_delete(store, req, paper_id):
    paper = _paper(store, req, paper_id)
    _papers(store, req.member).remove(paper)
    return 200, {"message": "Research deleted."}


@route("POST", r"/my-research/(\d+)/submit")
def my_research_submit(store, req, paper_id):
    paper = _paper(store, req, paper_id)
    if not _can_submit(paper):
        raise ApiError(422, "Write at least one section before you submit.")
    paper["status"] = "submitted"
    _touch(paper, req.now)
    return 200, {"message": "Submitted for review. We will let you know once it is reviewed."}


@route("POST", r"/my-research/(\d+)/chapters")
def my_research_add_chapter(store, req, paper_id):
    paper = _paper(store, req, paper_id)
    chapter = _chapter(store, _required_text(req.body, "title", "title"))
    paper["chapters"].append(chapter)
    _touch(paper, req.now)
    return 201, {"data": {"id": chapter["id"], "title": chapter["title"], "sections": []},
                 "message": "Chapter added."}


@route("PUT", r"/my-research/chapters/(\d+)")
def my_research_rename_chapter(store, req, chapter_id):
    paper, chapter = _find_chapter(store, req, chapter_id)
    chapter["title"] = _required_text(req.body, "title", "title")
    _touch(paper, req.now)
    return 200, {"message": "Chapter renamed."}


@route("DELETE", r"/my-research/chapters/(\d+)")
def my_research_delete_chapter(store, req, chapter_id):
    paper, chapter = _find_chapter(store, req, chapter_id)
    paper["chapters"].remove(chapter)
    _touch(paper, req.now)
    return 200, {"message": "Chapter removed."}


@route("POST", r"/my-research/chapters/(\d+)/sections")
def my_research_add_section(store, req, chapter_id):
    paper, chapter = _find_chapter(store, req, chapter_id)
    heading = _required_text(req.body, "heading", "heading")
    body = req.body.get("body")
    section = _section(store, heading, body if isinstance(body, str) else "")
    chapter["sections"].append(section)
    _touch(paper, req.now)
    return 201, {"data": _section_json(chapter, section)}


@route("GET", r"/my-research/sections/(\d+)")
def my_research_section(store, req, section_id):
    _, chapter, section = _find_section(store, req, section_id, editing=False)
    return 200, {"data": _section_json(chapter, section)}


@route("PUT", r"/my-research/sections/(\d+)")
def my_research_save_section(store, req, section_id):
    paper, _, section = _find_section(store, req, section_id)
    heading = _required_text(req.body, "heading", "heading")
    body = req.body.get("body")
    if body is not None and not isinstance(body, str):
        raise validation_error({"body": ["The body must be a string."]})
    section["heading"] = heading
    section["body"] = body or ""
    _touch(paper, req.now)
    return 200, {"message": "Section saved."}


@route("DELETE", r"/my-research/sections/(\d+)")
def my_research_delete_section(store, req, section_id):
    paper, chapter, section = _find_section(store, req, section_id)
    chapter["sections"].remove(section)
    _touch(paper, req.now)
    return 200, {"message": "Section removed."}


@route("POST", r"/my-research/(\d+)/reorder")
def my_research_reorder(store, req, paper_id):
    paper = _paper(store, req, paper_id)
    kind, ids = req.body.get("type"), req.body.get("ids")
    if kind not in ("chapter", "section"):
        raise validation_error({"type": ["The selected type is invalid."]})
    if not isinstance(ids, list) or not all(isinstance(i, int) and not isinstance(i, bool)
                                            for i in ids):
        raise validation_error({"ids": ["The ids field must be a list of ids."]})
    if kind == "chapter":
        items = paper["chapters"]
    else:
        items = next((c["sections"] for c in paper["chapters"]
                      if {s["id"] for s in c["sections"]} == set(ids)), None)
        if items is None:
            raise validation_error({"ids": ["The ids must be the sections of one chapter."]})
    by_id = {item["id"]: item for item in items}
    if len(ids) != len(items) or set(ids) != set(by_id):
        raise validation_error({"ids": [f"The ids must name every {kind} once."]})
    items[:] = [by_id[i] for i in ids]
    _touch(paper, req.now)
    return 200, {"message": "Order saved."}


def _docx_lines(data):
    """A Word document's paragraphs as Markdown-style lines: headings 1 and 2 as "#" and "##"."""
    try:
        with zipfile.ZipFile(io.BytesIO(data)) as archive:
            root = ElementTree.fromstring(archive.read("word/document.xml"))
    except (zipfile.BadZipFile, KeyError, ElementTree.ParseError):
        raise validation_error({"document": ["The document could not be read."]})
    lines = []
    for paragraph in root.iter(WORD_NS + "p"):
        style = paragraph.find(f"{WORD_NS}pPr/{WORD_NS}pStyle")
        level = style.get(WORD_NS + "val", "") if style is not None else ""
        text = "".join(t.text or "" for t in paragraph.iter(WORD_NS + "t"))
        prefix = {"Heading1": "# ", "Heading2": "## "}.get(level, "")
        lines.append(prefix + text)
    return lines


def _import_lines(store, paper, lines):
    """Adds the chapters ("# ") and sections ("## ") the lines make; returns their counts."""
    chapters = sections = 0
    chapter = section = None
    body = []

    def close_section():
        if section is not None:
            section["body"] = "\n".join(body).strip("\n")

    for line in lines:
        if line.startswith("# "):
            close_section()
            chapter, section, body = _chapter(store, line[2:].strip() or "Untitled"), None, []
            paper["chapters"].append(chapter)
            chapters += 1
        elif line.startswith("## "):
            close_section()
            if chapter is None:
                chapter = _chapter(store, "Imported")
                paper["chapters"].append(chapter)
                chapters += 1
            section, body = _section(store, line[3:].strip() or "Untitled", ""), []
            chapter["sections"].append(section)
            sections += 1
        elif line.strip() or section is not None:
            if section is None:
                if chapter is None:
                    chapter = _chapter(store, "Imported")
                    paper["chapters"].append(chapter)
                    chapters += 1
                section, body = _section(store, "Text", ""), []
                chapter["sections"].append(section)
                sections += 1
            body.append(line)
    close_section()
    return chapters, sections


@route("POST", r"/my-research/(\d+)/import")
def my_research_import(store, req, paper_id):
    paper = _paper(store, req, paper_id)
    document, text = req.files.get("document"), req.form.get("text")
    if document is None and not (text or "").strip():
        raise validation_error({"document": ["Choose a document or paste some text."]})
    if document is not None:
        name, _, data = document
        extension = name.rsplit(".", 1)[-1].lower() if "." in name else ""
        if extension == "docx":
            lines = _docx_lines(data)
        elif extension in ("md", "markdown", "txt"):
            lines = data.decode("utf-8", "replace").splitlines()
        else:
            raise validation_error({"document": ["The document must be a file of type: docx, "
                                                 "md, markdown, txt."]})
    else:
        lines = text.splitlines()
    chapters, sections = _import_lines(store, paper, lines)
    if not chapters and not sections:
        raise validation_error({"document": ["The document holds no text."]})
    _touch(paper, req.now)
    return 200, {"message": f"Imported {chapters} chapter{'s' if chapters != 1 else ''} and "
                           f"{sections} section{'s' if sections != 1 else ''}."}
