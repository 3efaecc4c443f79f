// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

// The steps every libgpod fixture writer shares: a new database with its master playlist, and
// the write. For the fixture writers in tests/support only (they include libgpod's header).

#include <QString>

#include <gpod/itdb.h>

namespace quillet::test {

/// A new, empty libgpod database for the iPod at `root`, holding one master playlist named
/// `masterName`, which `master` is set to. The caller frees it with itdb_free.
Itdb_iTunesDB* newGpodDatabase(const QString& root, const char* masterName, Itdb_Playlist** master);

/// Writes `itdb` to its iPod, libgpod's chatter kept off the test's output. Empty when written,
/// else why not. `itdb` stays the caller's.
QString writeGpodDatabase(Itdb_iTunesDB* itdb);

}  // namespace quillet::test
