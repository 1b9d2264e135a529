#pragma once
// The program's one piece of data: the whole numbers entered so far, and the
// operations behind the window's buttons that add to it, sort it and read
// its smallest, largest and average value.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The entered numbers: in order of entry until the first sort, afterwards the
// sorted ones followed by the later entries. Never shrinks while the program runs.
extern std::vector<int32_t> Numbers;

// The text that the latest entry obtained, whether or not it was a number.
extern std::string EnteredText;

// Where an entry gets its text from: the input dialog in the program.
using TextSource = std::function<std::string()>;

// Adds the number that the source's text denotes to the end of Numbers.
// Raises EOutOfMemory when the list cannot take one more element (the source
// is then not asked), whatever the source raises, or EConvertError when the
// text is no integer. A failed entry adds nothing.
void EnterNumber(const TextSource& source);

// Sorts Numbers in place into ascending order by exchanging neighbours.
void SortNumbers();

struct Extremes {
  std::string Minimum, Maximum;
};

// Sorts Numbers and returns the decimal texts of its first and last element.
// Raises Exception when nothing has been entered yet, and changes nothing then.
Extremes ComputeExtremes();

// The mean of all entered numbers to two decimals, with a decimal comma.
// Raises Exception when nothing has been entered yet.
std::string ComputeAverage();

// The program's end: empties EnteredText, then gives back the list's memory.
void ReleaseNumbers();
