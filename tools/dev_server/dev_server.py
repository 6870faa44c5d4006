#!/usr/bin/env python3
"""Local demo server for trying the desktop client by hand.

Start:  python3 tools/dev_server/dev_server.py [--port 8000]
Build the client with -DZELQA_WEB_ORIGIN=http://127.0.0.1:8000 and sign in as
amina@example.com with the password "secret". Python 3 standard library only; the data lives
in memory and starts afresh with every run.
"""

import argparse
import json
import re
import struct
import sys
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import urlsplit

PASSWORD = "secret"
TOKEN = "demo-token-amina"

USER = {
    "id": 7,
    "name": "Amina Mushi",
    "email": "amina@example.com",
    "is_admin": False,
    "status": "active",
    "email_verified_at": "2024-03-02T09:15:00Z",
    "can_write_research": False,
    "can_access_studio": False,
}


def plan(plan_id, name, duration, price, description=None):
    return {"id": plan_id, "name": name, "description": description,
            "duration": duration, "price": price}


PRODUCTS = [
    {
        "id": 1, "name": "Writing Assistant Pro", "slug": "writing-assistant-pro",
        "image_url": "/media/product-1.png", "is_featured": True,
        "short_description": "Draft, rewrite and polish essays and reports in minutes.",
        "description": "A shared premium account for academic writing.\n\n"
                       "**What you get**\n\n- Unlimited rewrites\n- Citation help\n"
                       "- Works in English and Swahili",
        "features": ["Unlimited rewrites", "Citation assistant", "Plagiarism check", 24],
        "plans": [plan(11, "Monthly", "1 month", 25000, "Best to try it out"),
                  plan(12, "Quarterly", "3 months", 65000),
                  plan(13, "Yearly", "12 months", 230000, "Two months free")],
    },
    {
        "id": 2, "name": "Image Studio", "slug": "image-studio",
        "image_url": "/media/product-2.png", "is_featured": False,
        "short_description": "Generate posters, slides and illustrations from a sentence.",
        "description": "Create images for presentations and social media.",
        "features": ["1,000 images a month", "HD export"],
        "plans": [plan(21, "Monthly", "1 month", 18000.0)],
    },
    {
        "id": 3, "name": "Code Helper", "slug": "code-helper",
        "image_url": None, "is_featured": False,
        "short_description": "Pair-programming assistant for students and developers.",
        "description": "Explains code, writes tests and finds bugs.",
        "features": [],
        "plans": [plan(31, "Monthly", "1 month", 30000), plan(32, "Yearly", "12 months", 300000)],
    },
    {
        "id": 4, "name": "Transcribe Plus with a rather long product name that may not fit",
        "slug": "transcribe-plus", "image_url": "/media/product-4.png", "is_featured": True,
        "short_description": "Turn lectures and interviews into searchable text.",
        "description": "Upload audio or video; get text with speaker labels.",
        "features": ["10 hours a month", "Speaker labels", "Export to Word"],
        "plans": [plan(41, "Monthly", "1 month", 15000)],
    },
]

TOOLS = [
    {"id": 101, "name": "Citation Manager", "slug": "citation-manager", "version": "2.3",
     "short_description": "Collect, sort and format references in APA, MLA and Harvard.",
     "description": "A desktop tool that keeps your references in one library.\n\n"
                    "- Import from PDF\n- Export to Word",
     "price": 12000, "price_label": "TZS 12,000"},
    {"id": 102, "name": "Survey Analyser", "slug": "survey-analyser", "version": "1.0",
     "short_description": "Clean survey data and draw charts without a statistics package.",
     "description": "Reads CSV and Excel files; makes tables and charts.",
     "price": 45000.5, "price_label": "TZS 45,001"},
    {"id": 103, "name": "Thesis Template Pack", "slug": "thesis-template-pack", "version": None,
     "short_description": "Word and LaTeX templates for theses and dissertations.",
     "description": None, "price": 0, "price_label": "Free"},
]

