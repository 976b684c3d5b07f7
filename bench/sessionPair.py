# The reference of the online sessions benchmark: a scripted pair of clients that sends the
# lobby server the same texts as the online client library's session does (log on, lobby
# chat, create and join a table, game connect with its chat, resign), one step after the
# other on blocking sockets.
#
#   python3 sessionPair.py LOBBY_PORT
#
# Each line "run ID FIRST COUNT PAIRS" on its standard input runs COUNT sessions, session i
# with the users of pair (FIRST + i) % PAIRS (user 2p and 2p + 1: names "bench<n>", tokens
# "bench-token-<n>"), and prints "done ID <seconds>", or "failed ID <reason>". It ends with
# its input.
import socket
import sys
import time
from urllib.parse import unquote_plus

LATH = ("$lath:netVersion,256,clientVersion,2.09,serverVersion,1.1.0,userToken,{token},gameType,pool,"
        "clientFlags,6")
CATH = "$cath:netVersion,256,clientVersion,2.09,serverVersion,1.0.0,userToken,{token}"
GATH = "$gath:netVersion,256,gameVersion,3,clientVersion,2.09,serverVersion,1.1.0,userToken,{token}"


class Connection:
    """One NUL-framed connection to a service of the server."""

    def __init__(self, port):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=10)
        self.buffer = b""
        self.waiting = []  # system messages (name, arguments) not asked for yet

    def send(self, *texts):
        # One write for texts sent together, as the client's poll flushes them.
        self.sock.sendall(b"".join(text.encode("latin-1") + b"\0" for text in texts))

    def expect(self, name, wanted=lambda args: True):
        """The arguments of the first system message `name` whose arguments are wanted,
        read when none is waiting; the others wait for later questions."""
        while True:
            for at, (waiting, args) in enumerate(self.waiting):
                if waiting == name and wanted(args):
                    del self.waiting[at]
                    return args
            self.receive()

    def receive(self):
        """Reads one more text; a system message joins the waiting ones."""
        while b"\0" not in self.buffer:
            data = self.sock.recv(65536)
            if not data:
                raise ConnectionError("closed while waiting for a text")
            self.buffer += data
        text, self.buffer = self.buffer.split(b"\0", 1)
        text = text.decode("latin-1")
        if text.startswith("$"):
            head, colon, rest = text[1:].partition(":")
            args = [unquote_plus(arg, encoding="latin-1") for arg in rest.split(",")] if colon else []
            self.waiting.append((unquote_plus(head), args))

    def close(self):
        self.sock.close()


def own_table(args, name):
    """The id of the table whose seat 0 holds `name` in a "refr" block, or None."""
    columns = int(args[0])
    keys = args[1:columns + 1]
    rows = args[columns + 1:]
    for at in range(0, len(rows) - columns + 1, columns):
        row = dict(zip(keys, rows[at:at + columns]))
        if row.get("vrb") == "upd" and row.get("nm0") == name:
            return int(row["tid"])
    return None


def chat_room(server, token):
    """Asks `server` for its chat room's port, enters the room and waits for its members."""
    port = int(server.expect("chat")[1])
    room = Connection(port)
    room.send(CATH.format(token=token))
    room.expect("all")
    return room


def session(lobby_port, users):
    (first, first_token), (second, second_token) = users
    tokens = [first_token, second_token]
    lobbies = [Connection(lobby_port) for _ in users]
    for lobby, token in zip(lobbies, tokens):
        lobby.send(LATH.format(token=token))
    for lobby in lobbies:
        lobby.expect("lath")
        lobby.send("$redy", "$chat")
    chats = [chat_room(lobby, token) for lobby, token in zip(lobbies, tokens)]
    chats[0].send("$chat:hello,User")
    chats[1].expect("chat", lambda args: args[1:2] == [first])

    lobbies[0].send("$play:0,-3,0")
    table = None
    while table is None:
        table = own_table(lobbies[0].expect("refr"), first)
    game_port = int(lobbies[0].expect("play")[1])
    lobbies[1].send("$play:%d,-3,0" % table)
    lobbies[1].expect("play")
    for connection in lobbies + chats:
        connection.close()

    games = []
    game_chats = []
    for token in tokens:
        game = Connection(game_port)
        game.send(GATH.format(token=token))
        game.expect("gath")
        game.send("$chat")
        game_chats.append(chat_room(game, token))
        games.append(game)
    for game in games:
        game.expect("chst", lambda args: args[:1] == ["WaitForGameStart"])
        game.send("$pat")
    games[0].expect("chst", lambda args: args[:1] == ["GamePlaying"])
    games[0].send("$resg")
    for game in games:
        game.expect("gamo")
    for connection in games + game_chats:
        connection.close()


def user(number):
    return ("bench%d" % number, "bench-token-%d" % number)


def main():
    lobby_port = int(sys.argv[1])
    for line in sys.stdin:
        words = line.split()
        if len(words) != 5 or words[0] != "run":
            continue
        run_id, first, count, pairs = words[1], int(words[2]), int(words[3]), int(words[4])
        start = time.perf_counter()
        try:
            for i in range(count):
                pair = (first + i) % pairs
                session(lobby_port, [user(2 * pair), user(2 * pair + 1)])
        except (OSError, ValueError, IndexError) as error:
            print("failed %s %s" % (run_id, error), flush=True)
            continue
        print("done %s %.6f" % (run_id, time.perf_counter() - start), flush=True)


main()
