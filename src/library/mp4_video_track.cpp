// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "library/mp4_video_track.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace quillet {

namespace {

// More boxes than any real file has on the way to its handlers (a few dozen at the top, a
// handful in each track); a damaged file made of empty boxes ends here.
constexpr int kMaxBoxes = 4096;

struct Box {
    char type[4];
    std::int64_t begin = 0;  // of its contents
    std::int64_t end = 0;
};

bool readExactly(int fd, void* into, size_t count, std::int64_t at)
{
    auto* bytes = static_cast<unsigned char*>(into);
    size_t have = 0;
    while (have < count) {
        const ssize_t n = ::pread(fd, bytes + have, count - have, static_cast<off_t>(at) + static_cast<off_t>(have));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        have += static_cast<size_t>(n);
    }
    return true;
}

std::uint64_t bigEndian(const unsigned char* bytes, int count)
{
    std::uint64_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | bytes[i];
    return value;
}

/// Walks the boxes between `begin` and `end`, one level, counting each against `budget`.
class BoxWalk {
  public:
    BoxWalk(int fd, std::int64_t begin, std::int64_t end, int& budget)
        : m_fd(fd), m_at(begin), m_end(end), m_budget(budget)
    {
    }

    /// The next box that lies wholly inside the range; false at the end or at a damaged header.
    bool next(Box& box)
    {
        if (m_end - m_at < 8 || --m_budget < 0)
            return false;
        unsigned char header[16];
        if (!readExactly(m_fd, header, 8, m_at))
            return false;
        std::uint64_t size = bigEndian(header, 4);
        std::int64_t contents = m_at + 8;
        if (size == 1) {  // a 64-bit size follows the type
            if (m_end - m_at < 16 || !readExactly(m_fd, header + 8, 8, m_at + 8))
                return false;
            size = bigEndian(header + 8, 8);
            contents = m_at + 16;
        } else if (size == 0) {  // the box runs to the end of what holds it
            size = static_cast<std::uint64_t>(m_end - m_at);
        }
        if (size < static_cast<std::uint64_t>(contents - m_at) || size > static_cast<std::uint64_t>(m_end - m_at))
            return false;
        std::memcpy(box.type, header + 4, 4);
        box.begin = contents;
        box.end = m_at + static_cast<std::int64_t>(size);
        m_at = box.end;
        return true;
    }

    /// The first box of type `type` from here on.
    bool find(const char* type, Box& box)
    {
        while (next(box))
            if (std::memcmp(box.type, type, 4) == 0)
                return true;
        return false;
    }

  private:
    int m_fd;
    std::int64_t m_at;
    std::int64_t m_end;
    int& m_budget;
};

bool trackIsVideo(int fd, const Box& trak, int& budget)
{
    Box mdia;
    if (!BoxWalk(fd, trak.begin, trak.end, budget).find("mdia", mdia))
        return false;
    Box hdlr;
    if (!BoxWalk(fd, mdia.begin, mdia.end, budget).find("hdlr", hdlr))
        return false;
    // Version and flags, then a field that QuickTime calls the component type and ISO files
    // leave zero, then the handler (QuickTime's component subtype): 'vide' for video.
    unsigned char fields[12];
    if (hdlr.end - hdlr.begin < 12 || !readExactly(fd, fields, sizeof fields, hdlr.begin))
        return false;
    return std::memcmp(fields + 8, "vide", 4) == 0;
}

}  // namespace

bool mp4HasVideoTrack(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return false;
    int budget = kMaxBoxes;
    BoxWalk top(fd, 0, info.st_size, budget);
    Box moov;
    // The moov box may come after the media data; the walk steps over that by its size alone.
    if (!top.find("moov", moov))
        return false;
    BoxWalk tracks(fd, moov.begin, moov.end, budget);
    Box trak;
    while (tracks.find("trak", trak))
        if (trackIsVideo(fd, trak, budget))
            return true;
    return false;
}

}  // namespace quillet
