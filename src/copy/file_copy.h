#pragma once

#include "library/error.h"

#include <QString>

namespace quillet {

/// Copies `source` to `destination` as the copy run does for files up to the chunk threshold:
/// the data goes into a hidden temporary file in the destination's folder, which takes the
/// destination name only when complete, replacing an existing file at that moment. An
/// interrupted copy never leaves a truncated file under the destination name; on an error the
/// temporary file is removed. Where the file system has them, the temporary file has no name at
/// all until it is complete (O_TMPFILE); `allowUnnamed` false takes the hidden-name way that FAT
/// and exFAT volumes need.
Error copyFileViaTemporary(const QString& source, const QString& destination, bool allowUnnamed = true);

}  // namespace quillet