SCHOLARSHIPS = [
    {"id": 201, "title": "Master's Scholarship in Public Health", "slug": "msc-public-health",
     "country": "United Kingdom", "is_featured": True,
     "short_description": "Full tuition and a living allowance for one year.",
     "description": "Open to graduates from East Africa.\n\n**Covers**\n\n- Tuition\n"
                    "- Flights\n- Monthly stipend",
     "deadline_label": "Closes 30 Sep 2025", "is_expired": False,
     "apply_url": "https://example.org/apply/public-health"},
    {"id": 202, "title": "Engineering Exchange Programme", "slug": "engineering-exchange",
     "country": "Germany", "is_featured": False,
     "short_description": "One semester abroad for undergraduate engineers.",
     "description": "Partial funding for travel and housing.",
     "deadline_label": "Closes in 5 days", "is_expired": False,
     "apply_url": "https://example.org/apply/engineering"},
    {"id": 203, "title": "Women in Science Fellowship", "slug": "women-in-science",
     "country": "Canada", "is_featured": False,
     "short_description": "Research fellowship for early-career scientists.",
     "description": "Two-year fellowship.", "deadline_label": "Closed 1 Jan 2025",
     "is_expired": True, "apply_url": None},
]


def order_payment(pid, amount, status):
    return {"id": pid, "amount_label": amount, "status": status}


ORDERS = [
    {"id": 1001, "order_number": "ORD-2025-1001", "title": "Writing Assistant Pro",
     "plan": "Monthly", "amount_label": "TZS 25,000", "status": "pending", "can_cancel": True,
     "created_ago": "2 hours ago",
     "payment_instructions": "Pay to M-Pesa till 555 123 and upload the receipt.",
     "rejection_reason": None, "payments": [], "delivery": None},
    {"id": 1002, "order_number": "ORD-2025-0990", "title": "Image Studio", "plan": "Monthly",
     "amount_label": "TZS 18,000", "status": "pending", "can_cancel": False,
     "created_ago": "yesterday", "payment_instructions": None, "rejection_reason": None,
     "payments": [order_payment(5002, "TZS 18,000", "pending")], "delivery": None},
    {"id": 1003, "order_number": "ORD-2025-0951", "title": "Code Helper", "plan": "Yearly",
     "amount_label": "TZS 300,000", "status": "confirmed", "can_cancel": False,
     "created_ago": "3 days ago", "payment_instructions": None, "rejection_reason": None,
     "payments": [order_payment(5003, "TZS 300,000", "approved")],
     "delivery": {"type": "software", "state": "ready",
                  "key": "ZQ7K-94LM-2XTR-88PA-QW31",
                  "file_name": "code-helper-setup.exe",
                  "download_url": "http://127.0.0.1:8000/downloads/code-helper-setup.exe",
                  "expires_at": "2025-12-31T18:00:00+03:00"}},
    {"id": 1004, "order_number": "ORD-2025-0902", "title": "Citation Manager", "plan": None,
     "amount_label": "TZS 12,000", "status": "confirmed", "can_cancel": False,
     "created_ago": "1 week ago", "payment_instructions": None, "rejection_reason": None,
     "payments": [order_payment(5004, "TZS 12,000", "approved")],
     "delivery": {"type": "tool", "state": "waiting"}},
    {"id": 1005, "order_number": "ORD-2025-0877", "title": "Transcribe Plus", "plan": "Monthly",
     "amount_label": "TZS 15,000", "status": "rejected", "can_cancel": False,
     "created_ago": "2 weeks ago", "payment_instructions": None,
     "rejection_reason": "The receipt was unreadable. Please upload a clearer photo.",
     "payments": [order_payment(5005, "TZS 15,000", "rejected")], "delivery": None},
    {"id": 1006, "order_number": "ORD-2025-0860", "title": "Survey Analyser", "plan": None,
     "amount_label": "TZS 45,001", "status": "pending", "can_cancel": True,
     "created_ago": "3 weeks ago", "payment_instructions": None, "rejection_reason": None,
     "payments": [], "delivery": None},
]

# Orders paid only by hand: no gateway is offered for them.
MANUAL_ONLY = {1006}

PAYMENTS = [
    {"id": 5002, "title": "Image Studio", "amount_label": "TZS 18,000", "method": "M-Pesa",
     "status": "pending", "created_ago": "yesterday"},
    {"id": 5003, "title": "Code Helper", "amount_label": "TZS 300,000", "method": "Card",
     "status": "approved", "created_ago": "3 days ago"},
    {"id": 5004, "title": "Citation Manager", "amount_label": "TZS 12,000",
     "method": "Bank transfer", "status": "approved", "created_ago": "1 week ago"},
    {"id": 5005, "title": "Transcribe Plus", "amount_label": "TZS 15,000", "method": "Airtel Money",
     "status": "rejected", "created_ago": "2 weeks ago"},
]

