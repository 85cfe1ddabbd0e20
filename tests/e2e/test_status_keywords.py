"""The reading log's status keywords as each document lists them: the same
set as the probe can write, in both man pages and both guides.
A keyword added to the code and not to a document, or one a document keeps
after the code dropped it, fails here."""

import os
import re
import subprocess
import unittest

from harness import EMULATED, LINUX_BUILD, ROOT, TARGET


def read(path):
    with open(os.path.join(ROOT, path), encoding="utf-8-sig") as file:
        return file.read()


def code_keywords():
    """The keywords of the cause table, one a line from a program built on it."""
    done = subprocess.run([os.path.join(LINUX_BUILD, "tests", "cause_keywords")],
                          capture_output=True, timeout=60, check=True)
    return done.stdout.decode("ascii").splitlines()


def between(text, start, end):
    begin = text.index(start) + len(start)
    return text[begin:text.index(end, begin)]


def plain_list(words):
    """'ok (a reading), short (...) or open_failed (...).' -> the keywords."""
    words = re.sub(r"\([^()]*\)", "", " ".join(words.split()))
    words = words.strip().rstrip(".")
    return {word.strip() for word in re.split(r",| or | ou ", words) if word.strip()}


def man_list(path, start):
    part = between(read(path), start, "\n.PP")
    return set(re.findall(r"^\.B ([a-z_]+)$", part, re.MULTILINE))


DOCUMENTS = {
    "man/tes2730-probe.1": lambda: man_list("man/tes2730-probe.1", "one of these keywords"),
    "man/fr/tes2730-probe.1": lambda: man_list("man/fr/tes2730-probe.1",
                                               "l'un de ces mots\\-cl\\('es"),
    "packaging/README.txt": lambda: plain_list(
        between(read("packaging/README.txt"), "never translated:", "At the end")),
    "packaging/LISEZMOI.txt": lambda: plain_list(
        between(read("packaging/LISEZMOI.txt"), "jamais traduit :", "À la\nfin")),
}


@unittest.skipUnless(TARGET == "linux" and not EMULATED,
                     "the documents are the same for every build")
class StatusKeywords(unittest.TestCase):
    def test_every_document_lists_the_keywords_the_code_writes(self):
        keywords = code_keywords()
        self.assertEqual(len(keywords), len(set(keywords)), keywords)  # one row each
        expected = set(keywords)
        self.assertIn("ok", expected)
        self.assertGreater(len(expected), 5)
        for name, listed in DOCUMENTS.items():
            with self.subTest(document=name):
                self.assertEqual(listed(), expected)


if __name__ == "__main__":
    unittest.main()
