"""The demo platform's research library: areas, published papers with chapters and Markdown
sections and each member's reading marks. The author's own papers ("My Research") are kept by
demo_research_author.

The library is shared by every account; reading marks are kept per account. Amina has read
part of one paper and writes research of her own, one paper of which came back with a note.
"""

import time

from demo_api import route
from demo_store import DAY, ApiError, ago, day_label, find, validation_error

AREAS = [
    {"slug": "public-health", "name": "Public health",
     "description": "Disease, care and prevention in Tanzanian communities, measured in the "
                    "field."},
    {"slug": "agriculture", "name": "Agriculture & food",
     "description": "What smallholders grow, how they decide, and what it earns them."},
    {"slug": "education", "name": "Education",
     "description": "Learning in and out of the classroom."},
    {"slug": "economics", "name": "Economics & business", "description": None},
]

BEDNETS_METHODS = """Households were sampled in two stages:

1. **Villages** were drawn with probability proportional to size.
2. **Households** were listed and 25 were drawn at random in each village.

A household counts as *protected* when every member slept under a treated net on the night
before the visit.

> Nets seen hanging but unused were recorded separately, since ownership alone overstates use.

The survey ran on tablets; each record was checked against the listing the same evening."""

BEDNETS_ANALYSIS = """We fitted a logistic model of protection on distance to the nearest
dispensary, household size and the season of the visit:

```
glm(protected ~ distance_km + members + rainy_season,
    family = binomial, data = households)
```

| Factor | Odds ratio | 95% CI |
|---|---|---|
| Distance (per km) | 0.91 | 0.86 to 0.96 |
| Members (per person) | 0.88 | 0.82 to 0.94 |
| Rainy season | 1.42 | 1.15 to 1.76 |

The code and the cleaned data are in the [project repository](https://example.org/kilombero-nets)."""

PAPERS = [
    {"slug": "bed-nets-kilombero", "area": "public-health",
     "title": "Bed Net Use and Malaria in the Kilombero Valley",
     "summary": "Who sleeps under a treated net, who does not, and why distance to a "
                "dispensary matters more than ownership.",
     "author": "Dr Neema Mrema", "published_days": 40, "views": 1284,
     "chapters": [
         (101, "Introduction", [
             (1001, "Background",
              "Malaria remains the leading cause of outpatient visits in the valley. Treated "
              "nets were handed out in **2019 and 2022**, yet clinics still see the same "
              "seasonal peaks."),
             (1002, "Research questions",
              "- How many households own a treated net?\n- How many *use* one every night?\n"
              "- What keeps the others from using it?"),
             (1003, "Why it matters",
              "A net that hangs unused protects no one. Knowing who stops using nets tells "
              "the district where to spend the next campaign."),
         ]),
         (102, "Methods", [
             (1004, "Sampling", BEDNETS_METHODS),
             (1005, "Measurements",
              "Interviewers counted nets, checked each for holes, and asked who slept under "
              "it.\n\n---\n\nNights were recalled only for the night before the visit."),
             (1006, "Ethics", ""),
         ]),
         (103, "Findings", [
             (1007, "Ownership and use",
              "Four in five households owned a net; three in five used one every night."),
             (1008, "What predicts use", BEDNETS_ANALYSIS),
         ]),
     ]},
    {"slug": "antenatal-distance-dodoma", "area": "public-health",
     "title": "Distance to Care and Antenatal Visits in Rural Dodoma",
     "summary": "Women living more than 10 km from a clinic made half as many visits.",
     "author": None, "published_days": 9, "views": 1,
     "chapters": [
         (111, "Summary", [
             (1101, "Key findings",
              "Each additional kilometre to the nearest clinic lowered the number of "
              "antenatal visits. Raw HTML such as <b>this</b> is shown as written."),
         ]),
         (112, "Data", []),
     ]},
    {"slug": "drought-tolerant-maize", "area": "agriculture",
     "title": "Drought-Tolerant Maize Adoption Among Smallholders",
     "summary": "Seed price, not awareness, is what holds farmers back.",
     "author": "Baraka Otieno", "published_days": 3, "views": 312,
     "chapters": [
         (121, "The farmers", [
             (1201, "Who we asked",
              "We interviewed 412 farmers in Singida and Manyara after the short rains."),
             (1202, "What they grow",
              "Maize on most plots, with beans and sunflower in rotation."),
         ]),
         (122, "Adoption", [
             (1203, "Who switched",
              "One farmer in four planted a drought-tolerant variety last season."),
         ]),
     ]},
    {"slug": "mobile-learning-secondary", "area": "education",
     "title": "Mobile Phones as Study Tools in Secondary Schools",
     "summary": "How Form Four students revise with shared phones.",
     "author": "Amani Juma", "published_days": 75, "views": 96,
     "chapters": [
         (131, "Findings", [
             (1301, "Shared phones",
              "Most students share a phone with a sibling and revise in the evening."),
         ]),
     ]},
]

