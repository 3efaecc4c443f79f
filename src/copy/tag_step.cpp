// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "copy/tag_step.h"

#include "copy/tag_worker.h"
#include "library/library_tree.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <utility>

namespace quillet {
namespace {

// How often the waiting thread handles input: often enough that the window paints smoothly and
// a Cancel acts at once, seldom enough to cost nothing beside the tagging.
constexpr auto kPumpInterval = std::chrono::milliseconds(40);

}  // namespace

std::optional<TagOutcome> writeTagsWhileWaiting(TagWorker& worker, int fd, const QString& extension,
                                                const TagValues& values, const std::function<bool()>& keepWaiting,
                                                bool* coverEmbedded)
{
    if (coverEmbedded)
        *coverEmbedded = false;
    // The input handled while waiting may change the library the values come from: the other
    // thread reads only its own copies (the texts' data is shared read-only, counted atomically).
    TagValues own = values;
    std::optional<TrackDetails> details;
    if (values.details) {
        details = *values.details;
        own.details = &*details;
    }
    const QString ownExtension = extension;
    std::atomic<bool> stop{false};
    TagOutcome outcome = TagOutcome::SaveFailed;
    bool cover = false;
    const auto work = [&] {
        try {
            outcome = writeTags(fd, ownExtension, own, &cover, &stop);
        } catch (...) {  // TagLib out of memory on a damaged file: the copy is made again untagged
            outcome = TagOutcome::SaveFailed;
            cover = false;
        }
    };
    const bool onWorker = worker.start(work);
    if (!onWorker)
        work();  // no thread to be had: the tags are written here, as they were before there were threads
    bool givenUp = false;
    for (;;) {
        if (!keepWaiting()) {
            givenUp = true;
            stop.store(true, std::memory_order_relaxed);
            break;
        }
        if (!onWorker || worker.waitFor(kPumpInterval))
            break;
    }
    // Told to stop, the tagging ends within one piece of its reading or writing: nothing of this
    // call (the flag, the copies, the descriptor) is left to a job that outlives it.
    if (onWorker)
        worker.waitUntilIdle();
    if (givenUp)
        return std::nullopt;
    if (coverEmbedded)
        *coverEmbedded = cover;
    return outcome;
}

}  // namespace quillet
