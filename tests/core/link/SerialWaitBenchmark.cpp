// What waiting on a silent serial line costs: a port on a pseudo-terminal
// reads with its time-out while nothing comes, and the processor time of
// that wait is printed as a share of its wall time. A wait in poll() costs
// next to nothing (target: at most 10%); a spinning wait would cost all of it.
// A benchmark that prints its figures, not a test: scripts/link-benchmark.sh
// runs it.
#include "core/link/SerialPort.h"

#include <chrono>
#include <cstdio>
#include <pty.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

long long ThreadCpuUs() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000LL + usage.ru_utime.tv_usec +
           usage.ru_stime.tv_usec;
}

} // namespace

int main() {
    int master = -1;
    int slave = -1;
    char name[128] = {};
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        std::perror("openpty");
        return 2;
    }
    SerialPort port;
    if (!port.Open(name) ||
        !port.Configure(38400, 8, SerialPort::kNoParity, SerialPort::kOneStopBit)) {
        std::fprintf(stderr, "cannot open %s\n", name);
        return 2;
    }
    for (std::uint32_t timeoutMs : {80u, 400u, 2000u}) {
        port.SetReadTimeout(timeoutMs);
        char buffer[4];
        const long long cpuBefore = ThreadCpuUs();
        const auto start = std::chrono::steady_clock::now();
        const std::size_t got = port.Read(buffer, sizeof buffer);
        const double wallMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        const double cpuMs = static_cast<double>(ThreadCpuUs() - cpuBefore) / 1000.0;
        std::printf("silent wait  time-out %5u ms  got %zu  wall %8.1f ms  cpu %6.2f ms  "
                    "cpu share %.2f%%\n",
                    timeoutMs, got, wallMs, cpuMs, cpuMs * 100.0 / wallMs);
    }
    port.Close();
    close(master);
    close(slave);
    return 0;
}
