#!/usr/bin/env python3
"""Demo platform server: the client's whole API on this machine, for trying the client.

Start:  python3 tools/dev_server/dev_server.py [--port 8765]
A client built with -DZELQA_WEB_ORIGIN=http://127.0.0.1:8765 talks to it (./scripts/run.sh
does both). --port 0 takes a free port; the first line printed names the address. Python 3
standard library only; the data lives in memory and starts afresh with every run.
"""

import argparse
import email.parser
import email.policy
import html
import json
import os
import re
import sys
import time
import traceback
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, unquote, urlsplit

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True  # no __pycache__ in the source tree

import demo_api  # noqa: E402
import demo_live  # noqa: E402,F401  (registers its routes)
import demo_lessons  # noqa: E402
import demo_admin  # noqa: E402,F401  (registers its routes)
import demo_studio  # noqa: E402,F401  (its routes register themselves)
import demo_research_author  # noqa: E402,F401  (its routes register themselves)
import demo_admin_chat  # noqa: E402,F401  (registers its routes)
import demo_admin_tasks  # noqa: E402,F401  (registers its routes)
import demo_admin_vault  # noqa: E402,F401  (registers its routes)
import demo_admin_catalogue  # noqa: E402,F401  (registers its routes)
import demo_admin_assets  # noqa: E402,F401  (registers its routes)
import demo_admin_system  # noqa: E402,F401  (registers its routes)
import demo_admin_vpn  # noqa: E402,F401  (registers its routes)
import demo_admin_vpn_lists  # noqa: E402,F401  (registers its routes)
import demo_admin_vpn_customer  # noqa: E402,F401  (registers its routes; after the VPN seed)
import demo_admin_platform  # noqa: E402,F401  (registers its routes)
import demo_admin_research  # noqa: E402,F401  (registers its routes)
import demo_finance  # noqa: E402  (registers its routes)
import demo_finance_money  # noqa: E402,F401  (registers its routes)
import demo_finance_hr  # noqa: E402,F401  (registers its routes)
import demo_finance_contracts  # noqa: E402,F401  (registers its routes; on the HR staff)
import demo_admin_learning  # noqa: E402,F401  (registers its routes)
import demo_admin_learning_extras  # noqa: E402,F401  (registers its routes)
import demo_admin_live  # noqa: E402,F401  (registers its routes)
import demo_admin_learning_progress  # noqa: E402,F401  (registers its routes)
import demo_admin_records  # noqa: E402,F401  (registers its routes; after the areas it follows)
import demo_studio_extras  # noqa: E402,F401  (its routes register themselves)
from demo_store import ApiError, Store, media, public, tzs, validation_error  # noqa: E402

MAX_BODY_BYTES = 80 * 1024 * 1024
# Addresses the client opens or loads itself: sent absolute, on this server's origin.
ABSOLUTE_KEYS = {"image_url", "qr_image_url", "qr_url", "download_url", "redirect_url", "thumbnail_url",
                 "stream_url"}

PAGES = {
    "/": ("Orlavane demo platform", "This server stands in for the platform so the desktop "
          "client can be tried on this machine."),
    "/faq": ("Frequently asked questions", "How do I pay? Open the order and choose a way to "
             "pay. How long does a review take? Usually less than an hour."),
    "/about": ("About Orlavane", "Education and services for students and researchers."),
    "/terms": ("Terms of service", "The demo platform keeps nothing: every restart begins "
               "afresh."),
    "/privacy": ("Privacy policy", "The demo platform stores no personal data on disk."),
    "/download": ("Download Zelqa", "You already have the newest version."),
}


class Request:
    """What a handler sees of one API request."""

    def __init__(self, origin, token, member, body, form, files, query=None):
        self.origin = origin
        self.token = token
        self.member = member
        self.body = body  # a JSON object's keys, else {}
        self.form = form  # multipart text fields
        self.files = files  # multipart files: name -> (file name, content type, bytes)
        self.query = query or {}  # the query's keys, each with its first value
        self.now = time.time()


def absolute(value, origin):
    if isinstance(value, list):
        return [absolute(v, origin) for v in value]
    if isinstance(value, dict):
        return {k: (origin + v if k in ABSOLUTE_KEYS and isinstance(v, str) and v.startswith("/")
                    else absolute(v, origin)) for k, v in value.items()}
    return value


def parse_multipart(content_type, raw):
    """Text fields and files of a multipart/form-data body."""
    message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
        b"Content-Type: " + content_type.encode("latin-1") + b"\r\n\r\n" + raw)
    form, files = {}, {}
    if not message.is_multipart():
        return form, files
    for part in message.iter_parts():
        name = part.get_param("name", header="content-disposition")
        if not name:
            continue
        data = part.get_payload(decode=True) or b""
        file_name = part.get_filename()
        if file_name is None:
            form[name] = data.decode("utf-8", "replace")
        else:
            files[name] = (os.path.basename(file_name.replace("\\", "/")) or "file",
                           part.get_content_type(), data)
    return form, files