PAYMENT_METHODS = [
    {"code": "mpesa", "name": "M-Pesa", "description": "Mobile money",
     "account_number": "555 123", "instructions": "Use the business number and your order "
     "number as the reference.", "qr_image_url": "/media/qr.png"},
    {"code": "bank", "name": "Bank transfer", "description": "Demo Bank",
     "account_number": "0150 2233 4455 00", "instructions": "Account name: Orlavane Ltd.",
     "qr_image_url": None},
]

SUBSCRIPTIONS = [
    {"id": 301, "product": "Code Helper", "plan": "Yearly", "status": "active",
     "expiry_date": "30 Apr 2026", "expires_in": "11 months left"},
    {"id": 302, "product": "Writing Assistant Pro", "plan": "Monthly",
     "status": "expiring_soon", "expiry_date": "14 Jun 2025", "expires_in": "3 days left"},
    {"id": 303, "product": "Image Studio", "plan": None, "status": "expired",
     "expiry_date": None, "expires_in": "Expired"},
]

CREDENTIALS = {
    301: "Email: amina.team7@example.com\nPassword: Kx8!pQ2v-demo\nLogin at https://example.org",
    302: "Email: writer42@example.com\nPassword: Tz9#demo",
    303: None,
}

NOTIFICATIONS = [
    {"id": "n-1", "type": "order_payment", "message": "Your payment for Image Studio is under "
     "review.", "read": False, "created_ago": "1 hour ago", "order_id": 1002},
    {"id": "n-2", "type": "subscription", "message": "Writing Assistant Pro expires in 3 days.",
     "read": False, "created_ago": "5 hours ago", "order_id": None},
    {"id": "n-3", "type": "chat", "message": "Support replied to your message.", "read": True,
     "created_ago": "yesterday", "order_id": None},
    {"id": "n-4", "type": "order", "message": "Order ORD-2025-0951 is confirmed. Your licence "
     "key is ready.", "read": True, "created_ago": "3 days ago", "order_id": 1003},
]

CHAT = [
    {"id": 1, "from_admin": True, "body": "Karibu! How can we help you today?",
     "time": "09:02", "type": "text", "has_file": False, "file_name": None},
    {"id": 2, "from_admin": False, "body": "Hello, I paid for Image Studio yesterday but the "
     "order is still pending.", "time": "09:05", "type": "text", "has_file": False,
     "file_name": None},
    {"id": 3, "from_admin": False, "body": "Here is the receipt.", "time": "09:06",
     "type": "image", "has_file": True, "file_name": "receipt.png"},
    {"id": 4, "from_admin": True, "body": "Thank you Amina, we are checking it now. It usually "
     "takes less than an hour.", "time": "09:10", "type": "text", "has_file": False,
     "file_name": None},
]

DASHBOARD = {
    "stats": [
        {"label": "Active subscriptions", "value": 2, "hint": "1 expiring soon"},
        {"label": "Orders", "value": len(ORDERS)},
        {"label": "Pending payments", "value": 1, "hint": "Under review"},
        {"label": "Spent this year", "value": "TZS 327,000"},
    ],
    "recent": [
        {"title": "Image Studio", "subtitle": "ORD-2025-0990 · yesterday", "status": "pending"},
        {"title": "Code Helper", "subtitle": "ORD-2025-0951 · 3 days ago", "status": "paid"},
        {"label": "Citation Manager", "subtitle": "Research tool", "status": "confirmed"},
        {"title": "Transcribe Plus", "status": "rejected"},
    ],
}


def gateway_payment(order_id, gateway, label, uses_redirect, status="pending", phone=None):
    return {"id": 9000 + order_id, "order_id": order_id, "gateway": gateway, "label": label,
            "uses_redirect": uses_redirect, "status": status,
            "amount_label": order_by_id(order_id)["amount_label"],
            "reference": f"GW-{order_id}-01", "message": None, "phone": phone,
            "charged_label": None,
            "redirect_url": "https://example.org/pay/demo" if uses_redirect else None}


