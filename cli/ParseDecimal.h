// Decimal numbers as OBJ files write them, read without the C library's
// locale (strtod would take "1,5" in a German locale) and without
// floating-point std::from_chars, which Apple's C++ library lacks before
// macOS 13.3.
#pragma once

namespace cli {

// Reads a decimal number at `p`: an optional sign, digits with an optional
// "." and fraction (at least one digit in all, "5." and ".5" included), and
// an optional exponent ("e" or "E", optional sign, digits; an "e" without
// digits is not part of the number). On success sets `value`, moves `p`
// past the number and answers true; else leaves both and answers false.
// Leading blanks, "inf" and "nan" are no number. The value is the nearest
// double for up to 15 significant digits and powers of ten up to 22 (what
// OBJ writers write); beyond, it is off by less than 1e-12 of itself (more
// for a number below 1e-307, which a drawing shows as 0); out of range it is
// infinite or zero.
bool ParseDecimal(const char*& p, const char* end, double& value);

}  // namespace cli
