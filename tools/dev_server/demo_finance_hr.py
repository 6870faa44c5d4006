"""The HR side of the demo finance books: the staff directory, payroll figured from the
statutory rates, the statutory returns each payroll draft creates, and the loans, which are
the capital entries marked as a loan, with their repayments. Extends `store.finance`.
Registered by importing this module.
"""

import calendar
import re
from datetime import date

import demo_finance
from demo_api import check, route, text
from demo_store import EMAIL_PATTERN, ApiError, Store

MONTH_PATTERN = re.compile(r"^\d{4}-(0[1-9]|1[0-2])$")
DAY_PATTERN = re.compile(r"^\d{4}-\d{2}-\d{2}$")
RATES = (("nssf_employee", 10.0), ("nssf_employer", 10.0), ("sdl", 3.5), ("sdl_min_staff", 10.0),
         ("wcf", 0.5), ("leave_provision", 8.33), ("severance_provision", 1.92),
         ("gratuity_provision", 0.0))
DEPARTMENTS = ("Engineering", "Sales", "Support", "Finance")
POSITIONS = ("Software developer", "Sales lead", "Support agent", "Accountant")
EMPLOYMENT_TYPES = ("Permanent", "Fixed term", "Casual")
BANKS = ("CRDB Bank", "NMB Bank", "NBC Bank", "Stanbic Bank")
STATUSES = ("active", "on_leave", "suspended", "terminated")
AMOUNT_KEYS = ("transport_allowance", "meal_allowance", "housing_allowance", "overtime_pay",
               "bonus_pay", "insurance_amount", "loan_deductions", "other_deductions")
# (label, authority, the payroll's figure, due on day N of the next month; 0 = its last day)
RETURNS = (("PAYE", "TRA", "paye", 7), ("SDL", "TRA", "sdl", 7),
           ("NSSF", "NSSF", "nssf", 0), ("WCF", "WCF", "wcf", 0))


# ---- seed -----------------------------------------------------------------------------------

def _month_before(day, months):
    index = day.year * 12 + day.month - 1 - months
    return f"{index // 12:04d}-{index % 12 + 1:02d}"


def _seed(store):
    books = store.finance
    books["rates"] = dict(RATES)
    books["options"] = {
        "departments": [{"id": i + 1, "name": n} for i, n in enumerate(DEPARTMENTS)],
        "positions": [{"id": i + 1, "name": n} for i, n in enumerate(POSITIONS)],
        "employment_types": [{"id": i + 1, "name": n} for i, n in enumerate(EMPLOYMENT_TYPES)]}
    books["staff"] = []
    for first, last, phone, position, department, status, salary, bank, mobile in (
            ("Asha", "Mwinyi", "+255712000101", 1, 1, "active", 1800000.0,
             ("CRDB Bank", "0150123456700"), None),
            ("Baraka", "Kileo", "+255712000102", 2, 2, "active", 1200000.0,
             ("NMB Bank", "2041000123"), "+255712000102"),
            ("Neema", "Mushi", "+255712000103", 3, 3, "active", 650000.0, None, "+255754000103"),
            ("Juma", "Said", "+255712000104", 4, 4, "active", 950000.0,
             ("NBC Bank", None), None),
            ("Rehema", "Lyimo", "+255712000105", None, None, "on_leave", 700000.0, None, None),
            ("Daudi", "Temba", "+255712000106", 3, 3, "terminated", 600000.0, None, None)):
        _add_staff(store, {
            "first_name": first, "last_name": last, "phone": phone, "email": None,
            "finance_position_id": position, "finance_department_id": department,
            "finance_employment_type_id": 1, "status": status, "basic_salary": salary,
            "bank_name": bank[0] if bank else None,
            "bank_account_number": bank[1] if bank else None, "mobile_money": mobile})
    books["payrolls"] = []
    books["returns"] = []
    books["repayments"] = {}
    today = date.today()
    _draft(store, _month_before(today, 2), {}, None)
    for entry in books["returns"]:
        entry.update(status="paid", paid_at=entry["due_date"], reference=f"CN-{entry['id']:05d}")
    books["payrolls"][-1]["status"] = "approved"
    _draft(store, _month_before(today, 1), {"transport_allowance": 50000.0}, None)
    books["payrolls"][-1]["status"] = "approved"


