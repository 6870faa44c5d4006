"""The finance section of the demo platform: the PIN gate, the overview, expenses (with receipt
pictures) and capital. One store, `store.finance`, that the money and HR screens extend.
Registered by importing this module.

The finance PIN is `store.finance_pin` (the platform's "Finance PIN" screen sets the same
attribute); the seeded one is printed with the demo accounts. An unlock holds per bearer token
for UNLOCK_SECONDS. A wrong PIN is a 422, repeated misses a 429, and any finance call while
locked a 423: never a 401, which would sign the admin out.
"""

import re
from datetime import date

from demo_api import check, route, text
from demo_store import PRODUCTS, TOOLS, ApiError, Store, add_media, tzs

SEEDED_PIN = "246810"
UNLOCK_SECONDS = 30 * 60
MAX_MISSES = 5
MISS_WINDOW_SECONDS = 60
CATEGORIES = ["Hosting", "Marketing", "Licences", "Salaries", "Office"]
DAY_PATTERN = re.compile(r"^\d{4}-\d{2}-\d{2}$")
RECEIPT_TYPES = {"image/jpeg", "image/png", "image/webp", "image/gif"}
RECEIPT_LIMIT_BYTES = 5 * 1024 * 1024
LOCKED = "Finance is locked. Enter the Finance PIN again."


def set_unlock_minutes(minutes):
    global UNLOCK_SECONDS
    UNLOCK_SECONDS = max(0, minutes) * 60


def pin_line():
    return f"  finance PIN: {SEEDED_PIN}"


# ---- seed -----------------------------------------------------------------------------------

def _lines():
    """The products and tools the books are kept for: key -> label."""
    lines = {f"product:{p['id']}": p["name"] for p in PRODUCTS[:3]}
    lines.update({f"tool:{t['id']}": t["name"] for t in TOOLS[:2]})
    return lines


def _seed(store):
    store.finance_pin = SEEDED_PIN
    finance = {"unlocks": {}, "misses": {}, "lines": _lines(), "expenses": [], "capital": [],
               "income": {"product:1": 1850000.0, "product:2": 420000.0, "tool:101": 96000.0}}
    store.finance = finance
    today = date.today().isoformat()
    for label, amount, category, target, spent_at in (
            ("Cloud servers, March", 250000.0, "Hosting", "product:1", "2025-03-05"),
            ("Ads on social media", 120000.5, "Marketing", "product:2", "2025-03-12"),
            ("Design tool licence", 64000.0, "Licences", None, today),
            ("Printer paper", 15000.0, None, None, None)):
        finance["expenses"].append({
            "id": store.next_id("finance-expense", 1), "label": label, "amount": amount,
            "category": category, "target": target, "description": None,
            "spent_at": spent_at, "receipt": None})
    for label, amount, source, is_loan, target in (
            ("Founders' capital", 3000000.0, "Founders", False, None),
            ("Bank loan", 1500000.0, "CRDB Bank", True, "product:1"),
            ("Grant for tools", 400000.0, None, False, "tool:101")):
        finance["capital"].append({
            "id": store.next_id("finance-capital", 1), "label": label, "amount": amount,
            "source": source, "is_loan": is_loan, "target": target, "notes": None})


def _store_init(self, _original=Store.__init__):
    _original(self)
    _seed(self)


Store.__init__ = _store_init


# ---- the gate -------------------------------------------------------------------------------

def is_unlocked(store, req):
    until = store.finance["unlocks"].get(req.token)
    return until is not None and until > req.now


def require_unlocked(store, req):
    """Every finance call but the status and the unlock goes through here."""
    if not is_unlocked(store, req):
        store.finance["unlocks"].pop(req.token, None)
        raise ApiError(423, LOCKED)


@route("GET", "/admin/finance/status", "admin")
def finance_status(store, req):
    return 200, {"data": {"unlocked": is_unlocked(store, req),
                          "pin_set": getattr(store, "finance_pin", None) is not None}}


