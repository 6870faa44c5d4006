"""The admin console's central area of the demo platform: every member's orders and payments,
the reports and the accounts, under "/admin". Registered by importing this module.

The data is the store's own: an admin sees and changes the members' orders and payments as the
members do. Lists are paged by the server (orders) or not at all (payments, users).
"""

import time
from datetime import datetime

import demo_media
from demo_api import route, text
from demo_store import DAY, HOUR, PASSWORD, ApiError, Store, day_label, find, tzs

ORDERS_PER_PAGE = 5
KIND_LABELS = {"subscription": "Subscription", "software": "Software", "tool": "Research tool"}

# More accounts, so the console has people to find: (name, e-mail, suspended, orders), each
# order (title, plan, amount, kind, age, manual payment awaiting review or None).
EXTRA_MEMBERS = [
    ("Baraka Otieno", "baraka@example.com", False,
     [("Image Studio", "Monthly", 18000, "software", 5 * HOUR, "M-Pesa")]),
    ("Neema Mrema", "neema@example.com", False,
     [("Citation Manager", None, 12000, "tool", 2 * DAY, None),
      ("Code Helper", "Yearly", 300000, "software", 40 * DAY, "Bank transfer")]),
    ("Fatuma Said", "fatuma@example.com", True, []),
    ("Daudi Mwakyusa", "daudi@example.com", False,
     [("Transcribe Plus", "Monthly", 15000, "software", 9 * DAY, None)]),
]
# Whose newest order renews an older one.
RENEWING_MEMBER = "daudi@example.com"


def _seed(store):
    now = time.time()
    for name, email, suspended, orders in EXTRA_MEMBERS:
        member = store.add_user(name, email, PASSWORD, verified_at=now - 30 * DAY)
        if suspended:
            member.user["status"] = "suspended"
        for title, plan, amount, kind, age, paid_with in orders:
            order = store.new_order(member, title, plan, amount, kind, now - age)
            if paid_with:
                store.add_payment(member, order, paid_with, "pending", now - age + HOUR)
        if email == RENEWING_MEMBER:
            _seed_renewal(store, member, now)
        member.orders.sort(key=lambda o: -o["_created"])


def _seed_renewal(store, member, now):
    """The member's newest order renews an older, paid one of the same product."""
    renewal = member.orders[0]
    older = store.new_order(member, renewal["title"], renewal["plan"], renewal["_amount"],
                            renewal["_kind"], now - 40 * DAY)
    store.confirm(member, older, now - 40 * DAY, quiet=True)
    renewal["_renews"] = older["order_number"]
    older["_renewed"] = True


def _store_init(self, _original=Store.__init__):
    _original(self)
    _seed(self)


Store.__init__ = _store_init


# ---- views ----------------------------------------------------------------------------------

def _kind(order):
    if order["_kind"] == "software":
        return "subscription" if order["plan"] else "software"
    return order["_kind"]


def _member_orders(store):
    """(member, order) of every member, newest first."""
    pairs = [(m, o) for m in store.members.values() for o in m.orders]
    return sorted(pairs, key=lambda pair: -pair[1]["_created"])


def _order_view(store, member, order):
    methods = {p["id"]: p for p in member.payments}
    payments = [{"id": p["id"], "amount_label": p["amount_label"], "status": p["status"],
                 "method": methods.get(p["id"], {}).get("method", ""),
                 "reference": store.gateway_payments.get(p["id"], {}).get("reference")}
                for p in order["payments"]]
    kind = _kind(order)
    renewed = order.get("_renewed", False)
    return {"id": order["id"], "order_number": order["order_number"], "title": order["title"],
            "customer_name": member.user["name"],
            "customer": {"name": member.user["name"], "email": member.user["email"]},
            "plan": order["plan"], "amount_label": order["amount_label"],
            "status": order["status"], "rejection_reason": order["rejection_reason"],
            "payment_instructions": order["payment_instructions"], "payments": payments,
            "kind": kind, "type_label": KIND_LABELS.get(kind),
            "is_renewal": bool(order.get("_renews")),
            "renews_order_number": order.get("_renews"), "was_renewed": renewed,
            "display_status": "renewed" if renewed else None,
            "display_status_label": "Renewed" if renewed else None,
            "_created": order["_created"]}


