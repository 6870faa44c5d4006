"""One customer of the maker's VPN service on the demo platform: the page that reads their
profile, subscriptions, devices and payments, and its actions (suspend or restore the
customer, give a plan, add days to, suspend or restore a subscription). Registered by
importing this module, after demo_admin_vpn, whose seed it reads.

A refusal is a 422: a 401 would sign the admin out.
"""

import time

import demo_admin_vpn
from demo_api import route, text
from demo_store import DAY, ApiError, Store, iso, validation_error

# (phone, Vantiro account or None, joined days ago), in the order of the seed's customers.
PROFILES = [
    ("+255 712 000 101", 4401, 400),
    ("+255 713 000 202", None, 120),
    (None, 4417, 60),
    ("+255 715 000 404", None, 30),
    ("+255 716 000 505", 4452, 8),
]


def _store_init(self, _original=Store.__init__):
    _original(self)
    now = time.time()
    for customer, (phone, vantiro, joined) in zip(self.vpn["customers"], PROFILES):
        customer.setdefault("phone", phone)
        customer.setdefault("vantiro_user_id", vantiro)
        customer.setdefault("created_at", now - joined * DAY)


Store.__init__ = _store_init


def _customer(store, customer_id):
    customer = next((c for c in store.vpn["customers"] if c["id"] == int(customer_id)), None)
    if customer is None:
        raise ApiError(404, "Customer not found.")
    return customer


def _subscription(store, subscription_id):
    found = next((s for s in store.vpn["subscriptions"] if s["id"] == int(subscription_id)),
                 None)
    if found is None:
        raise ApiError(404, "Subscription not found.")
    return found


def _owned(store, kind, customer):
    return [row for row in store.vpn[kind] if row["customer_id"] == customer["id"]]


def _iso_or_none(moment):
    return iso(moment) if moment else None


def device_view(store, device):
    """A device as the device card reads it; its customer only where asked for."""
    state = device.get("state") or ("online" if device.get("online") else "offline")
    return {
        "id": device["id"],
        "state": state,
        "model": device.get("model", device.get("name")),
        "os_version": device.get("os_version"),
        "platform": device.get("platform"),
        "app_version": device.get("app_version"),
        "protocol": device.get("protocol"),
        "connected_at": _iso_or_none(device.get("connected_since")) if state == "online"
        else None,
        "last_seen_at": _iso_or_none(device.get("last_seen_at")),
        "revoked_at": _iso_or_none(device.get("revoked_at")),
        "last_error": device.get("last_error"),
        "last_error_at": _iso_or_none(device.get("last_error_at")),
    }


def _in_use(device):
    return (device.get("state") or "") != "removed"


def _subscription_view(store, subscription):
    plan = demo_admin_vpn._plan(store, subscription["plan_code"]) or {}
    devices = [d for d in store.vpn["devices"]
               if d["customer_id"] == subscription["customer_id"] and _in_use(d)]
    return {
        "id": subscription["id"],
        "plan": subscription["plan_code"],
        "status": subscription["status"],
        "expires_at": iso(subscription["expires_at"]),
        "online": subscription["status"] == "active" and any(d.get("online") for d in devices),
        "devices": len(devices),
        "max_devices": plan.get("max_devices", 0),
    }


def _invoice_view(payment):
    return {
        "id": payment["id"],
        "amount_cents": payment["amount_cents"],
        "currency": payment["currency"],
        "plan": payment["plan_code"],
        "method": payment.get("method"),
        "provider": payment.get("provider"),
        "paid_at": _iso_or_none(payment.get("paid_at")),
        "created_at": iso(payment["created_at"]),
        "review_note": payment.get("review_note"),
        "status": payment["status"],
    }


@route("GET", r"/admin/vpn/customers/(\d+)", "admin")
def admin_vpn_customer(store, req, customer_id):
    customer = _customer(store, customer_id)
    payments = sorted(_owned(store, "payments", customer), key=lambda p: p["created_at"],
                      reverse=True)
    return 200, {
        "customer": {
            "id": customer["id"],
            "name": customer.get("name"),
            "email": customer.get("email"),
            "phone": customer.get("phone"),
            "vantiro_user_id": customer.get("vantiro_user_id"),
            "status": customer["status"],
            "created_at": _iso_or_none(customer.get("created_at")),
        },
        "subscriptions": [_subscription_view(store, s)
                          for s in _owned(store, "subscriptions", customer)],
        "devices": [device_view(store, d) for d in _owned(store, "devices", customer)],
        "invoices": [_invoice_view(p) for p in payments],
        "plans": [{"code": p["code"], "name": p["name"], "days": p["days"],
                   "is_active": p["is_active"]} for p in store.vpn["plans"]],
    }


