#pragma once

#include <QByteArray>

#include <sys/types.h>
#include <tiostream.h>

#include <atomic>

namespace quillet {

/// The stream TagLib reads an iPod file's tags through: the caller's open descriptor (not owned,
/// its file offset untouched), read with pread and never written. Every write, insertion,
/// removal or truncation is refused and remembered as a failure, so that a TagLib call that
/// would change the file cannot touch the iPod. The first read error's errno is kept too, so a
/// file whose reading failed is not taken for a file without tags. Once `stop` is set the file
/// looks empty, and TagLib's reading ends within one piece of reading.
class ReadOnlyTagStream : public TagLib::IOStream {
public:
    /// `name` is only what TagLib's messages call the file; `stop` (not owned), when given, is
    /// the flag that gives the reading up.
    explicit ReadOnlyTagStream(int fd, const QByteArray& name = {}, const std::atomic<bool>* stop = nullptr);

    /// The errno of the first read or seek that failed (EROFS for an attempted change, ECANCELED
    /// once the reading was given up); 0 while none has.
    int failure() const { return m_failure; }

    TagLib::FileName name() const override;
    TagLib::ByteVector readBlock(unsigned long length) override;
    void writeBlock(const TagLib::ByteVector& data) override;
    void insert(const TagLib::ByteVector& data, unsigned long start = 0, unsigned long replace = 0) override;
    void removeBlock(unsigned long start = 0, unsigned long length = 0) override;
    bool readOnly() const override;
    bool isOpen() const override;
    void seek(long offset, Position p = Beginning) override;
    void clear() override;
    long tell() const override;
    long length() override;
    void truncate(long length) override;

private:
    void fail(int error);
    bool stopped();

    int m_fd;
    QByteArray m_name;
    const std::atomic<bool>* m_stop;
    off_t m_position = 0;
    off_t m_length = -1;  // the size, asked once: a file of the iPod does not grow while it is read
    int m_failure = 0;
};

}  // namespace quillet
