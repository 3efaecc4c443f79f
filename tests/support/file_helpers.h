// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

// Reading and writing the small files copy tests set up and inspect.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>

namespace quillet::test {

/// The bytes of `path`, or "<missing>" when it cannot be opened (so a comparison shows which).
QByteArray readFile(const QString& path);

/// Writes `data` as the whole of `path`, creating its folder first; a failure fails the test.
void writeFile(const QString& path, const QByteArray& data);

/// `size` bytes of noise, the same for the same `seed`.
QByteArray randomBytes(qsizetype size, quint32 seed);

/// Every file under `folder`, relative, sorted.
QStringList filesUnder(const QString& folder);

/// Every file under `root` with its size, modification time and content digest: what "the iPod
/// is unchanged" compares.
std::map<QString, QString> treeSnapshot(const QString& root);

}  // namespace quillet::test
