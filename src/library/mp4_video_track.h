// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#pragma once

namespace quillet {

/// Whether the MPEG-4 or QuickTime file open as `fd` holds a video track: a moov/trak/mdia/hdlr
/// box whose handler is 'vide'. TagLib reads these files' tags but not their tracks' types, and
/// .mp4, .m4v and .mov files hold music as often as films. Only the box headers on the way are
/// read, with pread (the descriptor's offset stays), and the walk is bounded: a damaged or
/// endless box tree gives false after a few thousand boxes.
bool mp4HasVideoTrack(int fd);

}  // namespace quillet