def _find_order(store, order_id):
    for member, order in _member_orders(store):
        if order["id"] == order_id:
            return member, order
    raise ApiError(404, "Order not found.")


def _payment_view(store, member, payment):
    order = find(member.orders, "id", payment["_order"])
    view = {k: v for k, v in payment.items()}
    view.update(customer_name=member.user["name"], customer={"email": member.user["email"]},
                order={"order_number": order["order_number"]} if order else None,
                admin_note=payment.get("_note"), proofs=[])
    gateway = store.gateway_payments.get(payment["id"])
    if gateway:
        view["reference"] = gateway["reference"]
    else:  # paid by hand: the member uploaded a picture of the receipt
        view["proofs"] = [{"id": 1, "path": f"/admin/payments/{payment['id']}/proofs/1",
                           "caption": "Payment receipt"}]
    return view


def _find_payment(store, payment_id):
    for member in store.members.values():
        payment = find(member.payments, "id", payment_id)
        if payment:
            return member, payment
    raise ApiError(404, "Payment not found.")


def _subscriptions(store, member, now):
    return [store.view_subscription(s, now) for s in member.subscriptions]


def _user_view(store, member, now):
    user = member.user
    subs = _subscriptions(store, member, now)
    return {"id": user["id"], "name": user["name"], "email": user["email"],
            "status": user.get("status", "active"), "is_admin": user["is_admin"],
            "orders_count": len(member.orders),
            "active_subscriptions_count": sum(1 for s in subs if s["status"] != "expired"),
            "role": "Administrator" if user["is_admin"] else None}


# ---- orders ---------------------------------------------------------------------------------

