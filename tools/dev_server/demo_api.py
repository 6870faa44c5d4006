"""The endpoints of the demo platform's API, one function each, under "/api".

A handler gets the store, the request and the path's captured values, and returns the status
and the body, or raises ApiError. Requests run one at a time under the store's lock.
"""

import re
import time

from demo_store import (CHAT_LIMITS_MB, CNY_PER_TZS, EMAIL_CODE, EMAIL_PATTERN, PASSWORD,
                        PRODUCTS, RESEND_WAIT_SECONDS, SCHOLARSHIPS, TOOLS,
                        USD_PER_TZS, ApiError, find, iso, product_detail, product_summary,
                        scholarship_record, tool_record, validation_error)

ROUTES = []  # (method, compiled path pattern, access, handler); access: public, user, admin
# Uploads that may be larger than the server's body limit: (compiled path pattern, byte limit,
# field, message). A larger body is refused with that field's error.
UPLOAD_LIMITS = []


def route(method, pattern, access="user"):
    def add(handler):
        ROUTES.append((method, re.compile(pattern), access, handler))
        return handler
    return add


def text(body, key):
    value = body.get(key)
    return value.strip() if isinstance(value, str) else ""


def check(rules):
    """Raises a 422 with every failed rule: (field, passed, message) in the form's order."""
    errors = {}
    for field, passed, message in rules:
        if not passed and field not in errors:
            errors[field] = [message]
    if errors:
        raise validation_error(errors)


def sign_in_reply(store, member):
    return 200, {"token": store.issue_token(member), "user": member.user}


def email_free(store, email, member=None):
    owner = store.account_by_email(email)
    return owner is None or owner is member


# ---- accounts -------------------------------------------------------------------------------

@route("POST", "/login", "public")
def login(store, req):
    member = store.account_by_email(text(req.body, "email"))
    if member is None or member.password != req.body.get("password"):
        raise validation_error({"email": ["These credentials do not match our records."]})
    return sign_in_reply(store, member)


def new_account(store, body):
    """The name, e-mail and password of a new account, checked as the platform checks them."""
    name, email = text(body, "name"), text(body, "email").lower()
    password = body.get("password") if isinstance(body.get("password"), str) else ""
    check([
        ("name", bool(name), "The name field is required."),
        ("email", bool(EMAIL_PATTERN.match(email)), "The email must be a valid email address."),
        ("email", email_free(store, email), "The email has already been taken."),
        ("password", len(password) >= 8, "The password must be at least 8 characters."),
        ("password", body.get("password_confirmation") == password,
         "The password confirmation does not match."),
    ])
    return name, email, password


@route("POST", "/register", "public")
def register(store, req):
    name, email, password = new_account(store, req.body)
    store.pending_registrations[email] = {"name": name, "email": email, "password": password}
    return 200, {"message": f"We sent a 6-digit code to {email}."}


@route("POST", "/register/verify", "public")
def register_verify(store, req):
    email = text(req.body, "email").lower()
    form = store.pending_registrations.get(email)
    check([("email", form is not None, "No registration is waiting for this email."),
           ("code", text(req.body, "code") == EMAIL_CODE, "The code is invalid or has expired.")])
    del store.pending_registrations[email]
    member = store.add_user(form["name"], form["email"], form["password"],
                            verified_at=time.time())
    store.notify(member, "welcome", f"Welcome to Orlavane, {form['name']}!", time.time())
    return sign_in_reply(store, member)


@route("GET", "/user")
def me(store, req):
    return 200, req.member.user


@route("POST", "/logout")
def logout(store, req):
    store.tokens.pop(req.token, None)
    return 200, {"message": "Signed out."}


@route("POST", "/email/verify")
def verify_email(store, req):
    user = req.member.user
    if user["email_verified_at"]:
        return 200, {"message": "Your email is already verified."}
    check([("code", text(req.body, "code") == EMAIL_CODE, "The code is invalid or has expired.")])
    user["email_verified_at"] = iso(time.time())
    return 200, {"message": "Your email is verified."}


@route("POST", "/email/verification-notification")
def resend_code(store, req):
    member = req.member
    if member.user["email_verified_at"]:
        return 200, {"verified": True, "message": "Your email is already verified."}
    if time.time() - member.code_sent_at < RESEND_WAIT_SECONDS:
        raise ApiError(429, "Too many requests.")
    member.code_sent_at = time.time()
    return 200, {"verified": False, "message": f"A new code is on its way to "
                                                f"{member.user['email']}."}


