"""The VPN service's three lists on the demo platform: customers, payments and devices under
"/admin/vpn", searched with "q", filtered by their chip's key and paged small so "Load more"
shows; a payment's proof (a picture, a PDF, or none); and the device and payment actions.
Registered by importing this module, after demo_admin_vpn, whose seed it completes.

A refusal is a 422: a 401 would sign the admin out. Rows carry only the keys the client reads.
"""

import time

import demo_admin_vpn  # noqa: F401  (its seed comes first)
import demo_media
from demo_api import route, text
from demo_store import DAY, HOUR, MINUTE, ApiError, Store, iso, validation_error

VPN_PER_PAGE = 3

# Per seeded device, in order: (model, OS version, app version, state, seen minutes ago,
# last error or None)
DEVICE_DETAILS = [
    ("Galaxy A54", "Android 14", "2.4.1", None, 95, None),
    ("ThinkPad X1", "Windows 11", "2.3.0", None, 60 * 26, "Handshake timed out"),
    ("iPhone 13", "iOS 17.4", "2.4.0", None, 12, None),
    ("MacBook Air", "macOS 14", "2.4.1", None, 3 * 24 * 60, None),
    ("", "", "2.1.0", "removed", None, None),
]

PHONES = ["+255 712 000 101", "+255 713 000 202", None, "+255 714 000 404", None]
VANTIRO_ACCOUNTS = [5101, None, 5103, None, 5105]

# (customer index, plan code, cents, currency, method, status, days ago, customer's note,
# proof kind or None)
REVIEW_PAYMENTS = [
    (1, "yearly", 10000000, "tzs", "manual", "pending_review", 0,
     "Paid at the CRDB branch, slip attached.", "png"),
    (2, "monthly", 450, "usd", "bank", "pending_review", 1, None, "pdf"),
    (0, "quarterly", 3000000, "tzs", "manual", "pending_review", 2, None, None),
]

PROOF_PDF = (b"%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
             b"2 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj\n"
             b"trailer << /Root 1 0 R >>\n%%EOF\n")


def _store_init(self, _original=Store.__init__):
    _original(self)
    _seed_lists(self)


Store.__init__ = _store_init


def _seed_lists(store):
    now = time.time()
    vpn = store.vpn
    for customer, phone, account in zip(vpn["customers"], PHONES, VANTIRO_ACCOUNTS):
        customer.update(phone=phone, vantiro_user_id=account)
    for device, details in zip(vpn["devices"], DEVICE_DETAILS):
        model, os_version, app, state, seen, error = details
        device.update(
            model=model or None, os_version=os_version or None, app_version=app,
            state=state or ("online" if device["online"] else "offline"),
            last_seen_at=None if seen is None else now - seen * MINUTE,
            revoked_at=now - 4 * DAY if state == "removed" else None,
            last_error=error, last_error_at=now - 2 * HOUR if error else None)
    for payment in vpn["payments"]:
        payment.update(method=None, paid_at=payment["created_at"] if payment["status"] == "paid"
                       else None, user_note=None, review_note=None, proof=None)
    for c, plan, cents, currency, method, status, ago, note, proof in REVIEW_PAYMENTS:
        vpn["payments"].append({
            "id": store.next_id("vpn_payment", 2101), "customer_id": vpn["customers"][c]["id"],
            "plan_code": plan, "amount_cents": cents, "currency": currency, "method": method,
            "provider": "Manual", "status": status, "created_at": now - ago * DAY - 3 * HOUR,
            "paid_at": None, "user_note": note, "review_note": None, "proof": proof})


def _customer(store, customer_id):
    return next(c for c in store.vpn["customers"] if c["id"] == customer_id)


def _when(moment):
    return iso(moment) if moment else None


def _matches(search, *values):
    return not search or any(search in (value or "").lower() for value in values)


