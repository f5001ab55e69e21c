#pragma once
// Writes 8-bit RGB pictures as PNG files.
#include <cstdint>
#include <string>
#include <vector>

// Writes width x height pixels given as 0x00RRGGBB row by row; false when the
// file cannot be written.
bool writeRgbPng(const std::string& path, int32_t width, int32_t height, const std::vector<uint32_t>& pixels);
