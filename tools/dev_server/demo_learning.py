"""The demo platform's learning catalogue: categories, instructors, courses with their lessons,
and live classes ("rooms") that are live, upcoming or past with recordings.

The catalogue is shared by every account; what a member enrolled in, watched and attended is
kept per account in Store.learning. Class times are offsets from the server's start, so the
"live" class is live whenever the demo runs.
"""

import time
from datetime import datetime, timezone

from demo_store import DAY, HOUR, MINUTE, ApiError, find, iso

CATEGORIES = [
    {"slug": "data-science", "name": "Data science",
     "description": "Statistics, programming and machine learning for research."},
    {"slug": "academic-writing", "name": "Academic writing",
     "description": "From the research question to the final thesis."},
    {"slug": "research-methods", "name": "Research methods", "description": None},
]

INSTRUCTORS = [
    {"id": 41, "name": "Dr Neema Mrema"},
    {"id": 42, "name": "Baraka Otieno"},
    {"id": 43, "name": "amani Juma"},  # as the instructor typed it
]


def _lesson(slug, title, minutes, topic=None, description=None, resources=()):
    return {"slug": slug, "title": title, "duration_label": f"{minutes} min", "topic": topic,
            "description": description, "resources": list(resources)}


COURSES = [
    {"slug": "ai-foundations", "title": "AI Foundations for Researchers", "category":
     "data-science", "instructor": 41, "level_label": "Beginner",
     "thumbnail_url": "/media/course-ai.png",
     "summary": "What machine learning can and cannot do for your research.",
     "description": "A gentle start: data, models and honest evaluation, with examples from "
                    "health and agriculture research.",
     "sections": [
         ("Getting started", [
             _lesson("what-is-ml", "What is machine learning?", 12, "Basics",
                     "Models learn patterns from examples.",
                     [{"title": "Slides", "type": "file", "url": None,
                       "download_url": "/files/what-is-ml.pdf", "size_label": "1.2 MB"},
                      {"title": "Further reading", "type": "link",
                       "url": "https://example.org/reading/ml"}]),
             _lesson("data-first", "Data comes first", 18, "Basics")]),
         ("Models", [
             _lesson("first-model", "Your first model", 25, "Practice"),
             _lesson("evaluating-models", "Evaluating a model honestly", 22, "Practice")]),
     ]},
    {"slug": "thesis-writing", "title": "Writing Your Thesis Step by Step", "category":
     "academic-writing", "instructor": 42, "level_label": "Intermediate",
     "thumbnail_url": "/media/course-thesis.png",
     "summary": "Plan, draft and revise a thesis without the last-minute panic.",
     "description": "Chapter by chapter, with templates and checklists.",
     "sections": [
         ("Planning", [
             _lesson("research-question", "Sharpening the research question", 15),
             _lesson("outline", "An outline that holds", 20)]),
         ("Writing", [
             _lesson("literature-review", "The literature review", 30),
             _lesson("methods-chapter", "The methods chapter", 24)]),
     ]},
    {"slug": "spss-basics", "title": "SPSS Basics", "category": "research-methods",
     "instructor": 43, "level_label": None, "thumbnail_url": None,
     "summary": None, "description": None,
     "sections": [
         ("", [_lesson("spss-tour", "A tour of SPSS", 10),
               _lesson("descriptive-stats", "Descriptive statistics", 16)]),
     ]},
    {"slug": "python-for-data", "title": "Python for Data Analysis", "category":
     "data-science", "instructor": 41, "level_label": "Beginner",
     "thumbnail_url": "/media/course-python.png",
     "summary": "Load, clean and plot survey data with pandas.", "description": None,
     "sections": [
         ("Python", [_lesson("python-setup", "Setting up Python", 9),
                     _lesson("pandas-intro", "Tables with pandas", 21)]),
     ]},
]

