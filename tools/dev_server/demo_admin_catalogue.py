"""The admin catalogue of the demo platform under "/admin/catalogue": products with their plans,
research tools and scholarships, their pictures and downloadable files. Registered by importing
this module.

The catalogue is the admin's own copy, seeded from the members' one when the store starts; what
the admin changes here is not shown to members. Uploaded pictures are kept in memory and served
at /media/ addresses; of a downloadable file only its name and size are kept.
"""

import os
import re
import secrets
from datetime import date, timedelta

from demo_api import UPLOAD_LIMITS, check, route, text
from demo_store import (PRODUCTS, SCHOLARSHIPS, TOOLS, ApiError, Store, add_media, find, tzs,
                        validation_error)

KINDS = "(products|tools|scholarships)"
ITEM_STATUSES = ("draft", "published", "archived")
PRODUCT_TYPES = ("subscription", "software")
PLAN_DURATIONS = ("days", "lifetime")
PLAN_STATUSES = ("active", "inactive")
FILE_EXTENSIONS = ("exe", "zip", "msi", "rar", "apk", "dmg")
FILE_LIMIT_BYTES = 150 * 1024 * 1024
IMAGE_TYPES = {"jpg": "image/jpeg", "jpeg": "image/jpeg", "png": "image/png",
               "webp": "image/webp", "gif": "image/gif"}
IMAGE_LIMIT_BYTES = 5 * 1024 * 1024
NOUNS = {"products": "Product", "tools": "Tool", "scholarships": "Scholarship"}
# The seeded plans' wording of a duration in months, as days.
MONTH_DAYS = {"1 month": 30, "3 months": 90, "12 months": 365}

# A file bigger than the limit is refused with a field error, not the server's own 413.
_FILE_PATH = re.compile(r"/admin/catalogue/(products/\d+/software-file|tools/\d+/file)")


def _limit_message():
    return f"The file may not be greater than {FILE_LIMIT_BYTES // 1024} kilobytes."


def set_file_limit(limit_bytes):
    """Lets a test refuse a file over the limit without sending 150 MB through the server."""
    global FILE_LIMIT_BYTES
    FILE_LIMIT_BYTES = limit_bytes
    UPLOAD_LIMITS[:] = [entry for entry in UPLOAD_LIMITS if entry[0] is not _FILE_PATH]
    UPLOAD_LIMITS.append((_FILE_PATH, FILE_LIMIT_BYTES + 64 * 1024, "file", _limit_message()))


set_file_limit(FILE_LIMIT_BYTES)


# ---- seed -----------------------------------------------------------------------------------

def _seed(store):
    store.catalogue = {"products": [], "tools": [], "scholarships": []}
    for order, item in enumerate(PRODUCTS):
        plans = [_seed_plan(store, plan) for plan in item["plans"]]
        store.catalogue["products"].append({
            "id": item["id"], "name": item["name"], "slug": item["slug"],
            "description": item["description"], "features": list(item["features"]),
            "price": min((p["price"] for p in plans), default=0), "type": "subscription",
            "status": "published" if plans else "draft", "is_featured": item["is_featured"],
            "software_version": None, "software_key": None, "image_url": item["image_url"],
            "sort_order": order, "plans": plans, "_file": None})
    helper = find(store.catalogue["products"], "name", "Code Helper")
    helper.update(type="software", software_version="3.1", software_key="CODE-HELPER-DEMO",
                  _file={"name": "code-helper-3.1-setup.exe", "size": 2_457_600})
    for order, item in enumerate(TOOLS):
        store.catalogue["tools"].append({
            "id": item["id"], "name": item["name"], "slug": item["slug"],
            "description": item["description"], "version": item["version"],
            "license_key": None, "price": item["price"], "status": "published",
            "is_featured": order == 0, "image_url": None, "sort_order": order, "_file": None})
    store.catalogue["tools"][0]["_file"] = {"name": "citation-manager-2.3.zip", "size": 8_388_608}
    today = date.today()
    for order, item in enumerate(SCHOLARSHIPS):
        store.catalogue["scholarships"].append({
            "id": item["id"], "title": item["title"], "slug": item["slug"],
            "country": item["country"], "description": item["description"],
            "deadline": (today + timedelta(days=item["deadline_days"])).isoformat(),
            "apply_url": item["apply_url"], "status": "published",
            "is_featured": item["is_featured"], "image_url": None, "sort_order": order})


