#pragma once

#include "library/error.h"

#include <QString>

namespace quillet {

/// Copies `source` to `destination` as the copy run does for files up to the chunk threshold:
/// the data goes into a hidden temporary file in the destination's folder, which takes the
/// destination name only when complete, replacing an existing file at that moment. An
/// interrupted copy never leaves a truncated file under the destination name; on an error the
/// temporary file is removed.
Error copyFileViaTemporary(const QString& source, const QString& destination);

}  // namespace quillet
