// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

// Keeps libgpod's writer quiet in the test output: it prints a few lines per SQLite table on
// both standard streams, and its failures come back through GError anyway.

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace quillet::test {

/// Sends stdout and stderr to /dev/null while it lives.
class QuietOutput {
  public:
    QuietOutput()
    {
        for (int i = 0; i < 2; ++i) {
            std::fflush(i == 0 ? stdout : stderr);
            m_saved[i] = ::dup(kFds[i]);
            const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
            if (null >= 0) {
                ::dup2(null, kFds[i]);
                ::close(null);
            }
        }
    }
    ~QuietOutput()
    {
        for (int i = 0; i < 2; ++i) {
            std::fflush(i == 0 ? stdout : stderr);
            if (m_saved[i] >= 0) {
                ::dup2(m_saved[i], kFds[i]);
                ::close(m_saved[i]);
            }
        }
    }
    QuietOutput(const QuietOutput&) = delete;
    QuietOutput& operator=(const QuietOutput&) = delete;

  private:
    static constexpr int kFds[2] = {STDOUT_FILENO, STDERR_FILENO};
    int m_saved[2] = {-1, -1};
};

}  // namespace quillet::test
