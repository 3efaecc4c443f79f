// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "ui/window_copy_options.h"

#include "ui/main_window.h"

#include <QCheckBox>

#include <array>
#include <utility>

namespace quillet {
namespace {

/// Each naming box of the window beside the option it stands for.
std::array<std::pair<QCheckBox*, bool NamingBoxes::*>, 6> namingBoxesOf(const Form1& w)
{
    return {{{w.chkGenre, &NamingBoxes::chkGenre},
             {w.chkArtist, &NamingBoxes::chkArtist},
             {w.chkAlbum, &NamingBoxes::chkAlbum},
             {w.chkArtistName, &NamingBoxes::chkArtistName},
             {w.chkAlbumName, &NamingBoxes::chkAlbumName},
             {w.chkTrackNum, &NamingBoxes::chkTrackNum}}};
}

}  // namespace

CopyOptions copyOptionsOf(const Form1& window)
{
    CopyOptions options;
    for (const auto& [box, option] : namingBoxesOf(window))
        options.boxes.*option = box->isChecked();
    options.savePlaylists = window.chkSavePlaylists->isChecked();
    options.writeTags = window.chkWriteTags->isChecked();
    options.progressDetails = true;  // the window's status line has room for the song and the speed
    return options;
}

void showCopyOptions(Form1& window, const CopyOptions& options)
{
    for (const auto& [box, option] : namingBoxesOf(window))
        box->setChecked(options.boxes.*option);
    window.chkSavePlaylists->setChecked(options.savePlaylists);
    window.chkWriteTags->setChecked(options.writeTags);
}

}  // namespace quillet