@route("GET", "/admin/orders", "admin")
def admin_orders(store, req):
    q = req.query
    search = q.get("search", "").strip().lower()
    rows = []
    for member, order in _member_orders(store):
        view = _order_view(store, member, order)
        if q.get("status") and view["status"] != q["status"]:
            continue
        if q.get("kind") and view["kind"] != q["kind"]:
            continue
        if q.get("type") in ("new", "renewal") and \
                view["is_renewal"] != (q["type"] == "renewal"):
            continue
        if search and not any(search in (view[k] or "").lower()
                              for k in ("order_number", "title", "customer_name")):
            continue
        rows.append(view)
    try:
        page = max(1, int(q.get("page", "1")))
    except ValueError:
        raise ApiError(422, "The page must be a number.")
    last = max(1, -(-len(rows) // ORDERS_PER_PAGE))
    start = (page - 1) * ORDERS_PER_PAGE
    return 200, {"data": rows[start:start + ORDERS_PER_PAGE],
                 "meta": {"current_page": page, "last_page": last, "total": len(rows)}}


@route("GET", r"/admin/orders/(\d+)", "admin")
def admin_order(store, req, order_id):
    return 200, {"data": _order_view(store, *_find_order(store, int(order_id)))}


@route("PUT", r"/admin/orders/(\d+)", "admin")
def admin_update_order(store, req, order_id):
    member, order = _find_order(store, int(order_id))
    value = req.body.get("payment_instructions")
    order["payment_instructions"] = value.strip() or None if isinstance(value, str) else None
    return 200, {"data": _order_view(store, member, order), "message": "Order updated."}


@route("POST", r"/admin/orders/(\d+)/reject", "admin")
def admin_reject_order(store, req, order_id):
    member, order = _find_order(store, int(order_id))
    reason = text(req.body, "reason")
    if not reason:
        raise ApiError(422, "A reason is required.", {"reason": ["A reason is required."]})
    order.update(status="rejected", rejection_reason=reason, can_cancel=False)
    store.notify(member, "order", f"Order {order['order_number']} was not approved: {reason}",
                 req.now, order["id"])
    return 200, {"message": "Order disapproved."}


@route("GET", r"/admin/orders/(\d+)/receipt-url", "admin")
def admin_order_receipt(store, req, order_id):
    _, order = _find_order(store, int(order_id))
    if order["status"] != "confirmed":
        raise ApiError(422, "A receipt is ready once the order is confirmed.")
    return 200, {"url": f"{req.origin}/receipts/{order['id']}?key={order['_receipt_key']}"}


@route("DELETE", r"/admin/orders/(\d+)", "admin")
def admin_delete_order(store, req, order_id):
    member, order = _find_order(store, int(order_id))
    if not text(req.body, "reason"):
        raise ApiError(422, "A reason is required.", {"reason": ["A reason is required."]})
    member.orders.remove(order)
    return 200, {"message": "Order deleted."}


# ---- payments -------------------------------------------------------------------------------

@route("GET", "/admin/payments", "admin")
def admin_payments(store, req):
    status = req.query.get("status")
    rows = [_payment_view(store, m, p) for m in store.members.values() for p in m.payments
            if not status or p["status"] == status]
    rows.sort(key=lambda p: -p["_created"])
    return 200, {"data": rows}


@route("GET", r"/admin/payments/(\d+)", "admin")
def admin_payment(store, req, payment_id):
    return 200, {"data": _payment_view(store, *_find_payment(store, int(payment_id)))}


def _settle(store, payment_id, status):
    member, payment = _find_payment(store, payment_id)
    if payment["status"] != "pending":
        raise ApiError(422, "This payment has been reviewed already.")
    order = find(member.orders, "id", payment["_order"])
    if order:
        store.set_payment_status(member, order, payment_id, status)
    else:
        payment["status"] = status
    return member, payment, order


@route("POST", r"/admin/payments/(\d+)/approve", "admin")
def admin_approve_payment(store, req, payment_id):
    member, _, order = _settle(store, int(payment_id), "approved")
    if order and order["status"] == "pending":
        store.confirm(member, order, req.now)
    return 200, {"message": "Payment approved."}


@route("POST", r"/admin/payments/(\d+)/reject", "admin")
def admin_reject_payment(store, req, payment_id):
    member, payment, order = _settle(store, int(payment_id), "rejected")
    reason = text(req.body, "reason")
    payment["_note"] = reason or None
    if order:
        order.update(status="rejected", can_cancel=False,
                     rejection_reason=reason or "The payment could not be confirmed.")
        store.notify(member, "order_payment", f"Your payment for {order['title']} was not "
                                              "accepted.", req.now, order["id"])
    return 200, {"message": "Payment rejected."}


@route("GET", r"/admin/payments/(\d+)/proofs/(\d+)", "admin")
def admin_payment_proof(store, req, payment_id, proof_id):
    _find_payment(store, int(payment_id))
    if int(proof_id) != 1 or int(payment_id) in store.gateway_payments:
        raise ApiError(404, "Not found.")
    return 200, (demo_media.receipt_photo(), "image/png")


# ---- reports --------------------------------------------------------------------------------

@route("GET", "/admin/reports", "admin")
def admin_reports(store, req):
    try:
        months = int(req.query.get("months", "6"))
    except ValueError:
        raise ApiError(422, "The months must be a number.")
    if months not in (3, 6, 12, 24):
        raise ApiError(422, "The months must be 3, 6, 12 or 24.")
    since = req.now - months * 30 * DAY
    orders = [(m, o) for m, o in _member_orders(store) if o["_created"] >= since]
    confirmed = [o for _, o in orders if o["status"] == "confirmed"]
    revenue = sum(o["_amount"] for o in confirmed)

    steps = []
    for back in range(months - 1, -1, -1):
        start = req.now - (back + 1) * 30 * DAY
        end = req.now - back * 30 * DAY
        label = datetime.fromtimestamp(end).strftime("%b")
        inside = [o for _, o in orders if start <= o["_created"] < end]
        by_status = {}
        for order in inside:
            by_status[order["status"]] = by_status.get(order["status"], 0) + 1
        amount = sum(o["_amount"] for o in inside if o["status"] == "confirmed")
        steps.append(({"label": label, "value": amount,
                       "value_label": tzs(amount) if amount else "TZS 0"},
                      {"label": label, "total": len(inside), "by_status": by_status}))

    def table(kinds):
        rows = {}
        for _, order in orders:
            if order["_kind"] not in kinds:
                continue
            row = rows.setdefault(order["title"], {"name": order["title"], "orders": 0,
                                                   "subscriptions": 0, "revenue": 0,
                                                   "status": "active"})
            row["orders"] += 1
            if order["status"] == "confirmed":
                row["revenue"] += order["_amount"]
                row["subscriptions"] += 1 if order["plan"] else 0
        return sorted(rows.values(), key=lambda r: -r["revenue"])

    subscriptions = {"active": 0, "expiring_soon": 0, "expired": 0}
    accounts = {"members": 0, "admins": 0, "suspended": 0}
    for member in store.members.values():
        for sub in _subscriptions(store, member, req.now):
            subscriptions[sub["status"]] += 1
        accounts["admins" if member.user["is_admin"] else "members"] += 1
        accounts["suspended"] += member.user.get("status") == "suspended"
    pending = sum(1 for _, o in orders if o["status"] == "pending")
    return 200, {
        "months": months,
        "totals": {"revenue": revenue, "orders": len(orders)},
        "metrics": [{"label": "Revenue", "value": tzs(revenue) if revenue else "TZS 0"},
                    {"label": "Orders", "value": len(orders)},
                    {"label": "Confirmed", "value": len(confirmed)},
                    {"label": "Pending", "value": pending}],
        "revenue": [r for r, _ in steps], "orders": [o for _, o in steps],
        "products": table({"software"}), "tools": table({"tool"}),
        "subscriptions": subscriptions, "accounts": accounts,
    }


# ---- accounts -------------------------------------------------------------------------------

def _find_member(store, user_id):
    member = store.members.get(user_id)
    if member is None:
        raise ApiError(404, "User not found.")
    return member


@route("GET", "/admin/users", "admin")
def admin_users(store, req):
    search = req.query.get("search", "").strip().lower()
    members = sorted(store.members.values(), key=lambda m: m.user["name"].lower())
    return 200, {"data": [_user_view(store, m, req.now) for m in members
                          if not search or search in m.user["name"].lower()
                          or search in m.user["email"].lower()]}


@route("GET", r"/admin/users/(\d+)", "admin")
def admin_user(store, req, user_id):
    member = _find_member(store, int(user_id))
    view = _user_view(store, member, req.now)
    view["subscriptions"] = [{"product": s["product"], "status": s["status"],
                              "ends_at": day_label(raw["_expires"])}
                             for s, raw in zip(_subscriptions(store, member, req.now),
                                               member.subscriptions)]
    view["orders"] = [_order_view(store, member, o) for o in member.orders[:5]]
    return 200, {"data": view}


@route("POST", r"/admin/users/(\d+)/status", "admin")
def admin_user_status(store, req, user_id):
    member = _find_member(store, int(user_id))
    status = text(req.body, "status")
    if status not in ("active", "suspended"):
        raise ApiError(422, "The status must be active or suspended.",
                       {"status": ["The status must be active or suspended."]})
    if member.user["is_admin"]:
        raise ApiError(422, "An admin account cannot be suspended here.")
    member.user["status"] = status
    return 200, {"message": "User updated."}
