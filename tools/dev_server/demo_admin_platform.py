"""The platform settings of the demo platform: who gets the automatic alerts and through which
SMS account, how the server sends mail, the finance PIN, and the database optimisation scan with
its recommendations. Registered by importing this module.

Write-only secrets (the Beem secret key, the SMTP password) are kept but never sent back: the
settings say only whether one is stored. The finance PIN is kept on the store as
`store.finance_pin` (None until one is set); the finance gate checks a PIN with
`finance_pin_matches(store, pin)`.
"""

import re

from demo_api import check, route, text
from demo_store import EMAIL_PATTERN, ApiError

THRESHOLDS = ("alert_expired_min", "alert_expiring_min", "alert_storage_mb", "alert_errors_min")
MAILERS = ("smtp", "log")
ENCRYPTIONS = ("", "tls", "ssl")
PIN_PATTERN = re.compile(r"^[0-9]{6}$")


def _whole(value):
    return isinstance(value, int) and not isinstance(value, bool)


def _state(store):
    """The settings of this module, made on first use."""
    state = getattr(store, "platform_settings", None)
    if state is None:
        state = {
            "alerts": {"alert_emails": "ops@example.com", "alert_phones": "",
                       "beem_api_key": "", "beem_sender_id": "ORLAVANE",
                       "_beem_secret": None,
                       "thresholds": {"alert_expired_min": 5, "alert_expiring_min": 10,
                                      "alert_storage_mb": 2048, "alert_errors_min": 3}},
            "mail": {"mail_mailer": "smtp", "mail_host": "smtp.example.org", "mail_port": 587,
                     "mail_encryption": "tls", "mail_username": "noreply@example.org",
                     "_password": "demo-mail-password",
                     "mail_from_address": "noreply@example.org",
                     "mail_from_name": "Orlavane"},
            "scan": None,
        }
        store.platform_settings = state
        if not hasattr(store, "finance_pin"):  # the finance demo may have seeded one
            store.finance_pin = None
    return state


def finance_pin_matches(store, pin):
    """Whether `pin` opens Finance: False while no PIN is set."""
    _state(store)
    return store.finance_pin is not None and pin == store.finance_pin


# ---- alerts ---------------------------------------------------------------------------------

def _addresses(value):
    return [part.strip() for part in value.split(",") if part.strip()]


def _alerts_view(alerts):
    sms_ready = bool(alerts["beem_api_key"] and alerts["_beem_secret"]
                     and alerts["beem_sender_id"])
    return {"alert_emails": alerts["alert_emails"], "alert_phones": alerts["alert_phones"],
            "beem_api_key": alerts["beem_api_key"], "beem_sender_id": alerts["beem_sender_id"],
            "has_beem_secret": alerts["_beem_secret"] is not None,
            "sms_configured": sms_ready, "thresholds": dict(alerts["thresholds"])}


@route("GET", "/admin/alerts", "admin")
def alerts_show(store, req):
    return 200, {"data": _alerts_view(_state(store)["alerts"])}


@route("PUT", "/admin/alerts", "admin")
def alerts_save(store, req):
    alerts, body = _state(store)["alerts"], req.body
    emails = text(body, "alert_emails")
    phones = text(body, "alert_phones")
    secret = body.get("beem_secret_key")
    check([("alert_emails", all(EMAIL_PATTERN.match(a) for a in _addresses(emails)),
            "Each alert email must be a valid email address."),
           ("alert_phones", all(re.fullmatch(r"\+?[0-9 ]{7,15}", p) for p in _addresses(phones)),
            "Each alert phone must be a phone number such as +255712345678."),
           ("beem_secret_key", secret is None or isinstance(secret, str),
            "The Beem secret key must be a string.")]
          + [(key, body.get(key) is None or (_whole(body.get(key)) and body.get(key) >= 0),
              "The threshold must be a whole number of at least 0.") for key in THRESHOLDS])
    alerts.update({"alert_emails": emails, "alert_phones": phones,
                   "beem_api_key": text(body, "beem_api_key"),
                   "beem_sender_id": text(body, "beem_sender_id")})
    if isinstance(secret, str) and secret.strip():
        alerts["_beem_secret"] = secret.strip()
    for key in THRESHOLDS:
        alerts["thresholds"][key] = body.get(key) or 0
    return 200, {"message": "Alert settings saved.", "data": _alerts_view(alerts)}


