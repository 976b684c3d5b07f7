#!/usr/bin/env python3
"""Loopback peers of the network scenario: an HTTP server that answers a GET with a
chunked page (a chunk ends inside a line, the last line has no line feed), and a TCP
peer that sends two lines, in pieces, to whoever connects and keeps what comes back.
Writes "HTTP_PORT TCP_PORT" to ports.txt once both listen, the request line and Host
header to request.txt and the bytes sent back to echoed.txt, then ends."""
import http.server
import os
import socket
import threading
import time

PAGE = (b"first line\r\nsecond ", b"line\nthird line\n", b"last line without a feed")


class Page(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_GET(self):
        with open("request.txt", "w") as request:
            request.write(f"{self.requestline}\nHost: {self.headers.get('Host', '')}\n")
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Transfer-Encoding", "chunked")
        self.end_headers()
        for chunk in PAGE:
            self.wfile.write(b"%x\r\n%s\r\n" % (len(chunk), chunk))
            self.wfile.flush()
        self.wfile.write(b"0\r\n\r\n")
        self.close_connection = True

    def log_message(self, *args):
        pass


def echo_peer(listener):
    listener.settimeout(60)
    connection, _ = listener.accept()
    connection.settimeout(30)
    connection.sendall(b"hello\r\n")
    connection.sendall(b"wor")
    time.sleep(0.2)
    connection.sendall(b"ld\n")
    received = b""
    while received.count(b"\n") < 2:
        data = connection.recv(4096)
        if not data:
            break
        received += data
    with open("echoed.txt", "wb") as echoed:
        echoed.write(received)
    connection.close()


def main():
    web = http.server.HTTPServer(("127.0.0.1", 0), Page)
    threading.Thread(target=web.serve_forever, daemon=True).start()
    tcp = socket.create_server(("127.0.0.1", 0))
    with open("ports.tmp", "w") as ports:
        ports.write(f"{web.server_address[1]} {tcp.getsockname()[1]}\n")
    os.rename("ports.tmp", "ports.txt")
    echo_peer(tcp)
    web.shutdown()


main()
