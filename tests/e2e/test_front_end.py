"""The front end seen from outside: words, numbers, reports, result bytes."""

import unittest

import harness
from harness import CRLF, TARGET, DriverTest

TITLE = harness.TITLE + CRLF
DETAIL = harness.DETAIL + CRLF
NOT_A_NUMBER = b"' n'est pas une valeur en virgule flottante correcte."


class FrontEnd(DriverTest):
    def test_words_that_match_no_entry_write_nothing(self):
        for words in [(), ("EA",), ("Ea",), ("ea ",), ("TITRE",), ("titre2",), ("std",)]:
            with self.subTest(words=words):
                self.assertAnswers(self.driver.run(*words), b"")

    def test_identification_texts_whatever_readable_numbers_follow(self):
        for words, answer in [(("titre",), TITLE), (("detail",), DETAIL),
                              (("titre", "1", "2"), TITLE), (("detail", "-3e2", "."), DETAIL),
                              (("titre", "1e19"), TITLE),
                              # A fourth word is ignored, number or not.
                              (("titre", "1", "2", "xyz"), TITLE),
                              (("stdtitre",), TITLE), (("stddetail",), DETAIL)]:
            with self.subTest(words=words):
                self.assertAnswers(self.driver.run(*words), answer)

    def test_reports_for_numbers_it_cannot_take(self):
        convert, overflow, invalid = b"EConvertError", b"EOverflow", b"EInvalidOp"
        flottante = b"D\xe9bordement en virgule flottante."
        cases = [
            (("titre", "abc"), convert, b"00000102", b"'abc" + NOT_A_NUMBER),
            (("titre", "1", "abc"), convert, b"00000103", b"'abc" + NOT_A_NUMBER),
            # Word 3 is not read once word 2 has failed.
            (("titre", "x", "y"), convert, b"00000102", b"'x" + NOT_A_NUMBER),
            (("ea", "1e5000"), convert, b"00000102", b"'1e5000" + NOT_A_NUMBER),
            (("ea", "1,5"), convert, b"00000102", b"'1,5" + NOT_A_NUMBER),
            (("ea", "0x10"), convert, b"00000102", b"'0x10" + NOT_A_NUMBER),
            (("ea", "inf"), convert, b"00000102", b"'inf" + NOT_A_NUMBER),
            (("ea", "%s%n%x"), convert, b"00000102", b"'%s%n%x" + NOT_A_NUMBER),
            (("ea", "1e999"), overflow, b"00000202", flottante),
            (("detail", "0", "-1e400"), overflow, b"00000203", flottante),
            (("ea", "1e19"), invalid, b"00000302",
             b"Op\xe9ration en virgule flottante incorrecte."),
            # The integer value is rounded before the channel.
            (("sa", "1e19", "1e19"), invalid, b"00000303",
             b"Op\xe9ration en virgule flottante incorrecte."),
            (("stdsas", "0", "1e39"), overflow, b"00000403", flottante),
            (("stdsas", "1e19", "1e39"), overflow, b"00000403", flottante),
            (("stdsas", "1e19", "1"), invalid, b"00000302",
             b"Op\xe9ration en virgule flottante incorrecte."),
        ]
        for words, kind, position, message in cases:
            with self.subTest(words=words):
                self.assertAnswers(self.driver.run(*words),
                                   self.report(kind, position, message), status=1)

    def test_numbers_that_are_read_and_rounded(self):
        # The absent channels answer without the port; their arguments
        # must still be read and rounded without a stop.
        for words, answer in [(("sa",), b"-777"), (("sa", "1", "2.5"), b"-777"),
                              (("sad", "1", "2.5"), b"-777"), (("stdsad", "0", "1e39"), b"-777"),
                              (("sb", "-2147483649", "4294967297"), b"-777"),
                              (("eb", "9223372036854774784"), b"-777"),
                              (("rsa", " +7 "), b"-777"), (("rsad", "."), b"-777"),
                              (("nsa", "-0"), b""), (("stdrsas", "1e"), b"-777")]:
            with self.subTest(words=words):
                self.assertAnswers(self.driver.run(*words), answer + CRLF)

    def test_comma_locale_reads_with_a_comma(self):
        self.assertAnswers(self.driver.run("titre", "1,5", locale="fr_FR.UTF-8"), TITLE)
        self.assertAnswers(self.driver.run("sad", "1,5", "-0,25", locale="fr_FR.UTF-8"),
                           b"-777" + CRLF)
        self.assertAnswers(self.driver.run("titre", "1.5", locale="fr_FR.UTF-8"),
                           self.report(b"EConvertError", b"00000102", b"'1.5" + NOT_A_NUMBER),
                           status=1)

    def test_longest_word_gives_a_bounded_report(self):
        # 128 KiB is the most one Linux argument takes; Windows command
        # lines end near 32 K.
        length = 131071 if self.driver.name == "linux" else 32000
        result = self.driver.run("ea", "7" * (length - 1) + "x")
        self.assertEqual(result.status, 1)
        self.assertLessEqual(len(result.stdout), 1023 + 2)
        self.assertTrue(result.stdout.startswith(b"Exception EConvertError dans le module "))
        self.assertTrue(result.stdout.endswith(NOT_A_NUMBER + CRLF))


@unittest.skipUnless(TARGET == "windows",
                     "raw command lines are a Windows matter")
class RawCommandLine(DriverTest):
    def test_quoted_words(self):
        cases = [('"titre"', TITLE), ('""  titre', TITLE), ('"" "" detail ""', DETAIL),
                 ('"ti"tre', TITLE), ('titre "1" "2"', TITLE), ('"ea "', b""),
                 ('ea"', b"777" + CRLF), ('\t titre\t', TITLE),
                 ('titre "a b"', self.report(b"EConvertError", b"00000102",
                                             b"'a b" + NOT_A_NUMBER)),
                 ('titre "1', TITLE), ('titre 1 "', TITLE)]
        for raw, answer in cases:
            with self.subTest(raw=raw):
                result = self.driver.run_raw(raw)
                self.assertEqual(result.stdout, answer, result)
                self.assertEqual(result.status, 1 if answer.startswith(b"Exception") else 0)

    def test_quoted_reading_acts_as_unquoted(self):
        meter = self.meter("--range", "1", "--display", "1.234")
        self.assertAnswers(self.driver.run_raw('"ea" "1"'), b"34002" + CRLF)
        self.assertEqual(meter.requests(), 1)


if __name__ == "__main__":
    unittest.main()
