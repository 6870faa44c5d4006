"""The finance start date of the demo books: the day counting starts, the money counted in
each account on any day, and the records from before that day ("unorganised data"), paged.
Registered by importing this module (demo_finance_money does).
"""

from datetime import date, timedelta

import demo_finance
import demo_finance_money as money
from demo_api import check, route, text
from demo_store import ApiError, Store, tzs as tzs_text

PAGE_SIZE = 10
TABS = ("summary", "sales", "expenses", "capital", "repayments", "transfers", "given")


def day_label(day):
    value = date.fromisoformat(day)
    return f"{value.day} {value.strftime('%b %Y')}"


def _history(store):
    """Records kept before the demo's books began, each with the line it belongs to."""
    keys = list(store.finance["lines"])
    names = store.finance["lines"]
    first = date(2024, 7, 1)
    rows = {tab: [] for tab in TABS if tab != "summary"}
    for i in range(24):
        key = keys[i % len(keys)]
        rows["sales"].append({"label": "Sale of " + names[key], "target": key,
                              "date": (first + timedelta(days=7 * i)).isoformat(),
                              "detail": ("M-Pesa", "Card", "Bank transfer")[i % 3],
                              "amount": 45000.0 + 2500 * (i % 5)})
    for i in range(12):
        key = keys[i % 2]
        rows["expenses"].append({"label": "Hosting", "target": key,
                                 "date": (first + timedelta(days=30 * i + 4)).isoformat(),
                                 "detail": "Hosting", "amount": 80000.0})
    for label, day, source, amount in (("Seed money", "2024-06-01", "Founders", 2000000.0),
                                       ("Bank overdraft", "2024-09-15", "CRDB Bank", 500000.0)):
        rows["capital"].append({"label": label, "target": keys[0], "date": day,
                                "detail": source, "amount": amount})
    for i in range(8):
        rows["repayments"].append({"label": "Loan repayment", "target": keys[0],
                                   "date": date(2024 + (9 + i) // 12, (9 + i) % 12 + 1,
                                                1).isoformat(),
                                   "detail": "CRDB Bank", "amount": 125000.0})
    for i, key in enumerate(keys[:2]):
        rows["given"].append({"label": "Money given to " + names[key], "target": key,
                              "date": date(2024, 11, 5 + i).isoformat(), "detail": "Cash box",
                              "amount": 60000.0})
    return rows


def _seed(store):
    store.finance["counts"] = {}
    store.finance["history"] = _history(store)


def _store_init(self, _original=Store.__init__):
    _original(self)
    _seed(self)


Store.__init__ = _store_init


def records_on(store, account, day):
    """What the account's records say it held at the end of `day`."""
    return sum(line["amount"] for line in money._lines_of(store, account) if line["date"] <= day)


def counted_on(store, day, account_id):
    return store.finance["counts"].get(day, {}).get(account_id)


def _day_query(req):
    day = req.query.get("date")
    if day is not None:
        check([("date", bool(demo_finance.DAY_PATTERN.match(day)), "The date must be a day.")])
    return day


@route("GET", "/admin/finance/start", "admin")
def start_read(store, req):
    demo_finance.require_unlocked(store, req)
    start = store.finance.get("start")
    day = _day_query(req) or start
    accounts = []
    for account in store.finance["accounts"]:
        row = {"id": account["id"], "name": account["name"], "is_active": account["is_active"],
               "records": records_on(store, account, day or date.today().isoformat())}
        counted = counted_on(store, day, account["id"]) if day else None
        if counted is not None:
            row["counted"] = counted
        accounts.append(row)
    reply = {"start": start, "accounts": accounts}
    if start is not None:
        reply["start_label"] = day_label(start)
    if day is not None:
        reply["date"] = day
    return 200, reply