def _store_init(self, _original=Store.__init__):
    _original(self)
    _seed(self)


Store.__init__ = _store_init


# ---- staff ----------------------------------------------------------------------------------

def _option_name(store, kind, option_id):
    for option in store.finance["options"][kind]:
        if option["id"] == option_id:
            return option["name"]
    return None


def _add_staff(store, fields):
    member = dict(fields, id=store.next_id("finance-staff", 1))
    member["staff_number"] = f"STF-{member['id']:04d}"
    store.finance["staff"].append(member)
    return member


def _next_staff_number(store):
    return f"STF-{store._ids.get('finance-staff', 0) + 1:04d}"


def _staff_name(member):
    return f"{member['first_name']} {member['last_name']}".strip()


def _staff_row(store, member):
    return {"id": member["id"], "staff_number": member["staff_number"],
            "name": _staff_name(member),
            "position": _option_name(store, "positions", member["finance_position_id"]),
            "department": _option_name(store, "departments", member["finance_department_id"]),
            "status": member["status"], "basic_salary": member["basic_salary"],
            "bank_name": member["bank_name"], "bank_account_number": member["bank_account_number"],
            "mobile_money": member["mobile_money"], "phone": member["phone"],
            "email": member["email"]}


def _active_staff(store):
    return [m for m in store.finance["staff"] if m["status"] == "active"]


def _matches(member, q):
    q = q.lower()
    return any(q in (value or "").lower() for value in (
        _staff_name(member), member["staff_number"], member["phone"], member["mobile_money"]))


@route("GET", "/admin/finance/staff", "admin")
def staff_directory(store, req):
    demo_finance.require_unlocked(store, req)
    q = (req.query.get("q") or "").strip()
    staff = [m for m in store.finance["staff"] if not q or _matches(m, q)]
    active = _active_staff(store)
    options = dict(store.finance["options"], banks=list(BANKS), statuses=list(STATUSES))
    return 200, {"data": {
        "staff": [_staff_row(store, m) for m in staff],
        "metrics": {"total": len(store.finance["staff"]), "active": len(active),
                    "salary_base": sum(m["basic_salary"] for m in active)},
        "next_staff_number": _next_staff_number(store), "options": options}}


def _number(value):
    """A JSON number or the text of one; None for anything else."""
    if isinstance(value, bool):
        return None
    if isinstance(value, (int, float)):
        return float(value)
    if isinstance(value, str):
        try:
            return float(value.strip().replace(",", ""))
        except ValueError:
            return None
    return None


def _option_id(store, kind, value):
    return value is None or (isinstance(value, int) and not isinstance(value, bool)
                             and _option_name(store, kind, value) is not None)


@route("POST", "/admin/finance/staff", "admin")
def staff_create(store, req):
    demo_finance.require_unlocked(store, req)
    body = req.body
    salary = _number(body.get("basic_salary"))
    email = text(body, "email")
    bank = body.get("bank_name")
    status = body.get("status", "active")
    check([("first_name", bool(text(body, "first_name")), "The first name field is required."),
           ("last_name", bool(text(body, "last_name")), "The last name field is required."),
           ("email", not email or bool(EMAIL_PATTERN.match(email)),
            "The email must be a valid email address."),
           ("finance_position_id", _option_id(store, "positions",
                                              body.get("finance_position_id")),
            "Choose one of the positions."),
           ("finance_department_id", _option_id(store, "departments",
                                                body.get("finance_department_id")),
            "Choose one of the departments."),
           ("finance_employment_type_id", _option_id(store, "employment_types",
                                                     body.get("finance_employment_type_id")),
            "Choose one of the employment types."),
           ("status", status in STATUSES, "Choose one of the statuses."),
           ("basic_salary", salary is not None and salary >= 0,
            "The basic salary must be a number of at least 0."),
           ("bank_name", bank is None or bank == "other" or bank in BANKS,
            "Choose one of the banks."),
           ("bank_name_other", bank != "other" or bool(text(body, "bank_name_other")),
            "Type the bank's name.")])
    member = _add_staff(store, {
        "first_name": text(body, "first_name"), "last_name": text(body, "last_name"),
        "phone": text(body, "phone") or None, "email": email or None,
        "finance_position_id": body.get("finance_position_id"),
        "finance_department_id": body.get("finance_department_id"),
        "finance_employment_type_id": body.get("finance_employment_type_id"),
        "status": status, "basic_salary": salary,
        "bank_name": text(body, "bank_name_other") if bank == "other" else bank,
        "bank_account_number": text(body, "bank_account_number") or None,
        "mobile_money": text(body, "mobile_money") or None})
    return 201, {"message": f"{_staff_name(member)} added as {member['staff_number']}.",
                 "data": _staff_row(store, member)}