def _paged(rows, req):
    try:
        page = max(1, int(req.query.get("page", "1")))
    except ValueError:
        raise ApiError(422, "The page must be a number.") from None
    last = max(1, -(-len(rows) // VPN_PER_PAGE))
    start = (page - 1) * VPN_PER_PAGE
    return 200, {"data": rows[start:start + VPN_PER_PAGE],
                 "meta": {"page": page, "last_page": last, "total": len(rows)}}


def _search(req):
    return (req.query.get("q") or "").strip().lower()


def customer_ref(customer):
    return {"id": customer["id"], "email": customer["email"], "phone": customer.get("phone")}


def subscription_row(store, subscription):
    plan = demo_admin_vpn._plan(store, subscription["plan_code"]) or {}
    devices = [d for d in store.vpn["devices"] if d["customer_id"] == subscription["customer_id"]
               and d["state"] != "removed"]
    return {"id": subscription["id"], "plan": subscription["plan_code"],
            "status": subscription["status"], "expires_at": _when(subscription["expires_at"]),
            "online": any(d["state"] == "online" for d in devices), "devices": len(devices),
            "max_devices": plan.get("max_devices", 0)}


def device_row(store, device):
    return {"id": device["id"], "state": device["state"], "model": device["model"],
            "os_version": device["os_version"], "platform": device["platform"],
            "app_version": device["app_version"], "protocol": device["protocol"],
            "connected_at": _when(device["connected_since"]) if device["state"] == "online"
            else None,
            "last_seen_at": _when(device["last_seen_at"]), "revoked_at": _when(device["revoked_at"]),
            "last_error": device["last_error"], "last_error_at": _when(device["last_error_at"]),
            "customer": customer_ref(_customer(store, device["customer_id"]))}


def payment_row(store, payment):
    return {"id": payment["id"], "status": payment["status"],
            "customer": customer_ref(_customer(store, payment["customer_id"])),
            "amount_cents": payment["amount_cents"], "currency": payment["currency"],
            "plan": payment["plan_code"], "method": payment["method"],
            "provider": payment["provider"], "paid_at": _when(payment["paid_at"]),
            "created_at": _when(payment["created_at"]), "user_note": payment["user_note"],
            "review_note": payment["review_note"], "has_proof": payment["proof"] is not None}


def _customer_row(store, customer):
    subscriptions = [s for s in store.vpn["subscriptions"] if s["customer_id"] == customer["id"]]
    latest = max(subscriptions, key=lambda s: s["expires_at"], default=None)
    return {"id": customer["id"], "email": customer["email"], "phone": customer.get("phone"),
            "name": customer["name"], "vantiro_user_id": customer.get("vantiro_user_id"),
            "status": customer["status"],
            "subscription": subscription_row(store, latest) if latest else None}


@route("GET", "/admin/vpn/customers", "admin")
def admin_vpn_customers(store, req):
    search = _search(req)
    rows = [_customer_row(store, c) for c in store.vpn["customers"]
            if _matches(search, c["email"], c.get("phone"), c["name"])]
    return _paged(rows, req)


PAYMENT_FILTERS = {
    "review": ("pending_review",),
    "pending": ("pending", "pending_review"),
    "paid": ("paid",),
    "failed": ("failed", "rejected"),
}


@route("GET", "/admin/vpn/payments", "admin")
def admin_vpn_payments(store, req):
    statuses = PAYMENT_FILTERS.get(req.query.get("status", ""))
    if statuses is None:
        raise ApiError(422, "Unknown payment filter.")
    search = _search(req)
    payments = sorted(store.vpn["payments"], key=lambda p: p["created_at"], reverse=True)
    rows = []
    for payment in payments:
        customer = _customer(store, payment["customer_id"])
        if payment["status"] in statuses and _matches(search, customer["email"],
                                                      customer.get("phone")):
            rows.append(payment_row(store, payment))
    return _paged(rows, req)


DEVICE_FILTERS = {
    "all": lambda d: True,
    "online": lambda d: d["state"] == "online",
    "removed": lambda d: d["state"] == "removed",
    "errors": lambda d: d["last_error"] is not None,
}


@route("GET", "/admin/vpn/devices", "admin")
def admin_vpn_devices(store, req):
    keep = DEVICE_FILTERS.get(req.query.get("filter", ""))
    if keep is None:
        raise ApiError(422, "Unknown device filter.")
    search = _search(req)
    rows = []
    for device in store.vpn["devices"]:
        customer = _customer(store, device["customer_id"])
        if keep(device) and _matches(search, customer["email"], customer.get("phone"),
                                     device["model"], device["name"]):
            rows.append(device_row(store, device))
    return _paged(rows, req)


def _payment(store, payment_id):
    payment = next((p for p in store.vpn["payments"] if p["id"] == int(payment_id)), None)
    if payment is None:
        raise ApiError(404, "Payment not found.")
    return payment


def _device(store, device_id):
    device = next((d for d in store.vpn["devices"] if d["id"] == int(device_id)), None)
    if device is None:
        raise ApiError(404, "Device not found.")
    return device


@route("GET", r"/admin/vpn/payments/(\d+)/proof", "admin")
def admin_vpn_payment_proof(store, req, payment_id):
    payment = _payment(store, payment_id)
    if payment["proof"] == "png":
        return 200, (demo_media.receipt_photo(), "image/png")
    if payment["proof"] == "pdf":
        return 200, (PROOF_PDF, "application/pdf")
    raise ApiError(404, "This payment has no proof.")


def _waiting(payment):
    if payment["status"] not in ("pending", "pending_review"):
        raise ApiError(422, "This payment is not waiting for a decision.")


@route("POST", r"/admin/vpn/payments/(\d+)/approve", "admin")
def admin_vpn_approve(store, req, payment_id):
    payment = _payment(store, payment_id)
    _waiting(payment)
    now = time.time()
    payment.update(status="paid", paid_at=now, review_note="Approved by an admin.")
    plan = demo_admin_vpn._plan(store, payment["plan_code"]) or {"days": 30}
    subscription = next((s for s in store.vpn["subscriptions"]
                         if s["customer_id"] == payment["customer_id"]), None)
    if subscription is None:
        store.vpn["subscriptions"].append({
            "id": store.next_id("vpn_subscription", 1501), "customer_id": payment["customer_id"],
            "plan_code": payment["plan_code"], "status": "active",
            "expires_at": now + plan["days"] * DAY})
    else:
        subscription.update(plan_code=payment["plan_code"], status="active",
                            expires_at=max(now, subscription["expires_at"]) + plan["days"] * DAY)
    return 200, {"message": "Payment approved. The VPN is on."}


@route("POST", r"/admin/vpn/payments/(\d+)/reject", "admin")
def admin_vpn_reject(store, req, payment_id):
    payment = _payment(store, payment_id)
    reason = text(req.body, "reason")
    if not reason:
        raise validation_error({"reason": ["The reason field is required."]})
    _waiting(payment)
    payment.update(status="failed", review_note=reason)
    return 200, {"message": "Payment rejected."}


@route("POST", r"/admin/vpn/devices/(\d+)/remove", "admin")
def admin_vpn_remove_device(store, req, device_id):
    device = _device(store, device_id)
    if device["state"] == "removed":
        raise ApiError(422, "This device is removed already.")
    device.update(state="removed", online=False, revoked_at=time.time())
    return 200, {"message": "Device removed. The customer's VPN keys changed."}


@route("POST", r"/admin/vpn/devices/(\d+)/allow", "admin")
def admin_vpn_allow_device(store, req, device_id):
    device = _device(store, device_id)
    if device["state"] != "removed":
        raise ApiError(422, "This device is not removed.")
    device.update(state="offline", revoked_at=None)
    return 200, {"message": "Device allowed again."}