def order_by_id(order_id):
    for order in ORDERS:
        if order["id"] == order_id:
            return order
    return None


def payment_options(order):
    if order["id"] in MANUAL_ONLY:
        return {"order_id": order["id"], "amount_label": order["amount_label"],
                "mobile": [], "card": None, "paypal": None, "manual": True, "active": None}
    return {
        "order_id": order["id"], "amount_label": order["amount_label"],
        "mobile": [
            {"key": "mobile_push", "label": "Mobile money (M-Pesa, Airtel Money)",
             "networks": [{"value": "mpesa", "label": "M-Pesa"},
                          {"value": "airtel", "label": "Airtel Money"}]},
            {"key": "ussd_push", "label": "USSD push", "networks": []},
        ],
        "card": {"amount": 9.62, "currency": "USD"},
        "paypal": {"amount": 9.62},
        "manual": True,
        "active": None,
    }


def png(width, height, rgb):
    """A plain one-colour PNG, so images can be shown without any file on disk."""
    row = b"\x00" + bytes(rgb) * width
    raw = row * height

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


IMAGES = {
    "/media/product-1.png": png(320, 200, (79, 70, 229)),
    "/media/product-2.png": png(320, 200, (16, 185, 129)),
    "/media/product-4.png": png(320, 200, (245, 158, 11)),
    "/media/qr.png": png(160, 160, (17, 24, 39)),
}


def product_summary(product):
    prices = [p["price"] for p in product["plans"]]
    summary = {k: v for k, v in product.items() if k != "plans"}
    summary["plans_count"] = len(prices)
    summary["from_price"] = min(prices) if prices else None
    return summary


def with_absolute_images(value, origin):
    if isinstance(value, dict):
        return {k: (origin + v if k in ("image_url", "qr_image_url") and isinstance(v, str)
                    and v.startswith("/") else with_absolute_images(v, origin))
                for k, v in value.items()}
    if isinstance(value, list):
        return [with_absolute_images(v, origin) for v in value]
    return value


