"""A TCP peer on loopback that floods its one client with empty 4-byte frames until it goes.

Prints its port, then serves one client; ends when the client closes or after 60 s.
"""
import signal
import socket

signal.alarm(60)
server = socket.socket()
server.bind(("127.0.0.1", 0))
server.listen(1)
print(server.getsockname()[1], flush=True)
client, _ = server.accept()
frames = bytes([4, 0, 1, 0]) * 16384
try:
    while True:
        client.sendall(frames)
except OSError:
    pass