@route("POST", "/admin/finance/unlock", "admin")
def finance_unlock(store, req):
    pin = req.body.get("pin")
    misses = [t for t in store.finance["misses"].get(req.token, [])
              if t > req.now - MISS_WINDOW_SECONDS]
    store.finance["misses"][req.token] = misses
    if len(misses) >= MAX_MISSES:
        raise ApiError(429, "Too many attempts. Try again in a minute.")
    if getattr(store, "finance_pin", None) is None:
        raise ApiError(422, "No Finance PIN is set yet.")
    check([("pin", isinstance(pin, str), "The PIN must be a text of 6 digits.")])
    if pin != store.finance_pin:
        misses.append(req.now)
        check([("pin", False, "The PIN is incorrect.")])
    store.finance["misses"].pop(req.token, None)
    store.finance["unlocks"][req.token] = req.now + UNLOCK_SECONDS
    minutes = UNLOCK_SECONDS // 60
    return 200, {"message": f"Finance unlocked for {minutes} minutes."}


# ---- overview -------------------------------------------------------------------------------

def _figures(store, key):
    """Capital, income, expenses and balance of one line, or of everything for None."""
    books = store.finance

    def belongs(entry):
        return key is None or entry["target"] == key

    capital = sum(c["amount"] for c in books["capital"] if belongs(c))
    spent = sum(e["amount"] for e in books["expenses"] if belongs(e))
    income = (sum(books["income"].values()) if key is None else books["income"].get(key, 0.0))
    return {"capital": capital, "income": income, "expenses": spent,
            "balance": capital + income - spent}


@route("GET", "/admin/finance/overview", "admin")
def finance_overview(store, req):
    require_unlocked(store, req)
    rows = [dict(key=key, label=label, **_figures(store, key))
            for key, label in store.finance["lines"].items()]
    return 200, {"data": {"totals": _figures(store, None), "rows": rows}}


@route("GET", "/admin/finance/targets", "admin")
def finance_targets(store, req):
    require_unlocked(store, req)
    return 200, {"data": {"categories": CATEGORIES,
                          "products": [{"id": p["id"], "name": p["name"]} for p in PRODUCTS],
                          "tools": [{"id": t["id"], "name": t["name"]} for t in TOOLS]}}


# ---- expenses and capital -------------------------------------------------------------------

def _target_label(store, key):
    return store.finance["lines"].get(key) if key else None


def _expense_row(store, e):
    return {"id": e["id"], "label": e["label"], "amount_label": tzs(e["amount"]),
            "category": e["category"], "target": _target_label(store, e["target"]),
            "spent_at": e["spent_at"]}


def _capital_row(store, c):
    return {"id": c["id"], "label": c["label"], "amount_label": tzs(c["amount"]),
            "source": c["source"], "is_loan": c["is_loan"],
            "target": _target_label(store, c["target"])}


def _entry(store, kind, entry_id):
    for entry in store.finance[kind]:
        if entry["id"] == int(entry_id):
            return entry
    raise ApiError(404, "That entry does not exist.")


def _amount(value):
    """A JSON number, or the text of one in a multipart form."""
    if isinstance(value, bool):
        return None
    if isinstance(value, (int, float)):
        return float(value)
    if isinstance(value, str):
        try:
            return float(value.strip())
        except ValueError:
            return None
    return None


def _expense_fields(body):
    amount = _amount(body.get("amount"))
    category = body.get("category")
    spent_at = text(body, "spent_at")
    check([("label", bool(text(body, "label")), "The label field is required."),
           ("amount", amount is not None and amount > 0, "The amount must be above 0."),
           ("category", category is None or category in CATEGORIES,
            "Choose one of the categories."),
           ("spent_at", bool(DAY_PATTERN.match(spent_at)), "The date must be a day.")])
    return {"label": text(body, "label"), "amount": amount, "category": category,
            "description": text(body, "description") or None, "spent_at": spent_at}


def _capital_fields(body):
    amount = _amount(body.get("amount"))
    check([("label", bool(text(body, "label")), "The label field is required."),
           ("amount", amount is not None and amount > 0, "The amount must be above 0."),
           ("is_loan", isinstance(body.get("is_loan", False), bool),
            "The loan flag must be true or false.")])
    return {"label": text(body, "label"), "amount": amount,
            "source": text(body, "source") or None, "is_loan": body.get("is_loan", False),
            "notes": text(body, "notes") or None}


