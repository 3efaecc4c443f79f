// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "support/file_access_override.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace quillet::test {

namespace {

// Reads the calling thread's capability sets into `data`, or with `set` makes them what `data`
// says. Version 3 of the interface spreads each set over two 32-bit words, hence the array of two.
bool capabilities(__user_cap_data_struct (&data)[2], bool set)
{
    __user_cap_header_struct header{};
    header.version = _LINUX_CAPABILITY_VERSION_3;
    header.pid = 0;  // the calling thread
    return ::syscall(set ? SYS_capset : SYS_capget, &header, data) == 0;
}

}  // namespace

ScopedNoFileOverride::ScopedNoFileOverride()
{
    __user_cap_data_struct data[2]{};
    // Returning here leaves `m_ok` false, which also tells the destructor that there is nothing to
    // put back.
    if (!capabilities(data, false))
        return;
    m_effective[0] = data[0].effective;
    m_effective[1] = data[1].effective;
    // Both capabilities have numbers below 32 (1 and 2), so their bits are in the first word. The
    // permitted set stays untouched, and the kernel lets a thread raise again only what it still
    // holds there.
    data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    m_ok = capabilities(data, true);
}

ScopedNoFileOverride::~ScopedNoFileOverride()
{
    if (!m_ok)
        return;
    __user_cap_data_struct data[2]{};
    // Reads the sets afresh, so that the permitted and inheritable ones are written back as they
    // stand now and only the effective set is replaced.
    if (!capabilities(data, false))
        return;
    // Still permitted, so the thread may take them back.
    data[0].effective = m_effective[0];
    data[1].effective = m_effective[1];
    capabilities(data, true);
}

}  // namespace quillet::test
