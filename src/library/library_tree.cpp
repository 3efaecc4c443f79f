#include "library/library_tree.h"

namespace quillet {

qint16 KindCode(const QString& KindName)
{
    // Exact comparison, letter case included: the iPod writes these texts itself.
    static const QString audio[] = {
        QStringLiteral("MPEG audio file"),      QStringLiteral("AAC audio file"),
        QStringLiteral("WAV audio file"),       QStringLiteral("AIFF audio file"),
        QStringLiteral("Apple Lossless audio file"), QStringLiteral("Purchased AAC audio file"),
        QStringLiteral("Protected AAC audio file"),
    };
    static const QString video[] = {
        QStringLiteral("MPEG-4 video file"),
        QStringLiteral("QuickTime movie file"),
        QStringLiteral("Protected MPEG-4 video file"),
    };
    for (const QString& k : audio)
        if (KindName == k)
            return 1;
    for (const QString& k : video)
        if (KindName == k)
            return 2;
    return 0;
}

bool CorrectFiletype(int Filetype, const QString& tabCaption)
{
    if (tabCaption == kTabAllFiles)
        return true;
    if (tabCaption == kTabAudio)
        return Filetype == 1;
    if (tabCaption == kTabVideo)
        return Filetype == 2;
    return false;
}

}  // namespace quillet
