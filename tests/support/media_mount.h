// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
#pragma once

#include "support/scoped_mount.h"

#include <QString>
#include <optional>

namespace quillet::test {

/// A volume plugged in where desktop automounters put one: a small tmpfs at a new folder of its
/// own name under /media. After the unmount the folder goes again, and /media too when this made
/// it. `ok()` is false where the folder cannot be made or mounting is not permitted; the test
/// then skips with `reason()`.
class MediaMount {
  public:
    explicit MediaMount(qint64 bytes = 4 << 20);
    ~MediaMount();
    MediaMount(const MediaMount&) = delete;
    MediaMount& operator=(const MediaMount&) = delete;

    bool ok() const { return m_mount && m_mount->ok(); }
    QString reason() const { return m_mount ? m_mount->reason() : m_reason; }
    /// The folder's name under /media ("quillet-test-" and a random part).
    QString name() const { return m_name; }
    QString mountPoint() const { return m_mountPoint; }
    /// Unplugs the volume; the folder stays until this goes.
    void unmount();

  private:
    bool m_hadMedia;
    QString m_name;
    QString m_mountPoint;
    QString m_reason;
    std::optional<ScopedMount> m_mount;
};

}  // namespace quillet::test
