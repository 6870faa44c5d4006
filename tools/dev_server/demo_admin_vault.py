"""The shared-accounts vault and the admin team of the demo platform, under "/admin/accounts"
and "/admin/team". Registered by importing this module.

Credentials are kept as given and returned only by a reveal, which the activity log records;
neither the lists nor the log ever carry them. The signed-in admin is the team's super admin.
"""

import time
from datetime import date, timedelta

from demo_api import check, new_account, route, text
from demo_store import DAY, PRODUCTS, ApiError, Store, find

EXPIRING_DAYS = 7
STATUSES = ("available", "assigned", "suspended", "maintenance", "expired", "archived")
ROLES = {"super_admin": "Super admin", "admin": "Admin", "support": "Support",
         "finance": "Finance"}
PERMISSION_GROUPS = [
    {"group": "Customers", "permissions": [
        {"key": "users.view", "label": "See users"},
        {"key": "users.manage", "label": "Suspend and reactivate users"},
        {"key": "support.reply", "label": "Answer support messages"}]},
    {"group": "Money", "permissions": [
        {"key": "orders.manage", "label": "Review orders"},
        {"key": "payments.review", "label": "Approve and reject payments"},
        {"key": "finance.view", "label": "See finance"}]},
    {"group": "Company", "permissions": [
        {"key": "vault.manage", "label": "Keep shared accounts"},
        {"key": "team.manage", "label": "Add and remove admins"}]},
]
PERMISSION_KEYS = {p["key"] for g in PERMISSION_GROUPS for p in g["permissions"]}

# (name, product id, status, plan, bought days ago, runs for days, cost, currency, auto-renew,
#  credentials, customers using it)
SEED_ACCOUNTS = [
    ("Writing team 1", 1, "assigned", "Pro - monthly", 26, 30, 20, "USD", True,
     "writing1@company.example / Pw-2291", ["Amina Mushi", "Neema Mrema"]),
    ("Writing team 2", 1, "available", "Pro - yearly", 200, 365, 199.99, "USD", False,
     "writing2@company.example / Pw-7731", []),
    ("Studio shared", 2, "available", "Creator plan", 40, 30, 45000, "TZS", False,
     "studio@company.example / Pw-1180", ["Baraka Otieno"]),
    ("Code seat A", 3, "maintenance", None, None, None, None, None, False, None, []),
    ("Transcribe main", 4, "suspended", "Business - quarterly", 85, 90, 150000.6, "TZS", True,
     "{\"user\": \"transcribe@company.example\", \"key\": \"tr-5521\"}", []),
]


def _today():
    return date.today()


def _day(text_value):
    try:
        return date.fromisoformat(text_value) if text_value else None
    except (TypeError, ValueError):
        return None


def _seed(store):
    store.vault = []
    store.vault_log = []  # (moment, admin id, account id): who revealed what, never the text
    today = _today()
    for (name, product_id, status, plan, bought_ago, runs, cost, currency, renews, secret,
         users) in SEED_ACCOUNTS:
        bought = today - timedelta(days=bought_ago) if bought_ago is not None else None
        ends = bought + timedelta(days=runs) if bought and runs else None
        account = {"id": store.next_id("vault", 301), "name": name, "product_id": product_id,
                   "status": status, "description": None, "plan_name": plan,
                   "purchased_at": bought.isoformat() if bought else None,
                   "expires_at": ends.isoformat() if ends else None, "cost": cost,
                   "cost_currency": currency, "auto_renew": renews, "_credentials": secret,
                   "_users": users}
        store.vault.append(account)
    store.vault[0]["description"] = "Shared by the writing course groups."

    # The demo's admin holds every permission; a second admin answers support.
    store.team = {}
    for member in store.members.values():
        if member.user["is_admin"]:
            store.team[member.user["id"]] = {"role": "super_admin", "permissions": []}
    helper = store.add_user("Halima Mushi", "halima@example.com", "demo1234",
                            verified_at=time.time() - 60 * DAY, is_admin=True)
    store.team[helper.user["id"]] = {"role": "support",
                                     "permissions": ["users.view", "support.reply"]}


