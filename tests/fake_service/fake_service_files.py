"""The file host of the fake service: serves one file's bytes with Range and 206, answers a
conditional request with 304, and plays scripted failures (425, errors, slow or dropped bodies)
before or between the ranges."""

import email.utils
import re
import threading

RANGE = re.compile(r"bytes=(\d+)-(\d*)$")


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