@route("POST", r"/admin/vpn/customers/(\d+)/status", "admin")
def admin_vpn_customer_status(store, req, customer_id):
    customer = _customer(store, customer_id)
    status = text(req.body, "status")
    if status not in ("active", "suspended"):
        raise validation_error({"status": ["The status must be active or suspended."]})
    if customer["status"] == status:
        raise ApiError(422, f"This customer is {status} already.")
    customer["status"] = status
    now = time.time()
    for subscription in _owned(store, "subscriptions", customer):
        if status == "suspended" and subscription["status"] == "active":
            _pause(subscription, now)
        elif status == "active" and subscription["status"] == "suspended":
            _resume(subscription, now)
    if status == "suspended":
        for device in _owned(store, "devices", customer):
            device["online"] = False
        return 200, {"message": "Customer suspended: their VPN is off."}
    return 200, {"message": "Customer restored."}


@route("POST", r"/admin/vpn/customers/(\d+)/grant", "admin")
def admin_vpn_grant(store, req, customer_id):
    customer = _customer(store, customer_id)
    plan = demo_admin_vpn._plan(store, text(req.body, "plan_code"))
    if plan is None or not plan["is_active"]:
        raise validation_error({"plan_code": ["Pick a plan that is on sale."]})
    now = time.time()
    current = next((s for s in _owned(store, "subscriptions", customer)
                    if s["plan_code"] == plan["code"] and s["status"] != "expired"), None)
    if current is None:
        current = {"id": store.next_id("vpn_subscription", 1501),
                   "customer_id": customer["id"], "plan_code": plan["code"],
                   "status": "active", "expires_at": now}
        store.vpn["subscriptions"].append(current)
    current["expires_at"] = max(current["expires_at"], now) + plan["days"] * DAY
    store.vpn["payments"].append({
        "id": store.next_id("vpn_payment", 2101), "customer_id": customer["id"],
        "plan_code": plan["code"], "amount_cents": 0, "currency": "tzs", "provider": "admin",
        "method": "gift", "status": "paid", "created_at": now, "paid_at": now,
        "review_note": text(req.body, "note") or None})
    return 200, {"message": f"{plan['name']} given to {customer.get('email') or 'the customer'}."}


def _pause(subscription, now):
    subscription["days_left"] = max(subscription["expires_at"] - now, 0)
    subscription["status"] = "suspended"


def _resume(subscription, now):
    subscription["expires_at"] = now + subscription.pop("days_left", 0)
    subscription["status"] = "active"


@route("POST", r"/admin/vpn/subscriptions/(\d+)/suspend", "admin")
def admin_vpn_suspend(store, req, subscription_id):
    subscription = _subscription(store, subscription_id)
    if subscription["status"] == "suspended":
        raise ApiError(422, "This subscription is suspended already.")
    _pause(subscription, time.time())
    return 200, {"message": "Subscription suspended."}


@route("POST", r"/admin/vpn/subscriptions/(\d+)/restore", "admin")
def admin_vpn_restore(store, req, subscription_id):
    subscription = _subscription(store, subscription_id)
    if subscription["status"] != "suspended":
        raise ApiError(422, "Only a suspended subscription can be restored.")
    _resume(subscription, time.time())
    return 200, {"message": "Subscription restored."}


@route("POST", r"/admin/vpn/subscriptions/(\d+)/extend", "admin")
def admin_vpn_extend(store, req, subscription_id):
    subscription = _subscription(store, subscription_id)
    days = req.body.get("days")
    most = demo_admin_vpn.MOST_DAYS
    if isinstance(days, bool) or not isinstance(days, int) or not 1 <= days <= most:
        raise validation_error({"days": [f"The days must be a whole number from 1 to {most}."]})
    now = time.time()
    if subscription["status"] == "suspended":
        subscription["days_left"] = subscription.get("days_left", 0) + days * DAY
    else:
        subscription["expires_at"] = max(subscription["expires_at"], now) + days * DAY
        subscription["status"] = "active"
    return 200, {"message": f"Added {days} days."}