@route("PUT", "/profile")
def update_profile(store, req):
    user = req.member.user
    name, email = text(req.body, "name"), text(req.body, "email")
    check([("name", bool(name), "The name field is required."),
           ("email", bool(EMAIL_PATTERN.match(email)), "The email must be a valid email address."),
           ("email", email_free(store, email, req.member), "The email has already been taken.")])
    if email.lower() != user["email"].lower():
        user["email_verified_at"] = None  # a new address is verified afresh
    user.update(name=name, email=email)
    return 200, {"message": "Profile updated.", "user": user}


@route("PUT", "/profile/password")
def change_password(store, req):
    body, member = req.body, req.member
    password = body.get("password") if isinstance(body.get("password"), str) else ""
    check([
        ("current_password", body.get("current_password") == member.password,
         "The current password is incorrect."),
        ("password", len(password) >= 8, "The password must be at least 8 characters."),
        ("password", body.get("password_confirmation") == password,
         "The password confirmation does not match."),
    ])
    member.password = password
    return 200, {"message": "Password updated."}


@route("POST", "/account/deletion-request")
def request_deletion(store, req):
    check([("password", req.body.get("password") == req.member.password,
            "The password is incorrect.")])
    # The demo keeps the account: a real platform deletes it after 30 days.
    return 200, {"message": "We received your request. Your account and personal data will be "
                            "deleted within 30 days."}


@route("POST", "/forgot-password", "public")
def forgot_password(store, req):
    email = text(req.body, "email")
    check([("email", bool(EMAIL_PATTERN.match(email)), "The email must be a valid email address.")])
    return 200, {"message": "If an account exists for that address, a reset link is on its way."}


@route("POST", "/contact", "public")
def contact(store, req):
    fields = {key: text(req.body, key) for key in ("name", "email", "subject", "message")}
    check([("name", bool(fields["name"]), "The name field is required."),
           ("email", bool(EMAIL_PATTERN.match(fields["email"])),
            "The email must be a valid email address."),
           ("subject", bool(fields["subject"]), "The subject field is required."),
           ("message", len(fields["message"]) >= 10,
            "The message must be at least 10 characters.")])
    return 200, {"message": f"Thanks, {fields['name']}! We will reply to {fields['email']} soon."}


@route("GET", "/app/latest", "public")
def latest_version(store, req):
    # The version the demo client already has: no update is offered.
    entry = {"version": "1.2.3", "url": req.origin + "/download"}
    return 200, {"platforms": {"macos": entry, "linux": entry, "windows": entry}}


# ---- dashboards and notifications -----------------------------------------------------------

@route("GET", "/dashboard")
def dashboard(store, req):
    return 200, store.member_dashboard(req.member, req.now)


@route("GET", "/admin/dashboard", "admin")
def admin_dashboard(store, req):
    return 200, store.admin_dashboard(req.now)


@route("GET", "/notifications")
def notifications(store, req):
    items = req.member.notifications
    return 200, {"data": items, "meta": {"unread": sum(1 for n in items if not n["read"]),
                                         "total": len(items)}}


@route("POST", "/notifications/read-all")
def read_all(store, req):
    for item in req.member.notifications:
        item["read"] = True
    return 200, {"message": "All notifications marked as read."}


@route("POST", "/notifications/([^/]+)/read")
def read_one(store, req, notification_id):
    item = find(req.member.notifications, "id", notification_id)
    if item is None:
        raise ApiError(404, "Notification not found.")
    item["read"] = True
    return 200, {"message": "Marked as read."}


# ---- support chat ---------------------------------------------------------------------------

@route("GET", "/chat")
def chat(store, req):
    return 200, {"messages": req.member.chat, "support_online": True}


@route("POST", "/chat")
def chat_send(store, req):
    member = req.member
    if req.files or req.form:
        kind = req.form.get("type", "")
        upload = req.files.get("file")
        limit = CHAT_LIMITS_MB.get(kind)
        check([("type", limit is not None, "The type must be image, video or audio."),
               ("file", upload is not None, "Choose a file to send."),
               ("file", upload is None or limit is None or len(upload[2]) <= limit * 1024 * 1024,
                f"The file may not be greater than {limit} MB.")])
        name, content_type, data = upload
        message = store.chat_message(member, False, req.form.get("body") or None, req.now,
                                     kind, name, data, content_type)
    else:
        body = text(req.body, "body")
        check([("body", bool(body), "The body field is required.")])
        message = store.chat_message(member, False, body, req.now)
    if not member.auto_replied:
        member.auto_replied = True
        store.chat_message(member, True, "Thanks for your message! Someone from our team will "
                                         "reply shortly.", req.now + 1)
    return 201, {"data": message}


@route("GET", r"/chat/messages/(\d+)/file")
def chat_file(store, req, message_id):
    stored = req.member.files.get(int(message_id))
    if stored is None:
        raise ApiError(404, "File not found.")
    return 200, stored


# ---- catalogue ------------------------------------------------------------------------------

