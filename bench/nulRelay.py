# The reference of the lobby server's relay benchmark: a minimal relay in Python's asyncio.
# Texts end with a NUL; each text a client sends goes, as it is, to every other client.
# Prints its port, and serves until its standard input closes.
import asyncio
import sys

clients = []


async def relay(reader, writer):
    clients.append(writer)
    try:
        while True:
            text = await reader.readuntil(b"\0")
            for other in clients:
                if other is not writer:
                    other.write(text)
    except (asyncio.IncompleteReadError, asyncio.LimitOverrunError, ConnectionError):
        pass
    finally:
        clients.remove(writer)
        writer.close()


async def main():
    server = await asyncio.start_server(relay, "127.0.0.1", 0, limit=1 << 20)
    print(server.sockets[0].getsockname()[1], flush=True)
    await asyncio.get_running_loop().run_in_executor(None, sys.stdin.read)
    server.close()


asyncio.run(main())
