"""The reading log's status keywords as each document lists them: the same
set as the probe can write, in both man pages and both guides. A keyword
added to the code and not to a document, or one a document keeps after the
code dropped it, fails here. The guides for the lab also list every exit
status, each cause beside the status the cause table gives it."""

import os
import re
import subprocess
import unittest

from harness import EMULATED, LINUX_BUILD, ROOT, TARGET


def read(path):
    with open(os.path.join(ROOT, path), encoding="utf-8-sig") as file:
        return file.read()


def code_causes():
    """{keyword: exit status} of the cause table, from a program built on it."""
    done = subprocess.run([os.path.join(LINUX_BUILD, "tests", "cause_keywords")],
                          capture_output=True, timeout=60, check=True)
    rows = [line.split() for line in done.stdout.decode("ascii").splitlines()]
    causes = {keyword: int(status) for keyword, status in rows}
    assert len(causes) == len(rows), rows  # one row each
    return causes


def code_keywords():
    """The keywords of the cause table, in its order."""
    return list(code_causes())


def exit_statuses():
    """Every exit status the companions have, from their one enumeration."""
    return {int(value) for value in re.findall(r"^\s+\w+ = (\d+),", read(
        "process/exit_status.h"), re.MULTILINE)}


def between(text, start, end):
    begin = text.index(start) + len(start)
    return text[begin:text.index(end, begin)]


def man_list(path, start):
    part = between(read(path), start, "\n.PP")
    return set(re.findall(r"^\.B ([a-z_]+)$", part, re.MULTILINE))


# Each guide's table of exit statuses, after the line that ends with this.
GUIDES = {"packaging/README.txt": "(never translated):\n\n",
          "packaging/LISEZMOI.txt": "(jamais traduit) :\n\n"}


def guide_table(path):
    """[(status, keyword or None)] of the guide's rows ("  3  short  why")."""
    table = between(read(path), GUIDES[path], "\n\n")
    rows = []
    for line in table.splitlines():
        row = re.match(r"^  (\d)  +(?:([a-z_]+)  +)?\S", line)
        if row:
            rows.append((int(row.group(1)), row.group(2)))
        elif not line.startswith(" " * 8):  # a row's words go on, indented
            raise AssertionError("%s: not a row of the table: %r" % (path, line))
    return rows


MAN_PAGES = {
    "man/tes2730-probe.1": lambda: man_list("man/tes2730-probe.1", "one of these keywords"),
    "man/fr/tes2730-probe.1": lambda: man_list("man/fr/tes2730-probe.1",
                                               "l'un de ces mots\\-cl\\('es"),
}


@unittest.skipUnless(TARGET == "linux" and not EMULATED,
                     "the documents are the same for every build")
class StatusKeywords(unittest.TestCase):
    def test_every_man_page_lists_the_keywords_the_code_writes(self):
        expected = set(code_keywords())
        self.assertIn("ok", expected)
        self.assertGreater(len(expected), 5)
        for name, listed in MAN_PAGES.items():
            with self.subTest(document=name):
                self.assertEqual(listed(), expected)

    def test_the_guides_list_every_status_and_each_cause_with_its_own(self):
        causes = code_causes()
        statuses = exit_statuses()
        # A status that no cause has (a usage error, an output lost) is
        # the program's, and its row has no keyword.
        self.assertLess(set(causes.values()), statuses)
        for path in GUIDES:
            with self.subTest(document=path):
                rows = guide_table(path)
                self.assertEqual({status for status, _ in rows}, statuses)
                self.assertEqual({keyword: status for status, keyword in rows if keyword},
                                 causes)
                self.assertEqual(len([keyword for _, keyword in rows if keyword]), len(causes))
                self.assertEqual({status for status, keyword in rows if not keyword},
                                 statuses - set(causes.values()))


if __name__ == "__main__":
    unittest.main()
