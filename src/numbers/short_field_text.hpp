// The shortest number text of a field read from its own digits, without the search: a decimal
// field of at most six significant digits and no exponent part reads to the single whose shortest
// text is those digits. Two decimals of six digits lie further apart than the interval of the
// texts that read back to one single, so at most one of them reads back to it and no shorter text
// does (the six-digit round trip of singles); the decoding reads such a field to the single
// nearest its value. tests/crosscheck/short_field_text_exhaustive.cpp holds this over every
// single.
#pragma once

#include "numbers/decoding.hpp"
#include "numbers/shortest_number_text.hpp"

namespace tornevix {

inline constexpr int short_field_digits_limit = 6;

// The shortest text (shortest_number_text.hpp's form: plain from 1e-5 up to 1e15, the exponent
// form outside, -0 for a negative zero) of the single the decimal `field` reads to, laid out from
// its digits into `text`; false, with nothing written, when the digits are more than six once their
// trailing zeros are dropped, or the mantissa is of more than 18 digits (which the decoding reads
// otherwise). For the digits of decode_field, which come only from a field without an exponent.
bool shortest_text_of_short_field(const field_decimal& field, shortest_number_chars& text) noexcept;

}  // namespace tornevix
