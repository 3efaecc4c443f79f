// gpod_parse ROOT: parses the iPod at ROOT with libgpod (itdb_parse) and prints its number of
// tracks. The reference for peak_memory.sh: what libgpod needs to hold the same library.

#include <gpod/itdb.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: gpod_parse ROOT\n", stderr);
        return 2;
    }
    GError* error = nullptr;
    Itdb_iTunesDB* itdb = itdb_parse(argv[1], &error);
    if (!itdb) {
        std::fprintf(stderr, "gpod_parse: %s\n", error ? error->message : "itdb_parse failed");
        if (error)
            g_error_free(error);
        return 1;
    }
    std::printf("%u tracks\n", itdb_tracks_number(itdb));
    itdb_free(itdb);
    return 0;
}