def _reason(req):
    check([("reason", bool(text(req.body, "reason")), "Give a reason for the deletion.")])


@route("GET", "/admin/finance/expenses", "admin")
def expense_list(store, req):
    require_unlocked(store, req)
    newest = sorted(store.finance["expenses"], key=lambda e: (e["spent_at"] or "", e["id"]),
                    reverse=True)
    return 200, {"data": [_expense_row(store, e) for e in newest]}


@route("GET", r"/admin/finance/expenses/(\d+)", "admin")
def expense_detail(store, req, entry_id):
    require_unlocked(store, req)
    e = _entry(store, "expenses", entry_id)
    receipt = f"/media/finance-receipt-{e['id']}" if e["receipt"] else None
    return 200, {"data": {"id": e["id"], "label": e["label"], "amount": e["amount"],
                          "category": e["category"], "description": e["description"],
                          "spent_at": e["spent_at"], "receipt_url": receipt}}


@route("POST", "/admin/finance/expenses", "admin")
def expense_create(store, req):
    require_unlocked(store, req)
    body = req.form if req.form or req.files else req.body
    fields = _expense_fields(body)
    receipt = req.files.get("receipt")
    if receipt is not None:
        name, content_type, data = receipt
        check([("receipt", content_type in RECEIPT_TYPES, "The receipt must be a picture."),
               ("receipt", len(data) <= RECEIPT_LIMIT_BYTES,
                "The receipt may not be larger than 5 MB.")])
    entry = dict(fields, id=store.next_id("finance-expense", 1), target=None, receipt=None)
    if receipt is not None:
        entry["receipt"] = receipt[0]
        add_media(f"/media/finance-receipt-{entry['id']}", receipt[2], receipt[1])
    store.finance["expenses"].append(entry)
    return 201, {"message": "Expense recorded.", "data": _expense_row(store, entry)}


@route("PUT", r"/admin/finance/expenses/(\d+)", "admin")
def expense_update(store, req, entry_id):
    require_unlocked(store, req)
    entry = _entry(store, "expenses", entry_id)
    entry.update(_expense_fields(req.body))
    return 200, {"message": "Expense updated.", "data": _expense_row(store, entry)}


@route("DELETE", r"/admin/finance/expenses/(\d+)", "admin")
def expense_delete(store, req, entry_id):
    require_unlocked(store, req)
    entry = _entry(store, "expenses", entry_id)
    _reason(req)
    store.finance["expenses"].remove(entry)
    return 200, {"message": "Expense deleted."}


@route("GET", "/admin/finance/capital", "admin")
def capital_list(store, req):
    require_unlocked(store, req)
    return 200, {"data": [_capital_row(store, c) for c in reversed(store.finance["capital"])]}


@route("GET", r"/admin/finance/capital/(\d+)", "admin")
def capital_detail(store, req, entry_id):
    require_unlocked(store, req)
    c = _entry(store, "capital", entry_id)
    return 200, {"data": {"id": c["id"], "label": c["label"], "amount": c["amount"],
                          "source": c["source"], "is_loan": c["is_loan"], "notes": c["notes"]}}


@route("POST", "/admin/finance/capital", "admin")
def capital_create(store, req):
    require_unlocked(store, req)
    entry = dict(_capital_fields(req.body), id=store.next_id("finance-capital", 1), target=None)
    store.finance["capital"].append(entry)
    return 201, {"message": "Capital recorded.", "data": _capital_row(store, entry)}


@route("PUT", r"/admin/finance/capital/(\d+)", "admin")
def capital_update(store, req, entry_id):
    require_unlocked(store, req)
    entry = _entry(store, "capital", entry_id)
    entry.update(_capital_fields(req.body))
    return 200, {"message": "Capital updated.", "data": _capital_row(store, entry)}


@route("DELETE", r"/admin/finance/capital/(\d+)", "admin")
def capital_delete(store, req, entry_id):
    require_unlocked(store, req)
    entry = _entry(store, "capital", entry_id)
    _reason(req)
    store.finance["capital"].remove(entry)
    return 200, {"message": "Capital entry deleted."}
