"""The money side of the demo finance books: accounts with their statements, transfers between
them, and the records behind each product or tool line. Extends `store.finance`.
Registered by importing this module.
"""

from datetime import date

import demo_finance
from demo_api import check, route, text
from demo_store import ApiError, Store, tzs as tzs_text

ACCOUNTS = (("Cash box", True, 350000.0), ("CRDB current account", True, 2400000.0),
            ("M-Pesa till", True, 180000.0), ("Old savings account", False, 0.0))


def _seed(store):
    books = store.finance
    books["accounts"] = [{"id": i + 1, "name": name, "is_active": active, "opening": opening}
                         for i, (name, active, opening) in enumerate(ACCOUNTS)]
    books["transfers"] = []
    books.setdefault("start", None)
    books["activity"] = [{"kind": "added", "what": "Expense added", "detail": "Printer paper",
                          "who": "Demo Admin", "at": "2025-03-12T09:30:00Z"}]
    for source, target, amount, day, ref in ((2, 1, 150000.0, "2025-02-10", "WD-0141"),
                                              (1, 3, 40000.0, "2025-03-02", None)):
        books["transfers"].append({
            "id": store.next_id("finance-transfer", 1), "from_account_id": source,
            "to_account_id": target, "amount": amount, "transferred_at": day,
            "reference": ref, "notes": None})


def _store_init(self, _original=Store.__init__):
    _original(self)
    _seed(self)


Store.__init__ = _store_init


def _account(store, account_id):
    for account in store.finance["accounts"]:
        if account["id"] == int(account_id):
            return account
    raise ApiError(404, "That account does not exist.")


def _name(store, account_id):
    for account in store.finance["accounts"]:
        if account["id"] == account_id:
            return account["name"]
    return "Removed account"


def _read_only(store, transfer):
    start = store.finance.get("start")
    return start is not None and transfer["transferred_at"] < start


def _lines_of(store, account):
    """The account's statement, oldest first, with the balance after each line."""
    moves = []
    for t in sorted(store.finance["transfers"], key=lambda t: (t["transferred_at"], t["id"])):
        if t["to_account_id"] == account["id"]:
            moves.append((t, t["amount"], "From " + _name(store, t["from_account_id"])))
        elif t["from_account_id"] == account["id"]:
            moves.append((t, -t["amount"], "To " + _name(store, t["to_account_id"])))
    balance = account["opening"]
    lines = [{"kind": "opening", "label": "Opening balance", "date": "2025-01-01",
              "amount": account["opening"], "balance": balance}]
    for t, amount, detail in moves:
        balance += amount
        lines.append({"id": t["id"], "kind": "transfer_in" if amount > 0 else "transfer_out",
                      "label": "Transfer", "date": t["transferred_at"], "detail": detail,
                      "ref": t["reference"], "amount": amount, "balance": balance})
    return lines


def _summary(store, account):
    lines = _lines_of(store, account)
    money_in = sum(line["amount"] for line in lines if line["amount"] > 0)
    money_out = -sum(line["amount"] for line in lines if line["amount"] < 0)
    return {"id": account["id"], "name": account["name"], "is_active": account["is_active"],
            "money_in": money_in, "money_out": money_out, "balance": lines[-1]["balance"]}


def _choices(store):
    return [{"id": a["id"], "name": a["name"], "is_active": a["is_active"]}
            for a in store.finance["accounts"]]


@route("GET", "/admin/finance/money", "admin")
def money_accounts(store, req):
    demo_finance.require_unlocked(store, req)
    accounts = [_summary(store, a) for a in store.finance["accounts"]]
    return 200, {"data": {"ready": True, "total": sum(a["balance"] for a in accounts),
                          "accounts": accounts}}


@route("GET", r"/admin/finance/money/(\d+)", "admin")
def money_account(store, req, account_id):
    demo_finance.require_unlocked(store, req)
    account = _account(store, account_id)
    lines = _lines_of(store, account)
    data = {"balance": lines[-1]["balance"], "statement": lines}
    start = store.finance.get("start")
    if start is not None:
        data["starts_on"] = start
        counted = demo_finance_start.counted_on(store, start, account["id"])
        data["starts_with"] = (counted if counted is not None
                               else demo_finance_start.records_on(store, account, start))
    return 200, {"data": data}


def _transfer(store, transfer_id):
    for transfer in store.finance["transfers"]:
        if transfer["id"] == int(transfer_id):
            return transfer
    raise ApiError(404, "That transfer does not exist.")


