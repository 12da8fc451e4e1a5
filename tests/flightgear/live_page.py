"""gaugeview serve's page as the FlightGear test reads it: its HTTP answers
(the panel's description, the counters, snapshots), the control socket's
messages (a WebSocket client of its own, for the text messages the server
sends), and PNG pictures read into rows of RGB bytes.

    page = live_page.Page(port)
    panel = page.json("/panel.json")
    with page.control() as control:
        values = control.read_type("values")
    number, picture = page.snapshot(frame=values["tick"])
    box = picture.crop(450, 20, 155, 155)

Python 3 standard library only.
"""

import base64
import http.client
import json
import os
import select
import socket
import struct
import time
import zlib

HTTP_TIMEOUT_SECONDS = 10
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
# A WebSocket frame's opcodes (RFC 6455).
CONTINUATION, TEXT, BINARY, CLOSE, PING, PONG = 0x0, 0x1, 0x2, 0x8, 0x9, 0xA
# The most a message from the server may hold here: the description is the
# largest of the control socket's, at some tens of KiB.
MAX_MESSAGE_BYTES = 4 * 1024 * 1024


class PageError(Exception):
    """The page answered what the test cannot read; the message says what."""


class Page:
    """The page's HTTP side at 127.0.0.1:port."""

    def __init__(self, port):
        self.port = port

    @property
    def origin(self):
        return f"http://127.0.0.1:{self.port}"

    def get(self, target):
        """(status, headers, body) of a GET."""
        connection = http.client.HTTPConnection("127.0.0.1", self.port,
                                                timeout=HTTP_TIMEOUT_SECONDS)
        try:
            connection.request("GET", target)
            answer = connection.getresponse()
            return answer.status, dict(answer.getheaders()), answer.read()
        finally:
            connection.close()

    def json(self, target):
        status, _, body = self.get(target)
        if status != 200:
            raise PageError(f"GET {target} answered {status}: {body[:200]!r}")
        return json.loads(body)

    def snapshot(self, frame=None):
        """(frame number, picture) of the newest frame, or of frame `frame`;
        None when that frame is no longer kept."""
        target = "/snapshot.png" + (f"?frame={frame}" if frame is not None else "")
        status, headers, body = self.get(target)
        if status == 404 and frame is not None:
            return None
        if status != 200:
            raise PageError(f"GET {target} answered {status}: {body[:200]!r}")
        return int(headers["X-Frame-Number"]), read_png(body)

    def control(self):
        return ControlSocket(self.port, self.origin)


class ControlSocket:
    """The control socket: the text messages the server sends (the
    description, values, state, answers), and text messages to it."""

    def __init__(self, port, origin):
        self.sock = socket.create_connection(("127.0.0.1", port), HTTP_TIMEOUT_SECONDS)
        self.buffer = b""
        key = base64.b64encode(os.urandom(16)).decode()
        request = (f"GET /control HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\n"
                   f"Upgrade: websocket\r\nConnection: Upgrade\r\n"
                   f"Sec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n"
                   f"Origin: {origin}\r\n\r\n")
        self.sock.sendall(request.encode())
        while b"\r\n\r\n" not in self.buffer:
            self.buffer += self._receive(time.monotonic() + HTTP_TIMEOUT_SECONDS)
        head, self.buffer = self.buffer.split(b"\r\n\r\n", 1)
        status = head.split(b"\r\n", 1)[0]
        if b" 101 " not in status + b" ":
            raise PageError(f"the control socket was refused: {status.decode(errors='replace')}")

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def close(self):
        try:
            self._send_frame(CLOSE, struct.pack("!H", 1000))
        except OSError:
            pass
        self.sock.close()

    def _receive(self, deadline):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([self.sock], [], [], left)[0]:
            raise TimeoutError("no message from the control socket in time")
        chunk = self.sock.recv(65536)
        if not chunk:
            raise PageError("the server closed the control socket")
        return chunk

    def _take(self, count, deadline):
        while len(self.buffer) < count:
            self.buffer += self._receive(deadline)
        data, self.buffer = self.buffer[:count], self.buffer[count:]
        return data

    def _send_frame(self, opcode, payload):
        """A client's frames are masked."""
        mask = os.urandom(4)
        length = len(payload)
        if length < 126:
            header = struct.pack("!BB", 0x80 | opcode, 0x80 | length)
        elif length < 65536:
            header = struct.pack("!BBH", 0x80 | opcode, 0x80 | 126, length)
        else:
            header = struct.pack("!BBQ", 0x80 | opcode, 0x80 | 127, length)
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        self.sock.sendall(header + mask + masked)

    def read(self, timeout=5.0):
        """The next whole text message, as a dict."""
        deadline = time.monotonic() + timeout
        message = b""
        while True:
            first, second = self._take(2, deadline)
            final, opcode = first & 0x80, first & 0x0F
            length = second & 0x7F
            if length == 126:
                length = struct.unpack("!H", self._take(2, deadline))[0]
            elif length == 127:
                length = struct.unpack("!Q", self._take(8, deadline))[0]
            if second & 0x80 or length > MAX_MESSAGE_BYTES:
                raise PageError("the server sent a masked or oversized frame")
            payload = self._take(length, deadline)
            if opcode == PING:
                self._send_frame(PONG, payload)
                continue
            if opcode == CLOSE:
                raise PageError("the server closed the control socket")
            if opcode in (TEXT, BINARY, CONTINUATION):
                message += payload
                if final:
                    return json.loads(message)

    def read_type(self, kind, timeout=5.0):
        """The next message of a type ("values", "state", ...)."""
        deadline = time.monotonic() + timeout
        while True:
            message = self.read(max(0.0, deadline - time.monotonic()))
            if message.get("type") == kind:
                return message

    def read_fresh(self, kind, timeout=5.0):
        """The first message of a type sent after this call: whatever was
        waiting is read past first."""
        deadline = time.monotonic() + timeout
        while select.select([self.sock], [], [], 0)[0] or self.buffer:
            try:
                self.read(max(0.0, deadline - time.monotonic()))
            except TimeoutError:
                break
            if time.monotonic() > deadline:
                raise TimeoutError(f"the control socket did not fall quiet within {timeout} s")
        return self.read_type(kind, max(0.0, deadline - time.monotonic()))


