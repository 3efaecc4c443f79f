// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "library/itunesdb_stream.h"

#include "library/regular_file.h"

#include <QByteArray>

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace quillet {

namespace {

/// The longest database header taken seriously when looking for a compressed body; real ones
/// are a few hundred bytes.
constexpr qsizetype kLongestHeader = 64 * 1024;
/// How much of the compressed file is read from the device at a time.
constexpr qsizetype kCompressedBlock = 64 * 1024;

quint32 le32At(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return quint32{u[0]} | quint32{u[1]} << 8 | quint32{u[2]} << 16 | quint32{u[3]} << 24;
}

/// read() that sits out signals.
ssize_t readSome(int fd, char* into, size_t max)
{
    for (;;) {
        const ssize_t got = ::read(fd, into, max);
        if (got < 0 && errno == EINTR)
            continue;
        return got;
    }
}

/// The first bytes of the file, up to two past the longest header looked at.
QByteArray headOf(int fd)
{
    QByteArray head(kLongestHeader + 2, Qt::Uninitialized);
    qsizetype have = 0;
    while (have < head.size()) {
        const ssize_t got = ::pread(fd, head.data() + have, static_cast<size_t>(head.size() - have), have);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        have += got;
    }
    head.truncate(have);
    return head;
}

class PlainStream : public ITunesDBStream {
  public:
    explicit PlainStream(int fd) : m_fd(fd)
    {
        struct stat info {};
        if (::fstat(fd, &info) == 0)
            m_size = info.st_size;
    }
    ~PlainStream() override { ::close(m_fd); }
    PlainStream(const PlainStream&) = delete;
    PlainStream& operator=(const PlainStream&) = delete;

    qsizetype read(char* into, qsizetype max) override
    {
        const ssize_t got = readSome(m_fd, into, static_cast<size_t>(max));
        if (got < 0) {
            m_error = errorFromErrno(errno);
            return -1;
        }
        return got;
    }

    bool rewind() override
    {
        if (::lseek(m_fd, 0, SEEK_SET) < 0) {
            m_error = errorFromErrno(errno);
            return false;
        }
        return true;
    }

    bool skipTo(qint64 position) override { return ::lseek(m_fd, position, SEEK_SET) == position; }

    qint64 knownSize() const override { return m_size; }
    bool compressed() const override { return false; }

  private:
    int m_fd;
    qint64 m_size = -1;
};

/// The plain header, then the zlib stream that fills the rest of the file, inflated as the
/// reader asks for bytes: only a block of compressed input and the reader's own window are ever
/// held, never the inflated database.
class InflatingStream : public ITunesDBStream {
  public:
    InflatingStream(int fd, QByteArray header, qint64 limit)
        : m_fd(fd), m_header(std::move(header)), m_limit(limit), m_input(static_cast<size_t>(kCompressedBlock))
    {
        std::memset(&m_zlib, 0, sizeof m_zlib);
        m_ready = inflateInit(&m_zlib) == Z_OK;
        if (!m_ready)
            m_error = Error::of(ErrorNumber::InputPastEndOfFile);
        else
            rewind();
    }
    ~InflatingStream() override
    {
        if (m_ready)
            inflateEnd(&m_zlib);
        ::close(m_fd);
    }
    InflatingStream(const InflatingStream&) = delete;
    InflatingStream& operator=(const InflatingStream&) = delete;

    qsizetype read(char* into, qsizetype max) override
    {
        if (m_failed || !m_ready)
            return -1;
        if (m_headerGiven < m_header.size()) {
            const qsizetype n = qMin(max, m_header.size() - m_headerGiven);
            std::memcpy(into, m_header.constData() + m_headerGiven, static_cast<size_t>(n));
            m_headerGiven += n;
            m_total += n;
            return n;
        }
        if (m_pending) {
            m_failed = true;
            m_error = m_pending;
            return -1;
        }
        if (m_streamEnded)
            return 0;

        // One byte past the limit is asked for, so that a stream that would pass it is caught
        // without a byte past the limit ever reaching the reader.
        const qint64 room = m_limit - m_total + 1;
        const auto want = static_cast<uInt>(std::min<qint64>({max, room, qint64{std::numeric_limits<uInt>::max()}}));
        m_zlib.next_out = reinterpret_cast<Bytef*>(into);
        m_zlib.avail_out = want;
        for (;;) {
            if (m_zlib.avail_in == 0 && !m_inputEnded) {
                const ssize_t got = readSome(m_fd, m_input.data(), m_input.size());
                if (got < 0) {
                    m_pending = errorFromErrno(errno);
                    break;
                }
                if (got == 0)
                    m_inputEnded = true;
                m_zlib.next_in = reinterpret_cast<Bytef*>(m_input.data());
                m_zlib.avail_in = static_cast<uInt>(got);
            }
            const int status = inflate(&m_zlib, Z_NO_FLUSH);
            if (status == Z_STREAM_END) {
                m_streamEnded = true;
                break;
            }
            if (status != Z_OK && status != Z_BUF_ERROR) {
                // Damaged: what was inflated before the damage is still given to the reader.
                m_pending = Error::of(ErrorNumber::InputPastEndOfFile);
                break;
            }
            if (m_zlib.avail_out == 0)
                break;
            if (m_zlib.avail_in == 0 && m_inputEnded) {
                m_pending = Error::of(ErrorNumber::InputPastEndOfFile);  // the file ends early
                break;
            }
        }
        qsizetype produced = static_cast<qsizetype>(want - m_zlib.avail_out);
        if (m_total + produced > m_limit) {
            produced = static_cast<qsizetype>(m_limit - m_total);
            m_pending = Error::of(ErrorNumber::Overflow);
        }
        m_total += produced;
        if (produced == 0 && m_pending) {
            m_failed = true;
            m_error = m_pending;
            return -1;
        }
        return produced;
    }

    bool rewind() override
    {
        if (!m_ready)
            return false;
        if (::lseek(m_fd, static_cast<off_t>(m_header.size()), SEEK_SET) < 0) {
            m_error = errorFromErrno(errno);
            m_failed = true;
            return false;
        }
        inflateReset(&m_zlib);
        m_zlib.avail_in = 0;
        m_headerGiven = 0;
        m_total = 0;
        m_inputEnded = false;
        m_streamEnded = false;
        m_failed = false;
        m_pending = {};
        m_error = {};
        return true;
    }

    qint64 knownSize() const override { return -1; }
    bool compressed() const override { return true; }

  private:
    int m_fd;
    QByteArray m_header;
    qsizetype m_headerGiven = 0;
    qint64 m_limit;
    qint64 m_total = 0;  // bytes given to the reader, header included
    std::vector<char> m_input;
    z_stream m_zlib;
    bool m_ready = false;
    bool m_inputEnded = false;
    bool m_streamEnded = false;
    bool m_failed = false;
    Error m_pending;  // to be reported once the bytes before it have been taken
};

}  // namespace

bool looksCompressed(const char* head, qsizetype size)
{
    if (size < 16 || std::memcmp(head, "mhbd", 4) != 0)
        return false;
    const quint32 headerLength = le32At(head + 4);
    if (headerLength < 16 || headerLength > static_cast<quint32>(kLongestHeader))
        return false;
    if (le32At(head + 12) == 2)
        return true;
    if (size < static_cast<qsizetype>(headerLength) + 2)
        return false;
    const auto cmf = static_cast<unsigned char>(head[headerLength]);
    const auto flg = static_cast<unsigned char>(head[headerLength + 1]);
    return (cmf & 0x0F) == 8 && (cmf >> 4) <= 7 && ((cmf << 8) | flg) % 31 == 0;
}

bool isCompressedITunesDB(const QString& path)
{
    RegularFile file;
    if (file.open(path))
        return false;
    const QByteArray head = headOf(file.fd());
    return looksCompressed(head.constData(), head.size());
}

std::unique_ptr<ITunesDBStream> openITunesDBStream(int fd, qint64 inflatedLimit)
{
    QByteArray head = headOf(fd);
    if (!looksCompressed(head.constData(), head.size()))
        return std::make_unique<PlainStream>(fd);
    head.truncate(static_cast<qsizetype>(le32At(head.constData() + 4)));
    return std::make_unique<InflatingStream>(fd, std::move(head), inflatedLimit);
}

}  // namespace quillet
