"""The demo platform's data: accounts, catalogue and each member's orders, payments and chat.

Everything lives in memory and starts afresh with every run. Times are kept as seconds since
the epoch and written the way the platform writes them ("2 hours ago", "14 Jun 2025") when a
reply is built, so the demo never looks stale.
"""

import re
import secrets
import threading
import time
from datetime import datetime, timezone

import demo_media

PASSWORD = "demo1234"
# The one code every e-mail of the demo "sends" (registration and address verification).
EMAIL_CODE = "123456"
RESEND_WAIT_SECONDS = 60
# Status polls a gateway payment stays pending before the demo gateway confirms it.
GATEWAY_POLLS_BEFORE_SUCCESS = 2
USD_PER_TZS = 0.000385
CNY_PER_TZS = 0.0028
CHAT_LIMITS_MB = {"image": 12, "video": 60, "audio": 15}
EMAIL_PATTERN = re.compile(r"^[^@\s]+@[^@\s]+\.[^@\s]+$")

MINUTE, HOUR, DAY = 60, 3600, 86400


class ApiError(Exception):
    """An error reply: the status, its "message" and optional field errors."""

    def __init__(self, status, message, errors=None):
        super().__init__(message)
        self.status = status
        self.message = message
        self.errors = errors


def validation_error(errors):
    """422 with the first field's first message as "message", as the platform answers."""
    first = next(iter(errors.values()))[0]
    more = sum(len(v) for v in errors.values()) - 1
    message = first if not more else f"{first} (and {more} more error{'s' if more > 1 else ''})"
    return ApiError(422, message, errors)


def tzs(amount):
    return "Free" if not amount else "TZS {:,.0f}".format(amount)


