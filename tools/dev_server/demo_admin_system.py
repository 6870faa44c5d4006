"""The admin system area of the demo platform: the online payment gateways, the manual payment
methods (which members see when they pay by hand), the server's error logs and all customers'
subscriptions. Registered by importing this module.

Gateway secrets are kept but never sent back: a secret field says only whether it is set.
Subscriptions are the members' own, so an extension shows on the member's page too.
"""

import os
import re
import secrets
import time
from datetime import date, datetime

from demo_api import check, route, text
from demo_store import DAY, HOUR, PAYMENT_METHODS, PRODUCTS, ApiError, Store, add_media, find

SUBSCRIPTIONS_PER_PAGE = 4
GATEWAY_MODES = ("sandbox", "live")
SUBSCRIPTION_STATES = ("active", "suspended", "revoked")
ERROR_FILTERS = ("open", "resolved", "all")
IMAGE_TYPES = {"jpg": "image/jpeg", "jpeg": "image/jpeg", "png": "image/png",
               "webp": "image/webp", "gif": "image/gif"}
QR_LIMIT_BYTES = 2 * 1024 * 1024
PLAN_MONTHS = {"Monthly": 1, "Quarterly": 3, "Yearly": 12}


# ---- seed -----------------------------------------------------------------------------------

def _field(key, label, kind, value=None, is_set=False):
    return {"key": key, "label": label, "type": kind, "value": value, "is_set": is_set}


def _gateways():
    return [
        {"key": "azampay", "label": "AzamPay", "enabled": True,
         "callback_url": "/api/payments/azampay/callback",
         "fields": [_field("app_name", "App name", "text", "Orlavane"),
                    _field("client_id", "Client ID", "text", "azm-client-0042"),
                    _field("client_secret", "Client secret", "secret", "s3cr3t-azam", True),
                    _field("api_key", "API key", "secret"),
                    _field("mode", "Mode", "mode", "sandbox"),
                    _field("enabled", "Enabled", "toggle")]},
        {"key": "clickpesa", "label": "ClickPesa", "enabled": False, "callback_url": None,
         "fields": [_field("client_id", "Client ID", "text"),
                    _field("api_key", "API key", "secret"),
                    _field("checksum_key", "Checksum key", "secret"),
                    _field("mode", "Mode", "mode"),
                    _field("enabled", "Enabled", "toggle")]},
        {"key": "clickpesa_card", "label": "ClickPesa card", "enabled": False,
         "callback_url": "",
         "fields": [_field("enabled", "Enabled", "toggle")]},
        {"key": "paypal", "label": "PayPal", "enabled": False,
         "callback_url": "/api/payments/paypal/webhook",
         "fields": [_field("client_id", "Client ID", "text"),
                    _field("client_secret", "Client secret", "secret"),
                    _field("mode", "Environment", "mode", "live"),
                    _field("enabled", "Enabled", "toggle")]},
        # A gateway the client has no description for, with a field of a kind it does not know.
        {"key": "selcom", "label": "Selcom", "enabled": True,
         "fields": [_field("vendor", "Vendor ID", "text", "TILL-6001"),
                    _field("pin", "Vendor PIN", "pin"),
                    _field("enabled", "Enabled", "toggle")]},
    ]


def _payment_methods(store):
    methods = []
    for order, item in enumerate(PAYMENT_METHODS):
        methods.append({"id": store.next_id("payment-method", 1), "code": item["code"],
                        "name": item["name"], "description": item["description"],
                        "account_number": item["account_number"],
                        "instructions": item["instructions"], "enabled": True,
                        "sort_order": order, "qr_url": item["qr_image_url"]})
    methods.append({"id": store.next_id("payment-method", 1), "code": "tigo",
                    "name": "Mixx by Yas", "description": "Mobile money",
                    "account_number": "777 888", "instructions": None, "enabled": False,
                    "sort_order": len(methods), "qr_url": None})
    return methods