@route("POST", "/admin/alerts/test", "admin")
def alerts_test(store, req):
    alerts = _state(store)["alerts"]
    emails, phones = _addresses(alerts["alert_emails"]), _addresses(alerts["alert_phones"])
    if not emails and not phones:
        raise ApiError(422, "Add an alert email or phone number first.")
    sent = [f"{len(emails)} email address{'es' if len(emails) != 1 else ''}"]
    if phones and _alerts_view(alerts)["sms_configured"]:
        sent.append(f"{len(phones)} phone{'s' if len(phones) != 1 else ''} by SMS")
    return 200, {"message": "Test alert sent to " + " and ".join(sent) + "."}


# ---- mail -----------------------------------------------------------------------------------

def _mail_view(mail):
    view = {k: v for k, v in mail.items() if not k.startswith("_")}
    view["has_password"] = bool(mail["_password"])
    return view


@route("GET", "/admin/settings/mail", "admin")
def mail_show(store, req):
    return 200, {"data": _mail_view(_state(store)["mail"])}


@route("PUT", "/admin/settings/mail", "admin")
def mail_save(store, req):
    mail, body = _state(store)["mail"], req.body
    port = body.get("mail_port")
    sender = text(body, "mail_from_address")
    password = body.get("mail_password")
    check([("mail_mailer", body.get("mail_mailer") in MAILERS,
            "The selected mail mailer is invalid."),
           ("mail_encryption", (body.get("mail_encryption") or "") in ENCRYPTIONS,
            "The selected mail encryption is invalid."),
           ("mail_port", port is None or (_whole(port) and 1 <= port <= 65535),
            "The mail port must be between 1 and 65535."),
           ("mail_from_address", not sender or EMAIL_PATTERN.match(sender),
            "The mail from address must be a valid email address."),
           ("mail_password", password is None or isinstance(password, str),
            "The mail password must be a string.")])
    mail.update({"mail_mailer": body["mail_mailer"],
                 "mail_encryption": body.get("mail_encryption") or "", "mail_port": port,
                 "mail_host": text(body, "mail_host"),
                 "mail_username": text(body, "mail_username"),
                 "mail_from_address": sender, "mail_from_name": text(body, "mail_from_name")})
    if password:  # sent as typed: spaces are part of it
        mail["_password"] = password
    return 200, {"message": "Mail settings saved.", "data": _mail_view(mail)}


@route("POST", "/admin/settings/mail/test", "admin")
def mail_test(store, req):
    mail = _state(store)["mail"]
    if mail["mail_mailer"] == "log":
        return 200, {"message": "Test email written to the server log."}
    if not mail["mail_host"]:
        raise ApiError(422, "Set the SMTP host first.")
    return 200, {"message": f"Test email sent to {req.member.user['email']}."}


# ---- finance PIN ----------------------------------------------------------------------------

@route("POST", "/admin/settings/finance-pin", "admin")
def finance_pin_save(store, req):
    _state(store)
    body = req.body
    current, pin, repeat = (body.get(k) for k in ("current_pin", "pin", "pin_confirmation"))
    check([("current_pin", current is None or isinstance(current, str),
            "The current PIN must be a string."),
           ("pin", isinstance(pin, str) and PIN_PATTERN.match(pin) is not None,
            "The PIN must be exactly 6 digits."),
           ("pin", pin == repeat, "The PIN confirmation does not match.")])
    had_pin = store.finance_pin is not None
    if had_pin and current != store.finance_pin:
        check([("current_pin", False, "The current PIN is incorrect.")])
    store.finance_pin = pin
    return 200, {"message": "Finance PIN changed." if had_pin else "Finance PIN set."}


# ---- database optimisation ------------------------------------------------------------------

