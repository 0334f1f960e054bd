// Shots of the screen as the display holds it (the mouse cursor is never
// part of it): PNG in 24-bit colour, or a Windows bitmap file at the
// display's own depth.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

// Encodes `width` x `height` pixels of 0x00RRGGBB, row by row, as an RGB
// PNG in memory.
bool encodePng(const uint32_t* pixels, int width, int height, std::vector<uint8_t>& encoded);

// Writes `width` x `height` pixels of 0x00RRGGBB, row by row, as an RGB PNG.
bool writePng(const std::string& file, const uint32_t* pixels, int width, int height, std::string& error);

// The whole screen as a PNG file.
bool writeScreenPng(const std::string& file, std::string& error);

// The whole screen as a BMP file with the display's bits per pixel, read
// through GetDIBits (with its colour table up to 8 bits per pixel).
bool writeScreenBmp(const std::string& file, std::string& error);

}
