// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

// FIFOs where the iPod should hold files, for the tests that check no reader ever waits on one.

#include <QString>
#include <QStringList>

#include <functional>
#include <map>

namespace quillet::test {

/// Replaces whatever is at `path` with a FIFO (mode 0600). A failure fails the test.
void makeFifo(const QString& path);

/// Every entry under `root` but the folders: a regular file with its size, modification time and
/// content digest, anything else by its type only (a FIFO is never opened). What "the iPod is
/// unchanged" compares where FIFOs lie in the tree.
std::map<QString, QString> specialTreeSnapshot(const QString& root);

/// Runs `work` on a thread of its own and waits for it, for two minutes at most. Work still
/// running then is stuck in a FIFO of `fifos`: the test fails, and each FIFO is opened for
/// writing and closed again until the work ends, which lets a reader waiting in open() go on
/// (it then reads an empty file), so that the failing test ends too.
void runWithoutHanging(const std::function<void()>& work, const QStringList& fifos);

}  // namespace quillet::test