def _store_init(self, _original=Store.__init__):
    _original(self)
    _seed(self)


Store.__init__ = _store_init


# ---- shared accounts ------------------------------------------------------------------------

def _product_name(product_id):
    product = find(PRODUCTS, "id", product_id)
    return product["name"] if product else None


def _plan_view(account):
    ends = _day(account["expires_at"])
    if ends is None:
        return None, "unknown"
    left = (ends - _today()).days
    if left < 0:
        return left, "expired"
    return left, "expiring" if left <= EXPIRING_DAYS else "active"


def _account_view(account):
    left, state = _plan_view(account)
    users = account["_users"]
    return {**account, "product": _product_name(account["product_id"]),
            "has_credentials": bool(account["_credentials"]), "days_left": left,
            "plan_state": state, "users": len(users),
            "subscriptions": [{"id": 900 + i, "status": "active", "user": user}
                              for i, user in enumerate(users)]}


def _find_account(store, account_id):
    account = find(store.vault, "id", int(account_id))
    if account is None:
        raise ApiError(404, "Account not found.")
    return account


def _read_body(body, creating):
    """The account's fields from a create or update body, checked as the platform does."""
    product_id = body.get("product_id")
    status = body.get("status")
    cost = body.get("cost")
    currency = text(body, "cost_currency").upper()
    bought, ends = body.get("purchased_at"), body.get("expires_at")
    check([
        ("product_id", isinstance(product_id, int) and _product_name(product_id) is not None,
         "Choose a product."),
        ("status", status in STATUSES and not (creating and status in ("assigned", "expired")),
         "The selected status is invalid."),
        ("purchased_at", bought is None or _day(bought) is not None,
         "The bought on day is not a valid date."),
        ("expires_at", ends is None or _day(ends) is not None,
         "The ends on day is not a valid date."),
        ("cost", cost is None or (isinstance(cost, (int, float)) and cost >= 0),
         "The cost must be a positive number."),
        ("cost_currency", len(currency) == 3, "The currency must be a three-letter code."),
    ])
    fields = {"product_id": product_id, "name": text(body, "name"),
              "description": text(body, "description") or None, "status": status,
              "plan_name": text(body, "plan_name") or None, "purchased_at": bought,
              "expires_at": ends, "cost": cost, "cost_currency": currency,
              "auto_renew": body.get("auto_renew") is True}
    if isinstance(body.get("credentials"), str) and body["credentials"].strip():
        fields["_credentials"] = body["credentials"].strip()
    return fields


@route("GET", "/admin/accounts", "admin")
def vault_accounts(store, req):
    status = req.query.get("status")
    return 200, {"data": [_account_view(a) for a in store.vault
                          if not status or a["status"] == status]}


@route("GET", "/admin/accounts/targets", "admin")
def vault_targets(store, req):
    return 200, {"data": {"products": [{"id": p["id"], "name": p["name"]} for p in PRODUCTS]}}


@route("GET", "/admin/accounts/plans", "admin")
def vault_plans(store, req):
    word = req.query.get("filter", "all")
    if word not in ("all", "expiring", "expired", "active", "unknown"):
        raise ApiError(422, "The selected filter is invalid.")
    views = [_account_view(a) for a in store.vault if a["status"] != "archived"]
    counts = {"active": 0, "expiring": 0, "expired": 0, "unknown": 0}
    paid = {}
    for view in views:
        counts[view["plan_state"]] += 1
        if view["cost"] is not None:
            code = view["cost_currency"] or "TZS"
            paid[code] = paid.get(code, 0) + view["cost"]
    rows = [v for v in views if word == "all" or v["plan_state"] == word]
    rows.sort(key=lambda v: (v["days_left"] is None, v["days_left"] or 0))
    return 200, {"data": rows, "meta": {"total": len(views), **counts,
                                        "expiring_days": EXPIRING_DAYS,
                                        "cost_by_currency": paid}}


