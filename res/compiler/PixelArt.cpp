/*
 * Reads pixel art text into a PixelArt. ArtReader cuts the text into lines when it is built, and
 * read() then picks a method by the first word of each line. All of them share m_next:
 * readPicture() moves it over the rows it uses, so rows are never taken for keywords. Order
 * matters, as the size line must stand above the first picture and a character must be in the
 * legend before a row uses it. The first mistake throws a SourceError with its line counted from
 * 1.
 */
#include "res/compiler/PixelArt.h"

#include <fstream>
#include <map>
#include <sstream>

namespace rc {

namespace {

    // The position is the ink's number: inkName() indexes with it and inkNamed() casts it back.
    // The last two must stay at 16 and 17 to match Ink::Transparent and Ink::Inverted.
    const char* const inkNames[] = {
        "black",
        "dark-red",
        "dark-green",
        "dark-yellow",
        "dark-blue",
        "dark-magenta",
        "dark-cyan",
        "light-grey",
        "dark-grey",
        "red",
        "green",
        "yellow",
        "blue",
        "magenta",
        "cyan",
        "white",
        "transparent",
        "inverted",
    };

    std::vector<std::string> words(const std::string& line)
    {
        std::istringstream in(line);
        std::vector<std::string> result;
        for (std::string word; in >> word;)
            result.push_back(word);
        return result;
    }

    std::optional<int> smallNumber(const std::string& word)
    {
        // Digits only, so "-1" and "+5" are refused, and at most four of them, so std::stoi cannot
        // overflow.
        if (word.empty() || word.size() > 4 || word.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        return std::stoi(word);
    }

    class ArtReader {
    public:
        ArtReader(const std::string& file, const std::string& text)
            : m_file(file)
        {
            std::istringstream in(text);
            for (std::string line; std::getline(in, line);) {
                // With a '\r' left on, every row of a CRLF file would be one character too wide.
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                m_lines.push_back(line);
            }
            m_art.file = file;
        }

        PixelArt read()
        {
            while (m_next < m_lines.size()) {
                // m_next is the index of the line to read; once raised, it is also the number of
                // the line just taken, counted from 1.
                int number = int(++m_next);
                const std::string& line = m_lines[m_next - 1];
                auto parts = words(line);
                if (parts.empty() || parts[0][0] == '#')
                    continue;
                if (parts[0] == "size")
                    readSize(parts, number);
                else if (parts[0] == "legend")
                    readLegend(parts, number);
                else if (parts[0] == "hotspot")
                    readHotSpot(parts, number);
                else if (parts[0] == "picture")
                    readPicture(line, number);
                else
                    fail(number, "unknown line '" + parts[0] + "' (size, legend, hotspot, picture or # comment)");
            }
            // Later code counts on at least one picture, and through it on a size, since
            // readPicture() demands one.
            if (m_art.pictures.empty())
                fail(int(m_lines.size()), "no picture in the file");
            return m_art;
        }

    private:
        [[noreturn]] void fail(int line, const std::string& message) const
        {
            throw SourceError({ m_file, line }, message);
        }

        void readSize(const std::vector<std::string>& parts, int line)
        {
            // Lines count from 1, so a sizeLine of 0 means there was none yet.
            if (m_art.sizeLine)
                fail(line, "a second size line");
            // A wrong count of words becomes an empty value, so it ends in the same message as a
            // bad number.
            auto width = parts.size() == 3 ? smallNumber(parts[1]) : std::nullopt;
            auto height = parts.size() == 3 ? smallNumber(parts[2]) : std::nullopt;
            if (!width || !height || *width < 1 || *height < 1 || *width > 1024 || *height > 1024)
                fail(line, "size wants a width and a height from 1 to 1024");
            m_art.width = *width;
            m_art.height = *height;
            m_art.sizeLine = line;
        }

        void readLegend(const std::vector<std::string>& parts, int line)
        {
            // Words are split at blanks, so a blank cannot be a legend character. '#' can, since
            // rows are not searched for comments.
            if (parts.size() != 3 || parts[1].size() != 1)
                fail(line, "legend wants one character and an ink");
            char c = parts[1][0];
            auto ink = inkNamed(parts[2]);
            if (!ink)
                fail(line, "unknown ink '" + parts[2] + "'");
            if (!m_legend.emplace(c, *ink).second)
                fail(line, std::string("'") + c + "' is in the legend already");
        }

        void readHotSpot(const std::vector<std::string>& parts, int line)
        {
            if (m_art.hotSpot)
                fail(line, "a second hotspot line");
            // Accepts up to 9999 without looking at the size, which may come later; cursorOf()
            // checks the upper bound.
            auto x = parts.size() == 3 ? smallNumber(parts[1]) : std::nullopt;
            auto y = parts.size() == 3 ? smallNumber(parts[2]) : std::nullopt;
            if (!x || !y)
                fail(line, "hotspot wants an x and a y");
            m_art.hotSpot = std::pair(*x, *y);
            m_art.hotSpotLine = line;
        }

        void readPicture(const std::string& line, int number)
        {
            if (!m_art.sizeLine)
                fail(number, "the size line must come before the first picture");
            Picture picture;
            picture.line = number;
            // The keyword is the first word of the line, so find() hits it and 7 is its length.
            // The rest is kept with its inner blanks: "picture big pencil" gives "big pencil". No
            // title leaves it empty.
            auto titleStart = line.find_first_not_of(" \t", line.find("picture") + 7);
            if (titleStart != std::string::npos)
                picture.title = line.substr(titleStart);
            for (int y = 0; y < m_art.height; ++y) {
                // At this point y is the number of rows already read, as the message needs.
                if (m_next >= m_lines.size())
                    fail(int(m_lines.size()),
                        "the picture '" + picture.title + "' has " + std::to_string(y) + " rows, not "
                            + std::to_string(m_art.height));
                int rowLine = int(++m_next);
                readRow(m_lines[m_next - 1], rowLine, picture);
            }
            m_art.pictures.push_back(std::move(picture));
        }

        void readRow(const std::string& row, int line, Picture& picture)
        {
            if (int(row.size()) != m_art.width)
                fail(
                    line, "a row of " + std::to_string(row.size()) + " characters, not " + std::to_string(m_art.width));
            for (char c : row) {
                auto ink = m_legend.find(c);
                if (ink == m_legend.end())
                    fail(line, std::string("'") + c + "' is not in the legend");
                // Appending row by row gives the order PixelArt::at() expects: with width 16, the
                // pixel at x 3, y 2 is entry 2 * 16 + 3 = 35.
                picture.pixels.push_back(ink->second);
            }
        }

        std::string m_file;
        std::vector<std::string> m_lines;
        size_t m_next = 0;
        std::map<char, Ink> m_legend;
        PixelArt m_art;
    };

}

const char* inkName(Ink ink)
{
    // No range check: the ink must be 0 to 17.
    return inkNames[int(ink)];
}

std::optional<Ink> inkNamed(const std::string& name)
{
    for (int i = 0; i < int(std::size(inkNames)); ++i) {
        if (name == inkNames[i])
            return Ink(i);
    }
    return std::nullopt;
}

PixelArt parsePixelArt(const std::string& file, const std::string& text)
{
    return ArtReader(file, text).read();
}

PixelArt readPixelArt(const std::string& path, const SourceLocation& referencedFrom)
{
    std::ifstream in(path, std::ios::binary);
    // Blames the line that names the picture, since there is no art file to point into.
    if (!in)
        throw SourceError(referencedFrom, "cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return parsePixelArt(path, text.str());
}

}
