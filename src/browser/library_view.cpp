// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "browser/library_view.h"

namespace quillet {

namespace {
std::size_t at(qint32 i)
{
    return static_cast<std::size_t>(i);
}
}  // namespace

qint32 LibraryView::loadedArtist(qint32 a) const
{
    return m_filtered ? m_filtered->at(at(a)).SourceIndex : a;
}

qint32 LibraryView::loadedAlbum(qint32 a, qint32 b) const
{
    return m_filtered ? m_filtered->at(at(a)).Albums.at(at(b)).SourceIndex : b;
}

qint32 LibraryView::loadedTrack(qint32 a, qint32 b, qint32 t) const
{
    return m_filtered ? m_filtered->at(at(a)).Albums.at(at(b)).Tracks.at(at(t)).SourceIndex : t;
}

}  // namespace quillet
