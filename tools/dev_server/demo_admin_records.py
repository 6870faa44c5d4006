"""What the demo platform keeps of itself: the database page (health, pending schema changes,
backups, history), the archive of deleted records, the contact form's messages, the activity
feed of admin actions, and the platform settings. Registered by importing this module.

The admin actions of the other areas feed the activity log (and the archive, for deletions)
through wrappers put around their handlers here, so those modules stay as they are.
"""

import time
from datetime import datetime

import demo_admin
import demo_api
import demo_media
from demo_admin_system import _ago
from demo_api import check, route, text
from demo_store import DAY, HOUR, ApiError, Store, add_media, find

LOGO_PATH = "/media/branding/logo.png"
FAVICON_PATH = "/media/branding/favicon.png"
DOWNLOAD_PATH = "/downloads/zelqa-1.2.3.dmg"


# ---- seed -----------------------------------------------------------------------------------

def _stamp(moment):
    return datetime.fromtimestamp(moment).strftime("%Y-%m-%d %H:%M")


def _database(now):
    return {
        "name": "orlavane_live",
        "pending": [{"filename": "2026_03_01_add_payout_index.sql", "statements": 2},
                    {"filename": "2026_03_04_contact_messages_read.sql", "statements": 5}],
        "history": [
            {"filename": "2026_01_12_create_error_logs.sql", "ok": True,
             "applied_at": _stamp(now - 40 * DAY), "error": None},
            {"filename": "2026_02_02_orders_kind.sql", "ok": False,
             "applied_at": _stamp(now - 20 * DAY),
             "error": "Duplicate column name 'kind'"},
        ],
        "backups": [{"created_at": _stamp(now - 7 * DAY),
                     "filename": datetime.fromtimestamp(now - 7 * DAY)
                     .strftime("backup-%Y-%m-%d-0300.sql"), "size": 1536}],
    }


def _contact_messages(store, now):
    messages = [
        ("Halima Said", "halima@example.org", "Invoice for our school", "Hello, could you send "
         "an invoice in the school's name for the three licences we bought last week? Our "
         "bursar needs it before Friday.\n\nThank you,\nHalima", False, 3 * HOUR),
        ("Peter Mwakyusa", "peter.m@example.org", None, "Is there a student discount on the "
         "research tools? <b>I</b> am a master's student at the university.", False, DAY),
        ("Grace Lyimo", "grace@example.org", "Thanks!", "The live class yesterday was "
         "excellent. Please record the next one too.", True, 4 * DAY),
    ]
    rows = []
    for name, email, subject, message, read, age in messages:
        rows.append({"id": store.next_id("contact-message", 1), "name": name, "email": email,
                     "subject": subject, "message": message, "is_read": read,
                     "_created": now - age})
    return rows


def _deleted(store, entity, label, reason, by, snapshot, moment):
    store.deleted_records.insert(0, {
        "id": store.next_id("deleted-record", 1), "entity": entity, "label": label,
        "reason": reason, "deleted_by": by, "snapshot": snapshot, "_at": moment})


def _activity(store, action, entity, actor, moment=None, **metadata):
    store.activity.insert(0, {"id": store.next_id("activity", 1), "action": action,
                              "entity": entity, "actor": actor, "metadata": metadata,
                              "_at": moment if moment is not None else time.time()})


def _seed(store):
    now = time.time()
    store.database = _database(now)
    store.contact_messages = _contact_messages(store, now)
    store.deleted_records = []
    store.activity = []
    _deleted(store, "product", "Old Slide Tool", "Replaced by Slide Maker", "Juma Kessy",
             {"name": "Old Slide Tool", "price": 15000, "rating": 4.0, "is_active": False,
              "tags": ["slides", "legacy"], "vendor": None}, now - 12 * DAY)
    _deleted(store, "user", "spam.account@example.net", None, None,
             {"email": "spam.account@example.net", "orders": 0}, now - 5 * DAY)
    _activity(store, "system_backup_created", "Database", "System", now - 7 * DAY)
    _activity(store, "product_deleted", "Old Slide Tool", "Juma Kessy", now - 12 * DAY)
    store.activity.sort(key=lambda entry: -entry["_at"])
    store.settings = {"admin_debug_enabled": False,
                      "note": "Change the logo and favicon on the website's settings page."}


def _store_init(self, _original=Store.__init__):
    _original(self)
    _seed(self)


