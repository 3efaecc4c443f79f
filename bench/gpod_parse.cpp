// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// gpod_parse ROOT: parses the iPod at ROOT with libgpod (itdb_parse) and prints its number of
// tracks, then the wall time and page faults of the parse alone ("TRACKS SECONDS MINOR_FAULTS
// MAJOR_FAULTS"). The reference for peak_memory.sh (what libgpod needs to hold the same library)
// and for first_load_bench (libgpod's first parse in a fresh process).

#include "fresh_process.h"

#include <gpod/itdb.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: gpod_parse ROOT\n", stderr);
        return 2;
    }
    const quillet::bench::WorkMeter meter;
    GError* error = nullptr;
    Itdb_iTunesDB* itdb = itdb_parse(argv[1], &error);
    if (!itdb) {
        std::fprintf(stderr, "gpod_parse: %s\n", error ? error->message : "itdb_parse failed");
        if (error)
            g_error_free(error);
        return 1;
    }
    meter.print(std::to_string(itdb_tracks_number(itdb)).c_str());
    itdb_free(itdb);
    return 0;
}