# ---- payroll --------------------------------------------------------------------------------

def _paye(taxable):
    """Monthly PAYE on mainland bands."""
    for floor, base, rate in ((1000000, 128000, 0.30), (760000, 68000, 0.25),
                              (520000, 20000, 0.20), (270000, 0, 0.08)):
        if taxable > floor:
            return base + (taxable - floor) * rate
    return 0.0


def _figure(store, amounts):
    rates = store.finance["rates"]
    active = _active_staff(store)
    extra = sum(amounts.get(k, 0.0) for k in AMOUNT_KEYS[:5])
    deductions = sum(amounts.get(k, 0.0) for k in AMOUNT_KEYS[5:])
    sdl_applies = len(active) >= int(rates.get("sdl_min_staff", 0))
    items = []
    totals = dict.fromkeys(("gross_pay", "paye", "nssf_staff", "nssf_employer", "sdl", "wcf",
                            "provisions", "net_pay"), 0.0)
    for member in active:
        gross = member["basic_salary"] + extra
        nssf = round(gross * rates.get("nssf_employee", 0) / 100, 2)
        paye = round(_paye(gross - nssf), 2)
        net = round(gross - nssf - paye - deductions, 2)
        items.append({"staff_name": _staff_name(member), "gross_pay": gross, "paye": paye,
                      "nssf": nssf, "net_pay": net})
        totals["gross_pay"] += gross
        totals["paye"] += paye
        totals["nssf_staff"] += nssf
        totals["nssf_employer"] += round(gross * rates.get("nssf_employer", 0) / 100, 2)
        totals["sdl"] += round(gross * rates.get("sdl", 0) / 100, 2) if sdl_applies else 0.0
        totals["wcf"] += round(gross * rates.get("wcf", 0) / 100, 2)
        totals["provisions"] += round(gross * sum(rates.get(k, 0) for k in (
            "leave_provision", "severance_provision", "gratuity_provision")) / 100, 2)
        totals["net_pay"] += net
    totals = {k: round(v, 2) for k, v in totals.items()}
    totals["employer_cost"] = round(totals["gross_pay"] + totals["nssf_employer"] + totals["sdl"]
                                    + totals["wcf"] + totals["provisions"], 2)
    return totals, items


def _due(month, day):
    year, number = (int(part) for part in month.split("-"))
    year, number = (year + 1, 1) if number == 12 else (year, number + 1)
    day = day or calendar.monthrange(year, number)[1]
    return date(year, number, day).isoformat()


def _draft(store, month, amounts, notes):
    books = store.finance
    for old in [p for p in books["payrolls"] if p["month"] == month]:
        if old["status"] != "draft":
            check([("period_month", False, "That month's payroll is already approved.")])
        books["payrolls"].remove(old)
        books["returns"] = [r for r in books["returns"] if r["payroll_id"] != old["id"]]
    totals, items = _figure(store, amounts)
    name = date(*(int(p) for p in month.split("-")), 1).strftime("%B %Y")
    payroll = dict(totals, id=store.next_id("finance-payroll", 1), month=month, name=name,
                   status="draft", items=items, notes=notes)
    books["payrolls"].append(payroll)
    for label, authority, key, day in RETURNS:
        amount = (totals["nssf_staff"] + totals["nssf_employer"] if key == "nssf"
                  else totals[key])
        if amount <= 0:
            continue
        books["returns"].append({
            "id": store.next_id("finance-return", 1), "payroll_id": payroll["id"],
            "label": label, "authority": authority, "period": name, "amount": amount,
            "due_date": _due(month, day), "status": "pending", "paid_at": None,
            "reference": None})
    return payroll


