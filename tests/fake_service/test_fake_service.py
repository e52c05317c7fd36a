"""Self-tests of the fake messaging service, through its line protocol and real HTTP clients."""

import base64
import gzip
import http.client
import json
import os
import socket
import ssl
import subprocess
import sys
import threading
import time
import unittest
import urllib.parse

import h2.config
import h2.connection
import h2.events

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fake_service.py")


class FakeService:
    def __init__(self):
        self.proc = subprocess.Popen([sys.executable, SCRIPT], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     text=True, bufsize=1)
        self.info = json.loads(self.proc.stdout.readline())
        assert self.info.get("ready"), self.info

    def call(self, **command):
        self.proc.stdin.write(json.dumps(command) + "\n")
        return json.loads(self.proc.stdout.readline())

    def ok(self, **command):
        reply = self.call(**command)
        assert reply["ok"], reply
        return reply

    def stop(self):
        self.ok(cmd="shutdown")
        self.proc.wait(timeout=10)

    def context(self, verify=True):
        if not verify:
            return ssl._create_unverified_context()
        return ssl.create_default_context(cafile=self.info["ca"])

    def https(self, timeout=10, verify=True):
        return http.client.HTTPSConnection("127.0.0.1", self.info["https_port"], timeout=timeout,
                                           context=self.context(verify))

    def get(self, path, method="GET", body=None, headers=None):
        conn = self.https()
        try:
            conn.request(method, path, body=body, headers=headers or {})
            r = conn.getresponse()
            return r.status, dict(r.getheaders()), r.read()
        finally:
            conn.close()


class H2Client:
    """One HTTP/2 connection; streams are sent at once and answers collected by pump()."""

    def __init__(self, svc):
        ctx = svc.context()
        ctx.set_alpn_protocols(["h2"])
        raw = socket.create_connection(("127.0.0.1", svc.info["https_port"]), timeout=10)
        self.sock = ctx.wrap_socket(raw, server_hostname="127.0.0.1")
        assert self.sock.selected_alpn_protocol() == "h2"
        self.conn = h2.connection.H2Connection(h2.config.H2Configuration(client_side=True, header_encoding="utf-8"))
        self.conn.initiate_connection()
        self.sock.sendall(self.conn.data_to_send())
        self.streams = {}

    def request(self, path, method="GET", body=b"", headers=()):
        sid = self.conn.get_next_available_stream_id()
        self.conn.send_headers(sid, [(":method", method), (":path", path), (":scheme", "https"),
                                     (":authority", "127.0.0.1")] + list(headers), end_stream=not body)
        if body:
            self.conn.send_data(sid, body, end_stream=True)
        self.sock.sendall(self.conn.data_to_send())
        self.streams[sid] = {"headers": None, "body": b"", "ended": False, "reset": False}
        return self.streams[sid]

    def pump(self, done, timeout=10):
        deadline = time.monotonic() + timeout
        while not done():
            if time.monotonic() > deadline:
                raise TimeoutError("no answer in time")
            data = self.sock.recv(65536)
            if not data:
                raise ConnectionError("closed by the service")
            for e in self.conn.receive_data(data):
                stream = self.streams.get(getattr(e, "stream_id", None))
                if isinstance(e, h2.events.ResponseReceived):
                    stream["headers"] = dict(e.headers)
                elif isinstance(e, h2.events.DataReceived):
                    stream["body"] += e.data
                    self.conn.acknowledge_received_data(e.flow_controlled_length, e.stream_id)
                elif isinstance(e, h2.events.StreamEnded):
                    stream["ended"] = True
                elif isinstance(e, h2.events.StreamReset):
                    stream["reset"] = True
            self.sock.sendall(self.conn.data_to_send())

    def close(self):
        self.sock.close()


class FakeServiceTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.svc = FakeService()

    @classmethod
    def tearDownClass(cls):
        cls.svc.stop()

    def setUp(self):
        self.svc.ok(cmd="clear")
        self.svc.ok(cmd="certificate", name="good")

    def route(self, path, *responses, **extra):
        self.svc.ok(cmd="route", path=path, responses=list(responses), **extra)

    def requests(self, **wait):
        return self.svc.ok(cmd="requests", **wait)["requests"]

    def test_scripted_status_headers_and_body(self):
        self.route("/x", {"status": 201, "headers": {"X-Test": "yes"}, "body": "héllo"})
        self.route("/bin", {"body_base64": base64.b64encode(b"\x00\xff\x01").decode()})
        status, headers, body = self.svc.get("/x")
        self.assertEqual((status, headers["X-Test"], body), (201, "yes", "héllo".encode()))
        self.assertEqual(self.svc.get("/bin")[2], b"\x00\xff\x01")
        self.assertEqual(self.svc.get("/unscripted")[0], 404)
        self.assertEqual(self.svc.get("/x", method="POST")[0], 404)

    def test_phone_sign_in_takes_only_the_code_it_sent(self):
        self.svc.ok(cmd="phone_sign_in", code="4321", hold=0)
        api = "/api/v200"
        body = lambda path: json.loads(self.svc.get(api + path)[2])
        self.assertEqual(body("/smsapi/fcgi-bin/smsphoneinfo?phone=%2B79001234567")["typing_check"]["prefix_state"], ["mobile"])
        self.assertEqual(body("/smsreg/normalizePhoneNumber.php?countryCode=%2B7&phoneNumber=9001234567")["response"]["data"]["msisdn"],
                         "79001234567")
        self.assertEqual(body("/smsreg/requestPhoneValidation.php?msisdn=79001234567")["response"]["data"]["code_length"], 4)
        good = body("/smsreg/loginWithPhoneNumber.php?msisdn=79001234567&sms_code=4321")["response"]["data"]
        self.assertTrue(good["phone_verified"])
        self.assertEqual(good["token"]["a"], "FAKE-A-TOKEN")
        bad = body("/smsreg/loginWithPhoneNumber.php?msisdn=79001234567&sms_code=1234")["response"]["data"]
        self.assertEqual(bad, {"phone_verified": False})

    def test_message_sends_get_the_next_id_of_their_chat(self):
        self.svc.ok(cmd="send_im", first=7)
        form = lambda chat: urllib.parse.urlencode({"t": chat, "r": "x"})
        ids = []
        for chat in ("a", "b", "a"):
            status, _, body = self.svc.get("/api/v125/wim/im/sendIM", method="POST", body=form(chat),
                                           headers={"Content-Type": "application/x-www-form-urlencoded"})
            self.assertEqual(status, 200)
            data = json.loads(body)["response"]["data"]
            ids.append((data["histMsgId"], data["beforeHistMsgId"]))
        self.assertEqual(ids, [(7, 6), (7, 6), (8, 7)])

    def test_responses_in_turn_then_last_repeats(self):
        self.route("/turn", {"body": "1"}, {"body": "2"}, {"status": 500, "body": "3"})
        got = [self.svc.get("/turn")[:3:2] for _ in range(4)]
        self.assertEqual(got, [(200, b"1"), (200, b"2"), (500, b"3"), (500, b"3")])

    def test_query_match_prefers_the_specific_route(self):
        self.route("/q", {"body": "any"})
        self.route("/q", {"body": "one"}, query={"a": "1"})
        self.assertEqual(self.svc.get("/q?b=2&a=1")[2], b"one")
        self.assertEqual(self.svc.get("/q?a=2")[2], b"any")
        self.assertEqual(self.svc.get("/q")[2], b"any")

    def test_compressed_response_bodies(self):
        for encoding in ("gzip", "zstd"):
            with self.subTest(encoding):
                self.route("/c", {"body": "payload " * 100, "encoding": encoding})
                status, headers, body = self.svc.get("/c")
                self.assertEqual(headers["Content-Encoding"], encoding)
                if encoding == "gzip":
                    plain = gzip.decompress(body)
                else:
                    plain = subprocess.run(["zstd", "-d", "-q", "-c"], input=body, capture_output=True,
                                           check=True).stdout
                self.assertEqual(plain, b"payload " * 100)

    def test_request_recorded_with_decoded_body(self):
        text = "ünïcode body " * 20
        zstd_body = subprocess.run(["zstd", "-q", "-c"], input=text.encode(), capture_output=True,
                                   check=True).stdout
        cases = [
            ("identity", text.encode(), {}),
            ("gzip", gzip.compress(text.encode()), {"Content-Encoding": "gzip"}),
            ("zstd", zstd_body, {"Content-Encoding": "zstd"}),
            ("chunked", iter([text.encode()[:50], text.encode()[50:]]), {}),  # no length: sent chunked
        ]
        for name, body, headers in cases:
            with self.subTest(name):
                self.svc.ok(cmd="clear")
                self.svc.get("/send?k=v%20w", method="POST", body=body, headers={"X-Id": name, **headers})
                (r,) = self.requests()
                self.assertEqual((r["method"], r["path"], r["query"], r["scheme"]), ("POST", "/send", "k=v%20w", "https"))
                self.assertIn(["X-Id", name], r["headers"])
                self.assertEqual(r["body"], text)
                self.assertEqual(base64.b64decode(r["body_base64"]), text.encode())
                if name in ("gzip", "zstd"):
                    self.assertEqual(base64.b64decode(r["raw_base64"]), body)
                self.assertNotIn("decode_error", r)

    def test_form_fields_and_json_bodies_are_recorded_as_sent(self):
        form = b"b=2&a=x%20y%26z&empty=&plus=%2B"
        self.svc.get("/form", method="POST", body=form, headers={"Content-Type": "application/x-www-form-urlencoded"})
        self.svc.get("/json", method="POST", body=b'{"params": {"sn": "c"}}', headers={"Content-Type": "application/json"})
        self.svc.get("/text", method="POST", body=b"{not json", headers={"Content-Type": "text/plain"})
        form_request, json_request, text_request = self.requests(min_count=3)
        self.assertEqual(form_request["form"], [["b", "2"], ["a", "x y&z"], ["empty", ""], ["plus", "+"]])
        self.assertNotIn("json", form_request)
        self.assertEqual(json_request["json"], {"params": {"sn": "c"}})
        self.assertNotIn("form", json_request)
        self.assertNotIn("json", text_request)

    def test_zstd_with_a_named_dictionary_both_ways(self):
        name = "im-zstd-dict-desktop-request-210720.zdict"
        zdict = os.path.join(os.path.dirname(os.path.abspath(__file__)), "zdicts", name)
        text = b'{"aimsid":"a.b.c","params":{"sn":"1"},"reqId":"1-2"}'
        packed = subprocess.run(["zstd", "-q", "-c", "-D", zdict], input=text, capture_output=True, check=True).stdout
        self.svc.get("/d", method="POST", body=packed, headers={"Content-Encoding": "zstd", "IM-ZSTD-Request-Dict": name})
        self.svc.get("/d", method="POST", body=packed, headers={"Content-Encoding": "zstd", "IM-ZSTD-Request-Dict": "../x"})
        good, bad = self.requests()
        self.assertEqual(base64.b64decode(good["body_base64"]), text)
        self.assertNotIn("decode_error", good)
        self.assertIn("dictionary", bad["decode_error"])

        self.route("/r", {"body": text.decode(), "encoding": "zstd", "dictionary": name})
        status, headers, body = self.svc.get("/r")
        self.assertEqual(headers["IM-ZSTD-Response-Dict"], name)
        plain = subprocess.run(["zstd", "-d", "-q", "-c", "-D", zdict], input=body, capture_output=True, check=True).stdout
        self.assertEqual(plain, text)

    def test_undecodable_body_is_kept_raw(self):
        self.svc.get("/x", method="POST", body=b"not gzip", headers={"Content-Encoding": "gzip"})
        (r,) = self.requests()
        self.assertEqual(base64.b64decode(r["body_base64"]), b"not gzip")
        self.assertIn("gzip", r["decode_error"])

    def test_keep_alive_serves_several_requests_on_one_connection(self):
        self.route("/k", {"body": "k"})
        conn = self.svc.https()
        for path in ("/k", "/missing", "/k"):
            conn.request("GET", path)
            r = conn.getresponse()
            r.read()
            self.assertFalse(r.will_close)
        sock = conn.sock
        conn.request("GET", "/k")
        conn.getresponse().read()
        self.assertIs(conn.sock, sock)
        conn.close()

    def test_delay_and_stall(self):
        # Lower bounds only: a loaded machine may take longer, never shorter.
        self.route("/slow", {"body": "ab" * 1000, "delay": 0.5, "stall": 1})
        conn = self.svc.https()
        start = time.monotonic()
        conn.request("GET", "/slow")
        r = conn.getresponse()
        self.assertGreaterEqual(time.monotonic() - start, 0.5)
        self.assertEqual(r.read(), b"ab" * 1000)
        self.assertGreaterEqual(time.monotonic() - start, 1.5)
        conn.close()

        # The stall comes after the first half (split_at defaults to half the body): that half
        # arrives, the rest stays away for far longer than the test waits.
        self.route("/stuck", {"body": "ab" * 1000, "stall": 60})
        conn = self.svc.https()
        conn.request("GET", "/stuck")
        r = conn.getresponse()
        self.assertEqual(r.read(1000), b"ab" * 500)
        conn.sock.settimeout(0.5)
        with self.assertRaises(TimeoutError):
            r.read(1)
        conn.close()

    def test_held_answer_waits_for_release_or_its_limit(self):
        self.route("/poll", {"body": "events", "hold": 30})
        results = []

        def fetch():
            started = time.monotonic()
            status, _, body = self.svc.get("/poll")
            results.append((status, body, time.monotonic() - started))

        threads = [threading.Thread(target=fetch) for _ in range(2)]
        for t in threads:
            t.start()
        self.assertEqual(self.svc.ok(cmd="held", path="/poll", min_count=2)["count"], 2)
        # no waiting here: a request counted as held is already among the recorded ones
        recorded = self.requests()
        self.assertEqual(len(recorded), 2, "a held request is recorded when it arrives")
        self.assertTrue(all(r.get("held") for r in recorded))
        time.sleep(0.3)
        self.assertEqual(results, [])
        self.assertEqual(self.svc.ok(cmd="release", path="/poll", count=1)["released"], 1)
        deadline = time.monotonic() + 10
        while not results and time.monotonic() < deadline:
            time.sleep(0.02)
        self.assertEqual(len(results), 1)
        self.assertEqual(self.svc.ok(cmd="held", path="/poll")["count"], 1)
        self.assertEqual(self.svc.ok(cmd="release")["released"], 1)
        for t in threads:
            t.join(5)
        self.assertEqual([(s, b) for s, b, _ in results], [(200, b"events")] * 2)

        self.route("/short", {"body": "late", "hold": 0.3})
        start = time.monotonic()
        self.assertEqual(self.svc.get("/short")[2], b"late")
        self.assertGreaterEqual(time.monotonic() - start, 0.3)

    def test_dropped_connection(self):
        self.route("/drop-early", {"drop": "before_headers"})
        self.route("/drop-late", {"body": "x" * 100, "drop": "in_body", "split_at": 10})
        with self.assertRaises(http.client.RemoteDisconnected):
            self.svc.get("/drop-early")
        with self.assertRaises(http.client.IncompleteRead) as e:
            self.svc.get("/drop-late")
        self.assertEqual(e.exception.partial, b"x" * 10)
        self.assertEqual(len(self.requests()), 2)

    def test_stalled_request_does_not_block_another(self):
        # The stall outlasts the test: the fast answer can only have come beside it.
        self.route("/stall", {"body": "s" * 10, "stall": 60})
        self.route("/fast", {"body": "f"})
        done = {}

        def stalled():
            try:
                done["stall"] = self.svc.get("/stall")[2]
            except (OSError, http.client.HTTPException):
                pass  # its connection ends with the service or its own time-out

        threading.Thread(target=stalled, daemon=True).start()
        self.requests(min_count=1)  # the stalled one has arrived
        self.assertEqual(self.svc.get("/fast")[2], b"f")
        self.assertNotIn("stall", done)

    def test_bad_certificates_are_refused_by_a_client_trusting_the_test_ca(self):
        self.route("/c", {"body": "c"})
        cases = {"other_ca": "unable to get local issuer", "self_signed": "self-signed",
                 "expired": "expired"}
        for name, reason in cases.items():
            with self.subTest(name):
                self.svc.ok(cmd="certificate", name=name)
                with self.assertRaises(ssl.SSLCertVerificationError) as e:
                    self.svc.get("/c")
                self.assertIn(reason, e.exception.verify_message)
                conn = self.svc.https(verify=False)  # the server does serve it
                conn.request("GET", "/c")
                self.assertEqual(conn.getresponse().read(), b"c")
                conn.close()
        self.svc.ok(cmd="certificate", name="good")
        self.assertEqual(self.svc.get("/c")[2], b"c")

    def test_plain_http(self):
        self.route("/p", {"body": "plain"})
        conn = http.client.HTTPConnection("127.0.0.1", self.svc.info["http_port"], timeout=10)
        conn.request("GET", "/p")
        self.assertEqual(conn.getresponse().read(), b"plain")
        conn.close()
        self.assertEqual(self.requests()[0]["scheme"], "http")

    def test_control_errors_are_replied_and_service_keeps_running(self):
        bad = [
            {"cmd": "nope"},
            {"cmd": "route", "path": "/e", "responses": [{"encoding": "brotli"}]},
            {"cmd": "route", "path": "/e", "responses": [{"bogus": 1}]},
            {"cmd": "route", "path": "/e", "responses": [{"drop": "sometimes"}]},
            {"cmd": "certificate", "name": "nope"},
        ]
        for command in bad:
            with self.subTest(command):
                reply = self.svc.call(**command)
                self.assertFalse(reply["ok"])
                self.assertTrue(reply["error"])
        self.svc.proc.stdin.write("not json\n")
        self.assertFalse(json.loads(self.svc.proc.stdout.readline())["ok"])
        self.assertEqual(self.svc.get("/e")[0], 404)

    def h2(self):
        client = H2Client(self.svc)
        self.addCleanup(client.close)
        return client

    def test_h2_serves_routes_and_records_like_http1(self):
        big = "0123456789" * 30000  # beyond the initial flow-control window
        self.route("/x", {"status": 201, "headers": {"X-Test": "yes", "Connection": "close"}, "body": "héllo"})
        self.route("/big", {"body": big})
        self.route("/up", {"body": "ok"}, method="POST")
        c = self.h2()
        x, missing, big_stream = c.request("/x?k=v"), c.request("/unscripted"), c.request("/big")
        up = c.request("/up", method="POST", body=gzip.compress(b"payload"), headers=[("content-encoding", "gzip")])
        c.pump(lambda: all(s["ended"] for s in (x, missing, big_stream, up)))
        self.assertEqual((x["headers"][":status"], x["headers"]["x-test"], x["body"]), ("201", "yes", "héllo".encode()))
        self.assertNotIn("connection", x["headers"])  # not allowed in HTTP/2
        self.assertEqual(missing["headers"][":status"], "404")
        self.assertEqual(big_stream["body"], big.encode())
        self.assertEqual(up["body"], b"ok")

        recorded = {r["path"]: r for r in self.requests(min_count=4)}
        self.assertEqual({r["protocol"] for r in recorded.values()}, {"h2"})
        self.assertEqual(len({r["connection"] for r in recorded.values()}), 1)
        self.assertEqual((recorded["/x"]["query"], recorded["/x"]["scheme"]), ("k=v", "https"))
        self.assertIn(["host", "127.0.0.1"], recorded["/x"]["headers"])
        self.assertEqual((recorded["/up"]["method"], recorded["/up"]["body"]), ("POST", "payload"))

        # a client that does not offer h2 still gets HTTP/1.1
        self.svc.get("/x")
        self.assertEqual(self.requests()[-1]["protocol"], "http/1.1")

    def test_h2_stalled_stream_does_not_block_others_on_the_connection(self):
        # The waits outlast the test: the fast answer can only have come beside them.
        self.route("/stall", {"body": "s" * 10, "stall": 60})
        self.route("/slow", {"body": "d", "delay": 60})
        self.route("/fast", {"body": "f"})
        c = self.h2()
        stalled, delayed = c.request("/stall"), c.request("/slow")
        c.pump(lambda: stalled["body"] == b"s" * 5)
        fast = c.request("/fast")
        c.pump(lambda: fast["ended"])
        self.assertEqual(fast["body"], b"f")
        self.assertFalse(stalled["ended"] or delayed["ended"])

    def test_h2_drop_resets_only_its_stream(self):
        self.route("/drop-early", {"drop": "before_headers"})
        self.route("/drop-late", {"body": "x" * 100, "drop": "in_body", "split_at": 10})
        self.route("/k", {"body": "k"})
        c = self.h2()
        early, late = c.request("/drop-early"), c.request("/drop-late")
        c.pump(lambda: early["reset"] and late["reset"])
        self.assertIsNone(early["headers"])
        self.assertEqual(late["body"], b"x" * 10)
        after = c.request("/k")
        c.pump(lambda: after["ended"])
        self.assertEqual(after["body"], b"k")
        self.assertEqual(len(self.requests()), 3)


    def test_history_cuts_windows_as_the_service_does(self):
        self.svc.ok(cmd="history", path="/h", batch_path="/hb", chats={"c": [1, 2, 3, 5, 8]})

        def ask(path, params):
            status, _, body = self.svc.get(path, method="POST", body=json.dumps({"params": params}),
                                           headers={"Content-Type": "application/json"})
            self.assertEqual(status, 200)
            return json.loads(body)

        def ids(answer):
            return [m["msgId"] for m in answer["messages"]], answer["olderMsgId"]

        cases = [
            ({"sn": "c", "fromMsgId": -1, "count": -2}, ([8, 5], 3)),     # newest first
            ({"sn": "c", "fromMsgId": 5, "count": -10}, ([5, 3, 2, 1], -1)),
            ({"sn": "c", "fromMsgId": 8, "count": -10, "tillMsgId": 3}, ([8, 5, 3], 2)),
            ({"sn": "c", "fromMsgId": 2, "count": 2}, ([3, 5], 2)),       # forwards, oldest first
        ]
        for params, expected in cases:
            answer = ask("/h", params)
            self.assertEqual(answer["status"]["code"], 20000)
            self.assertEqual(ids(answer["results"]), expected, params)
            self.assertEqual(answer["results"]["lastMsgId"], 8)

        batch = ask("/hb", {"sn": "c", "subreqs": [{"subreqId": "a", "fromMsgId": 4, "count": 1},
                                                   {"subreqId": "b", "fromMsgId": 5, "count": -2}]})
        self.assertEqual([(s["subreqId"], ids(s)) for s in batch["results"]["subreqs"]],
                         [("a", ([5], 3)), ("b", ([5, 3], 2))])
        self.assertEqual(ask("/h", {"sn": "unknown", "fromMsgId": -1, "count": -1})["status"]["code"], 40401)

    def test_message_search_pages_hits_with_cursors(self):
        self.svc.ok(cmd="message_search", prefix="/api/", page=2,
                    chats={"b": [{"msgId": 1, "text": "Lunch?"}, {"msgId": 4, "text": "no"}],
                           "a": [{"msgId": 2, "text": "lunch at 1"}, {"msgId": 3, "text": "LUNCH now"}]},
                    threads={"a": {"t-1": [{"msgId": 9, "text": "lunch thread"}]}})

        def ask(method, params):
            status, _, body = self.svc.get("/api/" + method, method="POST", body=json.dumps({"params": params}),
                                           headers={"Content-Type": "application/json"})
            self.assertEqual(status, 200)
            return json.loads(body)["results"]

        def hits(results):
            return [(d["sn"], [e["message"]["msgId"] for e in d["entries"]]) for d in results["dialogs"]]

        first = ask("searchAllDialogs", {"filter": {"keyword": "lunch"}, "pagesize": 100})
        self.assertEqual((hits(first), first["totalEntryCount"]), ([("a", [3, 2])], 3))
        self.assertEqual(first["dialogs"][0]["peerEntryCount"], 2)
        last = ask("searchAllDialogs", {"cursorAll": first["cursorAll"], "pagesize": 100})
        self.assertEqual(hits(last), [("b", [1])])
        self.assertTrue(last["exhausted"])
        self.assertNotIn("cursorAll", last)

        one = ask("searchOneDialog", {"sn": "b", "filter": {"keyword": "lunch"}, "pagesize": 100})
        self.assertEqual(([e["message"]["msgId"] for e in one["entries"]], one["entryCount"]), ([1], 1))
        # a dialog's cursor from an answer over all dialogs names the dialog itself
        more = ask("searchOneDialog", {"cursorOne": first["dialogs"][0]["cursorOne"], "pagesize": 100})
        self.assertEqual([e["message"]["msgId"] for e in more["entries"]], [3, 2])
        threads = ask("searchChatThreads", {"sn": "a", "filter": {"keyword": "lunch"}, "pagesize": 50})
        self.assertEqual(hits(threads), [("t-1", [9])])
        self.assertEqual(threads["dialogs"][0]["parentId"]["chatId"], "a")
        self.assertEqual(hits(ask("searchThreadsFeed", {"filter": {"keyword": "lunch"}, "pagesize": 100})), [("t-1", [9])])