@route("GET", r"/admin/accounts/(\d+)", "admin")
def vault_account(store, req, account_id):
    return 200, {"data": _account_view(_find_account(store, account_id))}


@route("POST", "/admin/accounts", "admin")
def vault_create(store, req):
    fields = _read_body(req.body, creating=True)
    account = {"id": store.next_id("vault", 301), "_credentials": None, "_users": [], **fields}
    store.vault.append(account)
    return 201, {"data": {"id": account["id"]}, "message": "Account created."}


@route("PUT", r"/admin/accounts/(\d+)", "admin")
def vault_update(store, req, account_id):
    account = _find_account(store, account_id)
    account.update(_read_body(req.body, creating=False))
    return 200, {"data": _account_view(account), "message": "Saved."}


@route("POST", r"/admin/accounts/(\d+)/archive", "admin")
def vault_archive(store, req, account_id):
    account = _find_account(store, account_id)
    if account["status"] == "assigned":
        raise ApiError(422, "An assigned account cannot be archived.")
    account["status"] = "archived"
    return 200, {"message": "Account archived."}


@route("POST", r"/admin/accounts/(\d+)/reveal", "admin")
def vault_reveal(store, req, account_id):
    account = _find_account(store, account_id)
    store.vault_log.append((req.now, req.member.user["id"], account["id"]))
    return 200, {"data": {"credentials": account["_credentials"]}}


# ---- team -----------------------------------------------------------------------------------

def _team_member(store, member, me):
    entry = store.team.get(member.user["id"], {"role": "admin", "permissions": []})
    return {"id": member.user["id"], "name": member.user["name"],
            "email": member.user["email"], "role": entry["role"],
            "role_label": ROLES.get(entry["role"], entry["role"]),
            "is_super_admin": entry["role"] == "super_admin",
            "permissions": entry["permissions"], "is_self": member is me}


def _admin(store, user_id, me):
    member = store.members.get(int(user_id))
    if member is None or not member.user["is_admin"]:
        raise ApiError(404, "Admin not found.")
    if member is me:
        raise ApiError(422, "You cannot change your own admin access.")
    return member


def _role_and_permissions(body):
    role = body.get("role")
    permissions = body.get("permissions")
    check([
        ("role", role in ROLES, "The selected role is invalid."),
        ("permissions", isinstance(permissions, list)
         and all(p in PERMISSION_KEYS for p in permissions),
         "The selected permissions are invalid."),
    ])
    return role, [] if role == "super_admin" else list(dict.fromkeys(permissions))


@route("GET", "/admin/team", "admin")
def team(store, req):
    admins = [m for m in store.members.values() if m.user["is_admin"]]
    return 200, {"data": [_team_member(store, m, req.member) for m in admins],
                 "meta": {"groups": PERMISSION_GROUPS, "roles": ROLES}}


@route("POST", "/admin/team", "admin")
def team_create(store, req):
    name, email, password = new_account(store, req.body)
    role, permissions = _role_and_permissions(req.body)
    member = store.add_user(name, email, password, verified_at=req.now, is_admin=True)
    store.team[member.user["id"]] = {"role": role, "permissions": permissions}
    return 201, {"message": "Admin added."}


@route("PUT", r"/admin/team/(\d+)", "admin")
def team_update(store, req, user_id):
    member = _admin(store, user_id, req.member)
    role, permissions = _role_and_permissions(req.body)
    store.team[member.user["id"]] = {"role": role, "permissions": permissions}
    return 200, {"message": "Saved."}


@route("DELETE", r"/admin/team/(\d+)", "admin")
def team_revoke(store, req, user_id):
    member = _admin(store, user_id, req.member)
    member.user["is_admin"] = False
    store.team.pop(member.user["id"], None)
    return 200, {"message": "Admin access revoked."}
