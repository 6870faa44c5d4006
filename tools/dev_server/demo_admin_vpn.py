"""The maker's VPN service on the demo platform, under "/admin/vpn": its plans with their
prices in three currencies, customers with subscriptions and devices, payments, nodes, and the
VPN orders members paid on Vantiro, whose activation may have failed. Registered by importing
this module.

The overview's figures are worked out from the seed on every request. A refusal is a 422:
a 401 would sign the admin out.
"""

import time

from demo_api import route, text
from demo_store import DAY, HOUR, MINUTE, ApiError, Store, iso, validation_error

# Units of each currency one shilling buys.
RATES = {"USD": 0.0004, "CNY": 0.0028}
VANTIRO_PRODUCTS = ["Dravik VPN"]
MOST_DAYS = 3650

# (code, name, days, devices, USD, CNY, TZS, on sale)
PLANS = [
    ("monthly", "Monthly", 30, 3, 4.5, 30, 11000, True),
    ("quarterly", "Quarterly", 90, 3, 12, 85, 30000, True),
    ("yearly", "Yearly", 365, 5, 40, 280, 100000, True),
    ("family", "Family", 365, 10, 60, 420, 0, False),
]

# (email, name, status)
CUSTOMERS = [
    ("amina@example.com", "Amina Juma", "active"),
    ("baraka@example.com", "Baraka Said", "active"),
    ("chen.li@example.com", "Chen Li", "active"),
    ("daudi@example.com", "Daudi Mollel", "suspended"),
    ("esther@example.com", "Esther Kimaro", "active"),
]

# (customer index, plan code, status, ends in days)
SUBSCRIPTIONS = [
    (0, "yearly", "active", 200),
    (1, "monthly", "active", 2),
    (2, "quarterly", "active", 40),
    (3, "monthly", "suspended", 12),
    (4, "monthly", "expired", -5),
]

# (customer index, name, platform, protocol, online, connected minutes ago)
DEVICES = [
    (0, "Amina's phone", "android", "wireguard", True, 95),
    (0, "Amina's laptop", "windows", "wireguard", False, None),
    (1, "Baraka's iPhone", "ios", "ikev2", True, 12),
    (2, "Chen's MacBook", "macos", "wireguard", True, 3 * 24 * 60),
    (4, "Esther's tablet", "android", "openvpn", False, None),
]

# (customer index, plan code, cents, currency, provider, status, days ago)
PAYMENTS = [
    (0, "yearly", 10000000, "tzs", "M-Pesa", "paid", 3),
    (2, "quarterly", 1200, "usd", "Card", "paid", 5),
    (1, "monthly", 3000, "cny", "Alipay", "paid", 1),
    (4, "monthly", 1100000, "tzs", "Manual", "pending", 0),
    (3, "monthly", 1100000, "tzs", "M-Pesa", "failed", 2),
]

NODES = [("Dar es Salaam 1", "online"), ("Nairobi 1", "online"), ("Frankfurt 2", "offline")]

# (order number, customer email, plan code or None, status, activated, error, attempts, retry)
ORDERS = [
    ("VT-24051", "amina@example.com", "yearly", "confirmed", True, None, 1, False),
    ("VT-24077", "esther@example.com", "monthly", "confirmed", False,
     "The VPN server did not answer.", 2, True),
    ("VT-24090", "juma@example.com", "quarterly", "pending", False, None, 0, False),
]


def _store_init(self, _original=Store.__init__):
    _original(self)
    _seed(self)


Store.__init__ = _store_init


def _seed(store):
    now = time.time()
    vpn = {}
    vpn["plans"] = [
        {"id": store.next_id("vpn_plan", 901), "code": code, "name": name, "days": days,
         "max_devices": devices, "price_usd": usd, "price_cny": cny, "price_tzs": tzs,
         "is_active": on_sale}
        for code, name, days, devices, usd, cny, tzs, on_sale in PLANS]
    vpn["customers"] = [
        {"id": store.next_id("vpn_customer", 1201), "email": email, "name": name,
         "status": status}
        for email, name, status in CUSTOMERS]
    vpn["subscriptions"] = [
        {"id": store.next_id("vpn_subscription", 1501), "customer_id": vpn["customers"][c]["id"],
         "plan_code": plan, "status": status, "expires_at": now + ends * DAY}
        for c, plan, status, ends in SUBSCRIPTIONS]
    vpn["devices"] = [
        {"id": store.next_id("vpn_device", 1801), "customer_id": vpn["customers"][c]["id"],
         "name": name, "platform": platform, "protocol": protocol, "online": online,
         "connected_since": None if ago is None else now - ago * MINUTE}
        for c, name, platform, protocol, online, ago in DEVICES]
    vpn["payments"] = [
        {"id": store.next_id("vpn_payment", 2101), "customer_id": vpn["customers"][c]["id"],
         "plan_code": plan, "amount_cents": cents, "currency": currency, "provider": provider,
         "status": status, "created_at": now - ago * DAY - HOUR}
        for c, plan, cents, currency, provider, status, ago in PAYMENTS]
    vpn["nodes"] = [{"name": name, "status": status} for name, status in NODES]
    vpn["orders"] = [
        {"id": store.next_id("vpn_order", 3301), "order_number": number,
         "customer_email": email, "plan_code": plan, "status": status, "activated": activated,
         "expires_at": now + 300 * DAY if activated else None, "activation_error": error,
         "activation_attempts": attempts, "can_retry": retry}
        for number, email, plan, status, activated, error, attempts, retry in ORDERS]
    store.vpn = vpn


def _plan(store, code):
    return next((p for p in store.vpn["plans"] if p["code"] == code), None)


