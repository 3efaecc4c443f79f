// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// first_load ROOT: the first load of the iPod's iTunesDB at ROOT in this fresh process
// (LoadITunesDB, as the window and quillet-cli read it), nothing loaded before it; prints
// "TRACKS SECONDS MINOR_FAULTS MAJOR_FAULTS" of the load alone. One side of first_load_bench
// (the other is gpod_parse).

#include "fresh_process.h"

#include "library/heap_room.h"
#include "library/itunesdb_reader.h"
#include "library/library_tree.h"
#include "library/quiet_reader_host.h"

#include <QString>

#include <cstdio>
#include <string>

namespace {

class QuietHost : public quillet::QuietReaderHost {
  public:
    void showReaderError(const QString& text) override { errors += text; }
    QString errors;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: first_load ROOT\n", stderr);
        return 2;
    }
    quillet::growHeapInLargeSteps();  // as the window and quillet-cli start
    const QString root = QString::fromLocal8Bit(argv[1]);
    QuietHost host;
    quillet::Library library;
    const quillet::bench::WorkMeter meter;
    quillet::LoadITunesDB(root, library, host);
    meter.print(std::to_string(library.TrackCount).c_str());
    if (!host.errors.isEmpty()) {
        std::fprintf(stderr, "first_load: %s\n", host.errors.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
