"""The admin console's conversations on the demo platform: the support inbox with its
auto-reply, the team's own chat, and the assistant, under "/admin". Registered by importing
this module.

The inbox reads the members' support chats of the store. Team chat and the assistant keep
their data here; a colleague answers a direct message a few seconds later, so a chat that is
open sees a message arrive.
"""

import time
from datetime import datetime

from demo_api import route, text
from demo_store import DAY, HOUR, MINUTE, PASSWORD, ApiError, Store, ago, validation_error

INBOX_PER_PAGE = 3
STATUSES = ("all", "unread", "awaiting", "replied", "online")
PERIODS = {"today": DAY, "7d": 7 * DAY, "30d": 30 * DAY}
EDIT_WINDOW = 15 * MINUTE
COLLEAGUE_DELAY = 3  # seconds before a colleague's answer shows

# Support chats of the other members: (e-mail, [(from_admin, body, age)]), oldest first.
MEMBER_CHATS = [
    ("baraka@example.com", [(False, "Can I change my plan from monthly to yearly?", 3 * HOUR)]),
    ("neema@example.com", [(False, "The download link for Code Helper has expired.", 2 * DAY),
                           (True, "We sent you a new link, please check your email.",
                            2 * DAY - HOUR)]),
    ("daudi@example.com", [(False, "Hello, is there a student discount?", 20 * DAY)]),
]
ONLINE = {"amina@example.com", "neema@example.com"}

STAFF = [("Rehema Kimaro", "rehema@example.com"), ("Daniel Mrema", "daniel@example.com")]

QUICK_QUESTIONS = [
    {"id": "orders-today", "label": "How many orders came in today?"},
    {"id": "pending-payments", "label": "Which payments are waiting for review?"},
    {"id": "new-users", "label": "How many users joined this week?"},
]


class Conversations:
    """What this module keeps on the store."""

    def __init__(self):
        self.read = {}  # member id -> the last member message id the team has read
        self.auto_reply = {"enabled": True, "minutes": 10,
                           "message": "Hello {name}, thanks for writing. We will reply soon."}
        self.team = []  # chats: id, is_direct, name, members, messages, read (user id -> id)
        self.files = {}  # team message id -> (bytes, content type)
        self.assistant = {}  # admin id -> [conversation: id, title, messages, _updated]


def _seed(store):
    now = time.time()
    store.conversations = Conversations()
    state = store.conversations
    for email, messages in MEMBER_CHATS:
        member = store.account_by_email(email)
        if member is None:
            continue
        for from_admin, body, age in messages:
            store.chat_message(member, from_admin, body, now - age)
    for member in store.members.values():
        if not member.user["is_admin"] and member.chat:
            # The demo's first member has unread messages; the others were read.
            seen = [m["id"] for m in member.chat if not m["from_admin"]]
            if seen and member.user["email"] != "amina@example.com":
                state.read[member.user["id"]] = seen[-1]

    admin = store.account_by_email("admin@example.com")
    staff = [store.add_user(name, email, PASSWORD, verified_at=now - 60 * DAY, is_admin=True)
             for name, email in STAFF]
    rehema, daniel = staff
    direct = _new_chat(store, True, "", [admin, rehema])
    _post(store, direct, rehema, "Morning! Did the new course banners go up?", now - 2 * HOUR)
    _post(store, direct, admin, "Yes, all three are live.", now - 2 * HOUR + 5 * MINUTE)
    _post(store, direct, rehema, "Great, thanks.", now - HOUR)
    group = _new_chat(store, False, "Support team", [admin, rehema, daniel])
    _post(store, group, daniel, "I will take the payments queue this afternoon.", now - 30 * MINUTE)
    state.assistant[admin.user["id"]] = [{
        "id": store.next_id("assistant", 1), "title": "Orders this week", "_updated": now - DAY,
        "messages": [{"role": "user", "content": "How many orders this week?"},
                     {"role": "assistant", "content": _answer(store, "orders")}]}]


def _store_init(self, _original=Store.__init__):
    _original(self)
    _seed(self)