def ago(moment, now=None):
    seconds = max(0, (now or time.time()) - moment)
    for limit, unit, size in ((HOUR, "minute", MINUTE), (DAY, "hour", HOUR)):
        if seconds < limit:
            if seconds < MINUTE:
                return "just now"
            n = int(seconds // size)
            return f"{n} {unit}{'s' if n > 1 else ''} ago"
    days = int(seconds // DAY)
    if days == 1:
        return "yesterday"
    if days < 7:
        return f"{days} days ago"
    if days < 30:
        weeks = days // 7
        return f"{weeks} week{'s' if weeks > 1 else ''} ago"
    months = days // 30
    return f"{months} month{'s' if months > 1 else ''} ago"


def day_label(moment):
    local = datetime.fromtimestamp(moment)
    return f"{local.day} {local.strftime('%b %Y')}"


def iso(moment):
    return datetime.fromtimestamp(moment, timezone.utc).isoformat().replace("+00:00", "Z")


# ---- catalogue ------------------------------------------------------------------------------

def _plan(plan_id, name, duration, price, description=None):
    return {"id": plan_id, "name": name, "description": description, "duration": duration,
            "price": price}


PRODUCTS = [
    {"id": 1, "name": "Writing Assistant Pro", "slug": "writing-assistant-pro",
     "image_url": "/media/product-1.png", "is_featured": True,
     "short_description": "Draft, rewrite and polish essays and reports in minutes.",
     "description": "A shared premium account for academic writing.\n\n**What you get**\n\n"
                    "- Unlimited rewrites\n- Citation help\n- Works in English and Swahili",
     "features": ["Unlimited rewrites", "Citation assistant", "Plagiarism check",
                  "24/7 access"],
     "plans": [_plan(11, "Monthly", "1 month", 25000, "Best to try it out"),
               _plan(12, "Quarterly", "3 months", 65000),
               _plan(13, "Yearly", "12 months", 230000, "Two months free")]},
    {"id": 2, "name": "Image Studio", "slug": "image-studio",
     "image_url": "/media/product-2.png", "is_featured": False,
     "short_description": "Generate posters, slides and illustrations from a sentence.",
     "description": "Create images for presentations and social media.",
     "features": ["1,000 images a month", "HD export"],
     "plans": [_plan(21, "Monthly", "1 month", 18000.0)]},
    {"id": 3, "name": "Code Helper", "slug": "code-helper", "image_url": None,
     "is_featured": False,
     "short_description": "Pair-programming assistant for students and developers.",
     "description": "Explains code, writes tests and finds bugs.",
     "features": [],
     "plans": [_plan(31, "Monthly", "1 month", 30000),
               _plan(32, "Yearly", "12 months", 300000)]},
    {"id": 4, "name": "Transcribe Plus with a rather long product name that may not fit",
     "slug": "transcribe-plus", "image_url": "/media/product-4.png", "is_featured": True,
     "short_description": "Turn lectures and interviews into searchable text.",
     "description": "Upload audio or video; get text with speaker labels.",
     "features": ["10 hours a month", "Speaker labels", "Export to Word"],
     "plans": [_plan(41, "Monthly", "1 month", 15000)]},
    {"id": 5, "name": "Slide Maker", "slug": "slide-maker", "image_url": None,
     "is_featured": False, "short_description": "Coming soon.", "description": None,
     "features": [], "plans": []},
]

TOOLS = [
    {"id": 101, "name": "Citation Manager", "slug": "citation-manager", "version": "2.3",
     "short_description": "Collect, sort and format references in APA, MLA and Harvard.",
     "description": "A desktop tool that keeps your references in one library.\n\n"
                    "- Import from PDF\n- Export to Word",
     "price": 12000},
    {"id": 102, "name": "Survey Analyser", "slug": "survey-analyser", "version": "1.0",
     "short_description": "Clean survey data and draw charts without a statistics package.",
     "description": "Reads CSV and Excel files; makes tables and charts.", "price": 45000.5},
    {"id": 103, "name": "Thesis Template Pack", "slug": "thesis-template-pack",
     "version": None, "short_description": "Word and LaTeX templates for theses.",
     "description": None, "price": 0},
]

# Deadlines in days from now; negative ones have passed.
SCHOLARSHIPS = [
    {"id": 201, "title": "Master's Scholarship in Public Health", "slug": "msc-public-health",
     "country": "United Kingdom", "is_featured": True, "deadline_days": 60,
     "short_description": "Full tuition and a living allowance for one year.",
     "description": "Open to graduates from East Africa.\n\n**Covers**\n\n- Tuition\n"
                    "- Flights\n- Monthly stipend",
     "apply_url": "https://example.org/apply/public-health"},
    {"id": 202, "title": "Engineering Exchange Programme", "slug": "engineering-exchange",
     "country": "Germany", "is_featured": False, "deadline_days": 5,
     "short_description": "One semester abroad for undergraduate engineers.",
     "description": "Partial funding for travel and housing.",
     "apply_url": "https://example.org/apply/engineering"},
    {"id": 203, "title": "Women in Science Fellowship", "slug": "women-in-science",
     "country": "Canada", "is_featured": False, "deadline_days": -40,
     "short_description": "Research fellowship for early-career scientists.",
     "description": "Two-year fellowship.", "apply_url": None},
]

PAYMENT_METHODS = [
    {"code": "mpesa", "name": "M-Pesa", "description": "Mobile money",
     "account_number": "555 123",
     "instructions": "Use the business number and your order number as the reference.",
     "qr_image_url": "/media/qr-mpesa.png"},
    {"code": "bank", "name": "Bank transfer", "description": "Demo Bank, Dar es Salaam branch",
     "account_number": "0150 2233 4455 00", "instructions": "Account name: Orlavane Ltd.",
     "qr_image_url": None},
]

MOBILE_GATEWAYS = [
    {"key": "mobile_push", "label": "Mobile money push",
     "networks": [{"value": "mpesa", "label": "M-Pesa"},
                  {"value": "airtel", "label": "Airtel Money"},
                  {"value": "tigo", "label": "Tigo Pesa"}]},
    {"key": "ussd_push", "label": "USSD push", "networks": []},
]

_MEDIA_COLOURS = {
    "/media/product-1.png": ((79, 70, 229), (16, 185, 129)),
    "/media/product-2.png": ((16, 185, 129), (245, 158, 11)),
    "/media/product-4.png": ((245, 158, 11), (220, 38, 38)),
    "/media/course-ai.png": ((79, 70, 229), (236, 72, 153)),
    "/media/course-thesis.png": ((14, 116, 144), (79, 70, 229)),
    "/media/course-python.png": ((22, 163, 74), (14, 116, 144)),
}
_media_cache = {}
_uploaded_media = {}  # path -> (bytes, content type)


def add_media(path, data, content_type):
    """Serves an uploaded picture at `path` from now on."""
    _uploaded_media[path] = (data, content_type)


def media(path):
    """The bytes and type of a public picture, made on first use; None when unknown."""
    if path in _uploaded_media:
        return _uploaded_media[path]
    if path not in _media_cache:
        if path in _MEDIA_COLOURS:
            _media_cache[path] = demo_media.banner(*_MEDIA_COLOURS[path])
        elif path.startswith("/media/qr-"):
            _media_cache[path] = demo_media.qr_code(path)
        else:
            return None
    return _media_cache[path], "image/png"


def product_summary(product, now=None):
    prices = [p["price"] for p in product["plans"]]
    summary = {k: v for k, v in product.items() if k != "plans"}
    summary["plans_count"] = len(prices)
    summary["from_price"] = min(prices) if prices else None
    return summary


def product_detail(product, now=None):
    detail = product_summary(product)
    detail["plans"] = product["plans"]
    return detail


def tool_record(tool, now=None):
    return dict(tool, price_label=tzs(tool["price"]))


def scholarship_record(item, now):
    deadline = now + item["deadline_days"] * DAY
    if item["deadline_days"] < 0:
        label = "Closed " + day_label(deadline)
    elif item["deadline_days"] <= 14:
        label = f"Closes in {item['deadline_days']} days"
    else:
        label = "Closes " + day_label(deadline)
    record = {k: v for k, v in item.items() if k != "deadline_days"}
    record["deadline_label"] = label
    record["is_expired"] = item["deadline_days"] < 0
    return record


def find(items, key, value):
    return next((item for item in items if item[key] == value), None)


# ---- the store ------------------------------------------------------------------------------

class Member:
    """One account's own data."""

    def __init__(self, user, password):
        self.user = user
        self.password = password
        self.orders = []  # newest first; "_" keys stay on the server
        self.payments = []  # the payment history, newest first
        self.subscriptions = []
        self.notifications = []  # newest first
        self.chat = []  # oldest first
        self.files = {}  # chat message id -> (bytes, content type)
        self.auto_replied = False
        self.code_sent_at = 0.0


class Store:
    def __init__(self):
        self.lock = threading.RLock()
        self.members = {}  # user id -> Member
        self.tokens = {}  # bearer token -> user id
        self.pending_registrations = {}  # e-mail -> registration form
        self.gateway_payments = {}  # id -> payment ("_" keys stay on the server)
        self._ids = {}
        from demo_learning import Learning  # it reads this module's helpers
        self.learning = Learning()
        now = time.time()
        member = self.add_user("Amina Mushi", "amina@example.com", PASSWORD, verified_at=None)
        admin = self.add_user("Juma Kessy", "admin@example.com", PASSWORD,
                              verified_at=now - 90 * DAY, is_admin=True)
        member.user["can_write_research"] = True  # she has papers of her own in review
        self._seed_member(member, now)
        self._seed_admin(admin, now)
        self.learning.seed(member, now)

    # -- ids and accounts --

    def next_id(self, kind, start):
        self._ids[kind] = self._ids.get(kind, start - 1) + 1
        return self._ids[kind]

    def add_user(self, name, email, password, verified_at, is_admin=False):
        user = {"id": self.next_id("user", 7), "name": name,
                "email": email, "is_admin": is_admin, "status": "active",
                "email_verified_at": iso(verified_at) if verified_at else None,
                "can_write_research": False, "can_access_studio": False}
        member = Member(user, password)
        self.members[user["id"]] = member
        return member

    def account_by_email(self, email):
        email = (email or "").strip().lower()
        return next((m for m in self.members.values() if m.user["email"].lower() == email),
                    None)

    def issue_token(self, member):
        token = "demo-" + secrets.token_hex(16)
        self.tokens[token] = member.user["id"]
        return token

    def member_for(self, token):
        user_id = self.tokens.get(token)
        return self.members.get(user_id) if user_id is not None else None

    # -- seed data --

    def _seed_member(self, m, now):
        writing = self.new_order(m, "Writing Assistant Pro", "Monthly", 25000, "software",
                                 now - 2 * HOUR)
        writing["payment_instructions"] = ("Pay to M-Pesa business number 555 123 with "
                                           f"{writing['order_number']} as the reference, "
                                           "then upload the receipt.")
        image = self.new_order(m, "Image Studio", "Monthly", 18000, "software", now - 1 * DAY)
        self.add_payment(m, image, "M-Pesa", "pending", now - 1 * DAY + HOUR)
        code = self.new_order(m, "Code Helper", "Yearly", 300000, "software", now - 3 * DAY)
        self.add_payment(m, code, "Card", "approved", now - 3 * DAY + 600)
        self.confirm(m, code, now - 3 * DAY + 900, quiet=True)
        tool = self.new_order(m, "Citation Manager", None, 12000, "tool", now - 8 * DAY)
        self.add_payment(m, tool, "Bank transfer", "approved", now - 8 * DAY + HOUR)
        tool.update(status="confirmed", can_cancel=False,
                    delivery={"type": "tool", "state": "waiting"})
        rejected = self.new_order(m, "Transcribe Plus", "Monthly", 15000, "software",
                                  now - 15 * DAY)
        self.add_payment(m, rejected, "Airtel Money", "rejected", now - 15 * DAY + HOUR)
        rejected.update(status="rejected", can_cancel=False,
                        rejection_reason="The receipt was unreadable. "
                                         "Please upload a clearer photo.")
        manual = self.new_order(m, "Survey Analyser", None, 45000.5, "tool", now - 22 * DAY)
        manual["_manual_only"] = True  # no gateway offered: paid by hand only
        m.orders.sort(key=lambda o: -o["_created"])

        m.subscriptions = [
            {"id": 301, "product": "Code Helper", "plan": "Yearly", "_expires": now + 330 * DAY,
             "_credentials": "Email: amina.team7@example.com\nPassword: Kx8!pQ2v-demo\n"
                             "Sign in at https://example.org"},
            {"id": 302, "product": "Writing Assistant Pro", "plan": "Monthly",
             "_expires": now + 3 * DAY + HOUR,
             "_credentials": "Email: writer42@example.com\nPassword: Tz9#demo"},
            {"id": 303, "product": "Image Studio", "plan": None, "_expires": now - 20 * DAY,
             "_credentials": None},
        ]
        self.notify(m, "subscription", "Writing Assistant Pro expires in 3 days.", now - 5 * HOUR)
        self.notify(m, "order_payment", "Your payment for Image Studio is under review.",
                    now - 1 * DAY + HOUR, image["id"])
        self.notify(m, "chat", "Support replied to your message.", now - 1 * DAY, read=True)
        self.notify(m, "order", f"Order {code['order_number']} is confirmed. "
                                "Your licence key is ready.", now - 3 * DAY, code["id"],
                    read=True)
        m.notifications.sort(key=lambda n: -n["_created"])

        start = now - 1 * DAY
        self.chat_message(m, True, "Karibu! How can we help you today?", start)
        self.chat_message(m, False, "Hello, I paid for Image Studio yesterday but the order is "
                                    "still pending.", start + 180)
        self.chat_message(m, False, "Here is the receipt.", start + 240, "image", "receipt.png",
                          demo_media.receipt_photo(), "image/png")
        self.chat_message(m, True, "Thank you Amina, we are checking it now. It usually takes "
                                   "less than an hour.", start + 480)
        self.chat_message(m, True, None, start + 500, "audio", "voice-note.wav",
                          demo_media.wav_tune(), "audio/wav")

    def _seed_admin(self, m, now):
        self.notify(m, "payment", "Amina Mushi submitted a payment for Image Studio.",
                    now - 1 * DAY + HOUR)
        self.notify(m, "chat", "New support message from Amina Mushi.", now - 1 * DAY + 240)
        self.notify(m, "error", "A payment gateway callback failed and was retried.",
                    now - 2 * DAY, read=True)
        m.notifications.sort(key=lambda n: -n["_created"])

    # -- orders and payments --

    def new_order(self, m, title, plan, amount, kind, created):
        order_id = self.next_id("order", 1001)
        order = {"id": order_id, "order_number": f"ORD-{datetime.now().year}-{order_id}",
                 "title": title, "plan": plan, "amount_label": tzs(amount), "status": "pending",
                 "can_cancel": True, "payment_instructions": None, "rejection_reason": None,
                 "payments": [], "delivery": None, "_amount": amount, "_kind": kind,
                 "_created": created, "_receipt_key": secrets.token_hex(8)}
        m.orders.insert(0, order)
        return order

    def add_payment(self, m, order, method, status, created, payment_id=None):
        payment_id = payment_id or self.next_id("payment", 5001)
        order["payments"].append({"id": payment_id, "amount_label": order["amount_label"],
                                  "status": status})
        order["can_cancel"] = False
        m.payments.insert(0, {"id": payment_id, "title": order["title"],
                              "amount_label": order["amount_label"], "method": method,
                              "status": status, "_created": created, "_order": order["id"]})
        return payment_id

    def set_payment_status(self, m, order, payment_id, status):
        for entry in order["payments"] + m.payments:
            if entry["id"] == payment_id:
                entry["status"] = status

    def confirm(self, m, order, moment, quiet=False):
        """Payment accepted: the order delivers its key and download and starts an access."""
        order.update(status="confirmed", can_cancel=False, payment_instructions=None)
        key = "-".join(secrets.token_hex(2).upper() for _ in range(5))
        slug = re.sub(r"[^a-z0-9]+", "-", order["title"].lower()).strip("-")
        file_name = f"{slug}-setup.exe"
        order["delivery"] = {"type": order["_kind"], "state": "ready", "key": key,
                             "file_name": file_name,
                             "download_url": f"/downloads/{order['_receipt_key']}/{file_name}",
                             "expires_at": iso(moment + 30 * DAY)}
        if order["_kind"] == "software" and order["plan"]:
            months = {"Monthly": 1, "Quarterly": 3, "Yearly": 12}.get(order["plan"], 1)
            m.subscriptions.insert(0, {
                "id": self.next_id("subscription", 304), "product": order["title"],
                "plan": order["plan"], "_expires": moment + months * 30 * DAY,
                "_credentials": f"Email: {m.user['email']}\nLicence key: {key}"})
        if not quiet:
            self.notify(m, "order", f"Order {order['order_number']} is confirmed. "
                                    "Your key is ready.", moment, order["id"])

    def order(self, m, order_id):
        order = find(m.orders, "id", order_id)
        if order is None:
            raise ApiError(404, "Order not found.")
        return order

    def active_gateway_payment(self, order_id):
        return next((p for p in self.gateway_payments.values()
                     if p["order_id"] == order_id and p["status"] == "pending"), None)

    def start_gateway_payment(self, m, order, gateway, label, redirect, phone=None):
        if order["status"] != "pending":
            raise ApiError(422, "This order does not need a payment.")
        if order.get("_manual_only"):
            raise ApiError(422, "This order can only be paid manually.")
        if self.active_gateway_payment(order["id"]):
            raise ApiError(409, "A payment for this order is already in progress.")
        payment_id = self.next_id("gateway", 9001)
        payment = {"id": payment_id, "order_id": order["id"], "gateway": gateway,
                   "label": label, "uses_redirect": redirect, "status": "pending",
                   "amount_label": order["amount_label"],
                   "reference": f"GW-{order['id']}-{payment_id}", "message": None,
                   "phone": phone, "charged_label": None, "redirect_url": None,
                   "_member": m.user["id"], "_polls": 0}
        if redirect:
            payment["charged_label"] = "USD {:.2f}".format(order["_amount"] * USD_PER_TZS)
            payment["redirect_url"] = f"/gateway/{payment_id}"
        self.gateway_payments[payment_id] = payment
        self.add_payment(m, order, label, "pending", time.time(), payment_id)
        return payment

    def poll_gateway_payment(self, m, payment_id):
        """Each status request moves the demo gateway on; after a few it confirms."""
        payment = self.gateway_payments.get(payment_id)
        if payment is None or payment["_member"] != m.user["id"]:
            raise ApiError(404, "Payment not found.")
        if payment["status"] == "pending":
            payment["_polls"] += 1
            if payment["_polls"] >= GATEWAY_POLLS_BEFORE_SUCCESS:
                payment["status"] = "success"
                order = self.order(m, payment["order_id"])
                self.set_payment_status(m, order, payment_id, "approved")
                self.confirm(m, order, time.time())
        return payment

    def payment_options(self, order):
        manual_only = order.get("_manual_only") or order["status"] != "pending"
        charge = {"amount": round(order["_amount"] * USD_PER_TZS, 2), "currency": "USD"}
        return {"order_id": order["id"], "amount_label": order["amount_label"],
                "mobile": [] if manual_only else MOBILE_GATEWAYS,
                "card": None if manual_only else charge,
                "paypal": None if manual_only else {"amount": charge["amount"]},
                "manual": True, "active": self.active_gateway_payment(order["id"])}

    # -- notifications and chat --

    def notify(self, m, kind, message, created, order_id=None, read=False):
        m.notifications.insert(0, {"id": f"n-{self.next_id('notification', 1)}", "type": kind,
                                   "message": message, "read": read, "order_id": order_id,
                                   "_created": created})

    def chat_message(self, m, from_admin, body, created, kind="text", file_name=None,
                     data=None, content_type=None):
        message = {"id": self.next_id("message", 1), "from_admin": from_admin, "body": body,
                   "type": kind, "has_file": data is not None, "file_name": file_name,
                   "_created": created}
        if data is not None:
            m.files[message["id"]] = (data, content_type or "application/octet-stream")
        m.chat.append(message)
        return message

    # -- reply views: server-side keys dropped, times written out --

    def view_subscription(self, sub, now):
        left = sub["_expires"] - now
        status = "expired" if left < 0 else "expiring_soon" if left < 7 * DAY else "active"
        days = int(left // DAY)
        if left < 0:
            expires_in = "Expired"
        elif days == 0:
            expires_in = "Expires today"
        elif days < 60:
            expires_in = f"{days} day{'s' if days > 1 else ''} left"
        else:
            expires_in = f"{days // 30} months left"
        return {"id": sub["id"], "product": sub["product"], "plan": sub["plan"],
                "status": status, "expiry_date": day_label(sub["_expires"]),
                "expires_in": expires_in}

    def member_dashboard(self, m, now):
        subs = [self.view_subscription(s, now) for s in m.subscriptions]
        live = [s for s in subs if s["status"] != "expired"]
        soon = sum(1 for s in subs if s["status"] == "expiring_soon")
        pending_orders = sum(1 for o in m.orders if o["status"] == "pending")
        pending_payments = sum(1 for p in m.payments if p["status"] == "pending")
        spent = sum(o["_amount"] for o in m.orders if o["status"] == "confirmed")
        stats = [
            {"label": "Active subscriptions", "value": len(live),
             "hint": f"{soon} expiring soon" if soon else None},
            {"label": "Orders", "value": len(m.orders),
             "hint": f"{pending_orders} pending" if pending_orders else None},
            {"label": "Pending payments", "value": pending_payments,
             "hint": "Under review" if pending_payments else None},
            {"label": "Spent", "value": tzs(spent) if spent else "TZS 0"},
        ]
        recent = [{"title": o["title"],
                   "subtitle": f"{o['order_number']} · {ago(o['_created'], now)}",
                   "status": o["status"]} for o in m.orders[:4]]
        return {"stats": stats, "recent": recent}

    def admin_dashboard(self, now):
        members = [m for m in self.members.values() if not m.user["is_admin"]]
        orders = sorted(((m, o) for m in members for o in m.orders),
                        key=lambda pair: -pair[1]["_created"])
        pending = sum(1 for m in members for p in m.payments if p["status"] == "pending")
        revenue = sum(o["_amount"] for _, o in orders if o["status"] == "confirmed")
        stats = [
            {"label": "Members", "value": len(members)},
            {"label": "Orders", "value": len(orders)},
            {"label": "Payments to review", "value": pending,
             "hint": "Oldest first" if pending else None},
            {"label": "Revenue", "value": tzs(revenue) if revenue else "TZS 0"},
        ]
        recent = [{"title": o["title"], "subtitle": f"{m.user['name']} · {o['order_number']}",
                   "amount": o["amount_label"], "status": o["status"]} for m, o in orders[:5]]
        return {"stats": stats, "recent": recent}


def public(value, now):
    """A reply value without server-side ("_") keys, with times written out."""
    if isinstance(value, list):
        return [public(v, now) for v in value]
    if not isinstance(value, dict):
        return value
    out = {k: public(v, now) for k, v in value.items() if not k.startswith("_")}
    if "_created" in value:
        if "from_admin" in value:
            out["time"] = datetime.fromtimestamp(value["_created"]).strftime("%H:%M")
        else:
            out["created_ago"] = ago(value["_created"], now)
    return out