Store.__init__ = _store_init
add_media(LOGO_PATH, demo_media.banner((79, 70, 229), (14, 116, 144), 240, 96), "image/png")
add_media(FAVICON_PATH, demo_media.banner((217, 119, 6), (220, 38, 38), 32, 32), "image/png")


# ---- database -------------------------------------------------------------------------------

def _database_view(store):
    db = store.database
    pending = len(db["pending"])
    failed = any(not entry["ok"] for entry in db["history"][-1:])
    status = "attention" if pending or failed else "stable"
    checks = [{"label": "Connection", "ok": True, "detail": "MySQL 8.0"},
              {"label": "Migrations", "ok": not pending,
               "detail": f"{pending} pending" if pending else None},
              {"label": "Last backup", "ok": bool(db["backups"]),
               "detail": db["backups"][-1]["created_at"] if db["backups"] else "never"}]
    return {"health": {"status": status,
                       "status_label": "Needs attention" if status == "attention" else "Stable",
                       "database": db["name"], "tables": 64, "rows": 182340.0,
                       "size_mb": 12, "checks": checks},
            "pending": db["pending"], "history": db["history"], "backups": db["backups"]}


@route("GET", "/admin/database", "admin")
def database_info(store, req):
    return 200, {"data": _database_view(store)}


@route("POST", "/admin/database/apply", "admin")
def database_apply(store, req):
    db = store.database
    applied = db["pending"]
    if not applied:
        return 200, {"message": "Nothing to apply: the schema is up to date."}
    for change in applied:
        db["history"].append({"filename": change["filename"], "ok": True,
                              "applied_at": _stamp(req.now), "error": None})
    db["pending"] = []
    _activity(store, "schema_changes_applied", f"{len(applied)} file(s)",
              req.member.user["name"])
    return 200, {"message": f"Applied {len(applied)} change(s)."}


@route("POST", "/admin/database/backup", "admin")
def database_backup(store, req):
    stamp = datetime.fromtimestamp(req.now).strftime("%Y-%m-%d-%H%M%S")
    backup = {"created_at": _stamp(req.now), "filename": f"backup-{stamp}.sql",
              "size": 2048 + 512 * len(store.database["backups"])}
    store.database["backups"].append(backup)
    _activity(store, "backup_created", backup["filename"], req.member.user["name"])
    return 200, {"message": "Backup created.",
                 "data": {"filename": backup["filename"], "size": backup["size"]}}


# ---- deleted records ------------------------------------------------------------------------

def _deleted_row(record, now):
    return {"id": record["id"], "entity": record["entity"], "label": record["label"],
            "reason": record["reason"], "deleted_by": record["deleted_by"],
            "deleted_ago": _ago(now - record["_at"]) if record["deleted_by"] else None}


@route("GET", "/admin/deleted-records", "admin")
def deleted_list(store, req):
    return 200, {"data": [_deleted_row(r, req.now) for r in store.deleted_records]}


@route("GET", r"/admin/deleted-records/(\d+)", "admin")
def deleted_detail(store, req, record_id):
    record = find(store.deleted_records, "id", int(record_id))
    if record is None:
        raise ApiError(404, "Record not found.")
    return 200, {"data": {**_deleted_row(record, req.now), "snapshot": record["snapshot"],
                          "deleted_at": _stamp(record["_at"])}}


# ---- contact messages -----------------------------------------------------------------------

def _message_view(message, now):
    return {**{k: v for k, v in message.items() if not k.startswith("_")},
            "created_ago": _ago(now - message["_created"])}


def _message(store, message_id):
    message = find(store.contact_messages, "id", int(message_id))
    if message is None:
        raise ApiError(404, "Message not found.")
    return message


@route("GET", "/admin/contact-messages", "admin")
def contact_list(store, req):
    rows = sorted(store.contact_messages, key=lambda m: -m["_created"])
    return 200, {"data": [_message_view(m, req.now) for m in rows]}


@route("GET", r"/admin/contact-messages/(\d+)", "admin")
def contact_detail(store, req, message_id):
    message = _message(store, message_id)
    message["is_read"] = True
    return 200, {"data": _message_view(message, req.now)}


@route("DELETE", r"/admin/contact-messages/(\d+)", "admin")
def contact_delete(store, req, message_id):
    message = _message(store, message_id)
    reason = text(req.body, "reason")
    check([("reason", bool(reason), "A reason is required.")])
    store.contact_messages.remove(message)
    actor = req.member.user["name"]
    _deleted(store, "contact_message", message["subject"] or message["email"], reason, actor,
             {k: v for k, v in message.items() if not k.startswith("_")}, req.now)
    _activity(store, "contact_message_deleted", message["email"], actor)
    return 200, {"message": "Message deleted."}


