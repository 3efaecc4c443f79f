#pragma once

#include "library/error.h"

#include <QString>
#include <QtGlobal>

#include <functional>

namespace quillet {

/// Files larger than this are copied in chunks of this size; smaller ones in one go.
inline constexpr qint64 kChunkBytes = 50000000;

/// The name of the temporary file of a chunked copy inside its scratch folder.
inline const QString kChunkTemporaryName = QStringLiteral("copy.tmp");

/// What NewCopy gives back: Ok false when a cancel request stopped it; an error ends it.
struct NewCopyResult {
    bool Ok = true;
    Error error;
};

/// Called after every full chunk with the bytes of this file written so far. The run moves its
/// progress bar, lets the window handle input and returns false when a stop was requested.
using ChunkDone = std::function<bool(qint64 done)>;

/// Copies `Source` to `Destination` in chunks of `BytesAtOnce` bytes through the temporary file
/// `Base` + "copy.tmp" (`Base` ends in "/" and is created when missing), which takes the
/// destination name only when complete, replacing an existing file in that one step. A stopped
/// copy leaves the destination untouched and the temporary file behind for the run to remove.
/// Error 58 (the destination name is taken by something that cannot be replaced) comes back as 70.
NewCopyResult NewCopy(const QString& Source, const QString& Destination, const QString& Base,
                      qint64 BytesAtOnce, const ChunkDone& afterChunk);

}  // namespace quillet
