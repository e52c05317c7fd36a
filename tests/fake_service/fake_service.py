#!/usr/bin/env python3
"""Scriptable stand-in for the messaging service, for tests only.

Serves HTTPS (and plain HTTP on a second port) on 127.0.0.1 and answers only
what the test scripted. Control is one JSON object per line on stdin, one JSON
reply per line on stdout; the first stdout line announces ports and the
certificate files. Diagnostics go to stderr.

HTTPS speaks HTTP/2 to clients that offer "h2" by ALPN (fake_service_h2.py) and
HTTP/1.1 to the others; routes and the request record are the same for both.

To grow it: add a command with @command("name"), or a new kind of route
(any object with a respond(request) method returning a Response) stored in
State.routes by a command.
"""

import base64
import copy
import gzip
import http.server
import importlib
import importlib.util
import itertools
import json
import os
import random
import socket
import socketserver
import ssl
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse


class LazyModule:
    """A module imported on a background thread: importing h2 costs more than the rest of the start-up."""

    def __init__(self, name):
        self.name = name
        self.module = None
        self.error = None
        self.thread = threading.Thread(target=self._load, daemon=True)
        self.thread.start()

    def _load(self):
        try:
            self.module = importlib.import_module(self.name)
        except Exception as e:
            self.error = e

    def get(self):
        self.thread.join()
        if self.error:
            raise self.error
        return self.module

LOOPBACK = "127.0.0.1"
CONNECTION_TIMEOUT = 120  # idle keep-alive connections are closed after this


ZDICTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "zdicts")


def dictionary_path(name):
    """The service's copy of a named zstd dictionary; only plain file names of that folder."""
    if not name or "/" in name or "\\" in name or name.startswith("."):
        raise ValueError("bad dictionary name %r" % name)
    path = os.path.join(ZDICTS, name)
    if not os.path.isfile(path):
        raise ValueError("unknown dictionary %r" % name)
    return path


def zstd(data, decompress=False, dictionary=None):
    args = ["zstd", "-q", "-c"] + (["-d"] if decompress else [])
    if dictionary:
        args += ["-D", dictionary_path(dictionary)]
    return subprocess.run(args, input=data, capture_output=True, check=True).stdout


# ---------------------------------------------------------------- certificates

OPENSSL_CONFIG = """
[req]
distinguished_name = dn
prompt = no
[dn]
CN = palvex-test
[v3_ca]
basicConstraints = critical, CA:TRUE
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
[v3_server]
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature, keyEncipherment
extendedKeyUsage = serverAuth
subjectAltName = IP:127.0.0.1, DNS:localhost
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid, issuer
[v3_self]
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature, keyEncipherment
extendedKeyUsage = serverAuth
subjectAltName = IP:127.0.0.1, DNS:localhost
[ca]
default_ca = test_ca
[test_ca]
database = {dir}/index.txt
serial = {dir}/serial
new_certs_dir = {dir}
default_md = sha256
policy = policy_any
unique_subject = no
copy_extensions = none
[policy_any]
commonName = supplied
"""

NEW_KEY = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]


class Certificates:
    """Test CAs and server certificates, made with the openssl program in a temp folder.

    "good" is signed by the test CA the client trusts; the others are what TLS
    tests must see refused: "other_ca" (signed by an unrelated CA), "self_signed"
    and "expired" (signed by the test CA, validity entirely in the past).
    """

    NAMES = ("good", "other_ca", "self_signed", "expired")

    def __init__(self, folder):
        self.dir = folder
        self.config = os.path.join(folder, "openssl.cnf")
        with open(self.config, "w") as f:
            f.write(OPENSSL_CONFIG.format(dir=folder))
        with open(self.path("index.txt"), "w"):
            pass
        with open(self.path("serial"), "w") as f:
            f.write("1000\n")
        self.made = {}  # name -> {"cert", "key", "issuer"}
        self.lock = threading.Lock()
        self.ca = self._make_ca("ca", "Palvex Test CA")

    def path(self, name):
        return os.path.join(self.dir, name)

    def _openssl(self, *args):
        result = subprocess.run(["openssl", *args], capture_output=True, text=True)
        if result.returncode != 0:
            raise RuntimeError("openssl %s failed: %s" % (args[0], result.stderr.strip()))

    def _make_ca(self, name, cn):
        self._openssl("req", "-x509", "-config", self.config, *NEW_KEY, "-days", "30", "-subj", "/CN=" + cn,
                      "-extensions", "v3_ca", "-keyout", self.path(name + ".key"), "-out", self.path(name + ".pem"))
        return {"cert": self.path(name + ".pem"), "key": self.path(name + ".key")}

    def _request(self, name):
        self._openssl("req", "-new", "-config", self.config, *NEW_KEY, "-subj", "/CN=localhost",
                      "-keyout", self.path(name + ".key"), "-out", self.path(name + ".csr"))

    def _sign(self, name, ca):
        self._request(name)
        self._openssl("x509", "-req", "-in", self.path(name + ".csr"), "-CA", ca["cert"], "-CAkey", ca["key"],
                      "-set_serial", str(int(time.time() * 1000)), "-days", "30", "-sha256",
                      "-extfile", self.config, "-extensions", "v3_server", "-out", self.path(name + ".pem"))

    def get(self, name):
        """Paths of a server certificate, made on first use."""
        if name not in self.NAMES:
            raise ValueError("unknown certificate %r (known: %s)" % (name, ", ".join(self.NAMES)))
        with self.lock:
            if name not in self.made:
                issuer = self.ca["cert"]
                if name == "good":
                    self._sign(name, self.ca)
                elif name == "other_ca":
                    other = self._make_ca("other_ca_root", "Unrelated Test CA")
                    self._sign(name, other)
                    issuer = other["cert"]
                elif name == "self_signed":
                    self._openssl("req", "-x509", "-config", self.config, *NEW_KEY, "-days", "30",
                                  "-subj", "/CN=localhost", "-extensions", "v3_self",
                                  "-keyout", self.path(name + ".key"), "-out", self.path(name + ".pem"))
                    issuer = self.path(name + ".pem")
                elif name == "expired":
                    # Only `openssl ca` takes explicit dates in the past.
                    self._request(name)
                    self._openssl("ca", "-config", self.config, "-batch", "-notext", "-cert", self.ca["cert"],
                                  "-keyfile", self.ca["key"], "-startdate", "20200101000000Z",
                                  "-enddate", "20200201000000Z", "-extensions", "v3_server",
                                  "-in", self.path(name + ".csr"), "-out", self.path(name + ".pem"))
                self.made[name] = {"cert": self.path(name + ".pem"), "key": self.path(name + ".key"),
                                   "issuer": issuer}
            return self.made[name]


# ---------------------------------------------------------------- responses and routes

