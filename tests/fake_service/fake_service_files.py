"""The file host of the fake service: serves one file's bytes with Range and 206, answers a
conditional request with 304, and plays scripted failures (425, errors, slow or dropped bodies)
before or between the ranges. The upload gateway takes files in ranges; avatars answer
If-Modified-Since with 304."""

import base64
import email.utils
import json
import re
import threading

RANGE = re.compile(r"bytes=(\d+)-(\d*)$")
CONTENT_RANGE = re.compile(r"bytes (\d+)-(\d+)/(\d+)$")


def content(size, seed):
    """Deterministic bytes, so tests and benchmarks need not ship the file."""
    pattern = bytes((i * 7 + seed) % 251 for i in range(251))
    return (pattern * (size // len(pattern) + 1))[:size]


def install(command, response_class):
    class FileRoute:
        """Answers GETs of one path with the file, honouring Range; "before" answers go first, one
        per request; "drop_at" drops the body of that (1-based) request after "drop_after" bytes;
        "fail_at" answers that request with "fail_status"; "stall" slows every body by that many
        seconds after half of it; "ignore_range" sends the whole file with 200 every time."""

        def __init__(self, c):
            if "body_base64" in c:
                import base64
                self.body = base64.b64decode(c["body_base64"], validate=True)
            else:
                self.body = content(int(c.get("size", 0)), int(c.get("seed", 1)))
            self.before = [response_class(r) for r in c.get("before", [])]
            self.drop_at = int(c.get("drop_at", 0))
            self.drop_after = int(c.get("drop_after", 0))
            self.stall = float(c.get("stall", 0))
            # a host that answers every request with the whole file
            self.ignore_range = bool(c.get("ignore_range", False))
            # that (1-based) request gets this status and a small error page
            self.fail_at = int(c.get("fail_at", 0))
            self.fail_status = int(c.get("fail_status", 500))
            self.last_modified = int(c.get("last_modified", 0))
            self.served = 0
            self.lock = threading.Lock()

        def respond(self, request):
            with self.lock:
                if self.before:
                    return self.before.pop(0)
                self.served += 1
                served = self.served
            if self.fail_at and served == self.fail_at:
                return response_class({"status": self.fail_status, "body": "<html>error</html>"})
            headers = {name.lower(): value for name, value in request["headers"]}
            since = headers.get("if-modified-since")
            if since and self.last_modified:
                try:
                    if email.utils.parsedate_to_datetime(since).timestamp() >= self.last_modified:
                        return response_class({"status": 304})
                except (TypeError, ValueError):
                    pass
            body = self.body
            status = 200
            extra = [("Accept-Ranges", "bytes")]
            match = None if self.ignore_range else RANGE.match(headers.get("range", ""))
            if match:
                first = int(match.group(1))
                last = int(match.group(2)) if match.group(2) else len(body) - 1
                last = min(last, len(body) - 1)
                if first >= len(body) or first > last:
                    return response_class({"status": 416, "headers": [["Content-Range", "bytes */%d" % len(body)]]})
                extra.append(("Content-Range", "bytes %d-%d/%d" % (first, last, len(body))))
                body = body[first:last + 1]
                status = 206
            r = response_class({"status": status, "headers": [list(h) for h in extra]})
            r.body = body
            r.split_at = len(body) // 2
            if self.drop_at and served == self.drop_at:
                r.drop = "in_body"
                r.split_at = min(self.drop_after, len(body))
            elif self.stall:
                r.stall = self.stall
            return r

    @command("file")
    def cmd_file(service, c):
        """Serves a file under "path" (GET): "size" and "seed" make its bytes, or "body_base64" gives them."""
        import urllib.parse
        path = urllib.parse.unquote(c["path"])
        route = FileRoute(c)
        with service.state.lock:
            service.state.routes[("GET", path, ())] = route
        return {"size": len(route.body)}

    # -------------------------------------------------------------- uploads and avatars

    class GatewayInit:
        """GET ".../files/init": opens an upload session whose ranges go to upload_path on this host."""

        def __init__(self, gateway):
            self.gateway = gateway

        def respond(self, request):
            g = self.gateway
            if g.init_http_status != 200:
                return response_class({"status": g.init_http_status, "body": "<html>refused</html>"})
            if g.init_code != 200:
                body = {"status": {"code": g.init_code}}
            else:
                body = {"status": {"code": 200}, "result": {"host": g.host, "url": g.upload_path}}
            return response_class({"headers": [["Content-Type", "application/json"]], "body": json.dumps(body)})

    class GatewayUpload:
        """POSTs of ranges: each must follow the last accepted byte; 206 until the file is whole, then
        200 with "fileid" and "static_url". From the (1-based) POST "drop_from" on, every POST is
        dropped before any answer until "gateway_heal"; "range_code_at" answers that POST with
        "range_code" in the body."""

        def __init__(self, gateway):
            self.gateway = gateway
            self.lock = threading.Lock()
            self.received = bytearray()
            self.posts = 0

        def respond(self, request):
            g = self.gateway
            headers = {name.lower(): value for name, value in request["headers"]}
            with self.lock:
                self.posts += 1
                post = self.posts
                if g.drop_from and post >= g.drop_from:
                    return response_class({"drop": "before_headers"})
                if g.range_code_at and post == g.range_code_at:
                    return json_answer({"status": {"code": g.range_code}})
                match = CONTENT_RANGE.match(headers.get("content-range", ""))
                body = base64.b64decode(request.get("body_base64", ""))
                if not match:
                    return response_class({"status": 400, "body": "no range"})
                first, last, total = int(match.group(1)), int(match.group(2)), int(match.group(3))
                if first == 0:
                    self.received = bytearray()  # a new upload starts
                if first != len(self.received) or last - first + 1 != len(body):
                    return response_class({"status": 416, "body": "range out of order"})
                self.received.extend(body)
                if len(self.received) < total:
                    return json_answer({"status": {"code": 206}})
                result = {"fileid": g.file_id, "static_url": "https://%s/get/%s" % (g.host, g.file_id)}
                if g.omit_fileid:
                    del result["fileid"]
                return json_answer({"status": {"code": 200}, "result": result})

    class Gateway:
        def __init__(self, c, port):
            self.host = c.get("host", "127.0.0.1:%d" % port)
            self.upload_path = c.get("upload_path", "/upload/1")
            self.file_id = c.get("file_id", "Fk3Upload")
            self.init_http_status = int(c.get("init_http_status", 200))
            self.init_code = int(c.get("init_code", 200))
            self.drop_from = int(c.get("drop_from", 0))
            self.range_code_at = int(c.get("range_code_at", 0))
            self.range_code = int(c.get("range_code", 200))
            self.omit_fileid = bool(c.get("omit_fileid", False))

    def json_answer(body):
        return response_class({"headers": [["Content-Type", "application/json"]], "body": json.dumps(body)})

    @command("gateway")
    def cmd_gateway(service, c):
        """The upload gateway: "init_path" answers the session request, "upload_path" takes the ranges."""
        import urllib.parse
        gateway = Gateway(c, service.https.server_port)
        upload = GatewayUpload(gateway)
        with service.state.lock:
            service.state.routes[("GET", urllib.parse.unquote(c["init_path"]), ())] = GatewayInit(gateway)
            service.state.routes[("POST", gateway.upload_path, ())] = upload
        return {"host": gateway.host}

    @command("gateway_heal")
    def cmd_gateway_heal(service, c):
        """The network is back: the gateway under "upload_path" stops dropping ranges."""
        with service.state.lock:
            route = service.state.routes.get(("POST", c.get("upload_path", "/upload/1"), ()))
        if route is None:
            raise ValueError("no upload route there")
        route.gateway.drop_from = 0
        return {}

    @command("uploaded")
    def cmd_uploaded(service, c):
        """The bytes the gateway took under "upload_path", base64."""
        with service.state.lock:
            route = service.state.routes.get(("POST", c.get("upload_path", "/upload/1"), ()))
        if route is None:
            raise ValueError("no upload route there")
        with route.lock:
            return {"body_base64": base64.b64encode(bytes(route.received)).decode("ascii"), "posts": route.posts}

    @command("avatar")
    def cmd_avatar(service, c):
        """An avatar under "path" for the contact "target" (query targetSn): like "file", so a request
        with If-Modified-Since at or after "last_modified" gets 304."""
        import urllib.parse
        path = urllib.parse.unquote(c["path"])
        route = FileRoute(c)
        query = (("targetSn", c["target"]),) if "target" in c else ()
        with service.state.lock:
            service.state.routes[("GET", path, query)] = route
        return {"size": len(route.body)}
