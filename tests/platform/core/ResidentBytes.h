#pragma once
// How much of this process's memory a mapping takes, read from /proc/self.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

// The Rss of the mapping holding `address`, in bytes; -1 when no mapping holds it.
inline long long ResidentBytes(const void* address) {
    const auto at = reinterpret_cast<uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        unsigned long long from = 0, to = 0;
        char dash = 0;
        if (std::sscanf(line.c_str(), "%llx%c%llx", &from, &dash, &to) == 3 && dash == '-' && line.find(':') > 20) {
            inside = at >= from && at < to;
            continue;
        }
        long long kb = 0;
        if (inside && std::sscanf(line.c_str(), "Rss: %lld kB", &kb) == 1) return kb * 1024;
    }
    return -1;
}

// Whether the page holding `address` is in this process's memory (/proc/self/pagemap).
inline bool PageIn(const void* address) {
    int fd = ::open("/proc/self/pagemap", O_RDONLY);
    uint64_t entry = 0;
    const auto at = static_cast<off_t>(reinterpret_cast<uintptr_t>(address) / 4096 * sizeof entry);
    const bool read = fd >= 0 && ::pread(fd, &entry, sizeof entry, at) == static_cast<ssize_t>(sizeof entry);
    if (fd >= 0) ::close(fd);
    return read && (entry >> 63) != 0;
}
