// GENF: the helpers the load and save screens share.
#pragma once

#include <string>
#include <string_view>

#include "file/genf.h"

namespace zemo {

constexpr int kDataPathWidth = 55;

// Y or the kana on its key.
bool IsYes(const std::string& answer);
// Asks the prompt on row 25; true for Y or its kana.
bool Confirmed(std::string_view prompt);
// The path field's text at (3, 11): the listed directory and the mask.
void ShowPathField(std::string_view mask);
// EditPath for a screen that needs the drive and directory typed, also when they could not be
// entered.
void EditPath(ListState& list, std::string* typedDirectory = nullptr);
// The directory as the directory change takes it: without its final "\" unless it is a root.
std::string DirectoryToEnter();
// The row-1 count of the listing, with the free space of the last reading.
void ShowFileCount(int fileCount);

}  // namespace zemo
