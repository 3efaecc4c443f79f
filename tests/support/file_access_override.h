// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

// Unreadable files for tests that run as root, whom file modes do not stop.

namespace quillet::test {

/// While it lives, the calling thread, and every thread it starts meanwhile, reads and searches
/// files as their modes say: root's override of file modes (CAP_DAC_OVERRIDE and
/// CAP_DAC_READ_SEARCH) is taken out of the thread's effective capabilities, and put back when
/// it goes. A file of mode 000 then cannot be opened, as for any other user. `ok()` is false when
/// the capabilities could not be changed; the test then skips.
class ScopedNoFileOverride {
  public:
    ScopedNoFileOverride();
    ~ScopedNoFileOverride();
    ScopedNoFileOverride(const ScopedNoFileOverride&) = delete;
    ScopedNoFileOverride& operator=(const ScopedNoFileOverride&) = delete;

    bool ok() const { return m_ok; }

  private:
    bool m_ok = false;
    unsigned m_effective[2] = {0, 0};
};

}  // namespace quillet::test
