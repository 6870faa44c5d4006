"""Staff contracts of the demo finance section, on the HR staff of demo_finance_hr.
Registered by importing this module (after demo_finance_hr, whose staff it seeds on).

A contract's days left are counted from today. Saving an active contract ends the staff
member's earlier active one ("terminated") and takes its salary and position onto the staff
record, as the platform does.
"""

from datetime import date, timedelta

import demo_finance
import demo_finance_hr
from demo_api import check, route, text
from demo_store import Store

STATUSES = ["draft", "active", "expired", "terminated", "cancelled"]
FILTERS = ("all", "active", "expiring", "expired")
ENDING_DAYS = 30


def _staff(store):
    return store.finance["staff"]


def _position(store, member):
    return demo_finance_hr._option_name(store, "positions", member["finance_position_id"])


def _seed(store):
    today = date.today()
    contracts = store.finance.setdefault("contracts", [])
    staff = _staff(store)
    plans = ((0, "Permanent", 1800000.0, today - timedelta(days=400), None, "active"),
             (1, "Fixed term", 950000.0, today - timedelta(days=340), today + timedelta(days=20),
              "active"),
             (2, "Fixed term", 700000.0, today - timedelta(days=500), today - timedelta(days=3),
              "expired"))
    for index, kind, salary, start, end, status in plans:
        member = staff[index] if index < len(staff) else None
        contracts.append(_contract(store, member, kind, salary, start, end, status, None))


def _contract(store, member, kind, salary, start, end, status, notes):
    number = store.next_id("finance-contract", 1)
    return {"id": number, "contract_number": f"CT-{date.today().year}-{number:03d}",
            "staff_id": member["id"] if member else None, "contract_type": kind,
            "basic_salary": salary, "start_date": start.isoformat(),
            "end_date": end.isoformat() if end else None, "status": status, "notes": notes}


def _store_init(self, _original=Store.__init__):
    _original(self)
    _seed(self)


Store.__init__ = _store_init


def _member(store, staff_id):
    return next((m for m in _staff(store) if m.get("id") == staff_id), None)


def _days_left(contract):
    if not contract["end_date"]:
        return None
    return (date.fromisoformat(contract["end_date"]) - date.today()).days


def _row(store, contract):
    member = _member(store, contract["staff_id"])
    return {"id": contract["id"], "contract_number": contract["contract_number"],
            "status": contract["status"], "basic_salary": contract["basic_salary"],
            "staff": demo_finance_hr._staff_name(member) if member else None,
            "position": _position(store, member) if member else None,
            "start_date": contract["start_date"], "end_date": contract["end_date"],
            "days_left": _days_left(contract)}


def _is(kind, contract):
    days = _days_left(contract)
    if kind == "active":
        return contract["status"] == "active"
    if kind == "expiring":
        return contract["status"] == "active" and days is not None and 0 <= days <= ENDING_DAYS
    if kind == "expired":
        return contract["status"] == "expired" or (
            contract["status"] == "active" and days is not None and days < 0)
    return True


@route("GET", "/admin/finance/contracts", "admin")
def contracts_list(store, req):
    demo_finance.require_unlocked(store, req)
    kind = req.query.get("filter", "all")
    if kind not in FILTERS:
        kind = "all"
    contracts = store.finance["contracts"]
    rows = [_row(store, c) for c in reversed(contracts) if _is(kind, c)]
    counts = {k: sum(1 for c in contracts if _is(k, c)) for k in FILTERS if k != "all"}
    staff = [{"id": m["id"], "name": demo_finance_hr._staff_name(m),
              "staff_number": m["staff_number"]} for m in _staff(store)]
    return 200, {"data": rows, "meta": {"counts": counts, "statuses": STATUSES, "staff": staff}}


def _day(value):
    try:
        return date.fromisoformat(value) if isinstance(value, str) else None
    except ValueError:
        return None


@route("POST", "/admin/finance/contracts", "admin")
def contracts_create(store, req):
    demo_finance.require_unlocked(store, req)
    body = req.body
    member = _member(store, body.get("finance_staff_id"))
    salary = body.get("basic_salary")
    start = _day(body.get("start_date"))
    end = _day(body.get("end_date")) if body.get("end_date") is not None else None
    status = body.get("status")
    check([("finance_staff_id", member is not None, "Choose a staff member."),
           ("start_date", start is not None, "The start date must be a day."),
           ("end_date", body.get("end_date") is None or (
               end is not None and (start is None or end >= start)),
            "The end date must be a day after the start."),
           ("basic_salary", isinstance(salary, (int, float)) and not isinstance(salary, bool)
            and salary >= 0, "The basic salary must be a number of 0 or more."),
           ("status", status in STATUSES, "Choose one of the statuses.")])
    if status == "active":
        for earlier in store.finance["contracts"]:
            if earlier["staff_id"] == member["id"] and earlier["status"] == "active":
                earlier["status"] = "terminated"
        member["basic_salary"] = float(salary)
    contract = _contract(store, member, text(body, "contract_type"), float(salary), start, end,
                         status, text(body, "notes") or None)
    store.finance["contracts"].append(contract)
    return 201, {"message": "Contract saved."}
