// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

#include "copy/tag_writer.h"

#include <functional>
#include <optional>

namespace quillet {

class TagWorker;

/// The tag step of a copy: writeTags on `worker`'s thread while the calling (the run's) thread
/// waits for it and keeps the window answering, so that a file TagLib is slow over neither
/// freezes the window nor holds a Cancel up. The other thread works on copies of `values` (and
/// of the details they point to), never on the caller's, and it has finished when this returns.
///
/// `keepWaiting` is called at once and then every few tens of milliseconds until the tags are
/// written; it handles pending input and returns false to give the tagging up. The tagging is then
/// told to stop (its reads and writes of `fd` fail from then on, see CheckedTagStream), which it
/// notices within one piece of reading or writing, and nothing is returned: the file `fd` is left
/// half-tagged, to be discarded. `fd` stays the caller's and open throughout.
std::optional<TagOutcome> writeTagsWhileWaiting(TagWorker& worker, int fd, const QString& extension,
                                                const TagValues& values, const std::function<bool()>& keepWaiting,
                                                bool* coverEmbedded = nullptr);

}  // namespace quillet