class Response:
    """One scripted answer. Fields as in the "route" command."""

    DROPS = ("before_headers", "in_body")
    ENCODINGS = ("none", "gzip", "zstd")

    def __init__(self, spec):
        known = {"status", "headers", "body", "body_base64", "encoding", "dictionary", "delay", "stall", "drop", "split_at", "hold"}
        unknown = set(spec) - known
        if unknown:
            raise ValueError("unknown response fields: %s" % ", ".join(sorted(unknown)))
        self.status = int(spec.get("status", 200))
        headers = spec.get("headers", [])
        self.headers = list(headers.items()) if isinstance(headers, dict) else [tuple(h) for h in headers]
        if "body_base64" in spec:
            body = base64.b64decode(spec["body_base64"], validate=True)
        else:
            body = spec.get("body", "").encode("utf-8")
        encoding = spec.get("encoding", "none")
        if encoding not in self.ENCODINGS:
            raise ValueError("unknown encoding %r" % encoding)
        if encoding == "gzip":
            body = gzip.compress(body)
        elif encoding == "zstd":
            dictionary = spec.get("dictionary")
            body = zstd(body, dictionary=dictionary)
            if dictionary:
                self.headers.append(("IM-ZSTD-Response-Dict", dictionary))
        if encoding != "none":
            self.headers.append(("Content-Encoding", encoding))
        self.body = body
        self.delay = float(spec.get("delay", 0))
        self.stall = float(spec.get("stall", 0))
        self.drop = spec.get("drop")
        if self.drop is not None and self.drop not in self.DROPS:
            raise ValueError("unknown drop %r (known: %s)" % (self.drop, ", ".join(self.DROPS)))
        self.split_at = int(spec.get("split_at", len(body) // 2))
        # A held answer (a long poll) waits until the test releases it or this many seconds pass.
        self.hold = float(spec.get("hold", 0))
        self.held = None  # the release event of one held request
        self.released = True  # False when a held answer went out at its time limit

    def for_request(self, state, entry):
        """The answer one request gets: a held answer is a copy with its own release event."""
        if self.hold <= 0:
            return self
        held = copy.copy(self)
        held.held = state.hold(entry)
        return held

    def waits(self):
        return bool(self.delay or self.stall or self.held)

    def wait_before_headers(self):
        if self.delay:
            time.sleep(self.delay)
        if self.held:
            self.held.wait(self.hold)
            self.released = self.held.event.is_set()
            self.held.finish()

    @staticmethod
    def not_found():
        return Response({"status": 404, "headers": [("Content-Type", "text/plain")], "body": "no route scripted\n"})


class ScriptedRoute:
    """Answers with its responses in turn; the last one repeats."""

    def __init__(self, responses):
        if not responses:
            raise ValueError("a route needs at least one response")
        self.responses = [Response(r) for r in responses]
        self.next = 0
        self.lock = threading.Lock()

    def respond(self, request):
        # request: the recorded entry (method, path, query, headers, body...)
        with self.lock:
            response = self.responses[min(self.next, len(self.responses) - 1)]
            self.next += 1
            return response


class Held:
    """One held request: released by the test, or by its time limit."""

    def __init__(self, state, path):
        self.state = state
        self.path = path
        self.event = threading.Event()

    def wait(self, limit):
        self.event.wait(limit)

    def finish(self):
        with self.state.lock:
            if self in self.state.held:
                self.state.held.remove(self)
            self.state.lock.notify_all()


class State:
    def __init__(self, certificates):
        self.certificates = certificates
        self.lock = threading.Condition()
        self.routes = {}  # (METHOD, path, ((name, value), ...)) -> route
        self.suffix_routes = []  # (METHOD, path suffix, route): when no exact route matches
        self.requests = []
        self.held = []  # Held, oldest first
        self.tls = {}  # certificate name -> ssl.SSLContext
        self.certificate = "good"
        self.context("good")

    def context(self, name):
        if name not in self.tls:
            files = self.certificates.get(name)
            ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            ctx.load_cert_chain(files["cert"], files["key"])
            ctx.set_alpn_protocols(["h2", "http/1.1"])
            self.tls[name] = ctx
        return self.tls[name]

    def current_context(self):
        with self.lock:
            return self.tls[self.certificate]

    def find_route(self, method, path, query):
        """The matching route whose query match is the most specific."""
        params = urllib.parse.parse_qs(query, keep_blank_values=True)
        best = None
        with self.lock:
            for (m, p, q), route in self.routes.items():
                if m != method or p != path:
                    continue
                if all(value in params.get(name, []) for name, value in q):
                    if best is None or len(q) > best[0]:
                        best = (len(q), route)
            if best is None:
                for m, suffix, route in self.suffix_routes:
                    if m == method and path.endswith(suffix):
                        return route
        return best[1] if best else None

    def record(self, entry):
        with self.lock:
            self.requests.append(entry)
            self.lock.notify_all()

    def hold(self, entry):
        held = Held(self, entry["path"])
        with self.lock:
            self.held.append(held)
            self.lock.notify_all()
        return held

    def release(self, path=None, count=None):
        """Releases held requests of the path (any when None), oldest first; returns how many."""
        with self.lock:
            chosen = [h for h in self.held if (path is None or h.path == path) and not h.event.is_set()]
            if count is not None:
                chosen = chosen[:count]
            for h in chosen:
                h.event.set()
            return len(chosen)

    def held_count(self, path=None):
        """Callers hold the lock."""
        return len([h for h in self.held if (path is None or h.path == path) and not h.event.is_set()])


# ---------------------------------------------------------------- HTTP side

def decode_body(raw, content_encoding, dictionary=None):
    """Returns (decoded body, error text or None)."""
    encoding = (content_encoding or "identity").strip().lower()
    try:
        if encoding in ("gzip", "x-gzip"):
            return gzip.decompress(raw), None
        if encoding == "zstd":
            return zstd(raw, decompress=True, dictionary=dictionary), None
        if encoding == "identity":
            return raw, None
        return raw, "unknown Content-Encoding %r" % encoding
    except Exception as e:  # bad data stays visible as the raw body
        return raw, "cannot decode %s body: %s" % (encoding, e)


def record_fields(entry, body, content_type):
    """A form body as its fields in wire order ("form": [[name, value], ...], values decoded), a JSON
    body as its value ("json")."""
    text = body.decode("utf-8", errors="replace")
    if content_type.split(";")[0].strip().lower() == "application/x-www-form-urlencoded":
        fields = []
        for pair in text.split("&") if text else []:
            name, _, value = pair.partition("=")
            fields.append([urllib.parse.unquote(name), urllib.parse.unquote(value)])
        entry["form"] = fields
    elif text[:1] in ("{", "["):
        try:
            entry["json"] = json.loads(text)
        except ValueError:
            pass


def answer(state, scheme, protocol, connection, method, target, headers, raw):
    """Records one complete request and returns the scripted Response (both protocols)."""
    url = urllib.parse.urlsplit(target)
    fields = {name.lower(): value for name, value in reversed(headers)}  # first value wins
    body, decode_error = decode_body(raw, fields.get("content-encoding"), fields.get("im-zstd-request-dict"))
    entry = {
        "scheme": scheme,
        "protocol": protocol,
        "connection": connection,
        "method": method,
        "path": url.path,
        "query": url.query,
        "headers": [[k, v] for k, v in headers],
        "body": body.decode("utf-8", errors="replace"),
        "body_base64": base64.b64encode(body).decode(),
        "raw_base64": base64.b64encode(raw).decode(),
    }
    if decode_error:
        entry["decode_error"] = decode_error
    record_fields(entry, body, fields.get("content-type", ""))
    route = state.find_route(method, urllib.parse.unquote(url.path), url.query)
    response = route.respond(entry) if route else Response.not_found()
    entry["status"] = response.status
    if response.hold > 0:
        entry["held"] = True
    state.record(entry)
    # counted as held only once recorded: a test that saw it held finds it among the requests
    return response.for_request(state, entry)


connection_ids = itertools.count(1)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    timeout = CONNECTION_TIMEOUT
    server_version = "PalvexFake/1"
    sys_version = ""
    # Headers and body go out in separate writes: with Nagle on, the body would wait for the
    # client's delayed acknowledgement (some 40 ms) on every kept-alive request.
    disable_nagle_algorithm = True

    def setup(self):
        super().setup()
        self.connection_id = next(connection_ids)
        if isinstance(self.connection, ssl.SSLSocket):
            self.connection.do_handshake()  # here, not in the accepting thread

    def handle(self):
        if isinstance(self.connection, ssl.SSLSocket) and self.connection.selected_alpn_protocol() == "h2":
            def answer_h2(method, target, headers, raw):
                return answer(self.server.state, self.server.scheme, "h2", self.connection_id, method, target, headers, raw)
            self.server.h2.get().Connection(self.connection, answer_h2, CONNECTION_TIMEOUT).serve()
            self.close_connection = True
            return
        super().handle()

    def log_message(self, format, *args):
        pass

    def read_body(self):
        if self.headers.get("Transfer-Encoding", "").lower() == "chunked":
            body = b""
            while True:
                size = int(self.rfile.readline().split(b";")[0].strip(), 16)
                if size == 0:
                    while self.rfile.readline() not in (b"\r\n", b"\n", b""):
                        pass  # trailers
                    return body
                body += self.rfile.read(size)
                self.rfile.readline()
        return self.rfile.read(int(self.headers.get("Content-Length", 0)))

    def serve(self):
        raw = self.read_body()
        self.send(answer(self.server.state, self.server.scheme, "http/1.1", self.connection_id, self.command,
                         self.path, list(self.headers.items()), raw))

    def send(self, r):
        r.wait_before_headers()
        if r.drop == "before_headers":
            self.drop_connection()
            return
        self.send_response(r.status)
        names = {name.lower() for name, _ in r.headers}
        for name, value in r.headers:
            self.send_header(name, value)
        if "content-length" not in names:
            self.send_header("Content-Length", str(len(r.body)))
        self.end_headers()
        if self.command == "HEAD" or r.status in (204, 304):
            return  # no body may follow these; a client would read it as the next answer
        split = max(0, min(r.split_at, len(r.body)))
        if r.drop == "in_body" or r.stall:
            self.wfile.write(r.body[:split])
            self.wfile.flush()
            if r.drop == "in_body":
                self.drop_connection()
                return
            time.sleep(r.stall)
            self.wfile.write(r.body[split:])
        else:
            self.wfile.write(r.body)
        self.wfile.flush()

    def drop_connection(self):
        # Abrupt: no TLS close_notify, no response.
        self.close_connection = True
        try:
            self.connection.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass

    do_GET = do_POST = do_PUT = do_DELETE = do_PATCH = do_OPTIONS = do_HEAD = serve


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, state, tls):
        self.state = state
        self.tls = tls
        self.scheme = "https" if tls else "http"
        super().__init__((LOOPBACK, 0), Handler)

    def server_bind(self):
        # Plain bind: HTTPServer's version looks up the host name.
        socketserver.TCPServer.server_bind(self)
        self.server_name, self.server_port = self.server_address[:2]

    def get_request(self):
        sock, addr = self.socket.accept()
        if self.tls:
            sock = self.state.current_context().wrap_socket(sock, server_side=True, do_handshake_on_connect=False)
        return sock, addr

    def handle_error(self, request, client_address):
        e = sys.exc_info()[1]
        if isinstance(e, (ssl.SSLError, ConnectionError, TimeoutError, socket.timeout)):
            return  # clients refusing our certificate or going away are normal in tests
        print("fake_service: error serving %s: %r" % (client_address, e), file=sys.stderr, flush=True)


# ---------------------------------------------------------------- control

COMMANDS = {}


def command(name):
    def register(f):
        COMMANDS[name] = f
        return f
    return register


@command("route")
def cmd_route(service, c):
    method = c.get("method", "GET").upper()
    path = urllib.parse.unquote(c["path"])
    query = tuple(sorted((str(k), str(v)) for k, v in c.get("query", {}).items()))
    route = ScriptedRoute(c.get("responses") or [c.get("response", {})])
    with service.state.lock:
        service.state.routes[(method, path, query)] = route
    return {}


class SignInRoute:
    """clientLogin: signs "login" in with "password" and refuses any other password (330)."""

    def __init__(self, login, password):
        self.login = login
        self.password = password

    def respond(self, request):
        form = dict((name, value) for name, value in request.get("form", []))
        if form.get("s", "").lower() == self.login.lower() and form.get("pwd") == self.password:
            body = {"response": {"statusCode": 200, "data": {"hostTime": int(time.time()),
                                                              "token": {"expiresIn": 86400, "a": "FAKE-A-TOKEN"}}}}
        else:
            body = {"response": {"statusCode": 330, "statusText": "refused"}}
        return Response({"headers": [["Content-Type", "application/json"]], "body": json.dumps(body)})


class SessionRoute:
    """startSession: a session whose event stream is the held fetchEvents of this service."""

    def __init__(self, login, port):
        self.login = login
        self.port = port

    def respond(self, request):
        aimsid = "001.1.2:fake"
        body = {"response": {"statusCode": 200, "data": {
            "ts": int(time.time()), "aimsid": aimsid,
            "fetchBaseURL": "https://127.0.0.1:%d/fetchEvents?aimsid=%s&seqNum=1" % (self.port, aimsid),
            "myInfo": {"aimId": self.login, "friendly": "Fake User", "displayId": self.login}}}}
        return Response({"headers": [["Content-Type", "application/json"]], "body": json.dumps(body)})


def session_routes(service, login, hold, friendly=None):
    """startSession and an event stream held up to "hold" seconds, for any sign-in scenario; with
    "friendly", the first fetch brings the account's own record with that name."""
    # every answer names the next fetch, as the service does: without it the session starts again
    next_fetch = "https://127.0.0.1:%d/fetchEvents?aimsid=001.1.2:fake&seqNum=2" % service.https.server_port
    held = {"headers": [["Content-Type", "application/json"]], "hold": hold,
            "body": json.dumps({"response": {"statusCode": 200, "data": {"events": [], "fetchBaseURL": next_fetch,
                                                                             "ts": int(time.time())}}})}
    answers = [held]
    if friendly:
        # the account's own record comes with the first fetch, as the service sends it
        my_info = {"type": "myInfo", "eventData": {"aimId": login, "friendly": friendly, "displayId": login}}
        answers.insert(0, {"headers": [["Content-Type", "application/json"]],
                           "body": json.dumps({"response": {"statusCode": 200,
                                                            "data": {"events": [my_info], "fetchBaseURL": next_fetch,
                                                                     "ts": int(time.time())}}})})
    events = ScriptedRoute(answers)
    return [
        ("POST", "/wim/aim/startSession", SessionRoute(login, service.https.server_port)),
        ("GET", "/wim/aim/startSession", SessionRoute(login, service.https.server_port)),
        ("GET", "/fetchEvents", events),
    ]


@command("sign_in")
def cmd_sign_in(service, c):
    """The service's side of a password sign-in, whatever the API path: clientLogin with a good and a
    bad password, startSession, and an event stream held up to "hold" seconds (default 600); with
    "friendly", the first fetch brings the account's own record with that name."""
    login = c["login"]
    password = c["password"]
    hold = float(c.get("hold", 600))
    with service.state.lock:
        service.state.suffix_routes = [
            ("POST", "/wim/auth/clientLogin", SignInRoute(login, password)),
            ("GET", "/wim/auth/clientLogin", SignInRoute(login, password)),
        ] + session_routes(service, login, hold, c.get("friendly"))
    return {}


def json_answer(body):
    return Response({"headers": [["Content-Type", "application/json"]], "body": json.dumps(body)})


def request_fields(request):
    """The query's and the form's fields of a recorded request, decoded."""
    fields = dict(urllib.parse.parse_qsl(request.get("query", ""), keep_blank_values=True))
    fields.update((name, value) for name, value in request.get("form", []))
    return fields


class PhoneInfoRoute:
    """The analysis of a number being typed: every number is a valid mobile one."""

    def respond(self, request):
        return json_answer({"status": "OK", "info": {"iso_country_code": "ru"}, "printable": [],
                            "typing_check": {"prefix_state": ["mobile"]}})


class NormalizePhoneRoute:
    """The number in international form: the country code's digits followed by the number."""

    def respond(self, request):
        fields = request_fields(request)
        msisdn = fields.get("countryCode", "").lstrip("+") + fields.get("phoneNumber", "")
        return json_answer({"response": {"statusCode": 200, "data": {"msisdn": msisdn, "smsEnabled": True}}})


class PhoneValidationRoute:
    """The code request: "sends" the known code, whose length the answer gives."""

    def __init__(self, code):
        self.code = code

    def respond(self, request):
        return json_answer({"response": {"statusCode": 200, "data": {"trans_id": "fake-trans", "existing": 1,
                                                                     "code_length": len(self.code)}}})


class PhoneLoginRoute:
    """loginWithPhoneNumber: signs in with the known code and refuses any other."""

    def __init__(self, code):
        self.code = code

    def respond(self, request):
        if request_fields(request).get("sms_code") == self.code:
            data = {"phone_verified": True, "hostTime": int(time.time()), "token": {"expiresIn": 86400, "a": "FAKE-A-TOKEN"}}
        else:
            data = {"phone_verified": False}
        return json_answer({"response": {"statusCode": 200, "data": data}})


@command("phone_sign_in")
def cmd_phone_sign_in(service, c):
    """The service's side of a phone sign-in: the number's analysis, the code request whose SMS
    carries "code", the sign-in with that code (any other is refused), startSession and an event
    stream held up to "hold" seconds (default 600)."""
    code = str(c["code"])
    login = c.get("login", "phone-user")
    hold = float(c.get("hold", 600))
    routes = []
    for method in ("GET", "POST"):
        routes += [
            (method, "/smsapi/fcgi-bin/smsphoneinfo", PhoneInfoRoute()),
            (method, "/smsreg/normalizePhoneNumber.php", NormalizePhoneRoute()),
            (method, "/smsreg/requestPhoneValidation.php", PhoneValidationRoute(code)),
            (method, "/smsreg/loginWithPhoneNumber.php", PhoneLoginRoute(code)),
        ]
    with service.state.lock:
        service.state.suffix_routes = routes + session_routes(service, login, hold)
    return {}


# Sending: message sends answered with the next id of the chat.
class SendImRoute:
    """sendIM and sendSticker: each message of a chat ("t") gets the next id of that chat."""

    def __init__(self, first):
        self.first = first
        self.last = {}
        self.lock = threading.Lock()

    def respond(self, request):
        chat = request_fields(request).get("t", "")
        with self.lock:
            before = self.last.get(chat, self.first - 1)
            self.last[chat] = before + 1
        return json_answer({"response": {"statusCode": 200, "data": {"histMsgId": before + 1, "beforeHistMsgId": before}}})


@command("send_im")
def cmd_send_im(service, c):
    """Accepts every message send under any API path; ids of a chat count up from "first" (default 1000)."""
    route = SendImRoute(int(c.get("first", 1000)))
    with service.state.lock:
        kept = [r for r in service.state.suffix_routes if r[1] not in ("/im/sendIM", "/im/sendSticker")]
        service.state.suffix_routes = kept + [("POST", "/im/sendIM", route), ("POST", "/im/sendSticker", route)]
    return {}


@command("certificate")
def cmd_certificate(service, c):
    name = c["name"]
    state = service.state
    state.context(name)  # made here, in the control thread, before it is used
    with state.lock:
        state.certificate = name
    files = state.certificates.get(name)
    return {"cert": files["cert"], "key": files["key"], "issuer": files["issuer"]}


@command("requests")
def cmd_requests(service, c):
    """Every request so far; with "min_count", waits up to "timeout" seconds for that many."""
    state = service.state
    deadline = time.monotonic() + float(c.get("timeout", 5))
    with state.lock:
        while len(state.requests) < int(c.get("min_count", 0)):
            left = deadline - time.monotonic()
            if left <= 0:
                break
            state.lock.wait(left)
        return {"requests": list(state.requests)}


@command("release")
def cmd_release(service, c):
    """Lets held requests of "path" (any path when absent) answer, oldest first; "count" of them, or all."""
    path = c.get("path")
    count = c.get("count")
    return {"released": service.state.release(urllib.parse.unquote(path) if path else None,
                                              None if count is None else int(count))}


@command("held")
def cmd_held(service, c):
    """How many requests of "path" (any when absent) wait; with "min_count", waits up to "timeout" seconds for that many."""
    state = service.state
    path = c.get("path")
    path = urllib.parse.unquote(path) if path else None
    deadline = time.monotonic() + float(c.get("timeout", 5))
    with state.lock:
        while state.held_count(path) < int(c.get("min_count", 0)):
            left = deadline - time.monotonic()
            if left <= 0:
                break
            state.lock.wait(left)
        return {"count": state.held_count(path)}


@command("clear")
def cmd_clear(service, c):
    with service.state.lock:
        service.state.routes.clear()
        service.state.suffix_routes = []
        service.state.requests.clear()
    service.state.release()
    return {}


@command("shutdown")
def cmd_shutdown(service, c):
    service.running = False
    return {}


# History of chats (history reads and holes downloads)

class ChatHistoryRoute:
    """getHistory and getHistoryBatch over chats whose message ids the test gives: windows cut as
    the service cuts them. A negative count reads backwards from "fromMsgId" (included, -1 the
    newest end), newest first; a positive one forwards from after it. "tillMsgId" bounds a
    backwards read. Every answer says which id lies below the window ("olderMsgId", -1 none)."""

    def __init__(self, chats, extra, delay=0):
        self.chats = {chat: sorted(set(int(i) for i in ids)) for chat, ids in chats.items()}
        self.extra = extra
        self.delay = delay

    def answer(self, body):
        return Response({"headers": [["Content-Type", "application/json"]], "body": json.dumps(body), "delay": self.delay})

    @staticmethod
    def message(msg_id):
        return {"msgId": msg_id, "time": 1700000000 + msg_id, "wid": "w-%d" % msg_id, "text": "message %d" % msg_id}

    def window(self, ids, frm, count, till=-1):
        if count > 0:
            page = [i for i in ids if i > frm][:count]
        else:
            older = [i for i in ids if (frm == -1 or i <= frm) and (till <= 0 or i >= till)]
            page = older[-abs(count):] if count else []
        below = [i for i in ids if page and i < page[0]]
        messages = [self.message(i) for i in (page if count > 0 else reversed(page))]
        return {"messages": messages, "olderMsgId": below[-1] if below else -1}

    def respond(self, request):
        params = (request.get("json") or {}).get("params", {})
        ids = self.chats.get(params.get("sn", ""))
        if ids is None:
            return self.answer({"status": {"code": 40401}})
        results = {"lastMsgId": ids[-1] if ids else -1, "patchVersion": "pv1"}
        if "subreqs" in params:
            results["subreqs"] = []
            for sub in params["subreqs"]:
                answer = self.window(ids, int(sub.get("fromMsgId", -1)), int(sub.get("count", 0)))
                answer["subreqId"] = sub.get("subreqId", "")
                results["subreqs"].append(answer)
        else:
            results.update(self.window(ids, int(params.get("fromMsgId", -1)), int(params.get("count", 0)),
                                       int(params.get("tillMsgId", -1))))
        results.update(self.extra)
        return self.answer({"status": {"code": 20000}, "results": results})


@command("history")
def cmd_history(service, c):
    """Answers "path" (getHistory) and "batch_path" (getHistoryBatch) from "chats": chat id -> message
    ids; "extra" overrides fields of every answer's results; every answer waits "delay" seconds. A chat it
    does not know gets status 40401."""
    route = ChatHistoryRoute(c.get("chats", {}), c.get("extra", {}), float(c.get("delay", 0)))
    with service.state.lock:
        for key in ("path", "batch_path"):
            if c.get(key):
                service.state.routes[("POST", urllib.parse.unquote(c[key]), ())] = route
    return {}


# Message searches: searchAllDialogs, searchOneDialog, searchThreadsFeed and searchChatThreads.
class MessageSearchRoute:
    """Finds the keyword (any case) in the texts of the chats and threads the test gives, newest
    first, and pages the hits as the service does: "pagesize" hits a page (or the test's "page"),
    the page after it named by an opaque cursor. Every hit highlights the keyword."""

    def __init__(self, chats, threads, persons, page):
        # chat -> [message]; chat -> {thread -> [message]}
        self.chats = chats
        self.threads = threads
        self.persons = persons
        self.page = page

    @staticmethod
    def message(msg):
        out = {"msgId": int(msg["msgId"]), "time": 1700000000 + int(msg["msgId"]), "wid": "w-%d" % int(msg["msgId"]),
               "text": msg.get("text", "")}
        if msg.get("outgoing"):
            out["outgoing"] = True
        return out

    @staticmethod
    def hits_in(messages, keyword):
        found = [m for m in messages if keyword.lower() in m.get("text", "").lower()]
        return sorted(found, key=lambda m: -int(m["msgId"]))

    def dialogs(self, method, chat):
        """(dialog id, parent chat or None, messages) in the order the answer lists them."""
        if method == "searchOneDialog":
            return [(chat, None, self.chats.get(chat, []))]
        if method == "searchAllDialogs":
            return [(c, None, self.chats[c]) for c in sorted(self.chats)]
        parents = [chat] if method == "searchChatThreads" else sorted(self.threads)
        return [(t, p, self.threads.get(p, {})[t]) for p in parents for t in sorted(self.threads.get(p, {}))]

    @staticmethod
    def cursor(keyword, offset, chat):
        """What a next page needs, since the service is asked with the cursor alone."""
        return base64.urlsafe_b64encode(json.dumps([keyword, offset, chat]).encode()).decode()

    def respond(self, request):
        body = request.get("json") or {}
        params = body.get("params", {})
        method = request.get("path", "").rsplit("/", 1)[-1]
        one = method == "searchOneDialog"
        cursor_key = "cursorOne" if one else "cursorAll"
        if cursor_key in params:
            keyword, offset, chat = json.loads(base64.urlsafe_b64decode(params[cursor_key].encode()))
        else:
            keyword, offset, chat = params.get("filter", {}).get("keyword", ""), 0, params.get("sn", "")
        size = self.page or int(params.get("pagesize", 100))

        hits = []
        for dialog, parent, messages in self.dialogs(method, chat):
            hits += [(dialog, parent, m) for m in self.hits_in(messages, keyword)]
        page = hits[offset:offset + size]
        results = {"persons": self.persons}
        if offset + size < len(hits):
            results[cursor_key] = self.cursor(keyword, offset + size, chat)
        else:
            results["exhausted"] = True
        months = {}
        for _, _, m in hits:
            month = time.strftime("%Y-%m", time.gmtime(1700000000 + int(m["msgId"])))
            months[month] = months.get(month, 0) + 1
        results["monthlyHistogram"] = [{"month": k, "entryCount": v} for k, v in sorted(months.items())]

        def entry(m):
            return {"highlight": [keyword], "message": self.message(m)}

        if one:
            results["entryCount"] = len(hits)
            results["entries"] = [entry(m) for _, _, m in page]
        else:
            results["totalEntryCount"] = len(hits)
            results["dialogs"] = []
            for dialog, parent, m in page:
                if not results["dialogs"] or results["dialogs"][-1]["sn"] != dialog:
                    item = {"sn": dialog, "cursorOne": self.cursor(keyword, 0, dialog),
                            "peerEntryCount": sum(1 for h in hits if h[0] == dialog), "entries": []}
                    if parent is not None:
                        item["parentId"] = {"type": "message", "chatId": parent, "messageId": 0}
                    results["dialogs"].append(item)
                results["dialogs"][-1]["entries"].append(entry(m))
        return json_answer({"status": {"code": 20000}, "results": results})


@command("message_search")
def cmd_message_search(service, c):
    """Answers the four message searches under "prefix" (the API's path before the method) from
    "chats" (chat id -> [{"msgId", "text", "outgoing"}]) and "threads" (chat id -> {thread id ->
    messages}); "persons" go into every answer; "page" overrides the page size."""
    route = MessageSearchRoute(c.get("chats", {}), c.get("threads", {}), c.get("persons", []), int(c.get("page", 0)))
    prefix = urllib.parse.unquote(c["prefix"]).rstrip("/")
    with service.state.lock:
        for method in ("searchAllDialogs", "searchOneDialog", "searchThreadsFeed", "searchChatThreads"):
            service.state.routes[("POST", prefix + "/" + method, ())] = route
    return {}


# Chat-list and chat scenarios: the chats of a signed-in user, made at test time.

SCENARIO_NAMES = ["Alice Brown", "Boris Chen", "Carla Diaz", "Dmitri Evans", "Elena Fox", "Farid Gupta",
                  "Greta Hansen", "Hugo Ivanov", "Irene Jones", "Jonas Kim", "Kira Lopez", "Leo Martin"]


def scenario_png(side, rgb):
    """A square PNG with a lighter diagonal band, so it cannot be mistaken for a letter avatar."""
    import struct
    import zlib
    light = tuple(min(255, v + 90) for v in rgb)
    rows = b"".join(b"\x00" + b"".join(bytes(light if abs(x - y) < side // 6 else rgb) for x in range(side))
                    for y in range(side))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


class ChatScenario:
    """The chats, their histories and what the held fetches bring; shared by the scenario's routes.

    Chat 0 is the newest. Ids and texts come from "seed", so a run can be repeated; times end at "now".
    """

    def __init__(self, login, c, long_chat):
        self.lock = threading.Lock()
        self.login = login
        self.rnd = random.Random(int(c.get("seed", 1)))
        count = int(c.get("count", 12))
        if not 1 <= count <= 100:
            raise ValueError("count must be 1..100")
        self.now = int(c.get("now", time.time()))
        unread = [int(u) for u in c.get("unread", [1, 0, 3, 0, 0, 42, 0, 0, 0, 7, 0, 0])]
        unread = (unread + [0] * count)[:count]
        self.draft = self.index(c, "draft", 4)
        self.read_outgoing = self.index(c, "read_outgoing", 1)
        self.avatars = set(self.index(c, None, i) for i in c.get("avatars", [0, 1, 2]))
        if self.read_outgoing is not None and unread[self.read_outgoing]:
            raise ValueError("the chat with a read outgoing message has no unread messages")
        self.long_chat = self.index(c, "chat", 0) if long_chat else None
        # a channel where we may only read, and a person whose account the service reports blocked
        self.channel = self.index(c, "channel", None)
        self.blocked = self.index(c, "blocked", None)
        if self.channel is not None and self.channel in (self.blocked, self.read_outgoing):
            raise ValueError("the channel is not a person, and holds no message of ours")
        self.sent = []  # every sendIM of a known chat, in order: sn, message, msgId once answered
        messages = int(c.get("messages", 100))
        days = float(c.get("days", 7))
        if messages < 1 or days <= 0:
            raise ValueError("messages must be at least 1 and days above 0")

        self.chats = []
        for i in range(count):
            name = SCENARIO_NAMES[i] if i < len(SCENARIO_NAMES) else "Contact %d" % (i + 1)
            sn = "%s@example.org" % name.lower().replace(" ", ".")
            if i == self.channel:
                name, sn = "Team News", "team.news@chat.hollis"
            last_time = self.now - 300 * (i + 1)
            if i == self.long_chat:
                size = max(messages, unread[i] + 1)
                first_time = last_time - int(days * 86400)
            else:
                size = max(5, unread[i] + 1)
                first_time = last_time - 3600 * size
            chat = {"sn": sn, "friendly": name, "unread": unread[i], "messages": []}
            # large like the service's ids, yet exact in clients that read JSON numbers as doubles
            msg_id = 6800000000000 + i * 1000000000 + self.rnd.randint(1000, 9999)
            for n in range(size):
                msg_id += self.rnd.randint(1, 9)
                when = first_time + (last_time - first_time) * n // max(1, size - 1)
                # the unread tail is the peer's; the read-outgoing chat ends with ours
                outgoing = n % 3 == 2 and n < size - unread[i] and i != self.channel
                if i == self.read_outgoing and n == size - 1:
                    outgoing = True
                text = "Message %d" % (n + 1) if i == self.long_chat else "%s says %d" % (name.split()[0], n + 1)
                if i == self.channel and i != self.long_chat:
                    text = "Announcement %d" % (n + 1)
                chat["messages"].append({"msgId": msg_id, "time": when, "wid": "w-%d" % msg_id, "text": text,
                                         "outgoing": outgoing})
            self.chats.append(chat)

        incoming = c.get("incoming")
        if incoming is None:
            incoming = [self.long_chat] if long_chat else [7 if count > 7 else count - 1]
        self.incoming = [self.index(c, None, i) for i in incoming]  # one per held fetch, in turn
        self.events_sent = 0

    def index(self, c, key, default):
        given = key is not None and key in c
        value = c[key] if given else default
        if value is None or value == -1:
            return None
        value = int(value)
        if not 0 <= value < int(c.get("count", 12)):
            if not given:
                return None  # a default beyond a smaller scenario's chats: that chat is not there
            raise ValueError("chat index %d out of range" % value)
        return value

    def find(self, sn):
        for chat in self.chats:
            if chat["sn"] == sn:
                return chat
        return None

    @staticmethod
    def wire(message):
        out = {k: message[k] for k in ("msgId", "time", "wid", "text")}
        if message["outgoing"]:
            out["outgoing"] = True
        return out

    def dlg_state(self, chat):
        messages = chat["messages"]
        last = messages[-1]
        state = {"sn": chat["sn"], "lastMsgId": last["msgId"], "unreadCnt": chat["unread"], "patchVersion": "pv1",
                 "persons": [{"sn": chat["sn"], "friendly": chat["friendly"]}],
                 "tail": {"messages": [self.wire(last)],
                          "olderMsgId": messages[-2]["msgId"] if len(messages) > 1 else -1}}
        read_upto = len(messages) - 1 - chat["unread"]
        state["yours"] = {"lastRead": messages[read_upto]["msgId"] if read_upto >= 0 else -1}
        # the peers have read all our messages, so a chat ending with ours shows it read
        outgoing = [m["msgId"] for m in messages if m["outgoing"]]
        mark = outgoing[-1] if outgoing else -1
        state["theirs"] = {"lastRead": mark, "lastDelivered": mark}
        return state

    def first_events(self):
        buddies = [{"aimId": chat["sn"], "friendly": chat["friendly"], "userType": "wim"} for chat in self.chats]
        if self.channel is not None:
            buddies[self.channel]["chatType"] = "channel"
        events = [{"type": "buddylist", "eventData": {"groups": [{"id": 1, "name": "General", "buddies": buddies}]}}]
        events += [{"type": "histDlgState", "eventData": self.dlg_state(chat)} for chat in self.chats]
        if self.draft is not None:
            chat = self.chats[self.draft]
            events.append({"type": "draft", "eventData": {"sn": chat["sn"], "time": self.now - 60,
                                                          "text": "Unfinished reply to %s" % chat["friendly"].split()[0],
                                                          "persons": [{"sn": chat["sn"], "friendly": chat["friendly"]}]}})
        return events

    def next_id(self, chat):
        return chat["messages"][-1]["msgId"] + self.rnd.randint(1, 9)

    def deliver_incoming(self):
        """The next held fetch's events: one new message from the peer of the next chat in turn."""
        with self.lock:
            turn = self.events_sent
            self.events_sent += 1
            if turn >= len(self.incoming) or self.incoming[turn] is None:
                return []
            chat = self.chats[self.incoming[turn]]
            msg_id = self.next_id(chat)
            when = max(int(time.time()), chat["messages"][-1]["time"] + 1, self.now)
            chat["messages"].append({"msgId": msg_id, "time": when, "wid": "w-%d" % msg_id,
                                     "text": "New message from %s" % chat["friendly"].split()[0], "outgoing": False})
            chat["unread"] += 1
            return [{"type": "histDlgState", "eventData": self.dlg_state(chat)}]

    def record_send(self, sn, text):
        """A send as it arrives: its record, None for an unknown chat."""
        with self.lock:
            if self.find(sn) is None:
                return None
            sent = {"sn": sn, "message": text, "msgId": None}
            self.sent.append(sent)
            return sent

    def send(self, sn, text, record=None):
        """A sent message joins its chat; returns (new id, the id before it), None for an unknown chat."""
        with self.lock:
            chat = self.find(sn)
            if chat is None:
                return None
            before = chat["messages"][-1]["msgId"]
            msg_id = self.next_id(chat)
            chat["messages"].append({"msgId": msg_id, "time": max(int(time.time()), chat["messages"][-1]["time"] + 1),
                                     "wid": "w-%d" % msg_id, "text": text, "outgoing": True})
            chat["unread"] = 0
            if record is not None:
                record["msgId"] = msg_id
            return msg_id, before

    def sends(self):
        with self.lock:
            return [dict(s) for s in self.sent]

    def describe(self):
        with self.lock:
            return [{"sn": chat["sn"], "friendly": chat["friendly"], "unread": chat["unread"],
                     "ids": [m["msgId"] for m in chat["messages"]], "avatar": i in self.avatars,
                     "draft": i == self.draft, "read_outgoing": i == self.read_outgoing,
                     "channel": i == self.channel, "blocked": i == self.blocked}
                    for i, chat in enumerate(self.chats)]


class LateBodyResponse(Response):
    """A held answer whose body is made when it is released (or its time is up: make_body(False)),
    so what it brings is decided then."""

    def __init__(self, spec, make_body):
        super().__init__(spec)
        self.make_body = make_body

    def wait_before_headers(self):
        super().wait_before_headers()
        self.body = self.make_body(self.released)
        self.split_at = len(self.body) // 2


class ScenarioFetchRoute:
    """fetchEvents: the first answer at once with the scenario's events (after those the sign-in
    scenario put first), then held answers, each bringing the next incoming message when released;
    one whose time is up brings nothing, as a long poll of the service does."""

    def __init__(self, scenario, before, next_fetch, hold):
        self.scenario = scenario
        self.before = before
        self.next_fetch = next_fetch
        self.hold = hold
        self.answered = 0
        self.lock = threading.Lock()

    def body(self, events):
        return json.dumps({"response": {"statusCode": 200, "data": {"events": events, "fetchBaseURL": self.next_fetch,
                                                                   "ts": int(time.time())}}})

    def respond(self, request):
        with self.lock:
            first = self.answered == 0
            self.answered += 1
        spec = {"headers": [["Content-Type", "application/json"]]}
        if first:
            spec["body"] = self.body(self.before + self.scenario.first_events())
            return Response(spec)
        spec["hold"] = self.hold
        return LateBodyResponse(
            spec, lambda released: self.body(self.scenario.deliver_incoming() if released else []).encode("utf-8"))


class ScenarioAvatarRoute:
    """The avatar of a contact with a picture; the others have none (404), so they get letter avatars."""

    COLORS = [(52, 101, 164), (115, 210, 22), (204, 0, 0), (117, 80, 123), (193, 125, 17), (6, 152, 154)]

    def __init__(self, scenario):
        self.pictures = {}
        for i, chat in enumerate(scenario.chats):
            if i in scenario.avatars:
                self.pictures[chat["sn"]] = scenario_png(96, self.COLORS[i % len(self.COLORS)])

    def respond(self, request):
        target = request_fields(request).get("targetSn", "")
        if target not in self.pictures:
            return Response({"status": 404, "headers": [["Content-Type", "text/plain"]], "body": "no avatar\n"})
        return Response({"headers": [["Content-Type", "image/png"]],
                         "body_base64": base64.b64encode(self.pictures[target]).decode("ascii")})


class ScenarioHistoryRoute(ChatHistoryRoute):
    """getHistory over the scenario's chats, as the request's "fromMsgId" and "count" ask."""

    def __init__(self, scenario):
        super().__init__({}, {})
        self.scenario = scenario

    def respond(self, request):
        with self.scenario.lock:
            self.chats = {chat["sn"]: [m["msgId"] for m in chat["messages"]] for chat in self.scenario.chats}
            self.by_id = {m["msgId"]: ChatScenario.wire(m) for chat in self.scenario.chats for m in chat["messages"]}
        return super().respond(request)

    def message(self, msg_id):
        return self.by_id[msg_id]


class ScenarioSendRoute:
    """sendIM: recorded as it arrives; the message joins its chat when answered (held "hold" seconds
    when set, until released), with its new id."""

    def __init__(self, scenario, hold):
        self.scenario = scenario
        self.hold = hold

    def respond(self, request):
        fields = request_fields(request)
        sn, text = fields.get("t", ""), fields.get("message", "")
        record = self.scenario.record_send(sn, text)
        if record is None:
            return json_answer({"response": {"statusCode": 460, "statusText": "unknown chat"}})

        def body(released):
            # the service has the message only once it answers: until then no history holds it
            sent = self.scenario.send(sn, text, record)
            return json.dumps({"response": {"statusCode": 200, "data": {"histMsgId": sent[0],
                                                                        "beforeHistMsgId": sent[1]}}}).encode("utf-8")

        return LateBodyResponse({"headers": [["Content-Type", "application/json"]], "hold": self.hold}, body)


class ScenarioInfoRoute:
    """getChatInfo of the channel (our role "readonly") and getUserInfo of the scenario's people, the
    blocked one reporting the state "blocked"; anything else is unknown (40401)."""

    def __init__(self, scenario):
        self.scenario = scenario

    def respond(self, request):
        params = (request.get("json") or {}).get("params", {})
        method = request.get("path", "").rsplit("/", 1)[-1]
        scenario = self.scenario
        with scenario.lock:
            chat = scenario.find(params.get("sn", ""))
            index = scenario.chats.index(chat) if chat else None
        if method == "getChatInfo" and index is not None and index == scenario.channel:
            results = {"sn": chat["sn"], "name": chat["friendly"], "stamp": "team-news", "public": True,
                       "defaultRole": "readonly", "membersCount": 120, "you": {"role": "readonly"}}
        elif method == "getUserInfo" and index is not None and index != scenario.channel:
            first, _, last = chat["friendly"].partition(" ")
            results = {"friendly": chat["friendly"], "firstName": first, "lastName": last}
            if index == scenario.blocked:
                results["userState"] = {"state": "blocked"}
        else:
            return json_answer({"status": {"code": 40401}})
        return json_answer({"status": {"code": 20000}, "results": results})


def install_chat_scenario(service, c, long_chat):
    state = service.state
    with state.lock:
        session = [r for m, p, r in state.suffix_routes if isinstance(r, SessionRoute)]
        events = [r for m, p, r in state.suffix_routes if p == "/fetchEvents"]
    if not session or not events:
        raise ValueError("start the sign_in scenario first")
    scenario = ChatScenario(session[0].login, c, long_chat)
    before = []
    if isinstance(events[0], ScriptedRoute) and len(events[0].responses) > 1:
        # what the sign-in scenario's first fetch brings (the account's own record) comes first
        before = json.loads(events[0].responses[0].body)["response"]["data"]["events"]
    elif isinstance(events[0], ScenarioFetchRoute):
        before = events[0].before
    next_fetch = "https://127.0.0.1:%d/fetchEvents?aimsid=001.1.2:fake&seqNum=2" % service.https.server_port
    # the client reads history of a chat whose state changed even before it is opened
    routes = [("GET", "/fetchEvents", ScenarioFetchRoute(scenario, before, next_fetch, float(c.get("hold", 600)))),
              ("GET", "/files/avatar/get", ScenarioAvatarRoute(scenario)),
              ("POST", "/getHistory", ScenarioHistoryRoute(scenario))]
    if long_chat:
        routes.append(("POST", "/im/sendIM", ScenarioSendRoute(scenario, float(c.get("hold_send", 0)))))
    if scenario.channel is not None:
        routes.append(("POST", "/getChatInfo", ScenarioInfoRoute(scenario)))
    if scenario.blocked is not None:
        routes.append(("POST", "/getUserInfo", ScenarioInfoRoute(scenario)))
    # an earlier scenario's info routes go too, so that its channel or blocked person is gone
    replaced = set(p for _, p, _ in routes) | {"/getChatInfo", "/getUserInfo"}
    with state.lock:
        state.suffix_routes = [r for r in state.suffix_routes if r[1] not in replaced] + routes
        service.scenario = scenario
    return {"chats": scenario.describe()}


@command("chat_list")
def cmd_chat_list(service, c):
    """On top of sign_in: the first fetch brings a "buddylist", a "histDlgState" for each of "count"
    chats (default 12; "unread" their unread counts) and a "draft" for chat "draft"; chat
    "read_outgoing" ends with our message, read by the peer; the contacts of "avatars" have pictures.
    Every later fetch is held ("hold" seconds); released, it brings a new message from the peer of the
    next chat of "incoming" (default the 8th) with a newer time and one more unread. getHistory serves
    the chats' histories in pages. Replies with the chats made (ids, names, counts), "seed" making
    them again."""
    return install_chat_scenario(service, c, long_chat=False)


@command("chat")
def cmd_chat(service, c):
    """The chat_list scenario (same fields) whose chat "chat" (default 0) holds "messages" (default
    100) text messages over "days" (default 7); sendIM gives the message the chat's next id, its answer held "hold_send" seconds when set; the
    held fetches bring new messages from the peer of "incoming" (default that chat). Chat "channel"
    is a channel where our role is "readonly" (getChatInfo); the person of chat "blocked" is reported
    blocked by getUserInfo. A default chat index beyond "count" is left out (no draft in three chats)."""
    return install_chat_scenario(service, c, long_chat=True)


@command("chat_state")
def cmd_chat_state(service, c):
    """The scenario's chats as they are now (after sends and delivered messages), and "sent": every
    sendIM so far ("sn", "message", "msgId" null while its answer is held)."""
    scenario = getattr(service, "scenario", None)
    if scenario is None:
        raise ValueError("no chat scenario")
    return {"chats": scenario.describe(), "sent": scenario.sends()}


class Service:
    def __init__(self, folder):
        if importlib.util.find_spec("h2") is None:
            raise RuntimeError("HTTP/2 needs the python3-h2 package (scripts/install-deps installs it) for %s"
                               % sys.executable)
        h2 = LazyModule("fake_service_h2")
        self.state = State(Certificates(folder))
        self.https = Server(self.state, tls=True)
        self.https.h2 = h2
        self.http = Server(self.state, tls=False)
        self.running = True
        for server in (self.https, self.http):
            threading.Thread(target=server.serve_forever, daemon=True).start()

    def announcement(self):
        good = self.state.certificates.get("good")
        return {"ready": True, "https_port": self.https.server_port, "http_port": self.http.server_port,
                "ca": self.state.certificates.ca["cert"], "cert": good["cert"], "key": good["key"],
                "dir": self.state.certificates.dir}

    def handle(self, line):
        try:
            c = json.loads(line)
            if not isinstance(c, dict) or c.get("cmd") not in COMMANDS:
                raise ValueError("unknown command; known: %s" % ", ".join(sorted(COMMANDS)))
            reply = COMMANDS[c["cmd"]](self, c)
            reply["ok"] = True
            return reply
        except Exception as e:
            return {"ok": False, "error": "%s: %s" % (type(e).__name__, e)}

    def stop(self):
        # Serving threads are daemons: closing the listeners is enough, and does not
        # wait out serve_forever's poll interval or a stalled response.
        for server in (self.https, self.http):
            server.server_close()


def reply(obj):
    sys.stdout.write(json.dumps(obj) + "\n")
    sys.stdout.flush()


import fake_service_files  # noqa: E402  (the file host's commands)
fake_service_files.install(command, Response)


def main():
    with tempfile.TemporaryDirectory(prefix="palvex-fake-service-") as folder:
        try:
            service = Service(folder)
            reply(service.announcement())
        except Exception as e:
            reply({"ready": False, "error": "%s: %s" % (type(e).__name__, e)})
            return 1
        for line in sys.stdin:  # ends when the controlling test goes away
            if not line.strip():
                continue
            reply(service.handle(line))
            if not service.running:
                break
        service.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