def _customer(store, customer_id):
    return next(c for c in store.vpn["customers"] if c["id"] == customer_id)


def _this_month(moment):
    a, b = time.gmtime(moment), time.gmtime()
    return (a.tm_year, a.tm_mon) == (b.tm_year, b.tm_mon)


def _stats(store):
    vpn = store.vpn
    online = [d for d in vpn["devices"] if d["online"]]
    subscriptions = vpn["subscriptions"]
    now = time.time()

    def counted(status):
        return sum(1 for s in subscriptions if s["status"] == status)

    revenue = {}
    for payment in vpn["payments"]:
        if payment["status"] == "paid" and _this_month(payment["created_at"]):
            entry = revenue.setdefault(payment["currency"], {"cents": 0, "count": 0})
            entry["cents"] += payment["amount_cents"]
            entry["count"] += 1
    recent = sorted(vpn["payments"], key=lambda p: p["created_at"], reverse=True)[:5]
    return {
        "online_now": {
            "devices": len(online),
            "customers": len({d["customer_id"] for d in online}),
            "list": [{"customer": _customer(store, d["customer_id"])["email"],
                      "platform": d["platform"], "protocol": d["protocol"],
                      "connected_since": iso(d["connected_since"])} for d in online],
        },
        "subscriptions": {
            "active": counted("active"),
            "expiring_3d": sum(1 for s in subscriptions if s["status"] == "active"
                               and s["expires_at"] - now <= 3 * DAY),
            "expired": counted("expired"),
            "suspended": counted("suspended"),
        },
        "customers": len(vpn["customers"]),
        "payments": {
            "revenue_this_month": revenue,
            "pending": sum(1 for p in vpn["payments"] if p["status"] == "pending"),
        },
        "recent_payments": [
            {"customer": _customer(store, p["customer_id"])["email"],
             "plan": (_plan(store, p["plan_code"]) or {}).get("name"),
             "amount_cents": p["amount_cents"], "currency": p["currency"],
             "provider": p["provider"], "status": p["status"]} for p in recent],
        "nodes": list(vpn["nodes"]),
    }


def _order_view(store, order):
    plan = _plan(store, order["plan_code"]) if order["plan_code"] else None
    view = {key: value for key, value in order.items() if key != "expires_at"}
    view["plan"] = plan["name"] if plan else None
    view["expires_at"] = iso(order["expires_at"]) if order["expires_at"] else None
    return view


@route("GET", "/admin/vpn", "admin")
def admin_vpn(store, req):
    return 200, {
        "stats": _stats(store),
        "rates": dict(RATES),
        "orders": [_order_view(store, o) for o in store.vpn["orders"]],
        "can_manage": True,
    }


@route("POST", r"/admin/vpn/orders/(\d+)/retry", "admin")
def admin_vpn_retry(store, req, order_id):
    order = next((o for o in store.vpn["orders"] if o["id"] == int(order_id)), None)
    if order is None:
        raise ApiError(404, "Order not found.")
    if order["activated"]:
        raise ApiError(422, "This order is already active.")
    if order["status"] != "confirmed":
        raise ApiError(422, "This order is not paid yet.")
    plan = _plan(store, order["plan_code"]) if order["plan_code"] else None
    order["activation_attempts"] += 1
    if plan is None:
        order["activation_error"] = "The order names no VPN plan."
        raise ApiError(422, order["activation_error"])
    order.update(activated=True, activation_error=None, can_retry=False,
                 expires_at=time.time() + plan["days"] * DAY)
    return 200, {"message": f"Order #{order['order_number']} is active now."}


@route("GET", "/admin/vpn/plans", "admin")
def admin_vpn_plans(store, req):
    return 200, {"data": [dict(p) for p in store.vpn["plans"]],
                 "vantiro_products": list(VANTIRO_PRODUCTS), "rates": dict(RATES)}


@route("POST", "/admin/vpn/plans/sync", "admin")
def admin_vpn_sync_plans(store, req):
    shown = sum(1 for p in store.vpn["plans"] if p["is_active"] and p["price_tzs"] > 0)
    return 200, {"message": f"Vantiro updated: {shown} plans on sale."}


def _whole(body, key, errors, label):
    value = body.get(key)
    if isinstance(value, bool) or not isinstance(value, int) or not 1 <= value <= MOST_DAYS:
        errors[key] = [f"The {label} must be a whole number from 1 to {MOST_DAYS}."]
    return value


def _price(body, key, errors):
    value = body.get(key)
    if isinstance(value, bool) or not isinstance(value, (int, float)) or value < 0:
        errors[key] = ["Prices must be numbers of 0 or more."]
    return value


@route("PUT", r"/admin/vpn/plans/(\d+)", "admin")
def admin_vpn_update_plan(store, req, plan_id):
    plan = next((p for p in store.vpn["plans"] if p["id"] == int(plan_id)), None)
    if plan is None:
        raise ApiError(404, "Plan not found.")
    body = req.body
    errors = {}
    name = text(body, "name")
    if not name:
        errors["name"] = ["The name field is required."]
    days = _whole(body, "days", errors, "days")
    devices = _whole(body, "max_devices", errors, "devices allowed")
    prices = {key: _price(body, key, errors) for key in ("price_usd", "price_cny", "price_tzs")}
    if not isinstance(body.get("is_active"), bool):
        errors["is_active"] = ["On sale must be true or false."]
    if errors:
        raise validation_error(errors)
    plan.update(name=name, days=days, max_devices=devices, is_active=body["is_active"], **prices)
    return 200, {"message": f"{name} saved."}