class Picture:
    """An RGB picture: rows of width * 3 bytes, from the top."""

    def __init__(self, width, height, rows):
        self.width = width
        self.height = height
        self.rows = rows

    def crop(self, x, y, width, height):
        if x < 0 or y < 0 or x + width > self.width or y + height > self.height:
            raise PageError(f"the box {width} x {height} at {x},{y} is not inside the "
                            f"{self.width} x {self.height} picture")
        return Picture(width, height,
                       [row[3 * x:3 * (x + width)] for row in self.rows[y:y + height]])

    def difference(self, other):
        """The sum of the differences of every colour of every pixel."""
        if (self.width, self.height) != (other.width, other.height):
            raise PageError("pictures of different sizes compared")
        total = 0
        for mine, theirs in zip(self.rows, other.rows):
            if mine != theirs:
                total += sum(abs(a - b) for a, b in zip(mine, theirs))
        return total


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _unfilter(kind, line, previous, step):
    """One row of a PNG after its filter, in bytes."""
    if kind == 0:
        return line
    row = bytearray(line)
    length = len(row)
    if kind == 1:
        for i in range(step, length):
            row[i] = (row[i] + row[i - step]) & 0xFF
    elif kind == 2:
        return bytes((a + b) & 0xFF for a, b in zip(line, previous))
    elif kind == 3:
        for i in range(length):
            left = row[i - step] if i >= step else 0
            row[i] = (row[i] + ((left + previous[i]) >> 1)) & 0xFF
    elif kind == 4:
        for i in range(length):
            left = row[i - step] if i >= step else 0
            up_left = previous[i - step] if i >= step else 0
            row[i] = (row[i] + _paeth(left, previous[i], up_left)) & 0xFF
    else:
        raise PageError(f"a PNG row with filter {kind}")
    return bytes(row)


def read_png(data):
    """An 8-bit RGB or RGBA PNG, not interlaced, read into a Picture (RGB)."""
    if not data.startswith(PNG_SIGNATURE):
        raise PageError("not a PNG")
    at = len(PNG_SIGNATURE)
    header = None
    compressed = []
    while at + 8 <= len(data):
        length, kind = struct.unpack("!I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            header = struct.unpack("!IIBBBBB", body)
        elif kind == b"IDAT":
            compressed.append(body)
        elif kind == b"IEND":
            break
    if header is None:
        raise PageError("a PNG without its header")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        raise PageError(f"a PNG of depth {depth}, colour type {colour}, interlace {interlace}")
    step = 3 if colour == 2 else 4
    stride = width * step
    raw = zlib.decompress(b"".join(compressed))
    rows = []
    previous = bytes(stride)
    for y in range(height):
        start = y * (stride + 1)
        row = _unfilter(raw[start], raw[start + 1:start + 1 + stride], previous, step)
        rows.append(row)
        previous = row
    if step == 4:
        opaque = []
        for row in rows:
            colours = bytearray(row)
            del colours[3::4]
            opaque.append(bytes(colours))
        rows = opaque
    return Picture(width, height, rows)
