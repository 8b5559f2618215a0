"""The test suite's own Debug Adapter Protocol client: JSON messages with Content-Length framing
over TCP, a reader thread that sorts responses from events."""
import json
import socket
import threading
import time


class DapClient:
    def __init__(self, port, timeout=20.0):
        self.timeout = timeout
        deadline = time.monotonic() + timeout
        while True:
            try:
                self.sock = socket.create_connection(("127.0.0.1", port), timeout=timeout)
                break
            except OSError:
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.05)
        self.seq = 0
        self.messages = []
        self.closed = False
        self.cond = threading.Condition()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        buffer = b""
        try:
            while True:
                chunk = self.sock.recv(65536)
                if not chunk:
                    break
                buffer += chunk
                while True:
                    end = buffer.find(b"\r\n\r\n")
                    if end < 0:
                        break
                    length = None
                    for line in buffer[:end].split(b"\r\n"):
                        if line.lower().startswith(b"content-length:"):
                            length = int(line.split(b":", 1)[1])
                    assert length is not None, buffer[:end]
                    if len(buffer) < end + 4 + length:
                        break
                    body = buffer[end + 4:end + 4 + length]
                    buffer = buffer[end + 4 + length:]
                    with self.cond:
                        self.messages.append(json.loads(body))
                        self.cond.notify_all()
        except OSError:
            pass
        with self.cond:
            self.closed = True
            self.cond.notify_all()

    def send(self, message):
        body = json.dumps(message).encode()
        self.sock.sendall(b"Content-Length: %d\r\n\r\n" % len(body) + body)

    def _take(self, match, timeout):
        deadline = time.monotonic() + (timeout or self.timeout)
        with self.cond:
            while True:
                for i, m in enumerate(self.messages):
                    if match(m):
                        return self.messages.pop(i)
                left = deadline - time.monotonic()
                if left <= 0 or self.closed:
                    raise AssertionError("no such message; got %r" % self.messages)
                self.cond.wait(left)

    def request(self, command, timeout=None, **arguments):
        """Sends a request and returns its response (raising when it failed)."""
        response = self.try_request(command, timeout, **arguments)
        assert response["success"], response
        return response.get("body", {})

    def try_request(self, command, timeout=None, **arguments):
        self.seq += 1
        seq = self.seq
        self.send({"seq": seq, "type": "request", "command": command, "arguments": arguments})
        return self._take(lambda m: m.get("type") == "response" and m.get("request_seq") == seq,
                          timeout)

    def event(self, name, timeout=None, where=lambda body: True):
        """The next event of that name whose body satisfies `where`, waiting for it."""
        return self._take(lambda m: m.get("type") == "event" and m.get("event") == name
                          and where(m.get("body", {})), timeout)["body"]

    def outputs(self):
        with self.cond:
            return [m["body"]["output"] for m in self.messages
                    if m.get("type") == "event" and m.get("event") == "output"]

    def wait_closed(self, timeout=None):
        deadline = time.monotonic() + (timeout or self.timeout)
        with self.cond:
            while not self.closed:
                left = deadline - time.monotonic()
                if left <= 0:
                    raise AssertionError("the connection stays open")
                self.cond.wait(left)

    def close(self):
        """Goes away at once (the reader thread's recv would hold a bare close back)."""
        try:
            self.sock.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        try:
            self.sock.close()
        except OSError:
            pass

    # The steps every session takes.
    def start(self, breakpoints=None, exceptions=("uncaught",)):
        caps = self.request("initialize", clientID="velhost-tests", adapterID="velhost",
                            linesStartAt1=True, columnsStartAt1=True, pathFormat="path")
        self.event("initialized")
        self.request("attach")
        placed = {}
        for path, lines in (breakpoints or {}).items():
            placed[path] = self.request("setBreakpoints", source={"path": path},
                                        breakpoints=lines)["breakpoints"]
        self.request("setExceptionBreakpoints", filters=list(exceptions))
        self.request("configurationDone")
        return caps, placed

    def stopped(self, reason=None, timeout=None):
        return self.event("stopped", timeout, lambda b: reason is None or b["reason"] == reason)

    def top(self):
        """The stack of the stop as (name, path, line) from the top, with its frame ids."""
        frames = self.request("stackTrace", threadId=1)["stackFrames"]
        return [(f["name"], f.get("source", {}).get("path"), f["line"], f["id"]) for f in frames]

    def scope(self, frame_id, name):
        scopes = self.request("scopes", frameId=frame_id)["scopes"]
        ref = next(s["variablesReference"] for s in scopes if s["name"] == name)
        return {v["name"]: v for v in self.request("variables", variablesReference=ref)["variables"]}

    def evaluate(self, expression, frame_id):
        return self.request("evaluate", expression=expression, frameId=frame_id,
                            context="repl")["result"]