@route("PUT", "/admin/finance/start", "admin")
def start_save(store, req):
    demo_finance.require_unlocked(store, req)
    day = text(req.body, "start_date")
    balances = req.body.get("balances")
    ids = {a["id"] for a in store.finance["accounts"]}
    check([("start_date", bool(demo_finance.DAY_PATTERN.match(day)), "The date must be a day."),
           ("start_date", day <= date.today().isoformat(), "The date cannot be in the future."),
           ("balances", isinstance(balances, dict), "The balances must be an object.")])
    counts = {}
    for key, value in balances.items():
        check([("balances", key.isdigit() and int(key) in ids,
                "Each balance must name an account."),
               ("balances", value is None
                or (isinstance(value, (int, float)) and not isinstance(value, bool)),
                "Each balance must be an amount or empty.")])
        if value is not None:
            counts[int(key)] = float(value)
    store.finance["start"] = day
    store.finance["counts"][day] = counts
    money._log(store, req, "changed", "Finance start date set", day_label(day))
    return 200, {"message": f"Finance now counts from {day_label(day)}."}


@route("DELETE", "/admin/finance/start", "admin")
def start_clear(store, req):
    demo_finance.require_unlocked(store, req)
    if store.finance.get("start") is None:
        raise ApiError(422, "No start date is set.")
    store.finance["start"] = None
    money._log(store, req, "removed", "Finance start date removed", "")
    return 200, {"message": "Finance counts every record again."}


def _earlier(store, tab, start):
    if tab == "transfers":
        return [{"label": "Transfer", "date": t["transferred_at"],
                 "detail": money._name(store, t["from_account_id"]) + " → "
                 + money._name(store, t["to_account_id"]),
                 "amount": t["amount"]}
                for t in store.finance["transfers"] if t["transferred_at"] < start]
    rows = [r for r in store.finance["history"][tab] if r["date"] < start]
    if tab == "expenses":
        rows += [{"label": e["label"], "target": e["target"], "date": e["spent_at"],
                  "detail": e["category"], "amount": e["amount"]}
                 for e in store.finance["expenses"] if e["spent_at"] and e["spent_at"] < start]
    return sorted(rows, key=lambda r: r["date"], reverse=True)


def _summary(store, start):
    def total(tab, key=None):
        return sum(r["amount"] for r in _earlier(store, tab, start)
                   if key is None or r.get("target") == key)

    def figures(key=None):
        capital, income = total("capital", key), total("sales", key)
        spent = total("expenses", key) + total("repayments", key)
        return {"capital": capital, "income": income, "expenses": spent,
                "balance": capital + income - spent}

    rows = [dict(label=label, **figures(key)) for key, label in store.finance["lines"].items()]
    accounts = []
    for account in store.finance["accounts"]:
        row = {"name": account["name"], "balance": records_on(store, account, start)}
        counted = counted_on(store, start, account["id"])
        if counted is not None:
            row["counted_at_start"] = counted
        accounts.append(row)
    return rows, figures(), accounts


@route("GET", "/admin/finance/unorganised", "admin")
def unorganised(store, req):
    demo_finance.require_unlocked(store, req)
    tab = req.query.get("tab", "")
    if tab not in TABS:
        raise ApiError(404, "That tab does not exist.")
    try:
        page = max(1, int(req.query.get("page", "1")))
    except ValueError:
        page = 1
    start = store.finance.get("start")
    if start is None:
        return 200, {"start": None, "data": []}
    reply = {"start": start, "start_label": day_label(start)}
    if tab == "summary":
        rows, totals, accounts = _summary(store, start)
        reply.update(data=rows, totals=totals, accounts=accounts)
        return 200, reply
    rows = [{k: v for k, v in r.items() if k != "target"} for r in _earlier(store, tab, start)]
    last = max(1, -(-len(rows) // PAGE_SIZE))
    reply["data"] = rows[(page - 1) * PAGE_SIZE:page * PAGE_SIZE]
    reply["meta"] = {"current_page": page, "last_page": last, "total": len(rows)}
    return 200, reply
