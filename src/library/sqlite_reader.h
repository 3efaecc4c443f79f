// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include <QString>

namespace quillet {

struct Library;
class ReaderHost;

/// Reads the SQLite library under root + "/iPod_Control/iTunes/iTunes Library.itlp" into
/// `library`: the tree from Library.itdb with Locations.itdb attached as "main2", each track's
/// details (Library::Details, with play counts and ratings from Dynamic.itdb when it is there)
/// and the user playlists (Library::Playlists). The files are opened read-only and immutable;
/// when a rollback journal or a write-ahead log lies beside one of them, a private copy is
/// opened instead, so that SQLite can recover it without writing to the iPod.
void LoadSQLiteLibrary(const QString& root, Library& library, ReaderHost& host);

}  // namespace quillet
