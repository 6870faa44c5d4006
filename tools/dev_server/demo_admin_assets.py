"""The company assets register of the demo platform, under "/admin/assets": what the company
pays for again and again, with its vendor, dates, billing cycle, cost and the admin who looks
after it. Registered by importing this module.

Every admin may manage the register. An asset's state comes from its end date: ended,
ending within 30 days, running, or never ending. Renewing marks it bought today and moves its
end one billing cycle on.
"""

import re
from datetime import date, timedelta

from demo_api import route, text
from demo_store import ApiError, Store, validation_error

ASSETS_PER_PAGE = 8
SOON_DAYS = 30
CATEGORIES = {"domain": "Domain", "hosting": "Hosting", "software": "Software licence",
              "subscription": "Subscription", "equipment": "Equipment", "other": "Other"}
# Cycle: (label, months it runs).
CYCLES = {"monthly": ("Monthly", 1), "quarterly": ("Quarterly", 3), "yearly": ("Yearly", 12),
          "biennial": ("Every two years", 24)}
STATES = ("expired", "soon", "active", "no_expiry")
NAME_LIMIT = 150
TEXT_LIMIT = 500

# (name, category, vendor, link, account, bought days ago, ends in days or None, cycle, cost,
#  currency, renews by itself, keeper's index among the admins or None, notes)
ASSETS = [
    ("vantiro.co.tz", "domain", "Kilima Hosting", "https://kilima.example/domains",
     "admin@vantiro.co.tz", 340, 25, "yearly", 35000, "TZS", True, 0,
     "The main site's domain. Renew early: it must never lapse."),
    ("orlavane.com", "domain", "Global Names", "https://names.example/account",
     "it@orlavane.com", 400, -3, "yearly", 12.5, "USD", False, 1, None),
    ("Web server (VPS)", "hosting", "Kilima Hosting", "https://kilima.example/vps",
     "admin@vantiro.co.tz", 20, 10, "monthly", 85000, "TZS", True, 0, None),
    ("Backup storage", "hosting", "Cloud Vault", "ftp://files.cloudvault.example/billing",
     "backups@orlavane.com", 60, 120, "quarterly", 45, "USD", False, None,
     "Their billing page is only on the old file server."),
    ("Office suite (10 seats)", "software", "Suite Co", "https://suite.example/admin",
     "it@orlavane.com", 200, 165, "yearly", 1200, "USD", True, 2, None),
    ("Design tool", "software", "Pixel Works", None, "design@orlavane.com", 35, -5, "monthly",
     15, "EUR", False, None, None),
    ("Accounting package", "software", "Hesabu Ltd", "https://hesabu.example",
     "finance@orlavane.com", 90, 275, "yearly", 600000, "TZS", False, 2, None),
    ("Video meeting plan", "subscription", "MeetNow", "https://meetnow.example/billing",
     "team@orlavane.com", 15, 15, "monthly", 20, "USD", True, 1, None),
    ("SMS bundle", "subscription", "Tuma SMS", "https://tuma.example", None, 70, 20,
     "quarterly", 150000, "TZS", False, 0, None),
    ("Office laptop (support)", "equipment", "Duka la Kompyuta", None, None, 500, None,
     "yearly", 1850000, "TZS", False, 1, "Bought outright; the warranty card is in the safe."),
    ("Company stamp", "other", None, None, None, 800, None, "yearly", None, "TZS", False, None,
     None),
    ("vantiro.africa", "domain", "Global Names", "https://names.example/account",
     "it@orlavane.com", 730, 400, "biennial", 30, "USD", False, None, None),
]


def _store_init(self, _original=Store.__init__):
    _original(self)
    _seed(self)


Store.__init__ = _store_init


def _admins(store):
    return sorted((m for m in store.members.values() if m.user["is_admin"]),
                  key=lambda m: m.user["id"])


