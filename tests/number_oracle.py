#!/usr/bin/env python3
"""The number reader against its rule in exact arithmetic.

The rule: the digits, all of them, read as one integer and rounded once to
a 64-bit significand (halves to even); the power of ten as the product of
the powers 10^(2^i), each rounded once to 64 bits, every product rounded;
one product or quotient of the two, rounded; then the nearest double, or
overflow from halfway past the largest double, or not a number beyond the
64-bit-significand format's range (2^16384). Here every step is done with
Python's integers and fractions and rounded explicitly, independently of
the build's extended arithmetic (the x87's, or the integer one on ARM).

number_oracle.py [RUNNER...] READ_NUMBERS: runs the build's read_numbers
(under Wine or qemu-user when a runner is given) on a table of words and
random ones, and exits 1 on the first difference.
"""

import random
import struct
import subprocess
import sys
from fractions import Fraction

sys.set_int_max_str_digits(0)

MAX_EXPONENT = 16383  # the largest binary exponent of the 64-bit format
POWER_LIMIT = 1 << 21  # the reader's table of powers reaches this far


def round64(value):
    """A positive Fraction rounded to 64 bits: (significand, exponent),
    value ~ significand * 2^(exponent - 63)."""
    p, q = value.numerator, value.denominator
    exponent = p.bit_length() - q.bit_length()
    if (p << max(0, -exponent)) < (q << max(0, exponent)):
        exponent -= 1
    # whole + rest/q' = value / 2^(exponent - 63), in [2^63, 2^64)
    shift = 63 - exponent
    p, q = (p << shift, q) if shift >= 0 else (p, q << -shift)
    whole, rest = divmod(p, q)
    if 2 * rest > q or (2 * rest == q and whole % 2 == 1):
        whole += 1
    if whole == 1 << 64:
        whole, exponent = 1 << 63, exponent + 1
    return whole, exponent


def exact(pair):
    significand, exponent = pair
    shift = exponent - 63
    return Fraction(significand << shift) if shift >= 0 else Fraction(significand, 1 << -shift)


POWERS = {}


def binary_power(i):
    if i not in POWERS:
        POWERS[i] = round64(Fraction(10 ** (1 << i)))
    return POWERS[i]


def power_of_ten(k):
    result = (1 << 63, 0)
    for i in range(k.bit_length()):
        if k >> i & 1:
            result = round64(exact(result) * exact(binary_power(i)))
    return result


def parse(word, separator):
    """(negative, digits, decimal exponent), or None when the grammar refuses
    the word."""
    i, n = 0, len(word)
    while i < n and word[i] == " ":
        i += 1
    negative = False
    if i < n and word[i] in "+-":
        negative, i = word[i] == "-", i + 1
    start = i
    while i < n and word[i].isdigit():
        i += 1
    whole = word[start:i]
    fraction = ""
    has_separator = i < n and word[i] == separator
    if has_separator:
        i += 1
        start = i
        while i < n and word[i].isdigit():
            i += 1
        fraction = word[start:i]
    if not whole and not fraction and not has_separator:
        return None
    exponent = 0
    if i < n and word[i] in "eE":
        i += 1
        exponent_negative = False
        if i < n and word[i] in "+-":
            exponent_negative, i = word[i] == "-", i + 1
        while i < n and word[i].isdigit() and exponent < 500:
            exponent = exponent * 10 + int(word[i])
            i += 1
        if exponent_negative:
            exponent = -exponent
    while i < n and word[i] == " ":
        i += 1
    if i != n:
        return None
    return negative, whole + fraction, exponent - len(fraction)


def expected(word, separator):
    """What the rule makes of the word: "ok BITS", "not_a_number",
    "overflow", or None for a word beyond the reader's table."""
    parsed = parse(word, separator)
    if parsed is None:
        return "not_a_number"
    negative, digits, decimal_exponent = parsed
    integer = int(digits) if digits else 0
    if integer == 0:
        value = 0.0
    else:
        if abs(decimal_exponent) >= POWER_LIMIT:
            return None
        rounded = round64(Fraction(integer))
        power = power_of_ten(abs(decimal_exponent))
        if decimal_exponent >= 0:
            scaled = round64(exact(rounded) * exact(power))
        else:
            scaled = round64(exact(rounded) / exact(power))
        if scaled[1] > MAX_EXPONENT:
            return "not_a_number"
        magnitude = exact(scaled)
        if magnitude >= (2 - Fraction(1, 2 ** 53)) * Fraction(2) ** 1023:
            return "overflow"
        value = magnitude.numerator / magnitude.denominator  # correctly rounded
    if negative:
        value = -value
    return "ok %016X" % struct.unpack("<Q", struct.pack("<d", value))[0]