def _transfer_fields(store, body):
    ids = {a["id"] for a in store.finance["accounts"]}
    source, target = body.get("from_account_id"), body.get("to_account_id")
    amount = demo_finance._amount(body.get("amount"))
    day = text(body, "transferred_at")
    check([("from_account_id", source in ids, "Choose the account the money leaves."),
           ("to_account_id", target in ids and target != source,
            "Choose another account for the money to go to."),
           ("amount", amount is not None and amount > 0, "The amount must be above 0."),
           ("transferred_at", bool(demo_finance.DAY_PATTERN.match(day)),
            "The date must be a day."),
           ("transferred_at", day <= date.today().isoformat(), "The date cannot be in the future.")])
    return {"from_account_id": source, "to_account_id": target, "amount": amount,
            "transferred_at": day, "reference": text(body, "reference") or None,
            "notes": text(body, "notes") or None}


def _log(store, req, kind, what, detail):
    member = getattr(req, "member", None)
    who = member.user.get("name") if member is not None else None
    store.finance["activity"].insert(0, {"kind": kind, "what": what, "detail": detail,
                                         "who": who, "at": date.today().isoformat() + "T00:00:00Z"})


def _refuse_read_only(store, transfer):
    if _read_only(store, transfer):
        raise ApiError(422, "This transfer is from before the Finance start date.")


@route("GET", r"/admin/finance/money/transfers/(\d+)", "admin")
def transfer_detail(store, req, transfer_id):
    demo_finance.require_unlocked(store, req)
    t = _transfer(store, transfer_id)
    return 200, {"data": dict(t, accounts=_choices(store), read_only=_read_only(store, t))}


@route("POST", "/admin/finance/money/transfers", "admin")
def transfer_create(store, req):
    demo_finance.require_unlocked(store, req)
    fields = _transfer_fields(store, req.body)
    store.finance["transfers"].append(dict(fields, id=store.next_id("finance-transfer", 1)))
    _log(store, req, "added", "Transfer recorded", tzs_text(fields["amount"]))
    return 201, {"message": "Transfer recorded."}


@route("PUT", r"/admin/finance/money/transfers/(\d+)", "admin")
def transfer_update(store, req, transfer_id):
    demo_finance.require_unlocked(store, req)
    transfer = _transfer(store, transfer_id)
    _refuse_read_only(store, transfer)
    transfer.update(_transfer_fields(store, req.body))
    _log(store, req, "changed", "Transfer changed", tzs_text(transfer["amount"]))
    return 200, {"message": "Transfer saved."}


@route("DELETE", r"/admin/finance/money/transfers/(\d+)", "admin")
def transfer_delete(store, req, transfer_id):
    demo_finance.require_unlocked(store, req)
    transfer = _transfer(store, transfer_id)
    _refuse_read_only(store, transfer)
    check([("reason", bool(text(req.body, "reason")), "Say why this transfer is wrong.")])
    store.finance["transfers"].remove(transfer)
    _log(store, req, "removed", "Transfer removed", text(req.body, "reason"))
    return 200, {"message": "Transfer removed."}


def _record(label, day, detail, amount):
    return {"label": label, "date": day, "detail": detail, "amount": amount}


@route("GET", "/admin/finance/line", "admin")
def finance_line(store, req):
    demo_finance.require_unlocked(store, req)
    key = req.query.get("line", "")
    books = store.finance
    if key not in books["lines"]:
        raise ApiError(404, "That line does not exist.")
    income = books["income"].get(key)
    capital = [c for c in books["capital"] if c["target"] == key]
    expenses = [e for e in books["expenses"] if e["target"] == key]
    row = demo_finance._figures(store, key)
    return 200, {
        "row": row, "period": {"label": "All time"},
        "income": [_record("Sales", None, None, income)] if income else [],
        "capital": [_record(c["label"], None, c["source"], c["amount"]) for c in capital],
        "expenses": [_record(e["label"], e["spent_at"], e["category"], e["amount"])
                     for e in expenses],
        "repaid": [], "given": []}


@route("GET", "/admin/finance/audit", "admin")
def finance_audit(store, req):
    demo_finance.require_unlocked(store, req)
    books = store.finance
    kind = req.query.get("kind")
    uncategorised = [e for e in books["expenses"] if not e["category"]]
    undated = [e for e in books["expenses"] if not e["spent_at"]]
    checks = [
        {"title": "Expenses without a category", "severity": "warning",
         "help": "Give each expense a category.",
         "items": [{"label": e["label"], "detail": tzs_text(e["amount"])} for e in uncategorised]},
        {"title": "Expenses without a date", "severity": "problem" if undated else "ok",
         "help": "An expense needs the day it was paid.",
         "items": [{"label": e["label"]} for e in undated]},
    ]
    activity = [{k: v for k, v in row.items() if k != "kind" and v is not None}
                for row in books["activity"] if kind is None or row["kind"] == kind]
    return 200, {"checks": checks, "activity": activity}


import demo_finance_start  # noqa: E402  (registers its routes; it reads the accounts above)