TRACE = ("#0 app/Services/Payments/GatewayClient.php(142): GatewayClient->send(Object(Request), "
         "Array, 'POST', 'https://sandbox.example.org/api/v1/checkout/mobile-money/push')\n"
         "#1 app/Http/Controllers/OrderPaymentController.php(88): GatewayClient->push(Array)\n"
         "#2 routes/api.php(51): OrderPaymentController->mobile(Object(Request), 1001)\n"
         "#3 {main}")


def _error_logs(store, now):
    amina = find([m.user for m in store.members.values()], "email", "amina@example.com")
    logs = [
        {"exception": "GatewayTimeoutException", "message": "The payment gateway did not answer "
         "within 30 seconds while pushing a mobile money request.",
         "file": "app/Services/Payments/GatewayClient.php", "line": 142,
         "url": "https://demo.example.org/api/orders/1001/payments/mobile", "method": "POST",
         "occurrences": 3, "trace": TRACE, "resolved": False, "resolved_by": None,
         "user": {"name": amina["name"], "email": amina["email"]}, "_first": now - 3 * DAY,
         "_last": now - 2 * HOUR},
        {"exception": "TypeError", "message": "Cannot read the property \"plan\" of null.",
         "file": None, "line": None, "url": "https://demo.example.org/api/subscriptions/999",
         "method": None, "occurrences": 1, "trace": None, "resolved": False,
         "resolved_by": None, "user": None, "_first": now - 1 * DAY, "_last": now - 1 * DAY},
        {"exception": "MailTransportException", "message": "Connection to the mail server was "
         "refused.", "file": "app/Mail/Mailer.php", "line": None, "url": None, "method": None,
         "occurrences": 7, "trace": "#0 app/Mail/Mailer.php: Mailer->connect()\n#1 {main}",
         "resolved": True, "resolved_by": "Juma Kessy", "user": None, "_first": now - 9 * DAY,
         "_last": now - 6 * DAY},
        {"exception": "QueryException", "message": "Deadlock found when trying to get a lock; "
         "try restarting the transaction.", "file": "app/Models/Order.php", "line": 57,
         "url": None, "method": None, "occurrences": 12, "trace": None, "resolved": False,
         "resolved_by": None, "user": None, "_first": now - 5 * DAY, "_last": now - 20 * 60},
    ]
    for log in logs:
        log["id"] = store.next_id("error-log", 1)
    return logs


# More subscriptions, on the accounts demo_admin adds: (e-mail, product, plan, days left,
# device, account, state).
EXTRA_SUBSCRIPTIONS = [
    ("baraka@example.com", "Image Studio", "Monthly", 12, "Baraka's laptop", None, None),
    ("baraka@example.com", "Writing Assistant Pro", "Quarterly", 2, None,
     "writer-team3@example.com", None),
    ("neema@example.com", "Code Helper", "Yearly", 200, "Lab PC 4", "code-team1@example.com",
     None),
    ("neema@example.com", "Transcribe Plus with a rather long product name that may not fit",
     "Monthly", -3, None, None, None),
    ("daudi@example.com", "Writing Assistant Pro", "Monthly", 25, "Daudi's phone", None,
     "suspended"),
    ("daudi@example.com", "Image Studio", "Monthly", 40, None, None, None),
    ("fatuma@example.com", "Code Helper", "Monthly", 15, None, None, "revoked"),
]
AMINA_DEVICES = {301: "Amina's MacBook", 302: None, 303: None}
AMINA_ACCOUNTS = {301: "code-team7@example.com", 302: "writer42@example.com", 303: None}


def _seed_subscriptions(store, now):
    for member in store.members.values():
        for sub in member.subscriptions:
            sub.setdefault("_device", AMINA_DEVICES.get(sub["id"]))
            sub.setdefault("_account", AMINA_ACCOUNTS.get(sub["id"]))
    by_email = {m.user["email"]: m for m in store.members.values()}
    for email, product, plan, days, device, account, state in EXTRA_SUBSCRIPTIONS:
        member = by_email.get(email)
        if member is None:
            continue
        member.subscriptions.append({
            "id": store.next_id("subscription", 304), "product": product, "plan": plan,
            "_expires": now + days * DAY + HOUR, "_credentials": None, "_device": device,
            "_account": account, "_state": state})