def table():
    """Words that put the rule to the test, each with '.' and ','."""
    words = [
        # The word: just past the halfway point below 3.5, which
        # the 19 first digits alone put below it.
        "3.49999999999999977796",
        "3.4999999999999997779553950749686919152736663818359375",
        "3.4999999999999997779553950749686919152736663818359374",
        "3.49999999999999977795539507496869191527366638183593750001",
        "0.49999999999999999999", "2.50000000000000000001", "1.4999999999999999999",
        "12345678901234567890123", "123456789012345678901234567890e-10",
        "0", "-0", ".", "-.", "1e", "7e-1", "+7", "  12  ", "1e19", "4294967297",
        "00000000000000000000000012.5", "0.000000000000000000000000000001",
        "1.7976931348623157e308", "1.7976931348623158e308", "1.79769313486231581e308",
        "179769313486231580793728971405303415079934132710037826936173778980444968292764"
        "750946649017977587207096330286416692887910943214387986492287024429762883957"
        "0.0000001e-307", "4.9406564584124654e-324", "2.4703282292062327e-324",
        "2.4703282292062328e-324", "2.2250738585072011e-308", "2e-324",
        "1e4932", "1e4933", "1.18e4932", "1.19e4932", "1e-4950", "1e-5000", "1e4999",
        "1e499", "1e500", "1e0500", "9" * 400 + "e-400", "1" + "0" * 300,
        "0." + "0" * 300 + "1", "1,5", "1.5", "abc", "", " ", "1 2", "--1", "1..",
    ]
    # Ties of the 64-bit significand, written as integers, and their
    # neighbours, plain and scaled.
    for power in (64, 65, 70, 100, 200):
        for odd in (1, 3, (1 << 63) - 1):
            tie = (1 << power) + odd * (1 << (power - 64))
            for near in (tie - 1, tie, tie + 1):
                words += [str(near), str(near) + "e-20", str(near) + "e-%d" % len(str(near))]
    # Integers about a halfway point between two doubles, which the 64-bit
    # rounding moves onto it, or just past it: there the 64-bit rounding
    # decides the double. Plain and scaled back by their length.
    generator = random.Random(1)
    for power in (65, 66, 70, 100, 300, 1100, 4000):
        middle = (2 * generator.randrange(1 << 52, 1 << 53) + 1) << (power - 54)
        half = 1 << (power - 64)
        for near in (middle - half - 1, middle - half, middle - 1, middle, middle + 1,
                     middle + half - 1, middle + half, middle + half + 1):
            words += [str(near), "0." + str(near), str(near) + "e-20"]
        # All ones: rounds up to the next power of two.
        words += [str((1 << power) - 1), "0." + str((1 << power) - 1)]
    # Long digit strings: a tie's whole decimal expansion, one digit past
    # it, and random digits, some thousands long.
    generator = random.Random(2730)
    for length in (40, 300, 1000, 5000, 20000):
        tie = (2 * generator.getrandbits(63) + 1 | 1 << 63) << (length * 10 // 3 - 64)
        for tail in ("", "1", "0" * 50 + "1"):
            words.append(str(tie) + tail + "e-%d" % (len(str(tie)) - 1))
            words.append("0." + str(tie) + tail)
        words.append("0." + "".join(generator.choice("0123456789") for _ in range(length)))
        words.append("1" + "0" * length + "e-%d" % length)
    return words


def random_words(count, seed):
    generator = random.Random(seed)
    for _ in range(count):
        digits = "".join(generator.choice("0123456789")
                         for _ in range(generator.choice((1, 5, 17, 19, 20, 21, 25, 40, 80))))
        cut = generator.randrange(len(digits) + 1)
        word = digits[:cut] + "." + digits[cut:] if generator.random() < 0.7 else digits
        if generator.random() < 0.5:
            word += "e%d" % generator.choice((generator.randrange(-30, 30),
                                              generator.randrange(-400, 400),
                                              generator.randrange(-5000, 5000)))
        if generator.random() < 0.3:
            word = "-" + word
        yield word


def main():
    program = sys.argv[1:]
    if not program:
        sys.exit(__doc__)
    cases = []
    for word in list(table()) + list(random_words(20000, 12)):
        for separator in ".,":
            text = word.replace(".", separator) if separator == "," and "," not in word else word
            want = expected(text, separator)
            if want is not None:
                cases.append((separator, text, want))
    lines = "".join(separator + text + "\n" for separator, text, _ in cases)
    done = subprocess.run(program, input=lines.encode(), stdout=subprocess.PIPE, check=True,
                          timeout=600)
    answers = done.stdout.decode().split()
    got = []
    words = iter(answers)
    for word in words:
        got.append(word + " " + next(words) if word == "ok" else word)
    if len(got) != len(cases):
        sys.exit("%d answers for %d words" % (len(got), len(cases)))
    wrong = [(s, t, w, g) for (s, t, w), g in zip(cases, got) if w != g]
    for separator, text, want, answer in wrong[:10]:
        shown = text if len(text) < 80 else text[:40] + "...(%d bytes)" % len(text)
        print("%r with %r: rule %s, reader %s" % (shown, separator, want, answer))
    # The word is exactly 3.5 by the rule, not merely whatever the
    # oracle says.
    if expected("3.49999999999999977796", ".") != "ok 400C000000000000":
        sys.exit("the oracle does not give 3.5 for 3.49999999999999977796")
    print("%d words, %d differ" % (len(cases), len(wrong)))
    sys.exit(1 if wrong else 0)


if __name__ == "__main__":
    main()