def _seed(store):
    today = date.today()
    admins = _admins(store)
    store.assets = []
    for (name, category, vendor, link, account, bought_ago, ends_in, cycle, cost, currency,
         auto_renew, keeper, notes) in ASSETS:
        store.assets.append({
            "id": store.next_id("asset", 701), "name": name, "category": category,
            "vendor": vendor, "purchase_url": link, "account": account,
            "purchased_at": (today - timedelta(days=bought_ago)).isoformat(),
            "expires_at": (today + timedelta(days=ends_in)).isoformat()
            if ends_in is not None else None,
            "billing_cycle": cycle, "cost": cost, "currency": currency,
            "auto_renew": auto_renew,
            "responsible_id": admins[keeper].user["id"]
            if keeper is not None and keeper < len(admins) else None,
            "notes": notes})


def _days_left(asset):
    if not asset["expires_at"]:
        return None
    return (date.fromisoformat(asset["expires_at"]) - date.today()).days


def _state(asset):
    days = _days_left(asset)
    if days is None:
        return "no_expiry"
    if days < 0:
        return "expired"
    return "soon" if days <= SOON_DAYS else "active"


def _view(store, asset):
    keeper = store.members.get(asset["responsible_id"])
    titles = getattr(store, "job_titles", {})
    return dict({k: v for k, v in asset.items()},
                category_label=CATEGORIES.get(asset["category"], asset["category"]),
                cycle_label=CYCLES.get(asset["billing_cycle"], (asset["billing_cycle"],))[0],
                state=_state(asset), days_left=_days_left(asset),
                responsible_name=keeper.user["name"] if keeper else None,
                responsible_job_title=titles.get(asset["responsible_id"]) if keeper else None,
                can_renew=asset["expires_at"] is not None)


def _find(store, asset_id):
    asset = next((a for a in store.assets if a["id"] == asset_id), None)
    if asset is None:
        raise ApiError(404, "Asset not found.")
    return asset


def _in_state(asset, status):
    state = _state(asset)
    if status == "all":
        return True
    if status == "attention":
        return state in ("expired", "soon")
    return state == status


def _optional_text(body, key, errors, limit=TEXT_LIMIT):
    value = body.get(key)
    if value is None:
        return None
    if not isinstance(value, str):
        errors[key] = [f"The {key.replace('_', ' ')} must be text."]
        return None
    value = value.strip()
    if len(value) > limit:
        errors[key] = [f"The {key.replace('_', ' ')} may not be longer than {limit} characters."]
    return value or None


def _day(body, key, errors):
    value = body.get(key)
    if value is None:
        return None
    try:
        return date.fromisoformat(value).isoformat()
    except (TypeError, ValueError):
        errors[key] = [f"The {key.replace('_', ' ')} is not a valid date."]
        return None


def _checked(store, body):
    """The asset's fields from a create or update body, or a 422 naming every bad one."""
    errors = {}
    name = text(body, "name")
    if not name:
        errors["name"] = ["The name field is required."]
    elif len(name) > NAME_LIMIT:
        errors["name"] = [f"The name may not be longer than {NAME_LIMIT} characters."]
    category = body.get("category")
    if category not in CATEGORIES:
        errors["category"] = ["The selected category is invalid."]
    vendor = _optional_text(body, "vendor", errors)
    link = _optional_text(body, "purchase_url", errors)
    account = _optional_text(body, "account", errors)
    purchased_at = _day(body, "purchased_at", errors)
    expires_at = _day(body, "expires_at", errors)
    cycle = body.get("billing_cycle")
    if cycle not in CYCLES:
        errors["billing_cycle"] = ["The selected billing cycle is invalid."]
    cost = body.get("cost")
    if cost is not None and (isinstance(cost, bool) or not isinstance(cost, (int, float))
                             or cost < 0):
        errors["cost"] = ["The cost must be a number of at least 0."]
    currency = body.get("currency")
    if not isinstance(currency, str) or not re.fullmatch(r"[A-Z]{3}", currency):
        errors["currency"] = ["The currency must be a code of three capital letters."]
    auto_renew = body.get("auto_renew")
    if not isinstance(auto_renew, bool):
        errors["auto_renew"] = ["The auto renew field must be true or false."]
    keeper = body.get("responsible_id")
    admin_ids = {m.user["id"] for m in _admins(store)}
    if keeper is not None and (isinstance(keeper, bool) or keeper not in admin_ids):
        errors["responsible_id"] = ["The selected admin is invalid."]
    notes = _optional_text(body, "notes", errors, limit=5000)
    if errors:
        raise validation_error(errors)
    return {"name": name, "category": category, "vendor": vendor, "purchase_url": link,
            "account": account, "purchased_at": purchased_at, "expires_at": expires_at,
            "billing_cycle": cycle, "cost": cost, "currency": currency,
            "auto_renew": auto_renew, "responsible_id": keeper, "notes": notes}


