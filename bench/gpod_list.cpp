// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// gpod_list ROOT: libgpod's read and print, the anchor of list_bench. Parses the iPod at ROOT
// with itdb_parse and prints one line a track, as a plain C program over libgpod would: artist,
// album, track number, title, size, media type and the file's path under ROOT, tab-separated.

#include <gpod/itdb.h>

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: gpod_list ROOT\n", stderr);
        return 2;
    }
    GError* error = nullptr;
    Itdb_iTunesDB* itdb = itdb_parse(argv[1], &error);
    if (!itdb) {
        std::fprintf(stderr, "gpod_list: %s\n", error ? error->message : "itdb_parse failed");
        if (error)
            g_error_free(error);
        return 1;
    }
    std::fputs("artist\talbum\ttrack\ttitle\tsize\tkind\tpath\n", stdout);
    std::string path;
    for (GList* node = itdb->tracks; node; node = node->next) {
        const auto* t = static_cast<const Itdb_Track*>(node->data);
        path = t->ipod_path ? t->ipod_path : "";
        for (char& c : path)
            if (c == ':')
                c = '/';
        std::printf("%s\t%s\t%d\t%s\t%u\t%u\t%s%s\n", t->artist ? t->artist : "", t->album ? t->album : "", t->track_nr,
                    t->title ? t->title : "", t->size, t->mediatype, argv[1], path.c_str());
    }
    itdb_free(itdb);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
