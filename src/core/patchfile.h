// Patch files: a data set and its join factor as plain text, read strictly
// and written so that reading gives back the same bits.
//
// UTF-8 text, one item a line: the 24 points "x y z" in the order the grids
// take them (the first patch's rows 0 to 3, then the second patch's rows 2
// and 3, each row from column 0 to 3), and at most one line "join K"
// anywhere among them (K = 1 without it). Spaces and tabs separate the
// numbers; "#" starts a comment that runs to the end of its line; blank
// lines are allowed. A byte-order mark at the start and CRLF line ends are
// accepted. Numbers are decimal: an optional sign, digits with an optional
// fraction, an optional exponent, "." as the point whatever the locale.
#pragma once

#include <cstdio>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "patchdata.h"

// A patch file holds at most this many bytes (1 MB) ...
inline constexpr std::size_t MaxPatchFileBytes = 1 << 20;
// ... and a line at most this many, its line end not counted.
inline constexpr std::size_t MaxPatchLineBytes = 4096;

// Where a patch file does not read, when given to the readers below: the
// LINE and COLUMN of their message, apart; both 0 for a file that could
// not be opened or read at all.
struct TPatchFaultPlace {
  std::size_t Line = 0, Column = 0;
};

// Reads the bytes of a patch file. Returns the data set, or nothing with
// Why set to one line "NAME:LINE:COLUMN: what is wrong" (the column counts
// characters from 1). Nothing is taken from a file with any fault.
std::optional<TPatchData> ReadPatchText(std::string_view Bytes, std::string_view Name,
                                        std::string& Why, TPatchFaultPlace* At = nullptr);

// Reads one number of a patch file (a coordinate or K): its value, or
// nothing with Why saying what is wrong with Text.
std::optional<double> ReadPatchNumber(std::string_view Text, std::string& Why);

// Reads a patch file from Stream (at most one byte past the limit) and then
// as ReadPatchText. A read error is reported as "cannot read 'NAME': reason".
std::optional<TPatchData> ReadPatchStream(std::FILE* Stream, std::string_view Name,
                                          std::string& Why, TPatchFaultPlace* At = nullptr);

// Opens the file at Path and reads it as ReadPatchStream does, named by Path.
std::optional<TPatchData> LoadPatchFile(const std::string& Path, std::string& Why,
                                        TPatchFaultPlace* At = nullptr);

// The data set as a patch file, with comments naming each row; reading it
// gives back every coordinate and K bit for bit.
std::string PatchFileText(const TPatchData& Data);

// A double as the shortest decimal text (at most 17 significant digits)
// that DecimalValue reads back to the same bits, in every locale.
std::string ExactDecimal(double Value);