def page(title, paragraph):
    return (f"<!doctype html><html><head><meta charset='utf-8'><title>{html.escape(title)}"
            f"</title></head><body style='font-family:sans-serif;max-width:40em;margin:3em auto'>"
            f"<h1>{html.escape(title)}</h1><p>{html.escape(paragraph)}</p></body></html>"
            ).encode()


class Handler(BaseHTTPRequestHandler):
    server_version = "OrlavaneDemo/1.0"
    store = None  # set by serve()

    def log_message(self, fmt, *args):
        sys.stderr.write("%s %s\n" % (time.strftime("%H:%M:%S"), fmt % args))

    def do_GET(self):
        self.handle_any("GET")

    def do_POST(self):
        self.handle_any("POST")

    def do_PUT(self):
        self.handle_any("PUT")

    def do_DELETE(self):
        self.handle_any("DELETE")

    def origin(self):
        return "http://" + (self.headers.get("Host") or "127.0.0.1")

    def reply(self, status, body, content_type="application/json", headers=()):
        if content_type == "application/json":
            body = json.dumps(body, ensure_ascii=False).encode()
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def reply_ranged(self, body, content_type):
        """The bytes, or the one range of them the request asks for (players seek so)."""
        match = re.fullmatch(r"bytes=(\d*)-(\d*)", self.headers.get("Range") or "")
        if not match or not (match.group(1) or match.group(2)):
            return self.reply(200, body, content_type, [("Accept-Ranges", "bytes")])
        if match.group(1):
            first = int(match.group(1))
            last = min(int(match.group(2)), len(body) - 1) if match.group(2) else len(body) - 1
        else:  # the last N bytes
            first, last = max(0, len(body) - int(match.group(2))), len(body) - 1
        if first >= len(body) or first > last:
            return self.reply(416, b"", content_type, [("Content-Range", f"bytes */{len(body)}")])
        return self.reply(206, body[first:last + 1], content_type,
                          [("Accept-Ranges", "bytes"),
                           ("Content-Range", f"bytes {first}-{last}/{len(body)}")])

    def handle_any(self, method):
        try:
            url = urlsplit(self.path)
            raw = self.read_body(url.path)
            with self.store.lock:
                if url.path == "/api" or url.path.startswith("/api/"):
                    self.api(method, url.path[len("/api"):].rstrip("/") or "/", raw,
                             url.query)
                else:
                    self.site(method, url.path, parse_qs(url.query))
        except ApiError as error:
            body = {"message": error.message}
            if error.errors:
                body["errors"] = error.errors
            self.reply(error.status, body)
        except Exception:  # a fault of the demo server: say so, keep serving
            traceback.print_exc()
            self.reply(500, {"message": "Server Error"})

    def read_body(self, path):
        length = int(self.headers.get("Content-Length") or 0)
        api_path = path[len("/api"):] if path.startswith("/api/") else None
        for pattern, limit, field, message in demo_api.UPLOAD_LIMITS:
            if api_path is not None and pattern.fullmatch(api_path):
                if length > limit:
                    self.discard_body(length)
                    raise validation_error({field: [message]})
                return self.rfile.read(length) if length else b""
        if length > MAX_BODY_BYTES:
            raise ApiError(413, "The request is too large.")
        return self.rfile.read(length) if length else b""

    def discard_body(self, length):
        """Reads a refused body to its end, so the client gets to read the reply."""
        while length > 0:
            chunk = self.rfile.read(min(length, 1024 * 1024))
            if not chunk:
                return
            length -= len(chunk)

    def api(self, method, path, raw, query=""):
        content_type = self.headers.get("Content-Type") or ""
        body, form, files = {}, {}, {}
        if content_type.startswith("multipart/form-data"):
            form, files = parse_multipart(content_type, raw)
        elif raw and "json" in content_type:
            try:
                parsed = json.loads(raw)
            except ValueError:
                raise ApiError(400, "The body is not valid JSON.")
            body = parsed if isinstance(parsed, dict) else {}

        authorization = self.headers.get("Authorization") or ""
        token = authorization[len("Bearer "):] if authorization.startswith("Bearer ") else None
        member = self.store.member_for(token) if token else None

        known_path = False
        for route_method, pattern, access, handler in demo_api.ROUTES:
            match = pattern.fullmatch(path)
            if not match:
                continue
            known_path = True
            if route_method != method:
                continue
            if access != "public" and member is None:
                raise ApiError(401, "Unauthenticated.")
            if access == "admin" and not member.user["is_admin"]:
                raise ApiError(403, "This action is unauthorized.")
            request = Request(self.origin(), token, member, body, form, files,
                              {k: v[0] for k, v in parse_qs(query, keep_blank_values=True).items()})
            status, result = handler(self.store, request,
                                     *(unquote(g) for g in match.groups()))
            if isinstance(result, tuple):  # raw bytes and their type
                return self.reply(status, result[0], result[1])
            return self.reply(status, absolute(public(result, request.now), self.origin()))
        if known_path:
            raise ApiError(405, f"The {method} method is not supported for this route.")
        raise ApiError(404, "Not found.")

    def site(self, method, path, query):
        """Pages and files the client loads without a token or hands to the browser."""
        if method != "GET":
            raise ApiError(405, "Method not allowed.")
        video = demo_lessons.clip(path)
        if video:
            return self.reply_ranged(video, "video/mp4")
        picture = media(path)
        if picture:
            return self.reply(200, picture[0], picture[1],
                              [("Cache-Control", "public, max-age=3600")])
        if path in PAGES:
            return self.reply(200, page(*PAGES[path]), "text/html; charset=utf-8")
        match = re.fullmatch(r"/receipts/(\d+)", path)
        if match:
            return self.receipt(int(match.group(1)), (query.get("key") or [""])[0])
        match = re.fullmatch(r"/downloads/([0-9a-f]+)/([^/]+)", path)
        if match:
            return self.download(match.group(1), unquote(match.group(2)))
        match = re.fullmatch(r"/calendar/([^/]+)\.ics", path)
        entry = match and self.store.learning.calendar_file(unquote(match.group(1)))
        if entry:
            return self.reply(200, entry, "text/calendar; charset=utf-8")
        match = re.fullmatch(r"/gateway/(\d+)", path)
        if match and int(match.group(1)) in self.store.gateway_payments:
            payment = self.store.gateway_payments[int(match.group(1))]
            return self.reply(200, page(f"{payment['label']} (demo)",
                                        f"Paying {payment['charged_label']} for "
                                        f"{payment['amount_label']}. The demo gateway confirms "
                                        "the payment by itself; go back to Zelqa."),
                              "text/html; charset=utf-8")
        raise ApiError(404, "Not found.")

    def find_order(self, key):
        for member in self.store.members.values():
            for order in member.orders:
                if order["_receipt_key"] == key:
                    return member, order
        return None, None

    def receipt(self, order_id, key):
        member, order = self.find_order(key)
        if order is None or order["id"] != order_id or order["status"] != "confirmed":
            raise ApiError(404, "Not found.")
        lines = (f"Order {order['order_number']}: {order['title']}"
                 f"{' (' + order['plan'] + ')' if order['plan'] else ''}. "
                 f"Paid {order['amount_label']} by {member.user['name']}.")
        return self.reply(200, page("Receipt", lines), "text/html; charset=utf-8")

    def download(self, key, file_name):
        member, order = self.find_order(key)
        delivery = order and order.get("delivery") or {}
        if delivery.get("file_name") != file_name:
            raise ApiError(404, "Not found.")
        data = f"Demo installer for {order['title']} ({tzs(order['_amount'])})\n".encode()
        return self.reply(200, data, "application/octet-stream",
                          [("Content-Disposition", f'attachment; filename="{file_name}"')])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=8765, help="0 takes a free port")
    parser.add_argument("--accounts", action="store_true",
                        help="print the demo accounts and exit")
    parser.add_argument("--installer-limit-kb", type=int, default=None,
                        help="refuse installer files over this size (default 150 MB)")
    parser.add_argument("--finance-unlock-minutes", type=int, default=None,
                        help="how long a finance unlock holds (default 30)")
    args = parser.parse_args()
    if args.finance_unlock_minutes is not None:
        demo_finance.set_unlock_minutes(args.finance_unlock_minutes)
    if args.installer_limit_kb is not None:
        demo_admin_catalogue.set_file_limit(args.installer_limit_kb * 1024)
    if args.accounts:
        print("\n".join(demo_api.demo_accounts() + [demo_finance.pin_line()]))
        return 0
    Handler.store = Store()
    try:
        server = ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    except OSError as error:
        print(f"dev_server: cannot listen on 127.0.0.1:{args.port}: {error.strerror}",
              file=sys.stderr)
        return 1
    server.daemon_threads = True
    print(f"Demo platform on http://127.0.0.1:{server.server_address[1]}", flush=True)
    print("\n".join(demo_api.demo_accounts() + [demo_finance.pin_line()]), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