# Offsets from the server's start; "ended" classes may have recordings.
ROOMS = [
    {"slug": "ai-office-hours", "title": "AI Office Hours", "status": "live",
     "start": -20 * MINUTE, "minutes": 60, "host": 41, "course": "ai-foundations",
     "description": "Bring your questions about models and data."},
    {"slug": "thesis-clinic", "title": "Thesis Clinic: Your Literature Review", "status":
     "scheduled", "start": 2 * DAY + 3 * HOUR, "minutes": 90, "host": 42,
     "course": "thesis-writing",
     "description": "Share your draft review and get feedback from the group."},
    {"slug": "spss-walkthrough", "title": "SPSS Walkthrough", "status": "scheduled",
     "start": 6 * DAY, "minutes": 45, "host": 43, "course": None, "description": "   "},
    {"slug": "python-live-coding", "title": "Live Coding: Cleaning Survey Data",
     "status": "ended", "start": -3 * DAY, "minutes": 75, "host": 41,
     "course": "python-for-data", "description": "We cleaned a real survey together.",
     "recordings": [{"title": "Part 1: Loading the data", "size_label": "184 MB"},
                    {"title": None, "size_label": None}]},
    {"slug": "lit-review-qa", "title": "Literature Review Q&A", "status": "cancelled",
     "start": -1 * DAY, "minutes": 60, "host": 42, "course": "thesis-writing",
     "cancel_reason": "The host is unwell; a new date will follow."},
    {"slug": "data-viz-workshop", "title": "Data Visualisation Workshop", "status": "ended",
     "start": -10 * DAY, "minutes": 120, "host": 41, "course": None,
     "recordings": [{"title": "Full workshop", "size_label": "1.1 GB"}]},
]

STATUS_LABELS = {"live": "Live", "scheduled": "Scheduled", "ended": "Ended",
                 "cancelled": "Cancelled"}
TABS = {"live": ("live",), "upcoming": ("scheduled",), "completed": ("ended", "cancelled"),
        "all": ("live", "scheduled", "ended", "cancelled")}
STARTED = time.time()


def lessons_of(course):
    return [lesson for _, lessons in course["sections"] for lesson in lessons]


def course_of_lesson(slug):
    return next((c for c in COURSES if any(l["slug"] == slug for l in lessons_of(c))), None)


def matches(search, *texts):
    return not search or any(search.lower() in (t or "").lower() for t in texts)


class MemberLearning:
    """What one account did: courses joined, lessons watched, classes attended, comments."""

    def __init__(self):
        self.enrolled = {}  # course slug -> enrolment time
        self.progress = {}  # lesson slug -> (percent, completed)
        self.attended = {}  # room slug -> seconds
        self.positions = {}  # lesson slug -> the second the player reported last


