// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors

#include "library/library_tree.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

// Pins three small mappings that sort tracks into audio (1), video (2) or neither (0): from the
// kind text alone, from the kind text with media type and file extension as fallbacks, and from a
// kind to the tab captions that show it. Each test is a table of rows run through one function,
// and a failing row adds its own text to the message.
TEST(KindCode, MapsKnownTextsExactly)
{
    const struct {
        const char* text;
        int code;
    } cases[] = {
        {"MPEG audio file", 1},
        {"AAC audio file", 1},
        {"WAV audio file", 1},
        {"AIFF audio file", 1},
        {"Apple Lossless audio file", 1},
        {"Purchased AAC audio file", 1},
        {"Protected AAC audio file", 1},
        {"MPEG-4 video file", 2},
        {"QuickTime movie file", 2},
        {"Protected MPEG-4 video file", 2},
        {"mpeg audio file", 0},
        {"", 0},
        {"MPEG audio file ", 0},
        {"Podcast", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KindCode(QString::fromUtf8(c.text)), c.code) << c.text;
}

// The media type is read as bits: 6 is 2 and 4 together, and the video bit wins. A value such as
// 0x4000 decides nothing and leaves .m4b to give 1. The extension is that of the file name only,
// so "/a.mp3/x" gives 0.
TEST(ResolveKind, FallsBackOnMediaTypeThenExtension)
{
    const std::optional<quint32> none;
    const struct {
        const char* kind;
        std::optional<quint32> media;
        const char* path;
        int code;
    } cases[] = {
        {"MPEG audio file", 2u, "/a/x.m4v", 1},      // the kind text, when known, wins
        {"MPEG-Audiodatei", 1u, "/a/x.bin", 1},      // music
        {"QuickTime Filmdatei", 2u, "/a/x.mp3", 2},  // movie beats the extension
        {"x", 0x20u, "/a/x", 2},
        {"x", 0x40u, "/a/x", 2},
        {"x", 0x60u, "/a/x", 2},
        {"x", 6u, "/a/x", 2},
        {"x", 4u, "/a/x", 1},
        {"x", 8u, "/a/x", 1},
        {"x", 0u, "/a/x.MP3", 1},
        {"x", none, "/a/x.aiff", 1},
        {"x", 0x4000u, "/a/x.m4b", 1},
        {"x", none, "/a/x.mov", 2},
        {"x", 0u, "/a/x.mp4", 0},
        {"x", none, "/a.mp3/x", 0},
        {"", none, "/a/x.ogg", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolveKind(QString::fromUtf8(c.kind), c.media, QString::fromUtf8(c.path)), c.code)
            << c.kind << " " << c.path;
}

// "All Files" takes kind 0 too, while the other captions must match in letter case: "audio" shows
// nothing.
TEST(CorrectFiletype, FollowsTheTabCaption)
{
    const struct {
        const char* caption;
        int kind;
        bool expected;
    } cases[] = {
        {"All Files", 0, true}, {"All Files", 1, true}, {"All Files", 2, true}, {"Audio", 0, false},
        {"Audio", 1, true},     {"Audio", 2, false},    {"Video", 0, false},    {"Video", 1, false},
        {"Video", 2, true},     {"audio", 1, false},    {"", 1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CorrectFiletype(c.kind, QString::fromUtf8(c.caption)), c.expected) << c.caption << " " << c.kind;
}

}  // namespace
}  // namespace quillet