def _return_status(entry):
    if entry["status"] == "paid":
        return "paid"
    return "overdue" if entry["due_date"] < date.today().isoformat() else "pending"


@route("GET", "/admin/finance/payroll", "admin")
def payroll(store, req):
    demo_finance.require_unlocked(store, req)
    books = store.finance
    ordered = sorted(books["payrolls"], key=lambda p: p["month"], reverse=True)
    latest = None
    if ordered:
        newest = ordered[0]
        latest = {k: newest[k] for k in ("name", "status", "gross_pay", "paye", "nssf_staff",
                                         "nssf_employer", "sdl", "wcf", "provisions", "net_pay",
                                         "employer_cost", "items")}
        latest["returns_pending"] = sum(1 for r in books["returns"]
                                        if r["payroll_id"] == newest["id"]
                                        and r["status"] != "paid")
    return 200, {"data": {
        "periods": [{"name": p["name"], "status": p["status"], "staff_count": len(p["items"]),
                     "net_pay": p["net_pay"]} for p in ordered],
        "latest": latest, "active_staff": len(_active_staff(store)),
        "rates": dict(books["rates"])}}


@route("POST", "/admin/finance/payroll", "admin")
def payroll_prepare(store, req):
    demo_finance.require_unlocked(store, req)
    body = req.body
    month = body.get("period_month")
    amounts = {k: _number(body[k]) for k in AMOUNT_KEYS if k in body}
    check([("period_month", isinstance(month, str) and bool(MONTH_PATTERN.match(month.strip())),
            "The month must be written YYYY-MM.")]
          + [(k, v is not None and v >= 0, "The amount must be a number of at least 0.")
             for k, v in amounts.items()])
    if not _active_staff(store):
        check([("period_month", False, "There is no active staff member to pay.")])
    payroll = _draft(store, month.strip(), amounts, text(body, "notes") or None)
    return 201, {"message": f"Draft for {payroll['name']} prepared."}


@route("PUT", "/admin/finance/payroll/rates", "admin")
def payroll_rates(store, req):
    demo_finance.require_unlocked(store, req)
    rates = {}
    rules = []
    for key, value in req.body.items():
        number = _number(value)
        rules.append((key, number is not None and 0 <= number <= (10 ** 6 if key == "sdl_min_staff"
                                                                 else 100),
                      "The rate must be a number from 0 to 100."))
        rates[key] = number
    check(rules)
    store.finance["rates"].update(rates)
    return 200, {"message": "Statutory rates saved."}


# ---- returns --------------------------------------------------------------------------------

def _return(store, return_id):
    for entry in store.finance["returns"]:
        if entry["id"] == int(return_id):
            return entry
    raise ApiError(404, "That return does not exist.")


@route("GET", "/admin/finance/returns", "admin")
def returns(store, req):
    demo_finance.require_unlocked(store, req)
    rows = []
    summary = {"overdue": 0.0, "pending": 0.0, "paid_this_year": 0.0, "provisions": 0.0}
    year = str(date.today().year)
    for entry in sorted(store.finance["returns"], key=lambda r: (r["due_date"], r["id"]),
                        reverse=True):
        status = _return_status(entry)
        rows.append({k: entry[k] for k in ("id", "label", "authority", "period", "amount",
                                           "due_date", "paid_at", "reference")})
        rows[-1]["status"] = status
        if status == "paid":
            if (entry["paid_at"] or "").startswith(year):
                summary["paid_this_year"] += entry["amount"]
        else:
            summary[status] += entry["amount"]
    summary["provisions"] = sum(p["provisions"] for p in store.finance["payrolls"])
    return 200, {"data": {"returns": rows, "summary": {k: round(v, 2)
                                                       for k, v in summary.items()}}}


