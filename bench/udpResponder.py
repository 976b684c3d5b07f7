# The reference of the server query benchmark: a minimal UDP responder in Python. It
# answers ping queries (type 14) and info queries (type 18) with the bodies given (hex, the
# bytes after the header), echoing the request's flags and key as a server does.
#   udpResponder.py PING_BODY_HEX INFO_BODY_HEX
# Prints its port, and serves until its standard input closes.
import socket
import sys
import threading

answerTypes = {14: bytes([16]), 18: bytes([20])}
answers = {14: bytes.fromhex(sys.argv[1]), 18: bytes.fromhex(sys.argv[2])}

sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
sock.bind(("127.0.0.1", 0))
print(sock.getsockname()[1], flush=True)
stopped = threading.Event()
threading.Thread(target=lambda: (sys.stdin.read(), stopped.set()), daemon=True).start()
sock.settimeout(0.5)
while not stopped.is_set():
    try:
        request, sender = sock.recvfrom(1500)
    except socket.timeout:
        continue
    answer = answers.get(request[0]) if len(request) >= 6 else None
    if answer is not None:
        sock.sendto(answerTypes[request[0]] + request[1:6] + answer, sender)