def _seed_plan(store, plan):
    return {"id": store.next_id("catalogue-plan", 501), "name": plan["name"],
            "description": plan["description"], "duration_type": "days",
            "duration_days": MONTH_DAYS.get(plan["duration"], 30), "price": plan["price"],
            "status": "active"}


def _store_init(self, _original=Store.__init__):
    _original(self)
    _seed(self)


Store.__init__ = _store_init


# ---- views ----------------------------------------------------------------------------------

def _duration_label(plan):
    if plan["duration_type"] == "lifetime":
        return "Lifetime"
    days = plan["duration_days"]
    months = {30: "1 month", 90: "3 months", 180: "6 months", 365: "1 year"}
    return months.get(days, f"{days} day{'s' if days != 1 else ''}")


def _plan_view(plan):
    return {**plan, "duration_days": plan["duration_days"]
            if plan["duration_type"] == "days" else None,
            "duration_label": _duration_label(plan), "price_label": tzs(plan["price"])}


def _file_view(item):
    stored = item["_file"]
    if not stored:
        return {"has_file": False}
    return {"has_file": True, "name": stored["name"], "size": stored["size"]}


def _orders_count(store, name):
    return sum(1 for m in store.members.values() for o in m.orders if o["title"] == name)


def _row(store, kind, item):
    if kind == "products":
        return {"id": item["id"], "name": item["name"], "slug": item["slug"],
                "type": item["type"], "price_label": tzs(item["price"]),
                "status": item["status"], "plans_count": len(item["plans"]),
                "orders_count": _orders_count(store, item["name"]),
                "is_featured": item["is_featured"], "sort_order": item["sort_order"]}
    if kind == "tools":
        return {"id": item["id"], "name": item["name"], "slug": item["slug"],
                "price_label": tzs(item["price"]), "status": item["status"],
                "orders_count": _orders_count(store, item["name"]),
                "version": item["version"], "is_featured": item["is_featured"],
                "sort_order": item["sort_order"]}
    return {"id": item["id"], "title": item["title"], "slug": item["slug"],
            "country": item["country"], "status": item["status"], "deadline": item["deadline"],
            "is_expired": _expired(item), "is_featured": item["is_featured"],
            "sort_order": item["sort_order"]}


def _expired(item):
    deadline = _day(item["deadline"])
    return deadline is not None and deadline < date.today()


def _detail(kind, item):
    view = {k: v for k, v in item.items() if not k.startswith("_")}
    if kind == "products":
        view["plans"] = [_plan_view(p) for p in item["plans"]]
        view["software_file"] = _file_view(item)
    elif kind == "tools":
        view["file"] = _file_view(item)
    else:
        view["is_expired"] = _expired(item)
    return view


# ---- reading a body -------------------------------------------------------------------------

def _day(value):
    try:
        return date.fromisoformat(value) if isinstance(value, str) and value else None
    except ValueError:
        return None


def _number(value):
    return isinstance(value, (int, float)) and not isinstance(value, bool)


def _price_rule(body):
    price = body.get("price", 0)
    return ("price", _number(price) and price >= 0, "The price must be a positive number.")


def _optional_text(body, key):
    return text(body, key) or None


def _product_fields(body):
    features = body.get("features", [])
    check([
        ("name", bool(text(body, "name")), "The name field is required."),
        _price_rule(body),
        ("type", body.get("type") in PRODUCT_TYPES, "The selected type is invalid."),
        ("status", body.get("status") in ITEM_STATUSES, "The selected status is invalid."),
        ("features", isinstance(features, list) and all(isinstance(f, str) for f in features),
         "The features must be a list of texts."),
    ])
    fields = {"name": text(body, "name"), "description": _optional_text(body, "description"),
              "price": body.get("price", 0), "type": body["type"], "status": body["status"],
              "is_featured": body.get("is_featured") is True,
              "features": [f.strip() for f in features if f.strip()]}
    for key in ("software_version", "software_key"):
        if key in body:
            fields[key] = _optional_text(body, key)
    return fields