# What Amina has read when the demo starts: half of the first paper's introduction.
SEEDED_MARKS = {"amina@example.com": {"bed-nets-kilombero": {1001, 1002, 1004}}}

STARTED = time.time()


def _library(store):
    """The reading marks of every account, kept with the store: user id -> slug -> ids."""
    if not hasattr(store, "research_marks"):
        store.research_marks = {}
    return store.research_marks


def _marks(store, member, slug):
    marks = _library(store).setdefault(member.user["id"], {})
    if slug not in marks:
        seeded = SEEDED_MARKS.get(member.user["email"], {}).get(slug, set())
        marks[slug] = set(seeded)
    return marks[slug]


def _paper(slug):
    paper = find(PAPERS, "slug", slug)
    if paper is None:
        raise ApiError(404, "Research not found.")
    return paper


def _section_ids(paper):
    return [s[0] for _, _, sections in paper["chapters"] for s in sections]


def _percent(store, member, paper):
    ids = _section_ids(paper)
    read = _marks(store, member, paper["slug"]) & set(ids)
    return round(100 * len(read) / len(ids)) if ids else 0


def _area_name(paper):
    return find(AREAS, "slug", paper["area"])["name"]


def _card(store, member, paper, with_percent=False):
    card = {"slug": paper["slug"], "title": paper["title"], "summary": paper["summary"],
            "category": _area_name(paper), "author": paper["author"],
            "published_ago": ago(STARTED - paper["published_days"] * DAY)}
    if with_percent:
        card["percent"] = _percent(store, member, paper)
    return card


@route("GET", "/research")
def research_home(store, req):
    started = [p for p in PAPERS if _percent(store, req.member, p) > 0]
    newest = sorted(PAPERS, key=lambda p: p["published_days"])[:3]
    return 200, {
        "categories": [dict(area, count=sum(p["area"] == area["slug"] for p in PAPERS))
                       for area in AREAS],
        "recent": [_card(store, req.member, p) for p in newest],
        "continue": [_card(store, req.member, p, with_percent=True) for p in started],
    }


@route("GET", "/research/mine")
def research_mine(store, req):
    from demo_research_author import mine_rows  # the author's papers are kept there
    return 200, {"data": mine_rows(store, req.member, req.now)}


@route("GET", "/research/category/([^/]+)")
def research_category(store, req, slug):
    area = find(AREAS, "slug", slug)
    if area is None:
        raise ApiError(404, "Category not found.")
    papers = [p for p in PAPERS if p["area"] == slug]
    return 200, {"category": {"name": area["name"], "description": area["description"]},
                 "data": [_card(store, req.member, p) for p in papers]}


@route("GET", "/research/([^/]+)")
def research_detail(store, req, slug):
    paper = _paper(slug)
    paper["views"] += 1
    return 200, {"data": {
        "slug": paper["slug"], "title": paper["title"], "summary": paper["summary"],
        "category": _area_name(paper), "author": paper["author"],
        "published_at": day_label(STARTED - paper["published_days"] * DAY),
        "views": paper["views"], "percent": _percent(store, req.member, paper),
        "chapters": [{"id": cid, "title": title,
                      "sections": [{"id": sid, "heading": heading}
                                   for sid, heading, _ in sections]}
                     for cid, title, sections in paper["chapters"]],
    }}


@route("GET", r"/research/([^/]+)/chapters/(\d+)")
def research_chapter(store, req, slug, chapter_id):
    paper = _paper(slug)
    chapters = paper["chapters"]
    index = next((i for i, c in enumerate(chapters) if c[0] == int(chapter_id)), None)
    if index is None:
        raise ApiError(404, "Chapter not found.")
    cid, title, sections = chapters[index]

    def ref(i):
        return {"id": chapters[i][0], "title": chapters[i][1]} if 0 <= i < len(chapters) else None

    read = _marks(store, req.member, slug)
    return 200, {"data": {
        "research_title": paper["title"],
        "chapter": {"id": cid, "title": title,
                    "sections": [{"id": sid, "heading": heading, "body": body}
                                 for sid, heading, body in sections]},
        "prev": ref(index - 1), "next": ref(index + 1),
        "done_section_ids": [sid for sid, _, _ in sections if sid in read],
    }}


@route("POST", r"/research/([^/]+)/progress")
def research_progress(store, req, slug):
    paper = _paper(slug)
    section_id, done = req.body.get("section_id"), req.body.get("done")
    chapter = next((sections for _, _, sections in paper["chapters"]
                    if any(s[0] == section_id for s in sections)), None)
    if not isinstance(section_id, int) or isinstance(section_id, bool) or chapter is None:
        raise validation_error({"section_id": ["The selected section is invalid."]})
    if not isinstance(done, bool):
        raise validation_error({"done": ["The done field must be true or false."]})
    read = _marks(store, req.member, slug)
    if done:
        read.add(section_id)
    else:
        read.discard(section_id)
    return 200, {"data": {"percent": _percent(store, req.member, paper),
                          "done_section_ids": [s[0] for s in chapter if s[0] in read]}}
