"""Every command word, end to end, with the meter showing 20.0 degC."""

import unittest

from harness import CRLF, DETAIL, READING_WORDS, TITLE, DriverTest

# (word, line for "word 2 1.5", line for "word 7 1.5"); only the value
# operations on a served channel may cause a request.
COMMANDS = [
    ("ea", b"200", b"777"),
    ("nea", b"", b""),
    ("ead", b"293.149999999999977", b"777"),
    ("nead", b"", b""),
    ("sa", b"-777", b"-777"),
    ("nsa", b"", b""),
    ("rsa", b"-777", b"-777"),
    ("sad", b"-777", b"-777"),
    ("nsad", b"", b""),
    ("rsad", b"-777", b"-777"),
    ("eb", b"-777", b"-777"),
    ("neb", b"", b""),
    ("sb", b"-777", b"-777"),
    ("nsb", b"", b""),
    ("rsb", b"-777", b"-777"),
    ("titre", TITLE, TITLE),
    ("detail", DETAIL, DETAIL),
    ("stdea", b"200", b"777"),
    ("stdnea", b"", b""),
    ("stdead", b"293.149999999999977", b"777"),
    ("stdeas", b"293.149993896484375", b"777"),
    ("stdnead", b"", b""),
    ("stdsa", b"-777", b"-777"),
    ("stdnsa", b"", b""),
    ("stdrsa", b"-777", b"-777"),
    ("stdsad", b"-777", b"-777"),
    ("stdsas", b"-777", b"-777"),
    ("stdnsad", b"", b""),
    ("stdrsad", b"-777", b"-777"),
    ("stdrsas", b"-777", b"-777"),
    ("stdeb", b"-777", b"-777"),
    ("stdneb", b"", b""),
    ("stdsb", b"-777", b"-777"),
    ("stdnsb", b"", b""),
    ("stdrsb", b"-777", b"-777"),
    ("stdtitre", TITLE, TITLE),
    ("stddetail", DETAIL, DETAIL),
]


class Commands(DriverTest):
    def test_every_command_word(self):
        self.assertEqual(len(COMMANDS), 37)
        meter = self.meter("--range", "0x42", "--display", "20.0")
        seen = 0
        for word, served, unserved in COMMANDS:
            for channel, line in (("2", served), ("7", unserved)):
                with self.subTest(word=word, channel=channel):
                    self.assertAnswers(self.driver.run(word, channel, "1.5"), line + CRLF)
                    if word in READING_WORDS and channel == "2":
                        seen += 1
                    self.assertEqual(meter.requests(), seen)

    def test_single_precision_edges(self):
        for words, line in [(("stdsas", "0", "3.4028235677973362e38"), b"-777"),
                            (("stdsas", "0", "1e-50"), b"-777"),
                            (("stdsas", "-1e18", "-3e38"), b"-777"),
                            (("stdsad", "0", "1e308"), b"-777")]:
            with self.subTest(words=words):
                self.assertAnswers(self.driver.run(*words), line + CRLF)


if __name__ == "__main__":
    unittest.main()
