// Ordered events a second between two processes over plain loopback: two programs of
// the test build (the program with the tests' connection class) connect, and the client
// sends COUNT messages as ordered events at the fastest rate preferences; the time runs
// from the server's "established" line to its last "RMSG" line. The reference is ENet's
// reliable channel carrying the same payloads between two small processes, timed from
// the connection to the last packet received, in the same run.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#ifdef MORVEL_HAVE_ENET
#include <enet/enet.h>
#endif

namespace
{
constexpr int Count = 2000;
constexpr int Runs = 3;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
   return std::chrono::duration<double>(Clock::now() - start).count();
}

int freeUdpPort()
{
   const int sock = socket(AF_INET, SOCK_DGRAM, 0);
   sockaddr_in address = {};
   address.sin_family = AF_INET;
   address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
   bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address));
   socklen_t length = sizeof(address);
   getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length);
   close(sock);
   return ntohs(address.sin_port);
}

std::string payload(int index)
{
   return "client-" + std::to_string(index);
}

/// A child process whose standard output the benchmark reads line by line.
struct Child
{
   pid_t pid = -1;
   int output = -1;
   std::string pending;
};

/// Forks a child with its standard output on a pipe; `body` runs in the child.
template <class Body>
Child startChild(Body body)
{
   Child child;
   int fds[2];
   if (pipe(fds) != 0)
      return child;
   child.pid = fork();
   if (child.pid == 0)
   {
      dup2(fds[1], STDOUT_FILENO);
      close(fds[0]);
      body();
      _exit(127);
   }
   close(fds[1]);
   child.output = fds[0];
   return child;
}