def _tool_fields(body):
    check([
        ("name", bool(text(body, "name")), "The name field is required."),
        _price_rule(body),
        ("status", body.get("status") in ITEM_STATUSES, "The selected status is invalid."),
    ])
    return {"name": text(body, "name"), "description": _optional_text(body, "description"),
            "version": _optional_text(body, "version"),
            "license_key": _optional_text(body, "license_key"), "price": body.get("price", 0),
            "status": body["status"], "is_featured": body.get("is_featured") is True}


def _scholarship_fields(body):
    deadline = body.get("deadline")
    apply_url = text(body, "apply_url")
    check([
        ("title", bool(text(body, "title")), "The title field is required."),
        ("deadline", deadline is None or _day(deadline) is not None,
         "The deadline is not a valid date."),
        ("apply_url", not apply_url or re.match(r"https?://[^\s/]+", apply_url) is not None,
         "The apply url must be a valid URL."),
        ("status", body.get("status") in ITEM_STATUSES, "The selected status is invalid."),
    ])
    fields = {"title": text(body, "title"), "country": _optional_text(body, "country"),
              "description": _optional_text(body, "description"),
              "apply_url": apply_url or None, "status": body["status"],
              "is_featured": body.get("is_featured") is True}
    if deadline is not None:
        fields["deadline"] = deadline
    return fields


def _plan_fields(body):
    duration = body.get("duration_type")
    days = body.get("duration_days")
    check([
        ("name", bool(text(body, "name")), "The name field is required."),
        ("duration_type", duration in PLAN_DURATIONS, "The selected duration type is invalid."),
        ("duration_days", duration != "days" or (isinstance(days, int)
                                                 and not isinstance(days, bool) and days >= 1),
         "The duration days must be a whole number of at least 1."),
        _price_rule(body),
        ("status", body.get("status") in PLAN_STATUSES, "The selected status is invalid."),
    ])
    return {"name": text(body, "name"), "description": _optional_text(body, "description"),
            "duration_type": duration, "duration_days": days if duration == "days" else None,
            "price": body.get("price", 0), "status": body["status"]}


FIELDS = {"products": _product_fields, "tools": _tool_fields,
          "scholarships": _scholarship_fields}


def _reason(body):
    reason = text(body, "reason")
    if not reason:
        raise validation_error({"reason": ["The reason field is required."]})
    return reason


def _item(store, kind, item_id):
    item = find(store.catalogue[kind], "id", int(item_id))
    if item is None:
        raise ApiError(404, f"{NOUNS[kind]} not found.")
    return item


def _plan(store, plan_id):
    for product in store.catalogue["products"]:
        plan = find(product["plans"], "id", int(plan_id))
        if plan is not None:
            return product, plan
    raise ApiError(404, "Plan not found.")


def _extension(file_name):
    return os.path.splitext(file_name)[1][1:].lower()


# ---- items ----------------------------------------------------------------------------------

@route("GET", f"/admin/catalogue/{KINDS}", "admin")
def catalogue_list(store, req, kind):
    items = sorted(store.catalogue[kind], key=lambda i: (i["sort_order"], i["id"]))
    return 200, {"data": [_row(store, kind, item) for item in items]}


@route("GET", rf"/admin/catalogue/{KINDS}/(\d+)", "admin")
def catalogue_item(store, req, kind, item_id):
    return 200, {"data": _detail(kind, _item(store, kind, item_id))}


@route("POST", f"/admin/catalogue/{KINDS}", "admin")
def catalogue_create(store, req, kind):
    fields = FIELDS[kind](req.body)
    start = {"products": 6, "tools": 104, "scholarships": 204}[kind]
    item_id = store.next_id("catalogue-" + kind, start)
    name = fields.get("name") or fields.get("title")
    slug = re.sub(r"[^a-z0-9]+", "-", name.lower()).strip("-") + f"-{item_id}"
    item = {"id": item_id, "slug": slug, "image_url": None,
            "sort_order": len(store.catalogue[kind])}
    if kind == "products":
        item.update(software_version=None, software_key=None, plans=[], _file=None)
    elif kind == "tools":
        item["_file"] = None
    else:
        item["deadline"] = None
    item.update(fields)
    store.catalogue[kind].append(item)
    return 201, {"message": f"{NOUNS[kind]} created.", "data": _detail(kind, item)}