def _seed(store):
    now = time.time()
    store.gateways = _gateways()
    store.payment_methods = _payment_methods(store)
    store.error_logs = _error_logs(store, now)
    _seed_subscriptions(store, now)


def _store_init(self, _original=Store.__init__):
    _original(self)
    _seed(self)


def _member_payment_methods(self):
    """The enabled methods as members see them, in their order."""
    enabled = sorted((m for m in self.payment_methods if m["enabled"]),
                     key=lambda m: (m["sort_order"] or 0, m["id"]))
    return [{"code": m["code"], "name": m["name"], "description": m["description"],
             "account_number": m["account_number"], "instructions": m["instructions"],
             "qr_image_url": m["qr_url"]} for m in enabled]


Store.__init__ = _store_init
Store.member_payment_methods = _member_payment_methods


# ---- gateways -------------------------------------------------------------------------------

SECRET_KINDS = ("secret", "pin")


def _missing_keys(gateway):
    missing = []
    for field in gateway["fields"]:
        if field["type"] in SECRET_KINDS and not field["is_set"]:
            missing.append(field["label"])
        elif field["type"] == "text" and not field["value"]:
            missing.append(field["label"])
    return missing


def _gateway_view(gateway, origin):
    fields = []
    for field in gateway["fields"]:
        view = {"key": field["key"], "label": field["label"], "type": field["type"]}
        if field["type"] in SECRET_KINDS:
            view["is_set"] = field["is_set"]  # the value itself never leaves the server
        elif field["type"] == "toggle":
            view["value"] = gateway["enabled"]
        else:
            view["value"] = field["value"]
        fields.append(view)
    view = {"key": gateway["key"], "label": gateway["label"],
            "ready": gateway["enabled"] and not _missing_keys(gateway),
            "enabled": gateway["enabled"], "fields": fields}
    if "callback_url" in gateway:
        url = gateway["callback_url"]
        view["callback_url"] = origin + url if url and url.startswith("/") else url
    return view


def _gateway(store, key):
    gateway = find(store.gateways, "key", key)
    if gateway is None:
        raise ApiError(404, "Gateway not found.")
    return gateway


@route("GET", "/admin/payment-gateways", "admin")
def gateway_list(store, req):
    return 200, {"data": [_gateway_view(g, req.origin) for g in store.gateways]}


@route("PUT", r"/admin/payment-gateways/([^/]+)", "admin")
def gateway_save(store, req, key):
    gateway = _gateway(store, key)
    body = req.body
    rules = []
    for field in gateway["fields"]:
        if field["key"] not in body:
            continue
        value = body[field["key"]]
        if field["type"] == "toggle":
            rules.append((field["key"], isinstance(value, bool), f"The {field['label']} field "
                          "must be true or false."))
        elif field["type"] == "mode":
            rules.append((field["key"], value in GATEWAY_MODES, "The selected mode is invalid."))
        else:
            rules.append((field["key"], isinstance(value, str), f"The {field['label']} field "
                          "must be a string."))
    check(rules)
    for field in gateway["fields"]:
        if field["key"] not in body:
            continue
        value = body[field["key"]]
        if field["type"] == "toggle":
            gateway["enabled"] = value
        elif field["type"] in SECRET_KINDS:
            if value.strip():
                field["value"], field["is_set"] = value.strip(), True
        else:
            field["value"] = value.strip() if isinstance(value, str) else value
    return 200, {"message": f"{gateway['label']} settings saved.",
                 "data": _gateway_view(gateway, req.origin)}


@route("POST", r"/admin/payment-gateways/([^/]+)/test", "admin")
def gateway_test(store, req, key):
    gateway = _gateway(store, key)
    missing = _missing_keys(gateway)
    if missing:
        raise ApiError(422, "Missing keys: " + ", ".join(missing) + ".")
    mode = next((f["value"] for f in gateway["fields"] if f["type"] == "mode"), None)
    return 200, {"message": f"Connected to {gateway['label']}"
                            + (f" ({mode})." if mode else ".")}