@route("GET", "/currency-rates", "public")
def currency_rates(store, req):
    return 200, {"data": {"usd": USD_PER_TZS, "cny": CNY_PER_TZS}}


def catalogue(area, items, kind, summary, detail=None):
    """The list of one catalogue area and its detail by slug."""
    detail = detail or summary

    @route("GET", "/" + area)
    def listing(store, req):
        return 200, {"data": [summary(item, req.now) for item in items]}

    @route("GET", f"/{area}/([^/]+)")
    def one(store, req, slug):
        item = find(items, "slug", slug)
        if item is None:
            raise ApiError(404, f"{kind} not found.")
        return 200, {"data": detail(item, req.now)}


catalogue("products", PRODUCTS, "Product", product_summary, product_detail)
catalogue("tools", TOOLS, "Tool", tool_record)
catalogue("scholarships", SCHOLARSHIPS, "Scholarship", scholarship_record)


@route("GET", "/subscriptions")
def subscriptions(store, req):
    return 200, {"data": [store.view_subscription(s, req.now) for s in req.member.subscriptions]}


@route("GET", r"/subscriptions/(\d+)")
def subscription_access(store, req, subscription_id):
    item = find(req.member.subscriptions, "id", int(subscription_id))
    if item is None:
        raise ApiError(404, "Subscription not found.")
    live = store.view_subscription(item, req.now)["status"] != "expired"
    return 200, {"data": {"credentials": item["_credentials"] if live else None}}


# ---- orders and payments --------------------------------------------------------------------

@route("GET", "/orders")
def orders(store, req):
    return 200, {"data": req.member.orders}


@route("POST", "/orders")
def create_order(store, req):
    body, member = req.body, req.member
    if "tool_id" in body:
        item = find(TOOLS, "id", body.get("tool_id"))
        check([("tool_id", item is not None, "The selected tool is invalid.")])
        order = store.new_order(member, item["name"], None, item["price"], "tool", req.now)
    else:
        item = find(PRODUCTS, "id", body.get("product_id"))
        plan = find(item["plans"], "id", body.get("plan_id")) if item else None
        check([("product_id", item is not None, "The selected product is invalid."),
               ("plan_id", plan is not None, "The selected plan is invalid.")])
        order = store.new_order(member, item["name"], plan["name"], plan["price"], "software",
                                req.now)
    order["payment_instructions"] = ("Pay by mobile money, card or PayPal here, or transfer to "
                                     "one of our accounts and upload the receipt.")
    return 201, {"data": order, "message": "Order placed."}


@route("GET", r"/orders/(\d+)")
def order_detail(store, req, order_id):
    return 200, {"data": store.order(req.member, int(order_id))}


@route("POST", r"/orders/(\d+)/cancel")
def cancel_order(store, req, order_id):
    order = store.order(req.member, int(order_id))
    if not order["can_cancel"]:
        raise ApiError(422, "This order can no longer be cancelled.")
    order.update(status="cancelled", can_cancel=False, payment_instructions=None)
    return 200, {"message": "Order cancelled."}


@route("GET", r"/orders/(\d+)/receipt-url")
def receipt_url(store, req, order_id):
    order = store.order(req.member, int(order_id))
    if order["status"] != "confirmed":
        raise ApiError(422, "A receipt is ready once the order is confirmed.")
    return 200, {"url": f"{req.origin}/receipts/{order['id']}?key={order['_receipt_key']}"}


@route("GET", r"/orders/(\d+)/payment-options")
def payment_options(store, req, order_id):
    return 200, {"data": store.payment_options(store.order(req.member, int(order_id)))}


@route("POST", r"/orders/(\d+)/payments")
def manual_payment(store, req, order_id):
    member = req.member
    order = store.order(member, int(order_id))
    method = find(store.member_payment_methods(), "code", req.form.get("payment_method"))
    proof = req.files.get("payment_proof")
    check([("payment_method", method is not None, "The selected payment method is invalid."),
           ("payment_proof", proof is not None and len(proof[2]) > 0,
            "The payment proof field is required."),
           ("payment_proof", proof is None or len(proof[2]) <= 8 * 1024 * 1024,
            "The payment proof may not be greater than 8 MB.")])
    if order["status"] != "pending":
        raise ApiError(422, "This order does not need a payment.")
    store.add_payment(member, order, method["name"], "pending", req.now)
    store.notify(member, "order_payment", f"Your payment for {order['title']} is under review.",
                 req.now, order["id"])
    return 201, {"message": "Payment submitted. Awaiting review."}