# (table, category, action, affected rows, risk, can run, status, statement)
FINDINGS = [
    ("sessions", "stale rows", "Delete sessions that ended more than 30 days ago.", 1840,
     "low", True, "pending", "DELETE FROM sessions WHERE last_activity < NOW() - INTERVAL 30 DAY"),
    ("error_logs", "stale rows", "Delete resolved error logs older than 90 days.", 312, "low",
     True, "pending", "DELETE FROM error_logs WHERE resolved = 1 AND updated_at < NOW() - "
     "INTERVAL 90 DAY"),
    ("orders", "missing index", "Add an index on orders.status for the admin filters.", 0,
     "medium", True, "approved", "ALTER TABLE orders ADD INDEX orders_status_index (status)"),
    ("notifications", "stale rows", "Delete read notifications older than 60 days.", 5230,
     "low", True, "executed", None),
    ("payments", "duplicates", "Merge duplicate payment proofs.", 14, "high", True, "rejected",
     None),
    ("research_sections", "oversized", "Move large section bodies to file storage.", 87, None,
     False, "pending", None),
]


def _recommendation_view(item):
    return {k: v for k, v in item.items() if not k.startswith("_")}


def _new_scan(store):
    recommendations = []
    for table, category, action, rows, risk, can_run, status, sql in FINDINGS:
        item = {"id": store.next_id("optimization", 1), "table": table, "category": category,
                "status": status, "action": action, "affected_count": rows,
                "risk_level": risk, "can_run": can_run, "sql_preview": sql}
        if status == "executed":
            item["executed_count"] = rows
        recommendations.append(item)
    return {"total_tables": 48, "total_rows": 184220, "total_size_mb": 312.5,
            "estimated_recovery_mb": 41.2, "recommendations": recommendations}


@route("GET", "/admin/optimization", "admin")
def optimization_show(store, req):
    scan = _state(store)["scan"]
    view = None if scan is None else {
        **scan, "recommendations": [_recommendation_view(r) for r in scan["recommendations"]]}
    return 200, {"data": {"supported": True, "scan": view}}


@route("POST", "/admin/optimization/scan", "admin")
def optimization_scan(store, req):
    scan = _new_scan(store)
    _state(store)["scan"] = scan
    count = len(scan["recommendations"])
    return 200, {"message": f"Scan finished: {count} recommendations."}


def _recommendation(store, rec_id):
    scan = _state(store)["scan"]
    for item in (scan or {}).get("recommendations", []):
        if item["id"] == int(rec_id):
            return item
    raise ApiError(404, "Recommendation not found.")


@route("POST", r"/admin/optimization/(\d+)/approve", "admin")
def optimization_approve(store, req, rec_id):
    item = _recommendation(store, rec_id)
    if item["status"] != "pending":
        raise ApiError(422, "Only a pending recommendation can be approved.")
    item["status"] = "approved"
    return 200, {"message": "Recommendation approved."}


@route("POST", r"/admin/optimization/(\d+)/execute", "admin")
def optimization_execute(store, req, rec_id):
    item = _recommendation(store, rec_id)
    if not item["can_run"]:
        raise ApiError(422, "This recommendation has to be carried out by hand.")
    if item["status"] != "approved":
        raise ApiError(422, "Approve the recommendation before running it.")
    item["status"] = "executed"
    item["executed_count"] = item["affected_count"]
    return 200, {"message": f"Done: {item['executed_count']} rows changed. A backup was saved "
                            "first."}


@route("POST", r"/admin/optimization/(\d+)/reject", "admin")
def optimization_reject(store, req, rec_id):
    item = _recommendation(store, rec_id)
    reason = req.body.get("rejection_reason")
    check([("rejection_reason", reason is None or isinstance(reason, str),
            "The rejection reason must be a string.")])
    if item["status"] not in ("pending", "approved"):
        raise ApiError(422, "Only a pending or approved recommendation can be rejected.")
    item["status"] = "rejected"
    item["_rejection_reason"] = (reason or "").strip() or None
    return 200, {"message": "Recommendation rejected."}
