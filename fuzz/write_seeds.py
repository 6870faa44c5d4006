#!/usr/bin/env python3
"""Writes the fuzz targets' seed replies (fuzz/seeds/<target>/) and their dictionary.

Start the demo platform, sign in as the member and the admin, GET every route that takes no
free-text slug (numbers become 1) and keep the JSON replies under the target whose records read
them. Replies are kept small: the fuzzer grows its own inputs from them.
    python3 fuzz/write_seeds.py
"""

import json
import os
import re
import shutil
import subprocess
import sys
import urllib.error
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
SERVER = os.path.join(HERE, "..", "tools", "dev_server")
sys.path.insert(0, SERVER)
sys.dont_write_bytecode = True
import dev_server  # noqa: E402,F401  (registers every route)
import demo_api  # noqa: E402

# The first prefix that matches names the target; paths of no target are left out.
TARGETS = [
    ("/admin/catalogue", "admin_catalogue"),
    ("/admin/assets", "admin_assets"),
    ("/admin/learning/topics", "admin_learning_extras"),
    ("/admin/learning/live", "admin_learning_extras"),
    ("/admin/learning/attendance", "admin_learning_extras"),
    ("/admin/learning/progress", "admin_learning_extras"),
    ("/admin/learning/instructors", "admin_learning_extras"),
    ("/admin/learning", "admin_learning"),
    ("/admin/research", "admin_research"),
    ("/admin/finance/staff", "finance_hr"),
    ("/admin/finance/payroll", "finance_hr"),
    ("/admin/finance/returns", "finance_hr"),
    ("/admin/finance/loans", "finance_hr"),
    ("/admin/finance/contracts", "finance_hr"),
    ("/admin/finance", "finance"),
    ("/admin/vpn", "admin_vpn"),
    ("/admin/chat", "chat_support"),
    ("/admin/team-chat", "chat_support"),
    ("/admin/sticky-notes", "chat_support"),
    ("/admin/ai-assistant", "chat_support"),
    ("/chat", "chat_support"),
    ("/admin/accounts", "vault"),
    ("/admin/database", "admin_records"),
    ("/admin/deleted-records", "admin_records"),
    ("/admin/contact-messages", "admin_records"),
    ("/admin/activity", "admin_records"),
    ("/admin/settings", "admin_system"),
    ("/admin/", "admin_system"),
    ("/studio", "studio"),
    ("/my-research", "research"),
    ("/research", "research"),
    ("/learning", "learning_live"),
    ("/orders", "orders_payments"),
    ("/gateway-payments", "orders_payments"),
    ("/payments", "orders_payments"),
    ("/payment-methods", "orders_payments"),
    ("/products", "orders_payments"),
    ("/tools", "orders_payments"),
    ("/scholarships", "orders_payments"),
    ("/subscriptions", "orders_payments"),
    ("/", "account"),
]
LARGEST = 12 * 1024
# The files of data/ that hold records the fuzz targets read.
RECORD_SOURCES = {"admin_accounts_records.cpp", "server_message.cpp"}


def target_of(path):
    for prefix, target in TARGETS:
        if path.startswith(prefix):
            return target
    return None


def concrete(pattern, replies):
    """The path with every number group as 1, a choice group as its first word and a slug as
    that of the first entry of the list one level up."""
    path = re.sub(r"\(\\d\+\)", "1", pattern)
    path = re.sub(r"\(([a-z-]+)\|[^)]*\)", r"\1", path)
    slug = path.find("([^/]+)")
    if slug > 0:
        try:
            first = json.loads(replies[path[:slug - 1]])["data"][0]
            path = path[:slug] + str(first.get("slug") or first["id"]) + path[slug + 7:]
        except (KeyError, IndexError, TypeError, ValueError):
            return None
    return None if "(" in path else path


def call(origin, method, path, token=None, body=None):
    request = urllib.request.Request(origin + "/api" + path, method=method,
                                     data=json.dumps(body).encode() if body else None)
    request.add_header("Accept", "application/json")
    request.add_header("Content-Type", "application/json")
    if token:
        request.add_header("Authorization", "Bearer " + token)
    try:
        with urllib.request.urlopen(request, timeout=10) as reply:
            return reply.status, reply.headers.get("Content-Type", ""), reply.read()
    except urllib.error.HTTPError as error:
        return error.code, error.headers.get("Content-Type", ""), error.read()


def write_dictionary():
    """The keys the records read, quoted as in a reply, and the words of JSON itself."""
    keys = set()
    for folder, names in ((os.path.join(HERE, "..", "src", "models"), None),
                          (os.path.join(HERE, "..", "src", "data"), RECORD_SOURCES)):
        for name in sorted(os.listdir(folder)):
            if name.endswith(".cpp") and (names is None or name in names):
                with open(os.path.join(folder, name), encoding="utf-8") as source:
                    keys.update(re.findall(r'"([a-z][a-z0-9_]*)"', source.read()))
    words = ["true", "false", "null", "-0", "1e400", "-9223372036854775809",
             "18446744073709551616", "0.5", r"\\u0000", r"\\ud800"]
    os.makedirs(os.path.join(HERE, "dict"), exist_ok=True)
    with open(os.path.join(HERE, "dict", "records.dict"), "w", encoding="utf-8") as out:
        for key in sorted(keys):
            out.write('"\\"%s\\":"\n' % key)
        for word in words:
            out.write('"%s"\n' % word)


def main():
    write_dictionary()
    server = subprocess.Popen([sys.executable, os.path.join(SERVER, "dev_server.py"), "--port", "0"],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    try:
        origin = server.stdout.readline().split()[-1]
        tokens = {}
        for who in ("amina", "admin"):
            _, _, body = call(origin, "POST", "/login",
                              body={"email": who + "@example.com", "password": "demo1234"})
            tokens[who] = json.loads(body)["token"]
        call(origin, "POST", "/admin/finance/unlock", tokens["admin"], {"pin": "246810"})

        seeds = os.path.join(HERE, "seeds")
        shutil.rmtree(seeds, ignore_errors=True)
        replies = {}
        for method, pattern, access, _ in demo_api.ROUTES:
            path = concrete(pattern.pattern, replies)
            target = path and target_of(path)
            if method != "GET" or not target:
                continue
            token = tokens["admin" if access == "admin" else "amina"]
            status, kind, body = call(origin, "GET", path, token)
            if status == 403:  # the studio is for instructors, and admins
                status, kind, body = call(origin, "GET", path, tokens["admin"])
            replies[path] = body
            if status != 200 or "json" not in kind or len(body) > LARGEST:
                continue
            folder = os.path.join(seeds, target)
            os.makedirs(folder, exist_ok=True)
            name = re.sub(r"[^a-z0-9]+", "_", path.lower()).strip("_") or "root"
            with open(os.path.join(folder, name + ".json"), "wb") as out:
                out.write(body)
    finally:
        server.terminate()
        server.wait()


if __name__ == "__main__":
    main()
