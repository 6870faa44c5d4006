"""The demo platform's lesson actions: comments, the completion mark and the progress
beacons of the lesson player, and the videos it plays (lessons and class recordings), made in
code and served with byte ranges so the player can seek.
"""

import re
import sys
import time

import demo_media
from demo_api import route, text
from demo_learning import course_of_lesson, lessons_of
from demo_store import ApiError, find, validation_error

BEACON_EVENTS = ("start", "seek", "pause", "ended", "tick")
# Path -> (width, height): the lesson qualities, and recordings in 4:3 as cameras made them.
_CLIP_SIZES = {"720p": (128, 72), "360p": (64, 36), "recording": (96, 72)}
_clips = {}


def clip(path):
    """The bytes of a lesson or recording video at `path`; None when there is none."""
    match = re.fullmatch(r"/media/lessons/([^/]+)-(720p|360p)\.mp4", path)
    if match and course_of_lesson(match.group(1)):
        size = _CLIP_SIZES[match.group(2)]
    elif re.fullmatch(r"/recordings/[^/]+-\d+\.mp4", path):
        size = _CLIP_SIZES["recording"]
    else:
        return None
    if size not in _clips:
        _clips[size] = demo_media.lesson_clip(*size)
    return _clips[size]


def _lesson(slug):
    course = course_of_lesson(slug)
    if course is None:
        raise ApiError(404, "Lesson not found.")
    return find(lessons_of(course), "slug", slug)


def _whole(value):
    return int(value) if isinstance(value, (int, float)) and not isinstance(value, bool) else None


@route("POST", "/learning/videos/([^/]+)/comments")
def lesson_comment(store, req, slug):
    _lesson(slug)
    body = text(req.body, "body")
    if not body:
        raise validation_error({"body": ["The body field is required."]})
    if len(body) > 2000:
        raise validation_error({"body": ["The body may not be greater than 2000 characters."]})
    parent_id = req.body.get("parent_id")
    learning = store.learning
    if parent_id is None:
        entry = learning.comment(slug, req.member.user["name"], req.member.user["id"], body)
    else:
        parent = find(learning.comments.get(slug, []), "id", parent_id)
        if parent is None:
            raise validation_error({"parent_id": ["The selected parent id is invalid."]})
        learning._next_comment += 1
        entry = {"id": learning._next_comment, "body": body,
                 "user": {"name": req.member.user["name"]}, "_user": req.member.user["id"],
                 "replies": []}
        parent["replies"].append(entry)
    return 201, {"message": "Comment posted.", "data": learning.comment_view(entry, req.member)}


@route("POST", "/learning/videos/([^/]+)/complete")
def lesson_complete(store, req, slug):
    _lesson(slug)
    completed = req.body.get("completed")
    if not isinstance(completed, bool):
        raise validation_error({"completed": ["The completed field must be true or false."]})
    progress = store.learning.of(req.member).progress
    percent = progress.get(slug, (0, False))[0]
    progress[slug] = (100 if completed else percent, completed)
    return 200, {"message": "Lesson marked as completed." if completed
                 else "Lesson marked as not completed."}


@route("POST", "/learning/videos/([^/]+)/progress")
def lesson_progress(store, req, slug):
    _lesson(slug)
    event = req.body.get("event")
    position = _whole(req.body.get("position"))
    watched = _whole(req.body.get("watched"))
    duration = _whole(req.body.get("duration"))
    if event not in BEACON_EVENTS or position is None or watched is None:
        raise validation_error({"event": ["The beacon needs an event, a position and watched."]})
    mine = store.learning.of(req.member)
    percent, completed = mine.progress.get(slug, (0, False))
    if duration:
        percent = max(percent, min(100, position * 100 // duration))
    completed = completed or event == "ended"
    mine.progress[slug] = (100 if completed else percent, completed)
    mine.positions[slug] = 0 if event == "ended" else position
    sys.stderr.write(f"{time.strftime('%H:%M:%S')} beacon {slug}: {event} at {position}s"
                     f" of {duration if duration else '?'}s, watched {watched}s\n")
    return 200, {"ok": True}


def resume_second(mine, slug):
    """Where a lesson picks up: the last reported second, else its share of the clip."""
    if slug in mine.positions:
        return mine.positions[slug]
    percent, completed = mine.progress.get(slug, (0, False))
    return 0 if completed else percent * demo_media.CLIP_SECONDS // 100