# ---- manual payment methods -----------------------------------------------------------------

def _method(store, method_id):
    method = find(store.payment_methods, "id", int(method_id))
    if method is None:
        raise ApiError(404, "Payment method not found.")
    return method


def _method_view(method):
    return {**method, "has_qr": bool(method["qr_url"])}


def _whole(value):
    return isinstance(value, int) and not isinstance(value, bool)


def _method_fields(body):
    check([
        ("name", bool(text(body, "name")), "The name field is required."),
        ("enabled", isinstance(body.get("enabled", True), bool),
         "The enabled field must be true or false."),
        ("sort_order", body.get("sort_order") is None or _whole(body.get("sort_order")),
         "The sort order must be an integer."),
    ])
    return {"name": text(body, "name"), "description": text(body, "description") or None,
            "account_number": text(body, "account_number") or None,
            "instructions": text(body, "instructions") or None,
            "enabled": body.get("enabled", True), "sort_order": body.get("sort_order") or 0}


@route("GET", "/admin/payment-methods", "admin")
def method_list(store, req):
    methods = sorted(store.payment_methods, key=lambda m: (m["sort_order"] or 0, m["id"]))
    return 200, {"data": [_method_view(m) for m in methods]}


@route("POST", "/admin/payment-methods", "admin")
def method_create(store, req):
    code = text(req.body, "code")
    check([
        ("code", bool(code), "The code field is required."),
        ("code", not code or re.fullmatch(r"[a-z0-9_-]+", code) is not None,
         "The code may only contain lower-case letters, numbers, dashes and underscores."),
        ("code", find(store.payment_methods, "code", code) is None,
         "The code has already been taken."),
    ])
    method = {"id": store.next_id("payment-method", 1), "code": code, "qr_url": None,
              **_method_fields(req.body)}
    store.payment_methods.append(method)
    return 201, {"message": "Payment method added.", "data": _method_view(method)}


@route("PUT", r"/admin/payment-methods/(\d+)", "admin")
def method_update(store, req, method_id):
    method = _method(store, method_id)
    method.update(_method_fields(req.body))
    return 200, {"message": "Payment method saved.", "data": _method_view(method)}


@route("POST", r"/admin/payment-methods/(\d+)/qr", "admin")
def method_qr(store, req, method_id):
    method = _method(store, method_id)
    upload = req.files.get("qr_image")
    extension = os.path.splitext(upload[0])[1][1:].lower() if upload else ""
    check([
        ("qr_image", upload is not None, "The qr image field is required."),
        ("qr_image", upload is None or extension in IMAGE_TYPES,
         "The qr image must be a file of type: jpg, jpeg, png, webp, gif."),
        ("qr_image", upload is None or len(upload[2]) <= QR_LIMIT_BYTES,
         f"The qr image may not be greater than {QR_LIMIT_BYTES // 1024} kilobytes."),
    ])
    path = f"/media/payment-qr/{method['code']}-{secrets.token_hex(4)}.{extension}"
    add_media(path, upload[2], IMAGE_TYPES[extension])
    method["qr_url"] = path
    return 200, {"message": "QR code uploaded.", "data": {"qr_url": path}}


# ---- error logs -----------------------------------------------------------------------------