@route("PUT", rf"/admin/catalogue/{KINDS}/(\d+)", "admin")
def catalogue_update(store, req, kind, item_id):
    item = _item(store, kind, item_id)
    item.update(FIELDS[kind](req.body))
    return 200, {"message": f"{NOUNS[kind]} updated.", "data": _detail(kind, item)}


@route("DELETE", rf"/admin/catalogue/{KINDS}/(\d+)", "admin")
def catalogue_delete(store, req, kind, item_id):
    item = _item(store, kind, item_id)
    _reason(req.body)
    store.catalogue[kind].remove(item)
    return 200, {"message": f"{NOUNS[kind]} deleted."}


# ---- plans ----------------------------------------------------------------------------------

@route("POST", r"/admin/catalogue/products/(\d+)/plans", "admin")
def catalogue_plan_create(store, req, product_id):
    product = _item(store, "products", product_id)
    plan = {"id": store.next_id("catalogue-plan", 501), **_plan_fields(req.body)}
    product["plans"].append(plan)
    return 201, {"message": "Plan added.", "data": _plan_view(plan)}


@route("PUT", r"/admin/catalogue/plans/(\d+)", "admin")
def catalogue_plan_update(store, req, plan_id):
    _, plan = _plan(store, plan_id)
    plan.update(_plan_fields(req.body))
    return 200, {"message": "Plan updated.", "data": _plan_view(plan)}


@route("DELETE", r"/admin/catalogue/plans/(\d+)", "admin")
def catalogue_plan_delete(store, req, plan_id):
    product, plan = _plan(store, plan_id)
    _reason(req.body)
    product["plans"].remove(plan)
    return 200, {"message": "Plan deleted."}


# ---- pictures and files ---------------------------------------------------------------------

@route("POST", rf"/admin/catalogue/{KINDS}/(\d+)/image", "admin")
def catalogue_image(store, req, kind, item_id):
    item = _item(store, kind, item_id)
    upload = req.files.get("image")
    extension = _extension(upload[0]) if upload else ""
    check([
        ("image", upload is not None, "The image field is required."),
        ("image", upload is None or extension in IMAGE_TYPES,
         "The image must be a file of type: jpg, jpeg, png, webp, gif."),
        ("image", upload is None or len(upload[2]) <= IMAGE_LIMIT_BYTES,
         f"The image may not be greater than {IMAGE_LIMIT_BYTES // 1024} kilobytes."),
    ])
    path = f"/media/catalogue/{kind}-{item['id']}-{secrets.token_hex(4)}.{extension}"
    add_media(path, upload[2], IMAGE_TYPES[extension])
    item["image_url"] = path
    return 200, {"message": "Image uploaded.", "data": {"image_url": path}}


def _upload_file(store, req, kind, item_id, key):
    item = _item(store, kind, item_id)
    upload = req.files.get("file")
    check([
        ("file", upload is not None, "The file field is required."),
        ("file", upload is None or _extension(upload[0]) in FILE_EXTENSIONS,
         "The file must be a file of type: " + ", ".join(FILE_EXTENSIONS) + "."),
        ("file", upload is None or len(upload[2]) <= FILE_LIMIT_BYTES,
         _limit_message()),
    ])
    item["_file"] = {"name": upload[0], "size": len(upload[2])}
    return 200, {"message": "File uploaded.", "data": {key: _file_view(item)}}


def _remove_file(store, kind, item_id):
    item = _item(store, kind, item_id)
    item["_file"] = None
    return 200, {"message": "File removed."}


@route("POST", r"/admin/catalogue/products/(\d+)/software-file", "admin")
def catalogue_product_file(store, req, product_id):
    return _upload_file(store, req, "products", product_id, "software_file")


@route("DELETE", r"/admin/catalogue/products/(\d+)/software-file", "admin")
def catalogue_product_file_remove(store, req, product_id):
    return _remove_file(store, "products", product_id)


@route("POST", r"/admin/catalogue/tools/(\d+)/file", "admin")
def catalogue_tool_file(store, req, tool_id):
    return _upload_file(store, req, "tools", tool_id, "file")


@route("DELETE", r"/admin/catalogue/tools/(\d+)/file", "admin")
def catalogue_tool_file_remove(store, req, tool_id):
    return _remove_file(store, "tools", tool_id)