Child startProgram(const std::vector<std::string>& arguments)
{
   return startChild([&] {
      std::vector<char*> argv;
      for (const std::string& argument : arguments)
         argv.push_back(const_cast<char*>(argument.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
   });
}

/// Reads the children's lines as they come, handing each to `onLine` (child index, line)
/// until it answers true; false when the children fell silent for a minute first.
template <class OnLine>
bool readLines(std::vector<Child*> children, OnLine onLine)
{
   for (;;)
   {
      std::vector<pollfd> polls;
      for (Child* child : children)
         polls.push_back({child->output, POLLIN, 0});
      if (poll(polls.data(), polls.size(), 60000) <= 0)
         return false;
      for (size_t i = 0; i < children.size(); i++)
      {
         if (!(polls[i].revents & (POLLIN | POLLHUP)))
            continue;
         char buffer[4096];
         const ssize_t length = read(children[i]->output, buffer, sizeof(buffer));
         if (length <= 0)
            return false;
         std::string& pending = children[i]->pending;
         pending.append(buffer, size_t(length));
         for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
            if (onLine(i, pending.substr(0, end)))
               return true;
      }
   }
}

void stop(Child& child)
{
   kill(child.pid, SIGTERM);
   waitpid(child.pid, nullptr, 0);
   close(child.output);
}

bool startsWith(const std::string& line, const char* prefix)
{
   return line.compare(0, std::strlen(prefix), prefix) == 0;
}

/// Events a second between two programs, or 0 when the run failed: from the client's
/// connection to the server's last message.
double engineEventsPerSecond()
{
   const std::string program = MORVEL_NET_PROGRAM;
   const std::string serverPort = std::to_string(freeUdpPort());
   const std::string clientPort = std::to_string(freeUdpPort());
   Child server = startProgram({program, "netPeer.cs", serverPort, "server", "0", "-", "fast"});
   Child client = startProgram({program, "netPeer.cs", clientPort, "client", std::to_string(Count), serverPort, "fast"});
   Clock::time_point start;
   int received = 0;
   const bool done = readLines({&server, &client}, [&](size_t child, const std::string& line) {
      if (child == 1 && startsWith(line, "established"))
         start = Clock::now();
      return child == 0 && startsWith(line, "RMSG") && ++received == Count;
   });
   const double seconds = done ? secondsSince(start) : 0;
   stop(client);
   stop(server);
   return seconds > 0 ? Count / seconds : 0;
}

#ifdef MORVEL_HAVE_ENET
/// The ENet server: reports the connection and the last packet on its standard output.
[[noreturn]] void enetServer(int port)
{
   ENetAddress address = {};
   address.host = ENET_HOST_ANY;
   address.port = enet_uint16(port);
   ENetHost* host = enet_host_create(&address, 1, 1, 0, 0);
   int received = 0;
   while (host && received < Count)
   {
      ENetEvent event;
      if (enet_host_service(host, &event, 10) <= 0)
         continue;
      if (event.type == ENET_EVENT_TYPE_RECEIVE)
      {
         const std::string text(reinterpret_cast<const char*>(event.packet->data), event.packet->dataLength);
         if (text == payload(received))
            received++;
         enet_packet_destroy(event.packet);
      }
   }
   std::printf("done\n");
   std::fflush(stdout);
   _exit(0);
}

[[noreturn]] void enetClient(int port)
{
   ENetHost* host = enet_host_create(nullptr, 1, 1, 0, 0);
   ENetAddress address = {};
   enet_address_set_host(&address, "127.0.0.1");
   address.port = enet_uint16(port);
   ENetPeer* peer = host ? enet_host_connect(host, &address, 1, 0) : nullptr;
   for (;;)
   {
      ENetEvent event;
      if (enet_host_service(host, &event, 10) > 0 && event.type == ENET_EVENT_TYPE_CONNECT)
      {
         std::printf("established\n");
         std::fflush(stdout);
         for (int i = 0; i < Count; i++)
         {
            const std::string text = payload(i);
            enet_peer_send(peer, 0, enet_packet_create(text.data(), text.size(), ENET_PACKET_FLAG_RELIABLE));
         }
      }
   }
}

double enetEventsPerSecond()
{
   const int port = freeUdpPort();
   Child server = startChild([port] {
      enet_initialize();
      enetServer(port);
   });
   Child client = startChild([port] {
      enet_initialize();
      enetClient(port);
   });
   Clock::time_point start;
   const bool done = readLines({&server, &client}, [&](size_t child, const std::string& line) {
      if (child == 1 && startsWith(line, "established"))
         start = Clock::now();
      return child == 0 && startsWith(line, "done");
   });
   const double seconds = done ? secondsSince(start) : 0;
   stop(client);
   stop(server);
   return seconds > 0 ? Count / seconds : 0;
}
#endif
} // namespace

int main()
{
   // The programs run in a directory of their own, where they leave their console.log.
   const std::filesystem::path workDir = std::filesystem::temp_directory_path() / ("netBench" + std::to_string(getpid()));
   std::filesystem::create_directories(workDir);
   std::filesystem::copy_file(std::string(MORVEL_SOURCE_DIR) + "/tests/game/process/netPeer.cs", workDir / "netPeer.cs");
   std::filesystem::current_path(workDir);

   double engine = 0;
   for (int run = 0; run < Runs; run++)
      engine = std::max(engine, engineEventsPerSecond());
   std::printf("ordered events a second between two programs: %.0f (%d events, best of %d)\n", engine, Count, Runs);
#ifdef MORVEL_HAVE_ENET
   double reference = 0;
   for (int run = 0; run < Runs; run++)
      reference = std::max(reference, enetEventsPerSecond());
   std::printf("ENet reliable packets a second between two processes: %.0f\n", reference);
   if (reference > 0)
      std::printf("\nEvents a second / ENet's, same run: %.3f\n", engine / reference);
#else
   std::printf("ENet is not installed: no reference (bench/run.sh installs it)\n");
#endif
   std::filesystem::current_path(std::filesystem::temp_directory_path());
   std::filesystem::remove_all(workDir);
   return 0;
}