@route("GET", "/admin/assets", "admin")
def admin_assets(store, req):
    q = req.query
    status = q.get("status", "all")
    if status not in ("all", "attention") + STATES:
        raise ApiError(422, "The status must be all, attention, expired, soon, active or "
                            "no_expiry.")
    try:
        page = max(1, int(q.get("page", "1")))
    except ValueError:
        raise ApiError(422, "The page must be a number.")
    category = q.get("category")
    search = q.get("q", "").strip().lower()

    def matches(asset):
        if category and asset["category"] != category:
            return False
        return not search or any(search in (asset[k] or "").lower()
                                 for k in ("name", "vendor", "account"))

    chosen = [a for a in store.assets if matches(a)]
    rows = sorted((a for a in chosen if _in_state(a, status)),
                  key=lambda a: (_days_left(a) is None, _days_left(a) or 0, a["name"]))
    last = max(1, -(-len(rows) // ASSETS_PER_PAGE))
    start = (page - 1) * ASSETS_PER_PAGE
    counts = {"all": len(chosen),
              "attention": sum(_in_state(a, "attention") for a in chosen)}
    counts.update({s: sum(_state(a) == s for a in chosen) for s in STATES})
    return 200, {"data": [_view(store, a) for a in rows[start:start + ASSETS_PER_PAGE]],
                 "meta": {"current_page": page, "last_page": last, "total": len(rows),
                          "counts": counts, "categories": CATEGORIES, "can_manage": True}}


@route("GET", "/admin/assets/options", "admin")
def admin_asset_options(store, req):
    titles = getattr(store, "job_titles", {})
    return 200, {"categories": CATEGORIES,
                 "cycles": {key: label for key, (label, _) in CYCLES.items()},
                 "admins": [{"id": m.user["id"], "name": m.user["name"],
                             "job_title": titles.get(m.user["id"])} for m in _admins(store)]}


@route("GET", r"/admin/assets/(\d+)", "admin")
def admin_asset(store, req, asset_id):
    return 200, {"data": _view(store, _find(store, int(asset_id)))}


@route("POST", "/admin/assets", "admin")
def admin_create_asset(store, req):
    asset = dict(_checked(store, req.body), id=store.next_id("asset", 701))
    store.assets.append(asset)
    return 201, {"data": _view(store, asset), "message": "Asset added."}


@route("PUT", r"/admin/assets/(\d+)", "admin")
def admin_update_asset(store, req, asset_id):
    asset = _find(store, int(asset_id))
    asset.update(_checked(store, req.body))
    return 200, {"data": _view(store, asset), "message": "Asset saved."}


@route("DELETE", r"/admin/assets/(\d+)", "admin")
def admin_delete_asset(store, req, asset_id):
    store.assets.remove(_find(store, int(asset_id)))
    return 200, {"message": "Asset deleted."}


def _months_on(day, months):
    month = day.month - 1 + months
    year, month = day.year + month // 12, month % 12 + 1
    for last in (31, 30, 29, 28):
        try:
            return date(year, month, min(day.day, last))
        except ValueError:
            continue
    raise ValueError("no such day")


@route("POST", r"/admin/assets/(\d+)/renew", "admin")
def admin_renew_asset(store, req, asset_id):
    asset = _find(store, int(asset_id))
    if not asset["expires_at"]:
        raise ApiError(422, "This asset never ends, so there is nothing to renew.")
    months = CYCLES.get(asset["billing_cycle"], ("", 12))[1]
    ends = _months_on(date.fromisoformat(asset["expires_at"]), months)
    asset.update(purchased_at=date.today().isoformat(), expires_at=ends.isoformat())
    return 200, {"message": f"Renewed. It now ends on {ends.strftime('%-d %b %Y')}."}
