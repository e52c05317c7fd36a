"""HTTP/2 side of the fake service: serves one TLS connection that chose "h2" by ALPN.

One thread owns the socket and the h2 state machine and answers the requests. An answer that
waits (delay, stall) runs on a thread of its own and hands its frames to the connection thread,
so it holds up only its own stream, as on a real multiplexed connection. (A thread for every
answer would cost far more than the answer itself.)
"""

import queue
import select
import socket
import ssl
import threading
import time

import h2.config
import h2.connection
import h2.errors
import h2.events
import h2.exceptions
import h2.settings

# Connection-specific fields are forbidden in HTTP/2; a route may still name them for HTTP/1.1.
CONNECTION_FIELDS = {"connection", "keep-alive", "proxy-connection", "transfer-encoding", "upgrade"}
MAX_STREAMS = 1000


class Connection:
    def __init__(self, sock, answer, idle_timeout):
        """answer(method, target, headers, raw body) records the request and returns its Response."""
        self.sock = sock
        self.answer = answer
        self.idle_timeout = idle_timeout
        config = h2.config.H2Configuration(client_side=False, header_encoding="utf-8")
        self.h2 = h2.connection.H2Connection(config=config)
        self.h2.local_settings = h2.settings.Settings(
            client=False, initial_values={h2.settings.SettingCodes.MAX_CONCURRENT_STREAMS: MAX_STREAMS})
        self.incoming = {}  # stream id -> (headers, bytearray body) until the request is complete
        self.outgoing = {}  # stream id -> [bytearray not yet sent, end of stream queued]
        self.actions = queue.SimpleQueue()
        self.wake_r, self.wake_w = socket.socketpair()
        self.answering = 0  # streams whose answer thread has not finished

    # ---- called by answer threads

    def post(self, action, *args):
        self.actions.put((action, args))
        try:
            self.wake_w.send(b"x")
        except OSError:
            pass  # the connection is gone; nothing to wake

    # ---- connection thread

    def serve(self):
        try:
            self.h2.initiate_connection()
            self.flush()
            last_activity = time.monotonic()
            while True:
                got, wake = self.wait(1.0)
                if wake:
                    self.wake_r.recv(4096)
                if got:
                    data = self.receive()
                    if data == b"":
                        break
                    if data:
                        last_activity = time.monotonic()
                        for event in self.h2.receive_data(data):
                            if self.on_event(event) is False:
                                self.flush()
                                return
                if self.run_actions():
                    last_activity = time.monotonic()
                self.send_pending()
                self.flush()
                idle = not self.incoming and not self.outgoing and not self.answering
                if idle and time.monotonic() - last_activity > self.idle_timeout:
                    break
        except (h2.exceptions.ProtocolError, OSError):
            pass  # a client going away or speaking badly ends only this connection
        finally:
            self.wake_r.close()
            self.wake_w.close()

    def wait(self, timeout):
        if self.sock.pending():
            return True, False
        readable, _, _ = select.select([self.sock, self.wake_r], [], [], timeout)
        return self.sock in readable, self.wake_r in readable

    def receive(self):
        """Bytes read, b"" at the end of the connection, None when no whole TLS record is there yet."""
        timeout = self.sock.gettimeout()  # writes keep it
        self.sock.setblocking(False)
        try:
            return self.sock.recv(65536)
        except (ssl.SSLWantReadError, ssl.SSLWantWriteError, BlockingIOError):
            return None
        finally:
            self.sock.settimeout(timeout)

    def flush(self):
        data = self.h2.data_to_send()
        if data:
            self.sock.sendall(data)

    def on_event(self, event):
        if isinstance(event, h2.events.RequestReceived):
            self.incoming[event.stream_id] = (event.headers, bytearray())
        elif isinstance(event, h2.events.DataReceived):
            if event.stream_id in self.incoming:
                self.incoming[event.stream_id][1].extend(event.data)
            # keep the client's send window open
            self.h2.acknowledge_received_data(event.flow_controlled_length, event.stream_id)
        elif isinstance(event, h2.events.StreamEnded):
            request = self.incoming.pop(event.stream_id, None)
            if request is not None:
                self.respond(event.stream_id, *request)
        elif isinstance(event, h2.events.StreamReset):
            self.incoming.pop(event.stream_id, None)
            self.outgoing.pop(event.stream_id, None)
        elif isinstance(event, h2.events.ConnectionTerminated):
            return False
        return True

    def run_actions(self):
        ran = False
        while True:
            try:
                action, args = self.actions.get_nowait()
            except queue.Empty:
                return ran
            ran = True
            self.run_now(action, *args)

    def run_now(self, action, *args):
        try:
            action(*args)
        except (h2.exceptions.StreamClosedError, h2.exceptions.ProtocolError):
            pass  # the client reset the stream meanwhile

    def send_pending(self):
        for stream_id in list(self.outgoing):
            buffer, end = self.outgoing[stream_id]
            try:
                while buffer:
                    size = min(self.h2.local_flow_control_window(stream_id), self.h2.max_outbound_frame_size)
                    if size <= 0:
                        break  # until the client opens its window
                    chunk = bytes(buffer[:size])
                    del buffer[:size]
                    self.h2.send_data(stream_id, chunk)
                if not buffer and end:
                    self.h2.end_stream(stream_id)
                    del self.outgoing[stream_id]
            except (h2.exceptions.StreamClosedError, h2.exceptions.ProtocolError):
                self.outgoing.pop(stream_id, None)

    # actions, run on the connection thread

    def do_headers(self, stream_id, headers, end):
        self.h2.send_headers(stream_id, headers, end_stream=end)
        if not end:
            self.outgoing[stream_id] = [bytearray(), False]

    def do_data(self, stream_id, data, end):
        entry = self.outgoing.get(stream_id)
        if entry is not None:
            entry[0].extend(data)
            entry[1] = end

    def do_reset(self, stream_id):
        self.send_pending()  # what the answer sent before the drop goes out first
        self.outgoing.pop(stream_id, None)
        self.h2.reset_stream(stream_id, error_code=h2.errors.ErrorCodes.INTERNAL_ERROR)

    def do_done(self):
        self.answering -= 1

    def respond(self, stream_id, headers, body):
        pseudo = {name: value for name, value in headers if name.startswith(":")}
        fields = [(name, value) for name, value in headers if not name.startswith(":")]
        if ":authority" in pseudo and not any(name == "host" for name, _ in fields):
            fields.insert(0, ("host", pseudo[":authority"]))
        method = pseudo.get(":method", "GET")
        r = self.answer(method, pseudo.get(":path", "/"), fields, bytes(body))
        if r.waits():
            self.answering += 1
            threading.Thread(target=self.send_waiting, args=(stream_id, method, r), daemon=True).start()
        else:
            self.send(stream_id, method, r, self.run_now)

    # ---- answer threads

    def send_waiting(self, stream_id, method, r):
        try:
            self.send(stream_id, method, r, self.post)
        finally:
            self.post(self.do_done)

    def send(self, stream_id, method, r, emit):
        """Emits the actions of one answer; sleeps only for answers that wait."""
        r.wait_before_headers()
        if r.drop == "before_headers":
            # the stream is what a connection is in HTTP/1.1: reset it, without any response
            emit(self.do_reset, stream_id)
            return
        out = [(":status", str(r.status))]
        out += [(name.lower(), str(value)) for name, value in r.headers if name.lower() not in CONNECTION_FIELDS]
        if not any(name == "content-length" for name, _ in out):
            out.append(("content-length", str(len(r.body))))
        if method == "HEAD":
            emit(self.do_headers, stream_id, out, True)
            return
        emit(self.do_headers, stream_id, out, False)
        split = max(0, min(r.split_at, len(r.body)))
        if r.drop == "in_body" or r.stall:
            emit(self.do_data, stream_id, r.body[:split], False)
            if r.drop == "in_body":
                emit(self.do_reset, stream_id)
                return
            time.sleep(r.stall)
            emit(self.do_data, stream_id, r.body[split:], True)
        else:
            emit(self.do_data, stream_id, r.body, True)