class Handler(BaseHTTPRequestHandler):
    server_version = "DemoServer/1.0"

    # ---- plumbing ---------------------------------------------------------------------

    def log_message(self, fmt, *args):
        sys.stderr.write("%s %s\n" % (self.command, fmt % args))

    def origin(self):
        return "http://" + (self.headers.get("Host") or "127.0.0.1:8000")

    def send(self, status, body=None, content_type="application/json"):
        if content_type == "application/json":
            data = json.dumps(with_absolute_images(body, self.origin())).encode()
        else:
            data = body or b""
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def error(self, status, message, errors=None):
        body = {"message": message}
        if errors:
            body["errors"] = errors
        self.send(status, body)

    def read_json(self):
        length = int(self.headers.get("Content-Length") or 0)
        raw = self.rfile.read(length) if length else b""
        if "json" not in (self.headers.get("Content-Type") or ""):
            return {}
        try:
            value = json.loads(raw or b"{}")
        except ValueError:
            return {}
        return value if isinstance(value, dict) else {}

    def signed_in(self):
        return self.headers.get("Authorization") == "Bearer " + TOKEN

    def do_GET(self):
        self.route("GET")

    def do_POST(self):
        self.route("POST")

    def do_PUT(self):
        self.route("PUT")

    def route(self, method):
        path = urlsplit(self.path).path.rstrip("/") or "/"
        if method == "GET" and path in IMAGES:
            return self.send(200, IMAGES[path], "image/png")
        if method == "GET" and path in ("/faq", "/about", "/terms", "/privacy"):
            return self.send(200, b"<h1>Demo page</h1>", "text/html")
        if not path.startswith("/api"):
            return self.error(404, "Not found.")
        path = path[len("/api"):] or "/"
        body = self.read_json() if method in ("POST", "PUT") else {}

        public = {
            ("POST", "/login"): self.login,
            ("POST", "/register"): lambda b: self.send(200, {"message": "Code sent."}),
            ("POST", "/forgot-password"): lambda b: self.send(
                200, {"message": "If the address is known, a reset link is on its way."}),
            ("GET", "/app/latest"): lambda b: self.send(200, {"platforms": {}}),
            ("GET", "/currency-rates"): lambda b: self.send(
                200, {"data": {"usd": 0.000385, "cny": 0.0028}}),
        }
        handler = public.get((method, path))
        if handler:
            return handler(body)
        if not self.signed_in():
            return self.error(401, "Unauthenticated.")
        for pattern_method, pattern, action in self.routes():
            if pattern_method != method:
                continue
            match = re.fullmatch(pattern, path)
            if match:
                return action(body, *match.groups())
        return self.error(404, "Not found.")

    def routes(self):
        return [
            ("GET", r"/user", lambda b: self.send(200, USER)),
            ("POST", r"/logout", lambda b: self.send(200, {"message": "Signed out."})),
            ("GET", r"/dashboard", lambda b: self.send(200, DASHBOARD)),
            ("GET", r"/products", lambda b: self.send(
                200, {"data": [product_summary(p) for p in PRODUCTS]})),
            ("GET", r"/products/([^/]+)", self.product),
            ("GET", r"/tools", lambda b: self.send(200, {"data": TOOLS})),
            ("GET", r"/tools/([^/]+)", lambda b, slug: self.by_slug(TOOLS, slug, "Tool")),
            ("GET", r"/scholarships", lambda b: self.send(200, {"data": SCHOLARSHIPS})),
            ("GET", r"/scholarships/([^/]+)",
             lambda b, slug: self.by_slug(SCHOLARSHIPS, slug, "Scholarship")),
            ("GET", r"/subscriptions", lambda b: self.send(200, {"data": SUBSCRIPTIONS})),
            ("GET", r"/subscriptions/(\d+)", self.credentials),
            ("GET", r"/orders", lambda b: self.send(200, {"data": ORDERS})),
            ("POST", r"/orders", self.create_order),
            ("GET", r"/orders/(\d+)", lambda b, oid: self.with_order(
                oid, lambda o: self.send(200, {"data": o}))),
            ("POST", r"/orders/(\d+)/cancel", self.cancel_order),
            ("GET", r"/orders/(\d+)/receipt-url", lambda b, oid: self.with_order(
                oid, lambda o: self.send(200, {"url": self.origin() + "/receipts/" + oid}))),
            ("GET", r"/orders/(\d+)/payment-options", lambda b, oid: self.with_order(
                oid, lambda o: self.send(200, {"data": payment_options(o)}))),
            ("POST", r"/orders/(\d+)/payments", self.manual_payment),
            ("POST", r"/orders/(\d+)/payments/mobile", lambda b, oid: self.with_order(
                oid, lambda o: self.send(200, {"data": gateway_payment(
                    o["id"], b.get("gateway", ""), "Mobile money", False,
                    phone=b.get("phone"))}))),
            ("POST", r"/orders/(\d+)/payments/card", lambda b, oid: self.with_order(
                oid, lambda o: self.send(200, {"data": gateway_payment(
                    o["id"], "card", "Card", True)}))),
            ("POST", r"/orders/(\d+)/payments/paypal", lambda b, oid: self.with_order(
                oid, lambda o: self.send(200, {"data": gateway_payment(
                    o["id"], "paypal", "PayPal", True)}))),
            ("GET", r"/gateway-payments/(\d+)", self.gateway_status),
            ("GET", r"/payments", lambda b: self.send(200, {"data": PAYMENTS})),
            ("GET", r"/payment-methods", lambda b: self.send(200, {"data": PAYMENT_METHODS})),
            ("GET", r"/notifications", self.notifications),
            ("POST", r"/notifications/([^/]+)/read", self.mark_read),
            ("POST", r"/notifications/read-all", self.mark_all_read),
            ("GET", r"/chat", lambda b: self.send(
                200, {"messages": CHAT, "support_online": True})),
            ("POST", r"/chat", self.chat_send),
            ("GET", r"/chat/messages/(\d+)/file", lambda b, mid: self.send(
                200, IMAGES["/media/product-2.png"], "image/png")),
            ("PUT", r"/profile", self.update_profile),
            ("PUT", r"/profile/password", self.change_password),
            ("POST", r"/account/deletion-request", lambda b: self.send(
                200, {"message": "Your request was received."})),
            ("POST", r"/contact", lambda b: self.send(
                200, {"message": "Thanks! We will reply by email."})),
            ("POST", r"/email/verification-notification",
             lambda b: self.send(200, {"message": "Code sent."})),
        ]

    # ---- handlers ---------------------------------------------------------------------

    def login(self, body):
        if body.get("password") != PASSWORD:
            return self.error(422, "These credentials do not match our records.",
                              {"email": ["These credentials do not match our records."]})
        return self.send(200, {"token": TOKEN, "user": USER})

    def product(self, body, slug):
        for product in PRODUCTS:
            if product["slug"] == slug:
                detail = product_summary(product)
                detail["plans"] = product["plans"]
                return self.send(200, {"data": detail})
        return self.error(404, "Product not found.")

    def by_slug(self, items, slug, kind):
        for item in items:
            if item["slug"] == slug:
                return self.send(200, {"data": item})
        return self.error(404, kind + " not found.")

    def credentials(self, body, sid):
        if int(sid) not in CREDENTIALS:
            return self.error(404, "Subscription not found.")
        return self.send(200, {"data": {"credentials": CREDENTIALS[int(sid)]}})

    def with_order(self, oid, action):
        order = order_by_id(int(oid))
        if order is None:
            return self.error(404, "Order not found.")
        return action(order)

    def create_order(self, body):
        title, amount, plan_name = "Order", "TZS 0", None
        for product in PRODUCTS:
            for p in product["plans"]:
                if p["id"] == body.get("plan_id"):
                    title, plan_name = product["name"], p["name"]
                    amount = "TZS {:,}".format(int(p["price"]))
        for tool in TOOLS:
            if tool["id"] == body.get("tool_id"):
                title, amount = tool["name"], tool["price_label"]
        order = {"id": max(o["id"] for o in ORDERS) + 1, "order_number": "ORD-2025-NEW",
                 "title": title, "plan": plan_name, "amount_label": amount,
                 "status": "pending", "can_cancel": True, "created_ago": "just now",
                 "payment_instructions": None, "rejection_reason": None, "payments": [],
                 "delivery": None}
        ORDERS.insert(0, order)
        return self.send(201, {"data": order})

    def cancel_order(self, body, oid):
        order = order_by_id(int(oid))
        if order is None:
            return self.error(404, "Order not found.")
        ORDERS.remove(order)
        return self.send(200, {"message": "Order cancelled."})

    def manual_payment(self, body, oid):
        order = order_by_id(int(oid))
        if order is None:
            return self.error(404, "Order not found.")
        order["payments"].append(order_payment(5100 + order["id"], order["amount_label"],
                                               "pending"))
        return self.send(201, {"message": "Payment submitted."})

    def gateway_status(self, body, pid):
        order = order_by_id(int(pid) - 9000)
        if order is None:
            return self.error(404, "Payment not found.")
        return self.send(200, {"data": gateway_payment(order["id"], "mobile_push", "Mobile money",
                                                       False)})

    def notifications(self, body):
        unread = sum(1 for n in NOTIFICATIONS if not n["read"])
        return self.send(200, {"data": NOTIFICATIONS, "meta": {"unread": unread}})

    def mark_read(self, body, nid):
        for n in NOTIFICATIONS:
            if n["id"] == nid:
                n["read"] = True
        return self.send(200, {"message": "OK"})

    def mark_all_read(self, body):
        for n in NOTIFICATIONS:
            n["read"] = True
        return self.send(200, {"message": "OK"})

    def chat_send(self, body):
        message = {"id": max(m["id"] for m in CHAT) + 1, "from_admin": False,
                   "body": body.get("body") or None, "time": "now", "type": "text",
                   "has_file": False, "file_name": None}
        CHAT.append(message)
        return self.send(201, {"data": message})

    def update_profile(self, body):
        name = (body.get("name") or "").strip()
        if not name:
            return self.error(422, "The name field is required.",
                              {"name": ["The name field is required."]})
        USER["name"] = name
        USER["email"] = body.get("email") or USER["email"]
        return self.send(200, {"message": "Profile updated.", "user": USER})

    def change_password(self, body):
        if body.get("current_password") != PASSWORD:
            return self.error(422, "The current password is incorrect.",
                              {"current_password": ["The current password is incorrect."]})
        return self.send(200, {"message": "Password changed."})


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=8000)
    args = parser.parse_args()
    server = ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    print(f"Demo server on http://127.0.0.1:{args.port} (Ctrl+C stops it)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
