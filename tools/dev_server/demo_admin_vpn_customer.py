"""One customer of the maker's VPN service on the demo platform: the page that reads their
profile, subscriptions, devices and payments, and its actions (suspend or restore the
customer, give a plan, add days to, suspend or restore a subscription). Registered by
importing this module, after demo_admin_vpn and demo_admin_vpn_lists, whose seed and rows it
reads.

A refusal is a 422: a 401 would sign the admin out.
"""

import time

import demo_admin_vpn
import demo_admin_vpn_lists as lists
from demo_api import route, text
from demo_store import DAY, ApiError, Store, iso, validation_error

# Days since each of the seed's customers joined, in the seed's order.
JOINED_DAYS_AGO = [400, 120, 60, 30, 8]


def _store_init(self, _original=Store.__init__):
    _original(self)
    now = time.time()
    for customer, joined in zip(self.vpn["customers"], JOINED_DAYS_AGO):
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
            "created_at": iso(customer["created_at"]),
        },
        "subscriptions": [lists.subscription_row(store, s)
                          for s in _owned(store, "subscriptions", customer)],
        "devices": [lists.device_row(store, d) for d in _owned(store, "devices", customer)],
        "invoices": [lists.payment_row(store, p) for p in payments],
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
            if device["state"] == "online":
                device.update(online=False, state="offline", last_seen_at=now)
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
        "user_note": None, "review_note": text(req.body, "note") or None, "proof": None})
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