Store.__init__ = _store_init


# ---- support inbox --------------------------------------------------------------------------

def _conversation_view(store, member):
    chat = member.chat
    read = store.conversations.read.get(member.user["id"], 0)
    last = chat[-1] if chat else None
    return {"id": member.user["id"], "user_name": member.user["name"],
            "user_email": member.user["email"],
            "unread": sum(1 for m in chat if not m["from_admin"] and m["id"] > read),
            "online": member.user["email"] in ONLINE,
            "last_message": last and (last["body"] or last["file_name"]),
            "last_from_admin": bool(last and last["from_admin"]),
            "updated_ago": last and ago(last["_created"]),
            "_moved": last["_created"] if last else 0}


def _status_holds(view, status):
    return {"all": True, "unread": view["unread"] > 0,
            "awaiting": not view["last_from_admin"], "replied": view["last_from_admin"],
            "online": view["online"]}[status]


def _member_with_chat(store, conversation_id):
    member = store.members.get(int(conversation_id))
    if member is None or member.user["is_admin"] or not member.chat:
        raise ApiError(404, "Conversation not found.")
    return member


@route("GET", "/admin/chat", "admin")
def admin_inbox(store, req):
    q = req.query
    status = q.get("status", "all")
    if status not in STATUSES:
        raise validation_error({"status": ["The selected status is invalid."]})
    period = q.get("period")
    if period is not None and period not in PERIODS:
        raise validation_error({"period": ["The selected period is invalid."]})
    search = q.get("search", "").strip().lower()
    try:
        page = max(1, int(q.get("page", "1")))
    except ValueError:
        raise ApiError(422, "The page must be a number.")

    views = []
    for member in store.members.values():
        if member.user["is_admin"] or not member.chat:
            continue
        view = _conversation_view(store, member)
        if period and req.now - view["_moved"] > PERIODS[period]:
            continue
        if search and not (search in view["user_name"].lower()
                           or search in view["user_email"].lower()
                           or any(search in (m["body"] or "").lower() for m in member.chat)):
            continue
        views.append(view)
    views.sort(key=lambda v: -v["_moved"])
    counts = {key: sum(1 for v in views if _status_holds(v, key)) for key in STATUSES}
    rows = [v for v in views if _status_holds(v, status)]
    last_page = max(1, -(-len(rows) // INBOX_PER_PAGE))
    start = (page - 1) * INBOX_PER_PAGE
    return 200, {"data": rows[start:start + INBOX_PER_PAGE],
                 "meta": {"counts": counts, "current_page": page, "last_page": last_page,
                          "total": len(rows)}}


@route("GET", r"/admin/chat/(\d+)", "admin")
def admin_conversation(store, req, conversation_id):
    member = _member_with_chat(store, conversation_id)
    theirs = [m["id"] for m in member.chat if not m["from_admin"]]
    if theirs:
        store.conversations.read[member.user["id"]] = theirs[-1]
    return 200, {"messages": member.chat}


@route("POST", r"/admin/chat/(\d+)", "admin")
def admin_reply(store, req, conversation_id):
    member = _member_with_chat(store, conversation_id)
    body = text(req.body, "body")
    if not body:
        raise validation_error({"body": ["The body field is required."]})
    return 201, {"data": store.chat_message(member, True, body, req.now)}


@route("GET", "/admin/chat/auto-reply", "admin")
def auto_reply(store, req):
    return 200, dict(store.conversations.auto_reply)


@route("PUT", "/admin/chat/auto-reply", "admin")
def save_auto_reply(store, req):
    body = req.body
    minutes = body.get("minutes")
    message = text(body, "message")
    errors = {}
    if not isinstance(body.get("enabled"), bool):
        errors["enabled"] = ["The enabled field must be true or false."]
    if not isinstance(minutes, int) or isinstance(minutes, bool) or not 1 <= minutes <= 1440:
        errors["minutes"] = ["The minutes must be between 1 and 1440."]
    if not message:
        errors["message"] = ["The message field is required."]
    elif len(message) > 1000:
        errors["message"] = ["The message may not be greater than 1000 characters."]
    if errors:
        raise validation_error(errors)
    store.conversations.auto_reply = {"enabled": body["enabled"], "minutes": minutes,
                                      "message": message}
    return 200, {"message": "Auto-reply settings saved."}


# ---- team chat ------------------------------------------------------------------------------

def _new_chat(store, is_direct, name, members):
    chat = {"id": store.next_id("team_chat", 1), "is_direct": is_direct, "name": name,
            "members": [m.user["id"] for m in members], "messages": [], "read": {}}
    store.conversations.team.append(chat)
    return chat


def _post(store, chat, author, body, created, kind="text", file_name=None):
    message = {"id": store.next_id("team_message", 1), "author": author.user["id"],
               "type": kind, "has_file": file_name is not None, "file_name": file_name,
               "body": body, "created": created, "edited": False, "deleted": False}
    chat["messages"].append(message)
    return message


def _shown(chat, now):
    """The messages that exist by now (a colleague's answer waits for its moment)."""
    return [m for m in chat["messages"] if m["created"] <= now]


def _message_view(store, message, viewer, now):
    mine = message["author"] == viewer.user["id"]
    author = store.members.get(message["author"])
    return {"id": message["id"], "mine": mine,
            "sender": None if mine else author.user["name"],
            "type": message["type"], "has_file": message["has_file"],
            "file_name": message["file_name"],
            "body": "This message was deleted." if message["deleted"] else message["body"],
            "time": datetime.fromtimestamp(message["created"]).strftime("%H:%M"),
            "edited": message["edited"], "deleted": message["deleted"],
            "editable": mine and not message["deleted"] and now - message["created"] < EDIT_WINDOW}


def _chat_name(store, chat, viewer):
    if not chat["is_direct"]:
        return chat["name"]
    other = next((i for i in chat["members"] if i != viewer.user["id"]), viewer.user["id"])
    return store.members[other].user["name"]


def _chat_of(store, req, chat_id):
    chat = next((c for c in store.conversations.team if c["id"] == int(chat_id)), None)
    if chat is None or req.member.user["id"] not in chat["members"]:
        raise ApiError(404, "Chat not found.")
    return chat


def _team_message(chat, message_id):
    message = next((m for m in chat["messages"] if m["id"] == int(message_id)), None)
    if message is None:
        raise ApiError(404, "Message not found.")
    return message


def _colleagues(store, viewer):
    return [m for m in store.members.values()
            if m.user["is_admin"] and m.user["id"] != viewer.user["id"]]


@route("GET", "/admin/team-chat", "admin")
def team_chats(store, req):
    me = req.member
    chats, partners = [], set()
    for chat in store.conversations.team:
        if me.user["id"] not in chat["members"]:
            continue
        if chat["is_direct"]:
            partners.update(chat["members"])
        shown = _shown(chat, req.now)
        last = shown[-1] if shown else None
        read = chat["read"].get(me.user["id"], 0)
        chats.append({"id": chat["id"], "is_direct": chat["is_direct"],
                      "name": _chat_name(store, chat, me),
                      "last_message": last and ("Photo" if last["type"] == "image"
                                                else last["body"]),
                      "last_at": last and datetime.fromtimestamp(last["created"]).strftime("%H:%M"),
                      "unread": sum(1 for m in shown
                                    if m["id"] > read and m["author"] != me.user["id"]),
                      "_moved": last["created"] if last else 0})
    chats.sort(key=lambda c: -c["_moved"])
    colleagues = [{"id": m.user["id"], "name": m.user["name"]} for m in _colleagues(store, me)]
    return 200, {"data": {"chats": chats,
                          "others": [c for c in colleagues if c["id"] not in partners],
                          "admins": colleagues, "can_manage_groups": True}}


@route("POST", r"/admin/team-chat/start/(\d+)", "admin")
def start_team_chat(store, req, user_id):
    me = req.member
    other = store.members.get(int(user_id))
    if other is None or not other.user["is_admin"]:
        raise ApiError(404, "Colleague not found.")
    if other is me:
        raise ApiError(422, "You cannot start a chat with yourself.")
    pair = {me.user["id"], other.user["id"]}
    chat = next((c for c in store.conversations.team
                 if c["is_direct"] and set(c["members"]) == pair), None)
    if chat is None:
        chat = _new_chat(store, True, "", [me, other])
    return 200, {"data": {"id": chat["id"]}}


@route("POST", "/admin/team-chat/groups", "admin")
def new_team_group(store, req):
    name = text(req.body, "name")
    ids = req.body.get("members")
    errors = {}
    if not name:
        errors["name"] = ["The name field is required."]
    if not isinstance(ids, list) or not ids or not all(isinstance(i, int) for i in ids):
        errors["members"] = ["Choose at least one colleague."]
    if errors:
        raise validation_error(errors)
    members = [req.member]
    for user_id in ids:
        colleague = store.members.get(user_id)
        if colleague is None or not colleague.user["is_admin"]:
            raise validation_error({"members": ["The selected members are invalid."]})
        if colleague not in members:
            members.append(colleague)
    return 201, {"data": {"id": _new_chat(store, False, name, members)["id"]}}


@route("GET", r"/admin/team-chat/(\d+)/messages", "admin")
def team_messages(store, req, chat_id):
    chat = _chat_of(store, req, chat_id)
    try:
        after = int(req.query.get("after", "0"))
    except ValueError:
        raise validation_error({"after": ["The after must be a number."]})
    shown = _shown(chat, req.now)
    if shown:
        chat["read"][req.member.user["id"]] = shown[-1]["id"]
    return 200, {"data": {"name": _chat_name(store, chat, req.member),
                          "messages": [_message_view(store, m, req.member, req.now)
                                       for m in shown if m["id"] > after]}}


@route("POST", r"/admin/team-chat/(\d+)/messages", "admin")
def team_send(store, req, chat_id):
    chat = _chat_of(store, req, chat_id)
    if req.files or req.form:
        upload = req.files.get("file")
        if req.form.get("type") != "image" or upload is None:
            raise validation_error({"file": ["Choose a picture to send."]})
        name, content_type, data = upload
        if not content_type.startswith("image/"):
            raise validation_error({"file": ["The file must be an image."]})
        message = _post(store, chat, req.member, None, req.now, "image", name)
        store.conversations.files[message["id"]] = (data, content_type)
    else:
        body = text(req.body, "body")
        if req.body.get("type") != "text" or not body:
            raise validation_error({"body": ["The body field is required."]})
        message = _post(store, chat, req.member, body, req.now)
    if chat["is_direct"]:
        colleague = store.members[next(i for i in chat["members"]
                                       if i != req.member.user["id"])]
        answer = "Nice picture!" if message["type"] == "image" else "Got it, thanks!"
        _post(store, chat, colleague, answer, req.now + COLLEAGUE_DELAY)
    return 201, {"data": _message_view(store, message, req.member, req.now)}


@route("PUT", r"/admin/team-chat/(\d+)/messages/(\d+)", "admin")
def team_edit(store, req, chat_id, message_id):
    chat = _chat_of(store, req, chat_id)
    message = _team_message(chat, message_id)
    view = _message_view(store, message, req.member, req.now)
    if not view["editable"]:
        raise ApiError(403, "This message can no longer be edited.")
    body = text(req.body, "body")
    if not body:
        raise validation_error({"body": ["The body field is required."]})
    message["body"], message["edited"] = body, True
    return 200, {"data": _message_view(store, message, req.member, req.now)}


@route("DELETE", r"/admin/team-chat/(\d+)/messages/(\d+)", "admin")
def team_delete(store, req, chat_id, message_id):
    chat = _chat_of(store, req, chat_id)
    message = _team_message(chat, message_id)
    if message["author"] != req.member.user["id"]:
        raise ApiError(403, "You can only delete your own messages.")
    message["deleted"] = True
    return 200, {"data": _message_view(store, message, req.member, req.now)}


@route("GET", r"/admin/team-chat/(\d+)/messages/(\d+)/file", "admin")
def team_file(store, req, chat_id, message_id):
    chat = _chat_of(store, req, chat_id)
    message = _team_message(chat, message_id)
    stored = store.conversations.files.get(message["id"])
    if stored is None:
        raise ApiError(404, "File not found.")
    return 200, stored


# ---- the assistant --------------------------------------------------------------------------

def _answer(store, topic):
    members = [m for m in store.members.values() if not m.user["is_admin"]]
    if topic == "payments":
        waiting = [(m, p) for m in members for p in m.payments if p["status"] == "pending"]
        lines = "\n".join(f"- **{p['amount_label']}** from {m.user['name']}" for m, p in waiting)
        return (f"There are **{len(waiting)}** payments waiting for review:\n\n{lines}"
                if waiting else "No payment is waiting for review.")
    if topic == "users":
        return (f"The platform has **{len(members)}** member accounts. None joined this week "
                "in the demo data.")
    orders = [o for m in members for o in m.orders]
    pending = sum(1 for o in orders if o["status"] == "pending")
    return ("| Orders | Count |\n|---|---|\n"
            f"| All | {len(orders)} |\n| Pending | {pending} |\n\n"
            "Open *Orders* in the menu to review the pending ones.")


def _topic(message, question_id):
    words = (question_id or "") + " " + message.lower()
    if "payment" in words or "malipo" in words:
        return "payments"
    if "user" in words or "member" in words or "watumiaji" in words:
        return "users"
    return "orders"


def _assistant_chats(store, req):
    return store.conversations.assistant.setdefault(req.member.user["id"], [])


def _assistant_chat(store, req, conversation_id):
    chat = next((c for c in _assistant_chats(store, req) if c["id"] == int(conversation_id)),
                None)
    if chat is None:
        raise ApiError(404, "Conversation not found.")
    return chat


@route("GET", "/admin/ai-assistant", "admin")
def assistant_index(store, req):
    chats = sorted(_assistant_chats(store, req), key=lambda c: -c["_updated"])
    return 200, {"data": {"quick_questions": QUICK_QUESTIONS,
                          "conversations": [{"id": c["id"], "title": c["title"],
                                             "updated_ago": ago(c["_updated"], req.now)}
                                            for c in chats]}}


@route("POST", "/admin/ai-assistant", "admin")
def assistant_start(store, req):
    chat = {"id": store.next_id("assistant", 1), "title": "New chat", "messages": [],
            "_updated": req.now}
    _assistant_chats(store, req).append(chat)
    return 201, {"data": {"id": chat["id"], "title": chat["title"]}}


@route("GET", r"/admin/ai-assistant/(\d+)", "admin")
def assistant_conversation(store, req, conversation_id):
    chat = _assistant_chat(store, req, conversation_id)
    return 200, {"data": {"title": chat["title"], "messages": chat["messages"]}}


@route("POST", r"/admin/ai-assistant/(\d+)", "admin")
def assistant_ask(store, req, conversation_id):
    chat = _assistant_chat(store, req, conversation_id)
    message = text(req.body, "message")
    if not message:
        raise validation_error({"message": ["The message field is required."]})
    question_id = req.body.get("question_id")
    content = _answer(store, _topic(message, question_id if isinstance(question_id, str) else ""))
    chat["messages"] += [{"role": "user", "content": message},
                         {"role": "assistant", "content": content}]
    chat["_updated"] = req.now
    reply = {"content": content}
    if chat["title"] == "New chat":
        chat["title"] = message if len(message) <= 40 else message[:39] + "…"
        reply["conversation_title"] = chat["title"]
    return 200, {"data": reply}


@route("DELETE", r"/admin/ai-assistant/(\d+)", "admin")
def assistant_delete(store, req, conversation_id):
    chats = _assistant_chats(store, req)
    chats.remove(_assistant_chat(store, req, conversation_id))
    return 200, {"message": "Conversation deleted."}