class Learning:
    """The catalogue's replies, for one store."""

    def __init__(self):
        self.members = {}  # user id -> MemberLearning
        self.comments = {}  # lesson slug -> comments, oldest first ("_user" stays here)
        self._next_comment = 700

    def of(self, member):
        if member.user["id"] not in self.members:
            self.members[member.user["id"]] = MemberLearning()
        return self.members[member.user["id"]]

    def seed(self, member, now):
        mine = self.of(member)
        mine.enrolled = {"ai-foundations": now - 20 * DAY, "thesis-writing": now - 5 * DAY}
        mine.progress = {"what-is-ml": (100, True), "data-first": (100, True),
                         "first-model": (40, False), "research-question": (65, False)}
        mine.attended = {"python-live-coding": 68 * MINUTE, "data-viz-workshop": 95 * MINUTE}
        self.comment("first-model", "Halima Said", None, "Which library do we use for this?",
                     [("Dr Neema Mrema", "scikit-learn; the notebook is in the resources.")])
        self.comment("first-model", member.user["name"], member.user["id"],
                     "Great explanation of overfitting, thank you!")

    def comment(self, lesson, name, user_id, body, replies=()):
        self._next_comment += 1
        entry = {"id": self._next_comment, "body": body, "user": {"name": name},
                 "_user": user_id, "replies": []}
        for reply_name, reply_body in replies:
            self._next_comment += 1
            entry["replies"].append({"id": self._next_comment, "body": reply_body,
                                     "user": {"name": reply_name}, "_user": None,
                                     "replies": []})
        self.comments.setdefault(lesson, []).append(entry)
        return entry

    # -- records --

    def course_card(self, course, member):
        mine = self.of(member)
        lessons = lessons_of(course)
        done = sum(1 for l in lessons if mine.progress.get(l["slug"], (0, False))[1])
        started = any(l["slug"] in mine.progress for l in lessons)
        card = {"id": COURSES.index(course) + 1, "slug": course["slug"],
                "title": course["title"], "summary": course["summary"],
                "level_label": course["level_label"], "thumbnail_url": course["thumbnail_url"],
                "lessons_count": len(lessons),
                "is_enrolled": course["slug"] in mine.enrolled,
                "instructor": ({"id": course["instructor"],
                                "name": find(INSTRUCTORS, "id", course["instructor"])["name"]}
                               if course["instructor"] else None)}
        if course["slug"] in mine.enrolled:
            card["progress"] = {"total": len(lessons), "completed": done,
                                "percent": done * 100 // len(lessons) if lessons else 0,
                                "started": started}
        return card

    def lesson_card(self, lesson, member):
        course = course_of_lesson(lesson["slug"])
        card = {"id": 100 + [l["slug"] for c in COURSES for l in lessons_of(c)].index(
                    lesson["slug"]),
                "slug": lesson["slug"], "title": lesson["title"],
                "duration_label": lesson["duration_label"], "thumbnail_url": None,
                "course": {"slug": course["slug"], "title": course["title"]}}
        progress = self.of(member).progress.get(lesson["slug"])
        if progress:
            card["progress"] = {"percent": progress[0], "completed": progress[1]}
        return card

    def room_card(self, room):
        start = STARTED + room["start"]
        course = find(COURSES, "slug", room["course"]) if room["course"] else None
        return {"id": ROOMS.index(room) + 1, "slug": room["slug"], "title": room["title"],
                "status": room["status"], "status_label": STATUS_LABELS[room["status"]],
                "is_live": room["status"] == "live", "duration_minutes": room["minutes"],
                "scheduled_at": iso(start),
                "host": {"name": find(INSTRUCTORS, "id", room["host"])["name"]},
                "course": {"title": course["title"]} if course else None}

    def room_detail(self, room, origin):
        detail = self.room_card(room)
        recordings = []
        for index, recording in enumerate(room.get("recordings", [])):
            recordings.append({"title": recording["title"],
                               "stream_url": f"/recordings/{room['slug']}-{index + 1}.mp4",
                               "size_label": recording["size_label"],
                               "started_at": iso(STARTED + room["start"] + index * 30 * MINUTE)})
        detail.update(can_join=room["status"] == "live", recordings=recordings,
                      description=room.get("description"),
                      cancel_reason=room.get("cancel_reason"),
                      calendar_url=(origin.replace("http://", "webcal://", 1)
                                    + f"/calendar/{room['slug']}.ics"
                                    if room["status"] == "scheduled" else None))
        return detail

    # -- replies --

    def home(self, member):
        mine = self.of(member)
        lessons = [l for c in COURSES for l in lessons_of(c)]
        watching = [l for l in lessons
                    if l["slug"] in mine.progress and not mine.progress[l["slug"]][1]]
        done = [l for l in lessons if mine.progress.get(l["slug"], (0, False))[1]]
        return {"live": self.rooms("live"), "upcoming": self.rooms("upcoming"),
                "continue_watching": [self.lesson_card(l, member) for l in watching],
                "my_courses": [self.course_card(c, member) for c in COURSES
                               if c["slug"] in mine.enrolled],
                "completed": [self.lesson_card(l, member) for l in done]}

    def categories(self):
        return [dict(c, courses_count=len(self.courses_in(c["slug"])),
                     lessons_count=sum(len(lessons_of(x)) for x in self.courses_in(c["slug"])))
                for c in CATEGORIES]

    def courses_in(self, category):
        return [c for c in COURSES if c["category"] == category]

    def category(self, slug, member):
        card = find(self.categories(), "slug", slug)
        if card is None:
            raise ApiError(404, "Category not found.")
        courses = self.courses_in(slug)
        course_slugs = {c["slug"] for c in courses}
        return dict(card, courses=[self.course_card(c, member) for c in courses],
                    lessons=[self.lesson_card(l, member) for c in courses for l in lessons_of(c)],
                    rooms=[self.room_card(r) for r in ROOMS if r["course"] in course_slugs])

    def instructor_card(self, person):
        courses = [c for c in COURSES if c["instructor"] == person["id"]]
        return dict(person, courses_count=len(courses),
                    lessons_count=sum(len(lessons_of(c)) for c in courses),
                    rooms_count=sum(1 for r in ROOMS if r["host"] == person["id"]))

    def instructors(self, search):
        return [self.instructor_card(p) for p in INSTRUCTORS if matches(search, p["name"])]

    def instructor(self, instructor_id, member):
        person = find(INSTRUCTORS, "id", instructor_id)
        if person is None:
            raise ApiError(404, "Instructor not found.")
        courses = [c for c in COURSES if c["instructor"] == instructor_id]
        return dict(self.instructor_card(person),
                    courses=[self.course_card(c, member) for c in courses],
                    lessons=[self.lesson_card(l, member) for c in courses for l in lessons_of(c)],
                    rooms=[self.room_card(r) for r in ROOMS if r["host"] == instructor_id])

    def progress(self, member):
        mine = self.of(member)
        home = self.home(member)
        return {"courses": home["my_courses"], "completed_lessons": home["completed"],
                "attendance": [{"room": self.room_card(find(ROOMS, "slug", slug)),
                                "seconds": seconds} for slug, seconds in mine.attended.items()],
                "attended_seconds": sum(mine.attended.values())}

    def courses(self, member, search, mine_only):
        enrolled = self.of(member).enrolled
        return [self.course_card(c, member) for c in COURSES
                if matches(search, c["title"], c["summary"])
                and (not mine_only or c["slug"] in enrolled)]

    def course(self, slug, member):
        course = find(COURSES, "slug", slug)
        if course is None:
            raise ApiError(404, "Course not found.")
        mine = self.of(member)
        enrolled = slug in mine.enrolled
        upcoming = next((l for l in lessons_of(course)
                         if not mine.progress.get(l["slug"], (0, False))[1]), None)
        detail = self.course_card(course, member)
        detail.update(
            description=course["description"], can_enroll=not enrolled,
            enrollment={"enrolled_at": iso(mine.enrolled[slug])} if enrolled else None,
            sections=[{"title": title, "description": None,
                       "lessons": [self.lesson_card(l, member) for l in lessons]}
                      for title, lessons in course["sections"]],
            rooms=[self.room_card(r) for r in ROOMS if r["course"] == slug],
            next_lesson=({"slug": upcoming["slug"], "title": upcoming["title"]}
                         if enrolled and upcoming else None))
        return detail

    def enroll(self, slug, member):
        course = find(COURSES, "slug", slug)
        if course is None:
            raise ApiError(404, "Course not found.")
        mine = self.of(member)
        if slug in mine.enrolled:
            raise ApiError(422, "You are already enrolled in this course.")
        mine.enrolled[slug] = time.time()
        return {"message": f"You joined {course['title']}."}

    def lessons(self, member, search, status):
        progress = self.of(member).progress
        chosen = []
        for lesson in (l for c in COURSES for l in lessons_of(c)):
            percent, completed = progress.get(lesson["slug"], (0, False))
            state = "completed" if completed else "in_progress" if percent else "not_started"
            if matches(search, lesson["title"]) and status in (None, "", "all", state):
                chosen.append(self.lesson_card(lesson, member))
        return chosen

    def lesson(self, slug, member, origin):
        import demo_lessons  # it reads this module's catalogue
        course = course_of_lesson(slug)
        if course is None:
            raise ApiError(404, "Lesson not found.")
        lesson = find(lessons_of(course), "slug", slug)
        enrolled = course["slug"] in self.of(member).enrolled
        detail = self.lesson_card(lesson, member)
        detail.update(
            can_play=enrolled, resume_at=demo_lessons.resume_second(self.of(member), slug),
            sources=[{"label": q, "url": f"{origin}/media/lessons/{slug}-{q}.mp4"}
                     for q in ("720p", "360p")] if enrolled else [],
            resources=lesson["resources"],
            comments=[self.comment_view(c, member) for c in self.comments.get(slug, [])],
            description=lesson["description"],
            topic={"title": lesson["topic"]} if lesson["topic"] else None)
        return detail

    def comment_view(self, comment, member):
        view = {k: v for k, v in comment.items() if k not in ("_user", "replies")}
        view["can_delete"] = comment["_user"] == member.user["id"]
        view["replies"] = [self.comment_view(r, member) for r in comment["replies"]]
        return view

    def delete_comment(self, slug, comment_id, member):
        comments = self.comments.get(slug, [])
        comment = find(comments, "id", comment_id)
        if comment is None:
            raise ApiError(404, "Comment not found.")
        if comment["_user"] != member.user["id"]:
            raise ApiError(403, "You can only delete your own comments.")
        comments.remove(comment)
        return {"message": "Comment deleted."}

    def rooms(self, tab):
        if tab not in TABS:
            raise ApiError(422, "The selected tab is invalid.",
                           {"tab": ["The selected tab is invalid."]})
        chosen = [r for r in ROOMS if r["status"] in TABS[tab]]
        # Upcoming soonest first, past newest first.
        chosen.sort(key=lambda r: r["start"] if tab != "completed" else -r["start"])
        return [self.room_card(r) for r in chosen]

    def room(self, slug, origin):
        room = find(ROOMS, "slug", slug)
        if room is None:
            raise ApiError(404, "Class not found.")
        return self.room_detail(room, origin)

    def calendar(self, month):
        today = datetime.now()
        try:
            first = datetime.strptime(month, "%Y-%m") if month else today.replace(day=1)
        except ValueError:
            raise ApiError(422, "The month must look like 2026-03.",
                           {"month": ["The month must look like 2026-03."]})
        first = first.replace(day=1, hour=0, minute=0, second=0, microsecond=0)
        before = (first.replace(year=first.year - 1, month=12) if first.month == 1
                  else first.replace(month=first.month - 1))
        after = (first.replace(year=first.year + 1, month=1) if first.month == 12
                 else first.replace(month=first.month + 1))
        events = [r for r in ROOMS
                  if first <= datetime.fromtimestamp(STARTED + r["start"]) < after]
        events.sort(key=lambda r: r["start"])
        return {"month": first.strftime("%B %Y"), "prev_month": before.strftime("%Y-%m"),
                "next_month": after.strftime("%Y-%m"), "today": today.strftime("%Y-%m-%d"),
                "events": [self.room_card(r) for r in events]}

    def calendar_file(self, slug):
        """An iCalendar entry for a scheduled class; None when there is none."""
        room = find(ROOMS, "slug", slug)
        if room is None or room["status"] != "scheduled":
            return None
        start = datetime.fromtimestamp(STARTED + room["start"], timezone.utc)
        end = datetime.fromtimestamp(STARTED + room["start"] + room["minutes"] * MINUTE,
                                     timezone.utc)
        stamp = "%Y%m%dT%H%M%SZ"
        return "\r\n".join([
            "BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Orlavane demo//Classes//EN",
            "BEGIN:VEVENT", f"UID:{room['slug']}@demo.orlavane", f"DTSTAMP:{start.strftime(stamp)}",
            f"DTSTART:{start.strftime(stamp)}", f"DTEND:{end.strftime(stamp)}",
            f"SUMMARY:{room['title']}", "END:VEVENT", "END:VCALENDAR", ""]).encode()