def _ago(seconds):
    minutes = int(seconds // 60)
    if minutes < 60:
        return f"{max(minutes, 1)} minute{'s' if minutes > 1 else ''} ago"
    hours = minutes // 60
    if hours < 24:
        return f"{hours} hour{'s' if hours > 1 else ''} ago"
    days = hours // 24
    return f"{days} day{'s' if days > 1 else ''} ago"


def _location(log):
    if not log["file"]:
        return None
    return f"{log['file']}:{log['line']}" if log["line"] is not None else log["file"]


def _error_log(store, log_id):
    log = find(store.error_logs, "id", int(log_id))
    if log is None:
        raise ApiError(404, "Error log not found.")
    return log


@route("GET", "/admin/error-logs", "admin")
def error_log_list(store, req):
    status = req.query.get("status", "open")
    check([("status", status in ERROR_FILTERS, "The selected status is invalid.")])
    logs = [log for log in store.error_logs
            if status == "all" or log["resolved"] == (status == "resolved")]
    logs.sort(key=lambda log: -log["_last"])
    return 200, {"data": [{"id": log["id"], "exception": log["exception"],
                           "message": log["message"], "location": _location(log),
                           "occurrences": log["occurrences"], "resolved": log["resolved"],
                           "last_seen_ago": _ago(req.now - log["_last"])} for log in logs]}


@route("GET", r"/admin/error-logs/(\d+)", "admin")
def error_log_detail(store, req, log_id):
    log = _error_log(store, log_id)
    view = {k: v for k, v in log.items() if not k.startswith("_")}
    view["first_seen"] = datetime.fromtimestamp(log["_first"]).isoformat(timespec="seconds")
    view["last_seen"] = datetime.fromtimestamp(log["_last"]).isoformat(timespec="seconds")
    return 200, {"data": view}


@route("POST", r"/admin/error-logs/(\d+)/resolve", "admin")
def error_log_resolve(store, req, log_id):
    log = _error_log(store, log_id)
    log.update(resolved=True, resolved_by=req.member.user["name"])
    return 200, {"message": "Error marked as resolved."}


@route("POST", r"/admin/error-logs/(\d+)/reopen", "admin")
def error_log_reopen(store, req, log_id):
    log = _error_log(store, log_id)
    log.update(resolved=False, resolved_by=None)
    return 200, {"message": "Error reopened."}


@route("DELETE", r"/admin/error-logs/(\d+)", "admin")
def error_log_delete(store, req, log_id):
    store.error_logs.remove(_error_log(store, log_id))
    return 200, {"message": "Error log deleted."}


# ---- customers' subscriptions ---------------------------------------------------------------

def _all_subscriptions(store):
    for member in store.members.values():
        if member.user["is_admin"]:
            continue
        for sub in member.subscriptions:
            yield member, sub


def _ids(sub):
    product = find(PRODUCTS, "name", sub["product"])
    plan = product and sub["plan"] and find(product["plans"], "name", sub["plan"])
    return (product["id"] if product else None), (plan["id"] if plan else None)


def _day(moment):
    return date.fromtimestamp(moment).isoformat()


def _status(sub, now):
    if sub.get("_state") in ("suspended", "revoked"):
        return sub["_state"]
    left = sub["_expires"] - now
    return "expired" if left < 0 else "expiring_soon" if left < 7 * DAY else "active"


def _started(sub, now):
    # Worked out once from the first end seen and kept: a later extension moves only the end.
    if "_started" not in sub:
        months = PLAN_MONTHS.get(sub["plan"], 1)
        sub["_started"] = min(sub["_expires"] - months * 30 * DAY, now - DAY)
    return sub["_started"]


def _subscription_view(member, sub, now):
    product_id, plan_id = _ids(sub)
    order = next((o for o in member.orders if o["title"] == sub["product"]
                  and o["status"] == "confirmed"), None)
    started = _started(sub, now)
    return {"id": sub["id"], "user_id": member.user["id"], "product_id": product_id,
            "plan_id": plan_id, "device": sub.get("_device"), "account": sub.get("_account"),
            "customer_name": member.user["name"], "customer_email": member.user["email"],
            "product": sub["product"], "plan": sub["plan"], "status": _status(sub, now),
            "expiry_date": _day(sub["_expires"]),
            "days_remaining": max(0, int((sub["_expires"] - now) // DAY)),
            "order_number": order["order_number"] if order else None,
            "start_date": _day(started)}


def _expires_matches(view, sub, wanted, now):
    left = sub["_expires"] - now
    if wanted == "past":
        return left < 0
    if wanted == "7d":
        return 0 <= left <= 7 * DAY
    if wanted == "30d":
        return 0 <= left <= 30 * DAY
    if wanted == "later":
        return left > 30 * DAY
    return view["expiry_date"] == wanted


def _matches(view, sub, query, now):
    search = query.get("search", "").strip().lower()
    if search and search not in view["customer_name"].lower() \
            and search not in view["customer_email"].lower():
        return False
    for key, field in (("user", "user_id"), ("product", "product_id"), ("plan", "plan_id")):
        if query.get(key) and str(view[field]) != query[key]:
            return False
    if query.get("expires") and not _expires_matches(view, sub, query["expires"], now):
        return False
    device = query.get("device")
    if device and (view["device"] is not None if device == "none" else view["device"] != device):
        return False
    return not query.get("status") or view["status"] == query["status"]


def _subscription(store, sub_id):
    for member, sub in _all_subscriptions(store):
        if sub["id"] == int(sub_id):
            return member, sub
    raise ApiError(404, "Subscription not found.")


@route("GET", "/admin/subscriptions", "admin")
def subscription_list(store, req):
    query = req.query
    sort = query.get("sort")
    check([("sort", sort in (None, "", "expires_asc", "expires_desc"),
            "The selected sort is invalid."),
           ("page", re.fullmatch(r"\d+", query.get("page", "1")) is not None,
            "The page must be an integer.")])
    rows = [(_subscription_view(m, s, req.now), s) for m, s in _all_subscriptions(store)]
    everything = [view for view, _ in rows]
    rows = [(view, s) for view, s in rows if _matches(view, s, query, req.now)]
    if sort:
        rows.sort(key=lambda row: row[1]["_expires"], reverse=sort == "expires_desc")
    else:
        rows.sort(key=lambda row: -row[0]["id"])  # newest first
    last_page = max(1, -(-len(rows) // SUBSCRIPTIONS_PER_PAGE))
    page = max(1, int(query.get("page", "1")))
    start = (page - 1) * SUBSCRIPTIONS_PER_PAGE
    products = {}
    for view in everything:
        if view["product_id"] is not None:
            products.setdefault(view["product_id"], view["product"])
    plans = []
    chosen = find(PRODUCTS, "id", int(query["product"])) if query.get("product", "").isdigit() \
        else None
    if chosen:
        plans = [{"id": p["id"], "name": p["name"]} for p in chosen["plans"]]
    devices = sorted({view["device"] for view in everything if view["device"]})
    return 200, {"data": [view for view, _ in rows[start:start + SUBSCRIPTIONS_PER_PAGE]],
                 "meta": {"current_page": page, "last_page": last_page, "total": len(rows),
                          "products": [{"id": k, "name": v} for k, v in products.items()],
                          "plans": plans, "devices": devices}}


@route("GET", r"/admin/subscriptions/(\d+)", "admin")
def subscription_detail(store, req, sub_id):
    member, sub = _subscription(store, sub_id)
    return 200, {"data": _subscription_view(member, sub, req.now)}


@route("POST", r"/admin/subscriptions/(\d+)/state", "admin")
def subscription_state(store, req, sub_id):
    member, sub = _subscription(store, sub_id)
    state = req.body.get("state")
    check([("state", state in SUBSCRIPTION_STATES, "The selected state is invalid.")])
    sub["_state"] = None if state == "active" else state
    return 200, {"message": f"Subscription {state}.",
                 "data": _subscription_view(member, sub, req.now)}


@route("POST", r"/admin/subscriptions/(\d+)/extend", "admin")
def subscription_extend(store, req, sub_id):
    member, sub = _subscription(store, sub_id)
    days = req.body.get("days")
    check([("days", _whole(days) and 1 <= days <= 3650,
            "The days must be a whole number between 1 and 3650.")])
    _started(sub, req.now)
    sub["_expires"] = max(sub["_expires"], req.now) + days * DAY
    return 200, {"message": f"Subscription extended by {days} days.",
                 "data": _subscription_view(member, sub, req.now)}