class ChatScenarioTest(unittest.TestCase):
    """The chat-list and chat scenarios on top of the sign-in scenario, seen as the client sees them."""

    API = "/api/v125"

    @classmethod
    def setUpClass(cls):
        cls.svc = FakeService()

    @classmethod
    def tearDownClass(cls):
        cls.svc.stop()

    def setUp(self):
        self.svc.ok(cmd="clear")
        self.svc.ok(cmd="sign_in", login="me@example.org", password="pw", friendly="Me Myself")

    def fetch(self):
        status, _, body = self.svc.get("/fetchEvents?aimsid=001.1.2:fake&seqNum=1")
        self.assertEqual(status, 200)
        return json.loads(body)["response"]["data"]["events"]

    def in_background(self, call):
        result = []
        thread = threading.Thread(target=lambda: result.append(call()))
        thread.start()
        return thread, result

    def release_fetch(self, thread, result):
        self.assertEqual(self.svc.ok(cmd="held", path="/fetchEvents", min_count=1)["count"], 1)
        self.assertEqual(self.svc.ok(cmd="release", path="/fetchEvents", count=1)["released"], 1)
        thread.join(10)
        return result[0]

    def test_needs_the_sign_in_scenario_and_sane_fields(self):
        self.svc.ok(cmd="clear")
        self.assertIn("sign_in", self.svc.call(cmd="chat_list")["error"])
        self.svc.ok(cmd="sign_in", login="me@example.org", password="pw")
        for bad in ({"draft": 12}, {"count": 0}, {"read_outgoing": 0, "unread": [2]}, {"messages": 0}):
            reply = self.svc.call(cmd="chat", **bad)
            self.assertFalse(reply["ok"], bad)
        self.assertTrue(self.svc.call(cmd="chat_list")["ok"], "a refused scenario leaves the service usable")

    def test_chat_list_first_fetch_avatars_and_a_released_message(self):
        chats = self.svc.ok(cmd="chat_list", unread=[0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 999], avatars=[0, 3, 5])["chats"]
        self.assertEqual(len(chats), 12)
        events = self.fetch()
        kinds = [e["type"] for e in events]
        self.assertEqual(kinds, ["myInfo", "buddylist"] + ["histDlgState"] * 12 + ["draft"])
        buddies = events[1]["eventData"]["groups"][0]["buddies"]
        self.assertEqual([b["aimId"] for b in buddies], [c["sn"] for c in chats])
        self.assertEqual(len(set(b["friendly"] for b in buddies)), 12)

        states = [e["eventData"] for e in events[2:14]]
        self.assertEqual([s["unreadCnt"] for s in states], [0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 999])
        times = [s["tail"]["messages"][0]["time"] for s in states]
        self.assertEqual(times, sorted(times, reverse=True), "chat 0 is the newest")
        for s, c in zip(states, chats):
            self.assertEqual(s["lastMsgId"], c["ids"][-1])
            self.assertEqual(s["tail"]["messages"][0]["msgId"], c["ids"][-1])
            self.assertEqual(s["tail"]["olderMsgId"], c["ids"][-2])
            # the last read mark leaves exactly the unread messages after it
            self.assertEqual(len(c["ids"]) - 1 - c["ids"].index(s["yours"]["lastRead"]), s["unreadCnt"])
        read = states[1]
        self.assertTrue(read["tail"]["messages"][0].get("outgoing"))
        self.assertEqual(read["theirs"]["lastRead"], read["lastMsgId"])
        self.assertEqual(events[-1]["eventData"]["sn"], chats[4]["sn"])
        self.assertTrue(events[-1]["eventData"]["text"])

        for i, chat in enumerate(chats):
            status, headers, body = self.svc.get("%s/files/avatar/get?aimsid=x&targetSn=%s&size=64" % (
                self.API, urllib.parse.quote(chat["sn"])))
            if i in (0, 3, 5):
                self.assertEqual((status, headers["Content-Type"], body[:8]), (200, "image/png", b"\x89PNG\r\n\x1a\n"))
            else:
                self.assertEqual(status, 404, chat["sn"])

        # the client may read a chat's history before it opens it
        status, _, body = self.svc.get(self.API + "/rapi/getHistory", method="POST",
                                       body=json.dumps({"params": {"sn": chats[2]["sn"], "fromMsgId": -1, "count": -3}}))
        self.assertEqual([m["msgId"] for m in json.loads(body)["results"]["messages"]], chats[2]["ids"][:-4:-1])

        # the next fetch waits; released, it brings a newer message to the 8th chat
        thread, result = self.in_background(self.fetch)
        time.sleep(0.2)
        self.assertEqual(result, [], "the second fetch is held")
        released = self.release_fetch(thread, result)
        self.assertEqual([e["type"] for e in released], ["histDlgState"])
        moved = released[0]["eventData"]
        self.assertEqual((moved["sn"], moved["unreadCnt"]), (chats[7]["sn"], 1))
        self.assertGreater(moved["lastMsgId"], chats[7]["ids"][-1])
        self.assertGreater(moved["tail"]["messages"][0]["time"], max(times))
        self.assertFalse(moved["tail"]["messages"][0].get("outgoing"))

        # a later one is held again and brings nothing new
        thread, result = self.in_background(self.fetch)
        self.assertEqual(self.release_fetch(thread, result), [])

    def test_a_held_fetch_whose_time_is_up_brings_nothing(self):
        chats = self.svc.ok(cmd="chat_list", hold=2)["chats"]
        self.fetch()
        # the client's long poll is answered empty; the message waits for the fetch the test releases
        self.assertEqual(self.fetch(), [])
        thread, result = self.in_background(self.fetch)
        self.assertEqual(self.release_fetch(thread, result)[0]["eventData"]["sn"], chats[7]["sn"])

    def test_same_seed_same_chats(self):
        first = self.svc.ok(cmd="chat_list", seed=5, now=1800000000)["chats"]
        again = self.svc.ok(cmd="chat_list", seed=5, now=1800000000)["chats"]
        other = self.svc.ok(cmd="chat_list", seed=6, now=1800000000)["chats"]
        self.assertEqual(first, again)
        self.assertNotEqual([c["ids"] for c in first], [c["ids"] for c in other])

    def history(self, sn, frm, count):
        status, _, body = self.svc.get(self.API + "/rapi/getHistory", method="POST",
                                       body=json.dumps({"params": {"sn": sn, "fromMsgId": frm, "count": count}}),
                                       headers={"Content-Type": "application/json"})
        self.assertEqual(status, 200)
        return json.loads(body)["results"]

    def send(self, sn, text):
        status, _, body = self.svc.get(self.API + "/wim/im/sendIM", method="POST",
                                       body=urllib.parse.urlencode({"t": sn, "message": text}),
                                       headers={"Content-Type": "application/x-www-form-urlencoded"})
        self.assertEqual(status, 200)
        return json.loads(body)["response"]

    def test_chat_history_in_pages_then_a_held_send_and_a_peer_message(self):
        chats = self.svc.ok(cmd="chat", messages=100, days=3, hold_send=30)["chats"]
        long = chats[0]
        self.assertEqual(len(long["ids"]), 100)
        self.assertEqual([e["type"] for e in self.fetch()].count("histDlgState"), 12)

        # newest first, page by page down to the first message, as the client asks
        pages, frm = [], -1
        while frm is not None:
            page = self.history(long["sn"], frm, -30)
            ids = [m["msgId"] for m in page["messages"]]
            pages.append(ids)
            self.assertEqual(page["lastMsgId"], long["ids"][-1])
            frm = page["olderMsgId"] if page["olderMsgId"] != -1 else None
        self.assertEqual([len(p) for p in pages], [30, 30, 30, 10])
        self.assertEqual([i for p in pages for i in p], list(reversed(long["ids"])))
        texts = [m["text"] for m in self.history(long["sn"], -1, -100)["messages"]]
        self.assertEqual((texts[0], texts[-1]), ("Message 100", "Message 1"))
        stamps = [m["time"] for m in self.history(long["sn"], -1, -100)["messages"]]
        self.assertAlmostEqual((stamps[0] - stamps[-1]) / 86400, 3, delta=0.01)
        # forwards from an id: the messages after it, oldest first
        self.assertEqual([m["msgId"] for m in self.history(long["sn"], long["ids"][10], 3)["messages"]], long["ids"][11:14])
        self.assertEqual([m["msgId"] for m in self.history(chats[3]["sn"], -1, -2)["messages"]], chats[3]["ids"][:-3:-1])
        unknown = self.svc.get(self.API + "/rapi/getHistory", method="POST",
                               body=json.dumps({"params": {"sn": "nobody@example.org", "fromMsgId": -1, "count": -5}}))[2]
        self.assertEqual(json.loads(unknown)["status"]["code"], 40401)

        # the send is held until the test lets it answer, with the chat's next id
        thread, result = self.in_background(lambda: self.send(long["sn"], "hello"))
        path = self.API + "/wim/im/sendIM"
        self.assertEqual(self.svc.ok(cmd="held", path=path, min_count=1)["count"], 1)
        time.sleep(0.2)
        self.assertEqual(result, [])
        # recorded at once, but no history holds it before the service answers
        self.assertEqual(self.svc.ok(cmd="chat_state")["sent"], [{"sn": long["sn"], "message": "hello", "msgId": None}])
        self.assertEqual(self.history(long["sn"], -1, -1)["messages"][0]["msgId"], long["ids"][-1])
        self.assertEqual(self.svc.ok(cmd="release", path=path)["released"], 1)
        thread.join(10)
        sent = result[0]["data"]
        self.assertEqual(self.svc.ok(cmd="chat_state")["sent"][0]["msgId"], sent["histMsgId"])
        self.assertEqual(sent["beforeHistMsgId"], long["ids"][-1])
        self.assertGreater(sent["histMsgId"], long["ids"][-1])
        newest = self.history(long["sn"], -1, -1)["messages"][0]
        self.assertEqual((newest["msgId"], newest["text"], newest.get("outgoing")), (sent["histMsgId"], "hello", True))

        # a released fetch brings the peer's answer after it
        thread, result = self.in_background(self.fetch)
        state = self.release_fetch(thread, result)[0]["eventData"]
        self.assertEqual(state["sn"], long["sn"])
        self.assertEqual(state["tail"]["olderMsgId"], sent["histMsgId"])
        self.assertEqual(self.history(long["sn"], -1, -1)["messages"][0]["msgId"], state["lastMsgId"])
        now = self.svc.ok(cmd="chat_state")["chats"][0]
        self.assertEqual((len(now["ids"]), now["unread"]), (102, 1))

    def info(self, method, sn):
        status, _, body = self.svc.get(self.API + "/rapi/" + method, method="POST",
                                       body=json.dumps({"params": {"sn": sn}}), headers={"Content-Type": "application/json"})
        answer = json.loads(body)
        return status, answer["status"]["code"], answer.get("results", {})

    def test_three_chats_a_channel_and_a_blocked_person(self):
        # the defaults that point past three chats (the draft) are left out, explicit ones are refused
        three = self.svc.ok(cmd="chat", count=3, messages=200)["chats"]
        self.assertEqual(([len(c["ids"]) for c in three], [c["draft"] for c in three]), ([200, 5, 5], [False] * 3))
        self.assertEqual([e["type"] for e in self.fetch()], ["myInfo", "buddylist"] + ["histDlgState"] * 3)
        self.assertEqual(self.svc.get(self.API + "/rapi/getChatInfo", method="POST", body="{}")[0], 404,
                         "no info routes without a channel or a blocked person")
        for bad in ({"count": 3, "draft": 4}, {"count": 5, "channel": 5}, {"count": 5, "channel": 3, "blocked": 3},
                    {"count": 5, "channel": 1, "read_outgoing": 1}):
            self.assertFalse(self.svc.call(cmd="chat", **bad)["ok"], bad)

        chats = self.svc.ok(cmd="chat", count=5, messages=200, channel=3, blocked=4)["chats"]
        self.assertEqual([(c["channel"], c["blocked"]) for c in chats],
                         [(False, False)] * 3 + [(True, False), (False, True)])
        channel, blocked = chats[3]["sn"], chats[4]["sn"]
        self.assertTrue(channel.endswith("@chat.hollis"), "a chat id, not a person's")
        events = self.fetch()
        buddies = events[1]["eventData"]["groups"][0]["buddies"]
        self.assertEqual([b.get("chatType") for b in buddies], [None, None, None, "channel", None])
        self.assertEqual(self.history(channel, -1, -5)["messages"][0]["text"], "Announcement 5")
        self.assertFalse(any(m.get("outgoing") for m in self.history(channel, -1, -5)["messages"]))

        self.assertEqual(self.info("getChatInfo", channel)[1:],
                         (20000, {"sn": channel, "name": "Team News", "stamp": "team-news", "public": True,
                                  "defaultRole": "readonly", "membersCount": 120, "you": {"role": "readonly"}}))
        _, code, person = self.info("getUserInfo", blocked)
        self.assertEqual((code, person["friendly"], person["userState"]), (20000, chats[4]["friendly"], {"state": "blocked"}))
        _, code, person = self.info("getUserInfo", chats[1]["sn"])
        self.assertEqual((code, person["friendly"], "userState" in person), (20000, chats[1]["friendly"], False))
        for method, sn in (("getChatInfo", blocked), ("getUserInfo", channel), ("getUserInfo", "nobody@example.org")):
            self.assertEqual(self.info(method, sn)[:2], (200, 40401), (method, sn))

        # a later scenario without them drops the info routes
        self.svc.ok(cmd="chat", count=3)
        self.assertEqual(self.svc.get(self.API + "/rapi/getUserInfo", method="POST", body="{}")[0], 404)


if __name__ == "__main__":
    unittest.main()