# ---- activity -------------------------------------------------------------------------------

@route("GET", "/admin/activity", "admin")
def activity_list(store, req):
    return 200, {"data": [{**{k: v for k, v in e.items() if not k.startswith("_")},
                           "created_ago": _ago(req.now - e["_at"])} for e in store.activity]}


# ---- settings -------------------------------------------------------------------------------

def _settings_view(store, origin):
    return {"data": {
        "admin_debug_enabled": store.settings["admin_debug_enabled"],
        "branding": {"logo_url": origin + LOGO_PATH, "favicon_url": origin + FAVICON_PATH},
        "downloads": [
            {"platform": "macos", "label": "macOS", "version": "1.2.3", "url": None,
             "has_file": True},
            {"platform": "windows", "label": "Windows", "version": None,
             "url": origin + DOWNLOAD_PATH, "has_file": False},
            {"platform": "linux", "label": "Linux", "version": None, "url": None,
             "has_file": False},
        ],
        "note": store.settings["note"]}}


@route("GET", "/admin/settings", "admin")
def settings_show(store, req):
    return 200, _settings_view(store, req.origin)


@route("POST", "/admin/settings/dev", "admin")
def settings_dev(store, req):
    value = req.body.get("show_error_details")
    check([("show_error_details", isinstance(value, bool),
            "The show error details field must be true or false.")])
    store.settings["admin_debug_enabled"] = value
    _activity(store, "error_details_" + ("enabled" if value else "disabled"), "Settings",
              req.member.user["name"])
    return 200, {"message": "Settings saved.", **_settings_view(store, req.origin)}


# ---- what the other areas' actions leave behind ---------------------------------------------

def _order_deleted(store, req, order_id):
    _, order = demo_admin._find_order(store, int(order_id))
    snapshot = {k: v for k, v in order.items()
                if not k.startswith("_") and not isinstance(v, (list, dict))}

    def after():
        actor = req.member.user["name"]
        _deleted(store, "order", order.get("order_number") or order.get("title", "Order"),
                 text(req.body, "reason"), actor, snapshot, req.now)
        _activity(store, "order_deleted", order.get("order_number"), actor)
    return after


def _simple(action, entity):
    def before(store, req, item_id):
        return lambda: _activity(store, action, entity(store, req, item_id),
                                 req.member.user["name"])
    return before


def _contact_sent(store, req):
    def after():
        store.contact_messages.append({
            "id": store.next_id("contact-message", 1), "name": text(req.body, "name"),
            "email": text(req.body, "email"), "subject": text(req.body, "subject") or None,
            "message": text(req.body, "message"), "is_read": False, "_created": req.now})
    return after


# (method, path pattern, before(store, req, *captures) -> after()): `after` runs only once the
# handler succeeded, with what `before` saw ahead of it.
FOLLOWERS = [
    ("DELETE", r"/admin/orders/(\d+)", _order_deleted),
    ("POST", r"/admin/orders/(\d+)/reject",
     _simple("order_rejected", lambda s, r, i: f"Order #{i}")),
    ("POST", r"/admin/payments/(\d+)/approve",
     _simple("payment_approved", lambda s, r, i: f"Payment #{i}")),
    ("POST", r"/admin/payments/(\d+)/reject",
     _simple("payment_rejected", lambda s, r, i: f"Payment #{i}")),
    ("POST", r"/admin/users/(\d+)/status",
     _simple("user_status_changed", lambda s, r, i: f"User #{i} → {text(r.body, 'status')}")),
    ("POST", r"/admin/accounts/(\d+)/reveal",
     _simple("credentials_revealed", lambda s, r, i: f"Shared account #{i}")),
    ("POST", "/contact", _contact_sent),
]


def _followed(handler, before):
    def run(store, req, *captures):
        after = before(store, req, *captures)
        result = handler(store, req, *captures)
        after()
        return result
    return run


def _follow_routes():
    for method, pattern, before in FOLLOWERS:
        for index, (m, compiled, access, handler) in enumerate(demo_api.ROUTES):
            if m == method and compiled.pattern == pattern:
                demo_api.ROUTES[index] = (m, compiled, access, _followed(handler, before))
                break
        else:
            raise RuntimeError(f"no route {method} {pattern} to follow")


_follow_routes()
