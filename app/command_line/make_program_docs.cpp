// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// make_program_docs OUTDIR: writes the man pages of quillet and quillet-cli and quillet-cli's
// bash completion into OUTDIR, from the same tables that the programs parse their options with.

#include "program_docs.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QString>

#include <cstdio>

namespace {

bool writeText(const QString& path, const QString& text)
{
    QSaveFile file(path);
    const QByteArray bytes = text.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "make_program_docs: cannot write %s: %s\n", qPrintable(path),
                     qPrintable(file.errorString()));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: make_program_docs OUTDIR\n", stderr);
        return 2;
    }
    const QDir out(QFile::decodeName(argv[1]));
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "make_program_docs: cannot create %s\n", argv[1]);
        return 1;
    }
    namespace docs = quillet::docs;
    const bool ok =
        writeText(out.filePath(QStringLiteral("quillet-cli.1")), docs::manPage(docs::quilletCli()))
        && writeText(out.filePath(QStringLiteral("quillet.1")), docs::manPage(docs::quillet()))
        && writeText(out.filePath(QStringLiteral("quillet-cli.bash")), docs::bashCompletion(docs::quilletCli()));
    return ok ? 0 : 1;
}
