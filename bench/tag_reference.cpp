// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright The Quillet authors
//
// The rival of copy_bench's tag race: a small program that does what `quillet-cli copy --tags`
// does to each song and nothing more, the plain way TagLib's own examples do it. It reads a
// list of songs (one a line: source, destination, title, artist, album, track number and the
// album's JPEG cover, separated by tabs), copies each file into its folder, writes the title,
// artist, album, track number, the compilation flag (off, as the library says), an empty star
// rating and the front cover into an ID3v2.4 tag with TagLib, and writes the cover once per album
// folder as cover.jpg. Exits with 1 on any failure.

#include <attachedpictureframe.h>
#include <id3v2tag.h>
#include <mpegfile.h>
#include <popularimeterframe.h>
#include <tpropertymap.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1)
        parts.push_back(text.substr(start, at - start));
    if (start < text.size())
        parts.push_back(text.substr(start));
    return parts;
}

std::string contentsOf(const std::string& path)
{
    std::string data;
    if (FILE* in = std::fopen(path.c_str(), "rb")) {
        char buffer[65536];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
            data.append(buffer, n);
        std::fclose(in);
    }
    return data;
}

bool writeFile(const std::filesystem::path& path, const std::string& data)
{
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    const bool written = std::fwrite(data.data(), 1, data.size(), out) == data.size();
    return std::fclose(out) == 0 && written;
}

bool tagSong(const std::string& path, const std::vector<std::string>& f, const std::string& jpeg)
{
    TagLib::MPEG::File file(path.c_str());
    if (!file.isValid())
        return false;
    TagLib::ID3v2::Tag* tag = file.ID3v2Tag(true);
    TagLib::PropertyMap properties = file.properties();
    properties.replace("TITLE", TagLib::StringList(TagLib::String(f[2], TagLib::String::UTF8)));
    properties.replace("ARTIST", TagLib::StringList(TagLib::String(f[3], TagLib::String::UTF8)));
    properties.replace("ALBUM", TagLib::StringList(TagLib::String(f[4], TagLib::String::UTF8)));
    properties.replace("TRACKNUMBER", TagLib::StringList(TagLib::String(f[5], TagLib::String::UTF8)));
    properties.replace("COMPILATION", TagLib::StringList(TagLib::String("0")));
    tag->setProperties(properties);
    auto* popm = new TagLib::ID3v2::PopularimeterFrame();
    popm->setRating(0);
    popm->setCounter(0);
    tag->addFrame(popm);
    auto* picture = new TagLib::ID3v2::AttachedPictureFrame();
    picture->setMimeType("image/jpeg");
    picture->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
    picture->setPicture(TagLib::ByteVector(jpeg.data(), static_cast<unsigned int>(jpeg.size())));
    tag->addFrame(picture);
    return file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone, TagLib::ID3v2::v4,
                     TagLib::File::DoNotDuplicate);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: tag_reference LIST\n", stderr);
        return 2;
    }
    std::map<std::string, std::string> covers;  // JPEG path -> its bytes
    std::set<std::filesystem::path> folders;
    int songs = 0;
    for (const std::string& line : split(contentsOf(argv[1]), '\n')) {
        const std::vector<std::string> f = split(line, '\t');
        if (f.size() != 7)
            return 1;
        const std::filesystem::path destination(f[1]);
        const std::filesystem::path folder = destination.parent_path();
        std::error_code error;
        if (folders.insert(folder).second)
            std::filesystem::create_directories(folder, error);
        if (error || !std::filesystem::copy_file(f[0], destination, error) || error)
            return 1;
        auto cover = covers.find(f[6]);
        if (cover == covers.end())
            cover = covers.emplace(f[6], contentsOf(f[6])).first;
        if (!tagSong(f[1], f, cover->second))
            return 1;
        const std::filesystem::path coverFile = folder / "cover.jpg";
        if (!std::filesystem::exists(coverFile) && !writeFile(coverFile, cover->second))
            return 1;
        ++songs;
    }
    std::printf("Tagged %d files\n", songs);
    return 0;
}