@route("POST", r"/orders/(\d+)/payments/mobile")
def pay_mobile(store, req, order_id):
    order = store.order(req.member, int(order_id))
    gateway = find(store.payment_options(order)["mobile"], "key", text(req.body, "gateway"))
    phone = re.sub(r"[\s-]", "", text(req.body, "phone"))
    networks = [n["value"] for n in gateway["networks"]] if gateway else []
    check([("gateway", gateway is not None, "The selected gateway is invalid."),
           ("network", not networks or req.body.get("network") in networks,
            "Choose your mobile money network."),
           ("phone", bool(re.fullmatch(r"(\+?255|0)[67]\d{8}", phone)),
            "Enter a mobile money number such as 0712 345 678.")])
    payment = store.start_gateway_payment(req.member, order, gateway["key"], gateway["label"],
                                          False, phone)
    return 201, {"data": payment}


@route("POST", r"/orders/(\d+)/payments/card")
def pay_card(store, req, order_id):
    order = store.order(req.member, int(order_id))
    check([("card_name", bool(text(req.body, "card_name")), "The name on the card is required."),
           ("card_phone", len(re.sub(r"\D", "", text(req.body, "card_phone"))) >= 9,
            "Enter a phone number such as 0712 345 678.")])
    return 201, {"data": store.start_gateway_payment(req.member, order, "card", "Card", True)}


@route("POST", r"/orders/(\d+)/payments/paypal")
def pay_paypal(store, req, order_id):
    order = store.order(req.member, int(order_id))
    return 201, {"data": store.start_gateway_payment(req.member, order, "paypal", "PayPal",
                                                     True)}


@route("GET", r"/gateway-payments/(\d+)")
def gateway_status(store, req, payment_id):
    return 200, {"data": store.poll_gateway_payment(req.member, int(payment_id))}


@route("GET", "/payments")
def payments(store, req):
    return 200, {"data": req.member.payments}


@route("GET", "/payment-methods")
def payment_methods(store, req):
    return 200, {"data": store.member_payment_methods()}


# ---- learning -------------------------------------------------------------------------------

@route("GET", "/learning")
def learning_home(store, req):
    return 200, store.learning.home(req.member)


@route("GET", "/learning/categories")
def learning_categories(store, req):
    return 200, {"data": store.learning.categories()}


@route("GET", "/learning/categories/([^/]+)")
def learning_category(store, req, slug):
    return 200, {"data": store.learning.category(slug, req.member)}


@route("GET", "/learning/instructors")
def learning_instructors(store, req):
    return 200, {"data": store.learning.instructors(req.query.get("q", "").strip())}


@route("GET", r"/learning/instructors/(\d+)")
def learning_instructor(store, req, instructor_id):
    return 200, {"data": store.learning.instructor(int(instructor_id), req.member)}


@route("GET", "/learning/progress")
def learning_progress(store, req):
    return 200, store.learning.progress(req.member)


@route("GET", "/learning/courses")
def learning_courses(store, req):
    mine = req.query.get("mine") in ("1", "true")
    return 200, {"data": store.learning.courses(req.member, req.query.get("q", "").strip(),
                                                mine),
                 "meta": {"current_page": 1, "last_page": 1}}


@route("GET", "/learning/courses/([^/]+)")
def learning_course(store, req, slug):
    return 200, {"data": store.learning.course(slug, req.member)}


@route("POST", "/learning/courses/([^/]+)/enroll")
def learning_enroll(store, req, slug):
    return 200, store.learning.enroll(slug, req.member)


@route("GET", "/learning/videos")
def learning_lessons(store, req):
    return 200, {"data": store.learning.lessons(req.member, req.query.get("q", "").strip(),
                                                req.query.get("status"))}


@route("GET", "/learning/videos/([^/]+)")
def learning_lesson(store, req, slug):
    return 200, {"data": store.learning.lesson(slug, req.member, req.origin)}


@route("DELETE", r"/learning/videos/([^/]+)/comments/(\d+)")
def learning_delete_comment(store, req, slug, comment_id):
    return 200, store.learning.delete_comment(slug, int(comment_id), req.member)


@route("GET", "/learning/rooms")
def learning_rooms(store, req):
    return 200, {"data": store.learning.rooms(req.query.get("tab", "upcoming"))}


@route("GET", "/learning/rooms/([^/]+)")
def learning_room(store, req, slug):
    return 200, {"data": store.learning.room(slug, req.origin)}


@route("GET", "/learning/calendar")
def learning_calendar(store, req):
    return 200, store.learning.calendar(req.query.get("month", ""))


def demo_accounts():
    """The lines that tell a person how to sign in."""
    return [
        f"  member: amina@example.com  password: {PASSWORD}",
        f"  admin:  admin@example.com  password: {PASSWORD}",
        f"  e-mail codes (registration, verification): {EMAIL_CODE}",
    ]


import demo_lessons  # noqa: E402,F401  (registers its routes)
import demo_research  # noqa: E402,F401  (its routes register themselves)