@route("POST", r"/admin/finance/returns/(\d+)/paid", "admin")
def return_paid(store, req, return_id):
    demo_finance.require_unlocked(store, req)
    entry = _return(store, return_id)
    paid_at = text(req.body, "paid_at")
    check([("paid_at", bool(DAY_PATTERN.match(paid_at)), "The paid date must be a day.")])
    entry.update(status="paid", paid_at=paid_at, reference=text(req.body, "reference") or None)
    return 200, {"message": f"{entry['label']} marked as paid."}


@route("POST", r"/admin/finance/returns/(\d+)/pending", "admin")
def return_pending(store, req, return_id):
    demo_finance.require_unlocked(store, req)
    entry = _return(store, return_id)
    entry.update(status="pending", paid_at=None, reference=None)
    return 200, {"message": f"{entry['label']} moved back to pending."}


# ---- loans ----------------------------------------------------------------------------------

def _loan_row(store, capital):
    repayments = store.finance["repayments"].get(capital["id"], [])
    repaid = round(sum(r["amount"] for r in repayments), 2)
    outstanding = round(max(0.0, capital["amount"] - repaid), 2)
    return {"id": capital["id"], "label": capital["label"], "source": capital["source"] or "",
            "amount": capital["amount"], "repaid": repaid, "outstanding": outstanding,
            "fully_repaid": outstanding <= 0,
            "repayments": [dict(r) for r in reversed(repayments)]}


def _loan(store, loan_id):
    for capital in store.finance["capital"]:
        if capital["id"] == int(loan_id) and capital["is_loan"]:
            return capital
    raise ApiError(404, "That loan does not exist.")


@route("GET", "/admin/finance/loans", "admin")
def loans(store, req):
    demo_finance.require_unlocked(store, req)
    rows = [_loan_row(store, c) for c in store.finance["capital"] if c["is_loan"]]
    for row in rows:
        row.pop("repayments")
    totals = {"borrowed": sum(r["amount"] for r in rows), "repaid": sum(r["repaid"] for r in rows),
              "outstanding": sum(r["outstanding"] for r in rows)}
    return 200, {"data": {"loans": rows, "totals": {k: round(v, 2) for k, v in totals.items()}}}


@route("GET", r"/admin/finance/loans/(\d+)", "admin")
def loan(store, req, loan_id):
    demo_finance.require_unlocked(store, req)
    return 200, {"data": _loan_row(store, _loan(store, loan_id))}


@route("POST", r"/admin/finance/loans/(\d+)/repayments", "admin")
def loan_repay(store, req, loan_id):
    demo_finance.require_unlocked(store, req)
    capital = _loan(store, loan_id)
    outstanding = _loan_row(store, capital)["outstanding"]
    amount = _number(req.body.get("amount"))
    paid_at = text(req.body, "paid_at")
    check([("amount", amount is not None and amount > 0, "The amount must be above 0."),
           ("amount", amount is None or amount <= outstanding,
            "The amount may not be more than what is still owed."),
           ("paid_at", bool(DAY_PATTERN.match(paid_at)), "The paid date must be a day.")])
    store.finance["repayments"].setdefault(capital["id"], []).append({
        "id": store.next_id("finance-repayment", 1), "amount": amount, "paid_at": paid_at,
        "method": text(req.body, "method") or None,
        "reference": text(req.body, "reference") or None,
        "recorded_by": req.member.user["name"] if req.member else None})
    return 201, {"message": "Repayment recorded."}


@route("DELETE", r"/admin/finance/loans/(\d+)/repayments/(\d+)", "admin")
def loan_repayment_remove(store, req, loan_id, repayment_id):
    demo_finance.require_unlocked(store, req)
    capital = _loan(store, loan_id)
    repayments = store.finance["repayments"].get(capital["id"], [])
    for entry in repayments:
        if entry["id"] == int(repayment_id):
            check([("reason", bool(text(req.body, "reason")), "Give a reason for the removal.")])
            repayments.remove(entry)
            return 200, {"message": "Repayment removed."}
    raise ApiError(404, "That repayment does not exist.")
