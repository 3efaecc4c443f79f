#include "library/library_tree.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

TEST(KindCode, MapsKnownTextsExactly)
{
    const struct { const char* text; int code; } cases[] = {
        {"MPEG audio file", 1},       {"AAC audio file", 1},          {"WAV audio file", 1},
        {"AIFF audio file", 1},       {"Apple Lossless audio file", 1}, {"Purchased AAC audio file", 1},
        {"Protected AAC audio file", 1}, {"MPEG-4 video file", 2},     {"QuickTime movie file", 2},
        {"Protected MPEG-4 video file", 2}, {"mpeg audio file", 0},    {"", 0},
        {"MPEG audio file ", 0},      {"Podcast", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KindCode(QString::fromUtf8(c.text)), c.code) << c.text;
}

TEST(CorrectFiletype, FollowsTheTabCaption)
{
    const struct { const char* caption; int kind; bool expected; } cases[] = {
        {"All Files", 0, true}, {"All Files", 1, true}, {"All Files", 2, true},
        {"Audio", 0, false},    {"Audio", 1, true},     {"Audio", 2, false},
        {"Video", 0, false},    {"Video", 1, false},    {"Video", 2, true},
        {"audio", 1, false},    {"", 1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CorrectFiletype(c.kind, QString::fromUtf8(c.caption)), c.expected)
            << c.caption << " " << c.kind;
}

}  // namespace
}  // namespace quillet
