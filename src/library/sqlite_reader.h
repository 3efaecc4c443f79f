#pragma once

#include <QString>

namespace quillet {

struct Library;
class ReaderHost;

/// Reads the SQLite pair under root + "/iPod_Control/iTunes/iTunes Library.itlp" (Library.itdb
/// with Locations.itdb attached as "main2"), opened read-only and immutable, into `library`.
void LoadSQLiteLibrary(const QString& root, Library& library, ReaderHost& host);

}  // namespace quillet
